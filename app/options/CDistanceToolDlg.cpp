/*
 * Measures between two points and shows the axis distances, total, azimuth and zenith in the
 * user's units. The host's markers hold the points in program units. Typed fields reach them
 * through apply, picks through handlePick, and refreshDisplay then rewrites the fields from the
 * markers. Captions, units, formats and ranges come from six resource entries, and ready_ tells
 * whether all were found, so the methods that use the entries test it first. openTool attaches the
 * window to the host; reject and closeEvent detach it and remove the markers.
 */
#include "app/options/CDistanceToolDlg.h"
#include "app/AppHelpers.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/PlainNumbers.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An entry without a unit name gives empty text, so its caption still shows the brackets, as " ()
// :".
std::string unitOf(const ResourceNode& entry)
{
    return entry.unitName().value_or(std::string());
}

// " (unit) :" after a caption.
std::string unitSuffix(const ResourceNode& entry)
{
    return " (" + unitOf(entry) + ") :";
}

// Accepts the text only if a number fills it entirely apart from outer blanks: " 12.5 " passes,
// while "12.5x" and an empty field fail. On failure value is still overwritten, so the caller must
// go by the result.
bool readNumber(const QString& text, double& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    value = plainStrtod(bytes.constData(), &end);
    return end != bytes.constData() && *end == '\0';
}

}  // namespace

// Builds the controls first and looks up the entries afterwards, because setLabels and
// refreshDisplay write into controls found by id or through edits_. If an entry is missing, the
// window stays without captions and ready_ remains false.
CDistanceToolDlg::CDistanceToolDlg(DistanceToolHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(qs(languageText("DistanceToolTitle")));
    auto* layout = new QVBoxLayout(this);

    auto* points = withControlId(new QGroupBox(QStringLiteral("From / To ")), IDC_POINTS_GROUP);
    auto* pointGrid = new QGridLayout(points);
    const int labelIds[3] = {IDC_X_LABEL, IDC_Y_LABEL, IDC_Z_LABEL};
    const int fromIds[3] = {IDC_FROM_X, IDC_FROM_Y, IDC_FROM_Z};
    const int toIds[3] = {IDC_TO_X, IDC_TO_Y, IDC_TO_Z};
    const int slashIds[3] = {IDC_SLASH_X, IDC_SLASH_Y, IDC_SLASH_Z};
    // The width of a long sample number, plus one font height as room for the frame and margins.
    const int editWidth = fontMetrics().horizontalAdvance(QStringLiteral("-00000.000")) + fontMetrics().height();
    for (int r = 0; r < 3; ++r) {
        auto* label = withControlId(new QLabel, labelIds[r]);
        auto* from = withControlId(new QLineEdit, fromIds[r]);
        auto* slash = withControlId(new QLabel, slashIds[r]);
        auto* to = withControlId(new QLineEdit, toIds[r]);
        from->setMinimumWidth(editWidth);
        to->setMinimumWidth(editWidth);
        pointGrid->addWidget(label, r, 0);
        pointGrid->addWidget(from, r, 1);
        pointGrid->addWidget(slash, r, 2, Qt::AlignCenter);
        pointGrid->addWidget(to, r, 3);
        // From and To alternate in the value order, so a row takes two places: row 1 fills FromX +
        // 2 and ToX + 2, the y pair. apply relies on the same order when it finds a field's entry
        // with v / 2.
        edits_[FromX + 2 * r] = from;
        edits_[ToX + 2 * r] = to;
    }
    pointGrid->setColumnStretch(1, 1);
    pointGrid->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    auto* apply = withControlId(new QPushButton(tr("&Apply")), IDC_APPLY);
    auto* clear = withControlId(new QPushButton(tr("C&lear")), IDC_CLEAR);
    // Enter in a point field then works like a click on this button.
    apply->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(clear);
    pointGrid->addLayout(buttons, 3, 0, 1, 4);
    layout->addWidget(points);

    auto* results = withControlId(new QGroupBox(QStringLiteral(" Results ")), IDC_RESULTS_GROUP);
    auto* resultGrid = new QGridLayout(results);
    // The rows must stand in the value order from DistX to Zenith, since the loop below stores row
    // r's field as edits_[DistX + r].
    const std::pair<int, int> resultRows[] = {
        {IDC_DIST_X_LABEL, IDC_DIST_X}, {IDC_DIST_Y_LABEL, IDC_DIST_Y}, {IDC_DIST_Z_LABEL, IDC_DIST_Z},
        {IDC_TOTAL_LABEL, IDC_TOTAL},   {IDC_AZIMUTH_LABEL, IDC_AZIMUTH}, {IDC_ZENITH_LABEL, IDC_ZENITH},
    };
    for (int r = 0; r < 6; ++r) {
        auto* label = withControlId(new QLabel, resultRows[r].first);
        auto* edit = withControlId(new QLineEdit, resultRows[r].second);
        edit->setReadOnly(true);
        edit->setMinimumWidth(editWidth);
        resultGrid->addWidget(label, r, 0);
        resultGrid->addWidget(edit, r, 1);
        edits_[DistX + r] = edit;
    }
    resultGrid->setColumnStretch(1, 1);
    layout->addWidget(results);
    layout->addStretch(1);

    connect(apply, &QPushButton::clicked, this, [this] { this->apply(); });
    connect(clear, &QPushButton::clicked, this, &CDistanceToolDlg::clear);

    // True here asks for a message for each missing entry; onUnitsChanged repeats the lookup
    // silently.
    ready_ = lookUpEntries(true);
    if (ready_) {
        setLabels();
        // Captions are tied to their fields after setLabels has given them text; on that first
        // call the labels have no buddy yet, so setLabels skips this step. A row's caption leads
        // to its From field, and the To field is named just by its accessible name.
        for (int r = 0; r < 3; ++r) {
            connectCaption(findControl<QLabel>(this, labelIds[r]), edits_[FromX + 2 * r]);
            connectCaption(findControl<QLabel>(this, resultRows[r].first), edits_[DistX + r]);
        }
        for (int r = 3; r < 6; ++r)
            connectCaption(findControl<QLabel>(this, resultRows[r].first), edits_[DistX + r]);
        refreshDisplay();
    }
    edits_[FromX]->setFocus();
}

