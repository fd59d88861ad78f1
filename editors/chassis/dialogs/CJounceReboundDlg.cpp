/*
 * Edits two suspension stops through one set of four slider rows. The rows are bound to values_, a
 * buffer for the stop on show, while work_ holds both stops; showStop fills the buffer from work_,
 * and keepShown or onOk writes it back. The write-back has to come before another stop is shown,
 * or the typed values are lost. Switching accepts numbers outside their limits, so OK tests the
 * hidden stop as well as the shown one.
 */
#include "editors/chassis/dialogs/CJounceReboundDlg.h"

#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The order is shared with stopValue and the ids table in the constructor: index 2 is the cubic
// rate in all three.
const char* const kStopKeys[4] = {"VehSuspDeflection", "VehSuspStopLinearRate", "VehSuspStopCubicRate",
                                  "VehSuspStopEnrgRatio"};

// Returns a reference, so the same lookup serves reading and writing. The field must be 0 to 3, as
// nothing checks it.
float& stopValue(VeStop& stop, int field)
{
    float* values[4] = {&stop.maxDefl, &stop.linDefl, &stop.cubicDefl, &stop.energy};
    return *values[field];
}

void focusEdit(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace

CJounceReboundDlg::CJounceReboundDlg(const VeJounceRebound& record, int axle, int side, QWidget* parent)
    : CQelDialog(parent), work_(record), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(
        suspensionFieldTitle("VehSuspStopsTitle", axle, languageText(sideTextKey(side)))));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Suspension Stop : ")));
    buttons_[0] = withControlId(new QRadioButton(QStringLiteral("&Jounce (Compression)")), IDC_JOUNCE);
    buttons_[1] = withControlId(new QRadioButton(QStringLiteral("&Rebound (Extension)")), IDC_REBOUND);
    choice->addWidget(buttons_[0]);
    choice->addWidget(buttons_[1]);
    choice->addStretch(1);
    layout->addLayout(choice);
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    const int ids[4][3] = {{IDC_DEFLECTION, IDC_DEFLECTION_SLIDER, IDC_DEFLECTION_LABEL},
                           {IDC_LINEAR, IDC_LINEAR_SLIDER, IDC_LINEAR_LABEL},
                           {IDC_CUBIC, IDC_CUBIC_SLIDER, IDC_CUBIC_LABEL},
                           {IDC_ENERGY, IDC_ENERGY_SLIDER, IDC_ENERGY_LABEL}};
    // Bound to the buffer and not to work_, which lets the same rows serve either stop.
    for (int f = 0; f < 4; ++f)
        rows_->add(grid, f, kStopKeys[f], &values_[static_cast<size_t>(f)], ids[f][0], ids[f][1], ids[f][2]);
    layout->addWidget(box);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // Any nonzero flags word opens the rebound stop, so a stored 4 shows stop 1.
    showStop(work_.flags != 0 ? 1 : 0);
    // A click, not a toggle: clicking the stop already shown keeps its values too.
    connect(buttons_[0], &QRadioButton::clicked, this, [this] { onStop(0); });
    connect(buttons_[1], &QRadioButton::clicked, this, [this] { onStop(1); });
}

CJounceReboundDlg::~CJounceReboundDlg() = default;

void CJounceReboundDlg::showStop(int stop)
{
    shown_ = stop;
    buttons_[stop]->setChecked(true);
    buttons_[1 - stop]->setChecked(false);
    // The buffer has to be filled before load(), which puts the bound values on show. The buttons
    // changed above emit toggled but not clicked, so onStop is not entered again.
    for (int f = 0; f < 4; ++f)
        values_[static_cast<size_t>(f)] = stopValue(work_.stops[stop], f);
    rows_->load();
}

bool CJounceReboundDlg::keepShown()
{
    // A value left as it was shown keeps its exact value, not the shown one.
    for (int f = 0; f < rows_->count(); ++f) {
        const SliderRow& row = rows_->row(f);
        if (!rows_->readValue(f, values_[static_cast<size_t>(f)])) {
            // The message quotes at most the first 40 characters of the trimmed text, which keeps
            // a long entry from stretching the box.
            showMessage(formatText(languageText("ErFieldNotANumber"), plainCaption(row.label->text()).toStdString(),
                                   row.edit->text().trimmed().left(40).toStdString()),
                        MsgButtons::Ok, MsgIcon::Error);
            focusEdit(row.edit);
            return false;
        }
    }
    // Written only after all four texts were read, so a bad third field leaves the stop in work_
    // as it was, even though the first two are already in the buffer.
    for (int f = 0; f < 4; ++f)
        stopValue(work_.stops[shown_], f) = values_[static_cast<size_t>(f)];
    return true;
}

void CJounceReboundDlg::onStop(int stop)
{
    // The click has already checked the new button by now, so a refusal must set the old one
    // again.
    if (!keepShown()) {
        // The stop with a text that is no number stays on show.
        buttons_[shown_]->setChecked(true);
        return;
    }
    showStop(stop);
}

bool CJounceReboundDlg::onOk()
{
    // The shown stop is checked first, then the other one, which is shown with the focus on its
    // field when it fails.
    if (!rows_->store())
        return false;
    // Saved before the other stop is tested, because showStop(other) overwrites the buffer when
    // that test fails.
    for (int f = 0; f < 4; ++f)
        stopValue(work_.stops[shown_], f) = values_[static_cast<size_t>(f)];
    const int other = 1 - shown_;
    for (int f = 0; f < 4; ++f) {
        // Without a resource entry there are no limits to test against, so the field passes.
        const ResourceNode* entry = theResources() ? theResources()->findNode(kStopKeys[f]) : nullptr;
        if (!entry)
            continue;
        // A nonzero result means refused. The stored value is converted by its entry first, since
        // the check works on the converted number.
        if (checkFieldRange(entry->convert(stopValue(work_.stops[other], f), 1), *entry)) {
            showStop(other);
            focusEdit(rows_->row(f).edit);
            return false;
        }
    }
    // A stored stop word that already names the stop shown is kept.
    if ((work_.flags != 0) != (shown_ != 0))
        work_.flags = shown_;
    return true;
}
