// An event of one vehicle with one human in its first seat, made as the event information makes
// it: both in the event's lists at their first position, the human entered in the vehicle, and
// the contacts of a new event paired. For the tests of the contacts and restraints and of their
// help pages.
#pragma once

#include "app/commands/SetupCommands.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"

#include <algorithm>
#include <iterator>

namespace setuptest {

// The case's vehicle and human of these ids into the event; the vehicle's copy is named for the
// test that takes it.
inline void seatHumanInVehicle(CalcNode& event, int32_t carId, int32_t humanId, const char* takenBy)
{
    event.vehicleData.add(event.vehicleData.createNode(), carId);
    event.vehicleData.findVehicle(carId)->takeCaseVehicle(takenBy);
    event.vehicleData.findVehicle(carId)->recomputeTireTerrain();
    event.vehicleData.findVehicle(carId)->records.positions[0].isUsed = 1;
    event.info.vehicleIds[0] = carId;
    event.info.numVehicles = 1;
    event.humanData.add(event.humanData.createNode(), humanId);
    event.humanData.findHuman(humanId)->positions.at(0, 0).isUsed = 1;
    event.info.humanIds[0] = humanId;
    event.info.numHumans = 1;
    CALC_HEADER& h = event.header;
    h.numObjectEntries = 2;
    for (int e = 0; e < 2; ++e)
        std::fill(std::begin(h.objectEntries[e].memberIds), std::end(h.objectEntries[e].memberIds), -1);
    h.objectEntries[0].headId = carId;
    h.objectEntries[1].headId = humanId;
    h.objectEntries[1].entryWord = carId;
    event.InitVehicleNodeCopies();
    initNewEventContacts(event);
    event.vehicleData.setCurrentId(carId);
    event.humanData.setCurrentId(humanId);
}

}  // namespace setuptest
