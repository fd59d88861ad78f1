#pragma once
// The rules for humans in an event that need no window: the seat position an occupant is given
// the first time it is shown at a position, the default posture (standing or seated) of its
// fifteen segments, and which seats a belt record describes.
#include "calc/records/PositionRecords.h"

#include <functional>

namespace placing {

struct SeatPlace {
    float x = 0;
    float y = 0;
};
// The seat's place in the vehicle's axes (program units): rows at -15, -45, -75, right seats
// at +15, centre and left seats at -15; any other location 0, 0.
SeatPlace seatPlace(int location);
// The root record at its seat: x, y from the seat, z 0, roll 0, pitch 35 degrees, yaw 0; the
// record's other fields are kept.
void placeInSeat(PosVel& root, int location);

struct SegmentAngles {
    float roll = 0, pitch = 0, yaw = 0;
};
// The default angles of a segment (radians); false when the posture leaves the segment alone
// (an occupant's root) or the segment is not 0..14.
bool postureAngles(bool pedestrian, int segment, SegmentAngles& angles);
// Writes the posture into the human's records at the position, segment by segment in index
// order, calling turn for each segment set (the kit follows).
void applyPosture(HumanPositions& positions, int position, bool pedestrian,
                  const std::function<void(int segment, const SegmentAngles&)>& turn);

// Whether a human's location names a seat of the nine-seat belt and airbag records (0..8); a
// pedestrian's 9 or a damaged value does not.
inline bool isSeatLocation(int location)
{
    return location >= 0 && location <= 8;
}

}  // namespace placing
