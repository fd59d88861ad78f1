#pragma once
// The vehicle wizards without their widgets. A wizard lays a vehicle out from a few weights and
// principal dimensions: VehWizardData is the record the wizards edit; one table per wizard (its
// fields with their keys and record fields, the order the keys are looked up in, the fields each
// field's change recomputes, the order OK checks them in, the fields OK writes and clears) drives
// one recomputation engine, VehicleWizardRules, in single precision, every value rounded to its
// shown decimals after each step. wizardFill makes the record from a vehicle and wizardRebuild
// lays the vehicle out from a confirmed record.
//
// Distances are signed differences of x along the vehicle, forward positive, measured from the
// centre of gravity of the whole vehicle: the rear axle, the rear suspension centre and the rear
// overhang are negative. The front/rear distribution is the front axle's (a trailer: the front
// connection's) share of the total weight.
#include <cstdint>
#include <string>
#include <vector>

class ResourceNode;
class VehicleNode;

struct VehWizardData {
    int32_t vehicleType = 0;  // 5 Trailer and 6 Dolly choose the trailer wizards
    int32_t numAxles = 0;
    float totalWeight = 0;
    float suspensionLoad = 0;
    float frontShare = 0;
    float frontAxleLoad = 0;
    float rearAxleLoad = 0;
    float overallLength = 0;
    float overallWidth = 0;
    float wheelbase = 0;
    float frontOverhang = 0;
    float rearOverhang = 0;
    float cgToFrontAxle = 0;
    float cgToRearAxle = 0;
    float frontConnOffset = 0;
    float rearConnOffset = 0;
    float frontTrack = 0;
    float rearTrack = 0;
    float axleSpread = 0;
    float axleSpacing = 0;
    float cgToSuspCentre = 0;
    char vehicleName[32] = {};
};

enum class WizardKind { TwoAxle, ThreeAxle, OneAxleTrailer, TwoAxleTrailer, ThreeAxleTrailer };

// The wizard of a layout: one axle always the one-axle trailer's; two or three axles the
// trailer's for a trailer or dolly (types 5 and 6), else the vehicle's.
WizardKind wizardKindFor(int32_t vehicleType, int32_t axles);

// The quantities the wizards show.
enum class WizardSymbol {
    W,    // total weight
    D,    // front/rear distribution (fraction)
    Wf,   // weight on the front axle
    Wr,   // weight on the rear axle or rear suspension
    L,    // overall length
    B,    // overall width
    WB,   // wheelbase
    A,    // CG to front axle (one-axle trailer: CG to axle)
    Bcg,  // CG to rear axle or rear suspension centre
    S,    // tandem or axle spacing
    Of,   // front overhang
    Or,   // rear overhang
    Tf,   // front track
    Tr,   // rear track
    Wc,   // load on the front connection
    Wa,   // load on a one-axle trailer's axle
    Ws,   // load on a trailer's suspension
    X,    // CG to a trailer's axle or suspension centre
    DF,   // axle or suspension centre to the front connection
    DR,   // suspension centre to the rear connection
    T,    // a trailer's track
    Count
};
constexpr int kWizardSymbolCount = static_cast<int>(WizardSymbol::Count);

struct WizardField {
    WizardSymbol symbol;
    int edit;   // the edit box's control id
    int label;  // its caption's control id
    const char* key;
    float VehWizardData::*record;  // null: derived, never stored
    bool readFromRecord;           // false: derived when the wizard opens (written on OK only)
};

// The values a wizard shows, by symbol, in display units.
struct WizardValues {
    float v[kWizardSymbolCount] = {};
    float& operator[](WizardSymbol s) { return v[static_cast<int>(s)]; }
    float operator[](WizardSymbol s) const { return v[static_cast<int>(s)]; }
};

// A recomputation: the fields whose leaving runs it and what it computes (from the values now
// and, for the rows that need them, the values before the edit).
struct WizardRecompute {
    std::vector<WizardSymbol> left;
    void (*apply)(WizardValues& now, const WizardValues& before);
};

struct WizardTable {
    WizardKind kind;
    int templateId;
    std::vector<WizardField> fields;  // in lookup order
    std::vector<WizardSymbol> checkOrder;
    std::vector<WizardSymbol> written;
    std::vector<float VehWizardData::*> cleared;
    std::vector<WizardRecompute> recomputes;
    // The split of the total weight shown when the wizard opens.
    void (*openingSplit)(WizardValues& values);
};

const WizardTable& wizardTable(WizardKind kind);

class VehicleWizardRules {
public:
    // entries: one per table field, in lookup order (the field's key); a null entry shows
    // program units with three decimals.
    VehicleWizardRules(const WizardTable& table, const VehWizardData& record,
                       const std::vector<const ResourceNode*>& entries);

    const WizardTable& table() const { return table_; }
    bool has(WizardSymbol symbol) const;
    float value(WizardSymbol symbol) const { return values_[symbol]; }
    const WizardValues& values() const { return values_; }
    // The value as its field shows it (its entry's format, no padding).
    std::string text(WizardSymbol symbol) const;

    // The user's value for a field (display units), not yet recomputed.
    void set(WizardSymbol symbol, float value) { values_[symbol] = value; }
    // The field was left: the values typed since the last recomputation are the "now" values,
    // those before are the "before" values of the rows. A row that would give a value that is no
    // number (a zero total weight, wheelbase or connection distance) changes nothing. Every
    // value is rounded to its field's decimals afterwards.
    void leave(WizardSymbol symbol);

    // OK: the first field in check order whose value is not a finite number (-1 for none).
    int firstNonFinite() const;
    // The record OK writes: the written fields in program units, the cleared fields 0, the
    // others as they came.
    VehWizardData accepted() const;

private:
    const ResourceNode* entryOf(WizardSymbol symbol) const;
    float rounded(WizardSymbol symbol, float value) const;
    void roundAll();

    const WizardTable& table_;
    VehWizardData record_;
    std::vector<const ResourceNode*> entries_;
    WizardValues values_;
    WizardValues before_;
};

// The record of a vehicle treated as having the given number of axles (1 to 3): the distances
// from the whole vehicle's centre of gravity, the weights from the mass and the case's gravity.
VehWizardData wizardFill(VehicleNode& vehicle, int32_t axles, const std::string& name, float gravity);

// Lays the vehicle out from a confirmed record: its axle count, mass (and weight = gravity x
// mass), wheel x and y, ends, sides and connection points about the new sprung-mass centre of
// gravity. The moments of inertia grow with the mass and with the square of the dimensions they
// turn about: a vehicle on a front axle and a rear axle group with the product of its centre of
// gravity's distances to them (pitch, yaw) and the square of its mean track (roll); a trailer as
// its body's box of length, width and height. A tow vehicle's connection points lie at its ends
// on its centre line (a fifth wheel keeps its place over the rear axles); a trailer's where its
// wizard puts them. A body geometry drawn for the layout the vehicle had is let go when its ends,
// sides or wheels move (the vehicle is drawn with its generic body, without that geometry's
// lights). Every other value stays.
void wizardRebuild(VehicleNode& vehicle, const VehWizardData& record, float gravity);
