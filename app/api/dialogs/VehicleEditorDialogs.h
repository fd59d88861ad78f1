#pragma once
// The dialogs of the vehicle editor (editors/vehicle): the vehicle information and the editors a
// click on the shown vehicle opens.
#include "model/VehicleNode.h"

#include <cstdint>
#include <memory>
#include <string>

class QWidget;
struct VeConnection;
struct VeInfo;

// What the vehicle information dialog is given and gives back.
struct VehicleInfoRequest {
    VeInfo* info = nullptr;  // the working copy: name, number of axles, driver side, engine, drive axle
    VehicleNode* vehicle = nullptr;  // the edited vehicle (none for a new one)
    int32_t id = 0;
    bool edit = false;
    bool inCalculatedEvent = false;
    // The database key chosen.
    int32_t type = 0;
    std::string make, model, year, style, databaseFile;
    // A wizard built the vehicle: its name, and the vehicle when the dialog keeps one.
    bool wizard = false;
    std::string wizardName;
    std::unique_ptr<VehicleNode> wizardVehicle;
};

// The vehicle information (type, database key, name, axles; a wizard may build a vehicle).
class VehicleInfoDialog {
public:
    virtual ~VehicleInfoDialog() = default;
    virtual bool vehicleInfo(QWidget* parent, VehicleInfoRequest& request) = 0;
};

// The vehicle menu of a click on the vehicle's centre of gravity (clickedName: the part's name).
class VehicleCGDialog {
public:
    virtual ~VehicleCGDialog() = default;
    virtual bool vehicleCG(QWidget* parent, const std::string& clickedName) = 0;
};

// The six CG-extent dialogs, each on the vehicle's extent record and one stiffness zone.
enum class CgExtent { Front, Back, LeftSide, RightSide, Top, Bottom };
class CgExtentDialog {
public:
    virtual ~CgExtentDialog() = default;
    virtual bool cgExtent(QWidget* parent, CgExtent which, VehicleNode& vehicle) = 0;
};

// The inter-vehicle connection (a click on a connection icon).
class InterVehicleConnectionDialog {
public:
    virtual ~InterVehicleConnectionDialog() = default;
    virtual bool interVehicleConnection(QWidget* parent, VeConnection& connection) = 0;
};
