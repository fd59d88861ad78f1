#pragma once
// Kits follow the program's global scene fields (switches, "time") through field connections.
// These helpers make such a connection by the global field's name.
class SoField;

// Connects `field` from the global field of that name, dropping an earlier connection of
// `field`. False (and `field` left unconnected) when no such global field exists.
bool connectFromGlobalField(SoField& field, const char* globalName);

// The global field of that name, or null.
SoField* globalField(const char* globalName);
