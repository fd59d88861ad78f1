/*
 * Gives an occupant's root its seat place and sets a human's segments to a default standing or
 * seated posture. postureAngles reads the table in degrees and returns radians, which applyPosture
 * writes to the records and hands to the turn callback.
 */
#include "events/setup/HumanPlacement.h"

namespace placing {

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

// Degrees: pedestrian (roll, pitch, yaw), occupant (roll, pitch, yaw); the occupant's root is
// not set.
const float kPostures[15][6] = {
    {0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, -5, 0},     {0, 0, 0, 0, -5, 0},   {0, -5, 0, 0, -10, 0},
    {0, -5, 0, 0, -5, 0},    {-5, 2, 0, -5, 60, 0},   {5, 0, 0, 0, -35, 0},  {0, 90, 0, 0, 85, 0},
    {5, 2, 0, 5, 60, 0},     {-5, 0, 0, 0, -35, 0},   {0, 90, 0, 0, 85, 0},  {-5, 0, 0, -5, 20, 0},
    {0, -5, 0, 0, 45, 0},    {5, 0, 0, 5, 20, 0},     {0, 5, 0, 0, 45, 0},
};

}  // namespace

SeatPlace seatPlace(int location)
{
    switch (location) {
    case 0:
        return {-15, 15};
    case 1:
    case 2:
        return {-15, -15};
    case 3:
        return {-45, 15};
    case 4:
    case 5:
        return {-45, -15};
    case 6:
        return {-75, 15};
    case 7:
    case 8:
        return {-75, -15};
    default:
        return {0, 0};
    }
}

void placeInSeat(PosVel& root, int location)
{
    // An unknown location puts the root at 0, 0 but still pitches it.
    const SeatPlace seat = seatPlace(location);
    root.xPos = seat.x;
    root.yPos = seat.y;
    root.zPos = 0;
    root.roll = 0;
    root.pitch = 0.6108652f;
    root.yaw = 0;
}

bool postureAngles(bool pedestrian, int segment, SegmentAngles& angles)
{
    if (segment < 0 || segment >= HumanPositions::kSegments || (!pedestrian && segment == 0))
        return false;
    // Columns 0 to 2 are the pedestrian's, 3 to 5 the occupant's: segment 5 of an occupant reads
    // -5, 60, 0, so its pitch becomes about 1.047.
    const float* row = kPostures[segment] + (pedestrian ? 0 : 3);
    angles.roll = row[0] * kDegree;
    angles.pitch = row[1] * kDegree;
    angles.yaw = row[2] * kDegree;
    return true;
}

void applyPosture(HumanPositions& positions, int position, bool pedestrian,
                  const std::function<void(int segment, const SegmentAngles&)>& turn)
{
    if (position < 0 || position >= kNumEventPositions)
        return;
    for (int s = 0; s < HumanPositions::kSegments; ++s) {
        SegmentAngles a;
        // Skipping the occupant's root keeps the angles placeInSeat gave it.
        if (!postureAngles(pedestrian, s, a))
            continue;
        PosVel& r = positions.at(position, s);
        r.roll = a.roll;
        r.pitch = a.pitch;
        r.yaw = a.yaw;
        // The record is already updated when turn runs; an empty turn just changes the records.
        if (turn)
            turn(s, a);
    }
}

}  // namespace placing
