// Asking a method for its header without an event: the stand-ins answer with the words of their
// kind; a method that is missing, or that never joins, gives no answer and holds nothing up.
#include "calc/MethodHeaderProbe.h"
#include "foundation/MessageBox.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "calc/tests/LinkTestSupport.h"

using namespace link_test;

namespace {

MethodHeaderProbe::Settings standIns()
{
    MethodHeaderProbe::Settings settings;
    settings.methodsFolder = kMethodsFolder;
    return settings;
}

}  // namespace

TEST(MethodHeaderProbe, AStandInAnswersWithTheWordsOfItsKind)
{
    MessageRecorder boxes;
    const struct {
        const char* method;
        int32_t simulation, torvex;
    } cases[] = {{"TALVEC", 1, 1}, {"TALVEC4", 1, 1}, {"MORDEX", 0, 0}};
    for (const auto& c : cases) {
        CALC_HEADER header;
        ASSERT_TRUE(MethodHeaderProbe::askMethod(c.method, standIns(), header, [] { return true; })) << c.method;
        EXPECT_STREQ(header.methodText1, c.method);
        EXPECT_EQ(header.word(CALC_HEADER::hasCalcOptions), 1) << c.method;
        EXPECT_EQ(header.word(CALC_HEADER::isSimulation), c.simulation) << c.method;
        EXPECT_EQ(header.word(CALC_HEADER::acceptsTorvex), c.torvex) << c.method;
        EXPECT_EQ(header.numObjectEntries, 0) << "no event, no object units";
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.lastText();
}

TEST(MethodHeaderProbe, AnAskRunsOnItsOwnAndIsAnsweredOnce)
{
    MethodHeaderProbe probe;
    std::mutex mutex;
    std::condition_variable answered;
    int answers = 0;
    probe.setAnswerListener([&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++answers;
        answered.notify_all();
    });
    probe.ask("TALVEC", standIns());
    probe.ask("TALVEC", standIns());  // asked already: no second ask
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(answered.wait_for(lock, std::chrono::milliseconds(kSignalWaitMs), [&] { return answers > 0; }));
    }
    CALC_HEADER header;
    ASSERT_TRUE(probe.answer(kMethodsFolder, "TALVEC", header));
    EXPECT_EQ(header.word(CALC_HEADER::acceptsTorvex), 1);
    EXPECT_FALSE(probe.asking(kMethodsFolder, "TALVEC"));
    EXPECT_FALSE(probe.answer(kMethodsFolder, "MORDEX", header)) << "never asked";
    EXPECT_FALSE(probe.answer("/elsewhere/", "TALVEC", header)) << "asked in another folder only";
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(answers, 1);
}

// A method program that is missing, is no program, or never joins the channel gives no header,
// says nothing, and the ask of one that hangs ends when the probe goes.
TEST(MethodHeaderProbe, AMethodThatDoesNotAnswerGivesNoHeaderAndHoldsNothingUp)
{
    MessageRecorder boxes;
    TempDir folder;
    const std::string methods = folder.path() + "/";
    {
        std::ofstream script(methods + "SLEEPER");
        script << "#!/bin/sh\nexec sleep 600\n";
    }
    std::filesystem::permissions(methods + "SLEEPER", std::filesystem::perms::owner_all);
    std::ofstream(methods + "NOTAPROGRAM") << "text";
    MethodHeaderProbe::Settings settings;
    settings.methodsFolder = methods;
    settings.handshakeMs = 300;
    CALC_HEADER header;
    for (const char* method : {"MISSING", "NOTAPROGRAM", "SLEEPER", "../SLEEPER"})
        EXPECT_FALSE(MethodHeaderProbe::askMethod(method, settings, header, [] { return true; })) << method;

    // Asked with the program's own bounds, the sleeper would be waited for long: the ask returns
    // at once, and the probe going ends it.
    settings.handshakeMs = 600000;
    {
        MethodHeaderProbe probe;
        probe.ask("SLEEPER", settings);
        EXPECT_TRUE(probe.asking(methods, "SLEEPER"));
        EXPECT_FALSE(probe.answer(methods, "SLEEPER", header));
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.lastText();
}
