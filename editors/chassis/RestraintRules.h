#pragma once
// The rules of the airbag and belt restraint dialogs without windows: the nine seat positions
// and their texts, an airbag slot and a belt as the dialogs show them (coordinates in the user's
// dimensions basis) and as they store them back, the backing contact surface of a bag (the list
// item it selects, the name cut to what the record holds), the belts' two columns
// (`BeltAnchors`: the left column is anchor 1, the right anchor 0) and the slots an OK checks.
// The dialogs (editors/chassis/dialogs) only show and ask.
#include "editors/chassis/BodyRules.h"
#include "model/CgBasis.h"
#include "model/records/VeContact.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSeatPositions = 9;
constexpr int kBeltsPerSeat = 2;

// "Front, Right" .. "Back, Left" from the language's row and column texts (airbags).
std::string airbagSeatText(int seat);
// The same positions as fixed texts (belts), and the two belts.
const char* beltSeatText(int seat);
const char* beltText(int belt);

// The 22 values of an airbag slot in the dialog's check order: the deployment point x, y, z,
// then the nineteen bag, gas and column values.
constexpr int kAirbagFields = 22;
struct AirbagField {
    const char* key;
    int component;  // of the coordinate entry; -1 for a numeric entry
};
const AirbagField& airbagField(int field);
float& airbagValue(VeAirbag& bag, int field);
float airbagValue(const VeAirbag& bag, int field);

// One slot as the dialog holds it: program units, the deployment point in the shown basis.
struct AirbagSlot {
    bool installed = false;
    float values[kAirbagFields] = {};
    std::string surface;
};
AirbagSlot shownAirbag(const VeAirbag& bag, const BasisOffset& offset);
void storeAirbag(VeAirbag& bag, const AirbagSlot& slot, const BasisOffset& offset);

// The backing contact surface: the record holds at most 31 characters and a zero.
constexpr size_t kBacksideSurfaceLimit = sizeof(VeAirbag::name) - 1;
std::string backsideSurfaceName(const std::string& typed);
// The names of the vehicle's contact surfaces in their stored order (a damaged count is held to
// the record's capacity; names are read up to their zero or their end).
std::vector<std::string> contactSurfaceNames(const VeContactSurfaces& surfaces);
// The list item a stored name selects: the last equal name, else the first item; -1 for an
// empty list.
int backsideSurfaceItem(const std::vector<std::string>& names, const std::string& stored);
// The stored name of a bag's record as a text (up to its zero or the end of the field).
std::string storedSurfaceName(const VeAirbag& bag);

// The slots OK checks: every one shown whose box is on now (a slot not installed never stops OK).
std::vector<int> airbagSeatsToCheck(const VeAirbags& airbags, const SlotSwitch& slots);

// The belt dialog's two columns: the left shows anchor 1, the right anchor 0. Rows 0..2 are the
// anchor's x, y, z; rows 3..8 six of its webbing material's values.
class BeltAnchors {
public:
    static constexpr int kRows = 9;
    static constexpr int kColumns = 2;  // 0 left, 1 right
    static int anchorOfColumn(int column) { return column == 0 ? 1 : 0; }
    // The language entry of a box and its component.
    static const char* rowKey(int row, int column);
    static int rowComponent(int row, int column);
    // The material value a webbing row edits (rows 3..8), -1 for a coordinate row.
    static int materialValue(int row);
};

// One belt as the dialog holds it: program units, [column][row], the anchors' positions in the
// shown basis.
struct BeltValues {
    bool installed = false;
    float values[BeltAnchors::kColumns][BeltAnchors::kRows] = {};
};
BeltValues shownBelt(const VeBeltPart& belt, const BasisOffset& offset);
void storeBelt(VeBeltPart& belt, const BeltValues& values, const BasisOffset& offset);

// Belts are slots seat * 2 + belt (0 torso, 1 lap).
inline int beltSlot(int seat, int belt) { return seat * kBeltsPerSeat + belt; }
std::vector<int> beltSlotsToCheck(const VeBeltRestraints& belts, const SlotSwitch& slots);
