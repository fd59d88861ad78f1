/*
 * Edits the type and the per-axis property values of one joint, working on its own copy of the
 * human's joints. The constructor copies the joints, builds a grid of boxes and binds each box to
 * a float inside the copy, then loads all the boxes at once. The bound fields store the typed
 * values, and OK adds the joint type from the radio buttons. The opener fetches the changed copy
 * after the dialog is accepted.
 */
#include "editors/human/dialogs/HuJointPropertiesDlg.h"

#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One line per property row, one column per axis (i, j, k). The ids follow no single sequence, so
// they must be looked up here and not computed: row 3 starts at 1021, row 10 at 1496.
constexpr int kEditIds[kJointPropertyRows][3] = {
    {1493, 1042, 1052}, {1494, 1043, 1053}, {1495, 1044, 1054}, {1021, 1045, 1055},
    {1024, 1046, 1056}, {1025, 1047, 1057}, {1030, 1048, 1058}, {1033, 1049, 1059},
    {1034, 1050, 1060}, {1039, 1051, 1061}, {1496, 1497, 1498}, {1062, 1063, 1064}};

// Gives the address of a component so a field can write to it directly. An axis other than 0 or 1
// yields z.
float* componentOf(Vector3& v, int axis) { return axis == 0 ? &v.x : axis == 1 ? &v.y : &v.z; }

}  // namespace

// Gives -1 for a row or axis outside the table, so a caller can ask with any numbers.
int HuJointPropertiesDlg::editId(int row, int axis)
{
    return row >= 0 && row < kJointPropertyRows && axis >= 0 && axis < 3 ? kEditIds[row][axis] : -1;
}

// A joint number that is not valid falls back to joint 0, which keeps the index into joints_
// usable. The joints pointer must reach kHumanJointCount records.
HuJointPropertiesDlg::HuJointPropertiesDlg(const HuJoint* joints, int joint, const std::string& humanName,
                                           const std::string& jointName, QWidget* parent)
    : CQelDialog(parent), joint_(isJointNumber(joint) ? joint : 0)
{
    // The copy comes first because the type buttons and the field bindings below read from
    // joints_.
    for (int j = 0; j < kHumanJointCount; ++j)
        joints_[j] = joints[j];
    setWindowTitle(QString::fromStdString(languageText("JointPropsTitle") + " " + humanName + "(" + jointName + ")"));
    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Joint Type : ")));
    ball_ = withControlId(new QRadioButton(QStringLiteral("&Ball and Socket")), IDC_BALL);
    hinge_ = withControlId(new QRadioButton(QStringLiteral("&Hinge")), IDC_HINGE);
    // The group makes the two buttons exclusive. Type 0 opens as ball and socket, any other value
    // as hinge.
    auto* types = new QButtonGroup(this);
    types->addButton(ball_, 0);
    types->addButton(hinge_, 1);
    typeRow->addWidget(ball_);
    typeRow->addWidget(hinge_);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);
    (joints_[joint_].jointType == 0 ? ball_ : hinge_)->setChecked(true);

    // Rows 0..9 about the three axes, rows 10 and 11 the injury tolerance angles.
    const int editWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 11;
    // Builds one titled block for the rows from firstRow up to, but not including, endRow.
    auto makeGroup = [&](const QString& title, int firstRow, int endRow) {
        auto* group = new QGroupBox(title);
        auto* grid = new QGridLayout(group);
        grid->setColumnStretch(0, 1);
        const QString axes[3] = {QStringLiteral("i Axis"), QStringLiteral("j Axis"), QStringLiteral("k Axis")};
        for (int a = 0; a < 3; ++a)
            grid->addWidget(new QLabel(axes[a]), 0, a + 1, Qt::AlignHCenter);
        for (int row = firstRow; row < endRow; ++row) {
            auto* label = withControlId(new QLabel, labelId(row));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int line = row - firstRow + 1;
            grid->addWidget(label, line, 0);
            // A reference into the member array, not a local copy: the fields keep pointers to its
            // components after this lambda returns.
            Vector3& values = jointPropertyRow(joints_[joint_], row);
            for (int a = 0; a < 3; ++a) {
                auto* edit = withControlId(new QLineEdit, kEditIds[row][a]);
                edit->setMinimumWidth(editWidth);
                grid->addWidget(edit, line, a + 1);
                fields().addCoordinate(jointPropertyKey(row), a, edit, componentOf(values, a));
            }
        }
        return group;
    };
    layout->addWidget(makeGroup(QStringLiteral("Rotation About"), 0, 10));
    layout->addWidget(makeGroup(QStringLiteral("Joint Injury Tolerance"), 10, kJointPropertyRows));
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // An untouched value keeps its bytes.
    fields().load();
    // Each row's boxes are named after the row and their axis for assistive tools.
    const char axisNames[3] = {'i', 'j', 'k'};
    for (int row = 0; row < kJointPropertyRows; ++row) {
        auto* label = control<QLabel>(labelId(row));
        if (const ResourceNode* e = theResources() ? theResources()->findNode(jointPropertyKey(row)) : nullptr)
            label->setText(fieldCaption(*e));
        // The caption is tied to the i box only, so the loop below gives each of the three boxes a
        // name of its own with its axis.
        connectCaption(label, control<QLineEdit>(kEditIds[row][0]));
        for (int a = 0; a < 3; ++a)
            control<QLineEdit>(kEditIds[row][a])
                ->setAccessibleName(plainCaption(label->text()) + QStringLiteral(", ") + QLatin1Char(axisNames[a]) +
                                    QStringLiteral(" axis"));
    }
}

// Only the type of the edited joint is set here, and the other joints stay as they were copied.
bool HuJointPropertiesDlg::onOk()
{
    // The values were stored by the fields' checks; the type goes with them.
    joints_[joint_].jointType = hinge_->isChecked() ? 1 : 0;
    return true;
}
