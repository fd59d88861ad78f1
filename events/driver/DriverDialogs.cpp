/*
 * Puts the driver controls sheet and the wheels sheet behind the program's dialog factory, as a
 * layer that passes other dialogs to the one beneath. Both dialogs find the event and the selected
 * vehicle through the view, let a sheet edit the caller's data in place, and return true only when
 * that data really changed.
 */
#include "events/driver/DriverDialogs.h"

#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "calc/CalcNode.h"
#include "calc/records/DriverControls.h"
#include "calc/CaVeDataNode.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CWheelsSheet.h"
#include "foundation/CaseFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <cstring>

DriverDialogs::DriverDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)
    : ForwardingDialogFactory(std::move(beneath)), view_(view)
{
}

bool DriverDialogs::provides(DialogKind dialog) const
{
    return dialog == DialogKind::DriverControls || dialog == DialogKind::Wheels ||
           ForwardingDialogFactory::provides(dialog);
}

// Compares the fixed image first, then the light entries, then the nine tables, which are held
// outside that image and would be missed by the memcmp alone.
bool driverControlsDiffer(const CaDriverControls& a, const CaDriverControls& b)
{
    const CaDriverControlsImage ia = a.image(), ib = b.image();
    if (std::memcmp(&ia, &ib, sizeof ia) != 0 || a.lightEntriesImage() != b.lightEntriesImage())
        return true;
    for (int k = 0; k < 9; ++k)
        if (a.tableImage(k) != b.tableImage(k))
            return true;
    return false;
}

bool DriverDialogs::driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls)
{
    CalcNode* event = view_.currentEvent();
    CVELDRADoc* document = view_.document();
    VehicleManager* vehicles = document ? document->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(view_.selectedObjectId) : nullptr;
    if (!event || !vehicle)
        return false;
    // The sheet works on controls by reference, so the state to compare with must be copied before
    // it is built.
    const CaDriverControls before = controls;
    CDriverControlsSheet sheet(*event, *vehicle, controls, parent);
    (void)title;  // the sheet's caption names the vehicle instead
    if (sheet.exec() != QDialog::Accepted)
        return false;
    if (!driverControlsDiffer(before, controls))
        return false;
    // The path display follows the path-follower record the event is about to take.
    if (std::memcmp(&before.pathFollower, &controls.pathFollower, sizeof(CaPathFollower)) != 0) {
        if (CaVeDataNode* data = event->vehicleData.findVehicle(view_.selectedObjectId)) {
            // Only the path follower is copied into the event here, ahead of buildPathSplines; the
            // other changes reach the caller through controls and the true result.
            data->records.driver.pathFollower = controls.pathFollower;
            event->buildPathSplines();
        }
    }
    return true;
}

bool DriverDialogs::wheels(QWidget* parent, VehicleCalcRecords& records)
{
    CalcNode* event = view_.currentEvent();
    CVELDRADoc* document = view_.document();
    VehicleManager* vehicles = document ? document->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(view_.selectedObjectId) : nullptr;
    if (!event || !vehicle)
        return false;
    CWheelsSheet sheet(*event, *vehicle, records, parent);
    // Without pages for this event there is nothing to edit, so no empty sheet is opened.
    if (sheet.pageCount() == 0)
        return false;
    // The dialog result is ignored on purpose: Apply may have written to the records before the
    // sheet was cancelled, and recordsChanged still reports that.
    sheet.exec();
    return sheet.recordsChanged();
}

void installDriverDialogs()
{
    // The factory built so far is handed in as beneath and is owned by the new layer from then on.
    addProgramDialogLayer("events/driver", [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<DriverDialogs>(view, std::move(beneath));
    });
}
