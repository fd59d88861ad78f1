/*
 * Gathers the facts about the open case that the command context holds, reading the document and
 * the view's selection and writing only to the context. The work goes from wide to narrow: the
 * case's lists and environment, all its events, the vehicle selected in the event tree, then the
 * current event. Where the document, the event list or the current event is absent it returns
 * early, and the later facts keep the values they came with. Counts and flags build on what is
 * there, so the context should arrive fresh.
 */
#include "app/commands/CommandFacts.h"

#include "app/CVELDRADoc.h"
#include "app/commands/EventMarks.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <algorithm>

namespace {

bool listsObject(const CalcNode& event, int32_t id)
{
    const CALC_INFO& info = event.info;
    // Clamped so that a bad count in the record cannot carry the search past the array: -1
    // searches nothing, and too large a count stops at the array's limit.
    const int32_t humans = std::clamp<int32_t>(info.numHumans, 0, CALC_INFO::kMaxHumans);
    const int32_t vehicles = std::clamp<int32_t>(info.numVehicles, 0, CALC_INFO::kMaxVehicles);
    return std::find(info.humanIds, info.humanIds + humans, id) != info.humanIds + humans ||
           std::find(info.vehicleIds, info.vehicleIds + vehicles, id) != info.vehicleIds + vehicles;
}

// The steering, throttle, braking and gear capabilities of the method description.
bool driverControlsApply(const CALC_HEADER& header)
{
    // Offsets go up by 4, one header word each. The bound is inclusive, so the word just after
    // acceptsSteer is tested too.
    for (int offset = CALC_HEADER::acceptsThrottle; offset <= CALC_HEADER::acceptsSteer + 4; offset += 4)
        if (offset != CALC_HEADER::acceptsWheelData && header.word(offset) != 0)
            return true;
    return false;
}

}  // namespace

void gatherCaseFacts(CommandContext& c, CVELDRADoc* document, const ViewSelection& selection)
{
    if (!document)
        return;
    CaseFile& file = document->caseFile();
    HumanManager* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
    VehicleManager* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
    c.hasHumans = humans && !humans->isEmpty();
    c.hasVehicles = vehicles && !vehicles->isEmpty();

    if (auto* holder = file.sectionAs<EnvironmentHolder>(CaseSection::Environment)) {
        if (EnvironmentModel* model = holder->model()) {
            // The signals are counted even when the loaded flag is 0.
            c.hasEnvironment = model->loadedFlag() != 0;
            c.signalCount = model->info().signals.count();
        }
    }

    CalcManager* events = eventsOf(document);
    if (!events)
        return;
    c.hasEvents = events->count() > 0;
    for (int32_t i = 0; i < events->count(); ++i) {
        const CalcNode* event = events->eventAt(i);
        if (!event)
            continue;
        if (event->header.word(CALC_HEADER::isSimulation) != 0)
            ++c.simulationCount;
        c.anyEventHasResults = c.anyEventHasResults || event->hasResults != 0;
        // An id of 0 means no current human. One event listing it is enough, whether or not that
        // event is the current one.
        if (humans && humans->currentId() != 0 && listsObject(*event, humans->currentId()))
            c.currentHumanInEvent = true;
        if (vehicles && vehicles->currentId() != 0 && listsObject(*event, vehicles->currentId()))
            c.currentVehicleInEvent = true;
    }

    CalcNode* event = currentEvent(document);
    c.treeSelectionHuman = selection.eventTreeOpen && selection.selectedIsHuman;
    if (selection.eventTreeOpen && !selection.selectedIsHuman && vehicles) {
        // Looked up in the case's vehicles, so these facts are filled without a current event too;
        // only driverControlsApply then stays false.
        if (const VehicleNode* vehicle = vehicles->findVehicle(selection.selectedObjectId)) {
            c.treeVehicle.present = true;
            c.treeVehicle.type = vehicle->info.description.Type;
            c.treeVehicle.axles = vehicle->info.NumAxles;
            c.treeVehicle.countAfterAxles = vehicle->info.DriverSide;
            c.treeVehicle.driverControlsApply = event && driverControlsApply(event->header);
        }
    }
    if (!event)
        return;
    c.hasCurrentEvent = true;
    // std::copy does not check its target, so headerWords must be at least as long as the header's
    // words.
    std::copy(std::begin(event->header.words), std::end(event->header.words), c.headerWords.begin());
    if (isIdOfKind(selection.selectedObjectId, kKindBaseVE)) {
        // The axles are read from the event's own vehicle data, not from the case's list as for
        // the tree vehicle.
        if (CaVeDataNode* data = event->vehicleData.findVehicle(selection.selectedObjectId))
            c.eventSelectedVehicleHasAxle = data->getVehicleNode().info.NumAxles >= 1;
    }
    bool vehiclesInEvent = event->vehicleData.count() > 0;
    for (int32_t i = 0; i < event->humanData.count(); ++i) {
        CaHuDataNode* human = event->humanData.humanAt(i);
        if (!human)
            continue;
        c.eventHasHumanKit = c.eventHasHumanKit || human->getHumanKit(0) != nullptr;
        // An occupant of the first seat of a vehicle of the event.
        const HumanNode* node = humans ? humans->findHuman(human->id()) : nullptr;
        // The seat comes from the case's human with the same id; a human no longer in the case
        // does not count.
        if (vehiclesInEvent && node && node->info.location == 0)
            c.eventHasOccupiedVehicle = true;
    }
}
