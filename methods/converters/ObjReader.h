#pragma once
// Reads a Wavefront OBJ mesh: vertices ("v"), faces ("f"), lines ("l") and groups ("g", "o").
// Each group keeps only the vertices its faces use, renumbered in first-use order. Faces and
// lines that name a vertex that does not exist are skipped and counted.
#include "methods/converters/InventorTextWriter.h"

#include <istream>
#include <vector>

struct ObjReadResult {
    std::vector<ConverterGroup> groups;
    int skippedElements = 0;
};

ObjReadResult readObj(std::istream& in);
