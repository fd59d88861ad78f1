/*
 * Tests the axis rounding and curve smoothing as plain calculations on point lists, then the plot
 * that uses them. A plot is driven in one order: allocateSeries makes room, setPoint stores values
 * and widens the limits, draw or printTo sorts the points and places the axes. Only then do the
 * tests compare the axis positions, mapPoint and the pixels of an image with worked values. The
 * drawing and printing tests mostly start from one shared fixture, and a recorder catches the
 * messages of refused calls so that their order can be compared.
 */
#include "foundation/MessageBox.h"
#include "foundation/widgets/GraphMath.h"
#include "foundation/widgets/GraphPlot.h"
#include "WidgetTestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(GraphMath, NiceAxisLimits)
{
    // Limits round away from zero and keep the sign, so 1234 gives 2000 and -1.2 gives -2. A value
    // already round is not always its own limit: 10 stays 10, but 100 moves on to 200 and -20 to
    // -30.
    const std::pair<float, float> cases[] = {
        {99.5f, 100.0f}, {10.0f, 10.0f},   {100.0f, 200.0f}, {250.0f, 300.0f}, {-20.0f, -30.0f},
        {3.5e6f, 4e6f},  {0.5f, 0.5f},     {-0.5f, -1.0f},   {0.0f, 0.0f},     {1.2f, 2.0f},
        {-1.2f, -2.0f},  {1234.0f, 2000.0f}, {5e8f, 5e8f},   {2e9f, 2e9f},     {-99.0f, -100.0f},
    };
    for (auto [value, limit] : cases)
        EXPECT_FLOAT_EQ(niceAxisLimit(value), limit) << value;
}

PointList line(std::initializer_list<std::pair<double, double>> points)
{
    PointList list;
    list.points = points;
    return list;
}

TEST(GraphMath, SmoothingPointCounts)
{
    // Counts follow from six points per step. Corner rounding keeps both ends and puts six points
    // in place of each inner one: 4 points give 2 + 2 * 6 = 14. The spline and mode 4 give 6 * (n
    // - 1) + 1, so 4 points make 19 in mode 3 and 5 make 25 in mode 4. Too few points for a mode
    // come back unchanged.
    struct Case {
        int mode;
        size_t in, out;
    } const cases[] = {
        {0, 5, 5},  {1, 2, 2},  {1, 4, 14}, {7, 4, 14},  // unknown modes round corners
        {2, 3, 3},  {2, 4, 7},  {2, 5, 7},  {2, 7, 13},
        {3, 1, 1},  {3, 2, 7},  {3, 4, 19},
        {4, 2, 2},  {4, 3, 13}, {4, 5, 25},
    };
    for (const Case& c : cases) {
        PointList list;
        // The x values rise strictly, which the spline needs: it leaves a list with repeated or
        // falling x as it is, and the counts would then be those of the input.
        for (size_t i = 0; i < c.in; ++i)
            list.points.emplace_back(double(i), double(i * i));
        CurveSmoother(c.mode).smooth(list);
        EXPECT_EQ(list.points.size(), c.out) << "mode " << c.mode << " with " << c.in << " points";
    }
}

TEST(GraphMath, BezierOfFivePointsUsesTheFirstFour)
{
    // One segment takes four points, so the fifth, (9, 9), has no complete segment and is dropped;
    // the curve ends at (3, 0).
    PointList list = line({{0, 0}, {1, 3}, {2, 3}, {3, 0}, {9, 9}});
    CurveSmoother(CurveSmoother::Bezier).smooth(list);
    ASSERT_EQ(list.points.size(), 7u);
    EXPECT_EQ(list.points.back(), std::make_pair(3.0, 0.0));
    EXPECT_NEAR(list.points[5].first, 3.0, 1e-5);  // t = 1 ends on the segment's end point
    // Index 3 is t = 0.6, in steps of 0.2 from index 0. Both end points have y = 0, so only the
    // two control points of height 3 count: 0.864 + 1.296 = 2.16.
    EXPECT_NEAR(list.points[3].second, 3 * 0.6 * 0.4 * 0.4 * 3 + 3 * 0.6 * 0.6 * 0.4 * 3, 1e-5);
}

