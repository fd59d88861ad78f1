/*
 * Keeps a per-thread depth of nested read scopes and one hook list shared by all threads.
 */
#include "foundation/SceneReadScope.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

thread_local int t_depth = 0;

std::mutex& hooksLock()
{
    // Made on first call, so static initialisers in other files can add hooks safely.
    static std::mutex lock;
    return lock;
}

std::vector<void (*)()>& hooks()
{
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

SceneReadScope::SceneReadScope()
{
    ++t_depth;
}

SceneReadScope::~SceneReadScope()
{
    if (t_depth > 1) {
        --t_depth;
        return;
    }
    // The kits completed now are made outside any read.
    t_depth = 0;
    // Hooks run from a copy, after unlocking: one that adds a hook would otherwise deadlock.
    std::vector<void (*)()> run;
    {
        std::lock_guard<std::mutex> guard(hooksLock());
        run = hooks();
    }
    for (auto hook : run)
        hook();
}

bool SceneReadScope::reading()
{
    return t_depth > 0;
}

void addSceneReadEndHook(void (*hook)())
{
    // Held across search and insertion, so two threads cannot both append the same hook.
    std::lock_guard<std::mutex> guard(hooksLock());
    if (std::find(hooks().begin(), hooks().end(), hook) == hooks().end())
        hooks().push_back(hook);
}
