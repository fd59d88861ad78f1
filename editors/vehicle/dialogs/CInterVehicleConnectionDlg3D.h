#pragma once
// The front and rear connections of a vehicle: each one's type and point (in the user's
// dimensions basis), and "Properties..." for the mechanical properties of the rear one
// (VehConnectionPropertiesDlg, on the dialog's working copy). OK checks the six coordinates and
// writes the record; Cancel leaves it as it was, also after the properties were confirmed. The
// rules are ConnectionRules'.
#include "editors/vehicle/ConnectionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QLineEdit>
#include <QString>

#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

// The mechanical properties of a connection: radius, friction, free play, linear and angular
// stiffness and damping, maximum articulation, breakaway force and torque. OK checks them in that
// order and writes the connection given.
class VehConnectionPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 509, IDC_ROLL = 3910, IDC_PITCH = 3911, IDC_YAW = 3912 };
    struct Row {
        const char* key;
        int edit, label;
    };
    // The rows other than the articulation, in check order after the articulation's place.
    static const Row kRows[9];

    VehConnectionPropertiesDlg(VeConnection& connection, const std::string& vehicleName, QWidget* parent = nullptr);
    bool entriesMissing() const { return entriesMissing_; }
    QLineEdit* box(int id) const { return control<QLineEdit>(id); }

protected:
    bool onOk() override;

private:
    VeConnection& connection_;
    VeConnection edited_;
    bool entriesMissing_ = false;
};

class CInterVehicleConnectionDlg3D : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 516,
        IDC_FRONT_TYPE = 1660,
        IDC_REAR_TYPE = 1661,
        IDC_FRONT_X = 1662,  // front x, y, z: 1662..1664; rear x, y, z: 1665..1667
        IDC_REAR_X = 1665,
        IDC_FRONT_LABEL_X = 2223,
        IDC_REAR_LABEL_X = 2226,
        IDC_PROPERTIES = 3976,
    };
    static int pointId(int end, int axis) { return (end == 0 ? IDC_FRONT_X : IDC_REAR_X) + axis; }

    // connection: the vehicle's record, written on OK.
    CInterVehicleConnectionDlg3D(VeConnection& connection, const std::string& vehicleName, const BasisOffset& offset,
                                 QWidget* parent = nullptr);
    bool entriesMissing() const { return entriesMissing_; }
    QLineEdit* box(int end, int axis) const { return points_[end][axis]; }
    // The working copy the properties dialog edits.
    const VeConnection& working() const { return rules_->working(); }

protected:
    bool onOk() override;

private:
    void updateEnabling();
    void openProperties();

    VeConnection& connection_;
    std::string vehicleName_;
    std::unique_ptr<ConnectionRules> rules_;
    const ResourceNode* entries_[2] = {};
    bool entriesMissing_ = false;
    QComboBox* types_[2] = {};
    QLineEdit* points_[2][3] = {};
    QLabel* labels_[2][3] = {};
    QString shown_[2][3];
    float shownValue_[2][3] = {};
    QPushButton* properties_ = nullptr;
};
