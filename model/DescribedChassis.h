#pragma once
// The running gear of a described vehicle beyond its springs and dampers: suspension kinds and
// geometry (spring spacing, roll stiffness and its distribution over the axles, camber, anti-pitch
// and roll-steer tables, stops, spindle), steering, drivetrain, stability systems, brakes,
// aerodynamic drag and connection points. The published figures of the vehicle come from its
// description; the rules of its class are given beside each table below and in
// resources-src/reference-data.md.
#include "model/DatabaseDescription.h"

class VehicleNode;

// What the description's layout has already worked out.
struct DescribedLayout {
    int32_t type = 0;     // VeDescription type
    bool trailer = false;  // a trailer or a dolly: every axle behind the front support
    int axles = 2;
    float axleLoad[3] = {};
    float a = 0;             // the centre of gravity to the front axle or king pin
    float rearDistance = 0;  // the centre of gravity to the middle of the rear axles
    float cgHeight = 0;
    float track = 0;
    float width = 0;
    float height = 0;
    float groundClearance = 0;
    float tireRadius = 0;
};

// Fills the records named above; the wheels already hold their places, tires, ride rates,
// dampers, roll centres and the axles' weights. Throws std::runtime_error naming the line for a
// figure out of its range.
void describeChassis(VehicleNode& vehicle, const DescriptionBlock& block, const DescribedLayout& layout,
                     const DescribedBrakeModel& brakes);

// The height above the ground of a coupling ball: the middle of the range the coupling-device
// regulation gives for a laden vehicle (UN ECE Regulation No. 55, 350 to 420 mm), in inches.
constexpr float kBallHitchHeight = 15.16f;
