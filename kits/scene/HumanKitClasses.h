#pragma once
// Registers the human kits: every class of ours goes through the one registry, so this is
// initKitClasses under the name the human list already calls.
void initHumanKitClasses();
