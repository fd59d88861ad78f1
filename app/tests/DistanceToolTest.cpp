// The distance tool: which marker a click places or moves, the line's arithmetic, and the window
// with typed points, clicks, Cancel, reopening and a change of units.
#include "app/options/CDistanceToolDlg.h"
#include "app/tests/AppTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Colour = MarkerList::Colour;

// Builds a press whose ray hit the scene at the given point. A marker of -1 means the ray met no
// marker, so the rules must choose one; 0 or more names the marker that was hit.
MarkerPick press(float x, float y, float z, int marker = -1)
{
    return {MarkerPick::Kind::Press, true, {x, y, z}, marker};
}

// Pointer movement has no kind of its own here: it is Kind::Other, and it moves a marker only
// while a press holds one.
MarkerPick moveTo(float x, float y, float z)
{
    return {MarkerPick::Kind::Other, true, {x, y, z}, -1};
}

// The point is left at zero on purpose. A release must not move the held marker, and the position
// checks made after a release would catch it jumping to the origin.
MarkerPick release()
{
    return {MarkerPick::Kind::Release, true, {}, -1};
}

TEST(DistanceMeasure, LineBetweenTwoPoints)
{
    // Angles are in degrees here, though measureDistance returns radians. Azimuth is the direction
    // in the x-y plane, atan2(4, 3) = 53.13 for the first row. Zenith is the elevation above that
    // plane, so straight up is 90, and a drop of 1.414 over a horizontal length of 1.414 is -45.
    // Two equal points must give zeros, not NaN.
    struct Case {
        DistancePoint from, to;
        float dx, dy, dz, total, azimuthDeg, zenithDeg;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 3, 4, 0, 5, 53.130102f, 0},
        {{0, 0, 0}, {0, 0, 2}, 0, 0, 2, 2, 0, 90},
        {{1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 0, 0},
        {{2, 0, 0}, {0, 0, 0}, -2, 0, 0, 2, 180, 0},
        {{0, 0, 0}, {1, 1, -1.41421356f}, 1, 1, -1.41421356f, 2, 45, -45},
    };
    for (const Case& c : cases) {
        const DistanceResult r = measureDistance(c.from, c.to);
        EXPECT_FLOAT_EQ(r.dx, c.dx);
        EXPECT_FLOAT_EQ(r.dy, c.dy);
        EXPECT_FLOAT_EQ(r.dz, c.dz);
        EXPECT_NEAR(r.total, c.total, 1e-5);
        EXPECT_NEAR(r.azimuth * 180 / M_PI, c.azimuthDeg, 1e-4);
        EXPECT_NEAR(r.zenith * 180 / M_PI, c.zenithDeg, 1e-4);
    }
}

