/*
 * Lets the user pick a joint entry of a segment, edit its three coordinates and open a further
 * dialog for the joint's properties. The rules object holds the working list, the joints and the
 * current entry, while shownEntry_ records which entry the boxes belong to. Choosing another entry
 * first stores the boxes into the old one, then moves the rules on and refills the boxes. OK
 * stores the boxes on screen after a range check. The texts last written are remembered so that
 * the rules can be told which boxes were left alone.
 */
#include "editors/human/dialogs/HuJointDataDlg.h"

#include "editors/human/dialogs/HuJointPropertiesDlg.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "model/HumanNode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const ResourceNode* coordEntry()
{
    Resources* table = theResources();
    return table ? table->findNode("JointCoord") : nullptr;
}

}  // namespace

HuJointDataDlg::HuJointDataDlg(const HuJointList& list, const HuJoint* joints, int segment,
                               const std::string& humanName, QWidget* parent)
    : CQelDialog(parent), rules_(list, joints), humanName_(humanName)
{
    const char* part = HumanNode::segmentPartName(segment);
    setWindowTitle(QString::fromStdString(languageText("HumanJointDataTitle") + " " + humanName + "(" +
                                          (part ? languageText(part) : std::string()) + ")"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* jointLabel = new QLabel(QStringLiteral("&Joint : "));
    joint_ = withControlId(new QComboBox, IDC_JOINT);
    jointLabel->setBuddy(joint_);
    top->addWidget(jointLabel);
    top->addWidget(joint_, 1);
    layout->addLayout(top);

    const ResourceNode* entry = coordEntry();
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    const int labelIds[3] = {IDC_I_LABEL, IDC_J_LABEL, IDC_K_LABEL};
    const int editIds[3] = {IDC_I, IDC_J, IDC_K};
    // Only the first row carries the field's text and unit, as "text (unit) - name :". The other
    // two show just "name :".
    for (int a = 0; a < 3; ++a) {
        QString caption;
        if (entry) {
            const QString name = QString::fromStdString(entry->componentNames[a]);
            caption = a == 0 ? QString::fromStdString(entry->text) + QStringLiteral(" (") +
                                   QString::fromStdString(entry->unitName().value_or(std::string())) +
                                   QStringLiteral(") - ") + name + QStringLiteral(" :")
                             : name + QStringLiteral(" :");
        }
        auto* label = withControlId(new QLabel(caption), labelIds[a]);
        position_[a] = withControlId(new QLineEdit, editIds[a]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, a, 0);
        grid->addWidget(position_[a], a, 1);
        connectCaption(label, position_[a]);
    }
    layout->addWidget(group);
    properties_ = withControlId(new QPushButton(QStringLiteral("&Properties...")), IDC_PROPERTIES);
    // Keeps Enter from pressing this button in place of OK, as Qt dialogs may do with auto-default
    // buttons.
    properties_->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(properties_);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // One item per entry; an entry naming no joint of the human is shown, and refused.
    bool refused = false;
    // Entries that name no joint still get an item, because the combo index is used as the entry
    // index by current() and choose(). Skipping one would shift all those after it. Joint numbers
    // are stored from 0 and shown from 1, so a stored 20 reads as 21.
    for (int e = 0; e < rules_.count(); ++e) {
        const int32_t number = rules_.list().entry[e].joint;
        if (rules_.entryNamesJoint(e)) {
            joint_->addItem(QString::fromStdString(languageText(jointItemKey(number))));
        } else {
            joint_->addItem(QString::fromStdString(formatText(languageText("HumanJointUnknown"), number + 1)));
            refused = true;
        }
    }
    // Shown once after the loop, however many entries were refused.
    if (refused)
        showMessageKey("ErHuJointDataBadJointNumMsg", MsgButtons::Ok, MsgIcon::Error);
    // The signal is connected only further down, so this does not run jointChosen, and the boxes
    // are filled by the direct call that follows.
    joint_->setCurrentIndex(rules_.current());
    showCurrent();
    connect(joint_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HuJointDataDlg::jointChosen);
    connect(properties_, &QPushButton::clicked, this, &HuJointDataDlg::editProperties);
}

// Makes the boxes match the rules' current entry. A negative index means there is none: the boxes
// are then emptied and disabled.
void HuJointDataDlg::showCurrent()
{
    shownEntry_ = rules_.current();
    const ResourceNode* entry = coordEntry();
    for (int a = 0; a < 3; ++a) {
        position_[a]->setEnabled(shownEntry_ >= 0);
        const double value = rules_.shownPosition(a);
        position_[a]->setText(shownEntry_ < 0 ? QString()
                                              : QString::fromStdString(withoutNegativeZero(formatNumber(
                                                    entry ? fieldFormat(*entry) : std::string("%10.2f"), value)))
                                                    .trimmed());
        // Read back from the box after filling, so a later comparison sees exactly what was
        // displayed, rounding included.
        shownTexts_[a] = position_[a]->text();
    }
    properties_->setEnabled(rules_.canEditProperties());
}

// Compares text, not numbers: a box changed and then typed back to the same characters counts as
// untouched.
void HuJointDataDlg::untouchedBoxes(bool (&untouched)[3]) const
{
    for (int a = 0; a < 3; ++a)
        untouched[a] = position_[a]->text() == shownTexts_[a];
}

// Reads all three boxes before checking any range, so a text that is no number is reported ahead
// of a value out of range. On false the array may be only partly filled and must not be used.
bool HuJointDataDlg::readPosition(double (&shown)[3], bool checked)
{
    const ResourceNode* entry = coordEntry();
    for (int a = 0; a < 3; ++a) {
        // Finding the label by adding the axis relies on the three label ids being consecutive
        // (2190, 2191, 2192). Renumbering them would break the lookup.
        if (!takeFieldNumber(position_[a], plainCaption(control<QLabel>(IDC_I_LABEL + a)->text()), shown[a]))
            return false;
    }
    // Without a JointCoord entry there are no limits to test, so the numbers are accepted even
    // when a check was asked for.
    if (!checked || !entry)
        return true;
    for (int a = 0; a < 3; ++a) {
        if (checkCoordRange(shown[a], *entry, a)) {
            position_[a]->setFocus();
            position_[a]->selectAll();
            return false;
        }
    }
    return true;
}

void HuJointDataDlg::jointChosen(int index)
{
    // The typed position stays with the entry it was typed for (unchecked until OK); a text
    // that is no number keeps that entry shown.
    double shown[3] = {};
    if (shownEntry_ >= 0 && !readPosition(shown, false)) {
        // The combo has already moved to the new index when this slot runs, so it must be set
        // back. The blocker stops that from calling this slot again.
        const QSignalBlocker block(joint_);
        joint_->setCurrentIndex(shownEntry_);
        return;
    }
    // Must precede choose(): setShownPosition takes no index and works on the rules' current
    // entry, which is still the old one here.
    if (shownEntry_ >= 0) {
        bool untouched[3];
        untouchedBoxes(untouched);
        rules_.setShownPosition(shown, untouched);
    }
    rules_.choose(index);
    showCurrent();
}

void HuJointDataDlg::editProperties()
{
    if (!rules_.canEditProperties())
        return;
    // The editor is given the joints and hands back its own set, which is taken over only when it
    // was accepted. The position boxes are not refilled afterwards, so coordinates typed but not
    // yet stored stay in them.
    HuJointPropertiesDlg dialog(rules_.joints(), rules_.currentJoint(), humanName_, joint_->currentText().toStdString(),
                                this);
    // The status callbacks are optional, so each is tested before its call. The earlier text is
    // put back whether the editor was accepted or cancelled.
    const std::string saved = statusText ? statusText() : std::string();
    if (setStatusText)
        setStatusText("Human - Joint Data Properties Dialog");
    if (dialog.exec() == QDialog::Accepted)
        rules_.takeJoints(dialog.joints());
    if (setStatusText)
        setStatusText(saved);
}

bool HuJointDataDlg::onOk()
{
    // Without an entry there is nothing to store the position into.
    if (shownEntry_ < 0)
        return true;
    double shown[3] = {};
    if (!readPosition(shown, true))
        return false;
    // The flags go along with the numbers because a box holds only a rounded form of its
    // coordinate.
    bool untouched[3];
    untouchedBoxes(untouched);
    rules_.setShownPosition(shown, untouched);
    return true;
}
