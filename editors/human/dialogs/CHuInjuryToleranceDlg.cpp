/*
 * Builds a form of number boxes and ties each one to a float of the caller's record through
 * fields(): seven single limits, then a left and right pair for two belt types. The order matters:
 * the boxes are added first, load() runs once over them, and the belt captions are set last. The
 * class has no OK handler of its own, so checking and storing are left to the base class.
 */
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"

#include "foundation/Resources.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Both tables below point into tolerance_, so the record must outlive the dialog and stay in its
// place while it is open.
CHuInjuryToleranceDlg::CHuInjuryToleranceDlg(HuInjuryTolerance& tolerance, const std::string& humanName,
                                             QWidget* parent)
    : CQelDialog(parent), tolerance_(tolerance)
{
    setWindowTitle(QString::fromStdString(languageText("HumanToleranceDataTitle") + humanName));
    auto* layout = new QVBoxLayout(this);
    auto* upper = new QGroupBox;
    auto* form = new QFormLayout(upper);
    const struct {
        const char* key;
        int labelId, editId;
        float* value;
    } rows[] = {
        {"TolHIC", IDC_HIC_LABEL, IDC_HIC, &tolerance_.hic},
        {"TolHeadPitch", IDC_HEAD_PITCH_LABEL, IDC_HEAD_PITCH, &tolerance_.headPitch},
        {"TolHeadSide", IDC_HEAD_SIDE_LABEL, IDC_HEAD_SIDE, &tolerance_.headSideAccel},
        {"TolChestSI", IDC_CHEST_SI_LABEL, IDC_CHEST_SI, &tolerance_.chestSI},
        {"TolChestForce", IDC_CHEST_FORCE_LABEL, IDC_CHEST_FORCE, &tolerance_.chestForce},
        {"TolChestFwdAccel", IDC_CHEST_FWD_LABEL, IDC_CHEST_FWD, &tolerance_.chestFwdAccel},
        {"TolMaxKneeForce", IDC_KNEE_LABEL, IDC_KNEE, &tolerance_.kneeForce},
    };
    // The table ends with the constructor, yet what add() gets from it stays valid: the keys are
    // string literals and the value pointers lead into the caller's record.
    for (const auto& r : rows) {
        auto* label = withControlId(new QLabel, r.labelId);
        auto* edit = withControlId(new QLineEdit, r.editId);
        form->addRow(label, edit);
        fields().add(r.key, edit, r.value, label);
    }
    layout->addWidget(upper);

    // The belts: one row per belt type, the left and the right belt side by side.
    auto* belts = new QGroupBox(QStringLiteral("Belt Injury Tolerance"));
    auto* grid = new QGridLayout(belts);
    grid->addWidget(new QLabel(QStringLiteral("Left Belt")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Right Belt")), 0, 2);
    const struct {
        const char* key;
        int labelId, leftId, rightId;
        float *left, *right;
    } beltRows[] = {
        {"TolLapBelt", IDC_LAP_LABEL, IDC_LAP_LEFT, IDC_LAP_RIGHT, &tolerance_.lapBeltLeft, &tolerance_.lapBeltRight},
        {"TolTorsoBelt", IDC_TORSO_LABEL, IDC_TORSO_LEFT, IDC_TORSO_RIGHT, &tolerance_.torsoBeltLeft,
         &tolerance_.torsoBeltRight},
    };
    for (const auto& b : beltRows) {
        // The headings take row 0, so this gives 1 for the lap belt and 2 for the torso belt. It
        // is read once, before the widgets go in, since adding to a new row raises the count.
        const int row = grid->rowCount();
        auto* label = withControlId(new QLabel, b.labelId);
        auto* left = withControlId(new QLineEdit, b.leftId);
        auto* right = withControlId(new QLineEdit, b.rightId);
        grid->addWidget(label, row, 0);
        grid->addWidget(left, row, 1);
        grid->addWidget(right, row, 2);
        // The two boxes of a belt are components 0 and 1 of one key. The left one hands over the
        // label, as the row has a single caption.
        fields().addCoordinate(b.key, 0, left, b.left, label);
        fields().addCoordinate(b.key, 1, right, b.right);
    }
    layout->addWidget(belts);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // An untouched value keeps its bytes.
    fields().load();
    // The belt row's caption names the belt type; the boxes are the left and the right belt.
    for (const auto& b : beltRows) {
        auto* label = control<QLabel>(b.labelId);
        // Without a resource table or an entry for the key the label keeps the text it has.
        if (const ResourceNode* e = theResources() ? theResources()->findNode(b.key) : nullptr)
            label->setText(fieldCaption(*e));
        connectCaption(label, control<QLineEdit>(b.leftId));
        control<QLineEdit>(b.leftId)->setAccessibleName(plainCaption(label->text()) + QStringLiteral(", left belt"));
        control<QLineEdit>(b.rightId)->setAccessibleName(plainCaption(label->text()) + QStringLiteral(", right belt"));
    }
}
