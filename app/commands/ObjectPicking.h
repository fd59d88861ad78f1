#pragma once
// The clicks in the view: what a picked path holds (the part a click landed on, the kit of a type
// above it). The view's selection root has one callback that ObjectCommands dispatches on the
// callback of the mode (ObjectPicking.cpp).
#include <initializer_list>

class SoNode;
class SoPath;
class SoType;

// Any node of the path that is of the type (searching from the tail when fromTail).
SoNode* nodeOfType(const SoPath* path, SoType type, bool fromTail = true);

// The part a click landed on: the nearest node to the picked shape that carries a name or
// is one of the kits of the given types (a click reaches the shape inside the part's kit).
SoNode* clickedPart(const SoPath* path, std::initializer_list<const char*> kitTypes = {});
