#pragma once
// Result windows that folders above the results bring (the damage windows). A folder adds, at
// start-up, what installs its makers; the view runs every one of them when it installs its own
// makers, over itself as the windows' host, so that the folder's makers replace the common
// window of their kinds. made runs after every window made (the view counts its windows).
#include <functional>
#include <string>

class ResultWindowHost;

using ResultWindowMakerInstaller = std::function<void(ResultWindowHost& host, const std::function<void()>& made)>;

// A later installer of the same name replaces the earlier one; an empty one removes it.
void addResultWindowMakerInstaller(const std::string& name, ResultWindowMakerInstaller installer);
void removeResultWindowMakerInstaller(const std::string& name);
bool hasResultWindowMakerInstaller(const std::string& name);

// The name the damage studio's window is added under: whether it is added says whether the
// program offers the damage studio.
constexpr const char* kDamageStudioWindows = "damage/studio";
// Runs the installers in the order they were added.
void installAddedResultWindowMakers(ResultWindowHost& host, const std::function<void()>& made);
