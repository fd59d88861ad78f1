#pragma once
// The rules of the vehicle body's aerodynamic drag and torsion dialogs without windows: which
// slot a stored index shows, the values of a drag surface as the dialog shows them (the centre
// of pressure in the user's dimensions basis) and as it stores them back, the surfaces an OK
// checks, and the torsion axis shown and stored. The dialogs (editors/chassis/dialogs) only show
// and ask.
#include "model/CgBasis.h"
#include "model/records/VeInfo.h"

#include <cstdint>
#include <set>
#include <vector>

// The slot a stored index shows: the index when it lies in 0..count-1, else 0 (told by
// outOfRange, so the dialog can warn).
struct SlotChoice {
    int slot = 0;
    bool outOfRange = false;
};
SlotChoice shownSlot(int32_t stored, int count);

// The slots a dialog showed: each one the user left through the list was stored unchecked, so
// OK checks every one of them, not only the one shown last.
class SlotSwitch {
public:
    explicit SlotSwitch(int first) : shown_(first) { visited_.insert(first); }
    int shown() const { return shown_; }
    // The list chose another slot (the shown one has been stored).
    void switchTo(int slot)
    {
        shown_ = slot;
        visited_.insert(slot);
    }
    // Every slot shown, in index order.
    std::vector<int> visited() const { return std::vector<int>(visited_.begin(), visited_.end()); }

private:
    int shown_;
    std::set<int> visited_;
};

// The eight surfaces of the drag record, as the list names them.
constexpr int kDragSurfaces = 8;
const char* dragSurfaceName(int surface);

// One surface as the dialog holds it: program units, the centre of pressure in the shown basis.
struct DragSurfaceValues {
    bool inUse = false;
    float drag = 0;
    float lift = 0;
    float area = 0;
    float press[3] = {};
};
DragSurfaceValues shownDragSurface(const VeDrag& drag, int surface, const BasisOffset& offset);
// Writes the surface back (rolling resistance values pass through).
void storeDragSurface(VeDrag& drag, int surface, const DragSurfaceValues& values, const BasisOffset& offset);
// The surfaces OK checks: every one shown whose in-use flag is now set (a surface not in use
// never stops OK).
std::vector<int> dragSurfacesToCheck(const VeDrag& drag, const SlotSwitch& slots);

// The height of the torsion axis shown and stored (program units).
float shownTorsionAxis(const VeTorsionData& torsion, const BasisOffset& offset);
void storeTorsion(VeTorsionData& torsion, float shownAxis, float stiffness, const BasisOffset& offset);
