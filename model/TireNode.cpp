#include "model/TireNode.h"

#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "model/WriteFailure.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kImageSize = static_cast<int32_t>(sizeof(VeTireInfo));

void terminateTexts(char* name, size_t nameSize, VeTireDescription& d)
{
    name[nameSize - 1] = '\0';
    d.manufacturer[sizeof d.manufacturer - 1] = '\0';
    d.model[sizeof d.model - 1] = '\0';
    d.sizeDesignation[sizeof d.sizeDesignation - 1] = '\0';
    d.databaseName[sizeof d.databaseName - 1] = '\0';
    d.spareText[sizeof d.spareText - 1] = '\0';
}

// The record as the file holds it at the current position: the older form in files before
// version 71, or when a newer file's record carries a negative tire spacing.
int32_t readRecordImage(CBinFile& file, int32_t version, VeTireInfo& record, int64_t& position)
{
    position = file.tell();
    if (version < TireNode::kCurrentImageVersion)
        return TireNode::readLegacy(file, record);
    std::unique_ptr<VeTireInfo> scratch(new VeTireInfo);
    if (!file.transfer(scratch.get(), kImageSize, kTransferRead))
        return 0;
    if (scratch->tireSpacing < 0) {
        file.seek(position, CBinFile::begin);
        return TireNode::readLegacy(file, record);
    }
    std::memcpy(static_cast<void*>(&record), scratch.get(), sizeof record);
    return 1;
}

}  // namespace

TireNode::TireNode(bool light)
{
    if (light)
        lightDescription_.reset(new VeTireDescription);
    else
        record_.reset(new VeTireInfo);
}

TireNode::~TireNode() = default;

std::string TireNode::getName() const
{
    const char* name = record_ ? record_->name : lightName_;
    size_t size = record_ ? sizeof record_->name : sizeof lightName_;
    return std::string(name, strnlen(name, size));
}

const VeTireDescription& TireNode::description() const
{
    return record_ ? record_->description : *lightDescription_;
}

int32_t TireNode::fileVersion(CBinFile& file)
{
    int64_t position = file.tell();
    char text[kVersionTextSize] = {};
    file.seek(0, CBinFile::begin);
    int32_t got = file.readChecked(text, kVersionTextSize);
    file.seek(position, CBinFile::begin);
    int32_t version = CaseFile::parseVersion(text, got > 0 ? static_cast<size_t>(got) : 0);
    return version == 0 ? kNewestFileVersion : version;
}

int32_t TireNode::readLegacy(CBinFile& file, VeTireInfo& record)
{
    std::vector<char> image(VeTireInfo::kLegacyImageSize);
    if (!file.transfer(image.data(), VeTireInfo::kLegacyImageSize, kTransferRead))
        return 0;
    record.fromLegacyImage(image.data());
    return 1;
}

int32_t TireNode::readComment(CBinFile& file)
{
    int32_t length = 0;
    if (!file.transferValue(length, kTransferRead))
        return 0;
    if (length < 0 || length > kMaxCommentLength || length > file.bytesLeft())
        return 0;
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0 && !file.transfer(&text[0], length, kTransferRead))
        return 0;
    comment_ = std::move(text);
    return 1;
}

int32_t TireNode::read(CBinFile& file, int32_t offset, bool fromDatabase)
{
    if (!record_)
        return 0;
    int32_t result = 0;
    try {
        int32_t version = fileVersion(file);
        file.seek(offset, CBinFile::begin);
        int32_t id = 0;
        if (file.transferValue(id, kTransferRead)) {
            setId(id);
            // The older form leaves the four newer physical values as the node holds them.
            std::unique_ptr<VeTireInfo> record(new VeTireInfo);
            std::memcpy(static_cast<void*>(record.get()), record_.get(), sizeof(VeTireInfo));
            if (readRecordImage(file, version, *record, recordPosition_)) {
                terminateTexts(record->name, sizeof record->name, record->description);
                char* databaseName = record->description.databaseName;
                if (fromDatabase && std::strcmp(databaseName, "user.DB") == 0) {
                    // Tires of the user's own database are known by the database's path.
                    std::memset(databaseName, 0, sizeof record->description.databaseName);
                    std::strncpy(databaseName, file.path().c_str(), sizeof record->description.databaseName - 1);
                }
                std::memcpy(static_cast<void*>(record_.get()), record.get(), sizeof(VeTireInfo));
                result = readComment(file);
            }
        }
    } catch (const CFileException&) {
        result = -1;
    }
    if (result < 1)
        showMessageKey("ErFileRead");
    return result;
}

int32_t TireNode::readHeader(CBinFile& file, int32_t offset)
{
    if (!lightDescription_)
        return 0;
    int32_t version = 0;
    try {
        version = fileVersion(file);
    } catch (const CFileException&) {
        return -1;
    }
    return readHeader(file, offset, version);
}

int32_t TireNode::readHeader(CBinFile& file, int32_t offset, int32_t version)
{
    if (!lightDescription_)
        return 0;
    try {
        file.seek(offset, CBinFile::begin);
        int32_t id = 0;
        if (!file.transferValue(id, kTransferRead))
            return 0;
        setId(id);
        std::unique_ptr<VeTireInfo> scratch(new VeTireInfo);
        if (!readRecordImage(file, version, *scratch, recordPosition_))
            return 0;
        terminateTexts(scratch->name, sizeof scratch->name, scratch->description);
        std::memcpy(lightName_, scratch->name, sizeof lightName_);
        lightName_[sizeof lightName_ - 1] = '\0';
        std::memcpy(static_cast<void*>(lightDescription_.get()), &scratch->description, sizeof(VeTireDescription));
        return readComment(file);
    } catch (const CFileException&) {
        return -1;
    }
}

bool TireNode::write(CBinFile& file) const
{
    bool ok = true;
    try {
        int32_t id = this->id();
        file.transferValue(id, kTransferWrite);
        if (record_ && record_->tireSpacing < 0) {
            // Readers take a negative spacing for the older form's mark: a record read from that
            // form is written in the current one without it.
            std::unique_ptr<VeTireInfo> record(new VeTireInfo);
            std::memcpy(static_cast<void*>(record.get()), record_.get(), sizeof(VeTireInfo));
            record->tireSpacing = 0;
            file.transfer(record.get(), kImageSize, kTransferWrite);
        } else if (record_) {
            file.transfer(record_.get(), kImageSize, kTransferWrite);
        } else {
            // A listed tire is written with its name and description on a default record.
            std::unique_ptr<VeTireInfo> record(new VeTireInfo);
            std::memcpy(record->name, lightName_, sizeof lightName_);
            std::memcpy(static_cast<void*>(&record->description), lightDescription_.get(), sizeof(VeTireDescription));
            file.transfer(record.get(), kImageSize, kTransferWrite);
        }
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return false;
    }
    try {
        int32_t length = static_cast<int32_t>(comment_.size());
        file.transferValue(length, kTransferWrite);
        if (length > 0)
            file.writeChecked(comment_.data(), length);
    } catch (const CFileException& e) {
        showWriteFailure(e);
        ok = false;
    }
    return ok;
}
