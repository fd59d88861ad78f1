#pragma once
// The object attributes panel without windows: the surface types it offers, which controls each
// type enables, the friction factor and water depth checked against their language entries and
// converted between display and internal units, and the viewer choices of the viewer options.
#include <array>
#include <string>

namespace editor3d {

struct SurfaceTypeChoice {
    const char* text;
    int type;  // the kit's surface type
};
// The type list in its order: Human 0, Vehicle 1, Road 2, Friction Zone 3, Curb 4, Water 5,
// Other 6.
const std::array<SurfaceTypeChoice, 7>& surfaceTypeChoices();
// The list row of a kit's surface type; Road's row when none matches.
int surfaceTypeRow(int type);
// Water alone has the water controls; Other alone has no friction.
bool waterControlsEnabled(int type);
bool frictionEnabled(int type);

// The entries of the two numbers.
extern const char kFrictionEntry[];
extern const char kWaterDepthEntry[];

// A display value checked against an entry: an error box outside its valid range (true: the
// value is refused), a warning box outside only its typical range (false: it is used).
bool attributeOutOfRange(const char* entry, double displayValue);
// Internal to display units and back by the entry (the value itself without the entry).
float attributeToDisplay(const char* entry, float internal);
float attributeToInternal(const char* entry, float display);
// The text of a value in its field: "%" and the entry's format, lower-cased.
std::string attributeText(const char* entry, float display);

// The viewer options: the entries' language keys by layout value 0 to 4.
const std::array<const char*, 5>& viewerOptionKeys();
// The layout stored for a chosen row: rows 0 to 4 give themselves; no row (-1) keeps the old.
int viewerLayoutForRow(int row, int stored);
// The row shown for a stored layout: 0 to 4, -1 (none) for other values.
int viewerRowForLayout(int stored);

}  // namespace editor3d
