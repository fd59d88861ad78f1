#pragma once
// The mass properties of a vehicle between its two bodies: the whole vehicle (total) and the body
// without its unsprung parts (sprung: without the tires and the axles of solid and tandem
// suspensions). The vehicle inertia dialog shows both columns from the stored total mass and
// sprung inertias; the damage analysis asks for the total yaw inertia.
//
// The total inertias are taken about the centre of gravity the user's dimensions basis names:
// the sprung-mass one, or with the total-mass basis the total-mass one (the offset c of
// BasisOffset, the total-mass centre of gravity seen from the sprung-mass one). Program units.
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
    const VehicleNode& vehicle_;
    float c_[3];
};
