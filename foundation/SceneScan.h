#pragma once
// Walks a binary scene the way the scene library's reader will, without building a node, before
// the library is given the bytes. The library trusts every count, length and name of a binary
// scene while it reads: a field count beyond the bytes makes it allocate (or overrun) whatever
// the count says, a negative one throws std::bad_alloc, a huge one keeps it reading for minutes.
// The scanner checks each count and string length against the bytes left and sane limits, each
// node and field name against the types the library knows, each part of a node kit against its
// catalogue, each vertex count of a face or strip set (3 or more), and finds where the scene
// ends, so that a scene embedded in a larger file is known by its extent without being read.
//
// What it accepts, the library reads with the same steps and ends at the same byte. It refuses
// some rare forms the library would read (routes, engines typed in the file, nodes that pull in
// other files, binary scenes of the older versions 1.0 and 2.0): none of them is written by this
// program or by the scene library's writer for the scenes this program makes.
//
// Needs the scene library initialised and every node class of the program registered.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class SceneScanExtent {
    FirstNode,  // one node, as the library's single-node read takes it (a case file's scene block)
    Whole,      // every node up to the end, as a whole scene file is read
};

// A field of many values that the library reads one 4-byte word at a time (integers and single
// floats, alone or as vectors and colours): where its count word lies and how many words follow.
struct SceneWordRun {
    size_t countAt = 0;
    int32_t count = 0;
    size_t words = 0;
};

// A name the scene library's writer gives a node without a name that it writes more than once
// ("_+N", or "+N"), at one of its definitions or references: where the name's string lies, and
// the slot the reader may be given in its place. A slot is free again once the last reference to
// its definition has been read, so the slots of a scene of many such nodes are few: every name
// the library reads stays in its table of names for good, and each later name looked up there
// walks past them. A node read under a slot gets no name, as one written under such a name ends
// up once the reference-only names are cleared.
struct SceneReference {
    size_t at = 0;
    uint32_t slot = 0;
};

struct SceneScan {
    bool ok = false;
    // The bytes the library reads for the scene, the header included.
    size_t end = 0;
    // What is wrong, with the byte where it was found, when not ok.
    std::string fault;
    // The fields of at least kMinSceneWordRun values of those kinds, in the order of their bytes.
    std::vector<SceneWordRun> wordRuns;
    // Every definition of and reference to a writer's name, in the order of their bytes.
    std::vector<SceneReference> references;
};

// The name the reader is given for a slot: "+" and its number, which names no node.
std::string sceneReferenceSlotName(uint32_t slot);

constexpr int32_t kMinSceneWordRun = 16;

// True when the bytes begin with the header of a binary scene (any version the library knows).
bool isBinaryScene(const void* bytes, size_t size);

// Scans a binary scene. Bytes that do not begin with a binary scene header are refused. The
// progress, when given, is told the part of the bytes scanned (0 to 1) every so often.
SceneScan scanBinaryScene(const void* bytes, size_t size, SceneScanExtent extent,
                          const std::function<void(double)>& progress = {});
