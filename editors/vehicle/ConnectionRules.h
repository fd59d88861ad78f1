#pragma once
// The inter-vehicle connection dialog without its widgets: the front types (none, hitch, kingpin,
// fixed and hinged eye) and rear types (none, ball, fifth wheel, hook) in their lists, which
// connection's point is enabled, the two points as shown (display units, in the user's dimensions
// basis) and the record the dialog's OK writes. The working copy's property block is what the
// properties dialog edits; it reaches the record only with the connection dialog's OK. A stored
// type that is not in its list is shown without a selection and kept.
#include "model/CgBasis.h"
#include "model/records/VeInfo.h"

#include <vector>

class ResourceNode;

struct ConnectionType {
    int32_t code;
    const char* key;  // the language key of the list's text
};
const std::vector<ConnectionType>& frontConnectionTypes();
const std::vector<ConnectionType>& rearConnectionTypes();
// The list index of a code; -1 when the list has none.
int connectionTypeIndex(const std::vector<ConnectionType>& types, int32_t code);

class ConnectionRules {
public:
    enum End { Front = 0, Rear = 1 };

    // points: the entries of the front and rear point ("VehConnectCoord1", "2"); null shows
    // program units.
    ConnectionRules(const VeConnection& record, const BasisOffset& offset, const ResourceNode* const points[2]);

    // The copy whose property block the properties dialog edits.
    VeConnection& working() { return working_; }
    const VeConnection& working() const { return working_; }

    // The list index shown at opening; -1 for a stored type outside the list.
    int storedIndex(End end) const;
    // Whether the end's point (and for the rear the Properties button) is enabled with the list
    // index chosen (-1: no choice, enabled).
    static bool pointEnabled(End end, int index);
    // A point value as shown, display units.
    float shownPoint(End end, int axis) const;

    // What OK writes: the types of the list indices (-1 keeps the stored type), the points
    // (typed[end][axis]: the value was typed, display units; else the stored value stays) and
    // the working copy's property block.
    VeConnection accept(const int index[2], const float shown[2][3], const bool typed[2][3]) const;

private:
    VeConnection record_;
    VeConnection working_;
    BasisOffset offset_;
    const ResourceNode* entries_[2] = {};
};
