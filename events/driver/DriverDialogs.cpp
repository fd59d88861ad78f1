#include "events/driver/DriverDialogs.h"

#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "calc/CalcNode.h"
#include "calc/records/DriverControls.h"
#include "events/driver/CDriverControlsSheet.h"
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
    return dialog == DialogKind::DriverControls || ForwardingDialogFactory::provides(dialog);
}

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
    const CaDriverControls before = controls;
    CDriverControlsSheet sheet(*event, *vehicle, controls, parent);
    (void)title;  // the sheet's caption names the vehicle instead
    if (sheet.exec() != QDialog::Accepted)
        return false;
    return driverControlsDiffer(before, controls);
}

void installDriverDialogs()
{
    addProgramDialogLayer("events/driver", [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<DriverDialogs>(view, std::move(beneath));
    });
}
