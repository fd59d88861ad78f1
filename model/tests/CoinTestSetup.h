#pragma once
// The scene-graph kit for the tests of this program: started once, without loading node types
// from libraries, and finished when the program's tests are done.
#include <Inventor/SoDB.h>

#include <gtest/gtest.h>

#include <cstdlib>

class SceneKitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SoDB::init(); }
    void TearDown() override
    {
        if (SoDB::isInitialized())
            SoDB::finish();
    }
};

inline const bool sceneKitEnvironmentAdded = [] {
    setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    ::testing::AddGlobalTestEnvironment(new SceneKitEnvironment);
    return true;
}();

class SceneKitTest : public ::testing::Test {
protected:
    void SetUp() override { SoDB::init(); }
};
