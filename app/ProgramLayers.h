#pragma once
// The dialog layers of the subsystems beyond the shell, one line each (app/api/README.md), as the
// program brings them in: for app/main.cpp and the tests that open every window of the program.
#include "damage/windows/DamageLayer.h"
#include "editor3d/viewers/Editor3dLayer.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "environment/EnvironmentLayer.h"
#include "events/driver/DriverLayer.h"
#include "events/methods/EventLayer.h"
#include "events/setup/ContactLayer.h"
#include "events/setup/PlacingLayer.h"
#include "events/setup/PulseLayer.h"

inline void installProgramLayers()
{
    installEventDialogs();
    installDriverDialogs();
    installPulseDialogs();
    installEnvironmentDialogs();
    installVehicleEditorDialogs();
    installPlacingDialogs();
    installContactDialogs();
    installEditor3dDialogs();
    installChassisDialogs();
    installTireDialogs();
    installDamageLayer();
    installHumanEditorDialogs();
    installBrakeDialogs();
}