TEST(GraphMath, SplineLeavesRepeatedOrFallingXAlone)
{
    // The list is taken by value because the elements of a braced list are const, while smooth
    // changes its argument in place.
    for (PointList list : {line({{0, 1}, {1, 2}, {1, 3}}), line({{0, 1}, {2, 2}, {1, 3}})}) {
        PointList before = list;
        CurveSmoother(CurveSmoother::NaturalSpline).smooth(list);
        EXPECT_EQ(list.points, before.points);
    }
}

TEST(GraphMath, SplineInterpolatesThroughThePoints)
{
    PointList list = line({{0, 0}, {1, 2}, {3, 6}});  // on a straight line: the spline is that line
    CurveSmoother(CurveSmoother::NaturalSpline).smooth(list);
    ASSERT_EQ(list.points.size(), 13u);
    for (auto [x, y] : list.points)
        EXPECT_NEAR(y, 2 * x, 1e-9);
    // Six places per interval put the second input point at index 6. It is compared exactly,
    // unlike the computed points between, which may be off by rounding.
    EXPECT_EQ(list.points[6], std::make_pair(1.0, 2.0));
}

// A graph shows no value the data do not hold: the default smoothing passes through every
// point and stays between each two neighbours, also after a kink where the natural spline
// overshoots (a stiffness that saturates, a material that reaches its maximum force).
TEST(GraphMath, TheDefaultCurveNeverLeavesItsNeighbouringPoints)
{
    EXPECT_EQ(GraphPlot().smoothing, CurveSmoother::Monotone);
    const std::vector<std::vector<std::pair<double, double>>> series = {
        {{0, 0}, {1, 10}, {2, 20}, {3, 20}, {4, 20}, {5, 20}},
        {{0, 0}, {0.5, 900}, {1, 1500}, {1.2, 1580}, {2, 1580}, {4, 0}},
        {{0, 5}, {1, 4}, {1.1, -3}, {5, -3.5}, {6, 2}},
    };
    // Both smoothers put input point i at index 6 * i and five computed points after it, so one
    // index reads the same x in both results. Six input points give 6 * 6 - 5 = 31.
    for (const auto& points : series) {
        PointList natural {points};
        CurveSmoother(CurveSmoother::NaturalSpline).smooth(natural);
        PointList list {points};
        CurveSmoother(CurveSmoother::Monotone).smooth(list);
        ASSERT_EQ(list.points.size(), 6 * points.size() - 5);
        bool naturalOvershoots = false;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const double low = std::min(points[i].second, points[i + 1].second);
            const double high = std::max(points[i].second, points[i + 1].second);
            EXPECT_EQ(list.points[6 * i], points[i]) << "through the point";
            for (int k = 1; k <= 5; ++k) {
                const double y = list.points[6 * i + size_t(k)].second;
                EXPECT_GE(y, low - 1e-9) << "segment " << i << " step " << k;
                EXPECT_LE(y, high + 1e-9) << "segment " << i << " step " << k;
                const double n = natural.points[6 * i + size_t(k)].second;
                // The margin here is wider than the 1e-9 allowed to the monotone curve, so
                // rounding noise cannot pass for an overshoot. Without a real overshoot in the
                // series, the bounds checked above would prove little about the choice of curve.
                naturalOvershoots = naturalOvershoots || n < low - 1e-6 || n > high + 1e-6;
            }
        }
        EXPECT_TRUE(naturalOvershoots) << "the case shows the fault of the natural spline";
    }
}

