#pragma once
// The table of names the scene library keeps for every name it makes (of node types, fields,
// enumeration values and the names the writer gives shared nodes, "_+0", "_+1", ...). The
// library's own table has a fixed number of buckets and never lets a name go: once a large scene
// has been written or read, every later lookup of a name, and every name the library makes for
// itself, walks a long chain of the names made before, and a scene written or read afterwards
// takes many times as long. The program gives the library a table of its own that grows with its
// names: the library looks its names up through two functions of its interface, which the
// program's own definitions take the place of (the library calls them through its table of
// entry points). Names are kept for good, as the library keeps them.
#include <cstddef>

// Whether the scene library's names come from the program's table (its own otherwise, where the
// library does not call the two functions through its table of entry points).
bool sceneNamesFromProgramTable();
// The number of names in the program's table.
size_t sceneNameCount();
