#pragma once
// One tire object of a case or a tire database: its full record and a free comment, or, in a
// light node for database listings, only its name and description.
#include "foundation/CBinFile.h"
#include "foundation/QelManager.h"
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class TireNode : public QelNode {
public:
    static constexpr int32_t kNewestFileVersion = 99;
    // The tire record's image grew to its current size with this file version.
    static constexpr int32_t kCurrentImageVersion = 71;
    static constexpr int32_t kVersionTextSize = 121;
    // Comments are typed in a dialog; a longer stored length marks a damaged record.
    static constexpr int32_t kMaxCommentLength = 65535;

    explicit TireNode(bool light = false);
    ~TireNode() override;

    std::string getName() const override;

    // The version of the file: its version text at the start, parsed as the case container does;
    // a text that parses to 0 gives the newest version. The position is restored.
    static int32_t fileVersion(CBinFile& file);

    // Reads a full tire at offset, the record's layout chosen by the file's own version. A
    // failure shows "ErFileRead"; the result is then 0 or negative.
    int32_t read(CBinFile& file, int32_t offset, bool fromDatabase);
    // Reads the older 2332-byte form into the record; the four newer physical values keep theirs.
    static int32_t readLegacy(CBinFile& file, VeTireInfo& record);
    // Reads a light tire: id, the record (name and description kept), the comment.
    int32_t readHeader(CBinFile& file, int32_t offset);
    // The same with the file's version known (fileVersion): the headers of a file of many tires.
    int32_t readHeader(CBinFile& file, int32_t offset, int32_t version);
    // Writes id, record and comment. A file error shows "ErFileWrite"; false then.
    bool write(CBinFile& file) const;

    bool isFull() const { return record_ != nullptr; }
    // The full record; null in a light node.
    VeTireInfo* record() const { return record_.get(); }
    // The description (of the record, or the light one).
    const VeTireDescription& description() const;
    const std::string& comment() const { return comment_; }
    void setComment(const std::string& text) { comment_ = text.substr(0, kMaxCommentLength); }
    int64_t recordPosition() const { return recordPosition_; }

private:
    int32_t readComment(CBinFile& file);

    std::unique_ptr<VeTireInfo> record_;
    char lightName_[31] = {};
    std::unique_ptr<VeTireDescription> lightDescription_;
    int64_t recordPosition_ = 0;
    std::string comment_;
};