// Ticks at round values that span the data: a pulse whose largest value is 0 ends its axis at 0.
TEST(GraphMath, RoundAxesSpanTheData)
{
    // Each axis is four equal steps long and both ends are multiples of the step. For -5 to 95 a
    // step of 25 would not do, since -25 to 75 misses 95; 40 gives -40 to 120. Equal limits are
    // widened, 3 to 2 and 4, and limits in falling order, 1580 and 0, are accepted.
    struct Case {
        double low, high;
        double axisLow, axisHigh, step;
    } const cases[] = {
        {-597, 0, -600, 0, 150},  {0, 10, 0, 10, 2.5},     {0, 0.37, 0, 0.4, 0.1},
        {3, 3, 2, 4, 0.5},        {0, 0, 0, 1, 0.25},      {-5, 95, -40, 120, 40},
        {1580, 0, 0, 1600, 400},
    };
    for (const Case& c : cases) {
        const RoundAxis axis = roundAxis(c.low, c.high);
        EXPECT_NEAR(axis.low, c.axisLow, 1e-9) << c.low << " to " << c.high;
        EXPECT_NEAR(axis.high, c.axisHigh, 1e-9) << c.low << " to " << c.high;
        EXPECT_NEAR(axis.step, c.step, 1e-9) << c.low << " to " << c.high;
    }
    GraphPlot graph;
    graph.allocateSeries(3);
    graph.setPoint(0, 0, 0);
    graph.setPoint(1, 0.05f, -597);
    graph.setPoint(2, 0.1f, -20);
    EXPECT_EQ(graph.yMax(), 1.0f) << "the limits that only grow keep the 0 to 1 start";
    // Growing limits cannot move yMax below its start of 1, so an axis ending at 0 needs this
    // separate call, which takes the limits from the points alone.
    graph.fitAxesToPoints();
    EXPECT_EQ(graph.yMin(), -600.0f);
    EXPECT_EQ(graph.yMax(), 0.0f);
    EXPECT_NEAR(graph.xMax(), 0.1f, 1e-6);
}

TEST(GraphMath, CornerRoundingKeepsTheEnds)
{
    PointList list = line({{0, 0}, {6, 6}, {12, 0}});
    CurveSmoother(CurveSmoother::CornerRounding).smooth(list);
    ASSERT_EQ(list.points.size(), 8u);
    EXPECT_EQ(list.points.front(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(list.points.back(), std::make_pair(12.0, 0.0));
    // b = 0, a = 5: P + (A - P) * 30 / 84
    EXPECT_NEAR(list.points[1].first, 6 - 6 * 30.0 / 84, 1e-12);
}

TEST(GraphPlot, LimitsGrowToRoundedValues)
{
    struct Case {
        float y;
        float yMin, yMax;
    } const cases[] = {{250, 0, 300}, {99.5f, 0, 100}, {-20, -30, 1}, {0.5f, 0, 1}};
    // Each case needs a fresh graph, since limits only grow and one case would widen the next. The
    // y axis starts at 0 to 1: 0.5 leaves it alone, and -20 moves only the lower end.
    for (const Case& c : cases) {
        GraphPlot graph;
        graph.allocateSeries(1);
        graph.setPoint(0, 1.0f, c.y);
        EXPECT_FLOAT_EQ(graph.yMin(), c.yMin) << c.y;
        EXPECT_FLOAT_EQ(graph.yMax(), c.yMax) << c.y;
    }
    GraphPlot graph;
    graph.allocateSeries(1);
    graph.setPoint(0, 3.5e6f, 0);
    EXPECT_FLOAT_EQ(graph.xMax(), 4e6f);
    EXPECT_FLOAT_EQ(graph.xMin(), 0.0f);
}

// Axis labels show their values: a format gets the decimals its five labels need (up to four
// more) to come within a hundredth of their spacing, or at least to differ; formats it cannot
// read stay as they are.
TEST(GraphPlot, AxisLabelsGetTheDecimalsTheirValuesNeed)
{
    struct Case {
        const char* format;
        double low, high;
        const char* wanted;
    };
    const Case cases[] = {
        {"%10.3f", 0.0, 0.01, "%10.4f"},   // 0.0025 and 0.0075
        {"%10.3f", 0.0, 0.1, "%10.3f"},    // 0.025 ... already exact
        {"%10.2f", -50.0, 0.0, "%10.2f"},
        {"%.0f", 0.0, 1.0, "%.2f"},
        {"%.0f", 0.0, 1.0 / 3.0, "%.3f"},  // 0.083 for 0.08333
        {"%10.4f", 0.0, 0.9999, "%10.4f"}, // 0.2500 for 0.249975
        {"%.0f", 0.0, 0.8, "%.1f"},        // 0.2 0.4 0.6: whole numbers would repeat
        {"%10.2f", 0.0, 1e-9, "%10.2f"},   // nothing tells them apart
        {"%g", 0.0, 0.01, "%g"},
        {"%10.3f", 1.0, 1.0, "%10.3f"},    // no length
        {"%10.3e", 0.0, 0.01, "%10.3e"},
    };
    // The spacing is a quarter of the length. For 0 to 1/3 it is 0.08333, so an error up to
    // 0.00083 is allowed: 0.08 is off by 0.0033 and fails, 0.083 is off by 0.00033 and passes.
    for (const Case& c : cases)
        EXPECT_EQ(GraphPlot::exactLabelFormat(c.format, c.low, c.high), c.wanted) << c.format << " " << c.high;
}

// An axis whose points all lie at one value (a transmission without shift points) is drawn one
// unit long, and labelled so: five different labels, not the one value five times.
TEST(GraphPlot, AnAxisWithoutExtentIsLabelledOverTheUnitItIsDrawn)
{
    GraphPlot graph;
    graph.xLabelFormat = "%.1f";
    graph.yLabelFormat = "%.2f";
    graph.allocateSeries(2);
    graph.setPoint(0, 0, 0);
    graph.setPoint(1, 0, 0.5f);
    // The labels stand at 0, 0.25, 0.5, 0.75 and 1. 0.25 and 0.75 are exact in binary, so one
    // decimal is a tie and goes to the even digit: 0.2 and 0.8.
    EXPECT_EQ(graph.axisLabels(true), (std::vector<std::string> {"0.0", "0.2", "0.5", "0.8", "1.0"}));
    EXPECT_EQ(graph.axisLabels(false), (std::vector<std::string> {"0.00", "0.25", "0.50", "0.75", "1.00"}));
}

TEST(GraphPlot, PointErrorsShowTheirMessages)
{
    MessageRecorder recorder;
    GraphPlot graph;
    graph.setPoint(0, 1, 1);
    graph.allocateSeries(2);
    graph.setPoint(2, 1, 1);
    // Starting from 5 shows that a refused getPoint writes zeros to its outputs instead of leaving
    // them as they were.
    float x = 5, y = 5;
    graph.getPoint(2, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    graph.draw(painter);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"ErGraphMemNotAllotMsg", "ErGraphOutOfBoundMsg",
                                                           "ErGraphPointsOutBoundMsg", "ErGraphCanNotDrawMsg"}));
    EXPECT_FLOAT_EQ(graph.yMax(), 1.0f) << "a refused point leaves the limits alone";
}