TEST(DistanceMeasure, ClicksPlaceAndMoveTheMarkers)
{
    MarkerList markers;
    // The rules object carries the drag from one pick to the next in currentMarker: the index of
    // the held marker, or -1 for none. Picks must therefore go through the same object in order.
    DistanceToolRules rules;
    bool changed = false;
    // The first click places the green "from" marker, the second the red "to" marker.
    EXPECT_TRUE(rules.handlePick(markers, press(1, 0, 0), changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(markers.getNumMarkers(), 1);
    EXPECT_EQ(markers.colour(0), Colour::Green);
    EXPECT_EQ(rules.currentMarker, 0);
    EXPECT_TRUE(rules.handlePick(markers, release(), changed));
    EXPECT_EQ(rules.currentMarker, -1);
    rules.handlePick(markers, press(9, 0, 0), changed);
    ASSERT_EQ(markers.getNumMarkers(), 2);
    EXPECT_EQ(markers.colour(1), Colour::Red);
    rules.handlePick(markers, release(), changed);

    // Later clicks move the nearer marker; exactly between them, the green one.
    struct Case {
        DistancePoint at;
        int moved;
    };
    // Squared distances to green at x = 1 and red at x = 9: (8, 1, 0) gives 50 and 2, so red
    // moves; (2, -1, 0) gives 2 and 50, so green moves; (5, 0, 0) gives 16 for both, and the tie
    // goes to green.
    for (const Case& c : {Case {{8, 1, 0}, 1}, Case {{2, -1, 0}, 0}, Case {{5, 0, 0}, 0}}) {
        // Each round moves a marker, so both are put back first; otherwise the next distances
        // would start from the last click.
        markers.setMarkerPosition(0, {1, 0, 0});
        markers.setMarkerPosition(1, {9, 0, 0});
        rules.handlePick(markers, press(c.at.x, c.at.y, c.at.z), changed);
        rules.handlePick(markers, release(), changed);
        EXPECT_TRUE(markers.getMarkerPosition(c.moved) == c.at) << c.at.x;
        EXPECT_EQ(markers.getNumMarkers(), 2);
    }
    // With both markers on one spot every click moves the green one.
    markers.setMarkerPosition(0, {4, 4, 4});
    markers.setMarkerPosition(1, {4, 4, 4});
    EXPECT_EQ(DistanceToolRules::targetMarker(markers, {4.1f, 4, 4}), 0);
    EXPECT_EQ(DistanceToolRules::targetMarker(markers, {100, 0, 0}), 0);
}

TEST(DistanceMeasure, DraggingAMarker)
{
    MarkerList markers;
    // On an empty list applyPoints creates both markers, "from" at index 0 and "to" at index 1.
    DistanceToolRules::applyPoints(markers, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(markers.colour(0), Colour::Green);
    EXPECT_EQ(markers.colour(1), Colour::Red);
    DistanceToolRules rules;
    // Starts as true so that the false expected after the press proves that handlePick writes the
    // result.
    bool changed = true;
    EXPECT_TRUE(rules.handlePick(markers, press(10, 0, 0, 1), changed)) << "a press on a marker takes it";
    EXPECT_FALSE(changed);
    EXPECT_EQ(rules.currentMarker, 1);
    EXPECT_TRUE(rules.handlePick(markers, moveTo(12, 3, 0), changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(markers.getMarkerPosition(1) == (DistancePoint {12, 3, 0}));
    // A move whose ray hits nothing leaves the markers; the release ends the drag.
    EXPECT_FALSE(rules.handlePick(markers, {MarkerPick::Kind::Other, false, {50, 50, 50}, -1}, changed));
    EXPECT_TRUE(markers.getMarkerPosition(1) == (DistancePoint {12, 3, 0}));
    // The return value and the end of the drag are separate: a release over nothing is passed on
    // with false, yet it still lets go of the marker.
    EXPECT_FALSE(rules.handlePick(markers, {MarkerPick::Kind::Release, false, {}, -1}, changed));
    EXPECT_EQ(rules.currentMarker, -1);
    EXPECT_FALSE(rules.handlePick(markers, moveTo(1, 1, 1), changed)) << "a move without a drag goes on";
}

TEST(DistanceMeasure, TypedPointsAndTheMarkerCount)
{
    MarkerList one;
    one.addMarker({5, 5, 5});
    // A highlighted marker must still be reused as the "from" point, with only the missing "to"
    // marker added.
    one.highlightMarker(0);
    DistanceToolRules::applyPoints(one, {1, 2, 3}, {4, 5, 6});
    ASSERT_EQ(one.getNumMarkers(), 2);
    EXPECT_TRUE(one.getMarkerPosition(0) == (DistancePoint {1, 2, 3}));
    EXPECT_EQ(one.colour(1), Colour::Red);
    MarkerList three;
    for (int i = 0; i < 3; ++i)
        three.addMarker({float(i), 0, 0});
    DistanceToolRules::applyPoints(three, {7, 7, 7}, {8, 8, 8});
    EXPECT_TRUE(three.getMarkerPosition(0) == (DistancePoint {0, 0, 0})) << "more than two: none moves";
}

// Host that gives the dialog a real marker list and records its calls. The tests create it before
// the dialog, so it outlives the dialog that refers to it.
class FakeView : public DistanceToolHost {
public:
    DistanceMarkers& distanceMarkers() override { return markers; }
    void attachDistanceTool(CDistanceToolDlg* tool) override { attached = tool; }
    void distanceToolClosed() override { ++closed; }
    MarkerList markers;
    CDistanceToolDlg* attached = nullptr;
    int closed = 0;
};

class DistanceTool : public ::testing::Test {
protected:
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    FakeView view;

    // The dialog's controls carry their decimal id as object name, which is how these helpers find
    // them.
    static QString text(CDistanceToolDlg& dlg, int id) { return dlg.findChild<QLineEdit*>(QString::number(id))->text(); }
    static QString label(CDistanceToolDlg& dlg, int id)
    {
        // The ampersands that mark keyboard shortcuts are dropped, so the expected texts hold only
        // what the user reads.
        return dlg.findChild<QLabel*>(QString::number(id))->text().remove('&');
    }
    // setText does not count as user editing in Qt, and the values take effect only with Enter or
    // apply().
    static void type(CDistanceToolDlg& dlg, int id, const char* value)
    {
        dlg.findChild<QLineEdit*>(QString::number(id))->setText(QString::fromLatin1(value));
    }
};

TEST_F(DistanceTool, TypedPointsGiveTheLineInDisplayUnits)
{
    CDistanceToolDlg dlg(view);
    ASSERT_TRUE(dlg.ready()) << messages.lastText();
    EXPECT_EQ(dlg.windowTitle(), "Distance Tool");
    dlg.openTool();
    EXPECT_EQ(view.attached, &dlg);
    EXPECT_EQ(view.markers.getNumMarkers(), 0) << "nothing stored yet";
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_TOTAL), "0");

    type(dlg, CDistanceToolDlg::IDC_TO_X, "3");
    type(dlg, CDistanceToolDlg::IDC_TO_Y, "4");
    QTest::keyClick(dlg.findChild<QLineEdit*>(QString::number(CDistanceToolDlg::IDC_TO_Y)), Qt::Key_Return);
    ASSERT_EQ(view.markers.getNumMarkers(), 2) << "Enter applies";
    EXPECT_EQ(view.markers.colour(0), Colour::Green);
    // Markers are kept in inches and the fields show feet: 3 ft * 12 = 36.
    EXPECT_FLOAT_EQ(view.markers.getMarkerPosition(1).x, 36.0f) << "3 ft in inches";
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::DistX), 3.0f);
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::DistY), 4.0f);
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::DistZ), 0.0f);
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Total), 5.0f);
    // value() gives the number as rounded for display, 53.13, not the computed 53.130102.
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Azimuth), 53.13f) << "what the field shows";
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Zenith), 0.0f);
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_AZIMUTH), "53.13");
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_TOTAL), "5.00");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_X_LABEL), "X (ft) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_DIST_X_LABEL), "Distance  - X (ft) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_DIST_Y_LABEL), "Y (ft) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_TOTAL_LABEL), "Total distance (ft) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_AZIMUTH_LABEL), "Angle  - Azimuth (deg) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_ZENITH_LABEL), "Zenith (deg) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_SLASH_X), "/");

    type(dlg, CDistanceToolDlg::IDC_FROM_Z, "two");
    // One unreadable field rejects the whole set, so the earlier total of 5 stays.
    EXPECT_FALSE(dlg.apply());
    EXPECT_NE(messages.lastText().find("'two' is not a number"), std::string::npos) << messages.lastText();
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Total), 5.0f) << "nothing applied";
}

