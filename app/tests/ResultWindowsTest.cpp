// The result-window lists of the view: their order, finding a window by its node id, showing
// them by mode, the damage-studio reload of one event, and the kinds printed offscreen.
#include "app/ResultWindows.h"
#include "app/tests/AppTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FakeWindow : public PrintableResultWindow {
public:
    FakeWindow(int32_t id, int kind, CalcNode* event = nullptr) : id_(id), kind_(kind), event_(event) {}
    int kind() const override { return kind_; }
    CalcNode* reportEvent() const override { return event_; }
    int32_t windowId() const override { return id_; }
    std::string name() const override { return name_; }
    void setName(const std::string& name) override { name_ = name; }
    QWidget* widget() const override { return const_cast<QWidget*>(&widget_); }
    void rebuildScene() override { ++rebuilds; }
    void setPlaybackShown(bool shown) override { playbackShown.push_back(shown); }
    void refresh() override { ++refreshes; }
    void reloadDamageStudio() override { ++reloads; }

    int rebuilds = 0, refreshes = 0, reloads = 0;
    std::vector<bool> playbackShown;
    QWidget widget_;

private:
    int32_t id_;
    int kind_;
    CalcNode* event_;
    std::string name_ = "Original";
};

class ResultWindowsTest : public ::testing::Test {
protected:
    FakeWindow trajectory {0x100, 2}, text {0x200, 8}, scene {0x300, 14}, variables {0x400, 16},
        profile {0x500, 15}, studio {0x600, 19}, video {0x700, 18};
    ResultWindowRegistry windows;

    void registerAll()
    {
        // Registered out of list order: the lists keep their own order.
        windows.add(ResultList::VideoCreator, &video);
        windows.add(ResultList::DamageStudio, &studio);
        windows.add(ResultList::DamageProfile, &profile);
        windows.add(ResultList::VariableOutput, &variables);
        windows.add(ResultList::SceneReport, &scene);
        windows.add(ResultList::TextReport, &text);
        windows.add(ResultList::Trajectory, &trajectory);
    }
};

}  // namespace

TEST_F(ResultWindowsTest, ListsKeepTheirOrderAndAWindowIsRegisteredOnce)
{
    registerAll();
    windows.add(ResultList::TextReport, &text);
    windows.add(ResultList::SceneReport, &text);
    const std::vector<PrintableResultWindow*> expected {&trajectory, &text, &scene, &variables, &profile, &studio, &video};
    EXPECT_EQ(windows.all(), expected);
    windows.remove(&scene);
    EXPECT_FALSE(windows.contains(&scene));
    EXPECT_TRUE(windows.list(ResultList::SceneReport).empty());
    windows.clear();
    EXPECT_TRUE(windows.empty());
}

TEST_F(ResultWindowsTest, ActivatingFindsTheFirstWindowWithTheIdInListOrder)
{
    registerAll();
    FakeWindow sameIdLater(0x200, 19);
    windows.add(ResultList::DamageStudio, &sameIdLater);
    struct Case {
        int32_t id;
        int expectedKind;
    };
    for (const Case& c : {Case {0x100, 2}, Case {0x200, 8}, Case {0x600, 19}, Case {0x700, 18}, Case {0x999, 0}, Case {0, 0}})
        EXPECT_EQ(activateResultWindow(windows, c.id, "", 0), c.expectedKind) << std::hex << c.id;
}

TEST_F(ResultWindowsTest, TheFlagRenamesOnlyWithANameAndAWindowOffTheScreenIsPutBack)
{
    registerAll();
    std::vector<QWidget*> putBack;
    auto onScreen = [&](QWidget* widget) { putBack.push_back(widget); };

    EXPECT_EQ(activateResultWindow(windows, 0x200, "", 1, onScreen), 8);
    EXPECT_EQ(text.name(), "Original");
    EXPECT_EQ(activateResultWindow(windows, 0x200, "Messages : Crash", 0, onScreen), 8);
    EXPECT_EQ(text.name(), "Original") << "no flag, no rename";
    EXPECT_EQ(activateResultWindow(windows, 0x200, "Messages : Crash", 1, onScreen), 8);
    EXPECT_EQ(text.name(), "Messages : Crash");
    EXPECT_TRUE(putBack.empty());

    scene.widget_.move(-4000, 10);
    EXPECT_EQ(activateResultWindow(windows, 0x300, "", 0, onScreen), 14);
    scene.widget_.move(100000, 10);
    EXPECT_EQ(activateResultWindow(windows, 0x300, "", 0, onScreen), 14);
    EXPECT_EQ(putBack, (std::vector<QWidget*> {&scene.widget_, &scene.widget_}));
}

