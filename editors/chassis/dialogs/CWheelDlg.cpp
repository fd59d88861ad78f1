/*
 * Shows the buttons for one wheel of the vehicle on show and runs what lies behind each. The
 * handlers for suspension, tire and location share one path: ask host_ for the vehicle, set the
 * status text, hide this dialog, run the next one, and after its OK mark the case and the events
 * and bring the scene up to date; finish() then clears the status text and closes. The brake
 * button only closes with Accepted. The image button opens a menu whose commands go through a
 * table to newImage() or openImage().
 */
#include "editors/chassis/dialogs/CWheelDlg.h"

#include "editors/chassis/dialogs/C2DSuspensionDataDialog.h"
#include "editors/chassis/dialogs/CSuspensionPropertiesDlg.h"
#include "editors/chassis/dialogs/CWheelLocationDlg.h"
#include "editors/chassis/dialogs/ChassisHost.h"
#include "foundation/Configuration.h"
#include "foundation/FixedText.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/TableRecordCopy.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"
#include "model/records/VeFlag.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString menuText(const std::string& s)
{
    return QString::fromStdString(s);
}

// Leads from the command number in a menu action's data to the wheels concerned and to Open or
// New. A command added to the menu needs a row in the table as well, or runImageCommand() does
// nothing for it.
struct ImageCommandRow {
    int command;
    WheelImageScope scope;
    bool open;
};
const ImageCommandRow kImageCommands[] = {
    {CWheelDlg::ID_WHEEL_IMAGE_NEW, WheelImageScope::ThisWheel, false},
    {CWheelDlg::ID_WHEEL_IMAGE_OPEN, WheelImageScope::ThisWheel, true},
    {CWheelDlg::ID_AXLE_IMAGE_NEW, WheelImageScope::ThisAxle, false},
    {CWheelDlg::ID_AXLE_IMAGE_OPEN, WheelImageScope::ThisAxle, true},
    {CWheelDlg::ID_ALL_IMAGE_NEW, WheelImageScope::AllWheels, false},
    {CWheelDlg::ID_ALL_IMAGE_OPEN, WheelImageScope::AllWheels, true},
};

}  // namespace

