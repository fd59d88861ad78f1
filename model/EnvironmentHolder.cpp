/*
 * Stores the environment section of a container in one of two forms chosen at construction: a full
 * holder owns a model and delegates to it, a light one keeps only a loaded flag and a name. Both
 * forms begin with the section tag followed by the model tag, so readLight can take the name from
 * the start of a section. The container enters through readSection and writeSection, which pick
 * the form and turn the integer results into booleans. File exceptions from the holder's own reads
 * and writes are caught here and become failure results.
 */
#include "model/EnvironmentHolder.h"

#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/EnvironmentModel.h"

#include <cstring>

namespace {

void showBadRead(const std::string& text)
{
    showMessage(text, MsgButtons::Ok, MsgIcon::Error);
}

// Moves to the section: -1 stays at the current position. False when the seek fails.
bool seekSection(CBinFile& file, int64_t offset)
{
    // Any negative offset means no seek; callers refuse values below -1 beforehand.
    if (offset < 0)
        return true;
    try {
        file.seek(offset, CBinFile::begin);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

}  // namespace

EnvironmentHolder::EnvironmentHolder(bool light) : full_(light ? 0 : 1)
{
    if (full_)
        model_ = std::make_unique<EnvironmentModel>();
}

// Defined here because the header only forward-declares EnvironmentModel, and deleting it through
// unique_ptr needs the complete type.
EnvironmentHolder::~EnvironmentHolder() = default;

void EnvironmentHolder::release()
{
    if (model_)
        model_->releaseScene();
}

const char* EnvironmentHolder::name() const
{
    // A full holder whose model was taken falls back to the light name.
    return model_ ? model_->info().name : lightName_;
}

void EnvironmentHolder::setLightName(const char* name)
{
    // Clearing first ends the name with a zero even at 30 characters and leaves no old bytes
    // behind, since write stores the whole 31-byte field.
    std::memset(lightName_, 0, sizeof(lightName_));
    if (name)
        std::strncpy(lightName_, name, sizeof(lightName_) - 1);
}

void EnvironmentHolder::setModel(std::unique_ptr<EnvironmentModel> model)
{
    // A light holder or a null pointer leaves things as they are; otherwise the previous model is
    // destroyed.
    if (full_ && model)
        model_ = std::move(model);
}

std::unique_ptr<EnvironmentModel> EnvironmentHolder::takeModel()
{
    return std::move(model_);
}

int EnvironmentHolder::write(CBinFile& file)
{
    if (!full_) {
        try {
            // The light record is 8 + 1 + 100 + 31 = 140 bytes: two tags, the loaded flag, a
            // location field written as zeros, and the name.
            int32_t tags[2] = {kEnvironmentSectionTag, kEnvironmentModelTag};
            char location[100] = {};
            file.writeChecked(tags, sizeof(tags));
            file.writeChecked(&loaded_, 1);
            file.writeChecked(location, sizeof(location));
            file.writeChecked(lightName_, sizeof(lightName_));
        } catch (const CFileException&) {
            return -1;
        }
        return 0;
    }
    // Only the section tag is written here, since the model writes its own tag first. A full
    // holder must still have its model at this point.
    try {
        int32_t tag = kEnvironmentSectionTag;
        file.writeChecked(&tag, 4);
    } catch (const CFileException&) {
        return -1;
    }
    // What the open editor shows is the environment being saved.
    model_->takeEditedScene();
    return model_->write(file) < 0 ? -1 : 0;
}

int EnvironmentHolder::read(CBinFile& file, int64_t offset, int version)
{
    std::string message = languageText("ErEnvBadFileReadMsg");
    // A light holder, or one whose model was taken, fails without a message.
    if (!model_)
        return 0;
    if (offset < -1) {
        showBadRead(message);
        return 0;
    }
    if (!seekSection(file, offset))
        return 0;
    int32_t tag = 0;
    try {
        // A short read and a wrong tag are treated alike, as a damaged section.
        if (file.readChecked(&tag, 4) != 4 || tag != kEnvironmentSectionTag) {
            showBadRead(message);
            return 0;
        }
        if (!model_->read(file, version)) {
            // A damaged scene has its own message, naming the file and the fault.
            showBadRead(model_->readProblem().empty() ? message : model_->readProblem());
            return 0;
        }
    } catch (const CFileException&) {
        showBadRead(message);
        return 0;
    }
    // The backdrop follows the background image file's enabled flag.
    OverlayList& overlays = model_->overlays();
    if (model_->info().backgroundFile.enabled) {
        overlays.setHasBackdrop(1);
        overlays.setBackdropVisible(overlays.backdrop().visible);
    } else {
        overlays.setHasBackdrop(0);
    }
    return 1;
}

int EnvironmentHolder::readLight(CBinFile& file, int64_t offset)
{
    std::string message = languageText("ErEnvBadFileReadMsg");
    if (offset < -1 || !seekSection(file, offset)) {
        showBadRead(message);
        return 0;
    }
    try {
        int32_t tag = 0;
        if (file.readChecked(&tag, 4) != 4 || tag != kEnvironmentSectionTag) {
            showBadRead(message);
            return 0;
        }
        // A section without the model tag fails silently, unlike the other checks here.
        if (file.readChecked(&tag, 4) != 4 || tag != kEnvironmentModelTag)
            return 0;
        uint8_t loaded = 0;
        if (file.readChecked(&loaded, 1) != 1) {
            showBadRead(message);
            return 0;
        }
        loaded_ = loaded;
        char location[100];
        // The location is read only to step over its 100 bytes. Its count needs no check, because
        // a file ending there makes the name read fail.
        file.readChecked(location, sizeof(location));
        char name[31] = {};
        // One byte is enough for the name to be accepted. The buffer starts zeroed, so a short
        // name is still terminated, and the last byte is forced to zero for a full one.
        if (file.readChecked(name, sizeof(name)) < 1) {
            showBadRead(message);
            return 0;
        }
        name[30] = '\0';
        std::memcpy(lightName_, name, sizeof(lightName_));
    } catch (const CFileException&) {
        showBadRead(message);
        return 0;
    }
    return 1;
}

bool EnvironmentHolder::readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container)
{
    // A database is read in light form even by a full holder, which then fills only the flag and
    // light name and leaves its model alone.
    if (database || !full_)
        return readLight(file, offset) == 1;
    return read(file, offset, container.fileVersion()) == 1;
}

bool EnvironmentHolder::writeSection(CBinFile& file, CaseFile& /*container*/)
{
    return write(file) == 0;
}

void registerEnvironmentSection()
{
    // The container calls this factory with its light flag, which decides for good whether the new
    // holder has a model.
    registerCaseSection(CaseSection::Environment,
                        [](bool light) { return std::make_unique<EnvironmentHolder>(light); });
}