// A graph of one rising series in a 400 x 300 control.
struct DrawnGraph {
    // The control is declared before the graph that holds a pointer to it, so it is destroyed
    // after the graph.
    QWidget control;
    GraphPlot graph;
    DrawnGraph()
    {
        control.resize(400, 300);
        graph.setWindow(&control);
        graph.smoothing = 0;
        graph.yLabelFormat = "%5.1f";
        graph.allocateSeries(3);
        // The x values are out of order on purpose, as draw has to sort them. Smoothing 0 above
        // keeps the points as given, so positions can be worked out by hand.
        graph.setPoint(0, 0.5f, 10);
        graph.setPoint(1, 0.2f, 20);
        graph.setPoint(2, 1.7f, 40);
        graph.setTitle("Brake force");
        graph.setXAxisTitle("Time");
        graph.setYAxisTitle("Force");
    }
};

bool isDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

TEST(GraphPlot, DrawingSortsBySeriesXAndPutsTheAxesInPlace)
{
    DrawnGraph g;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter painter(&image);
        g.graph.draw(painter);
    }
    const GraphPlot::Series& s = g.graph.series(0);
    EXPECT_EQ(s.x, (std::vector<float>{0.2f, 0.5f, 1.7f}));
    EXPECT_EQ(s.y, (std::vector<float>{20, 10, 40}));

    // Axes: x limits 0..2, y limits 0..40; the x axis 60 above the bottom.
    EXPECT_EQ(g.graph.xAxisY(), 240);
    EXPECT_EQ(g.graph.xAxisEnd(), 400 - 60);
    const int left = g.graph.leftMargin();
    EXPECT_GT(left, 25);
    EXPECT_TRUE(isDark(image, left, 100)) << "y axis";
    EXPECT_TRUE(isDark(image, (left + 340) / 2 + 3, 240)) << "x axis";
    EXPECT_FALSE(isDark(image, 390, 100)) << "empty area right of the plot";
    EXPECT_FLOAT_EQ(g.graph.yScale(), (300 - 90) / 40.0f);
    EXPECT_EQ(g.graph.mapPoint(0, 0), QPoint(left, 240));
    // The upper limits land at the far corner: x = 2 at the axis end 340, and y = 40 at 240 - 40 *
    // 5.25 = 30.
    EXPECT_EQ(g.graph.mapPoint(2, 40), QPoint(left + 340 - left, 30));
}

