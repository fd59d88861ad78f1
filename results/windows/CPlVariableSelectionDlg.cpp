/*
 * Lets the user pick output variables for an event's vehicles and humans: an object list leads to
 * a list of output groups, and a group to its variables. Filling runs top down, from initialise
 * through onSelChangeObject and onSelChangeGroup to showChosen, which marks what the working list
 * already holds. A click on a variable goes the other way, through onSelChangeVariables into add
 * or remove on the list that workingList gives for the mode. The group handlers leave an identity
 * prefix in current_ and the slot of the variable number in leading_, and the later steps build on
 * both. While syncing_ is set, changes made by the code itself do not reach the handlers.
 */
#include "results/windows/CPlVariableSelectionDlg.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ConfirmDlg.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"
#include "results/VariableExport.h"
#include "results/windows/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace {

// The length is bounded by the capacity, so a name that fills its whole array without a closing
// zero is still read within the array.
std::string fixedName(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// The names of a human's contact ellipsoids of one segment.
std::vector<std::string> ellipsoidNames(const CaDataNode* node, int segment)
{
    std::vector<std::string> names;
    if (!node || node->isVehicle())
        return names;
    // The cast to the human's data node holds only because vehicles were turned away just above.
    HumanNode* human = static_cast<const CaHuDataNode*>(node)->getHumanNode();
    if (!human || !human->segments || segment < 0 || segment >= kHumanSegmentCount)
        return names;
    const HuEllipsoidSet& set = human->segments[size_t(segment)].ellipsoids;
    // The count is clamped to the array's capacity, so a negative count gives no names and one too
    // high stops at the last slot. No entry is skipped, even with an empty name, because
    // chooseContact uses the position in the result as the ellipsoid's index.
    for (int e = 0; e < std::clamp(set.count, 0, int(kHumanMaxContactEllipsoids)); ++e)
        names.push_back(fixedName(set.ellipsoid[e].name, sizeof set.ellipsoid[e].name));
    return names;
}

// The name of a body segment ("HumanSegment0" .. "HumanSegment14").
std::string segmentText(int segment)
{
    const std::string key = std::string("HumanSegment") + std::to_string(segment);
    return languageText(key);
}

// The names of a vehicle's contact surfaces; empty for no node or a human. As with ellipsoidNames,
// the position in the result is the surface's index, so no entry may be left out or sorted.
std::vector<std::string> surfaceNames(const CaDataNode* node)
{
    std::vector<std::string> names;
    if (!node || !node->isVehicle())
        return names;
    const VeContactSurfaces& surfaces = static_cast<const CaVeDataNode*>(node)->getVehicleNode().contactSurfaces;
    for (int s = 0; s < std::clamp(surfaces.count, 0, int(VeContactSurfaces::kCapacity)); ++s)
        names.push_back(fixedName(surfaces.surfaces[s].name, sizeof surfaces.surfaces[s].name));
    return names;
}

// The five contact choices an action of the contact menus stands for.
struct ContactChoice {
    // -1 marks an index that does not apply. A vehicle side uses only the surface field; a human
    // side puts the body segment in the surface field and the ellipsoid within that segment in the
    // ellipsoid field.
    int ownSurface = -1, ownEllipsoid = -1, object = -1, surface = -1, ellipsoid = -1;
};

}  // namespace

