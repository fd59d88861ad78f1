#pragma once
// The inertia and move-CG dialogs without their widgets.
//
// InertiaDialogRules: the Total and Sprung columns of weight, mass and the roll, pitch and yaw
// inertias from the stored record (total weight and mass, sprung inertias, sprung XZ product),
// what Apply makes of an edited box (the other column follows through InertiaTransfer; a weight
// whose sprung part would not be positive is refused; with auto-update the inertias follow the
// mass), and the record OK writes.
//
// MoveCgRules: the shift of the reference point as the user's basis shows it, the height of the
// centre of gravity above the ground it leaves, and the new shift OK stores.
//
// Program units throughout; the dialogs convert.
#include "model/CgBasis.h"
#include "model/InertiaTransfer.h"
#include "model/records/VeInfo.h"

#include <array>
#include <string>

class VehicleNode;

enum class InertiaColumn { Total, Sprung };

class InertiaDialogRules {
public:
    InertiaDialogRules(const VehicleNode& vehicle, const VeInertialData& record, const BasisOffset& offset,
                       float gravity);

    float gravity() const { return g_; }
    // Weights are masses times gravity: without gravity they cannot give a mass and are shown
    // read-only.
    bool weightEditable() const { return g_ != 0; }

    float mass(InertiaColumn column) const { return column == InertiaColumn::Total ? totalMass_ : sprungMass_; }
    bool sprungMassKnown() const { return sprungMassKnown_; }
    float weight(InertiaColumn column) const { return g_ * mass(column); }
    float inertia(InertiaColumn column, int axis) const;
    bool totalInertiaKnown(int axis) const { return totalKnown_[axis]; }
    float product() const { return product_; }
    void setProduct(float value) { product_ = value; }

    // What was edited since the last Apply: the weight and the three inertias, each typed into
    // one column (the later edit of a quantity wins), in program units.
    struct Edits {
        bool weight = false;
        InertiaColumn weightColumn = InertiaColumn::Total;
        float weightValue = 0;
        bool inertia[3] = {};
        InertiaColumn inertiaColumn[3] = {InertiaColumn::Total, InertiaColumn::Total, InertiaColumn::Total};
        float inertiaValue[3] = {};
        // The totals shown when Apply runs, for the auto-update.
        float shownTotals[3] = {};
        bool autoUpdate = false;
    };
    struct Applied {
        bool weightAccepted = false;
        bool weightRefused = false;  // the typed weight stays in its box; OK refuses while it does
        bool inertiaRefused[3] = {};
        bool scaled = false;
    };
    Applied apply(const Edits& edits);
    // The record OK writes: total weight g x total mass (the stored weight while the mass is the
    // stored one), total mass, sprung inertias, product.
    VeInertialData record() const;

private:
    const VehicleNode& vehicle_;
    InertiaTransfer transfer_;
    float g_;
    VeInertialData stored_;
    float totalMass_ = 0, sprungMass_ = 0;
    bool sprungMassKnown_ = false;
    float sprung_[3] = {}, total_[3] = {};
    bool totalKnown_[3] = {};
    float product_ = 0;
};

// The dialog's profile values ("VeInertiaDlg"): the basic view (1, the default) or the complex one
// (0), and the auto-update box (0, the default, or 1). Another value gives the default.
struct InertiaDialogChoices {
    bool basicView = true;
    bool autoUpdate = false;
};
InertiaDialogChoices readInertiaDialogChoices(const std::string& profilePath);
void writeInertiaDialogChoices(const std::string& profilePath, const InertiaDialogChoices& choices);

class MoveCgRules {
public:
    // totalMassBasis: the user's basis (the offset's own values then count); gravity: the case's.
    MoveCgRules(const VehicleNode& vehicle, const BasisOffset& offset, bool totalMassBasis, float gravity);

    // The shift and the centre of gravity's height above the ground as the dialog opens with them.
    const std::array<float, 3>& shownShift() const { return d0_; }
    float shownHeight() const { return h0_; }
    // The height a shown z shift leaves (Apply): lower by how much the shift's z grew.
    float previewHeight(float dz) const { return h0_ - (dz - d0_[2]); }
    // A z shift beyond the height shown is refused ("ErBadCGHeight").
    static bool refusesHeight(float dz, float heightShown) { return dz > heightShown; }

    // The new shift of the reference point for a shown shift.
    std::array<float, 3> newShift(const std::array<float, 3>& shown) const;
    // OK: every stored coordinate of the vehicle moved by new - old shift (the shift itself is
    // the opener's to store).
    static void moveVehicle(VehicleNode& vehicle, const std::array<float, 3>& newShift);

private:
    const VehicleNode& vehicle_;
    bool totalBasis_;
    float gravity_;
    std::array<float, 3> d0_ {};
    float h0_ = 0;
    // Total-mass basis: the wheel locations about the total-mass centre of gravity, per axis two
    // per axle.
    float wheels_[3][6] = {};
};