TEST(GraphPlot, UnsortedPointsAreSortedKeepingTheOrderOfEqualX)
{
    DrawnGraph g;
    g.graph.allocateSeries(6);
    const float xs[] = {3, 1, 2, 1, 3, 0};
    // Each y is the point's input index, so the result shows the order among equal x: indices 1
    // and 3 for x = 1, 0 and 4 for x = 3. The image is never filled, as no pixel is read.
    for (int k = 0; k < 6; ++k)
        g.graph.setPoint(k, xs[k], float(k));
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    g.graph.draw(painter);
    const GraphPlot::Series& s = g.graph.series(0);
    EXPECT_EQ(s.x, (std::vector<float>{0, 1, 1, 2, 3, 3}));
    EXPECT_EQ(s.y, (std::vector<float>{5, 1, 3, 2, 0, 4}));
}

TEST(GraphPlot, ACurveOfManyPointsPassesThroughEachOfThem)
{
    // Thousands of points on a few hundred pixels: every point is on the drawn line.
    for (int count : {2, 3, 4000}) {
        DrawnGraph g;
        g.graph.allocateSeries(count);
        for (int k = 0; k < count; ++k)
            g.graph.setPoint(k, 0.001f * float(k), 20.0f + 15.0f * std::sin(0.01f * float(k)));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            g.graph.draw(painter);
        }
        const GraphPlot::Series& s = g.graph.series(0);
        for (int k = 0; k < count; ++k) {
            const QPoint p = g.graph.mapPoint(s.x[size_t(k)], s.y[size_t(k)]);
            // An assertion that stops the test here reports the first missed point instead of
            // thousands.
            ASSERT_TRUE(isDark(image, p.x(), p.y())) << count << " points, point " << k;
        }
    }
    // Points that all fall on one pixel still mark it.
    DrawnGraph g;
    g.graph.allocateSeries(3);
    // Steps of 1e-6 are still distinct floats near 1, so these are three different x values that
    // share a pixel, not duplicates.
    for (int k = 0; k < 3; ++k)
        g.graph.setPoint(k, 1.0f + 1e-6f * float(k), 20.0f);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        g.graph.draw(painter);
    }
    const QPoint p = g.graph.mapPoint(1.0f, 20.0f);
    EXPECT_TRUE(isDark(image, p.x(), p.y()));
}

TEST(GraphPlot, DrawsItselfWhenItsControlPaints)
{
    DrawnGraph g;
    // grab() makes the widget paint itself into a pixmap, so the graph has to draw through the
    // control's own painting; the test never calls draw.
    QImage image = g.control.grab().toImage();
    EXPECT_TRUE(isDark(image, g.graph.leftMargin(), 100));
}

TEST(GraphPlot, LegendShrinksTheUsableWidth)
{
    DrawnGraph g;
    g.graph.setSeriesName("Front axle");
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    g.graph.draw(painter);
    // Without a series name the axis ends at 340, as the drawing test shows; the legend takes its
    // room from the right.
    EXPECT_LT(g.graph.xAxisEnd(), 400 - 60);
}

TEST(GraphPlot, PrintsOnePageToPdf)
{
    QTemporaryDir dir;
    DrawnGraph g;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("graph.pdf"));
    printer.setOutputFileName(path);
    MessageRecorder recorder;
    ASSERT_TRUE(g.graph.printTo(printer));
    EXPECT_TRUE(recorder.shown().empty());
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after the word matters: the page tree's "/Type /Pages" would otherwise be
    // counted as a page too.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    EXPECT_GT(bytes.size(), 1000);
}

