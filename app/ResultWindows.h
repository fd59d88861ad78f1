#pragma once
// What the view does with the open result windows as a whole: activating one, showing them by
// mode, clearing their animations, reloading damage-studio windows. The windows and their seven
// lists are results/windows/ResultWindowRegistry.h.
#include "results/windows/ResultWindowRegistry.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// The window with the id: put back on the screen when its left edge is off it (putOnScreen),
// with the flag set renamed (a non-empty name) and raised. Its kind, 0 when no window has the id.
int activateResultWindow(const ResultWindowRegistry& windows, int32_t id, const std::string& name, int flag,
                         const std::function<void(QWidget*)>& putOnScreen = nullptr);

// Shows every result window in playback mode and hides them otherwise; trajectory, graphic
// report and damage profile windows rebuild their scene and damage-studio windows refresh before they are shown.
// noTrajectoryWindow runs when there is no trajectory window (the playback buttons go off).
void showResultWindowsForMode(const ResultWindowRegistry& windows, bool playback,
                              const std::function<void()>& noTrajectoryWindow);

// Playback mode: the animation data of the Video Creator windows' scene kits and, for every
// trajectory window, of its own scene kit and its event's.
void clearResultWindowAnimations(const ResultWindowRegistry& windows);

// Every damage-studio window that shows the event with the id reads its data again.
void reloadDamageStudioWindows(const ResultWindowRegistry& windows, int32_t eventId);

// An event was renamed: every text, graphic, trajectory, variable-output and damage-profile
// window renews its title when it is next activated.
void requestResultWindowTitleRenewal(const ResultWindowRegistry& windows);

// The result-window kinds whose print is rendered offscreen on white.
bool isOffscreenPrintKind(int kind);
