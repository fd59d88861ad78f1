#pragma once
// The readable tables the shipped body-data file is written from (resources-src/body-data/*.csv,
// derived by the script there from public raw data). Each table file opens with "#" lines that
// name its source; a header line and one line per row follow, each row a label and its numbers.
// The notes go into the body-data file before the blocks the table fills.
#include "editors/human/GebodDataFile.h"

#include <array>
#include <string>
#include <vector>

struct GebodSource {
    GebodTables tables;
    std::vector<std::string> heading;
    std::array<std::vector<std::string>, kGebodBlockCount> notes;
};

// Reads every table of the folder. Throws std::runtime_error naming the file and line of the
// first fault (a missing file, a wrong count of rows or columns, a value that is not a number).
GebodSource readGebodSource(const std::string& folder);