TEST_F(DistanceTool, ClicksRefreshTheDisplayAndOneMarkerMeasuresFromTheOrigin)
{
    CDistanceToolDlg dlg(view);
    dlg.openTool();
    // 6 ft along x, 8 ft along y, in program inches.
    EXPECT_TRUE(dlg.handlePick(press(72, 96, 0)));
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_FROM_X), "6.00");
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_TO_X), "0.00");
    // With a single marker the "to" point counts as 0, 0, 0: 0 - 72 in = -6 ft, and with -8 ft
    // along y the total is 10.
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::DistX), -6.0f) << "to the origin";
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Total), 10.0f);
    // The drag must end here, so that the next press places the second marker.
    dlg.handlePick(release());
    dlg.handlePick(press(72, 96, 24));
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::DistZ), 2.0f);
    // The second point lies 24 in straight above the first, so there is no horizontal part and the
    // zenith is 90.
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::Zenith), 90.0f);
    EXPECT_FALSE(dlg.handlePick({MarkerPick::Kind::Press, false, {}, -1})) << "a pick of nothing goes on";
}

TEST_F(DistanceTool, CancelRemovesTheMarkersAndReopeningPutsThemBack)
{
    CDistanceToolDlg dlg(view);
    dlg.openTool();
    type(dlg, CDistanceToolDlg::IDC_TO_X, "1");
    ASSERT_TRUE(dlg.apply());
    // Escape takes the Cancel path: the tool detaches and the markers go, but the dialog object
    // keeps its points for the next openTool.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(view.attached, nullptr);
    EXPECT_EQ(view.markers.getNumMarkers(), 0);
    dlg.openTool();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(view.markers.getNumMarkers(), 2) << "the stored points come back";
    EXPECT_FLOAT_EQ(view.markers.getMarkerPosition(1).x, 12.0f);

    // Clear: zeros, and no markers; reopened after Cancel with a total of 0 shows none.
    dlg.findChild<QPushButton*>(QString::number(CDistanceToolDlg::IDC_CLEAR))->click();
    EXPECT_EQ(view.markers.getNumMarkers(), 0);
    EXPECT_FLOAT_EQ(dlg.value(CDistanceToolDlg::ToX), 0.0f);
    dlg.reject();
    dlg.openTool();
    EXPECT_EQ(view.markers.getNumMarkers(), 0);

    dlg.close();
    // A count of 1 also shows that the Escape and the reject() above did not report a closing to
    // the view; only close() does.
    EXPECT_EQ(view.closed, 1) << "the caption's close button clears the view's selection";
    EXPECT_EQ(view.attached, nullptr);
}

