#pragma once
// One human (an occupant or a pedestrian) as fixed-size records, with the scene parts that show
// it: 15 segment parts, 15 joint parts, the 28 shared joint translations and its figure. The
// scene parts of a full node are built when they are first asked for, from the records as they
// stand then; reading a case builds none.
#include "foundation/CBinFile.h"
#include "foundation/QelManager.h"
#include "kits/scene/HumanKitSource.h"
#include "model/records/HuRecords.h"
#include "model/records/RecordSender.h"

#include <cstdint>
#include <memory>
#include <string>

class HumanJointKit;
class HumanKit;
class HumanSegmentKit;
class SoTranslation;

class HumanNode : public QelNode, public HumanKitSource {
public:
    static constexpr int32_t kMaxSourceNameLength = 200;

    // light: no scene parts; headerOnly (always light): only the information record.
    explicit HumanNode(bool light = false, bool headerOnly = false);
    ~HumanNode() override;

    std::string getName() const override;

    // Copies the records, the created-here flag and the records flag; id, source name and
    // scene parts stay.
    void copyData(const HumanNode& other);

    // The language key of a segment's display name; null outside 0..14.
    static const char* segmentPartName(int32_t segment);

    // Reads one human record at offset, the information record's size chosen by the case
    // version. Negative on a file error; 0 for a short or damaged record; 1 when read.
    int32_t read(CBinFile& file, int32_t offset, int32_t caseVersion);
    // Reads the id, the information record and the source name; the body records are skipped.
    int32_t readHeader(CBinFile& file, int32_t caseVersion, int32_t offset);
    // Writes one human record in the newest layout; errors throw.
    void write(CBinFile& file) const;

    // Sends the human record (HUMAN_INFO); false when it could not be sent.
    bool sendToProcess(RecordSender& sender) const;
    // The human record as a method receives it; false for a node without body records.
    bool buildProcessRecord(HuProcessRecord& record) const;

    // Sets the joint translation of each listed joint to the entry's position, negated when the
    // segment is the joint's child.
    void setJointTranslations(int32_t segment, const HuJointList& list);
    // Pushes the records into the scene parts (joint translations, contact ellipsoids, posture,
    // colours); nothing for a light node or before the parts are built (they are built from the
    // records).
    void updateSceneParts();
    // Whether the scene parts have been built.
    bool hasSceneParts() const { return humanKit_ != nullptr; }

    // HumanKitSource
    const HuSegment* humanSegment(int segment) const override;
    SoTranslation* humanJointTranslation(int slot) const override;

    bool isLight() const { return light_; }
    bool hasRecords() const { return segments != nullptr; }
    bool isPedestrian() const { return info.location == kHumanPedestrianLocation; }
    int32_t fileOffset() const { return fileOffset_; }
    const std::string& sourceName() const { return sourceName_; }
    void setSourceName(const std::string& name) { sourceName_ = name.substr(0, kMaxSourceNameLength); }
    bool createdHere() const { return createdHere_ != 0; }
    void setCreatedHere(bool value) { createdHere_ = value ? 1 : 0; }

    // The scene parts, built on the first request; null for a light node.
    HumanSegmentKit* segmentPart(int32_t segment) const;
    HumanJointKit* jointPart(int32_t index) const;
    HumanKit* humanKit() const;

    HuInfo info;
    std::unique_ptr<HuSegment[]> segments;
    std::unique_ptr<HuJoint[]> joints;
    std::unique_ptr<HuInjuryTolerance> injuryTolerance;

private:
    void createRecords();
    // Builds the scene parts of a full node once, and fills them from the records.
    void ensureSceneParts() const;
    void createSceneParts();
    void releaseSceneParts();
    // The id and the information record at the offset; false when they cannot be read.
    bool readIdAndInfo(CBinFile& file, int32_t offset, int32_t caseVersion);
    // The source name and created-here flag that close a record; false when damaged.
    static bool readSourceAndCreated(CBinFile& file, std::string& source, uint8_t& created);

    bool light_;
    int32_t fileOffset_ = 0;
    std::string sourceName_;
    uint8_t createdHere_ = 0;
    // Built on first request (from const accessors too).
    mutable HumanSegmentKit* segmentParts_[kHumanSegmentCount] = {};
    mutable HumanJointKit* jointParts_[kHumanSegmentCount] = {};
    mutable SoTranslation* jointTranslations_[kHumanJointTranslationCount] = {};
    mutable HumanKit* humanKit_ = nullptr;
    mutable bool buildingScene_ = false;
};