// Builds the controls and connections only; the lists stay empty until initialise runs. The
// handlers also test initialised_, so signals sent before the first filling do nothing.
CPlVariableSelectionDlg::CPlVariableSelectionDlg(Mode mode, CalcNode* event, QWidget* parent)
    : CQelDialog(parent), mode_(mode), event_(event)
{
    withControlId(this, IDD);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* objectLabel = new QLabel(qtText(languageText("VarSelObjectName") + " :"));
    objects_ = withControlId(new QComboBox, IDC_OBJECT);
    objectLabel->setBuddy(objects_);
    auto* groupsLabel = new QLabel(qtText(languageText("VarSelOutputGroups") + " :"));
    groups_ = withControlId(new QListWidget, IDC_GROUPS);
    groupsLabel->setBuddy(groups_);
    groupLabel_ = withControlId(new QLabel, IDC_GROUP_LABEL);
    variables_ = withControlId(new QListWidget, IDC_VARIABLES);
    // In this selection mode each click toggles one row and leaves the others as they are, so
    // picking a second variable does not drop the first.
    variables_->setSelectionMode(QAbstractItemView::MultiSelection);
    variables_->setAccessibleName(qtText(languageText("VarSelVariables")));
    // The minimum sizes are counted in characters and text lines of the dialog's font, so they
    // grow with it.
    const QFontMetrics metrics(font());
    groups_->setMinimumWidth(metrics.averageCharWidth() * 40);
    variables_->setMinimumWidth(metrics.averageCharWidth() * 36);
    groups_->setMinimumHeight(metrics.height() * 16);
    grid->addWidget(objectLabel, 0, 0);
    grid->addWidget(objects_, 0, 1);
    grid->addWidget(groupsLabel, 1, 0);
    grid->addWidget(groupLabel_, 1, 1);
    grid->addWidget(groups_, 2, 0);
    grid->addWidget(variables_, 2, 1);
    layout->addLayout(grid, 1);
    auto* clearRow = new QHBoxLayout;
    auto* clearSelection =
        withControlId(new QPushButton(qtText(languageText("VarSelClearSelection"))), IDC_CLEAR_SELECTION);
    auto* clearAll = withControlId(new QPushButton(qtText(languageText("VarSelClearAll"))), IDC_CLEAR_ALL);
    clearRow->addWidget(clearSelection);
    clearRow->addWidget(clearAll);
    clearRow->addStretch(1);
    layout->addLayout(clearRow);
    layout->addWidget(makeOkCancel());

    connect(objects_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        if (initialised_ && !syncing_)
            onSelChangeObject();
    });
    connect(groups_, &QListWidget::currentRowChanged, this, [this](int) {
        if (initialised_ && !syncing_)
            onSelChangeGroup();
    });
    connect(variables_, &QListWidget::itemSelectionChanged, this, [this] {
        if (initialised_ && !syncing_)
            onSelChangeVariables();
    });
    connect(clearSelection, &QPushButton::clicked, this, [this] { onClearSelection(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { onClearAll(); });
}

CPlVariableSelectionDlg::~CPlVariableSelectionDlg() = default;

// Keeps at most ten events; an eleventh id is dropped without notice. Ids are not checked here:
// playedEvents leaves out unknown and repeated ones.
void CPlVariableSelectionDlg::addEventId(int32_t id)
{
    if (eventIds_.size() < 10)
        eventIds_.push_back(id);
}

// Fills the dialog anew on each run. The object to start with, the event ids and the lists to edit
// must be set before this call, since initialise and the handlers it calls read them.
int CPlVariableSelectionDlg::exec()
{
    initialise();
    return CQelDialog::exec();
}

// Looks among the vehicles first, then the humans, of the event that objectEvent picks. Null means
// that there is no event or that it holds no such object, and callers have to test for it.
CaDataNode* CPlVariableSelectionDlg::objectNode(int32_t id) const
{
    CalcNode* event = objectEvent(id);
    if (!event)
        return nullptr;
    if (CaDataNode* v = event->vehicleData.findVehicle(id))
        return v;
    return event->humanData.findHuman(id);
}

std::vector<CalcNode*> CPlVariableSelectionDlg::playedEvents() const
{
    // The playback's events in the order given; the dialog's own event when none was given.
    std::vector<CalcNode*> played;
    // Ids are looked up through the manager of the dialog's own event, so without that event the
    // result is empty. Given the ids 3, 7, 3 with both events known, the result is event 3 and
    // then event 7.
    const CalcManager* events = event_ ? event_->manager() : nullptr;
    for (int32_t id : eventIds_)
        if (CalcNode* e = events ? events->findEvent(id) : nullptr)
            if (std::find(played.begin(), played.end(), e) == played.end())
                played.push_back(e);
    if (played.empty() && event_)
        played.push_back(event_);
    return played;
}

// Outside Playback this is the dialog's own event, whether or not it holds the object. Playback
// falls back to the same event when no played event holds the id, so a result here does not prove
// that the object exists; objectNode does that check.
CalcNode* CPlVariableSelectionDlg::objectEvent(int32_t id) const
{
    if (mode_ != Mode::Playback)
        return event_;
    // The first played event that holds the object (the variables are alike in each).
    for (CalcNode* e : playedEvents())
        if (e->vehicleData.findVehicle(id) || e->humanData.findHuman(id))
            return e;
    return event_;
}

// Playback offers no contact groups, which is why chooseContact can work on event_ alone.
bool CPlVariableSelectionDlg::eventHasContacts() const
{
    return event_ && mode_ != Mode::Playback && event_->interactions.count() > 0;
}

void CPlVariableSelectionDlg::initialise()
{
    // Clearing and filling the combo box changes its current index. Without this flag
    // onSelChangeObject would run on a half-filled list and overwrite currentObject before the
    // start index is looked up.
    syncing_ = true;
    objects_->clear();
    objectIds_.clear();
    move(500, 50);
    const bool playback = mode_ == Mode::Playback;
    findControl<QPushButton>(this, IDC_CLEAR_SELECTION)->setEnabled(!playback);
    findControl<QPushButton>(this, IDC_CLEAR_ALL)->setEnabled(!playback);
    std::string caption = languageText("SelectVarOutDataTitle");
    if (!playback && event_) {
        caption += event_->getName();
    } else {
        // Without the event's name the caption ends at its title, not at the dash before it.
        while (!caption.empty() && (caption.back() == ' ' || caption.back() == '-'))
            caption.pop_back();
    }
    setWindowTitle(qtText(caption.substr(0, 120)));
    if (event_) {
        const CalcManager* events = event_->manager();
        auto nameOf = [&](int32_t id) { return events ? events->getObjectName(id) : std::to_string(id); };
        switch (mode_) {
        case Mode::Export:
            // The single entry carries the first vehicle's id but stands for all vehicles:
            // rowValid asks each of them, and chosen and remove ignore the object in this mode.
            // The combo box is locked because there is nothing to choose.
            if (event_->vehicleData.count() > 0) {
                objectIds_.push_back(event_->vehicleData.dataAt(0)->id());
                objects_->addItem(qtText(languageText("VarSelMultiple")), objectIds_.back());
            }
            objects_->setEnabled(false);
            break;
        case Mode::KeyResults:
            // Only the object whose results are being set up is offered. If the event does not
            // hold it, the list stays empty.
            if (objectNode(currentObject)) {
                objectIds_.push_back(currentObject);
                objects_->addItem(qtText(nameOf(currentObject)), currentObject);
            }
            break;
        case Mode::Playback: {
            // Every vehicle of the played events first, then every human; each once.
            std::vector<int32_t> humans;
            // Humans are gathered apart from the vehicles because a later event may still add
            // vehicles, which have to come before the first human.
            for (CalcNode* e : playedEvents()) {
                for (int32_t i = 0; i < e->vehicleData.count(); ++i)
                    if (std::find(objectIds_.begin(), objectIds_.end(), e->vehicleData.dataAt(i)->id()) == objectIds_.end())
                        objectIds_.push_back(e->vehicleData.dataAt(i)->id());
                for (int32_t i = 0; i < e->humanData.count(); ++i)
                    if (std::find(humans.begin(), humans.end(), e->humanData.dataAt(i)->id()) == humans.end())
                        humans.push_back(e->humanData.dataAt(i)->id());
            }
            objectIds_.insert(objectIds_.end(), humans.begin(), humans.end());
            for (int32_t id : objectIds_)
                objects_->addItem(qtText(nameOf(id)), id);
            break;
        }
        case Mode::Window:
            for (int32_t i = 0; i < event_->vehicleData.count(); ++i)
                objectIds_.push_back(event_->vehicleData.dataAt(i)->id());
            for (int32_t i = 0; i < event_->humanData.count(); ++i)
                objectIds_.push_back(event_->humanData.dataAt(i)->id());
            for (int32_t id : objectIds_)
                objects_->addItem(qtText(nameOf(id)), id);
            break;
        }
    }
    // Opens on the object set beforehand, or on the first one when it is not listed. With the ids
    // 4, 9, 12 a currentObject of 9 gives index 1, and 5 gives index 0.
    int start = 0;
    for (size_t i = 0; i < objectIds_.size(); ++i)
        if (objectIds_[i] == currentObject)
            start = int(i);
    objects_->setCurrentIndex(objectIds_.empty() ? -1 : start);
    syncing_ = false;
    initialised_ = true;
    // The index change above was muted, so the groups and variables are filled by this direct
    // call.
    onSelChangeObject();
}

// Decides whether a group row is offered: at least one of its variables must be recorded for the
// current object, or in Export for at least one vehicle. It reads currentObject and vehicle_, so
// onSelChangeObject has to set both before it builds the rows.
bool CPlVariableSelectionDlg::rowValid(const vargroups::GroupRow& row) const
{
    const int group = row.prefix.group();
    // The variables of a contact row depend on the contact picked later in chooseContact, so there
    // is nothing to test yet.
    if (row.contacts)
        return true;
    std::vector<CaDataNode*> objects;
    if (mode_ == Mode::Export) {
        if (!vargroups::exportOffersGroup(group))
            return false;
        for (int32_t i = 0; event_ && i < event_->vehicleData.count(); ++i)
            objects.push_back(event_->vehicleData.dataAt(i));
    } else if (CaDataNode* node = objectNode(currentObject)) {
        objects.push_back(node);
    }
    const std::vector<std::string> labels = vargroups::variableLabels(vehicle_, row);
    CalcNode* event = mode_ == Mode::Export ? event_ : objectEvent(currentObject);
    for (CaDataNode* object : objects)
        for (size_t k = 0; k < labels.size(); ++k)
            if (PlVariableList::isRecordedFor(event, object, vargroups::variableOf(row, int(k))))
                return true;
    return false;
}

void CPlVariableSelectionDlg::onSelChangeObject()
{
    // Each entry carries its object id as item data. An empty combo box gives invalid data and so
    // id 0.
    const QVariant data = objects_->currentData();
    currentObject = data.isValid() ? data.toInt() : 0;
    CaDataNode* node = objectNode(currentObject);
    // Without custom, the object's own list replaces whatever keyResultsList held; with custom,
    // the list given by the caller is kept and edited.
    if (mode_ == Mode::KeyResults && !custom && node && node->variableList())
        keyResultsList = *node->variableList();
    // A missing object is treated as a vehicle here and in onOk.
    vehicle_ = !node || node->isVehicle();
    int seat = 9;
    if (node && !node->isVehicle()) {
        HumanNode* human = static_cast<CaHuDataNode*>(node)->getHumanNode();
        seat = human ? human->info.location : 9;
    }
    const auto keep = [this](const vargroups::GroupRow& row) { return rowValid(row); };
    // rows_ and the entries of groups_ run in parallel: onSelChangeGroup uses the list row as the
    // index into rows_, so neither may be sorted or filtered alone.
    rows_ = vehicle_ ? vargroups::vehicleRows(eventHasContacts(), keep)
                     : vargroups::humanRows(seat, eventHasContacts(), keep);
    syncing_ = true;
    groups_->clear();
    for (const vargroups::GroupRow& row : rows_)
        groups_->addItem(qtText(row.text));
    for (int i = 0; i < groups_->count(); ++i)
        groups_->item(i)->setData(Qt::UserRole, rows_[size_t(i)].data);
    // The row number is carried over from the previous object, not the group itself. With
    // currentGroup 7, an object with 12 rows opens row 7 and one with 5 rows opens row 0.
    const int row = currentGroup >= 0 && currentGroup < groups_->count() ? currentGroup : 0;
    groups_->setCurrentRow(groups_->count() ? row : -1);
    syncing_ = false;
    if (groups_->count())
        onSelChangeGroup();
    else {
        variables_->clear();
        groupLabel_->clear();
    }
}

void CPlVariableSelectionDlg::onSelChangeGroup()
{
    const int row = groups_->currentRow();
    if (row < 0 || row >= int(rows_.size())) {
        showMessageKey("ErInvalidGroup", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    currentGroup = row;
    const vargroups::GroupRow& group = rows_[size_t(row)];
    groupLabel_->setText(qtText(group.text));
    current_ = group.prefix;
    leading_ = group.leading;
    if (group.contacts && !chooseContact())
        return;
    syncing_ = true;
    variables_->clear();
    // The picked contact goes into a copy, so the row in rows_ keeps its plain prefix and asks for
    // a contact again the next time it is selected.
    vargroups::GroupRow shown = group;
    shown.prefix = current_;
    for (const std::string& label : vargroups::variableLabels(vehicle_, shown))
        variables_->addItem(qtText(languageText(label)));
    syncing_ = false;
    showChosen();
}

// Asks for the two sides of a contact in one nested menu: first the object's own surface, or
// segment and ellipsoid, then the other object and its surface, or segment and ellipsoid. Only a
// pick that carries all five indexes changes current_ and leading_; otherwise it returns false and
// leaves them alone.
bool CPlVariableSelectionDlg::chooseContact()
{
    CaDataNode* own = objectNode(currentObject);
    if (!own || !event_)
        return false;
    int place = -1;
    const int32_t objectsInEvent = event_->vehicleData.count() + event_->humanData.count();
    for (int32_t p = 0; p < objectsInEvent; ++p)
        if (event_->objectAtPlace(p) == own)
            place = p;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContactMenu"));
    // Hangs the contacted objects under one own surface or ellipsoid. It is called once for each
    // of them, so the whole tree exists before the menu opens.
    auto addTargets = [&](QMenu* into, ContactChoice base) {
        for (int32_t p = 0; p < objectsInEvent; ++p) {
            CaDataNode* other = event_->objectAtPlace(p);
            if (!other)
                continue;
            QMenu* objectMenu = into->addMenu(qtText(other->getName()));
            ContactChoice choice = base;
            choice.object = p;
            if (other->isVehicle()) {
                const std::vector<std::string> names = surfaceNames(other);
                for (size_t s = 0; s < names.size(); ++s) {
                    QAction* action = objectMenu->addAction(qtText(names[s]));
                    action->setObjectName(QString::number(kSurfaceMenuBase + int(s)));
                    choice.surface = int(s);
                    choice.ellipsoid = -1;
                    // The action keeps its own copy of the five numbers, so choice can be reused
                    // for the next one. Own surface 2 against ellipsoid 0 of segment 4 of the
                    // human at place 1 is stored as 2, -1, 1, 4, 0.
                    action->setData(QVariantList {choice.ownSurface, choice.ownEllipsoid, choice.object,
                                                  choice.surface, choice.ellipsoid});
                }
            } else {
                for (int segment = 0; segment < kHumanSegmentCount; ++segment) {
                    QMenu* segmentMenu =
                        objectMenu->addMenu(qtText(segmentText(segment)));
                    const std::vector<std::string> names = ellipsoidNames(other, segment);
                    for (size_t e = 0; e < names.size(); ++e) {
                        QAction* action = segmentMenu->addAction(qtText(names[e]));
                        action->setObjectName(QString::number(kEllipsoidMenuBase + int(e)));
                        // For a human the surface slot holds the segment, since an ellipsoid's
                        // index counts only within its segment.
                        choice.surface = segment;
                        choice.ellipsoid = int(e);
                        action->setData(QVariantList {choice.ownSurface, choice.ownEllipsoid, choice.object,
                                                      choice.surface, choice.ellipsoid});
                    }
                }
            }
        }
    };
    if (own->isVehicle()) {
        const std::vector<std::string> names = surfaceNames(own);
        for (size_t s = 0; s < names.size(); ++s) {
            ContactChoice base;
            base.ownSurface = int(s);
            addTargets(menu.addMenu(qtText(names[s])), base);
        }
    } else {
        for (int segment = 0; segment < kHumanSegmentCount; ++segment) {
            QMenu* segmentMenu = menu.addMenu(qtText(segmentText(segment)));
            const std::vector<std::string> names = ellipsoidNames(own, segment);
            for (size_t e = 0; e < names.size(); ++e) {
                ContactChoice base;
                base.ownSurface = segment;
                base.ownEllipsoid = int(e);
                addTargets(segmentMenu->addMenu(qtText(names[e])), base);
            }
        }
    }
    QAction* picked = menu.exec(groups_->mapToGlobal(groups_->rect().bottomRight()));
    // Closing the menu without a pick gives null. Entries that only open a submenu carry no data
    // and are turned away as well.
    if (!picked || !picked->data().isValid())
        return false;
    const QVariantList v = picked->data().toList();
    if (v.size() != 5)
        return false;
    // The object's own place in the event comes first. For the pick 2, -1, 1, 4, 0 by the object
    // at place 0, slots 1 to 6 become 0, 2, -1, 1, 4, 0.
    current_.v[1] = int16_t(place);
    // The index set: own surface, own ellipsoid, the contacted object's place, its surface and
    // ellipsoid, then the variable.
    current_.v[2] = int16_t(v[0].toInt());
    current_.v[3] = int16_t(v[1].toInt());
    current_.v[4] = int16_t(v[2].toInt());
    current_.v[5] = int16_t(v[3].toInt());
    current_.v[6] = int16_t(v[4].toInt());
    // Slots 1 to 6 are taken now, so the variable number goes into slot 7.
    leading_ = 7;
    return true;
}

// The list that the current mode edits. Playback has a separate list for each object id, so the
// result changes with currentObject and must not be kept across a change of object. The other
// modes have one list for all their objects.
PlVariableList* CPlVariableSelectionDlg::workingList()
{
    switch (mode_) {
    case Mode::Export: return &exportList;
    case Mode::Window: return &windowList;
    case Mode::KeyResults: return &keyResultsList;
    case Mode::Playback: return &objectLists[currentObject];
    }
    return nullptr;
}

// Tells whether the working list holds the variable for the current object. In Export the object
// does not matter, and an element without an object counts for whichever object is current.
bool CPlVariableSelectionDlg::chosen(const VariableIdentity& identity) const
{
    const PlVariableList* list = const_cast<CPlVariableSelectionDlg*>(this)->workingList();
    for (const PlVariableElement& e : list->elements()) {
        if (e.identity != identity)
            continue;
        if (mode_ == Mode::Export || e.objectId() == currentObject || !e.object)
            return true;
    }
    return false;
}

// Returns true when the variable is in the list afterwards. One already chosen is not added twice;
// Export and Playback append without a further test, while in the other two modes addVariable can
// refuse.
bool CPlVariableSelectionDlg::add(const VariableIdentity& identity)
{
    if (chosen(identity))
        return true;
    CaDataNode* node = objectNode(currentObject);
    switch (mode_) {
    case Mode::Export:
        workingList()->appendElement(PlVariableElement(event_, node, identity));
        return true;
    case Mode::Playback:
        workingList()->appendElement(PlVariableElement(objectEvent(currentObject), node, identity));
        return true;
    case Mode::Window:
    case Mode::KeyResults:
        return workingList()->addVariable(event_, node, identity);
    }
    return false;
}

void CPlVariableSelectionDlg::remove(const VariableIdentity& identity)
{
    PlVariableList* list = workingList();
    for (int32_t i = 0; i < list->count(); ++i) {
        const PlVariableElement& e = list->at(i);
        // This is the same match as in chosen. If the two differed, a variable could be shown as
        // selected and yet not be removable.
        if (e.identity == identity && (mode_ == Mode::Export || e.objectId() == currentObject || !e.object)) {
            list->removeAt(i);
            return;
        }
    }
}

void CPlVariableSelectionDlg::showChosen()
{
    syncing_ = true;
    for (int k = 0; k < variables_->count(); ++k) {
        VariableIdentity identity = current_;
        // The row number in the list is the variable number. Row 3 of a group whose leading_ is 7
        // gives the prefix with 3 in slot 7.
        identity.v[leading_] = int16_t(k);
        variables_->item(k)->setSelected(chosen(identity));
    }
    syncing_ = false;
}

void CPlVariableSelectionDlg::onSelChangeVariables()
{
    if (groups_->currentRow() < 0) {
        showMessageKey("ErInvalidGroup", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    bool refused = false;
    // The signal does not say which row changed, so every row is compared with the working list
    // and only the differences are applied.
    for (int k = 0; k < variables_->count(); ++k) {
        VariableIdentity identity = current_;
        identity.v[leading_] = int16_t(k);
        const bool selected = variables_->item(k)->isSelected();
        if (selected == chosen(identity))
            continue;
        if (selected)
            refused = !add(identity) || refused;
        else
            remove(identity);
    }
    // A variable the object does not record is refused and shown unselected again.
    if (refused)
        showChosen();
}

void CPlVariableSelectionDlg::onClearSelection()
{
    // Only the variables of the group on show are removed; those chosen in other groups stay.
    // remove changes the working list and not the widget, so the selection is brought up to date
    // by showChosen afterwards.
    for (QListWidgetItem* item : variables_->selectedItems()) {
        VariableIdentity identity = current_;
        identity.v[leading_] = int16_t(variables_->row(item));
        remove(identity);
    }
    showChosen();
}

void CPlVariableSelectionDlg::onClearAll()
{
    // The user can switch this question off, in which case the clearing goes ahead at once.
    if (!confirmUnlessSwitchedOff(profilePath, "VariableSelection", "ClearAllWarning", languageText("ConfirmVarTitle"),
                                  languageText("ConfirmRemovalText"), this))
        return;
    PlVariableList* list = workingList();
    // Runs from the end because a removal moves the later elements down: after removing index 1
    // the old index 2 sits at 1, and a forward loop would skip it.
    for (int32_t i = list->count() - 1; i >= 0; --i) {
        const PlVariableElement& e = list->at(i);
        // In Window mode the list is shared by several objects, so only the current object's
        // elements go.
        if (mode_ == Mode::Export || mode_ == Mode::KeyResults || e.objectId() == currentObject)
            list->removeAt(i);
    }
    showChosen();
}

bool CPlVariableSelectionDlg::onOk()
{
    if (mode_ == Mode::KeyResults) {
        CaDataNode* node = objectNode(currentObject);
        const bool vehicle = !node || node->isVehicle();
        PlVariableList kept;
        // Contact variables are left out of the file only; they stay in keyResultsList for the
        // caller.
        for (const PlVariableElement& e : keyResultsList.elements())
            if (e.identity.group() != (vehicle ? ve_out::kGroupContact : hu_out::kGroupContact))
                kept.appendElement(e);
        // Picks one of four files: 0 for a vehicle, 1 for a human, 2 for a custom vehicle list and
        // 3 for a custom human list.
        const std::string path = Resources::keyResultsPath((custom ? 2 : 0) + (vehicle ? 0 : 1));
        std::string error;
        // With an empty path nothing is written. A failed write is reported, but the dialog still
        // closes with OK and the selection holds.
        if (!path.empty() && !varexport::writeFormatFile(path, kept, error))
            showMessage(formatText(languageText("ErVarOutFileNotWritten"), path, error), MsgButtons::Ok,
                        MsgIcon::Error);
    }
    // Reports a change on every OK in Window and KeyResults, even when the lists are as they were;
    // Export and Playback never report one.
    if (mode_ != Mode::Export && mode_ != Mode::Playback && markModified)
        markModified();
    return true;
}
