/*
 * Lays out one row per stiffness zone for either coefficient set and moves numbers between the
 * record, the fields and the sliders. The StiffnessTwin supplies what differs between the sets:
 * control ids, resource keys and the record member to edit. zones_ holds the working state in
 * between: showZone() writes one of its zones to the row, while allSameAsZone1() and onOk() pass
 * typed text to it and act on its refusal. Only a successful onOk() writes to record_.
 */
#include "events/setup/CStiffDlg.h"

#include "calc/records/PositionRecords.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// An entry stays null when there are no resources or the key is not found. The array keeps its
// nine places, so an index is always the zone, and callers must test an entry before using it.
std::array<const ResourceNode*, stiffness::kZoneCount> stiffnessEntries(const stiffness::StiffnessTwin& twin)
{
    std::array<const ResourceNode*, stiffness::kZoneCount> entries {};
    for (int z = 0; z < stiffness::kZoneCount; ++z) {
        const std::string key = stiffness::zoneKey(twin, z);
        entries[size_t(z)] = theResources() ? theResources()->findNode(key) : nullptr;
    }
    return entries;
}

}  // namespace

// twin and record are held by reference and must outlive the dialog. entries_ has to be ready
// before zones_, which is built from it; the order of the member declarations in the class ensures
// that, not the order of this list.
CStiffDlg::CStiffDlg(const stiffness::StiffnessTwin& twin, VehicleDamageData& record, const std::string& sideKey,
                     QWidget* parent)
    : CQelDialog(parent),
      twin_(twin),
      record_(record),
      entries_(stiffnessEntries(twin)),
      zones_(record.*twin.values, record.numZones, entries_)
{
    withControlId(this, twin.dialogId);
    setWindowTitle(QString::fromStdString(stiffness::stiffnessTitle(twin, sideKey)));
    // A missing entry is reported but does not stop the dialog: its row gets an empty caption and
    // a slider that is not tied to the field.
    for (int z = 0; z < stiffness::kZoneCount; ++z)
        if (!entries_[size_t(z)])
            showMessage("Unable to find resource for \"" + stiffness::zoneKey(twin, z) + "\"!", MsgButtons::Ok,
                        MsgIcon::Error);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // In the window before the captions pick their mnemonic letters, so that each picks its own.
    layout->addLayout(grid);
    for (int z = 0; z < stiffness::kZoneCount; ++z) {
        const ResourceNode* entry = entries_[size_t(z)];
        auto* label = withControlId(new QLabel(entry ? fieldCaption(*entry) : QString()), twin.firstLabel + z);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = withControlId(new CQelSlider, twin.firstSlider + z);
        slider->setOrientation(Qt::Horizontal);
        slider->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
        auto* edit = withControlId(new QLineEdit, twin.firstEdit + z);
        edit->setMaximumWidth(fontMetrics().averageCharWidth() * 16);
        grid->addWidget(label, z, 0);
        grid->addWidget(slider, z, 1);
        grid->addWidget(edit, z, 2);
        connectCaption(label, edit);
        if (entry)
            slider->attachEdit(edit, sliderScaleForField(*entry), fieldFormat(*entry));
        const bool inUse = zones_.inUse(z);
        label->setEnabled(inUse);
        slider->setEnabled(inUse);
        edit->setEnabled(inUse);
    }
    auto* allSameRow = new QHBoxLayout;
    auto* allSame = withControlId(new QPushButton(QString::fromStdString(languageText("StiffAllSameAsZone1"))),
                                  twin.allSameButton);
    // Push buttons in a Qt dialog are auto-default unless told otherwise, so Enter in a field
    // could press this one and overwrite the other zones.
    allSame->setAutoDefault(false);
    connect(allSame, &QPushButton::clicked, this, &CStiffDlg::allSameAsZone1);
    allSameRow->addWidget(allSame);
    allSameRow->addStretch(1);
    layout->addLayout(allSameRow);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // Zones 9 down to 1, as the sliders are set up.
    for (int z = stiffness::kZoneCount - 1; z >= 0; --z)
        showZone(z);
}

QLabel* CStiffDlg::zoneLabel(int zone) const
{
    return control<QLabel>(twin_.firstLabel + zone);
}

CQelSlider* CStiffDlg::zoneSlider(int zone) const
{
    return control<CQelSlider>(twin_.firstSlider + zone);
}

QLineEdit* CStiffDlg::zoneEdit(int zone) const
{
    return control<QLineEdit>(twin_.firstEdit + zone);
}

void CStiffDlg::showZone(int zone)
{
    // The slider is set from the value itself, not from the text's change.
    {
        const QSignalBlocker quiet(zoneEdit(zone));
        zoneEdit(zone)->setText(QString::fromStdString(zones_.text(zone)));
    }
    if (const ResourceNode* entry = entries_[size_t(zone)])
        setupFieldSlider(*entry, zoneSlider(zone), zones_.displayValue(zone));
}

void CStiffDlg::focusZone(int zone)
{
    zoneEdit(zone)->setFocus(Qt::OtherFocusReason);
    zoneEdit(zone)->selectAll();
}

// Works from the text as typed in zone 1, so an edit not yet confirmed by OK is copied too. On
// refusal the rows stay as they were and the focus goes to the zone that copyZone1() names. With
// zoneCount() at 4, only rows 0 to 3 are redrawn.
void CStiffDlg::allSameAsZone1()
{
    int refused = -1;
    if (zones_.copyZone1(zoneEdit(0)->text().toStdString(), refused) != stiffness::ZoneRefusal::None) {
        focusZone(refused);
        return;
    }
    for (int z = 0; z < zones_.zoneCount(); ++z)
        showZone(z);
}

// All nine texts are handed over, the disabled rows included, and the results collect in a local
// array. The record is touched only after store() has accepted, so a refused OK leaves it whole
// and returns false with the focus on the refused field.
bool CStiffDlg::onOk()
{
    std::array<std::string, stiffness::kZoneCount> typed;
    for (int z = 0; z < stiffness::kZoneCount; ++z)
        typed[size_t(z)] = zoneEdit(z)->text().toStdString();
    float values[stiffness::kZoneCount];
    int refused = -1;
    if (zones_.store(typed, values, refused) != stiffness::ZoneRefusal::None) {
        focusZone(refused);
        return false;
    }
    std::copy(std::begin(values), std::end(values), std::begin(record_.*twin_.values));
    return true;
}

CAStiffDlg::CAStiffDlg(VehicleDamageData& record, const std::string& sideKey, QWidget* parent)
    : CStiffDlg(stiffness::stiffnessTwin(stiffness::Coefficient::A), record, sideKey, parent)
{
}

CBStiffDlg::CBStiffDlg(VehicleDamageData& record, const std::string& sideKey, QWidget* parent)
    : CStiffDlg(stiffness::stiffnessTwin(stiffness::Coefficient::B), record, sideKey, parent)
{
}
