/*
 * Edits a copy of the contact table through three lists: the items of one object, the items of a
 * chosen target object, and those target items again for choosing which pairs' material is shown.
 * Each change handler builds a short-lived ContactPairs over the copy and the two object ids,
 * reads or changes the pairs, then brings lists and buttons into line. Rows become item codes by
 * position, so names and codes must stay in the same order. Code that changes a selection itself
 * blocks the list's signals, because the handlers would otherwise run again. Handlers also compare
 * with the selection counts left by the previous change, so the order of their steps matters.
 */
#include "events/setup/CContactsDlg.h"

#include "events/setup/CCombinedMaterialPropertiesDlg.h"
#include "events/setup/ContactPairs.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

using contacts::ContactPairs;
using contacts::PairResult;

namespace {

QString contactsText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

CContactsDlg::CContactsDlg(const CaContactData& table, contacts::ContactsContext context, QWidget* parent)
    : CQelDialog(parent), working_(table), context_(std::move(context))
{
    withControlId(this, IDD);
    for (const contacts::ContactObject& o : context_.objects)
        if (o.id == context_.objectId)
            object_ = o;
    // Set even when no listed object matched, so pairs are still looked up under the right id;
    // name and items then stay empty.
    object_.id = context_.objectId;
    setWindowTitle(contactsText("ContactsDlgTitle") + QString::fromStdString(object_.name));

    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto* name = withControlId(new QLineEdit(QString::fromStdString(object_.name)), IDC_OBJECT);
    name->setReadOnly(true);
    auto* objectLabel = new QLabel(contactsText("ContactsObjectLabel"));
    head->addRow(objectLabel, name);
    targetObject_ = withControlId(new QComboBox, IDC_TARGET_OBJECT);
    for (const contacts::ContactObject& o : context_.objects)
        targetObject_->addItem(QString::fromStdString(o.name), o.id);
    auto* targetObjectLabel = new QLabel(contactsText("ContactsTargetObject"));
    head->addRow(targetObjectLabel, targetObject_);
    connectCaption(targetObjectLabel, targetObject_);
    layout->addLayout(head);

    auto* lists = new QGridLayout;
    // Builds one column of caption, list and button pair. It captures the locals by reference, so
    // it can only be used inside this constructor.
    const auto column = [&](int col, const char* caption, int labelId, int listId, int allId, int noneId) {
        auto* label = withControlId(new QLabel(contactsText(caption)), labelId);
        auto* list = withControlId(new QListWidget, listId);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
        list->setMinimumHeight(fontMetrics().height() * 12);
        connectCaption(label, list);
        auto* all = withControlId(new QPushButton(contactsText("ContactsSelectAll")), allId);
        auto* none = withControlId(new QPushButton(contactsText("ContactsDeselectAll")), noneId);
        // Push buttons in a QDialog are auto-default, so Enter could press one of these and change
        // the selection.
        all->setAutoDefault(false);
        none->setAutoDefault(false);
        lists->addWidget(label, 0, col);
        lists->addWidget(list, 1, col);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(all);
        buttons->addWidget(none);
        lists->addLayout(buttons, 2, col);
        return list;
    };
    sources_ = column(0, "ContactsSources", 0, IDC_SOURCES, IDC_SOURCES_ALL, IDC_SOURCES_NONE);
    targets_ = column(1, "ContactsTargets", IDC_TARGETS_LABEL, IDC_TARGETS, IDC_TARGETS_ALL, IDC_TARGETS_NONE);
    auto* groupTop = withControlId(new QGroupBox, 1297);
    auto* topLayout = new QVBoxLayout(groupTop);
    topLayout->addLayout(lists);
    layout->addWidget(groupTop, 1);

    auto* group = withControlId(new QGroupBox(contactsText("ContactsMaterialGroup")), 1304);
    auto* groupLayout = new QGridLayout(group);
    segments_ = nullptr;
    {
        auto* label = withControlId(new QLabel(contactsText("ContactsSegments")), IDC_SEGMENTS_LABEL);
        segments_ = withControlId(new QListWidget, IDC_SEGMENTS);
        segments_->setSelectionMode(QAbstractItemView::MultiSelection);
        segments_->setMinimumHeight(fontMetrics().height() * 8);
        connectCaption(label, segments_);
        auto* all = withControlId(new QPushButton(contactsText("ContactsSelectAll")), IDC_SEGMENTS_ALL);
        auto* none = withControlId(new QPushButton(contactsText("ContactsDeselectAll")), IDC_SEGMENTS_NONE);
        all->setAutoDefault(false);
        none->setAutoDefault(false);
        groupLayout->addWidget(label, 0, 0);
        // The list spans rows 1 to 4, beside the read-only fields and edit button in rows 1 to 3,
        // which puts its own buttons in row 5.
        groupLayout->addWidget(segments_, 1, 0, 4, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(all);
        buttons->addWidget(none);
        groupLayout->addLayout(buttons, 5, 0);
    }
    auto* forLabel = withControlId(new QLabel(contactsText("ContactsFor")), IDC_FOR_LABEL);
    auto* forEdit = withControlId(new QLineEdit, IDC_FOR);
    forEdit->setReadOnly(true);
    auto* materialLabel = withControlId(new QLabel(contactsText("ContactsCurrentMaterial")), IDC_MATERIAL_LABEL);
    auto* material = withControlId(new QLineEdit, IDC_MATERIAL);
    material->setReadOnly(true);
    auto* editButton = withControlId(new QPushButton(contactsText("ContactsEditMaterial")), IDC_EDIT);
    editButton->setAutoDefault(false);
    groupLayout->addWidget(forLabel, 1, 1);
    groupLayout->addWidget(forEdit, 1, 2);
    groupLayout->addWidget(materialLabel, 2, 1);
    groupLayout->addWidget(material, 2, 2);
    groupLayout->addWidget(editButton, 3, 2);
    groupLayout->setColumnStretch(0, 1);
    groupLayout->setColumnStretch(2, 1);
    layout->addWidget(group);
    layout->addWidget(makeOkCancel());

    // The source list: the object's own contact items.
    for (const std::string& item : object_.itemNames)
        sources_->addItem(QString::fromStdString(item));
    // Setting the index by code does not emit activated(), so target_ is set by hand to the same
    // first object before its lists are filled.
    targetObject_->setCurrentIndex(0);
    if (!context_.objects.empty())
        target_ = context_.objects.front();
    fillTargetLists();
    // Nothing is selected yet, so all that depends on a source or target selection starts
    // disabled. The source list and its select-all button stay usable as the way in.
    for (int id : {IDC_SOURCES_NONE, IDC_TARGETS, IDC_TARGETS_ALL, IDC_TARGETS_NONE, IDC_SEGMENTS, IDC_SEGMENTS_ALL,
                   IDC_SEGMENTS_NONE, IDC_EDIT, IDC_MATERIAL, IDC_MATERIAL_LABEL, IDC_FOR, IDC_TARGETS_LABEL,
                   IDC_SEGMENTS_LABEL, IDC_FOR_LABEL})
        enable(id, false);

    // Connected only after the lists are filled and the first state is set, so none of that
    // reaches the handlers.
    connect(sources_, &QListWidget::itemSelectionChanged, this, &CContactsDlg::onSourcesChanged);
    connect(targets_, &QListWidget::itemSelectionChanged, this, &CContactsDlg::onTargetsChanged);
    connect(segments_, &QListWidget::itemSelectionChanged, this, &CContactsDlg::onSegmentsChanged);
    // activated() fires for a choice by the user, not for setCurrentIndex(), and also when the
    // same entry is chosen again.
    connect(targetObject_, QOverload<int>::of(&QComboBox::activated), this, &CContactsDlg::onTargetObjectChanged);
    // The member pointer is captured by value because the lambda outlives this constructor; the
    // lambda also drops the checked argument of clicked().
    const auto wire = [this](int id, void (CContactsDlg::*run)()) {
        connect(control<QPushButton>(id), &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    };
    wire(IDC_SOURCES_ALL, &CContactsDlg::selectAllSources);
    wire(IDC_SOURCES_NONE, &CContactsDlg::deselectAllSources);
    wire(IDC_TARGETS_ALL, &CContactsDlg::selectAllTargets);
    wire(IDC_TARGETS_NONE, &CContactsDlg::deselectAllTargets);
    wire(IDC_SEGMENTS_ALL, &CContactsDlg::selectAllSegments);
    wire(IDC_SEGMENTS_NONE, &CContactsDlg::deselectAllSegments);
    wire(IDC_EDIT, &CContactsDlg::editMaterial);
}

void CContactsDlg::enable(int id, bool on)
{
    if (QWidget* w = control(id))
        w->setEnabled(on);
}

// Rebuilds both lists from target_, which must be assigned first. Clearing a list drops its
// selection and would signal, so both are blocked to keep the handlers from running on half-filled
// lists.
void CContactsDlg::fillTargetLists()
{
    const QSignalBlocker quietTargets(targets_);
    const QSignalBlocker quietSegments(segments_);
    targets_->clear();
    segments_->clear();
    // Both lists hold the target's items in the same order, so a row means the same item in both.
    for (const std::string& item : target_.itemNames) {
        targets_->addItem(QString::fromStdString(item));
        segments_->addItem(QString::fromStdString(item));
    }
}

// Walks the list from the top, so the rows come back in ascending order whatever order they were
// clicked in.
std::vector<int> CContactsDlg::selectedRows(QListWidget* list) const
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// Maps rows to codes by position: rows {0, 2} with codes {11, 12, 13} give {11, 13}. Rows without
// a code are skipped, so the result can be shorter than the input.
std::vector<int> CContactsDlg::codesOf(const std::vector<int>& rows, const std::vector<int>& codes) const
{
    std::vector<int> out;
    for (int r : rows)
        if (r >= 0 && size_t(r) < codes.size())
            out.push_back(codes[size_t(r)]);
    return out;
}

// Changes one row without waking the handlers. A caller that needs the follow-up work must call
// the handler itself, as onTargetsChanged() does for the segments.
void CContactsDlg::setRowSelected(QListWidget* list, int row, bool selected)
{
    if (row < 0 || row >= list->count())
        return;
    const QSignalBlocker quiet(list);
    list->item(row)->setSelected(selected);
}

// The match is by name, not id. The empty check keeps an unnamed target from matching when there
// is no partner. Whether the method takes materials at all is tested separately in
// onSegmentsChanged().
bool CContactsDlg::materialCapable() const
{
    return !context_.materialPartnerName.empty() && target_.name == context_.materialPartnerName;
}

// Results other than the two full cases show nothing, so callers can pass any result without
// testing it first.
void CContactsDlg::reportFull(PairResult result)
{
    if (result == PairResult::NoFreeEntry)
        showMessageKey("ErContactRecordFull");
    else if (result == PairResult::NoFreeRecord)
        showMessageKey("ErContactTableFull");
}

// Treats the list's current row as the one clicked. Say nothing was selected and row 3 is clicked:
// n is 1 and previousSources_ is 0, so currentSource_ becomes 3 and the targets show its partners.
// Clicking row 5 next gives n = 2 with previousSources_ = 1: currentSource_ stays 3, and row 5 is
// given the targets now selected.
void CContactsDlg::onSourcesChanged()
{
    const int clicked = sources_->currentRow();
    // Any value up to 0 makes the next segment change choose a new currentTarget_.
    previousSegments_ = -1;
    const std::vector<int> selected = selectedRows(sources_);
    const int n = int(selected.size());
    if (n == 1 && previousSources_ <= 0)
        currentSource_ = clicked;
    ContactPairs pairs(working_, object_.id, target_.id);
    // With sources selected before, the clicked source's pairs become the selected targets.
    if (previousSources_ > 0 && n > 0 && clicked >= 0 && size_t(clicked) < object_.itemCodes.size()) {
        // Must come before the target rows are reselected below, because the rows selected at this
        // moment are what is written for the clicked source.
        const PairResult result = pairs.resetSource(object_.itemCodes[size_t(clicked)], target_.itemCodes,
                                                    codesOf(selectedRows(targets_), target_.itemCodes));
        reportFull(result);
    }
    const bool capable = materialCapable();
    if (n == 0) {
        {
            // With the signals blocked, clearing the rows does not reach onTargetsChanged(), so
            // the pairs stay in the table and only the display is emptied.
            const QSignalBlocker quiet(targets_);
            targets_->clearSelection();
        }
        enable(IDC_TARGETS, false);
        enable(IDC_FOR, false);
        enable(IDC_TARGETS_LABEL, false);
        if (capable) {
            const QSignalBlocker quiet(segments_);
            segments_->clearSelection();
            enable(IDC_SEGMENTS, false);
            enable(IDC_SEGMENTS_ALL, false);
            enable(IDC_SEGMENTS_LABEL, false);
            enable(IDC_FOR_LABEL, false);
        }
    } else {
        // The targets shown are the partners of the clicked source.
        if (clicked >= 0 && size_t(clicked) < object_.itemCodes.size()) {
            // The result holds row positions, not item codes: {0, 2} selects rows 0 and 2 and
            // deselects the rest.
            const std::vector<int> paired = pairs.pairedTargets(object_.itemCodes[size_t(clicked)], target_.itemCodes);
            const QSignalBlocker quiet(targets_);
            for (int i = 0; i < targets_->count(); ++i)
                targets_->item(i)->setSelected(std::find(paired.begin(), paired.end(), i) != paired.end());
        }
        enable(IDC_TARGETS_LABEL, true);
        enable(IDC_TARGETS, true);
        // Read after the rows were updated, since segments are offered only when the clicked
        // source has at least one partner.
        const bool any = !selectedRows(targets_).empty();
        if (capable) {
            enable(IDC_SEGMENTS, any);
            enable(IDC_SEGMENTS_ALL, any);
            enable(IDC_SEGMENTS_LABEL, any);
            enable(IDC_FOR_LABEL, any);
            enable(IDC_FOR, true);
            updateForText();
        } else {
            enable(IDC_FOR, false);
        }
    }
    // Stored last, because the steps above need the count from before this change.
    previousSources_ = n;
    updateSelectButtons();
}

// Applies one clicked target to all selected sources at once: selecting the row makes the pairs,
// deselecting it removes them. If the table has no room, the row is deselected again so that the
// list does not show a pair that was refused.
void CContactsDlg::onTargetsChanged()
{
    const int clicked = targets_->currentRow();
    if (clicked < 0 || size_t(clicked) >= target_.itemCodes.size())
        return;
    ContactPairs pairs(working_, object_.id, target_.id);
    const std::vector<int> sourceCodes = codesOf(selectedRows(sources_), object_.itemCodes);
    const int code = target_.itemCodes[size_t(clicked)];
    if (targets_->item(clicked)->isSelected()) {
        // In self contact both lists show the same object's items, so equal rows mean the same
        // item. Returning here leaves the table untouched.
        if (pairs.selfContact() && sources_->item(clicked) && sources_->item(clicked)->isSelected()) {
            // An item cannot touch itself.
            setRowSelected(targets_, clicked, false);
            return;
        }
        const PairResult result = pairs.selectTarget(sourceCodes, code);
        if (result == PairResult::NoFreeEntry || result == PairResult::NoFreeRecord) {
            setRowSelected(targets_, clicked, false);
            reportFull(result);
        }
    } else {
        pairs.deselectTarget(sourceCodes, code);
        setRowSelected(segments_, clicked, false);
        // Called directly because setRowSelected() blocks the signal that would otherwise bring
        // the material field and its buttons up to date.
        onSegmentsChanged();
    }
    // Clears the rows of all selected sources, not just the clicked one, since the clicked target
    // was applied to several sources together.
    if (pairs.selfContact())
        for (int r : selectedRows(sources_))
            setRowSelected(targets_, r, false);
    const bool any = !selectedRows(targets_).empty();
    enable(IDC_TARGETS_NONE, any);
    enable(IDC_SEGMENTS, any && materialCapable());
    enable(IDC_SEGMENTS_ALL, any && materialCapable());
    enable(IDC_SEGMENTS_LABEL, any && materialCapable());
    updateSelectButtons();
}

// Shows the material of one representative pair, currentSource_ with currentTarget_, however many
// segments are selected. The first segment chosen after a reset sets currentTarget_: clicking row
// 2 with previousSegments_ at 0 makes it 2, and adding row 4 keeps it at 2.
void CContactsDlg::onSegmentsChanged()
{
    // A segment row stays selected only while its target row is.
    for (int i = 0; i < segments_->count(); ++i)
        if (segments_->item(i)->isSelected() && !(targets_->item(i) && targets_->item(i)->isSelected()))
            setRowSelected(segments_, i, false);
    const int focus = segments_->currentRow();
    const std::vector<int> selected = selectedRows(segments_);
    bool show = !selected.empty() && context_.takesMaterials && !selectedRows(targets_).empty();
    if (show) {
        if (previousSegments_ <= 0)
            currentTarget_ = focus;
        ContactPairs pairs(working_, object_.id, target_.id);
        // Both indexes start at -1 and target_ can change, so each is checked against its code
        // list before use.
        const MaterialProperties* material =
            currentSource_ >= 0 && currentTarget_ >= 0 && size_t(currentSource_) < object_.itemCodes.size() &&
                    size_t(currentTarget_) < target_.itemCodes.size()
                ? pairs.pairMaterial(object_.itemCodes[size_t(currentSource_)], target_.itemCodes[size_t(currentTarget_)])
                : nullptr;
        if (!material)
            return;
        // strnlen() bounds the read to the array, so a name that fills it without a closing zero
        // is still read correctly.
        control<QLineEdit>(IDC_MATERIAL)
            ->setText(QString::fromStdString(std::string(material->name, strnlen(material->name, sizeof material->name))));
        // setText() leaves the cursor at the end; moving it back shows the start of a long name.
        control<QLineEdit>(IDC_MATERIAL)->setCursorPosition(0);
    } else if (focus >= 0) {
        // Without a selected target, or when the method takes no materials, the clicked segment
        // row does not stay selected.
        setRowSelected(segments_, focus, false);
    }
    const bool any = !selectedRows(segments_).empty();
    enable(IDC_SEGMENTS_NONE, any);
    enable(IDC_EDIT, any);
    enable(IDC_MATERIAL, any);
    enable(IDC_MATERIAL_LABEL, any);
    // Counted again because rows may have been deselected above.
    previousSegments_ = int(selectedRows(segments_).size());
    updateSelectButtons();
}

// The combo box was filled from context_.objects in order, so its index is also the object's
// index. Clearing the sources resets previousSources_ to 0, so the next source click reads the new
// target's pairs instead of writing a leftover selection over them.
void CContactsDlg::onTargetObjectChanged(int index)
{
    if (index < 0 || size_t(index) >= context_.objects.size())
        return;
    target_ = context_.objects[size_t(index)];
    fillTargetLists();
    deselectAllSources();
}

// One selected source shows its name, several show a general text. With none the field is only
// disabled and keeps its last text.
void CContactsDlg::updateForText()
{
    const std::vector<int> selected = selectedRows(sources_);
    enable(IDC_FOR, !selected.empty());
    if (selected.size() == 1)
        control<QLineEdit>(IDC_FOR)->setText(sources_->item(selected.front())->text());
    else if (selected.size() > 1)
        control<QLineEdit>(IDC_FOR)->setText(contactsText("ContactsMultiple"));
}

// With 5 rows and 2 selected both buttons are on; with all 5 only the deselect button is; an empty
// list turns both off. A disabled list is skipped, so its buttons keep the state the handlers gave
// them.
void CContactsDlg::updateSelectButtons()
{
    const auto buttons = [this](QListWidget* list, int all, int none) {
        if (!list->isEnabled())
            return;
        const size_t n = selectedRows(list).size();
        enable(all, n < size_t(list->count()));
        enable(none, n > 0);
    };
    buttons(sources_, IDC_SOURCES_ALL, IDC_SOURCES_NONE);
    buttons(targets_, IDC_TARGETS_ALL, IDC_TARGETS_NONE);
    buttons(segments_, IDC_SEGMENTS_ALL, IDC_SEGMENTS_NONE);
}

void CContactsDlg::selectAllSources()
{
    {
        const QSignalBlocker quiet(sources_);
        sources_->selectAll();
        if (sources_->count() > 0)
            sources_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    // Set here because onSourcesChanged() picks currentSource_ only when exactly one source is
    // selected.
    currentSource_ = sources_->count() > 0 ? 0 : -1;
    onSourcesChanged();
    updateForText();
}

// Empties the display but not the table: the lists are blocked while they are cleared, so no
// handler removes a pair. The zero count makes the next source click start afresh and show that
// source's partners.
void CContactsDlg::deselectAllSources()
{
    previousSources_ = 0;
    for (QListWidget* list : {segments_, sources_, targets_}) {
        const QSignalBlocker quiet(list);
        list->clearSelection();
    }
    for (int id : {IDC_SOURCES_NONE, IDC_TARGETS_NONE, IDC_TARGETS_ALL, IDC_SEGMENTS_ALL, IDC_SEGMENTS_NONE,
                   IDC_TARGETS, IDC_SEGMENTS, IDC_EDIT, IDC_FOR})
        enable(id, false);
    enable(IDC_SOURCES_ALL, sources_->count() > 0);
}

// Tries each target for all selected sources and selects just the rows reported Active. Running
// out of room does not stop the loop; the first such failure is kept and reported once at the end,
// not once per row.
void CContactsDlg::selectAllTargets()
{
    ContactPairs pairs(working_, object_.id, target_.id);
    const std::vector<int> sourceCodes = codesOf(selectedRows(sources_), object_.itemCodes);
    PairResult failure = PairResult::Active;
    int counted = 0;
    for (int row = 0; row < targets_->count() && size_t(row) < target_.itemCodes.size(); ++row) {
        // In self contact the rows of selected sources are left out, as an item cannot be paired
        // with itself.
        if (pairs.selfContact() && sources_->item(row) && sources_->item(row)->isSelected()) {
            setRowSelected(targets_, row, false);
            continue;
        }
        const PairResult result = pairs.selectTarget(sourceCodes, target_.itemCodes[size_t(row)]);
        if (result == PairResult::Active) {
            setRowSelected(targets_, row, true);
            ++counted;
        } else if (result != PairResult::Absent && failure == PairResult::Active) {
            failure = result;
        }
    }
    // failure is still Active when nothing ran out of room, and reportFull() shows no message for
    // that.
    reportFull(failure);
    if (counted > 0) {
        enable(IDC_TARGETS_NONE, true);
        const bool capable = materialCapable();
        enable(IDC_SEGMENTS, capable);
        enable(IDC_SEGMENTS_ALL, capable);
        enable(IDC_SEGMENTS_LABEL, capable);
        enable(IDC_FOR_LABEL, capable);
    }
    updateSelectButtons();
}

// Unlike deselectAllSources(), this changes the table: the pairs of the selected sources with each
// target are removed. The segment rows go too, since a segment may stay selected only with its
// target.
void CContactsDlg::deselectAllTargets()
{
    enable(IDC_EDIT, false);
    ContactPairs pairs(working_, object_.id, target_.id);
    const std::vector<int> sourceCodes = codesOf(selectedRows(sources_), object_.itemCodes);
    for (int row = 0; row < targets_->count() && size_t(row) < target_.itemCodes.size(); ++row) {
        pairs.deselectTarget(sourceCodes, target_.itemCodes[size_t(row)]);
        setRowSelected(targets_, row, false);
        setRowSelected(segments_, row, false);
    }
    for (int id : {IDC_TARGETS_NONE, IDC_SEGMENTS_ALL, IDC_SEGMENTS_NONE, IDC_SEGMENTS, IDC_SEGMENTS_LABEL,
                   IDC_FOR_LABEL, IDC_FOR})
        enable(id, false);
    enable(IDC_TARGETS_ALL, true);
}

void CContactsDlg::selectAllSegments()
{
    {
        const QSignalBlocker quiet(segments_);
        // Only rows whose target is selected are taken, the same rule onSegmentsChanged()
        // enforces.
        for (int i = 0; i < segments_->count(); ++i)
            segments_->item(i)->setSelected(targets_->item(i) && targets_->item(i)->isSelected());
    }
    const bool any = !selectedRows(segments_).empty();
    for (int id : {IDC_SEGMENTS_NONE, IDC_EDIT, IDC_MATERIAL, IDC_MATERIAL_LABEL})
        enable(id, any);
    // Stays visible only if onSegmentsChanged() finds no pair material to show; otherwise the
    // pair's own name replaces it.
    control<QLineEdit>(IDC_MATERIAL)->setText(contactsText("ComMaterialDefaultName"));
    onSegmentsChanged();
}

// Leaves the materials in the table as they are. The zero count lets the next segment click choose
// a new currentTarget_.
void CContactsDlg::deselectAllSegments()
{
    previousSegments_ = 0;
    {
        const QSignalBlocker quiet(segments_);
        segments_->clearSelection();
    }
    enable(IDC_SEGMENTS_ALL, segments_->isEnabled());
    for (int id : {IDC_SEGMENTS_NONE, IDC_EDIT, IDC_MATERIAL, IDC_MATERIAL_LABEL})
        enable(id, false);
}

// Edits the material of the representative pair, then spreads the result over all selected sources
// and segments.
void CContactsDlg::editMaterial()
{
    if (currentSource_ < 0 || currentTarget_ < 0 || size_t(currentSource_) >= object_.itemCodes.size() ||
        size_t(currentTarget_) >= target_.itemCodes.size())
        return;
    ContactPairs pairs(working_, object_.id, target_.id);
    MaterialProperties* material =
        pairs.pairMaterial(object_.itemCodes[size_t(currentSource_)], target_.itemCodes[size_t(currentTarget_)]);
    if (!material)
        return;
    const std::string name(material->name, strnlen(material->name, sizeof material->name));
    // The dialog works on a copy, so cancelling leaves the pair's record unchanged.
    MaterialProperties edited(*material);
    CCombinedMaterialPropertiesDlg dialog(edited, name, this);
    if (dialog.exec() == QDialog::Accepted) {
        *material = edited;
        // Copies to every combination of selected source and segment: 2 sources and 3 segments
        // name 6 pairs.
        pairs.copyMaterial(codesOf(selectedRows(sources_), object_.itemCodes),
                           codesOf(selectedRows(segments_), target_.itemCodes), edited);
        control<QLineEdit>(IDC_MATERIAL)
            ->setText(QString::fromStdString(std::string(edited.name, strnlen(edited.name, sizeof edited.name))));
        control<QLineEdit>(IDC_MATERIAL)->setCursorPosition(0);
    }
    // Reset on OK and on cancel alike, so the next segment change takes the focused row as the
    // pair to show.
    previousSegments_ = 0;
}
