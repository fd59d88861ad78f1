/*
 * Edits the two connections of a vehicle through two nested dialogs, each with its own working
 * copy. The outer dialog shows a type and a point for each end and takes its values from
 * ConnectionRules; its properties button opens the inner dialog on rules_->working(). The inner
 * dialog binds its boxes to edited_ and copies that over the connection it was given on OK.
 * Confirmed properties therefore reach the vehicle's record only when the outer onOk() assigns the
 * result of rules_->accept().
 */
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/DialogFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The index of a row is shared with connectionValue(), so both lists must keep the same order: row
// 2 is the free play in each. The numbers are the edit id, then the label id.
const VehConnectionPropertiesDlg::Row VehConnectionPropertiesDlg::kRows[9] = {
    {"VehConnectRadius", 3917, 3918},        {"VehConnectFriction", 3916, 3919},
    {"VehConnectPropsFreePlay", 3931, 3930}, {"VehConnectPropsStiffLin", 3929, 3928},
    {"VehConnectPropsDampLin", 3933, 3932},  {"VehConnectPropsStiffAng", 3926, 3924},
    {"VehConnectPropsDampAng", 3927, 3925},  {"VehConnectPropsMaxForce", 3920, 3921},
    {"VehConnectPropsMaxTorque", 3922, 3923},
};

namespace {

// Returns a pointer into c, so c must outlive whatever keeps the pointer. row must be 0 to 8;
// there is no bounds check.
float* connectionValue(VeConnection& c, int row)
{
    float* values[9] = {&c.radius,          &c.friction,       &c.freePlay, &c.linearStiffness, &c.linearDamping,
                        &c.angularStiffness, &c.angularDamping, &c.maxForce, &c.maxTorque};
    return values[row];
}

QLineEdit* numberBox(QWidget* owner, int id)
{
    auto* edit = withControlId(new QLineEdit, id);
    edit->setMinimumWidth(owner->fontMetrics().averageCharWidth() * 14);
    return edit;
}

}  // namespace

// edited_ starts as a copy of the connection, and the fields are bound to its members, so typing
// cannot alter the caller's record before onOk().
VehConnectionPropertiesDlg::VehConnectionPropertiesDlg(VeConnection& connection, const std::string& vehicleName,
                                                       QWidget* parent)
    : CQelDialog(parent), connection_(connection), edited_(connection)
{
    withControlId(this, IDD);
    setWindowTitle(vehicledlg::text("VehConnectPropsTitle") + QString::fromStdString(vehicleName));
    const char* keys[10] = {"VehConnectRadius",       "VehConnectFriction",     "VehConnectPropsFreePlay",
                            "VehConnectPropsStiffLin", "VehConnectPropsDampLin", "VehConnectPropsMaxArtic",
                            "VehConnectPropsStiffAng", "VehConnectPropsDampAng", "VehConnectPropsMaxForce",
                            "VehConnectPropsMaxTorque"};
    // The lookup stands left of the || so that it runs for every key; the other way round, the
    // first missing entry would stop the later ones from being reported.
    for (const char* key : keys)
        entriesMissing_ = !vehicledlg::entryOrComplain(key) || entriesMissing_;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* linear = new QGroupBox(QStringLiteral(" Linear "));
    auto* linearForm = new QFormLayout(linear);
    auto* angular = new QGroupBox(QStringLiteral(" Angular "));
    auto* angularForm = new QFormLayout(angular);
    // Builds one labelled box and registers it with the field list. The order of these calls
    // matters beyond layout, since it is also the order in which the fields are checked.
    const auto row = [&](QFormLayout* form, int r) {
        auto* label = withControlId(new QLabel, kRows[r].label);
        QLineEdit* edit = numberBox(this, kRows[r].edit);
        form->addRow(label, edit);
        fields().add(kRows[r].key, edit, connectionValue(edited_, r), label);
    };
    row(top, 0);
    row(top, 1);
    row(linearForm, 2);
    row(linearForm, 3);
    row(linearForm, 4);
    const int articulation[3] = {IDC_ROLL, IDC_PITCH, IDC_YAW};
    const int articulationLabels[3] = {3913, 3914, 3915};
    QLabel* articulationCaptions[3] = {};
    // The three components share one language entry and are told apart by k. They are registered
    // here, between rows 4 and 5, to take their place in the check order.
    for (int k = 0; k < 3; ++k) {
        articulationCaptions[k] = withControlId(new QLabel, articulationLabels[k]);
        QLineEdit* edit = numberBox(this, articulation[k]);
        angularForm->addRow(articulationCaptions[k], edit);
        fields().addCoordinate("VehConnectPropsMaxArtic", k, edit, &edited_.maxArticulation[k]);
    }
    row(angularForm, 5);
    row(angularForm, 6);
    // Added to the top form, so these two appear above the group boxes although they are checked
    // last.
    row(top, 7);
    row(top, 8);
    layout->addLayout(top);
    auto* groups = new QHBoxLayout;
    groups->addWidget(linear);
    groups->addWidget(angular);
    layout->addLayout(groups);
    layout->addWidget(makeOkCancel());
    // Loading the fields and composing the captions need the language entries, so a dialog without
    // them stops here with empty boxes.
    if (entriesMissing_)
        return;
    fields().load();
    // The articulation: "text (unit) - roll :", then the other components' names.
    const ResourceNode* artic = theResources()->findNode("VehConnectPropsMaxArtic");
    // Only the first caption carries the entry's name and unit; the other two show just their
    // component name, as they share both.
    articulationCaptions[0]->setText(QString::fromStdString(artic->realName() + " (" + artic->unitName().value_or("") +
                                                            ") - " + artic->componentNames[0] + " :"));
    for (int k = 1; k < 3; ++k)
        articulationCaptions[k]->setText(QString::fromStdString(artic->componentNames[k] + " :"));
    for (int k = 0; k < 3; ++k)
        connectCaption(articulationCaptions[k], control<QLineEdit>(articulation[k]));
    // The check order: radius, friction, free play, linear stiffness and damping, articulation,
    // angular stiffness and damping, breakaway force and torque (the order the fields were added).
}