TEST(GraphPlot, PrintFactorsAndMarginsFollowTheWidthAndOrientation)
{
    // The rows 600 and 601 sit on either side of a change: up to 600 wide, landscape still prints
    // at 4.5 by 5.5. Above it, portrait drops to 2.5 with a margin of 120, and landscape lowers
    // the vertical factor to 4.0. The minimum x scale flag takes 4.5 to 4.0 there.
    struct Case {
        int width;
        bool landscape, minimumXScale;
        double horizontal, vertical;
        int margin;
    } const cases[] = {
        {400, false, false, 4.5, 5.5, 70}, {600, true, false, 4.5, 5.5, 70},  {601, false, false, 2.5, 5.5, 120},
        {900, true, false, 4.5, 4.0, 70},  {900, true, true, 4.0, 4.0, 70},
    };
    for (const Case& c : cases) {
        const GraphPlot::PrintFactors f = GraphPlot::printFactors(c.width, c.landscape, c.minimumXScale);
        EXPECT_DOUBLE_EQ(f.horizontal, c.horizontal) << c.width;
        EXPECT_DOUBLE_EQ(f.vertical, c.vertical) << c.width;
        EXPECT_EQ(f.leftMargin, c.margin) << c.width;
    }
}

TEST(GraphPlot, APrintedPageHoldsTheWholeGraph)
{
    // A small control prints at the form's factors; its picture stays on the paper.
    QTemporaryDir dir;
    DrawnGraph g;
    g.control.resize(200, 150);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("small.pdf")));
    ASSERT_TRUE(g.graph.printTo(printer));
    // A width of 200 falls under the narrow row of printFactors, whose margin is 70. It is still
    // in force after printing, so the axis positions read below are those of the print.
    EXPECT_EQ(g.graph.leftMargin(), 70) << "the print margin of a narrow graph";
    const QRectF paper = printer.pageLayout().paintRect(QPageLayout::Inch);
    // The axis end and the axis line, in layout units, lie inside the control's rectangle.
    EXPECT_LE(g.graph.xAxisEnd(), 200);
    EXPECT_GT(g.graph.xAxisY(), 0);
    EXPECT_GT(paper.width(), 0);
}

TEST(GraphPlot, WithoutAPrinterTheDialogOffersAFile)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    DrawnGraph g;
    bool offered = false;
    QString file;
    // The handler must be set before print(), which does not return while its dialog is open. It
    // rejects the dialog to let print() go on, and the captured locals outlive it for that reason.
    whenModalShows([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            offered = dialog->testOption(QAbstractPrintDialog::PrintToFile);
            file = dialog->printer()->outputFileName();
            dialog->reject();
        }
    });
    g.graph.print();
    EXPECT_TRUE(offered);
    EXPECT_TRUE(file.endsWith(QStringLiteral("Brake force.pdf"))) << file.toStdString();
}

TEST(GraphPlot, TheControlIsNamedAfterTheGraph)
{
    DrawnGraph g;
    // The fixture never draws, so the setters alone must give the control its name.
    EXPECT_EQ(g.control.accessibleName(), QStringLiteral("Graph: Brake force"));
}

TEST(GraphPlot, NoPrinterAttachedShowsTheMessage)
{
    DrawnGraph g;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    // With neither a printer name nor an output file, printTo has nowhere to print and must return
    // false; the PDF tests give a file name.
    printer.setPrinterName(QString());
    MessageRecorder recorder;
    EXPECT_FALSE(g.graph.printTo(printer));
    EXPECT_EQ(recorder.lastText(), "ErGraphPrnNotAtchMsg");
}

TEST(GraphPlot, ClearResets)
{
    DrawnGraph g;
    // Moved off 0 first, so that the reset shows; series 0 must be emptied although another series
    // was current.
    g.graph.currentSeries = 1;
    g.graph.clear();
    EXPECT_EQ(g.graph.currentSeries, 0);
    EXPECT_EQ(g.graph.series(0).count, 0);
    EXPECT_FLOAT_EQ(g.graph.xMax(), 0);
    EXPECT_FLOAT_EQ(g.graph.yMax(), 1);
}

}  // namespace
