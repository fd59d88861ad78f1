/*
 * Edits a working copy of the drag record one surface at a time through a single set of boxes.
 * showSurface converts a surface to display units and the user's basis and remembers the texts it
 * put in the boxes; readShownSurface compares against those texts and converts back just what was
 * retyped. Switching surfaces reads the boxes first and then shows the new surface. OK reads them
 * once more and range-checks the surfaces picked by dragSurfacesToCheck from the working copy.
 */
#include "editors/chassis/dialogs/CAeroDynamicDragDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The six boxes in their check order: the entry, the coordinate component (-1: none).
const struct DragField {
    // This id is also what firstRefusedField returns, so it must not be 0.
    int edit;
    int label;
    // The three coordinates share one resource entry; component then picks the name and the valid
    // range within it.
    const char* key;
    int component;
} kDragFields[] = {
    {CAeroDynamicDragDlg::IDC_DRAG, CAeroDynamicDragDlg::IDC_DRAG_LABEL, "VehAirDragCoef", -1},
    {CAeroDynamicDragDlg::IDC_LIFT, CAeroDynamicDragDlg::IDC_LIFT_LABEL, "VehAirLiftCoef", -1},
    {CAeroDynamicDragDlg::IDC_AREA, CAeroDynamicDragDlg::IDC_AREA_LABEL, "VehAirSurface", -1},
    {CAeroDynamicDragDlg::IDC_X, CAeroDynamicDragDlg::IDC_X_LABEL, "VehAirDragCoords", 0},
    {CAeroDynamicDragDlg::IDC_Y, CAeroDynamicDragDlg::IDC_Y_LABEL, "VehAirDragCoords", 1},
    {CAeroDynamicDragDlg::IDC_Z, CAeroDynamicDragDlg::IDC_Z_LABEL, "VehAirDragCoords", 2},
};

// Null when no resources are loaded or the lookup finds nothing. Callers then show and store the
// number without unit conversion and skip its range check.
const ResourceNode* dragEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// The field number is the position in kDragFields, so the two must be kept in step. Numbers from 3
// up are coordinates: field 4 gives press[1]. A pointer is returned so that callers can both read
// and write the value.
float* valueOf(DragSurfaceValues& values, int field)
{
    switch (field) {
    case 0:
        return &values.drag;
    case 1:
        return &values.lift;
    case 2:
        return &values.area;
    default:
        return &values.press[field - 3];
    }
}

// The value in display units as its box shows it (rounded by the entry's format).
QString dragText(const ResourceNode* entry, float programValue)
{
    if (!entry)
        return QString::number(programValue);
    // The second argument of convert gives the direction: 1 from program to display units, 0 back
    // again. The trimmed text is also the one later compared with the box to detect an edit.
    return QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(programValue, 1))).trimmed();
}

}  // namespace

