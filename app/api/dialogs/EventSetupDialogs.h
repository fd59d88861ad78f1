#pragma once
// The dialogs of the event set-up (events/setup): the records of one object of the current
// event. Each edits the record it is given; the caller marks the document and the event unless
// the dialog says it does.
#include <cstdint>

class CaCollisionPulse;
class CaContactData;
class CalcNode;
class PositionVelocityWindow;
class QWidget;
struct CaAccelerometerData;
struct CaPayloadData;
struct ShowPathOptions;
struct VehicleDamageData;

// Set-up > Position/Velocity: the event's position/velocity window (modeless, owned by the
// layer), shown for the object at the position; null while there is none.
class PositionVelocityDialog {
public:
    virtual ~PositionVelocityDialog() = default;
    virtual PositionVelocityWindow* positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId, bool isHuman,
                                                     int position) = 0;
};

// Set-up > Payload; payload is null for a human (the dialog then shows nothing to edit).
class PayloadDialog {
public:
    virtual ~PayloadDialog() = default;
    virtual bool payload(QWidget* parent, CaPayloadData* payload) = 0;
};

// Set-up > Collision Pulse; true only when OK changed the record.
class CollisionPulseDialog {
public:
    virtual ~CollisionPulseDialog() = default;
    virtual bool collisionPulse(QWidget* parent, CaCollisionPulse& pulse) = 0;
};

// Set-up > Accelerometers; true only when OK changed the record.
class AccelerometersDialog {
public:
    virtual ~AccelerometersDialog() = default;
    virtual bool accelerometers(QWidget* parent, CaAccelerometerData& accelerometers) = 0;
};

// The advanced mesh options (the super-tessellation and cull regions) of a vehicle of the event,
// edited in place on OK (the vehicle mesh dialog's "Advanced..." opens it); true when they
// changed.
class AdvancedMeshOptionsDialog {
public:
    virtual ~AdvancedMeshOptionsDialog() = default;
    virtual bool advancedMeshOptions(QWidget* parent, CalcNode& event, int32_t vehicleId) = 0;
};

// Set-up > Contacts: 0 when the dialog could not be shown, 1 when OK changed the table, 2 for
// Cancel or an OK that changed nothing.
class ContactsDialog {
public:
    virtual ~ContactsDialog() = default;
    virtual int contacts(QWidget* parent, CaContactData& contacts, int32_t selectedId, bool isHuman) = 0;
};

// Set-up > Airbags and Set-up > Belts of the event's vehicle; true when OK changed the event's
// record.
class AirbagsDialog {
public:
    virtual ~AirbagsDialog() = default;
    virtual bool airbags(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
};
class BeltsDialog {
public:
    virtual ~BeltsDialog() = default;
    virtual bool belts(QWidget* parent, CalcNode& event, int32_t selectedId) = 0;
};

// The coefficients a crush stiffness zone dialog edits.
enum class CrushStiffness { A, B };

// The A or B crush stiffness coefficients of the damage record's nine zones (the zones beyond
// its zone count are shown disabled), written into the record only on OK. side: the damage
// profile's side (0 front, 1 back, 2 right, 3 left; another names none). The damage profile
// dialog's "A Stiff..." and "B Stiff..." open it.
class CrushStiffnessDialog {
public:
    virtual ~CrushStiffnessDialog() = default;
    virtual bool crushStiffness(QWidget* parent, CrushStiffness which, VehicleDamageData& record, int side) = 0;
};

// Options > Show Path; true when OK changed the options.
class ShowPathDialog {
public:
    virtual ~ShowPathDialog() = default;
    virtual bool showPath(QWidget* parent, ShowPathOptions& options) = 0;
};
