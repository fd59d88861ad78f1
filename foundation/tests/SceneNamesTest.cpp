// The scene library's names come from the program's table: one name for one text, whatever made
// it (the library's own types and fields, the writer's names of shared nodes, several threads at
// once), and a text looked at without being made is no name.
#include "foundation/SceneNames.h"

#include <Inventor/SbName.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCube.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

extern "C" const char* cc_namemap_peek_string(const char* name);

namespace {

TEST(SceneNames, EveryTextIsOneNameOfTheProgramsTable)
{
    SoDB::init();
    ASSERT_TRUE(sceneNamesFromProgramTable());
    // The library's own names are there: a type's name is the name of its text.
    EXPECT_EQ(SoCube::getClassTypeId().getName().getString(), SbName("Cube").getString());
    EXPECT_EQ(cc_namemap_peek_string("Cube"), SbName("Cube").getString());

    const size_t before = sceneNameCount();
    EXPECT_EQ(cc_namemap_peek_string("never made as a scene name"), nullptr);
    EXPECT_EQ(sceneNameCount(), before);
    // The writer's names of shared nodes (some made by earlier scenes of this program): each
    // made once, found again as the same name.
    std::vector<SbName> made;
    size_t fresh = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::string text = "_+" + std::to_string(i);
        fresh += cc_namemap_peek_string(text.c_str()) == nullptr;
        made.emplace_back(text.c_str());
    }
    EXPECT_GT(fresh, 40000u);
    EXPECT_EQ(sceneNameCount(), before + fresh);
    for (int i = 0; i < 50000; i += 997) {
        const std::string text = "_+" + std::to_string(i);
        EXPECT_EQ(SbName(text.c_str()).getString(), made[size_t(i)].getString());
        EXPECT_EQ(std::string(made[size_t(i)].getString()), text);
    }
    EXPECT_EQ(sceneNameCount(), before + fresh);
    EXPECT_EQ(SbName().getString(), SbName("").getString());
}

TEST(SceneNames, NamesMadeByThreadsAtOnceAreOneNameEach)
{
    SoDB::init();
    constexpr int kThreads = 4;
    constexpr int kNames = 2000;
    std::vector<std::vector<const char*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kNames; ++i)
                seen[size_t(t)].push_back(SbName(("threaded " + std::to_string(i)).c_str()).getString());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[size_t(t)], seen[0]);
}

}  // namespace
