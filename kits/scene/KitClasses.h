#pragma once
// The one place that registers every class of ours (kits, engines, shapes, the selection, the
// manipulator, draggers) with the scene-graph type system, in one fixed order with each parent
// before its children. It starts the scene graph and its interaction classes when nobody has
// (with loading of unknown node types from shared libraries switched off). Safe to call more
// than once.
#include <cstddef>

void initKitClasses();

struct KitClassEntry {
    // The registered type name, the class's own name.
    const char* name;
    // The registered parent type name.
    const char* parent;
    // Registers the class once; null while the class is not part of the program yet.
    void (*registerClass)();
};

// A class of a folder the kits may not depend on (the damage displays) is handed in by that folder
// at start-up, before the first kit of it is built; registered at once when the scene graph has
// started. False when the table has no such class.
bool setKitClassRegistration(const char* name, void (*registerClass)());

// Every class in registration order.
const KitClassEntry* kitClassTable(size_t& count);
