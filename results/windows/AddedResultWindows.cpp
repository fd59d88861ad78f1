/*
 * Keeps one program-wide list of named installers, in the order they were added. Adding first
 * removes the entry of that name, so a replacement moves to the end and runs last.
 */
#include "results/windows/AddedResultWindows.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, ResultWindowMakerInstaller>>& installers()
{
    // Built on the first call, so an installer can be added even while other static objects are
    // still being initialised.
    static std::vector<std::pair<std::string, ResultWindowMakerInstaller>> list;
    return list;
}

}  // namespace

void addResultWindowMakerInstaller(const std::string& name, ResultWindowMakerInstaller installer)
{
    removeResultWindowMakerInstaller(name);
    if (installer)
        installers().emplace_back(name, std::move(installer));
}

void removeResultWindowMakerInstaller(const std::string& name)
{
    auto& list = installers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; }),
               list.end());
}

bool hasResultWindowMakerInstaller(const std::string& name)
{
    const auto& list = installers();
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
}

void installAddedResultWindowMakers(ResultWindowHost& host, const std::function<void()>& made)
{
    // An installer must not add or remove installers while it runs: that would invalidate this
    // loop's iterators.
    for (const auto& entry : installers())
        entry.second(host, made);
}
