#pragma once
// What a vehicle kit reads from the vehicle it shows. The vehicle object of the object model
// implements it; the kit keeps a pointer, so the vehicle must outlive every kit built from it.
// The kit never writes the vehicle's records: repairs of stored data belong to the editors.
#include "model/records/VeChassis.h"
#include "model/records/VeContact.h"
#include "model/records/VeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class SoSeparator;

// The distances from the centre of gravity to the faces of the vehicle.
struct VehicleExtents {
    float front = 0, rear = 0, rightSide = 0, leftSide = 0, top = 0, bottom = 0;
};

// The sizes a tire's size designation gives.
struct VehicleTireSizes {
    float sectionWidth = 8.78f;
    float rimRadius = 8.0f;
    float unloadedRadius = 14.59f;
};

class VehicleKitSource {
public:
    virtual ~VehicleKitSource() = default;
    virtual int32_t vehicleId() const = 0;
    virtual const VeInfo& vehicleInfo() const = 0;
    // Wheel of axle 0..2, side 0 right, 1 left.
    virtual const VeWheelInfo& vehicleWheel(int axle, int side) const = 0;
    // The CG offset vector: the body is placed at minus this vector.
    virtual const float* vehicleChangeCG() const = 0;
    virtual VehicleExtents vehicleExtents() const = 0;
    virtual const VeContactSurfaces& vehicleContactSurfaces() const = 0;
    virtual const VeBeltRestraints& vehicleBelts() const = 0;
    virtual const VeAirbags& vehicleAirbags() const = 0;
    virtual const VeConnection& vehicleConnection() const = 0;
    virtual VeLightList& vehicleLights() = 0;
    // The body geometry file named by the vehicle ("none" or empty: no file).
    virtual std::string vehicleGeometryFileName() const = 0;
    // The generic body of the vehicle's type: points (x, y, z) and triangles (three point
    // indices each). False when the type has none.
    virtual bool vehicleGenericBody(std::vector<float>& points, std::vector<int32_t>& triangles) const = 0;
    // The total-mass centre of gravity in the sprung-mass basis (x, y, z).
    virtual void vehicleTotalMassOffset(float offset[3]) const = 0;
    // The sizes the tire's size designation gives: 0, or the parser's negative status with the
    // sizes it reached (its defaults when nothing was parsed).
    virtual int vehicleTireSizes(int axle, int side, VehicleTireSizes& sizes) const = 0;
    // Reads a geometry file of the kinds the program reads (the native and Inventor scene files
    // directly, drawings and meshes through the converter programs) and checks it. Null with
    // the reason in problem when it cannot be read or has no reader.
    virtual SoSeparator* vehicleReadGeometry(const std::string& path, std::string& problem) const = 0;
};
