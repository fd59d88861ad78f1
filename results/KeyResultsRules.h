#pragma once
// The rules of a key-results window without widgets: the rows of its table for a list of
// variables grouped by output group and for the reconstruction results a method sends, the shift
// of a vehicle variable from the sprung-mass to the total-mass centre of gravity, the widths of
// its two columns, and where a window that went off the screens comes back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RPT_RECON_KEY_RESULTS_DATA;

struct KeyResultsRow {
    enum class Kind { Header, Group, Variable, Empty };
    Kind kind = Kind::Empty;
    int group = -1;     // Group: the output group the row opens
    int variable = -1;  // Variable: its place in the list
};

// A table always offers the header and ten rows.
constexpr int kKeyResultsMinimumRows = 11;

// The rows for variables of these output groups, in list order: the header, then a group row
// whenever the group differs from the one before (the first variable always opens one), the
// variable's row, and empty rows up to eleven.
std::vector<KeyResultsRow> keyResultsRows(const std::vector<int>& groups);
// The row of each variable of keyResultsRows.
std::vector<int> keyResultsVariableRows(const std::vector<KeyResultsRow>& rows);

// The sixteen reconstruction results, in row order (their language keys).
extern const std::array<const char*, 16> kReconKeyResultKeys;
// The results the flags name (indices 0..15 of kReconKeyResultKeys, in order); they take rows
// 1, 2, ... after the header.
std::vector<int> reconResultRows(const int32_t flags[16]);
// Result i (0..15) of the record: the first fifteen are values, the last the number of warnings.
float reconResultValue(const RPT_RECON_KEY_RESULTS_DATA& record, int i);

// How much a vehicle variable moves when the user's centre of gravity is the total-mass one:
// offsets are the total-mass CG's x, y, z from the sprung-mass one (kinematic variables get
// them in earth axes). Kinematic positions (group 0, coordinate at index 1) and accelerometer
// places (group 2, index 2) add the offset; tire (group 4, index 4) and wheel (group 5, index 3)
// places subtract it; every other variable keeps its value.
float cgBasisCorrection(const int16_t identity[8], const float offsets[3]);

// The column widths in pixels for a table area clientWidth x clientHeight whose rows need
// contentHeight: without a vertical scroll bar the bar's width is reduced by its delta.
struct KeyResultsColumns {
    int first = 0;
    int second = 0;
};
KeyResultsColumns keyResultsColumns(int clientWidth, int clientHeight, int contentHeight, int scrollBarWidth,
                                    int scrollBarDelta, int columnTwoWidth);
// The width of the Result column from the language text of "KeyResultsColumnTwoWidth" (65 when
// it is empty or no number).
int keyResultsColumnTwoWidth(const std::string& text);

struct KeyResultsPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Where the key-results window of an event's index-th object (vehicles first, then humans) first
// opens, width x height with its frame: side by side from the top right corner of the main view's
// area (left, top, right, bottom), a gap between them and to the area's edges; a full row goes on
// below, and rows that would leave the area start again at the top, each layer a gap further in.
KeyResultsPlace keyResultsFirstPlace(int index, int width, int height, int left, int top, int right, int bottom,
                                     int gap);

// Where a window whose client area is at (clientLeft, clientTop), clientWidth x clientHeight,
// goes when it has left the screens (width x height from 0, 0): right of them, below them, or
// wholly left of them, it comes back at 110, 110 with its client area's size as its size.
std::optional<KeyResultsPlace> keyResultsReturnPlace(int clientLeft, int clientTop, int clientWidth, int clientHeight,
                                                     int screenWidth, int screenHeight);
