#pragma once
// Starts the scene-graph kit once for the tests, without loading node types from libraries.
#include <Inventor/SoDB.h>

#include <cstdlib>

inline void startSceneKitForTests()
{
    static bool started = [] {
        setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
        SoDB::init();
        return true;
    }();
    (void)started;
}
