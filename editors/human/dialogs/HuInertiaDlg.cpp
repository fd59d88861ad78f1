/*
 * Shows one segment's weight, mass and three inertias beside a fixed total weight, and writes the
 * segment back on OK. A rules object made from the segment and the gravity holds the working
 * values. Each readable weight typed passes through it and refreshes the read-only mass box. OK
 * reads and checks the boxes first, then hands the values to the rules, stores them into the
 * segment, and finally puts back the opened values for boxes whose text did not change. A failed
 * check returns before the segment is written.
 */
#include "editors/human/dialogs/HuInertiaDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/HumanNode.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdlib>

namespace {

const ResourceNode* inertiaEntry(const char* key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

// Formats a value the way the table entry asks, or with %g when there is no table or no such
// entry. The result is trimmed because it is later compared and parsed as box text.
QString shown(const char* key, double value)
{
    const ResourceNode* e = inertiaEntry(key);
    const std::string format = e ? fieldFormat(*e) : std::string("%g");
    return QString::fromStdString(withoutNegativeZero(formatText(format, value))).trimmed();
}

// The whole trimmed text must be one finite number. "12abc" stops the parse at 'a' and fails,
// though value already holds 12, so callers may use value only after true. "inf", "nan" and an
// overflowing "1e999" fail the finite test.
bool numberIn(const QString& typed, double& value)
{
    const std::string t = typed.trimmed().toStdString();
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

HuInertiaDlg::HuInertiaDlg(HuSegment& segment, int segmentIndex, const std::string& humanName, double gravity,
                           double totalWeightValue, QWidget* parent)
    : CQelDialog(parent), segment_(segment), rules_(segment, gravity)
{
    const char* part = HumanNode::segmentPartName(segmentIndex);
    setWindowTitle(QString::fromStdString(languageText("HumanInertiaDataTitle") + " " + humanName + "(" +
                                          (part ? languageText(part) : std::string()) + ")"));
    // Runs before any check, since onOk tests the typed weight against this same SegWeight entry.
    if (Resources* table = theResources())
        table->setWeightLimitsFromMass("SegWeight", "SegMass");
    QFormLayout* form = makeFormWithOkCancel();
    // A component of -1 marks a plain field. From 0 up it puts that component's name before the
    // caption, provided the entry has that many components. Without an entry the caption stays
    // empty.
    auto addRow = [&](int labelId, int editId, const char* key, int component) {
        auto* label = withControlId(new QLabel, labelId);
        auto* edit = withControlId(new QLineEdit, editId);
        form->addRow(label, edit);
        QString caption;
        if (const ResourceNode* e = inertiaEntry(key)) {
            caption = fieldCaption(*e);
            if (component >= 0 && component < e->componentCount())
                caption = QString::fromStdString(e->componentNames[component]) + QLatin1Char(' ') + caption;
        }
        label->setText(caption);
        connectCaption(label, edit);
        return edit;
    };
    weight_ = addRow(IDC_WEIGHT_LABEL, IDC_WEIGHT, "SegWeight", -1);
    mass_ = addRow(IDC_MASS_LABEL, IDC_MASS, "SegMass", -1);
    inertia_[0] = addRow(IDC_ROLL_LABEL, IDC_ROLL, "SegInertia", 0);
    inertia_[1] = addRow(IDC_PITCH_LABEL, IDC_PITCH, "SegInertia", 1);
    inertia_[2] = addRow(IDC_YAW_LABEL, IDC_YAW, "SegInertia", 2);
    QLineEdit* total = addRow(IDC_TOTAL_LABEL, IDC_TOTAL, "TotalWeight", -1);
    mass_->setReadOnly(true);
    total->setReadOnly(true);
    const ResourceNode* totalEntry = inertiaEntry("TotalWeight");
    // The total arrives in program units, so it is converted for display when its entry exists and
    // shown as it is otherwise.
    total->setText(shown("TotalWeight", totalEntry ? totalEntry->convert(static_cast<float>(totalWeightValue), 1)
                                                   : totalWeightValue));
    weight_->setText(shown("SegWeight", rules_.weight()));
    mass_->setText(shown("SegMass", rules_.mass()));
    for (int a = 0; a < 3; ++a)
        inertia_[a]->setText(shown("SegInertia", rules_.inertia(a)));
    // What opened, to keep the bytes of what is left untouched.
    openedMass_ = segment.mass;
    openedInertia_ = segment.inertia;
    // Taken from the box after it was filled, so the text already carries the display rounding
    // that onOk compares against.
    openedWeightText_ = weight_->text();
    for (int a = 0; a < 3; ++a)
        openedInertiaText_[a] = inertia_[a]->text();
    // Connected last, so filling the boxes above does not run weightTyped.
    connect(weight_, &QLineEdit::textChanged, this, &HuInertiaDlg::weightTyped);
}

// Half-typed text such as "-" or "1e" is no number, so the mass box keeps its last value until the
// weight reads again.
void HuInertiaDlg::weightTyped(const QString& text)
{
    double weight = 0;
    if (numberIn(text, weight) && rules_.setWeight(weight))
        mass_->setText(shown("SegMass", rules_.mass()));
}

bool HuInertiaDlg::readNumber(QLineEdit* edit, double& value)
{
    if (numberIn(edit->text(), value))
        return true;
    showMessage(formatText(languageText("ErFieldNotANumber"), edit->accessibleName().toStdString(),
                           edit->text().trimmed().left(40).toStdString()),
                MsgButtons::Ok, MsgIcon::Error);
    edit->setFocus();
    edit->selectAll();
    return false;
}

// Returning false keeps the dialog open with the focus on the box to correct. The test for gravity
// is written as a negation so that a NaN is refused along with zero and negative values.
bool HuInertiaDlg::onOk()
{
    // The mass comes from the weight through the case's gravity: none, no mass.
    if (!(rules_.gravity() > 0)) {
        showMessageKey("ErSegNoGravity", MsgButtons::Ok, MsgIcon::Error);
        weight_->setFocus();
        return false;
    }
    double weight = 0;
    if (!readNumber(weight_, weight))
        return false;
    if (const ResourceNode* e = inertiaEntry("SegWeight"); e && checkFieldRange(weight, *e)) {
        weight_->setFocus();
        weight_->selectAll();
        return false;
    }
    // This changes only the working rules. A later refusal of an inertia still leaves the segment
    // as it was.
    rules_.setWeight(weight);
    double values[3] = {};
    const ResourceNode* inertia = inertiaEntry("SegInertia");
    for (int a = 0; a < 3; ++a) {
        if (!readNumber(inertia_[a], values[a]))
            return false;
        if (inertia && checkCoordRange(values[a], *inertia, a)) {
            inertia_[a]->setFocus();
            inertia_[a]->selectAll();
            return false;
        }
    }
    for (int a = 0; a < 3; ++a)
        rules_.setInertia(a, values[a]);
    // The mass stored is the one shown.
    mass_->setText(shown("SegMass", rules_.mass()));
    // The mass is read back from its own box so that the stored number equals the displayed one:
    // with a two-decimal format, 4.5359 is shown and stored as 4.54.
    double massShown = 0;
    if (numberIn(mass_->text(), massShown))
        rules_.setShownMass(massShown);
    // Has to come before the restoring below, which overwrites the stored values of the unchanged
    // boxes. The comparison is by text: "10.0" typed over "10.00" counts as a change, while
    // retyping "10.00" does not.
    rules_.storeInto(segment_);
    // A weight or inertia left as it was shown keeps its stored bytes (the boxes round them).
    if (weight_->text() == openedWeightText_)
        segment_.mass = openedMass_;
    // Each axis is restored by itself, so editing only the pitch leaves the opened roll and yaw
    // bit for bit.
    float* stored[3] = {&segment_.inertia.x, &segment_.inertia.y, &segment_.inertia.z};
    const float opened[3] = {openedInertia_.x, openedInertia_.y, openedInertia_.z};
    for (int a = 0; a < 3; ++a)
        if (inertia_[a]->text() == openedInertiaText_[a])
            *stored[a] = opened[a];
    return true;
}