TEST_F(DistanceTool, AChangeOfUnitsRelabelsAndShowsTheSameLineAgain)
{
    CDistanceToolDlg dlg(view);
    dlg.openTool();
    type(dlg, CDistanceToolDlg::IDC_TO_X, "3");
    type(dlg, CDistanceToolDlg::IDC_TO_Y, "4");
    ASSERT_TRUE(dlg.apply());
    // Left unapplied so that the relabelling has something to discard: the fields are refilled
    // from the stored points, not converted from the typed text.
    type(dlg, CDistanceToolDlg::IDC_FROM_X, "99");  // typed, not applied
    language.configuration.setUnitSystem(1);
    dlg.onUnitsChanged();
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_X_LABEL), "X (m) :");
    EXPECT_EQ(label(dlg, CDistanceToolDlg::IDC_TOTAL_LABEL), "Total distance (m) :");
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_FROM_X), "0.00") << "typed values are replaced";
    // 36 in * 0.0254 = 0.9144 m, shown as 0.91; the total of 60 in is 1.524 m, shown as 1.52. The
    // azimuth does not depend on the unit.
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_TO_X), "0.91");
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_TOTAL), "1.52");
    EXPECT_EQ(text(dlg, CDistanceToolDlg::IDC_AZIMUTH), "53.13");
    language.configuration.setUnitSystem(0);
}

// Uses no fixture, because ShippedLanguage would supply the entries this test needs to be absent.
TEST(DistanceToolLanguage, MissingEntriesAreNamedAndTheToolDoesNotOpen)
{
    // Only DistanceToolX is defined. The constructor must go on after the first failed lookup and
    // report the other five in order, instead of stopping at DistanceToolY.
    TestLanguageTable table("Numeric\tDistanceToolX\tfloat\tUNIT_LENGTH\tin\t*\t*\t*\t*\t.2f\n\t\"X\"\n");
    MessageRecorder messages;
    FakeView view;
    CDistanceToolDlg dlg(view);
    EXPECT_FALSE(dlg.ready());
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string> {"Unable to find resource for \"DistanceToolY\"!",
                                         "Unable to find resource for \"DistanceToolZ\"!",
                                         "Unable to find resource for \"DistanceToolDistance\"!",
                                         "Unable to find resource for \"DistanceToolTotal\"!",
                                         "Unable to find resource for \"DistanceToolAngle\"!"}));
    // A dialog that is not ready must ignore openTool: it neither shows itself nor attaches to the
    // view.
    dlg.openTool();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(view.attached, nullptr);
}

}  // namespace
