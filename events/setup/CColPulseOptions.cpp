/*
 * Edits a pulse's threshold, start time and impulse centre in one array, values_, laid out as
 * threshold, start time, then the three centre coordinates. The constructor fills the array before
 * binding the rows to its elements, and load() follows once every row is bound. onOk unpacks the
 * array in the same layout, so a change to the order must be made in both places.
 */
#include "events/setup/CColPulseOptions.h"

#include "calc/records/CollisionPulse.h"
#include "events/setup/CColPulseFactorsDlg.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CColPulseOptions::CColPulseOptions(CaCollisionPulse& pulse, int kind, const std::string& vehicleName, QWidget* parent)
    : CQelDialog(parent), pulse_(pulse)
{
    values_[0] = pulse.pulseThreshold;
    values_[1] = pulse.pulseStartTime;
    for (int i = 0; i < 3; ++i)
        values_[2 + i] = pulse.pulseImpulseCenter[i];
    setWindowTitle(QString::fromStdString(languageText("EventPulseOptionsTitle") + vehicleName));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 30);
    addPulseSliderRow(grid, 0, fields(), "PulseOptionsThreshold", IDC_THRESHOLD_LABEL, IDC_THRESHOLD,
                      IDC_THRESHOLD_SLIDER, &values_[0]);
    addPulseSliderRow(grid, 1, fields(), "PulseOptionsStart", IDC_START_LABEL, IDC_START, IDC_START_SLIDER,
                      &values_[1]);
    // The impulse centre belongs to impulse pulses; it is shown, checked and kept for the others.
    const bool impulse = kind == CaCollisionPulse::impulse;
    // Coordinate rows have no slider and follow the two slider rows: i = 2 gives grid row 4, label
    // 2465, edit 2470 and values_[4]. The label ids end right below IDC_THRESHOLD (2466), so there
    // is no room for a fourth.
    for (int i = 0; i < 3; ++i) {
        auto* label = withControlId(new QLabel, IDC_CENTER_X_LABEL + i);
        auto* edit = withControlId(new QLineEdit, IDC_CENTER_X + i);
        grid->addWidget(label, 2 + i, 0);
        grid->addWidget(edit, 2 + i, 1);
        fields().addCoordinate("PulseOptionsImpulseCtr", i, edit, &values_[2 + i], label);
        // Disabling only stops input; the field remains bound, so its value is still written back
        // by onOk.
        label->setEnabled(impulse);
        edit->setEnabled(impulse);
    }
    top->addLayout(grid);
    top->addStretch(1);
    top->addWidget(makeOkCancel());
    fields().load();
}

bool CColPulseOptions::onOk()
{
    pulse_.pulseThreshold = values_[0];
    pulse_.pulseStartTime = values_[1];
    for (int i = 0; i < 3; ++i)
        pulse_.pulseImpulseCenter[i] = values_[2 + i];
    return true;
}
