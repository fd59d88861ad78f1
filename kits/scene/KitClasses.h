#pragma once
// The one place that registers every kit class of ours with the scene-graph type system,
// parents first. It starts the scene graph when nobody has (with loading of unknown node
// types from shared libraries switched off). Safe to call more than once.
void initKitClasses();
