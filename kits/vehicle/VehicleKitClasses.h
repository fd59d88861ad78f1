#pragma once
// Registers the vehicle kits with the scene-graph type system, parents first, in the order of
// the program's registration table. The kits they build on (display and scene kits, engines)
// must be registered before: initKitClasses does both. Safe to call more than once.
void initVehicleKitClasses();
