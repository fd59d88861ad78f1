/*
 * Edits one wheel's spindle on a work copy through two sets of slider rows. The six alignment rows
 * are bound straight to the copy, while the three stop rows are bound to a buffer holding
 * whichever steering stop is on show. A change in the king-pin, offset or length text works out
 * the partner field, and two flags keep that write from starting the reverse calculation. Changing
 * stops, or OK, moves the buffer back into the copy under the stop named by shown_, so buffer and
 * shown_ have to change together.
 */
#include "editors/chassis/dialogs/CSpindleAxisDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The alignment rows.
constexpr int kCasterRow = 0, kKingPinRow = 1, kOffsetRow = 2, kLengthRow = 3;

// The order is shared with steerStopValue and the rows of stopIds: 0 angle, 1 rate, 2 damping.
// Reordering one means reordering all three.
const char* const kSteerStopKeys[3] = {"VehSteerStopAngle", "VehSteerStopRate", "VehSteerStopDamping"};

// Gives a reference into the stop itself, so the same helper reads a value for the buffer and
// writes it back. The field indexes the array directly and has to be 0 to 2.
float& steerStopValue(VeSteerStop& stop, int field)
{
    float* values[3] = {&stop.stopAngle, &stop.stopStiffness, &stop.stopDamping};
    return *values[field];
}

// The result can be null, as when no resources are loaded, so callers test it and leave the field
// alone.
const ResourceNode* spindleEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

std::vector<std::string> CSpindleAxisDlg::languageKeys()
{
    std::vector<std::string> keys = spindleFieldKeys();
    keys.push_back("VehSpindleTitle");
    return keys;
}

// Loads the rows and shows the stored stop before connecting the handlers, so filling the fields
// does not set off the coupling and alter stored values.
CSpindleAxisDlg::CSpindleAxisDlg(const VehicleNode& vehicle, const VeSuspensionData& suspension, int axle, int side,
                                 QWidget* parent)
    : CQelDialog(parent), work_(suspension.spindle), coupling_(spindleCouplingOf(vehicle, axle, side, suspension)),
      alignment_(std::make_unique<SliderRows>()), stops_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(spindleTitle(axle, side)));
    auto* layout = new QVBoxLayout(this);
    auto* alignmentBox = new QGroupBox(QStringLiteral("Alignment"));
    auto* alignmentGrid = new QGridLayout(alignmentBox);
    // The order has to match spindleFieldKeys, which is read by position, and the row constants:
    // the coupling expects the king-pin at 1, the offset at 2 and the length at 3.
    const struct {
        float* value;
        int edit, slider, label;
    } alignmentRows[] = {
        {&work_.caster, IDC_CASTER, IDC_CASTER_SLIDER, IDC_CASTER_LABEL},
        {&work_.kingPin, IDC_KING_PIN, IDC_KING_PIN_SLIDER, IDC_KING_PIN_LABEL},
        {&work_.steering, IDC_OFFSET, IDC_OFFSET_SLIDER, IDC_OFFSET_LABEL},
        {&work_.stubAxleLength, IDC_STUB_AXLE, IDC_STUB_AXLE_SLIDER, IDC_STUB_AXLE_LABEL},
        {&work_.toe, IDC_TOE, IDC_TOE_SLIDER, IDC_TOE_LABEL},
        {&work_.steerFriction, IDC_FRICTION, IDC_FRICTION_SLIDER, IDC_FRICTION_LABEL},
    };
    for (int r = 0; r < 6; ++r) {
        const auto& row = alignmentRows[r];
        alignment_->add(alignmentGrid, r, spindleFieldKeys()[static_cast<size_t>(r)], row.value, row.edit, row.slider,
                        row.label);
    }
    layout->addWidget(alignmentBox);

    auto* stopsBox = new QGroupBox(QStringLiteral("Steering Stops"));
    auto* stopsLayout = new QVBoxLayout(stopsBox);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Steering :")));
    buttons_[0] = withControlId(new QRadioButton(QStringLiteral("&Right (+)")), IDC_RIGHT_STOP);
    buttons_[1] = withControlId(new QRadioButton(QStringLiteral("&Left (-)")), IDC_LEFT_STOP);
    choice->addWidget(buttons_[0]);
    choice->addWidget(buttons_[1]);
    choice->addStretch(1);
    stopsLayout->addLayout(choice);
    auto* stopsGrid = new QGridLayout;
    const int stopIds[3][3] = {{IDC_STOP_ANGLE, IDC_STOP_ANGLE_SLIDER, IDC_STOP_ANGLE_LABEL},
                               {IDC_STOP_RATE, IDC_STOP_RATE_SLIDER, IDC_STOP_RATE_LABEL},
                               {IDC_STOP_DAMPING, IDC_STOP_DAMPING_SLIDER, IDC_STOP_DAMPING_LABEL}};
    // Bound to the buffer because a row keeps one address while the two stops take turns in it.
    for (int f = 0; f < 3; ++f)
        stops_->add(stopsGrid, f, kSteerStopKeys[f], &stopValues_[static_cast<size_t>(f)], stopIds[f][0],
                    stopIds[f][1], stopIds[f][2]);
    stopsLayout->addLayout(stopsGrid);
    layout->addWidget(stopsBox);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    alignment_->load();
    // Any stored value other than 0 opens on the left stop.
    showStop(work_.currentStop != 0 ? 1 : 0);
    connect(buttons_[0], &QRadioButton::clicked, this, [this] { onStop(0); });
    connect(buttons_[1], &QRadioButton::clicked, this, [this] { onStop(1); });
    // Every change of the text, typed or written by a slider, works out the partner.
    connect(alignment_->row(kKingPinRow).edit, &QLineEdit::textChanged, this, [this] {
        // A new king-pin angle keeps the stub-axle length and moves the offset, never the other
        // way round.
        if (!writingOffset_)
            offsetFromLength();
    });
    connect(alignment_->row(kOffsetRow).edit, &QLineEdit::textChanged, this, [this] {
        // This text was just worked out from the length. Working the length out again from the
        // rounded text could change what the user typed.
        if (writingOffset_)
            return;
        if (!writingLength_)
            lengthFromOffset();
    });
    connect(alignment_->row(kLengthRow).edit, &QLineEdit::textChanged, this, [this] {
        if (writingLength_)
            return;
        if (!writingOffset_)
            offsetFromLength();
    });
    writingOffset_ = false;
    writingLength_ = false;
}

