#include "model/OverlayList.h"

#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/display/OverlayKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/PickableObjectWalk.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLabel.h>

#include <cstring>
#include <set>

namespace {

std::string cutToThirty(const std::string& name)
{
    return name.substr(0, 30);
}

void showError(const char* key)
{
    showMessageKey(key, MsgButtons::Ok, MsgIcon::Error);
}

// The overlay name a pickable object carries: the label of its "poLabel" part.
std::string pickableLabel(SoNode* node)
{
    if (!node || !node->isOfType(SoBaseKit::getClassTypeId()))
        return std::string();
    SoNode* part = static_cast<SoBaseKit*>(node)->getPart("poLabel", FALSE);
    if (!part || !part->isOfType(SoLabel::getClassTypeId()))
        return std::string();
    return static_cast<SoLabel*>(part)->label.getValue().getString();
}

}  // namespace

EnOverlayRecord::EnOverlayRecord() : visible(1)
{
    std::memset(name, 0, sizeof(name));
}

EnOverlayRecord::EnOverlayRecord(const std::string& overlayName) : EnOverlayRecord()
{
    std::strncpy(name, overlayName.c_str(), 30);
}

std::string backdropOverlayName()
{
    return languageText("BitmapOverlayName");
}

std::string defaultOverlayName()
{
    return languageText("DefaultOverlayName");
}

std::string showOverlayFieldName(const std::string& name)
{
    // The overlay kits bind by the name they carry as nodes: the field is named the same way.
    return overlaySwitchFieldName(SbName(name.c_str())).getString();
}

SoSFInt32* showOverlayField(const std::string& name)
{
    SoField* field = SoDB::getGlobalField(SbName(showOverlayFieldName(name).c_str()));
    if (!field || !field->isOfType(SoSFInt32::getClassTypeId()))
        return nullptr;
    return static_cast<SoSFInt32*>(field);
}

SoSFInt32* createShowOverlayField(const std::string& name)
{
    if (SoSFInt32* existing = showOverlayField(name))
        return existing;
    SoField* field = SoDB::createGlobalField(SbName(showOverlayFieldName(name).c_str()), SoSFInt32::getClassTypeId());
    if (!field)
        return nullptr;
    // Held for the program's life: the scene graph drops a global field when the last kit bound
    // to it lets go, and with it the overlay's visibility.
    field->getContainer()->ref();
    SoSFInt32* value = static_cast<SoSFInt32*>(field);
    value->setValue(0);
    return value;
}

void deleteShowOverlayField(const std::string& name)
{
    SoField* field = SoDB::getGlobalField(SbName(showOverlayFieldName(name).c_str()));
    if (!field)
        return;
    // Let go of the field: it leaves the list of global fields when nothing else holds it. Kits
    // still bound to it keep it until they let go; it takes another name at once, so that a new
    // overlay of this name gets a field of its own.
    SoFieldContainer* holder = field->getContainer();
    if (holder->getRefCount() == 0) {
        // Made elsewhere and held by nobody: gone with this.
        holder->ref();
        holder->unref();
        return;
    }
    if (holder->getRefCount() > 1) {
        static int retired = 0;
        SoDB::renameGlobalField(SbName(showOverlayFieldName(name).c_str()),
                                SbName(("retiredOverlayField" + std::to_string(++retired)).c_str()));
    }
    holder->unref();
}

OverlayList::OverlayList(int room) : backdrop_(backdropOverlayName())
{
    records_.reserve(static_cast<size_t>(room > 0 ? room : 0));
}

OverlayList::~OverlayList()
{
    if (active_)
        clear();
}

const EnOverlayRecord* OverlayList::find(const std::string& name) const
{
    int index = indexOf(name);
    return index < 0 ? nullptr : &records_[static_cast<size_t>(index)];
}

int OverlayList::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < records_.size(); ++i)
        if (name == records_[i].name)
            return static_cast<int>(i);
    return -1;
}

uint8_t OverlayList::isVisible(const std::string& name) const
{
    const EnOverlayRecord* record = find(name);
    return record ? record->visible : 0;
}

void OverlayList::add(const std::string& name)
{
    if (name == backdrop_.name) {
        showError("ErOverlayBackdropNameMsg");
        return;
    }
    if (find(name)) {
        showError("ErOverlayDupNameAddMsg");
        return;
    }
    if (!active_) {
        showError("ErOverlayListNotInseertedMsg");
        return;
    }
    records_.emplace_back(name);
    if (SoSFInt32* field = createShowOverlayField(records_.back().name))
        field->setValue(0);
}

void OverlayList::setVisible(int index, uint8_t visible)
{
    if (!active_ || index < 0 || index >= count())
        return;
    records_[static_cast<size_t>(index)].visible = visible;
    applyVisibility(records_[static_cast<size_t>(index)].name, visible);
}

void OverlayList::setVisibleByName(const std::string& name, uint8_t visible)
{
    int index = indexOf(name);
    if (index >= 0)
        setVisible(index, visible);
}

