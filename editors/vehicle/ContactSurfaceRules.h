#pragma once
// The contact surfaces dialog without its widgets: a working copy of a vehicle's contact surfaces
// (up to 25 named triangles, each interior or exterior with its own contact material), the
// current surface, what the nine corner boxes show of it (display units, in the user's dimensions
// basis) and how they are stored back, the corner check, Add, Delete, the selection change and
// which controls are enabled. Values a box still shows as written are stored as they were, so
// that opening, switching surfaces and OK change nothing the user left alone.
#include "model/CgBasis.h"
#include "model/records/VeContact.h"

#include <string>

class ResourceNode;

class ContactSurfaceRules {
public:
    static constexpr int kMostSurfaces = VeContactSurfaces::kCapacity;
    // The longest surface name the record holds (its 32-byte field, terminated).
    static constexpr size_t kLongestName = 31;
    enum Location { Interior = 0, Exterior = 1 };
    enum BindMode { Vertex = 0, Face = 1, Group = 2 };

    // What the dialog's boxes and radios hold. corner[c][axis]: display units, as shown; typed:
    // the box no longer shows the text written into it (its value then replaces the stored one).
    struct Fields {
        float corner[3][3] = {};
        bool typed[3][3] = {};
        int location = Interior;
        int bindMode = Vertex;
        std::string materialName;
    };

    // corners: the entries of the first, middle and third corner ("VehContactCoords1".."3");
    // a null entry shows program units.
    ContactSurfaceRules(const VeContactSurfaces& record, const BasisOffset& offset,
                        const ResourceNode* const corners[3]);

    const VeContactSurfaces& record() const { return record_; }
    int count() const { return record_.count; }
    int current() const { return current_; }
    bool hasSurfaces() const { return record_.count > 0; }
    // Whether a surface was deleted since opening (the events using the vehicle then rebuild
    // their contact pairs once the edit is kept).
    bool deletedAny() const { return deletedAny_; }

    // Enabling: the editing controls (corners, radios, list, Material..., Delete) while a surface
    // exists; OK unless the dialog opened without any and none was added since. Add and Cancel
    // always.
    bool editingEnabled() const { return hasSurfaces(); }
    bool okEnabled() const { return okEnabled_; }

    std::string name(int index) const;
    // The fields of a surface as the dialog shows it (nothing typed).
    Fields fieldsOf(int index) const;
    // A corner value as shown, display units.
    float shownCorner(int index, int corner, int axis) const;

    // False when the three corners are one point ("ErBadCoorforSurface").
    static bool cornersDistinct(const Fields& fields);

    // The current surface takes the fields: corners (typed ones converted and shifted back), the
    // material name, the location and the record's bind mode.
    void storeCurrent(const Fields& fields);

    // Each gives the message key that refuses the step, or empty when it was taken.
    // Selection change to index: the corner check, the current surface stored, index current.
    std::string select(int index, const Fields& fields);
    // Before the name dialog of Add: the corner check and the current surface stored (with a
    // surface shown).
    std::string prepareAdd(const Fields& fields);
    // Add with the name typed: "ErMT25S", "ErEmptyNames", "ErNameTooLong", "ErExistingSurface";
    // else the surface is appended (corners 0 as shown, interior, the default vehicle material)
    // and becomes current.
    std::string add(const std::string& typedName);
    // Delete the current surface ("ErNoSa2D" without one); later surfaces move down one slot.
    std::string deleteCurrent();
    // OK: the corner check (with a surface), then the current surface stored and selected set.
    // Range checks of the boxes are the dialog's, before this.
    std::string accept(const Fields& fields);
    // The current surface's material replaced (the material dialog's OK) with its name.
    void setMaterial(const MaterialProperties& material, const std::string& name);

private:
    float toShown(int corner, int axis, float stored) const;
    float toStored(int corner, int axis, float shown) const;

    VeContactSurfaces record_;
    BasisOffset offset_;
    const ResourceNode* entries_[3] = {};
    int current_ = 0;
    bool okEnabled_ = true;
    bool deletedAny_ = false;
};

// A name without the white space at its ends.
std::string trimmedSurfaceName(const std::string& name);