// Fills all six entry pointers and goes on after a miss, so one pass can report every missing
// entry. A pointer without an entry becomes null, and therefore the result must be checked before
// any of them is used.
bool CDistanceToolDlg::lookUpEntries(bool report)
{
    struct Lookup {
        const char* label;
        const ResourceNode** entry;
    };
    const Lookup lookups[] = {{"DistanceToolX", &x_},     {"DistanceToolY", &y_},         {"DistanceToolZ", &z_},
                              {"DistanceToolDistance", &distance_}, {"DistanceToolTotal", &total_},
                              {"DistanceToolAngle", &angle_}};
    bool all = true;
    for (const Lookup& lookup : lookups) {
        *lookup.entry = theResources() ? theResources()->findNode(lookup.label) : nullptr;
        if (!*lookup.entry) {
            all = false;
            if (report)
                showMessage(std::string("Unable to find resource for \"") + lookup.label + "\"!");
        }
    }
    return all;
}

// Needs all six entries, so callers run it after a successful lookUpEntries. The distance entry
// must supply three component names and the angle entry two.
void CDistanceToolDlg::setLabels()
{
    auto set = [this](int id, const std::string& text) {
        QLabel* label = findControl<QLabel>(this, id);
        label->setText(qs(text));
        // A caption shown again in other units gets its mnemonic letter again.
        if (label->buddy())
            connectCaption(label, label->buddy());
    };
    set(IDC_X_LABEL, x_->realName() + unitSuffix(*x_));
    set(IDC_Y_LABEL, y_->realName() + unitSuffix(*y_));
    set(IDC_Z_LABEL, z_->realName() + unitSuffix(*z_));
    // The point fields' names, as messages about them say: "From X (in)", "To X (in)".
    const ResourceNode* rows[3] = {x_, y_, z_};
    for (int r = 0; r < 3; ++r) {
        const std::string caption = rows[r]->realName() + " (" + unitOf(*rows[r]) + ")";
        edits_[FromX + 2 * r]->setAccessibleName(qs("From " + caption));
        edits_[ToX + 2 * r]->setAccessibleName(qs("To " + caption));
    }
    const std::string slash = languageText("DistanceToolSlashLbl");
    for (int id : {IDC_SLASH_X, IDC_SLASH_Y, IDC_SLASH_Z})
        findControl<QLabel>(this, id)->setText(qs(slash));
    set(IDC_DIST_X_LABEL, distance_->realName() + " " + " - " + distance_->componentNames[0] + unitSuffix(*distance_));
    set(IDC_DIST_Y_LABEL, distance_->componentNames[1] + unitSuffix(*distance_));
    set(IDC_DIST_Z_LABEL, distance_->componentNames[2] + unitSuffix(*distance_));
    set(IDC_TOTAL_LABEL, total_->realName() + unitSuffix(*total_));
    set(IDC_AZIMUTH_LABEL, angle_->realName() + " " + " - " + angle_->componentNames[0] + unitSuffix(*angle_));
    set(IDC_ZENITH_LABEL, angle_->componentNames[1] + unitSuffix(*angle_));
}