// The controls must all exist before showSurface runs at the end, because it finds them by id.
CAeroDynamicDragDlg::CAeroDynamicDragDlg(const VeDrag& record, const std::string& vehicleName,
                                         const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), work_(record), offset_(offset), slots_(shownSlot(record.current, kDragSurfaces).slot)
{
    setWindowTitle(QString::fromStdString(languageText("VehDragTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* surfaceLabel = withControlId(new QLabel(QStringLiteral("Surface : ")), IDC_SURFACE_LABEL);
    auto* surface = withControlId(new QComboBox, IDC_SURFACE);
    for (int s = 0; s < kDragSurfaces; ++s)
        surface->addItem(QString::fromLatin1(dragSurfaceName(s)));
    top->addWidget(surfaceLabel);
    top->addWidget(surface, 1);
    connectCaption(surfaceLabel, surface);
    layout->addLayout(top);
    layout->addWidget(withControlId(new QCheckBox(QStringLiteral("Device Installed")), IDC_INSTALLED));
    auto* group = new QGroupBox;
    auto* form = new QFormLayout(group);
    for (const DragField& f : kDragFields) {
        auto* label = withControlId(new QLabel, f.label);
        auto* edit = withControlId(new QLineEdit, f.edit);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00")));
        const ResourceNode* entry = dragEntry(f.key);
        QString caption = QString::fromStdString(languageText(f.key)) + QStringLiteral(" :");
        if (entry) {
            // With an entry the first coordinate carries the shared text and unit in front of its
            // own name, while the second and third show their component name alone.
            caption = fieldCaption(*entry);
            if (f.component >= 0)
                caption = f.component == 0 ? QString::fromStdString(entry->text + " (" +
                                                                    entry->unitName().value_or(std::string()) +
                                                                    ") - " + entry->componentNames[0] + " : ")
                                           : QString::fromStdString(entry->componentNames[f.component] + " : ");
        }
        label->setText(caption);
        form->addRow(label, edit);
        connectCaption(label, edit);
    }
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // activated reports a choice by the user, not an index set by the program, and it also fires
    // when the same item is picked again.
    connect(surface, QOverload<int>::of(&QComboBox::activated), this, &CAeroDynamicDragDlg::onSurfaceChosen);
    connect(control<QCheckBox>(IDC_INSTALLED), &QCheckBox::toggled, this, &CAeroDynamicDragDlg::onInstalled);
    // A stored surface index past the eight shows the first, and says so.
    if (shownSlot(record.current, kDragSurfaces).outOfRange)
        showMessage(formatText(languageText("WrDragSurfaceShown"), record.current), MsgButtons::Ok, MsgIcon::Warning);
    showSurface(slots_.shown());
}

// Overwrites the boxes, so anything typed must have been taken by readShownSurface beforehand.
void CAeroDynamicDragDlg::showSurface(int surface)
{
    shownValues_ = shownDragSurface(work_, surface, offset_);
    {
        const QSignalBlocker quiet(control<QComboBox>(IDC_SURFACE));
        control<QComboBox>(IDC_SURFACE)->setCurrentIndex(surface);
    }
    control<QCheckBox>(IDC_INSTALLED)->setChecked(shownValues_.inUse);
    for (int i = 0; i < 6; ++i) {
        const DragField& f = kDragFields[i];
        // Kept as the reference for readShownSurface: a box whose text still equals this counts as
        // untouched.
        shownTexts_[i] = dragText(dragEntry(f.key), *valueOf(shownValues_, i));
        control<QLineEdit>(f.edit)->setText(shownTexts_[i]);
    }
    // toggled stays silent when the check state does not change, so the enabling is brought up to
    // date directly.
    onInstalled();
}

void CAeroDynamicDragDlg::onInstalled()
{
    const bool on = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (const DragField& f : kDragFields) {
        control(f.edit)->setEnabled(on);
        control(f.label)->setEnabled(on);
    }
}

// Takes the boxes as a whole or not at all: an entry that is no number returns false before work_
// is assigned. Ranges are not examined here.
bool CAeroDynamicDragDlg::readShownSurface()
{
    // Starting from the shown values leaves untouched fields at full precision; reading them back
    // from their rounded texts would lose digits.
    DragSurfaceValues values = shownValues_;
    values.inUse = control<QCheckBox>(IDC_INSTALLED)->isChecked();
    for (int i = 0; i < 6; ++i) {
        const DragField& f = kDragFields[i];
        auto* edit = control<QLineEdit>(f.edit);
        // A value left as it was shown keeps its stored bytes.
        if (edit->text() == shownTexts_[i])
            continue;
        double typed = 0;
        if (!takeFieldNumber(edit, plainCaption(control<QLabel>(f.label)->text()), typed))
            return false;
        const ResourceNode* entry = dragEntry(f.key);
        *valueOf(values, i) = entry ? entry->convert(static_cast<float>(typed), 0) : static_cast<float>(typed);
    }
    // The surface is stored into a copy so that work_ still holds the previous coordinates, which
    // are put back below for the axes not retyped. Passing them through the basis offset could
    // otherwise change their last digits.
    VeDrag stored = work_;
    storeDragSurface(stored, slots_.shown(), values, offset_);
    // Coordinates not retyped keep their stored bytes exactly.
    for (int axis = 0; axis < 3; ++axis)
        if (control<QLineEdit>(kDragFields[3 + axis].edit)->text() == shownTexts_[3 + axis])
            stored.sets[slots_.shown()].press[axis] = work_.sets[slots_.shown()].press[axis];
    work_ = stored;
    return true;
}

void CAeroDynamicDragDlg::onSurfaceChosen(int index)
{
    // Picking the current surface again must not go on to showSurface, which would reset the boxes
    // from the working copy.
    if (index == slots_.shown() || index < 0 || index >= kDragSurfaces)
        return;
    // What was typed is kept unchecked; OK checks it.
    if (!readShownSurface()) {
        // The list has already moved to the new item, so it is set back to the surface whose boxes
        // are still on display.
        const QSignalBlocker quiet(control<QComboBox>(IDC_SURFACE));
        control<QComboBox>(IDC_SURFACE)->setCurrentIndex(slots_.shown());
        return;
    }
    // The switch comes after the read, because readShownSurface stores into whichever surface
    // slots_ reports as shown.
    slots_.switchTo(index);
    showSurface(index);
}

// Works on work_ and not on the boxes, so the boxes must have been read first. This lets it check
// surfaces that are not on display.
int CAeroDynamicDragDlg::firstRefusedField(int surface)
{
    const DragSurfaceValues values = shownDragSurface(work_, surface, offset_);
    for (int i = 0; i < 6; ++i) {
        const DragField& f = kDragFields[i];
        const ResourceNode* entry = dragEntry(f.key);
        if (!entry)
            continue;
        DragSurfaceValues copy = values;
        // The check uses the number as the user sees it. With a two-decimal format a stored 1.004
        // is tested as 1.00, so it passes an upper limit of 1.
        const double shown = roundByFormat(fieldFormat(*entry), entry->convert(*valueOf(copy, i), 1));
        const int refused =
            f.component < 0 ? checkFieldRange(shown, *entry) : checkCoordRange(shown, *entry, f.component);
        if (refused)
            return f.edit;
    }
    return 0;
}

bool CAeroDynamicDragDlg::onOk()
{
    if (!readShownSurface())
        return false;
    // Every surface shown that is in use now, by its box at OK; the first refused is shown.
    for (int surface : dragSurfacesToCheck(work_, slots_)) {
        const int refused = firstRefusedField(surface);
        if (!refused)
            continue;
        // The refused surface has to be brought into the boxes before the focus is set, or the
        // user would be sent to a value of another surface.
        if (surface != slots_.shown()) {
            slots_.switchTo(surface);
            showSurface(surface);
        }
        // Selected for retyping, as every refused field.
        auto* edit = control<QLineEdit>(refused);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
    // Reached once no checked surface was refused; the surface on display becomes the record's
    // current one.
    work_.current = slots_.shown();
    return true;
}
