#pragma once
// Registers the human kits with the scene-graph type system, parents first. Safe to call
// more than once; the scene graph must be initialised.
void initHumanKitClasses();
