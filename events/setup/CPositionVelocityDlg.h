#pragma once
// The modeless "Position / Velocity" window of the main view: where one vehicle or human of the
// current event stands, how it is turned and how it moves, at one of the eight reconstruction
// positions. It works on the event's records directly: Apply checks the fields and writes them
// back, and while it shows an object that object's kit in the 3-D view carries draggers whose
// moves reach the record and the fields at once. One window per view; closing hides it.
#include "app/api/PositionVelocityWindow.h"
#include "events/setup/PositionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <cstdint>

class ShellServices;
class CalcNode;
class HumanKit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SoDragger;
class VehicleKit;

class CPositionVelocityDlg : public CQelDialog, public PositionVelocityWindow {
    Q_OBJECT
public:
    enum {
        IDD = 179,
        IDC_POSITIONS = 1193,
        IDC_X = 1194,
        IDC_Y = 1195,
        IDC_Z = 1196,
        IDC_ROLL = 1197,
        IDC_PITCH = 1198,
        IDC_YAW = 1199,
        IDC_POSITION_GROUP = 1200,
        IDC_ASSIGNED = 1201,
        IDC_TOTAL = 1202,
        IDC_U = 1203,
        IDC_V = 1204,
        IDC_W = 1205,
        IDC_SIDESLIP = 1206,
        IDC_ROLL_RATE = 1207,
        IDC_PITCH_RATE = 1208,
        IDC_YAW_RATE = 1209,
        IDC_VELOCITY_GROUP = 1211,
        IDC_APPLY = 1994,
        IDC_FIRST_LABEL = 2253,  // 2253..2258 position, 2259..2266 velocity
    };

    CPositionVelocityDlg(ShellServices& shell, QWidget* parent);
    ~CPositionVelocityDlg() override;

    // Shows the object (a human or vehicle of the current event) at the position; segment -1 is
    // the root of a human. Any other id only refills the position list.
    void displayPosVelDlg(int position, int32_t objectId, int segment);
    // Refills the fields: with reload from the record (the basis offset applied), with convert
    // from program to display units.
    void displayPosVelDialogData(bool reload, bool convert, bool applyBasis);
    // Apply: checks the fields in order and stores them; false when a check refused.
    bool apply();

    // ---- PositionVelocityWindow
    bool isVisible() const override { return QDialog::isVisible(); }
    bool showsHuman() const override { return human_; }
    int32_t objectId() const override { return objectId_; }
    void currentAttitude(float& roll, float& pitch, float& yaw) const override;
    void shiftShownPosition(float x, float y, float z) override;
    void redisplay() override;
    void hideAndReset() override;
    void dragTranslation(float x, float y, float z) override;
    void dragAngle(int which, float angle, bool unwrap) override;
    void dragFinished() override;

    // ---- what tests and the scene read
    int position() const { return position_; }
    int segment() const { return segment_; }
    PosVel* shownRecord() const;
    VehicleKit* shownVehicleKit() const { return vehicleKit_; }
    HumanKit* shownHumanKit() const { return humanKit_; }
    // Fits the shown vehicle's tow chain to the ground at the kit position (force: whatever the
    // method and the Autoposition option).
    void doAutoPosition(bool force);
    // Recomputes the centre of gravity of the vehicle that carries the shown occupant.
    void doHumanPayloadCalc();
    // Moves the window back onto its screen where it runs over an edge.
    void keepOnScreen();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    placing::ObjectKind kind() const;
    CalcNode* event() const;
    void refillPositionList();
    void onPositionChosen(int row);
    void onAssignedClicked();
    void applyEnabledState();
    void updateHorizontalVelocity();
    void bindFields();
    void dataEntryCB();
    void detachFromScene();
    void prepareVehicle(CalcNode& event, int position);
    void prepareHuman(CalcNode& event, int position, int segment);
    void setVelocityArrow();
    void markChanged(const PosVel& before);
    std::array<float, 3> basisOffset() const;
    std::array<float, 3> containingShift() const;
    void showXYZ();
    float editValue(placing::Field field) const;
    QLineEdit* edit(placing::Field field) const;

    ShellServices& shell_;
    int32_t objectId_ = 0;
    bool human_ = false;
    int position_ = 0;
    int kitPosition_ = 0;
    int segment_ = 0;
    bool rootOrLead_ = true;
    bool threeD_ = false;
    bool entriesFound_ = false;
    bool filling_ = false;
    bool warningPending_ = false;
    bool ignoringKitEchoes_ = false;
    bool newHumanKit_ = false;
    placing::Values shown_ {};  // program units
    VehicleKit* vehicleKit_ = nullptr;
    VehicleKit* groundFitKit_ = nullptr;
    HumanKit* humanKit_ = nullptr;
    VehicleKit* containingKit_ = nullptr;
    std::array<float, 3> containingShift_ {};
    std::array<QLineEdit*, placing::kFieldCount> edits_ {};
    std::array<QLabel*, placing::kFieldCount> labels_ {};
    QListWidget* positions_ = nullptr;
    QCheckBox* assigned_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};