// Stores the number read back from the shown text, not the one passed in, so values_ agrees with
// what the user sees: with a format of two decimals, 1.2345 shows and is kept as 1.23. The method
// hides the inherited show(), which is why openTool writes QDialog::show().
void CDistanceToolDlg::show(Value which, const std::string& format, float displayValue)
{
    const QString text = qs(formatNumber(format, displayValue)).trimmed();
    edits_[which]->setText(text);
    values_[which] = static_cast<float>(plainAtof(text.toLatin1().constData()));
}

// Rewrites all fields from the markers, replacing typed text that was not applied. The second
// argument 1 of convert turns program units into display units; apply passes 0 for the way back.
void CDistanceToolDlg::refreshDisplay()
{
    if (!ready_)
        return;
    DistanceMarkers& markers = host_.distanceMarkers();
    const DistancePoint from = markerOrOrigin(markers, 0);
    const DistancePoint to = markerOrOrigin(markers, 1);
    show(FromX, fieldFormat(*x_), x_->convert(from.x, 1));
    show(ToX, fieldFormat(*x_), x_->convert(to.x, 1));
    show(FromY, fieldFormat(*y_), y_->convert(from.y, 1));
    show(ToY, fieldFormat(*y_), y_->convert(to.y, 1));
    show(FromZ, fieldFormat(*z_), z_->convert(from.z, 1));
    show(ToZ, fieldFormat(*z_), z_->convert(to.z, 1));
    // Without markers nothing is measured and the results read a plain 0. Zeroing values_ as well
    // matters to openTool, which tests the total.
    if (markers.getNumMarkers() == 0) {
        for (int v = DistX; v <= Zenith; ++v) {
            edits_[v]->setText(QStringLiteral("0"));
            values_[v] = 0.0f;
        }
        return;
    }
    // The measurement is made in program units and each result converted afterwards, so the chosen
    // display units do not affect it.
    const DistanceResult r = measureDistance(from, to);
    const std::string distanceFormat = fieldFormat(*distance_);
    const std::string angleFormat = fieldFormat(*angle_);
    show(DistX, distanceFormat, distance_->convert(r.dx, 1));
    show(DistY, distanceFormat, distance_->convert(r.dy, 1));
    show(DistZ, distanceFormat, distance_->convert(r.dz, 1));
    show(Total, fieldFormat(*total_), total_->convert(r.total, 1));
    show(Azimuth, angleFormat, angle_->convert(r.azimuth, 1));
    show(Zenith, angleFormat, angle_->convert(r.zenith, 1));
}

void CDistanceToolDlg::openTool()
{
    if (!ready_)
        return;
    QDialog::show();
    raise();
    host_.attachDistanceTool(this);
    // detach removes the markers but leaves the fields and values_ as they were. A total above
    // zero therefore means that points from the last use are still shown, and applying them puts
    // their markers back.
    if (values_[Total] > 0.0f)
        apply();
}