bool VehConnectionPropertiesDlg::onOk()
{
    if (entriesMissing_)
        return false;
    // Copies the whole record at once, including any members that have no box here.
    connection_ = edited_;
    return true;
}

CInterVehicleConnectionDlg3D::CInterVehicleConnectionDlg3D(VeConnection& connection, const std::string& vehicleName,
                                                           const BasisOffset& offset, QWidget* parent)
    : CQelDialog(parent), connection_(connection), vehicleName_(vehicleName)
{
    withControlId(this, IDD);
    setWindowTitle(vehicledlg::text("VehConnectTitle") + QString::fromStdString(vehicleName));
    entries_[0] = vehicledlg::entryOrComplain("VehConnectCoord1");
    entries_[1] = vehicledlg::entryOrComplain("VehConnectCoord2");
    entriesMissing_ = !entries_[0] || !entries_[1];
    // Built after both lookups because it takes the entries, and built even if one is missing, so
    // that working() has an object to refer to.
    rules_ = std::make_unique<ConnectionRules>(connection, offset, entries_);

    auto* layout = new QVBoxLayout(this);
    const char* titles[2] = {"Front Connection", "Rear Connection"};
    const int labelIds[2] = {IDC_FRONT_LABEL_X, IDC_REAR_LABEL_X};
    auto* ends = new QHBoxLayout;
    for (int end = 0; end < 2; ++end) {
        auto* box = new QGroupBox(QString::fromUtf8(titles[end]));
        auto* grid = new QGridLayout(box);
        auto* typeLabel = new QLabel(QStringLiteral("Type : "));
        types_[end] = withControlId(new QComboBox, end == 0 ? IDC_FRONT_TYPE : IDC_REAR_TYPE);
        // The list position of a type is what pointEnabled(), storedIndex() and accept() deal in,
        // so the items must stay in the order of the type list. The type's code travels along as
        // item data.
        for (const ConnectionType& type : end == 0 ? frontConnectionTypes() : rearConnectionTypes())
            types_[end]->addItem(vehicledlg::text(type.key), type.code);
        connectCaption(typeLabel, types_[end]);
        grid->addWidget(typeLabel, 0, 0, Qt::AlignRight);
        grid->addWidget(types_[end], 0, 1);
        for (int axis = 0; axis < 3; ++axis) {
            // Label ids run on by axis, as the box ids do: the front labels are 2223 to 2225 and
            // the rear ones 2226 to 2228.
            labels_[end][axis] = withControlId(new QLabel, labelIds[end] + axis);
            labels_[end][axis]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            points_[end][axis] = numberBox(this, pointId(end, axis));
            grid->addWidget(labels_[end][axis], 1 + axis, 0);
            grid->addWidget(points_[end][axis], 1 + axis, 1);
        }
        ends->addWidget(box);
        // activated fires for a choice by the user and not for setCurrentIndex(), so the
        // constructor calls updateEnabling() itself once the stored types are selected.
        connect(types_[end], QOverload<int>::of(&QComboBox::activated), this, [this] { updateEnabling(); });
    }
    layout->addLayout(ends);
    auto* buttons = new QHBoxLayout;
    properties_ = withControlId(new QPushButton(QStringLiteral("Properties...")), IDC_PROPERTIES);
    properties_->setAutoDefault(false);
    connect(properties_, &QPushButton::clicked, this, [this] { openProperties(); });
    buttons->addWidget(properties_);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    layout->addLayout(buttons);
    if (entriesMissing_)
        return;

    for (int end = 0; end < 2; ++end) {
        const ResourceNode& entry = *entries_[end];
        labels_[end][0]->setText(QString::fromStdString(entry.realName() + "  (" + entry.unitName().value_or("") +
                                                        ") - " + entry.componentNames[0] + " : "));
        for (int axis = 1; axis < 3; ++axis)
            labels_[end][axis]->setText(QString::fromStdString(entry.componentNames[axis] + " : "));
        for (int axis = 0; axis < 3; ++axis) {
            connectCaption(labels_[end][axis], points_[end][axis]);
            // The value and its text are kept as a pair: onOk() compares the text to see whether
            // the box was edited, and if it was not, uses this value without rounding it through
            // the display.
            shownValue_[end][axis] = rules_->shownPoint(ConnectionRules::End(end), axis);
            shown_[end][axis] = vehicledlg::displayText(entry, shownValue_[end][axis]);
            points_[end][axis]->setText(shown_[end][axis]);
        }
        types_[end]->setCurrentIndex(rules_->storedIndex(ConnectionRules::End(end)));
    }
    updateEnabling();
}

