#pragma once
// The mass properties of a vehicle between its two bodies: the whole vehicle (total) and the body
// without its unsprung parts (sprung: without the tires and the axles of solid and tandem
// suspensions). The vehicle inertia dialog shows both columns from the stored total mass and
// sprung inertias; the damage analysis asks for the total yaw inertia.
//
// The total inertias are taken about the centre of gravity the user's dimensions basis names:
// the sprung-mass one, or with the total-mass basis the total-mass one (the offset c of
// BasisOffset, the total-mass centre of gravity seen from the sprung-mass one). Program units.
// The axles, suspensions and tires are read when the transfer is made (a dialog makes one for its
// run); the vehicle's stored total mass at each transfer.
#include "model/CgBasis.h"

class VehicleNode;

class InertiaTransfer {
public:
    InertiaTransfer(const VehicleNode& vehicle, const BasisOffset& offset);

    // The tires of every wheel record and the axles of the suspensions that are not independent.
    float unsprungMass() const;
    // sprung = total - unsprung (fromTotal), else total = sprung + unsprung; true when the sprung
    // mass is above 0 (both are written either way).
    bool transferMass(float& sprung, float& total, bool fromTotal) const;
    // The inertia about axis 0 roll, 1 pitch, 2 yaw of the unsprung parts (as point masses at
    // their wheels and axle centres, with the tires' and axles' own inertias) and of the sprung
    // mass about the other centre of gravity, added to the sprung inertia (fromTotal false) or
    // taken from the total. The sprung mass is the vehicle's stored total mass less the unsprung
    // mass. False, nothing written, for another axis or a sprung mass not above 0; else true when
    // the sprung inertia is above 0.
    bool transferInertia(float& sprung, float& total, int axis, bool fromTotal) const;
    // The unsprung share of an axis's inertia (what lies between the sprung and the total
    // inertia); false as transferInertia.
    bool unsprungInertia(int axis, float& share) const;
    // Each inertia times newMass / oldMass; false (nothing changed) when oldMass is 0.
    static bool scaleByMassRatio(float oldMass, float newMass, float inertias[3]);

private:
    // The axles as the transfer was made: what the sums need of each, side by side.
    struct Axle {
        bool solid = false;  // not independent: the axle's mass and inertia count
        float axleMass = 0, axleInertia = 0;
        float location[2][3] = {};
        float tires[2] = {}, tireMass[2] = {}, steerInertia[2] = {}, polarInertia[2] = {};
    };

    const VehicleNode& vehicle_;
    float c_[3];
    int axleCount_ = 0;
    Axle axles_[3];
    float unsprung_ = 0;
};
