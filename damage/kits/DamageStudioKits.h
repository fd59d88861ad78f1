#pragma once
// Hands the damage-studio kits to the program's class registry (kits/scene/KitClasses), which
// registers them with the others; called once at start-up and by tests before any kit is built.
void registerDamageStudioKits();