CWheelDlg::CWheelDlg(ChassisHost& host, const std::string& wheelCode, QWidget* parent)
    : CQelDialog(parent), host_(host), wheel_(wheelOfCode(wheelCode))
{
    setWindowTitle(menuText(languageText("VehWheelMenuLabel")));
    auto* layout = new QVBoxLayout(this);
    const struct {
        int id;
        const char* key;
    } buttons[] = {
        {IDC_SUSPENSION, "VehWheelSuspButn"}, {IDC_BRAKE, "VehWheelBrakeButn"}, {IDC_TIRE, "VehWheelTireButn"},
        {IDC_LOCATION, "VehWheelLocation"},   {IDC_IMAGE, "VehWheelImage"},
    };
    for (const auto& b : buttons) {
        auto* button = withControlId(new QPushButton(menuText(languageText(b.key))), b.id);
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    auto* cancel = withControlId(new QPushButton(tr("Cancel")), kIdCancel);
    cancel->setAutoDefault(false);
    layout->addWidget(cancel);
    layout->addStretch(1);

    // The suspension and the tire of the two-dimensional model come with their own dialogs;
    // until then they are off, as is the tire while no tire editor is in the program.
    control(IDC_TIRE)->setEnabled(host_.hasTireDialog());
    connect(control<QPushButton>(IDC_TIRE), &QPushButton::clicked, this, &CWheelDlg::onTire);
    connect(control<QPushButton>(IDC_SUSPENSION), &QPushButton::clicked, this, &CWheelDlg::onSuspension);
    connect(control<QPushButton>(IDC_BRAKE), &QPushButton::clicked, this, &CWheelDlg::onBrake);
    connect(control<QPushButton>(IDC_LOCATION), &QPushButton::clicked, this, &CWheelDlg::onLocation);
    connect(control<QPushButton>(IDC_IMAGE), &QPushButton::clicked, this, &CWheelDlg::onImage);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    imageMenu_ = new QMenu(this);
    const struct {
        const char* title;
        int newCommand;
        int openCommand;
    } scopes[] = {
        {"This Wheel", ID_WHEEL_IMAGE_NEW, ID_WHEEL_IMAGE_OPEN},
        {"This Axle", ID_AXLE_IMAGE_NEW, ID_AXLE_IMAGE_OPEN},
        {"All Wheels", ID_ALL_IMAGE_NEW, ID_ALL_IMAGE_OPEN},
    };
    // The command number travels as the action's data, so no action needs a connection of its own;
    // onImage() reads it from the action that exec() returns.
    for (const auto& s : scopes) {
        QMenu* sub = imageMenu_->addMenu(QString::fromLatin1(s.title));
        sub->addAction(QStringLiteral("New"))->setData(s.newCommand);
        sub->addAction(QStringLiteral("Open"))->setData(s.openCommand);
    }
}

// The one handler here that ends with Accepted. The others close through reject(), so the dialog's
// result tells the brake button from the rest.
void CWheelDlg::onBrake()
{
    accept();
}

void CWheelDlg::onLocation()
{
    VehicleNode* vehicle = host_.vehicleOnShow();
    if (!vehicle) {
        finish();
        return;
    }
    const Configuration* configuration = theConfiguration();
    CWheelLocationDlg location(*vehicle, wheel_.axle, wheel_.side, host_.gravity(), host_.threeDMode(),
                               configuration ? configuration->totalMassDimensions : 0, parentWidget());
    host_.setStatusText("Wheel Location Dialog");
    // This dialog is hidden while the next one runs, which is why that one has parentWidget() and
    // not this dialog as its parent.
    hide();
    // Both sides are copied before exec(), because the dialog writes the vehicle itself and the
    // old locations are gone afterwards.
    const VeWheelLoc before[2] = {vehicle->wheels[wheel_.axle][0].location, vehicle->wheels[wheel_.axle][1].location};
    if (location.exec() == QDialog::Accepted) {
        host_.setCaseModified();
        host_.markEventsUsingVehicle(vehicle->id(), "DirtyWheelLocation");
        // The dialog has written the locations (the partner's too when it was mirrored): the
        // wheels that moved move in the scene and their steer-axis points follow.
        std::vector<WheelPosition> moved = {wheel_};
        // Sides are 0 and 1, so 1 - side is the partner on the same axle.
        if (location.copyToOtherSide())
            moved.push_back({wheel_.axle, 1 - wheel_.side});
        VehicleKit* kit = vehicle->kit.built();
        for (const WheelPosition& w : moved) {
            VeWheelInfo& info = vehicle->wheels[w.axle][w.side];
            // An OK that left this wheel where it was moves nothing in the scene and keeps its
            // steer axis as it is; the case and the events have been marked all the same.
            if (std::memcmp(&info.location, &before[w.side], sizeof info.location) == 0)
                continue;
            if (kit)
                kit->setWheelPosition(w.axle, w.side, info.location.loc[0], info.location.loc[1], info.location.loc[2]);
            updateSteerAxis(info, w.side);
        }
        host_.redraw();
    }
    finish();
}

// threeDMode() picks the dialog: 0 runs the two-dimensional one and returns from within that
// branch, and any other mode goes on to the full suspension dialog with its steer-axis and scene
// updates.
void CWheelDlg::onSuspension()
{
    VehicleNode* vehicle = host_.vehicleOnShow();
    if (!vehicle) {
        finish();
        return;
    }
    if (host_.threeDMode() == 0) {
        // The two-dimensional model's suspension writes the vehicle on OK; no steer axis or
        // scene to bring up to date.
        if (!languageKeysPresent(C2DSuspensionDataDialog::languageKeys())) {
            finish();
            return;
        }
        C2DSuspensionDataDialog suspension(*vehicle, wheel_.axle, wheel_.side, parentWidget());
        host_.setStatusText("Wheel Suspension Dialog");
        hide();
        if (suspension.exec() == QDialog::Accepted) {
            host_.setCaseModified();
            host_.markEventsUsingVehicle(vehicle->id(), "DirtyWheelSuspension");
        }
        finish();
        return;
    }
    CSuspensionPropertiesDlg suspension(host_, *vehicle, wheel_.axle, wheel_.side, parentWidget());
    host_.setStatusText("Wheel Suspension Dialog");
    hide();
    const VeSuspensionData before[2] = {vehicle->wheels[wheel_.axle][0].suspension,
                                        vehicle->wheels[wheel_.axle][1].suspension};
    if (suspension.exec() == QDialog::Accepted) {
        // The steer-axis points of a steerable axle follow what the dialog changed of its wheels
        // (their share of the roll couple aside): an OK that changed nothing moves none.
        if (veFlagSet(vehicle->steering.axles[wheel_.axle].isSteerable))
            for (int side = 0; side < 2; ++side) {
                // now is a copy, so the old latLoadTransfer can be put into it for the comparison
                // without changing the wheel. If that value alone went from 0.5 to 0.6, both sides
                // of the comparison hold 0.5 and no steer axis is updated.
                VeSuspensionData now = vehicle->wheels[wheel_.axle][side].suspension;
                now.latLoadTransfer = before[side].latLoadTransfer;
                if (std::memcmp(&now, &before[side], sizeof now) != 0)
                    updateSteerAxis(vehicle->wheels[wheel_.axle][side], side);
            }
        // Asked only after OK: a spindle confirmed inside a suspension dialog that was then
        // cancelled causes no rebuild. A kit that is not built yet is passed over.
        if (suspension.spindleConfirmed())
            if (VehicleKit* kit = vehicle->kit.built())
                kit->rebuild(0);
        host_.setCaseModified();
        host_.markEventsUsingVehicle(vehicle->id(), "DirtyWheelSuspension");
        host_.redraw();
    }
    finish();
}

void CWheelDlg::onTire()
{
    VehicleNode* vehicle = host_.vehicleOnShow();
    if (!vehicle) {
        finish();
        return;
    }
    // The tire editors answer with the full tire dialog or the two-dimensional tire page.
    VeWheelInfo slot = vehicle->wheels[wheel_.axle][wheel_.side];
    host_.setStatusText("Tire Information Dialog");
    hide();
    // slot is a copy of the wheel for the tire editor to fill in. This method writes it to the
    // vehicle only when the answer is true; otherwise the copy is dropped.
    if (host_.tireInfo(parentWidget(), *vehicle, wheel_.axle, wheel_.side, slot)) {
        host_.setCaseModified();
        host_.markEventsUsingVehicle(vehicle->id(), "DirtyWheelTire");
        // The wheel takes the slot whole, its tire's name as the dialog left it.
        VeWheelInfo& wheel = vehicle->wheels[wheel_.axle][wheel_.side];
        wheel = slot;
        std::memcpy(wheel.tire.name, slot.tire.name, sizeof wheel.tire.name);
        wheel.tire.dual = slot.tire.dual;
        if (VehicleKit* kit = vehicle->kit.built())
            kit->rebuild(0);
        host_.redraw();
    }
    finish();
}

// exec() gives null when the menu is dismissed without a choice; this dialog then stays open and
// the other buttons can still be used.
void CWheelDlg::onImage()
{
    QWidget* button = control(IDC_IMAGE);
    QAction* chosen = imageMenu_->exec(button->mapToGlobal(button->rect().topRight()));
    if (chosen)
        runImageCommand(chosen->data().toInt());
}

void CWheelDlg::runImageCommand(int command)
{
    for (const ImageCommandRow& row : kImageCommands) {
        if (row.command != command)
            continue;
        if (row.open)
            openImage(row.scope);
        else
            newImage(row.scope);
        return;
    }
}

// New gives the wheels in scope an empty image name. It ends with reject() and not with finish()
// because it has set no status text that would need clearing.
void CWheelDlg::newImage(WheelImageScope scope)
{
    if (VehicleNode* vehicle = host_.vehicleOnShow()) {
        setWheelImages(*vehicle, scope, wheel_, std::string());
        rebuildKit(*vehicle);
        // The image is part of the case (no method reads it: no event needs recalculation).
        host_.setCaseModified();
    }
    reject();
}

// Repeats the file dialog until a name fits or none is chosen. An empty path ends the loop with
// the vehicle as it was; a refused name goes round again with the same request, so the folder and
// the current name offered stay the same.
void CWheelDlg::openImage(WheelImageScope scope)
{
    VehicleNode* vehicle = host_.vehicleOnShow();
    if (!vehicle) {
        finish();
        return;
    }
    FileRequest request;
    request.title = "Open";
    request.folder = folderPath(DP_WHEELSIMAGES);
    request.currentName = boundedText(vehicle->wheels[wheel_.axle][wheel_.side].wheelImage,
                                      sizeof vehicle->wheels[wheel_.axle][wheel_.side].wheelImage);
    request.filters = wheelImageFilterText();
    // A name too long for the wheel is refused and the file dialog offered again.
    for (;;) {
        host_.setStatusText("Wheel Image File Dialog");
        const std::string path = host_.chooseFile(request);
        if (path.empty())
            break;
        // Only the file name goes into the wheel, without its folder: D:/pics/rim.bmp becomes
        // rim.bmp. The length check therefore applies to the 7 characters of the name and not to
        // the whole path.
        const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
        if (!wheelImageNameFits(name)) {
            showMessage(formatText(languageText("ErWheelImageNameTooLong"), static_cast<int>(kMaxWheelImageName)),
                        MsgButtons::Ok, MsgIcon::Error);
            continue;
        }
        setWheelImages(*vehicle, scope, wheel_, name);
        rebuildKit(*vehicle);
        host_.setCaseModified();
        break;
    }
    finish();
}

// Must follow setWheelImages(), so that the kit is built again from the new names. Without a built
// kit there is nothing to rebuild, but the redraw is asked for either way.
void CWheelDlg::rebuildKit(VehicleNode& vehicle)
{
    if (VehicleKit* kit = vehicle.kit.built())
        kit->rebuild(0);
    host_.redraw();
}

// Closes with reject() also after a change was made, so a caller can't take Rejected to mean that
// the vehicle is as before; the marks set through host_ tell that. The early exits without a
// vehicle come through here too.
void CWheelDlg::finish()
{
    host_.setStatusText(std::string());
    reject();
}
