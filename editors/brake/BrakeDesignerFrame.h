#pragma once
// The common frame of the brake designers, driven by a table per designer. A designer is a table
// of value rows: each names its language key and the record parameter behind its box (in the
// designer's parameter set, or in set 0 or 1 where the table says so), whether the row has a
// second (secondary shoe) box that is a value of its own or a mirror of the first, and where the
// row comes in the check order. The frame loads the rows from a wheel's brake record, stores
// checked values back, computes the torque model and keeps its results; it knows no widgets.
#include "editors/brake/BrakeTorqueModel.h"
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

// A record parameter: set -1 is the designer's own parameter set (0 for the disc brake, 1 else).
struct DesignerParam {
    int set = -1;
    int entry = 0;
};

enum class DesignerSecond {
    None,    // one box
    Value,   // a secondary box of its own (component 1 of a two-component key)
    Mirror,  // a disabled secondary box showing the primary's value, never checked or stored
    Locked,  // a disabled secondary box showing a parameter of its own that the model does not
             // read: never checked, stored unchanged
};

// The primary box: a value, or (where the secondary box holds the row's one parameter) a mirror
// of it, or locked as above.
enum class DesignerFirst { Value, Mirror, Locked };

struct DesignerRow {
    const char* key = nullptr;
    DesignerParam primary;
    DesignerSecond second = DesignerSecond::None;
    DesignerParam secondary;
    int editId = 0, secondEditId = 0, labelId = 0;
    // A group label shown above the row (its key), or null.
    const char* groupKey = nullptr;
    DesignerFirst first = DesignerFirst::Value;
};

struct DesignerTable {
    int brakeType = 0;
    const char* typeKey = nullptr;
    const char* sceneFile = nullptr;
    float cameraHeightFactor = 1.0f;
    // The designer's own parameter set (0 for the disc types, 1 for the drum types).
    int parameterSet = 1;
    // The group label above which the two box columns get their heads, and the heads' keys.
    const char* headsGroupKey = "BrakeLiningLabel";
    const char* firstHeadKey = "PrimaryLbl";
    const char* secondHeadKey = "SecondaryLbl";
    // The caliper's piston list ("NumberOne" to "NumberThree", the item's data its count) and the
    // parameter holding the count.
    bool hasPistonList = false;
    DesignerParam pistons;
    // The group label shown above the piston list, or null.
    const char* pistonGroupKey = nullptr;
    // The air chamber list: the parameter holding its position, and the row whose value the
    // chamber's nominal area replaces when the choice changes (-1: no list).
    DesignerParam chamber;
    int chamberAreaRow = -1;
    bool hasChamberList = false;
    bool hasStrokeFactor = false;
    std::vector<DesignerRow> rows;
    // Rows in the order Apply and OK check them (row index, component 0 primary, 1 secondary).
    std::vector<std::pair<int, int>> checkOrder;
    // The boxes of the three results.
    int brakeFactorId = 0, actuationFactorId = 0, torqueId = 0;
    int brakeFactorLabelId = 0, actuationFactorLabelId = 0, torqueLabelId = 0;
};

// The S-cam designer's table.
const DesignerTable& sCamDesignerTable();
// The table of a brake type's designer; null for the generic type and outside 0..9.
const DesignerTable* designerTableOf(int brakeType);

// The nominal areas of the air chamber list's positions 0..6: 9, 12, 18, 20, 24, 30, 36 in^2;
// 0 outside.
float nominalChamberArea(int position);
// The language keys of the chamber list ("AirChamberType9" ..).
const char* chamberTypeKey(int position);

// "Brake Designer : S-Cam Air Drum (Axle 1, Left)"
std::string brakeDesignerTitle(const DesignerTable& table, int axle, int side);

class BrakeDesignerFrame {
public:
    BrakeDesignerFrame(const DesignerTable& table, const VeBrakes& brakes);

    const DesignerTable& table() const { return table_; }
    const VeBrakes& record() const { return brakes_; }
    VeBrakes& record() { return brakes_; }
    int parameterSet() const { return table_.parameterSet; }

    // A row's stored value (program units): component 0 the primary box, 1 the secondary (a
    // mirror shows the primary's).
    float stored(int row, int component) const;
    // The chamber list's stored position, truncated and held to 0..6.
    int chamberPosition() const;
    // The caliper's stored piston count, truncated; 0 (no choice shown) outside 1..3.
    int pistonCount() const;
    void storePistons(int count);

    // Stores a checked value (program units) into its parameter; a mirror is never stored.
    void store(int row, int component, float programValue);
    void storeChamber(int position);
    // The model on the record at the temperature, the push-out output preset with the push-out
    // parameter and the factors with 0.
    BrakeModelResult compute(float temperature) const;
    // The results into the record's brakeFactor, actuationFactor and torque; an undefined
    // (non-finite) one is not stored.
    void storeResults(const BrakeModelResult& results);
    // The push-out pressure the opener takes back: the type's push-out parameter.
    float pushOut() const;

private:
    float& param(const DesignerParam& p);
    float param(const DesignerParam& p) const;

    const DesignerTable& table_;
    VeBrakes brakes_;
};
