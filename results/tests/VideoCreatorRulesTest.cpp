// The Video Creator's rules: the viewer frame fitted to a video size, the trajectory windows its
// table lists, the time cells of its table, the times every event gets back on closing, and the
// audit trail's rows and lines.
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

TEST(VideoCreatorRules, TimeCellsOfTheTable)
{
    using Refusal = SyncTimeEdit::Refusal;
    using Cells = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* what;
        int column;
        double shift, start, end;  // what the row's cells hold after the edit
        float enteredStart, enteredEnd;
        Refusal refusal;
        double rangeMin, rangeMax;
        Cells cells;
        std::optional<float> start_, end_;
    };
    // An event of 2 s shown whole (Dt 0, Ts 0, Te 2) unless the case says otherwise.
    const Case cases[] = {
        {"an end beyond the event: the end shown before comes back", kSyncEndColumn, 0, 0, 2.5, 0, 2,
         Refusal::EndOutOfRange, 0, 2, {{kSyncEndColumn, " 2.0000"}}, {}, {}},
        {"an end inside the event", kSyncEndColumn, 0, 0, 1.5, 0, 2, Refusal::None, 0, 0, {}, {}, 1.5f},
        {"an end before the start", kSyncEndColumn, 0, 1, 0.5, 1, 2, Refusal::EndOutOfRange, 1, 2,
         {{kSyncEndColumn, " 2.0000"}}, {}, {}},
        {"the end shown before no longer fits: the shifted event's end", kSyncEndColumn, 0.5, 0.5, 9, 0.5, 3,
         Refusal::EndOutOfRange, 0.5, 2.5, {{kSyncEndColumn, " 2.5000"}}, {}, {}},
        {"a start before the shift: the start shown before comes back", kSyncStartColumn, 0.5, 0.2, 2, 0.5, 2,
         Refusal::StartOutOfRange, 0.5, 2, {{kSyncStartColumn, " 0.5000"}}, {}, {}},
        {"a start after the end", kSyncStartColumn, 0, 2.5, 2, 0, 2, Refusal::StartOutOfRange, 0, 2,
         {{kSyncStartColumn, " 0.0000"}}, {}, {}},
        {"a start inside", kSyncStartColumn, 0.5, 1, 2, 0.5, 2, Refusal::None, 0, 0, {}, 1.0f, {}},
        {"a shift moves the whole window", kSyncShiftColumn, 0.5, 0, 2, 0, 2, Refusal::None, 0, 0,
         {{kSyncStartColumn, " 0.5000"}, {kSyncEndColumn, " 2.5000"}}, 0.5f, 2.5f},
        {"a shift keeps a part window inside the shifted event", kSyncShiftColumn, 0.5, 0.2, 1, 0.2, 1, Refusal::None,
         0, 0, {{kSyncStartColumn, " 0.5000"}, {kSyncEndColumn, " 1.0000"}}, 0.5f, 1.0f},
        {"a shift past the window: the start with the old width", kSyncShiftColumn, 1.5, 0.5, 1, 0.5, 1,
         Refusal::None, 0, 0, {{kSyncStartColumn, " 1.5000"}, {kSyncEndColumn, " 2.0000"}}, 1.5f, 2.0f},
        {"a negative shift", kSyncShiftColumn, -1, 0, 2, 0, 2, Refusal::NegativeShift, 0, 0,
         {{kSyncShiftColumn, "0.0000"}}, {}, {}},
        {"a start edited in a row whose shift is negative", kSyncStartColumn, -1, 0, 2, 0, 2, Refusal::NegativeShift,
         0, 0, {{kSyncShiftColumn, "0.0000"}}, {}, {}},
    };
    for (const Case& c : cases) {
        const SyncTimeEdit edit = syncTimeEdit(c.column, c.shift, c.start, c.end, 2.0f, c.enteredStart, c.enteredEnd);
        EXPECT_EQ(edit.refusal, c.refusal) << c.what;
        if (c.refusal == Refusal::StartOutOfRange || c.refusal == Refusal::EndOutOfRange) {
            EXPECT_NEAR(edit.rangeMin, c.rangeMin, 1e-9) << c.what;
            EXPECT_NEAR(edit.rangeMax, c.rangeMax, 1e-9) << c.what;
        }
        EXPECT_EQ(edit.cells, c.cells) << c.what;
        EXPECT_EQ(edit.start, c.start_) << c.what;
        EXPECT_EQ(edit.end, c.end_) << c.what;
    }
}
