// The Video Creator's rules: the viewer frame fitted to a video size, the trajectory windows its
// table lists, the times every event gets back on closing, and the audit trail's rows and lines.
#include "results/VideoCreatorRules.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

using namespace resultstest;

TEST(VideoCreatorRules, FrameFit)
{
    const FrameRect full {10, 10, 810, 410};  // 800 x 400
    struct Case {
        int w, h;
        FrameRect expected;
    };
    const std::vector<Case> cases = {
        {0, 480, full},                      // no size: the full rectangle
        {720, 0, full},
        {400, 400, {210, 10, 610, 410}},     // taller than the frame: full height, centred across
        {1600, 400, {10, 110, 810, 310}},    // wider: full width, centred up and down
        {1280, 720, {54, 10, 765, 410}},
        {800, 400, full},
    };
    for (const Case& c : cases) {
        const FrameRect r = fitFrame(full, c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << " x " << c.h << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

namespace {

struct AuditCase : ResultsCase {
    AuditCase() { events->removeNode(event->id()); }
    CalcNode& playedEvent(const char* name, float dt, float end, std::vector<int32_t> vehicles)
    {
        CalcNode& e = *newEvent();
        std::snprintf(e.eventName, sizeof e.eventName, "%s", name);
        e.report.setTimes(dt, 0, end);
        for (int32_t id : vehicles)
            addVehicle(e, id);
        windowIds.push_back(manager->addResultNode(std::make_unique<PreviewNode>(manager, 15, e.id())));
        return e;
    }
    PlaybackNode& node()
    {
        auto owned = std::make_unique<PlaybackNode>(manager);
        PlaybackNode& n = *owned;
        for (int32_t id : windowIds)
            n.windows.ids[n.windows.count++] = id;
        manager->addResultNode(std::move(owned));
        return n;
    }
    MessageRecorder messages;
    std::vector<int32_t> windowIds;
};

}  // namespace

// Only trajectory windows are listed, the first of each event, at most ten.
TEST(VideoCreatorRules, ListedWindows)
{
    ShippedLanguage language;
    AuditCase c;
    CalcNode& one = c.playedEvent("One", 0, 5, {});
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 0, one.id()));
    c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 15, one.id()));
    for (int i = 0; i < 11; ++i)
        c.playedEvent("More", 0, 5, {});
    const auto rows = listTrajectoryRows(*c.manager);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].windowId, c.windowIds[0]);
    EXPECT_EQ(rows[1].windowId, c.windowIds[1]);
    EXPECT_EQ(rows[9].windowId, c.windowIds[9]);
}

// Rows by event in list order, then object, then time; an unticked event keeps its number but
// has no rows. Printed names are cut to 30 characters, times keep four decimals.
TEST(VideoCreatorRules, AuditTrail)
{
    ShippedLanguage language;
    AuditCase c;
    // Vehicle names hold 31 characters at most: the list shows them whole, the print cuts to 30.
    const std::string longName = "A very long name of a vehicle b";
    c.addCaseVehicle(0x5645001, "Car");
    c.addCaseVehicle(0x5645002, longName.c_str());
    c.playedEvent("Pre-impact", 0, 2, {0x5645001});
    c.playedEvent("Unticked", 0, 9, {0x5645001});
    c.playedEvent("Impact", 1.5f, 3, {0x5645001, 0x5645002});
    PlaybackNode& node = c.node();
    auto table = SyncTable::build(node, [](int row) { return row != 2; });
    const auto rows = auditRows(node, *table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].preview, "Preview #1");
    EXPECT_EQ(rows[0].eventName, "Pre-impact");
    EXPECT_EQ(rows[0].objectName, "Car");
    EXPECT_EQ(rows[0].start, " 0.0000");
    EXPECT_EQ(rows[0].end, " 1.5000");
    EXPECT_EQ(rows[1].preview, "Preview #3");
    EXPECT_EQ(rows[1].objectName, "Car");
    EXPECT_EQ(rows[1].start, " 1.5000");
    EXPECT_EQ(rows[1].end, " 4.5000");
    EXPECT_EQ(rows[2].objectName, longName);

    const auto lines = auditPrintLines(rows);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Preview Event Name                     Object Name                     startT(sec) endT(sec)");
    EXPECT_EQ(lines[1], "\n");
    EXPECT_EQ(lines[4].substr(0, 8), "   2    ");
    EXPECT_EQ(lines[4].substr(39, 31), longName.substr(0, 30) + " ");
    EXPECT_EQ(lines[4].substr(70), "      1.5000    4.5000");
}

// Closing gives every event of the case, listed or not, no shift and its own end.
TEST(VideoCreatorRules, ClosingRestoresEveryEventsTimes)
{
    ShippedLanguage language;
    AuditCase c;
    CalcNode& one = c.playedEvent("One", 2.5f, 4, {});
    CalcNode& other = *c.newEvent();
    other.report.setTimes(1, 1, 3);
    restoreNaturalPlaybackTimes(*c.events);
    for (CalcNode* e : {&one, &other}) {
        EXPECT_EQ(e->report.timeOffset(), 0.0f);
        EXPECT_EQ(e->report.beginTime(), 0.0f);
        EXPECT_EQ(e->report.endTime(), e->getEndTime());
    }
}
