/*
 * Edits the six factors of a pulse through a private array, and supplies the edit-and-slider row
 * that other pulse dialogs can use too. The constructor copies the record's factors into values_,
 * binds each row to one element by pointer, and calls load() once all rows are bound. The record
 * is touched again only in onOk, which copies the whole array back.
 */
#include "events/setup/CColPulseFactorsDlg.h"

#include "calc/records/CollisionPulse.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>

namespace {

const char* const kPulseFactorKeys[6] = {"PulseFactorFwd",  "PulseFactorLat",   "PulseFactorVert",
                                         "PulseFactorRoll", "PulseFactorPitch", "PulseFactorYaw"};

}  // namespace

// An edit and its slider in one row of a grid layout, the edit bound to the entry.
void addPulseSliderRow(QGridLayout* grid, int row, DialogFields& fields, const char* entryKey, int labelId, int editId,
                       int sliderId, float* value)
{
    auto* label = withControlId(new QLabel, labelId);
    auto* edit = withControlId(new QLineEdit, editId);
    auto* slider = withControlId(new CQelSlider, sliderId);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(slider, row, 2);
    fields.add(entryKey, edit, value, label);
    // Without a resource entry the edit is still bound to its value, but the slider stays
    // unattached, because its scale and format both come from the entry.
    if (Resources* table = theResources())
        if (ResourceNode* entry = table->findNode(entryKey)) {
            // The slider has to start from the same unit as the edit beside it, so a value with a
            // unit is converted for display first.
            const float shown = entry->hasUnit() ? entry->convert(*value, 1) : *value;
            setupFieldSlider(*entry, slider, shown);
            slider->attachEdit(edit, sliderScaleForField(*entry), fieldFormat(*entry));
        }
}

CColPulseFactorsDlg::CColPulseFactorsDlg(CaCollisionPulse& pulse, const std::string& vehicleName, QWidget* parent)
    : CQelDialog(parent), pulse_(pulse)
{
    std::memcpy(values_, pulse.factors, sizeof values_);
    setWindowTitle(QString::fromStdString(languageText("EventPulseFactorsTitle") + vehicleName));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(2, fontMetrics().averageCharWidth() * 30);
    // Ids, keys and values share the index: row 2 gets label 2449, edit 2455, slider 2443 and
    // values_[2]. The id blocks adjoin, so a seventh row would collide.
    for (int i = 0; i < 6; ++i)
        addPulseSliderRow(grid, i, fields(), kPulseFactorKeys[i], IDC_FIRST_LABEL + i, IDC_FIRST_EDIT + i,
                          IDC_FIRST_SLIDER + i, &values_[i]);
    top->addLayout(grid);
    top->addStretch(1);
    top->addWidget(makeOkCancel());
    fields().load();
}

bool CColPulseFactorsDlg::onOk()
{
    std::memcpy(pulse_.factors, values_, sizeof values_);
    return true;
}