// Two separate answers come from the rules: whether the pick was used up, which goes back to the
// caller, and whether the markers changed, which decides on the refresh.
bool CDistanceToolDlg::handlePick(const MarkerPick& pick)
{
    bool changed = false;
    const bool consumed = rules_.handlePick(host_.distanceMarkers(), pick, changed);
    if (changed)
        refreshDisplay();
    return consumed;
}

// Looks the entries up again before anything is shown, as captions, formats and conversions all
// depend on them. If one is missing, the old texts stay and the tool does nothing until a later
// call finds all six.
void CDistanceToolDlg::onUnitsChanged()
{
    ready_ = lookUpEntries(false);
    if (!ready_)
        return;
    setLabels();
    refreshDisplay();
}

void CDistanceToolDlg::detach()
{
    host_.attachDistanceTool(nullptr);
    host_.distanceMarkers().removeAllMarkers();
    // The markers are gone, so an index kept from earlier picks must not carry over to the next
    // use.
    rules_.currentMarker = -1;
}

// Checks and converts all six fields before touching the markers, so a bad field leaves the old
// points in place. The first bad field gets the focus with its text selected, and the result is
// false.
bool CDistanceToolDlg::apply()
{
    if (!ready_)
        return false;
    const ResourceNode* entries[3] = {x_, y_, z_};
    float program[6] = {};
    for (int v = FromX; v <= ToZ; ++v) {
        double typed = 0.0;
        const bool number = readNumber(edits_[v]->text(), typed);
        if (!number)
            showMessage(formatText(languageText("ErFieldNotANumber"), edits_[v]->accessibleName().toStdString(),
                                   edits_[v]->text().trimmed().left(40).toStdString()),
                        MsgButtons::Ok, MsgIcon::Error);
        // The field's range (the range check has said so when it is left).
        if (!number || checkFieldRange(typed, *entries[v / 2]) != 0) {
            activateWindow();
            edits_[v]->setFocus(Qt::OtherFocusReason);
            edits_[v]->selectAll();
            return false;
        }
        // v / 2 picks the axis: ToY is value 3, and 3 / 2 gives 1, the y entry.
        program[v] = entries[v / 2]->convert(static_cast<float>(typed), 0);
    }
    const DistancePoint from {program[FromX], program[FromY], program[FromZ]};
    const DistancePoint to {program[ToX], program[ToY], program[ToZ]};
    DistanceToolRules::applyPoints(host_.distanceMarkers(), from, to);
    // Reads the points back from the markers, so the typed text reappears in the field's own
    // format along with the new results.
    refreshDisplay();
    return true;
}

// Sets every field to a formatted zero and applies that, so the results are worked out anew, then
// takes away the markers which apply has set. The removal must come last for that reason.
void CDistanceToolDlg::clear()
{
    if (!ready_)
        return;
    // One format per value, in the value order, because the loop uses v for both.
    const std::string formats[ValueCount] = {
        fieldFormat(*x_),        fieldFormat(*x_),        fieldFormat(*y_),        fieldFormat(*y_),
        fieldFormat(*z_),        fieldFormat(*z_),        fieldFormat(*distance_), fieldFormat(*distance_),
        fieldFormat(*distance_), fieldFormat(*total_),    fieldFormat(*angle_),    fieldFormat(*angle_)};
    for (int v = 0; v < ValueCount; ++v)
        show(static_cast<Value>(v), formats[v], 0.0f);
    apply();
    host_.distanceMarkers().removeAllMarkers();
}

// Qt calls this for Escape. Detaching comes first, so the host lets go of the window and its
// markers vanish before it is hidden.
void CDistanceToolDlg::reject()
{
    detach();
    QDialog::reject();
}

// Closing the window also tells the host, which reject does not do itself. QDialog's handler calls
// reject for a visible dialog, so detach can run a second time and must stay harmless when
// repeated.
void CDistanceToolDlg::closeEvent(QCloseEvent* event)
{
    detach();
    host_.distanceToolClosed();
    QDialog::closeEvent(event);
}
