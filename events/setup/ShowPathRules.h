#pragma once
// The rules of the show-path dialog that need no window: which of its controls are enabled, and
// the options its OK takes from the states of the check box and the radio buttons.
#include "calc/records/CalcInfo.h"

#include <cstring>

namespace showpath {

struct ShowPathEnabling {
    bool pathType = true;  // the group box, "Path Type :" and both curve buttons
    bool tangent = true;   // "Path Tangent To :" and both tangent buttons
};

// The curve choice only while a path is shown; the tangent choice only for a shown spiral.
inline ShowPathEnabling showPathEnabling(bool showCurvedPath, bool spiralChecked)
{
    return {showCurvedPath, showCurvedPath && spiralChecked};
}

// What OK stores, given the options the dialog opened with: disabled buttons keep and give their
// last state, so switching the path off keeps the curve and tangent choices; a flag whose control
// still says what it said keeps its stored word.
inline ShowPathOptions showPathFromControls(const ShowPathOptions& before, bool showChecked, bool circularChecked,
                                            bool headingChecked)
{
    const auto flag = [](int32_t stored, bool on) { return (stored != 0) == on ? stored : int32_t(on ? 1 : 0); };
    ShowPathOptions options = before;
    options.showCurvedPath = flag(before.showCurvedPath, showChecked);
    options.pathType = flag(before.pathType, !circularChecked);
    options.tangentTo = flag(before.tangentTo, !headingChecked);
    return options;
}

inline bool sameShowPath(const ShowPathOptions& a, const ShowPathOptions& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace showpath