void OverlayList::setBackdropVisible(int visible)
{
    backdrop_.visible = (visible & 0xff) ? 1 : 0;
    createShowOverlayField(backdrop_.name);
    applyVisibility(backdrop_.name, backdrop_.visible);
}

void OverlayList::applyVisibility(const std::string& name, uint8_t visible)
{
    SoSFInt32* field = showOverlayField(name);
    if (!field)
        return;
    if (visible == 1)
        field->setValue(0);
    else if (visible == 0)
        field->setValue(-1);
}

void OverlayList::activateRecord(const EnOverlayRecord& record)
{
    if (!active_)
        return;
    createShowOverlayField(record.name);
    applyVisibility(record.name, record.visible);
}

void OverlayList::clear()
{
    if (!active_)
        return;
    deleteShowOverlayField(backdrop_.name);
    records_.clear();
    active_ = false;
}

void OverlayList::ensureDefaultOverlay()
{
    if (indexOf(cutToThirty(defaultOverlayName())) < 0 && indexOf(defaultOverlayName()) < 0)
        records_.emplace_back(defaultOverlayName());
}

bool OverlayList::syncWithScene(SoNode* root)
{
    active_ = true;
    createShowOverlayField(backdrop_.name);
    applyVisibility(backdrop_.name, backdrop_.visible);
    ensureDefaultOverlay();
    std::vector<bool> seen(records_.size(), false);
    for (const EnOverlayRecord& record : records_)
        activateRecord(record);
    int defaultIndex = indexOf(cutToThirty(defaultOverlayName()));
    if (defaultIndex >= 0)
        seen[static_cast<size_t>(defaultIndex)] = true;

    SoType pickableType = SoType::fromName("PickableShapeKit");
    bool hasChildren = root && root->getChildren() && root->getChildren()->getLength() > 0;
    // The objects of a plain scene are found by a walk of its children (model/PickableObjectWalk),
    // as the search below finds them; others by the search.
    PickableObjectWalk walk;
    if (hasChildren && !pickableType.isBad())
        walk.visitChildrenOf(root);
    if (hasChildren && !pickableType.isBad() && walk.plain) {
        for (PickableShapeKit* kit : walk.kits) {
            int index = indexOf(pickableLabel(kit));
            if (index >= 0)
                seen[static_cast<size_t>(index)] = true;
        }
    } else if (hasChildren && !pickableType.isBad()) {
        SoSearchAction search;
        search.setType(pickableType, TRUE);
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(FALSE);
        search.apply(root);
        const SoPathList& paths = search.getPaths();
        for (int i = 0; i < paths.getLength(); ++i) {
            int index = indexOf(pickableLabel(paths[i]->getTail()));
            if (index >= 0)
                seen[static_cast<size_t>(index)] = true;
        }
    }
    for (int i = count() - 1; i >= 0; --i) {
        if (seen[static_cast<size_t>(i)])
            continue;
        deleteShowOverlayField(records_[static_cast<size_t>(i)].name);
        records_.erase(records_.begin() + i);
    }
    return true;
}

void OverlayList::write(CBinFile& file) const
{
    int32_t tag = kOverlayBlockTag;
    int32_t n = count();
    file.writeChecked(&tag, 4);
    file.writeChecked(&n, 4);
    file.writeChecked(&hasBackdrop_, 1);
    file.writeChecked(&backdrop_.visible, 1);
    for (const EnOverlayRecord& record : records_)
        file.writeChecked(&record, sizeof(record));
}

void OverlayList::read(CBinFile& file)
{
    if (active_)
        clear();
    int32_t tag = 0;
    if (file.readChecked(&tag, 4) != 4 || tag != kOverlayBlockTag) {
        showError("ErOverlayBadFileMsg");
        return;
    }
    int32_t n = 0;
    uint8_t has = 0, backdropVisible = 0;
    if (file.readChecked(&n, 4) == 4 && file.readChecked(&has, 1) == 1 && file.readChecked(&backdropVisible, 1) == 1) {
        // A count that the bytes left cannot hold is damage, not a list to read.
        if (n > 0 && static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(EnOverlayRecord)) > file.bytesLeft()) {
            showError("ErOverlayBadFileMsg");
            return;
        }
        hasBackdrop_ = has;
        backdrop_.visible = backdropVisible;
        // Records are read one by one up to the stored count; a short read ends the loop. A
        // name without its terminating zero ends at 30 characters.
        for (int32_t i = 0; i < n; ++i) {
            EnOverlayRecord record;
            if (file.readChecked(&record, sizeof(record)) != static_cast<int32_t>(sizeof(record)))
                break;
            record.name[30] = '\0';
            if (find(record.name)) {
                showError("ErOverlayDupFileMsg");
                continue;
            }
            records_.push_back(record);
        }
    }
    if (indexOf(cutToThirty(defaultOverlayName())) < 0) {
        showError("ErOverlayUntitledFileMsg");
        records_.emplace_back(defaultOverlayName());
    }
}
