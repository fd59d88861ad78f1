#pragma once
// The wheel menu: the small window a click on a wheel of the shown vehicle opens. It offers the
// editors of that wheel (suspension, brake, tire, location) and its image. Every choice closes
// the menu; only "Brake..." ends it with OK, after which the caller opens the wheel's brake.
// A chosen editor runs with the menu hidden and the status pane naming it; its OK marks the
// case modified and the events that use the vehicle, and brings the scene up to date.
#include "editors/chassis/WheelRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>

class ChassisHost;
class QMenu;
class VehicleNode;

class CWheelDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 344,
        IDC_SUSPENSION = 2511,
        IDC_BRAKE = 2512,
        IDC_TIRE = 1049,
        IDC_LOCATION = 1452,
        IDC_IMAGE = 1453,
    };
    // The commands of the wheel image menu: New and Open of each scope.
    enum ImageCommand {
        ID_WHEEL_IMAGE_NEW = 33011,
        ID_WHEEL_IMAGE_OPEN = 33012,
        ID_AXLE_IMAGE_NEW = 33013,
        ID_AXLE_IMAGE_OPEN = 33014,
        ID_ALL_IMAGE_NEW = 33015,
        ID_ALL_IMAGE_OPEN = 33016,
    };

    // wheelCode: "1l" .. "3r" (any other code: the right wheel of the front axle).
    CWheelDlg(ChassisHost& host, const std::string& wheelCode, QWidget* parent = nullptr);

    WheelPosition wheel() const { return wheel_; }
    // Runs a command of the image menu as the menu does (tests, and the menu itself).
    void runImageCommand(int command);

private:
    void onLocation();
    void onSuspension();
    void onBrake();
    void onTire();
    void onImage();
    // Clears the image names of the scope's wheels.
    void newImage(WheelImageScope scope);
    // Offers the file dialog until a name that fits is chosen or the dialog is cancelled.
    void openImage(WheelImageScope scope);
    void rebuildKit(VehicleNode& vehicle);
    // Ends the menu as Cancel does, with the status pane emptied.
    void finish();

    ChassisHost& host_;
    WheelPosition wheel_;
    QMenu* imageMenu_ = nullptr;
};