CSpindleAxisDlg::~CSpindleAxisDlg() = default;

// Takes the value in program units and converts it to the shown unit before it reaches the slider
// and the text. Callers set the matching writing flag first, because setText runs the partner's
// change handler at once.
void CSpindleAxisDlg::writeCoupled(int row, float programValue)
{
    const SliderRow& r = alignment_->row(row);
    const ResourceNode* entry = spindleEntry(r.key);
    if (!entry)
        return;
    const double shown = entry->convert(programValue, 1);
    // The partner's slider goes where its new text says; the text is written as a slider writes
    // it, so its own change handler does not move the slider again.
    setupFieldSlider(*entry, r.slider, shown);
    ++sliderEditGuard;
    r.edit->setText(QString::fromStdString(withoutNegativeZero(formatNumber(fieldFormat(*entry), shown))).trimmed());
    --sliderEditGuard;
}

void CSpindleAxisDlg::lengthFromOffset()
{
    const float offset = alignment_->typedValue(kOffsetRow);
    const float kingPin = alignment_->typedValue(kKingPinRow);
    const float previous = alignment_->typedValue(kLengthRow);
    const float length = stubAxleLengthFor(offset, kingPin, coupling_, previous);
    // An unchanged result writes nothing, so the partner's text is not reformatted.
    if (length == previous)
        return;
    writingLength_ = true;
    writeCoupled(kLengthRow, length);
    writingLength_ = false;
}

// Serves both the length and the king-pin handlers; the flag makes the offset's own handler return
// early.
void CSpindleAxisDlg::offsetFromLength()
{
    const float length = alignment_->typedValue(kLengthRow);
    const float kingPin = alignment_->typedValue(kKingPinRow);
    const float previous = alignment_->typedValue(kOffsetRow);
    const float offset = steeringOffsetFor(length, kingPin, coupling_, previous);
    if (offset == previous)
        return;
    writingOffset_ = true;
    writeCoupled(kOffsetRow, offset);
    writingOffset_ = false;
}

// Overwrites the buffer, so values typed for the stop on show have to be kept before this is
// called.
void CSpindleAxisDlg::showStop(int stop)
{
    shown_ = stop;
    // Checking a button from code does not emit clicked, so onStop is not entered again. For stop
    // 1, button 1 is checked and button 0 cleared.
    buttons_[stop]->setChecked(true);
    buttons_[1 - stop]->setChecked(false);
    for (int f = 0; f < 3; ++f)
        stopValues_[static_cast<size_t>(f)] = steerStopValue(work_.stop[stop], f);
    stops_->load();
}

void CSpindleAxisDlg::onStop(int stop)
{
    // The values shown go to their stop unchecked; a text that is no number keeps its stop on show.
    for (int f = 0; f < 3; ++f) {
        // Only tests that the text reads as a number. All three are tested before the first is
        // stored, so a refusal leaves the copy untouched.
        double typed = 0;
        const SliderRow& row = stops_->row(f);
        if (!takeFieldNumber(row.edit, plainCaption(row.label->text()), typed)) {
            // The click has already moved the mark, so it is put back on the stop whose values are
            // still in the fields.
            buttons_[shown_]->setChecked(true);
            buttons_[1 - shown_]->setChecked(false);
            return;
        }
    }
    // Has to run before showStop, which changes shown_ and refills the buffer.
    for (int f = 0; f < 3; ++f)
        steerStopValue(work_.stop[shown_], f) = stops_->typedValue(f);
    showStop(stop);
}

bool CSpindleAxisDlg::onOk()
{
    // The alignment, the stop shown, then the other stop.
    if (!alignment_->store() || !stops_->store())
        return false;
    // Storing the stop rows filled only the buffer; this carries it into the copy, where
    // showStop(other) cannot overwrite it.
    for (int f = 0; f < 3; ++f)
        steerStopValue(work_.stop[shown_], f) = stopValues_[static_cast<size_t>(f)];
    const int other = 1 - shown_;
    for (int f = 0; f < 3; ++f) {
        const ResourceNode* entry = spindleEntry(kSteerStopKeys[f]);
        if (!entry)
            continue;
        // The hidden stop is tested as the user would read it: with a two-decimal format, 10.004
        // is tested as 10.00. A true result is a refusal.
        if (checkFieldRange(roundByFormat(fieldFormat(*entry), entry->convert(steerStopValue(work_.stop[other], f), 1)),
                            *entry)) {
            // The shown stop's values stay with it; the failing stop is shown.
            showStop(other);
            QLineEdit* edit = stops_->row(f).edit;
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
    }
    work_.currentStop = shown_;
    return true;
}