TEST_F(ResultWindowsTest, PlaybackShowsEveryWindowAfterRebuildingAndOtherModesHideThem)
{
    registerAll();
    int noTrajectory = 0;
    showResultWindowsForMode(windows, true, [&] { ++noTrajectory; });
    for (FakeWindow* window : {&trajectory, &text, &scene, &variables, &profile, &studio, &video})
        EXPECT_TRUE(window->widget_.isVisible()) << window->kind();
    EXPECT_EQ(trajectory.rebuilds, 1);
    EXPECT_EQ(profile.rebuilds, 1);
    EXPECT_EQ(studio.refreshes, 1);
    EXPECT_EQ(scene.rebuilds, 1) << "graphic reports take their event's records again";
    EXPECT_EQ(text.rebuilds + video.rebuilds, 0);
    EXPECT_EQ(noTrajectory, 0);

    showResultWindowsForMode(windows, false, [&] { ++noTrajectory; });
    for (FakeWindow* window : {&trajectory, &text, &scene, &variables, &profile, &studio, &video})
        EXPECT_FALSE(window->widget_.isVisible()) << window->kind();
    EXPECT_EQ(trajectory.rebuilds, 1) << "hiding rebuilds nothing";
    EXPECT_EQ(studio.refreshes, 1);
    EXPECT_EQ(trajectory.playbackShown, (std::vector<bool> {true, false}));

    windows.remove(&trajectory);
    showResultWindowsForMode(windows, false, [&] { ++noTrajectory; });
    EXPECT_EQ(noTrajectory, 1) << "without a trajectory window the playback buttons go off";
}

TEST_F(ResultWindowsTest, OnlyTheDamageStudioWindowsOfTheEventReload)
{
    CalcManager events;
    auto* crash = new CalcNode(&events);
    auto* other = new CalcNode(&events);
    const int32_t crashId = events.addEvent(crash);
    events.addEvent(other);
    FakeWindow first(1, 19, crash), second(2, 19, other), third(3, 19, crash), none(4, 19), report(5, 8, crash);
    for (FakeWindow* window : {&first, &second, &third, &none})
        windows.add(ResultList::DamageStudio, window);
    windows.add(ResultList::TextReport, &report);
    reloadDamageStudioWindows(windows, crashId);
    EXPECT_EQ(first.reloads, 1);
    EXPECT_EQ(second.reloads, 0);
    EXPECT_EQ(third.reloads, 1);
    EXPECT_EQ(none.reloads, 0);
    EXPECT_EQ(report.reloads, 0);
}

TEST_F(ResultWindowsTest, ARenamedEventFlagsTheTitlesOfEveryKindButDamageStudioAndVideoCreator)
{
    registerAll();
    requestResultWindowTitleRenewal(windows);
    for (FakeWindow* flagged : {&trajectory, &text, &scene, &variables, &profile})
        EXPECT_TRUE(flagged->titleNeedsRenewal) << flagged->windowId();
    EXPECT_FALSE(studio.titleNeedsRenewal);
    EXPECT_FALSE(video.titleNeedsRenewal);
}

TEST(ResultWindowKinds, PicturesOfTheseKindsAreRenderedOffscreen)
{
    for (int kind = -1; kind <= 25; ++kind) {
        const bool expected = kind == 2 || kind == 9 || kind == 10 || kind == 14 || kind == 15 || kind == 18 || kind == 19;
        EXPECT_EQ(isOffscreenPrintKind(kind), expected) << kind;
    }
}