// Brings the boxes in line with the selected types. It has to run after any change of a type,
// whether by the user or by code.
void CInterVehicleConnectionDlg3D::updateEnabling()
{
    for (int end = 0; end < 2; ++end) {
        const bool enabled = ConnectionRules::pointEnabled(ConnectionRules::End(end), types_[end]->currentIndex());
        for (int axis = 0; axis < 3; ++axis) {
            labels_[end][axis]->setEnabled(enabled);
            points_[end][axis]->setEnabled(enabled);
        }
        // The properties belong to the rear connection, so their button follows the rear type
        // alone.
        if (end == ConnectionRules::Rear)
            properties_->setEnabled(enabled);
    }
}

void CInterVehicleConnectionDlg3D::openProperties()
{
    // The dialog writes to the working copy by itself when confirmed, so the result of exec() is
    // not needed. The vehicle name goes into its title.
    VehConnectionPropertiesDlg dialog(rules_->working(), vehicleName_, this);
    if (!dialog.entriesMissing())
        dialog.exec();
}

bool CInterVehicleConnectionDlg3D::onOk()
{
    if (entriesMissing_)
        return false;
    // First pass: collect all six coordinates before any range is checked, so a box that holds no
    // number stops the OK ahead of a range refusal. typed marks the edited ones for accept().
    float values[2][3] = {};
    bool typed[2][3] = {};
    for (int end = 0; end < 2; ++end)
        for (int axis = 0; axis < 3; ++axis) {
            QLineEdit* box = points_[end][axis];
            if (box->text() == shown_[end][axis]) {
                values[end][axis] = shownValue_[end][axis];
                continue;
            }
            double value = 0;
            if (!vehicledlg::readNumber(box, *entries_[end], value))
                return false;
            values[end][axis] = static_cast<float>(value);
            typed[end][axis] = true;
        }
    // The points of the connections in use, front before rear. A connection of type none keeps
    // its point as stored, unchecked: its boxes take no typing, so their values neither warn nor
    // block the OK.
    for (int end = 0; end < 2; ++end) {
        if (!ConnectionRules::pointEnabled(ConnectionRules::End(end), types_[end]->currentIndex()))
            continue;
        // Unedited coordinates are checked here too, so a stored point outside its range holds up
        // the OK while its connection is in use.
        for (int axis = 0; axis < 3; ++axis)
            if (checkCoordRange(values[end][axis], *entries_[end], axis)) {
                points_[end][axis]->setFocus();
                points_[end][axis]->selectAll();
                return false;
            }
    }
    const int index[2] = {types_[0]->currentIndex(), types_[1]->currentIndex()};
    // The record is assigned once, after every check has passed; each earlier return leaves it
    // untouched.
    connection_ = rules_->accept(index, values, typed);
    return true;
}
