#pragma once
// What a vehicle kit reads from the vehicle it shows. The vehicle object implements it; the kit
// keeps a pointer, so the vehicle must outlive every kit built from it.
#include "model/records/VeChassis.h"
#include "model/records/VeContact.h"
#include "model/records/VeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class VehicleKitSource {
public:
    virtual ~VehicleKitSource() = default;
    virtual const VeInfo& vehicleInfo() const = 0;
    // Wheel of axle 0..2, side 0 right, 1 left.
    virtual const VeWheelInfo& vehicleWheel(int axle, int side) const = 0;
    // The CG change of the body geometry; the body is placed at minus this vector.
    virtual const float* vehicleChangeCG() const = 0;
    virtual const float* vehicleInitialTotalCG() const = 0;
    virtual std::string vehicleGeometryFileName() const = 0;
    // The generic body drawn when there is no body geometry: points (x, y, z) and triangles
    // (three point indices each). False when the vehicle's type has none.
    virtual bool vehicleGenericBody(std::vector<float>& points, std::vector<int32_t>& triangles) const = 0;
    virtual VeLightList& vehicleLights() = 0;
};
