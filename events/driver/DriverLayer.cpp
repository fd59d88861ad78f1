/*
 * Opens the two modal sheets for the vehicle selected in the shell and reports whether anything
 * changed. Both methods first fetch the current event and the selected vehicle and answer false,
 * without opening a sheet, when either is missing. The driver-controls path compares a copy taken
 * beforehand with the edited block, while the wheels path asks the sheet itself.
 */
#include "events/driver/DriverLayer.h"

#include "app/api/ShellServices.h"
#include "calc/CalcNode.h"
#include "calc/records/DriverControls.h"
#include "calc/CaVeDataNode.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CWheelsSheet.h"
#include "foundation/CaseFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <cstring>

bool driverControlsDiffer(const CaDriverControls& a, const CaDriverControls& b)
{
    // The fixed part is compared byte by byte, then the light entries and the nine tables through
    // their own images; the first difference ends the comparison.
    const CaDriverControlsImage ia = a.image(), ib = b.image();
    if (std::memcmp(&ia, &ib, sizeof ia) != 0 || a.lightEntriesImage() != b.lightEntriesImage())
        return true;
    for (int k = 0; k < 9; ++k)
        if (a.tableImage(k) != b.tableImage(k))
            return true;
    return false;
}

bool DriverLayer::driverControls(QWidget* parent, const std::string& title, CaDriverControls& controls)
{
    CalcNode* event = shell_.currentEvent();
    VehicleManager* vehicles = shell_.caseVehicles();
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(shell_.selectedObjectId()) : nullptr;
    if (!event || !vehicle)
        return false;
    // Must be copied before the sheet runs, because both comparisons below need the values as they
    // were before editing.
    const CaDriverControls before = controls;
    CDriverControlsSheet sheet(*event, *vehicle, controls, parent);
    (void)title;  // the sheet's caption names the vehicle instead
    if (sheet.exec() != QDialog::Accepted)
        return false;
    if (!driverControlsDiffer(before, controls))
        return false;
    // The path display follows the path-follower record the event is about to take.
    if (std::memcmp(&before.pathFollower, &controls.pathFollower, sizeof(CaPathFollower)) != 0) {
        if (CaVeDataNode* data = event->vehicleData.findVehicle(shell_.selectedObjectId())) {
            data->records.driver.pathFollower = controls.pathFollower;
            event->buildPathSplines();
        }
    }
    return true;
}

bool DriverLayer::wheels(QWidget* parent, VehicleCalcRecords& records)
{
    CalcNode* event = shell_.currentEvent();
    VehicleManager* vehicles = shell_.caseVehicles();
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(shell_.selectedObjectId()) : nullptr;
    if (!event || !vehicle)
        return false;
    CWheelsSheet sheet(*event, *vehicle, records, parent);
    if (sheet.pageCount() == 0)
        return false;
    // The answer comes from recordsChanged and not from the dialog code, so a cancelled sheet can
    // still answer true.
    sheet.exec();
    return sheet.recordsChanged();
}

void installDriverDialogs()
{
    addProgramDialogLayer("events/driver", [](ShellServices& shell) { return std::make_unique<DriverLayer>(shell); });
}
