/*
 * Holds one human as data records (info, segments, joints, injury tolerance) and, on demand, as a
 * figure of Open Inventor nodes. Reading and copying fill the records; updateSceneParts then
 * carries them into the figure if it has been built. The scene getters go through
 * ensureSceneParts, which builds the figure on the first request, so a node that is never
 * displayed costs no scene objects. A light node never builds the figure, and a header-only node
 * starts without body records too. Reading, header reading and writing share one record layout and
 * must change together.
 */
#include "model/HumanNode.h"

#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanKitClasses.h"
#include "kits/scene/HumanSegmentKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstring>

namespace {

// The name of a file without its folder.
std::string fileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // Without a slash the whole path is the name: "cases/run1.dat" gives "run1.dat", and
    // "run1.dat" stays as it is.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Header-only implies light, since without body records there is nothing to build a figure from.
HumanNode::HumanNode(bool light, bool headerOnly) : light_(light || headerOnly)
{
    if (!headerOnly)
        createRecords();
}

void HumanNode::ensureSceneParts() const
{
    // The figure asks for the joint translations while it is built: they exist by then.
    if (light_ || humanKit_ || buildingScene_)
        return;
    // Stops recursion: the HumanKit constructor gets this node and may call the scene getters,
    // which come back here while humanKit_ is still null.
    buildingScene_ = true;
    auto* self = const_cast<HumanNode*>(this);
    self->createSceneParts();
    buildingScene_ = false;
    // Runs after the figure is complete; the nested ensureSceneParts call in setJointTranslations
    // then returns at once because humanKit_ is set.
    self->updateSceneParts();
}

HumanNode::~HumanNode()
{
    releaseSceneParts();
}

void HumanNode::createRecords()
{
    segments.reset(new HuSegment[kHumanSegmentCount]);
    joints.reset(new HuJoint[kHumanJointCount]);
    injuryTolerance.reset(new HuInjuryTolerance);
}

void HumanNode::createSceneParts()
{
    initHumanKitClasses();
    for (int i = 0; i < kHumanSegmentCount; ++i) {
        segmentParts_[i] = new HumanSegmentKit(i);
        // The node takes its own reference on each part, so a part outlives its removal from a
        // scene graph until releaseSceneParts drops that reference.
        segmentParts_[i]->ref();
        jointParts_[i] = new HumanJointKit;
        jointParts_[i]->ref();
    }
    for (SoTranslation*& translation : jointTranslations_) {
        translation = new SoTranslation;
        translation->ref();
    }
    // Must stay last of the parts, as the kit fetches joint translations from this node during its
    // construction.
    humanKit_ = new HumanKit(this);
    humanKit_->ref();
    static_cast<SoMaterial*>(humanKit_->getPart("humMaterial", TRUE))->transparency = 0.5f;
}

void HumanNode::releaseSceneParts()
{
    // The figure goes first: it holds the shared translations.
    if (humanKit_) {
        humanKit_->unref();
        // Pointers are cleared after unref, so a second release does nothing.
        humanKit_ = nullptr;
    }
    for (HumanSegmentKit*& part : segmentParts_)
        if (part) {
            part->unref();
            part = nullptr;
        }
    for (HumanJointKit*& part : jointParts_)
        if (part) {
            part->unref();
            part = nullptr;
        }
    for (SoTranslation*& translation : jointTranslations_)
        if (translation) {
            translation->unref();
            translation = nullptr;
        }
}

std::string HumanNode::getName() const
{
    // The name may fill its array with no terminating zero, so the search for the end is bounded
    // by the array size.
    return std::string(info.name, strnlen(info.name, sizeof info.name));
}

void HumanNode::copyData(const HumanNode& other)
{
    // The id, source name, file offset and scene parts of this node are left alone; an existing
    // figure shows the copied data only after updateSceneParts.
    info = other.info;
    if (other.hasRecords()) {
        if (!hasRecords())
            createRecords();
        // The images are copied whole: element assignment would cut material names to 30
        // characters and keep old bytes behind shorter ones.
        std::memcpy(static_cast<void*>(segments.get()), other.segments.get(), kHuSegmentsImageSize);
        std::memcpy(static_cast<void*>(joints.get()), other.joints.get(), kHuJointsImageSize);
        *injuryTolerance = *other.injuryTolerance;
    } else {
        // A source without body records makes this node one without them too, so hasRecords gives
        // the same answer for both.
        segments.reset();
        joints.reset();
        injuryTolerance.reset();
    }
    createdHere_ = other.createdHere_;
}

const char* HumanNode::segmentPartName(int32_t segment)
{
    static const char* const names[kHumanSegmentCount] = {
        "HumanSegment0", "HumanSegment1", "HumanSegment2", "HumanSegment3", "HumanSegment4",
        "HumanSegment5", "HumanSegment6", "HumanSegment7", "HumanSegment8", "HumanSegment9",
        "HumanSegment10", "HumanSegment11", "HumanSegment12", "HumanSegment13", "HumanSegment14"};
    return segment >= 0 && segment < kHumanSegmentCount ? names[segment] : nullptr;
}

bool HumanNode::readIdAndInfo(CBinFile& file, int32_t offset, int32_t caseVersion)
{
    file.seek(offset, CBinFile::begin);
    // From here on the offset, id and info go straight into the node, not into scratch storage as
    // the body records do in read.
    fileOffset_ = offset;
    int32_t id = 0;
    if (!file.transferValue(id, kTransferRead))
        return false;
    setId(id);
    return info.transfer(file, kTransferRead, caseVersion) != 0;
}

bool HumanNode::readSourceAndCreated(CBinFile& file, std::string& source, uint8_t& created)
{
    int32_t length = 0;
    if (!file.transferValue(length, kTransferRead))
        return false;
    // Checked before the buffer is allocated, so a damaged length can cause neither a huge
    // allocation nor a read past the end of the file.
    if (length < 0 || length > kMaxSourceNameLength || length > file.bytesLeft())
        return false;
    // Sized to the stored length; the text is later cut at its first zero byte, so 8 stored bytes
    // holding "man", a zero and 4 more bytes yield "man".
    std::string name(static_cast<size_t>(length), '\0');
    if (length > 0 && !file.transfer(&name[0], length, kTransferRead))
        return false;
    int32_t flag = 0;
    if (!file.transferValue(flag, kTransferRead))
        return false;
    // An empty stored name: the file's own name stands for it.
    source = length > 0 ? name.substr(0, strnlen(name.c_str(), name.size()))
                        : fileNameOf(file.path()).substr(0, kMaxSourceNameLength);
    created = flag != 0 ? 1 : 0;
    return true;
}

// Returns 1 on success, 0 when the data is short or refused, and -1 when the file throws.
int32_t HumanNode::read(CBinFile& file, int32_t offset, int32_t caseVersion)
{
    try {
        if (!readIdAndInfo(file, offset, caseVersion))
            return 0;

        // Read into scratch records first: a damaged record leaves the node as it was.
        std::unique_ptr<HuSegment[]> readSegments(new HuSegment[kHumanSegmentCount]);
        std::unique_ptr<HuJoint[]> readJoints(new HuJoint[kHumanJointCount]);
        HuInjuryTolerance readTolerance;
        if (!file.transfer(readSegments.get(), kHuSegmentsImageSize, kTransferRead) ||
            !file.transfer(readJoints.get(), kHuJointsImageSize, kTransferRead) ||
            !file.transferValue(readTolerance, kTransferRead))
            return 0;
        for (int32_t s = 0; s < kHumanSegmentCount; ++s) {
            // Each segment is checked against its own index, and a single bad one rejects the
            // whole record.
            if (!readSegments[s].isSound(s))
                return 0;
            readSegments[s].terminateTexts();
        }

        std::string source;
        uint8_t created = 0;
        if (!readSourceAndCreated(file, source, created))
            return 0;

        // Nothing after this point reads the file, so segments, joints, tolerance and source are
        // replaced together or not at all.
        segments = std::move(readSegments);
        joints = std::move(readJoints);
        if (!injuryTolerance)
            injuryTolerance.reset(new HuInjuryTolerance);
        *injuryTolerance = readTolerance;
        sourceName_ = source;
        createdHere_ = created;
    } catch (const CFileException&) {
        return -1;
    }
    // Refreshes a figure that is already built; otherwise it does nothing, and ensureSceneParts
    // makes the same call once the figure exists.
    updateSceneParts();
    return 1;
}

int32_t HumanNode::readHeader(CBinFile& file, int32_t caseVersion, int32_t offset)
{
    try {
        if (!readIdAndInfo(file, offset, caseVersion))
            return 0;
        if (file.bytesLeft() < kHuBodyImageSize)
            return 0;
        // Jumps over the segments, joints and injury tolerance, so the size must match exactly
        // what read transfers for them, or the source name would be read from the wrong place.
        file.seek(kHuBodyImageSize, CBinFile::current);
        std::string source;
        uint8_t created = 0;
        if (!readSourceAndCreated(file, source, created))
            return 0;
        sourceName_ = source;
        createdHere_ = created;
    } catch (const CFileException&) {
        return -1;
    }
    return 1;
}

void HumanNode::write(CBinFile& file) const
{
    // The order of fields mirrors read: id, info, segments, joints, tolerance, name length, name,
    // created flag. File exceptions are not caught here; HumanManager::writeSection handles them.
    int32_t id = this->id();
    file.transferValue(id, kTransferWrite);
    const_cast<HuInfo&>(info).transfer(file, kTransferWrite, 99);
    if (hasRecords()) {
        file.transfer(segments.get(), kHuSegmentsImageSize, kTransferWrite);
        file.transfer(joints.get(), kHuJointsImageSize, kTransferWrite);
        file.transfer(injuryTolerance.get(), sizeof(HuInjuryTolerance), kTransferWrite);
    } else {
        // A header-only node still writes a whole record, with default body records.
        HumanNode defaults(true, false);
        file.transfer(defaults.segments.get(), kHuSegmentsImageSize, kTransferWrite);
        file.transfer(defaults.joints.get(), kHuJointsImageSize, kTransferWrite);
        file.transfer(defaults.injuryTolerance.get(), sizeof(HuInjuryTolerance), kTransferWrite);
    }
    // Longer names are cut to the limit, because readSourceAndCreated refuses a record whose
    // length exceeds it.
    int32_t length = static_cast<int32_t>(sourceName_.size() < kMaxSourceNameLength ? sourceName_.size() : kMaxSourceNameLength);
    file.transferValue(length, kTransferWrite);
    if (length > 0)
        file.writeChecked(sourceName_.data(), length);
    int32_t created = createdHere_ ? 1 : 0;
    file.transferValue(created, kTransferWrite);
}

bool HumanNode::buildProcessRecord(HuProcessRecord& record) const
{
    // A header-only node has no body to send; the caller's record is then left untouched.
    if (!hasRecords())
        return false;
    record.id = id();
    record.info = info;
    // The records go as they are in memory, byte for byte.
    std::memcpy(static_cast<void*>(record.segments), segments.get(), kHuSegmentsImageSize);
    std::memcpy(static_cast<void*>(record.joints), joints.get(), kHuJointsImageSize);
    record.injuryTolerance = *injuryTolerance;
    return true;
}

bool HumanNode::sendToProcess(RecordSender& sender) const
{
    std::unique_ptr<HuProcessRecord> record(new HuProcessRecord);
    if (!buildProcessRecord(*record))
        return false;
    return sender.send(MessageType::HUMAN_INFO, record.get(), static_cast<int32_t>(sizeof(HuProcessRecord)));
}

void HumanNode::setJointTranslations(int32_t segment, const HuJointList& list)
{
    ensureSceneParts();
    // The count comes from a record, so it is clamped to the entries the list can hold; a negative
    // count means no entries.
    int32_t count = list.count < 0 ? 0 : list.count > kHumanMaxJointListEntries ? kHumanMaxJointListEntries : list.count;
    for (int32_t i = 0; i < count; ++i) {
        const HuJointListEntry& entry = list.entry[i];
        // Entry joints count from one less than the slot lookup expects: a stored 3 becomes joint
        // 4.
        int32_t joint = entry.joint + 1;
        int32_t slot = humanJointTranslationSlot(segment, joint);
        // Skips pairs without a slot, and also a light node, whose translations were never made.
        if (slot < 0 || !jointTranslations_[slot])
            continue;
        // A segment whose number equals the joint's gets the position reversed: for joint 4, (1,
        // 2, 0) is stored as (-1, -2, 0) from segment 4 but unchanged from segment 2.
        float sign = segment == joint ? -1.0f : 1.0f;
        jointTranslations_[slot]->translation.setValue(sign * entry.position.x, sign * entry.position.y,
                                                       sign * entry.position.z);
    }
}

void HumanNode::updateSceneParts()
{
    if (light_ || !hasRecords() || !humanKit_)
        return;
    for (int32_t s = 0; s < kHumanSegmentCount; ++s) {
        setJointTranslations(s, segments[s].jointList);
        // TRUE makes the kit create the part if it is missing, so the result can be used directly.
        auto* contacts = static_cast<ContactEllipsoidsKit*>(segmentParts_[s]->getPart("humSegContactEllipsoids", TRUE));
        contacts->setContacts(segments[s].ellipsoids);
    }
    humanKit_->applyJointAngles(isPedestrian());
    for (int32_t s = 0; s < kHumanSegmentCount; ++s)
        humanKit_->setSegmentColor(s, SbColor(segments[s].color.x, segments[s].color.y, segments[s].color.z));
    // Comes last, when translations, contacts, joint angles and colors are all in place.
    humanKit_->updateSegments();
}

const HuSegment* HumanNode::humanSegment(int segment) const
{
    // The pointer leads into the node's own array, which a successful read replaces, so it should
    // not be kept across one.
    return hasRecords() && segment >= 0 && segment < kHumanSegmentCount ? &segments[segment] : nullptr;
}

SoTranslation* HumanNode::humanJointTranslation(int slot) const
{
    ensureSceneParts();
    // While the figure is being built this returns the translation already made for the slot,
    // which is what the kit's constructor relies on.
    return slot >= 0 && slot < kHumanJointTranslationCount ? jointTranslations_[slot] : nullptr;
}

HumanSegmentKit* HumanNode::segmentPart(int32_t segment) const
{
    ensureSceneParts();
    return segment >= 0 && segment < kHumanSegmentCount ? segmentParts_[segment] : nullptr;
}

HumanJointKit* HumanNode::jointPart(int32_t index) const
{
    ensureSceneParts();
    // The bound is the segment count because createSceneParts makes one joint part per segment.
    return index >= 0 && index < kHumanSegmentCount ? jointParts_[index] : nullptr;
}

HumanKit* HumanNode::humanKit() const
{
    ensureSceneParts();
    // Null for a light node, and also during the construction of the kit itself.
    return humanKit_;
}
