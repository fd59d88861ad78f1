/*
 * Builds a small options window, keeps its rows enabled in step with the choices made, and turns
 * the final choices into a new options value. The constructor tags each control with an id, and
 * the later methods find the controls again through those ids, not through members. Toggles run
 * back into the enabling step. Nothing but onOk() replaces options_, so after Cancel options()
 * still returns the values the dialog opened with.
 */
#include "events/setup/CShowPathDlg.h"

#include "events/setup/ShowPathRules.h"
#include "foundation/Resources.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString showPathText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

CShowPathDlg::CShowPathDlg(const ShowPathOptions& options, QWidget* parent)
    : CQelDialog(parent), before_(options), options_(options)
{
    withControlId(this, IDD);
    setWindowTitle(showPathText("ShowPathTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* show = withControlId(new QCheckBox(showPathText("ShowPathChkLbl")), IDC_SHOW);
    layout->addWidget(show);
    auto* group = withControlId(new QGroupBox(showPathText("ShowPathGrpLbl")), IDC_GROUP);
    auto* grid = new QGridLayout(group);
    auto* typeLabel = withControlId(new QLabel(showPathText("ShowPathTypeLbl") + QStringLiteral(" :")), IDC_TYPE_LABEL);
    auto* circular = withControlId(new QRadioButton(showPathText("ShowPathCircularCurveLbl")), IDC_CIRCULAR);
    auto* spiral = withControlId(new QRadioButton(showPathText("ShowPathSpiralCurveLbl")), IDC_SPIRAL);
    auto* tangentLabel =
        withControlId(new QLabel(showPathText("ShowPathTangentToLbl") + QStringLiteral(" :")), IDC_TANGENT_LABEL);
    auto* heading = withControlId(new QRadioButton(showPathText("ShowPathTangentHeadingLbl")), IDC_HEADING);
    auto* velocity = withControlId(new QRadioButton(showPathText("ShowPathTangentVelocityLbl")), IDC_VELOCITY);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(circular, 0, 1);
    grid->addWidget(spiral, 0, 2);
    grid->addWidget(tangentLabel, 1, 0);
    grid->addWidget(heading, 1, 1);
    grid->addWidget(velocity, 1, 2);
    // The two pairs share the group box: each pair is a choice of its own.
    auto* curves = new QButtonGroup(this);
    curves->addButton(circular);
    curves->addButton(spiral);
    auto* tangents = new QButtonGroup(this);
    tangents->addButton(heading);
    tangents->addButton(velocity);
    layout->addWidget(group);
    layout->addStretch(1);
    QDialogButtonBox* buttons = makeOkCancel();
    buttons->button(QDialogButtonBox::Ok)->setText(showPathText("OKButn"));
    buttons->button(QDialogButtonBox::Cancel)->setText(showPathText("CancelButn"));
    layout->addWidget(buttons);

    // The start values go in before the connects, so they fire no slot; the one updateControls()
    // call at the end then sets the enabled state from the finished picture. A nonzero pathType
    // picks the spiral and a nonzero tangentTo the velocity: 0 and 1 give circular and velocity.
    show->setChecked(options.showCurvedPath != 0);
    (options.pathType != 0 ? spiral : circular)->setChecked(true);
    (options.tangentTo != 0 ? velocity : heading)->setChecked(true);
    connect(show, &QCheckBox::toggled, this, &CShowPathDlg::updateControls);
    connect(circular, &QRadioButton::toggled, this, &CShowPathDlg::updateControls);
    connect(spiral, &QRadioButton::toggled, this, &CShowPathDlg::updateControls);
    updateControls();
}

void CShowPathDlg::updateControls()
{
    const showpath::ShowPathEnabling enabling = showpath::showPathEnabling(
        control<QCheckBox>(IDC_SHOW)->isChecked(), control<QRadioButton>(IDC_SPIRAL)->isChecked());
    // Qt disables the children of a disabled group box as well, so the tangent row can be usable
    // only while the group is enabled, whatever its own flag says.
    control<QGroupBox>(IDC_GROUP)->setEnabled(enabling.pathType);
    for (int id : {int(IDC_TYPE_LABEL), int(IDC_CIRCULAR), int(IDC_SPIRAL)})
        control(id)->setEnabled(enabling.pathType);
    for (int id : {int(IDC_TANGENT_LABEL), int(IDC_HEADING), int(IDC_VELOCITY)})
        control(id)->setEnabled(enabling.tangent);
}

// The result is built from before_, the values at opening, and not from options_. False for the
// circular or heading button stands for the other button of its pair, which the exclusive groups
// guarantee to be the checked one.
bool CShowPathDlg::onOk()
{
    options_ = showpath::showPathFromControls(before_, control<QCheckBox>(IDC_SHOW)->isChecked(),
                                              control<QRadioButton>(IDC_CIRCULAR)->isChecked(),
                                              control<QRadioButton>(IDC_HEADING)->isChecked());
    return true;
}
