#pragma once
// What the sweeps of the help tests share: a home and data root of the test's own with the
// shipped language table, the program's dialog layers, the help pages of the build's root folder,
// messages answered as a careful user answers them (No to every question, so nothing is deleted
// or replaced), and the judgement at the end: every F1 found its section, or, with
// VELDRA_HELP_CONTROL_TABLE set, the rows of the pages swept written into that control table.
#include "app/ProgramLayers.h"
#include "app/api/DialogRegistry.h"
#include "app/api/tests/FakeShellServices.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ContextHelp.h"
#include "help/tests/DialogSweep.h"
#include "platform/ApplicationProfile.h"
#include "platform/Environment.h"

#include <QApplication>
#include <QDialog>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace helptest {

// The program's dialog layers, once for the test program.
inline void installProgramLayersOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    installProgramLayers();
}

inline std::string builtHelpFolder()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Help/";
}

// Messages recorded; every question answered No (or Cancel), every notice OK.
class CarefulAnswers : public MessageSink {
public:
    CarefulAnswers() : previous_(setMessageSink(this)) {}
    ~CarefulAnswers() override { setMessageSink(previous_); }
    MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&) override
    {
        texts.push_back(text);
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
        case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
        }
        return MsgAnswer::Cancel;
    }
    std::string lastText() const { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;

private:
    MessageSink* previous_;
};

class SweepFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        installProgramLayersOnce();
        platform::setApplicationProfilePath(environment.file("VELDRA.ini"));
        previousFolder_ = setContextHelpFolder(builtHelpFolder());
        sweep = std::make_unique<DialogSweep>();
        // Print writes a file and ends nothing; a question (Delete) is answered No.
        sweep->leaveButtons = {"OK", "Cancel", "Apply", "Close", "Print", "Done", "Exit"};
    }
    void TearDown() override
    {
        sweep.reset();
        setContextHelpFolder(previousFolder_);
        platform::setApplicationProfilePath(std::string());
    }

    // A copy of the shipped sample case in the test's home.
    std::string copySample()
    {
        const std::string copy = environment.file("Crossing.qel");
        std::error_code ec;
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   copy, std::filesystem::copy_options::overwrite_existing, ec);
        return copy;
    }

    // Makes a dialog of the shell as its command does and runs it; the sweep answers it.
    template <typename Dialog, typename... Arguments>
    void open(Arguments&&... arguments)
    {
        Dialog dialog(std::forward<Arguments>(arguments)..., QApplication::activeWindow());
        if constexpr (std::is_base_of_v<QDialog, Dialog>)
            dialog.exec();
        else
            dialog.show();
        ASSERT_TRUE(sweep->settle());
    }

    // Opens a window again while its last opening pressed a button not pressed before (a window
    // whose buttons close it: one button an opening).
    template <typename Opener>
    void untilEveryButton(Opener opener)
    {
        for (int round = 0; round < 60; ++round) {
            const int before = sweep->pressCount();
            opener();
            ASSERT_TRUE(sweep->settle());
            if (sweep->pressCount() == before)
                return;
        }
    }

    // Every F1 found its section; or the rows go to the control table.
    void judge()
    {
        ASSERT_TRUE(sweep->settle());
        const std::string table = platform::getEnv("VELDRA_HELP_CONTROL_TABLE").value_or("");
        if (!table.empty()) {
            ASSERT_TRUE(writeControlTable(table, sweep->rows()));
            return;
        }
        std::string failures;
        for (const std::string& failure : sweep->failures())
            failures += failure + "\n";
        EXPECT_TRUE(sweep->failures().empty()) << sweep->failures().size() << " controls:\n" << failures;
        EXPECT_GT(sweep->windowCount(), 0);
    }

    apptest::AppEnvironment environment;
    apptest::ShippedLanguage language;
    CarefulAnswers messages;
    std::unique_ptr<DialogSweep> sweep;

private:
    std::string previousFolder_;
};

}  // namespace helptest
