// The traffic-signal dialogs and the background image tool as a user works them: clicks and keys
// through the X server, what they store checked, and pictures of the dialogs, the preview, the
// chart and the scene saved to look at.
#include "../EnvironmentTestSupport.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"

#include "calc/CalcNode.h"
#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvSignalsDataPage.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/CImageToolDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/SignalRules.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/SignalLightKit.h"
#include "model/records/EnRecords.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

namespace sigwin {

// These are X keysyms, not Qt key codes, since typeKey works on the X side. A Latin-1 character's
// keysym equals its character code, which is why type() can pass characters straight through
// without a table.
constexpr uint32_t kSigReturn = 0xff0d;
constexpr uint32_t kSigTab = 0xff09;
constexpr uint32_t kSigBackSpace = 0xff08;
constexpr uint32_t kSigEnd = 0xff57;
constexpr uint32_t kSigDown = 0xff54;
constexpr uint32_t kSigRight = 0xff53;
constexpr uint32_t kSigLeft = 0xff51;
constexpr uint32_t kSigEscape = 0xff1b;
constexpr float kSigPi = 3.14159265f;

// The input helpers share one pattern: send the X events, sync the connection, then pump Qt once.
// One pump does not prove that the events have arrived, so a step that depends on their effect has
// to wait with waitFor before it checks or sends anything more.
class SignalWindowTest : public ::testing::Test {
protected:
    // Inventor's database has to be up before any node class is registered or any node created, so
    // SoDB and SoQt are initialised first, then the kit classes, then the global fields.
    static void SetUpTestSuite()
    {
        SoDB::init();
        // The static flag keeps SoQt::init to one call per process, even when gtest repeats the
        // suite and runs this set-up again.
        static bool soqt = false;
        if (!soqt) {
            SoQt::init(static_cast<QWidget*>(nullptr));
            soqt = true;
        }
        initKitClasses();
        createGlobalFields();
    }
    // A fatal failure in SetUp makes gtest skip the test body, so without an X connection each
    // test fails here at once and not in a string of timeouts.
    void SetUp() override { ASSERT_TRUE(input.connected()); }

    // The 20 is an upper bound in milliseconds: processEvents returns earlier when the queue is
    // empty, and a steady stream of events cannot hold it for longer.
    void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    bool waitFor(const std::function<bool()>& condition) { return pumpUntil([this] { pump(); }, condition); }

    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        // A negative x stands for "no point given" and selects the widget's centre. The y is not
        // looked at, so a caller's point needs an x of 0 or more, in the widget's own coordinates.
        input.click(widget, at.x() < 0 ? widget->rect().center() : at);
        input.sync();
        pump();
    }
    void type(QWidget* window, const std::string& text)
    {
        // Going through unsigned char keeps a character above 127 from turning negative and then
        // into a huge keysym. Each byte is one key press, so the text must be single-byte
        // characters.
        for (char c : text)
            input.typeKey(window, static_cast<unsigned char>(c));
        input.sync();
        pump();
    }
    void key(QWidget* window, uint32_t keysym, int times = 1)
    {
        // Zero or fewer times sends no key but still syncs and pumps; choose() relies on this when
        // the wanted entry is already the current one.
        for (int i = 0; i < times; ++i)
            input.typeKey(window, keysym);
        input.sync();
        pump();
    }
    void retype(QLineEdit* edit, const std::string& text)
    {
        // The click gives the edit the focus, End puts the cursor behind the last character, and
        // the backspaces then empty it from there. The two extra presses do nothing in an empty
        // edit.
        click(edit);
        key(edit, kSigEnd);
        key(edit, kSigBackSpace, edit->text().size() + 2);
        type(edit, text);
        // The wait compares the whole text untrimmed, so pass exactly what the edit will show
        // while it is being typed in. A fatal assertion in a helper returns from the helper alone:
        // the calling test is marked failed but runs on.
        ASSERT_TRUE(waitFor([&] { return edit->text().toStdString() == text; }))
            << "typed " << text << ", shown " << edit->text().toStdString();
    }
    // Chooses a combo entry with the keys: open it, go down from the top, Return.
    void choose(QComboBox* combo, int entry)
    {
        click(combo);
        // Keys sent before the list is up would go to the closed combo, so the popup has to be
        // visible first.
        ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
        // Steps are counted from the current entry, where the open list starts: from entry 2 to
        // entry 0 is two presses of Up. A combo without a current entry (-1) is counted from row
        // 0.
        const int from = combo->currentIndex() < 0 ? 0 : combo->currentIndex();
        if (entry >= from)
            key(combo->view(), kSigDown, entry - from);
        else
            key(combo->view(), 0xff52 /* Up */, from - entry);
        key(combo->view(), kSigReturn);
        // Both conditions matter. While the popup is open it takes the mouse, so the next click of
        // a test would close the list and never reach its target.
        ASSERT_TRUE(waitFor([&] { return combo->currentIndex() == entry && !combo->view()->isVisible(); }))
            << combo->currentIndex();
    }
    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
        // widget around it.
        click(bar, bar->tabRect(index).center());
        ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == index; }));
    }
    QString pictureFile(const QString& name)
    {
        QDir dir(QStringLiteral(VELDRA_BUILD_ROOT "/screenshots"));
        dir.mkpath(QStringLiteral("."));
        // The scale factor is part of the file name, so runs at different scales keep their
        // pictures side by side, such as name-scale1.png and name-scale1.5.png. An unset variable
        // counts as 1.
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        return dir.filePath(name + QStringLiteral("-scale") + scale + QStringLiteral(".png"));
    }
    QString picture(QWidget* window, const QString& name)
    {
        pump();
        const QString file = pictureFile(name);
        // repaint draws at once, where update would only queue a paint event. The pump before it
        // lets pending layout and state changes settle, so the picture shows the final state.
        window->repaint();
        screenPixels(window).save(file);
        return file;
    }
    // A scene drawn in a viewer window of its own, seen by the camera, and its picture.
    QImage render(SoNode* scene, SoCamera* camera, const QString& name, int width = 480, int height = 360)
    {
        auto* root = new SoSeparator;
        // The reference keeps the root alive while the viewer takes and drops its own. The unref
        // at the end frees the root and whatever only it holds: a camera passed in without a
        // reference of the caller's is gone when render returns.
        root->ref();
        // Inventor applies nodes in the order they are met, so the camera has to come before the
        // light and the scene for both to be seen through it.
        root->addChild(camera);
        root->addChild(new SoDirectionalLight);
        root->addChild(scene);
        QWidget window;
        window.resize(width, height);
        auto* viewer = new SoQtExaminerViewer(&window, "picture", TRUE, SoQtFullViewer::BUILD_ALL,
                                              SoQtViewer::BROWSER);
        viewer->setDecoration(FALSE);
        viewer->setBackgroundColor(SbColor(0.3f, 0.3f, 0.35f));
        // With the viewer's headlight off, the directional light added above lights the scene, and
        // the brightness in the pictures does not depend on the viewer.
        viewer->setHeadlight(FALSE);
        viewer->setSceneGraph(root);
        viewer->setCamera(camera);
        viewer->setSize(SbVec2s(static_cast<short>(width), static_cast<short>(height)));
        // The image stays null when the window cannot be shown; callers test isNull to notice
        // that.
        QImage image;
        if (showAndWait(&window, false)) {
            waitFor([&] { return viewer->getGLWidget()->isVisible(); });
            // Several rounds of drawing and pumping let the resize and the first exposure of the
            // window go through before the pixels are read from the screen.
            for (int i = 0; i < 5; ++i) {
                viewer->render();
                pump();
            }
            image = screenPixels(viewer->getGLWidget());
            image.save(pictureFile(name));
        }
        // An SoQt viewer is not a QWidget, so its parent window does not delete it. It has to go
        // while that window, a local of this function, still exists.
        delete viewer;
        root->unref();
        return image;
    }

    ShippedEnvironmentLanguage language;
    MessageRecorder messages;
    XServerInput input;
    FakeKitHost host;
};

// Gives the text an edit should show for a value in program units: converted to the entry's
// display units (direction 1; 0 is the way back) and written in the entry's own number format.
// Expectations built with it hold whatever units and decimals the entry uses. The result is
// trimmed, so compare it with trimmed edit text.
std::string text(const ResourceNode& entry, float programValue)
{
    return QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(programValue, 1)))
        .trimmed()
        .toStdString();
}

}  // namespace sigwin
using namespace sigwin;

TEST_F(SignalWindowTest, TheSignalsPageMakesTheSecondSignalFollowTheFirst)
{
    EnInfo record;
    record.signals.addSignals(2);
    // The start is not zero, so the expected 33 s shows that the followed signal's own start is
    // counted in; without it the sum would be 28.
    record.signals.timing(0).start = 5;
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    ASSERT_TRUE(showAndWait(&dialog));
    clickTab(dialog.tabs(), CEnvInfoDlg::SignalsPage);
    auto* page = static_cast<CEnvSignalsDataPage*>(dialog.page(CEnvInfoDlg::SignalsPage));
    auto* list = findControl<QListWidget>(page, CEnvSignalsDataPage::IDC_LIST);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(page->anchor(), 0);

    // visualItemRect is in the coordinates of the list's viewport, so the viewport is what gets
    // clicked.
    click(list->viewport(), list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(waitFor([&] { return page->anchor() == 1; }));
    auto* follow = findControl<QRadioButton>(page, CEnvSignalsDataPage::IDC_FOLLOW_RADIO);
    ASSERT_TRUE(follow->isEnabled());
    click(follow);
    ASSERT_TRUE(waitFor([&] { return follow->isChecked(); }));
    auto* combo = findControl<QComboBox>(page, CEnvSignalsDataPage::IDC_FOLLOW);
    EXPECT_TRUE(combo->isEnabled());
    ASSERT_EQ(combo->count(), 1) << "the selected signal is not offered";
    // The map leads from a row of the combo to a signal's index. With signal 1 selected and left
    // out, row 0 stands for signal 0.
    EXPECT_EQ(page->followMap()[0], 0);
    auto* overlap = findControl<QLineEdit>(page, CEnvSignalsDataPage::IDC_OVERLAP);
    const ResourceNode* overlapEntry = theResources()->findNode("EnvSigSeqPageTimeOverlap");
    const ResourceNode* startEntry = theResources()->findNode("EnvSigSeqPageTimeStart");
    retype(overlap, text(*overlapEntry, 2));
    // Tab moves the focus away, which makes a QLineEdit report that editing has finished; the new
    // start is awaited after that and not after the last digit.
    key(overlap, kSigTab);
    auto* start = findControl<QLineEdit>(page, CEnvSignalsDataPage::IDC_START);
    // 5 s + the first light's 30 s - 2 s.
    ASSERT_TRUE(waitFor([&] { return start->text().trimmed().toStdString() == text(*startEntry, 33); }))
        << start->text().toStdString();
    // While a signal follows another, its start is a result and cannot be typed.
    EXPECT_TRUE(start->isReadOnly());
    picture(&dialog, QStringLiteral("signals-page-follow"));

    click(findControl<QWidget>(&dialog, kIdOk));
    // If OK is refused the dialog stays open, and the failure prints the last message shown, which
    // tells why.
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); })) << messages.lastText();
    EXPECT_EQ(record.signals.timing(1).mode, 1);
    EXPECT_EQ(record.signals.timing(1).followed, 0);
    EXPECT_NEAR(record.signals.timing(1).start, 33, 1e-3);
    EXPECT_NEAR(record.signals.timing(1).overlap, 2, 1e-3);
    // The list's selection is stored too: row 1 was selected when OK was clicked.
    EXPECT_EQ(record.signals.currentIndex(), 1);
    EXPECT_EQ(record.signals.timing(0).mode, 0) << "the first signal keeps its own timing";
}

TEST_F(SignalWindowTest, APlainClickAwayFromAnOutOfRangeStartIsRefused)
{
    EnInfo record;
    record.signals.addSignals(2);
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    ASSERT_TRUE(showAndWait(&dialog));
    clickTab(dialog.tabs(), CEnvInfoDlg::SignalsPage);
    auto* page = static_cast<CEnvSignalsDataPage*>(dialog.page(CEnvInfoDlg::SignalsPage));
    // The value is typed but not left with Tab or Return, so it is the click on the other row that
    // has to bring on the check.
    retype(findControl<QLineEdit>(page, CEnvSignalsDataPage::IDC_START), "99999");
    auto* list = findControl<QListWidget>(page, CEnvSignalsDataPage::IDC_LIST);
    // Clearing first means that the wait below can end only on a message caused by the click.
    messages.clear();
    click(list->viewport(), list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    // A list widget moves its selection on the mouse press by itself, so a refusal has to put it
    // back. The page's anchor and the visible selection are checked separately because they could
    // disagree.
    EXPECT_EQ(page->anchor(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    click(findControl<QWidget>(&dialog, kIdCancel));
    // After Cancel the record still holds the start it had before the typing.
    EXPECT_FLOAT_EQ(record.signals.timing(0).start, 0);
}

TEST_F(SignalWindowTest, TheEventStartsTwelvePointThreeSecondsIntoTheCycle)
{
    TrafficSignalTable table;
    table.addSignals(1);
    EventSignal record;
    CEventSignalsSetupDlg dialog;
    dialog.setSignalStarts(1, &record, &table);
    ASSERT_TRUE(showAndWait(&dialog));
    auto* start = findControl<QLineEdit>(&dialog, CEventSignalsSetupDlg::IDC_START);
    auto* slider = findControl<QSlider>(&dialog, CEventSignalsSetupDlg::IDC_SLIDER);
    ASSERT_NE(dialog.startRange(), nullptr);
    // The slider counts hundredths of a second over the default 60 s cycle, so 12.25 s is position
    // 1225.
    EXPECT_EQ(slider->maximum(), 6000) << "60 s in steps of 0.01 s";
    const ResourceNode* entry = theResources()->findNode("EventTrafficSignalStartAt");
    retype(start, "12.25");
    ASSERT_TRUE(waitFor([&] { return slider->value() == 1225; })) << slider->value();
    // Slid by the keys: five steps to the right.
    slider->setFocus();
    // Five single steps take the slider from 1225 to 1230, and the edit has to follow to 12.30;
    // the typed value above went the other way, from edit to slider.
    key(slider, kSigRight, 5);
    ASSERT_TRUE(waitFor([&] { return start->text().trimmed() == QStringLiteral("12.30"); }))
        << start->text().toStdString();
    EXPECT_EQ(slider->value(), 1230);
    picture(&dialog, QStringLiteral("event-signals-chart"));
    // The chart: red for the first 30 s, green to 56 s, then yellow.
    QImage chart = screenPixels(dialog.chart());
    const QRect area = dialog.chart()->contentsRect();
    // Turns a time into a column of the chart's contents, then into a pixel of the screen image,
    // which is wider than the widget when the display is scaled. For contents 240 wide, 10 s lies
    // 40 to the right of the left edge, and at a scale of 1.5 that distance is 60 pixels. The mask
    // drops the alpha byte.
    const auto colourAt = [&](float t) {
        const int x = area.left() + static_cast<int>(t / 60 * area.width());
        const QColor c = chart.pixelColor(x * chart.width() / dialog.chart()->width(), chart.height() / 2);
        return c.rgb() & 0xffffff;
    };
    // The sample times lie well inside the phases, away from the changes at 30 s and 56 s and from
    // the end at 60 s, where rounding could pick the neighbouring colour.
    EXPECT_EQ(colourAt(10), 0xff0000u);
    EXPECT_EQ(colourAt(40), 0x00ff00u);
    EXPECT_EQ(colourAt(58.5f), 0xffff00u);

    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); })) << messages.lastText();
    EXPECT_EQ(record.id, 0);
    // Direction 0 converts the displayed 12.3 back into program units, which is what the record
    // stores.
    EXPECT_NEAR(record.startTime, entry->convert(12.3f, 0), 1e-4);
    // The shared entry keeps its own ranges.
    EXPECT_FLOAT_EQ(entry->limits[0].validMax, 60);
}

TEST_F(SignalWindowTest, TheChartOfAnEightLightSignalShowsABandPerLitLight)
{
    TrafficSignalTable table;
    table.addSignals(2);
    TrafficSignal& eight = table.signal(1);
    // The layout is set before the light is changed and before the cycle length is read, so both
    // belong to the eight-light signal.
    eight.setLayout(8);
    // Light 1 is on from 0 for the whole cycle, blinking every 1.5 s, so it overlaps the other
    // lights' phases and gives columns with more than one band.
    eight.lights[1].primary.start = 0;
    eight.lights[1].primary.duration = eight.cycleLength();
    eight.lights[1].primary.blinker = 1;
    eight.lights[1].primary.blinkerCycle = 1.5f;
    EventSignal record;
    CEventSignalsSetupDlg dialog;
    dialog.setSignalStarts(1, &record, &table);
    ASSERT_TRUE(showAndWait(&dialog));
    choose(findControl<QComboBox>(&dialog, CEventSignalsSetupDlg::IDC_FIRST), 1);
    ASSERT_TRUE(waitFor([&] { return dialog.chosenSignal() == 1; }));
    picture(&dialog, QStringLiteral("event-signals-chart-eight-lights"));

    // Inside each run of equal columns, at the middle of each band, the screen shows the band's
    // colour (at 1.5 the edges of runs and bands fall between the screen's pixels).
    SignalChartWidget* chart = dialog.chart();
    const QImage shown = screenPixels(chart);
    const QRect area = chart->contentsRect();
    const double ratio = static_cast<double>(shown.width()) / chart->width();
    // The expected bands come from the rule function, called with the size of the chart's
    // contents. The test therefore compares the painting with the rule and does not check the
    // rule's own numbers, apart from the column count and the number of colours.
    const std::vector<signalrules::ChartColumn> columns =
        signalrules::chartColumns(table, 1, eight.cycleLength(), area.width(), area.height());
    ASSERT_EQ(static_cast<int>(columns.size()), area.width() - 1);
    // Columns count as equal when they have the same number of bands with the same colours and
    // tops; bottoms are not compared.
    const auto sameBands = [&](size_t a, size_t b) {
        const auto& p = columns[a].bands;
        const auto& q = columns[b].bands;
        if (p.size() != q.size())
            return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (p[i].rgb != q[i].rgb || p[i].top != q[i].top)
                return false;
        return true;
    };
    int checked = 0;
    std::set<uint32_t> colours;
    // Every third column is enough. The loop starts at 1 and stops before the last so that both
    // neighbours exist; writing x + 1 < size avoids the unsigned wrap that size - 1 would give for
    // an empty vector.
    for (size_t x = 1; x + 1 < columns.size(); x += 3) {
        if (!sameBands(x - 1, x) || !sameBands(x, x + 1))
            continue;
        for (const signalrules::ChartBand& band : columns[x].bands) {
            // In a band thinner than 3 the middle is too close to an edge to be sure of its colour
            // on a scaled screen.
            if (band.bottom - band.top < 3)
                continue;
            // The added 0.5 aims at the centre of the column. With a left edge of 1, column 10 and
            // a ratio of 1.5, 11.5 * 1.5 = 17.25 gives pixel 17, inside the column's span from
            // 16.5 to 18.
            const int sx = static_cast<int>((area.left() + static_cast<double>(x) + 0.5) * ratio);
            const int sy = static_cast<int>((area.top() + (band.top + band.bottom) / 2.0) * ratio);
            // Fatal on purpose: one wrong shift would otherwise report a failure for hundreds of
            // samples.
            ASSERT_EQ(shown.pixel(sx, sy) & 0xffffffu, band.rgb) << "column " << x << " band " << band.top;
            colours.insert(band.rgb);
            ++checked;
        }
    }
    // Without a minimum the test would pass even if the loop had skipped every column and compared
    // nothing.
    EXPECT_GT(checked, 100);
    EXPECT_GE(colours.size(), 3u) << "red, yellow and green bands";
    // The last column stays undrawn: from the right edge, across the frame's black line, the
    // dialog's background shows before the last band (at 1.5 the column is one screen pixel).
    const QRgb window = dialog.palette().color(QPalette::Window).rgb() & 0xffffffu;
    const int row = static_cast<int>((area.top() + area.height() / 2.0) * ratio);
    // From here x only moves left, through four zones in turn: the background outside the frame,
    // the black frame line, the undrawn column in background colour, and the last drawn column.
    // Each loop stops at the first pixel of the next zone, and x > 0 ends it if that zone never
    // comes.
    int x = shown.width() - 1;
    while (x > 0 && (shown.pixel(x, row) & 0xffffffu) == window)
        --x;
    ASSERT_EQ(shown.pixel(x, row) & 0xffffffu, 0u) << "the frame";
    while (x > 0 && (shown.pixel(x, row) & 0xffffffu) == 0)
        --x;
    int undrawn = 0;
    for (; x > 0 && (shown.pixel(x, row) & 0xffffffu) == window; --x)
        ++undrawn;
    EXPECT_GE(undrawn, 1) << "screen pixels of the undrawn column";
    // One undrawn column covers at most the ratio rounded up: 1 pixel at scale 1, and 1 or 2 at
    // scale 1.5, depending on where it falls.
    EXPECT_LE(undrawn, static_cast<int>(std::ceil(ratio)));
    std::set<uint32_t> lastBands;
    for (const signalrules::ChartBand& band : columns.back().bands)
        lastBands.insert(band.rgb);
    // x now rests on the first pixel left of the gap. Which band crosses the middle row is left
    // open, so any colour of the last column is accepted.
    EXPECT_EQ(lastBands.count(shown.pixel(x, row) & 0xffffffu), 1u) << "the last drawn column";
    click(findControl<QWidget>(&dialog, kIdCancel));
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
}

TEST_F(SignalWindowTest, AStartPastTheCycleIsRefusedWithNothingChanged)
{
    TrafficSignalTable table;
    table.addSignals(3);
    // With signal 0 inactive the combo lists signals 1 and 2, so rows and signal numbers differ:
    // row 0 is signal 1 and row 1 is signal 2. The checks below would miss a mix-up of the two if
    // all signals were active.
    table.timing(0).active = 0;
    table.signal(1).setLayout(2);  // 7 s cycle
    EventSignal record;
    record.id = 57;  // past the active signals: opens on the first
    record.startTime = 3;
    // The copy is what the record is compared with after the refusal and Cancel; the odd id of 57
    // has to survive as well, although the dialog opened on signal 1.
    const EventSignal before = record;
    CEventSignalsSetupDlg dialog;
    dialog.setSignalStarts(1, &record, &table);
    ASSERT_TRUE(showAndWait(&dialog));
    EXPECT_EQ(dialog.chosenSignal(), 1);
    auto* combo = findControl<QComboBox>(&dialog, CEventSignalsSetupDlg::IDC_FIRST);
    EXPECT_EQ(combo->count(), 2);
    choose(combo, 1);
    ASSERT_TRUE(waitFor([&] { return dialog.chosenSignal() == 2; }));
    // Signal 2 keeps the default 60 s cycle, so 61 is just past its end.
    retype(findControl<QLineEdit>(&dialog, CEventSignalsSetupDlg::IDC_START), "61");
    messages.clear();
    click(findControl<QWidget>(&dialog, kIdOk));
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_TRUE(dialog.isVisible());
    picture(&dialog, QStringLiteral("event-signals-refused"));
    click(findControl<QWidget>(&dialog, kIdCancel));
    ASSERT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(record.id, before.id);
    EXPECT_FLOAT_EQ(record.startTime, before.startTime);
}

TEST_F(SignalWindowTest, ASequenceSignalEditedTestedAndStored)
{
    TrafficSignalTable table;
    table.addSignals(2);
    TrafficSignal& stored = table.signal(0);
    stored.setLayout(2);  // two lights: the layout is changed below
    auto* realKit = new PickableSignalKit;
    // The editor gets this kit as a bare pointer through the source below, so the test's own
    // reference keeps it alive to the last line.
    realKit->ref();
    realKit->buildFromSignal(stored);

    // The panel is declared before the editor that points to it, so the editor is destroyed first.
    CSignalLightPropertiesDlg panel;
    CTrafficSignalEditorDlg editor;
    editor.setLightPanel(&panel);
    editor.setSignalSource({[&table] { return &table; }, [realKit](int32_t) { return realKit; }});
    editor.SetGlobalPtr(&stored);
    ASSERT_TRUE(showAndWait(&editor));
    panel.setSignal(editor.working(), &editor);
    // The panel goes beside the editor, 8 pixels to the right: real mouse clicks land on whatever
    // window is on top, and an overlapping panel would catch those meant for the editor.
    panel.move(editor.frameGeometry().topRight() + QPoint(8, 0));
    ASSERT_TRUE(showAndWait(&panel, false));
    editor.activateWindow();
    // The window system changes the active window in its own time, and typed keys go to the active
    // one, so each switch between editor and panel waits for it.
    ASSERT_TRUE(waitFor([&] { return editor.isActiveWindow(); }));

    choose(findControl<QComboBox>(&editor, CTrafficSignalEditorDlg::IDC_TYPE), 1);
    // The row in the layout combo is not the layout's number: for type 1, row 1 stands for layout
    // 3.
    choose(findControl<QComboBox>(&editor, CTrafficSignalEditorDlg::IDC_LAYOUT), 1);  // 3 x 1
    ASSERT_TRUE(waitFor([&] { return stored.layout == 3; })) << "a layout change stores at once";
    EXPECT_EQ(stored.lightCount, 3);

    // The middle light of the preview is the yellow one.
    QWidget* preview = editor.viewer()->getGLWidget();
    ASSERT_TRUE(waitFor([&] { return preview->isVisible(); }));
    picture(&editor, QStringLiteral("signal-editor-3x1"));
    click(preview, preview->rect().center());
    ASSERT_TRUE(waitFor([&] { return editor.currentLight() == 1; })) << editor.currentLight();
    EXPECT_EQ(panel.getLightIndex(), 1);
    const ResourceNode* duration = theResources()->findNode("EnvSigLightPropsTimeDuration");
    auto* durationEdit = findControl<QLineEdit>(&panel, CSignalLightPropertiesDlg::IDC_DURATION);
    EXPECT_EQ(durationEdit->text().trimmed().toStdString(), text(*duration, 4));
    panel.activateWindow();
    ASSERT_TRUE(waitFor([&] { return panel.isActiveWindow(); }));
    // Yellow starts at 56 s and lasted 4 s. With 6 s it ends at 62 s, past the old 60 s cycle, so
    // the cycle has to grow with it.
    retype(durationEdit, text(*duration, 6));
    key(durationEdit, kSigReturn);
    ASSERT_TRUE(waitFor([&] { return std::fabs(stored.lights[1].primary.duration - 6) < 1e-3; }));
    EXPECT_NEAR(stored.cycle, 62, 1e-3) << "yellow 56 s to 62 s";
    picture(&panel, QStringLiteral("signal-light-panel"));

    editor.activateWindow();
    ASSERT_TRUE(waitFor([&] { return editor.isActiveWindow(); }));
    const ResourceNode* coord = theResources()->findNode("EnvSignalCoord");
    retype(findControl<QLineEdit>(&editor, CTrafficSignalEditorDlg::IDC_X), text(*coord, 240));
    click(findControl<QWidget>(&editor, CTrafficSignalEditorDlg::IDC_APPLY));
    // The wait accepts a small difference because the coordinate went through rounded display text
    // on its way to the record.
    ASSERT_TRUE(waitFor([&] { return std::fabs(stored.position[0] - 240) < 1e-2; }));
    // The kit was built from a two-light signal, so a third light kit shows that the editor
    // rebuilt it after the layout change.
    EXPECT_EQ(realKit->getSignalLightKit(2) != nullptr, true) << "the scene object has three lights";
    picture(&editor, QStringLiteral("signal-editor"));

    // The head in the scene.
    auto* camera = new SoPerspectiveCamera;
    auto* sceneRoot = new SoSeparator;
    sceneRoot->ref();
    auto* turn = new SoRotation;
    // An Inventor camera looks along -z by default and viewAll moves it without turning it, so the
    // head is turned towards the camera. The order of the two factors matters, as rotations do not
    // commute.
    turn->rotation = SbRotation(SbVec3f(1, 0, 0), kSigPi / 2) * SbRotation(SbVec3f(0, 1, 0), -kSigPi / 2);
    sceneRoot->addChild(turn);
    sceneRoot->addChild(realKit);
    // The viewport has the same 480 x 360 as render's default window, so the framing worked out
    // here fits the picture.
    camera->viewAll(sceneRoot, SbViewportRegion(480, 360));
    // At 58 s the yellow light is on, as it now runs from 56 s to 62 s.
    for (int n = 0; n < 3; ++n)
        realKit->setLightState(n, stored.lightStateAt(n, 58));
    EXPECT_FALSE(render(sceneRoot, camera, QStringLiteral("signal-in-scene-58s")).isNull());
    // Frees the turn node and the separator; the kit stays, held by the reference taken at the
    // start.
    sceneRoot->unref();

    // Test: Next goes to each light change; pictures at three moments.
    auto* test = findControl<QPushButton>(&editor, CTrafficSignalEditorDlg::IDC_TEST);
    click(test);
    ASSERT_TRUE(waitFor([&] { return editor.testRunning(); }));
    EXPECT_EQ(test->text(), QStringLiteral("Next"));
    // The changes of the edited signal: green (light 2) comes on at 30 s, yellow (light 1) at 56
    // s, and 62 s is the end of the cycle, where -1 means that no light is checked.
    const float moments[] = {30, 56, 62};
    const int lit[] = {2, 1, -1};
    for (int k = 0; k < 3; ++k) {
        click(test);
        // The test's clock may run on between the click and the check, so the time has to be at
        // least the moment, less a rounding margin, and not equal to it.
        ASSERT_TRUE(waitFor([&] { return editor.testTime() >= moments[k] - 1e-3f; })) << editor.testTime();
        if (lit[k] >= 0)
            EXPECT_EQ(editor.previewLightState(lit[k]), 1) << moments[k];
        picture(&editor, QStringLiteral("signal-test-%1s").arg(static_cast<int>(moments[k])));
    }
    // The next tick after the cycle ends the test.
    ASSERT_TRUE(waitFor([&] { return !editor.testRunning(); }));
    EXPECT_EQ(test->text(), QStringLiteral("Test"));

    // Esc in the preview switches it to viewing and back; the editor stays open.
    const bool viewing = editor.viewer()->isViewing();
    editor.viewer()->getGLWidget()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return editor.viewer()->getGLWidget()->hasFocus(); }));
    // A QDialog closes on an Esc that no child has taken, so the visibility check below shows that
    // the preview kept the key to itself.
    key(editor.viewer()->getGLWidget(), kSigEscape);
    ASSERT_TRUE(waitFor([&] { return editor.viewer()->isViewing() != viewing; }));
    EXPECT_TRUE(editor.isVisible());

    // The other signal's name is refused and changes nothing.
    const std::string otherName = table.signal(1).name;
    auto* name = findControl<QLineEdit>(&editor, CTrafficSignalEditorDlg::IDC_NAME);
    // A copy of the name as it is now, since the record itself is what a wrongly accepted name
    // would change.
    const std::string ownName = stored.name;
    messages.clear();
    retype(name, otherName);
    key(name, kSigReturn);
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(std::string(stored.name), ownName);
    EXPECT_NE(messages.lastText().find("name"), std::string::npos) << messages.lastText();

    editor.hide();
    panel.hide();
    realKit->unref();
}

namespace sigwin {

// An aerial photo of 400 x 300 pixels: grass, two crossing roads and a white mark.
PickableSurfaceKit* aerialPhoto()
{
    constexpr int width = 400, height = 300;
    // Three bytes per pixel, row after row. Inventor reads an image from its lower left corner, so
    // larger y is higher up in the picture.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
            // The bands are 35 pixels wide: x from 183 to 217 and y from 133 to 167. The white
            // mark, 11 pixels square around (300, 220), sits off centre in one quarter, so a
            // turned or mirrored picture can be told from an upright one.
            const bool road = std::abs(x - 200) < 18 || std::abs(y - 150) < 18;
            const bool mark = std::abs(x - 300) < 6 && std::abs(y - 220) < 6;
            p[0] = mark ? 255 : road ? 90 : 60;
            // The green of the grass varies from 120 to 149 in a slanting pattern, so the surface
            // is not one flat colour.
            p[1] = mark ? 255 : road ? 90 : 120 + (x * 7 + y * 3) % 30;
            p[2] = mark ? 255 : road ? 95 : 50;
        }
    auto* surface = new PickableSurfaceKit;
    auto* points = static_cast<SoCoordinate3*>(surface->getPart("poObject.coordinate3", TRUE));
    // This sets the number of corners and leaves their positions open; the test calls
    // applyImagePlacement once the surface is in the kit.
    points->point.setNum(4);
    // The -1 ends the face; the four indices before it go round its corners.
    const int32_t face[] = {0, 1, 2, 3, -1};
    static_cast<SoIndexedFaceSet*>(surface->getPart("poObject.shape", TRUE))->coordIndex.setValues(0, 5, face);
    // The image field copies the pixels by default, so the local buffer may go out of scope on
    // return.
    static_cast<SoTexture2*>(surface->getPart("poObject.appearance.texture2", TRUE))
        ->image.setValue(SbVec2s(width, height), 3, pixels.data());
    // The new kit carries no reference of this function's; the caller has to add it to a parent or
    // ref it.
    return surface;
}

}  // namespace sigwin
using namespace sigwin;

TEST_F(SignalWindowTest, TheImageToolScalesTurnsAndPlacesAnAerialPhoto)
{
    auto* kit = new EnvironmentKit;
    kit->ref();
    static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE))->addChild(aerialPhoto());
    // Starts at a width of 400 units, no turn and the origin at (10, 0). With 400 pixels across,
    // one pixel is one unit.
    kit->applyImagePlacement(400, 0, 10, 0);
    EnTerrain terrain;
    bool modified = false;
    ImageToolServices services;
    // The services capture the test's locals, which therefore have to outlive the tool.
    services.kit = [kit] { return kit; };
    services.terrain = [&terrain] { return &terrain; };
    services.setModified = [&modified] { modified = true; };
    // Held by pointer so that the tool can be destroyed before the kit it works on is released.
    auto owned = std::make_unique<CImageToolDlg>(services);
    CImageToolDlg& tool = *owned;
    ASSERT_TRUE(showAndWait(&tool));
    tool.startOnKit();
    EXPECT_EQ(kit->getToolMode(), EnvironmentKit::ScaleMode);

    // The markers dragged 60 apart; the known distance typed: 120.
    ImageMarkerPair markers;
    kit->getMarkerPoints(markers);
    markers.first.setValue(0, 0);
    markers.second.setValue(60, 0);
    kit->setMarkerPoints(markers);
    // Placing the markers from code is not a drag, so the change is reported by hand for the
    // dialog to recompute its distance.
    kit->notifyMarkerChange(false);
    const ResourceNode* distance = theResources()->findNode("ImgScaleDistance");
    QWidget* scalePage = tool.page(CImageToolDlg::ScaleTab);
    auto* distanceEdit = findControl<QLineEdit>(scalePage, CImageToolDlg::IDC_DISTANCE);
    EXPECT_EQ(distanceEdit->text().trimmed().toStdString(), text(*distance, 60));
    auto* pixels = findControl<QLineEdit>(scalePage, CImageToolDlg::IDC_PIXELS);
    EXPECT_EQ(pixels->text().trimmed(), QStringLiteral("60")) << "400 pixels over 400 units";
    EXPECT_TRUE(pixels->isReadOnly());
    retype(distanceEdit, text(*distance, 120));
    key(distanceEdit, kSigReturn);
    ASSERT_TRUE(waitFor([&] { return modified; })) << messages.lastText();
    ImagePlacement placement;
    kit->getImagePlacement(placement);
    // The typed 120 over the measured 60 gives a factor of 2: the width goes from 400 to 800, the
    // origin from 10 to 20 and the second marker from 60 to 120.
    EXPECT_NEAR(placement.width, 800, 0.05);
    EXPECT_NEAR(placement.originX, 20, 1e-3);
    kit->getMarkerPoints(markers);
    EXPECT_NEAR(markers.second[0], 120, 1e-3);
    // The scaled photo is 800 by 600, as its 4 to 3 shape is kept; the bounds hold half of each.
    EXPECT_NEAR(terrain.aerialBounds[2], 400, 0.05);
    EXPECT_NEAR(terrain.aerialBounds[3], 300, 0.05);
    picture(&tool, QStringLiteral("image-tool-scale"));
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 1000);
    // A height of 900 units in a 480 x 360 window shows 1200 across, so the 800 x 600 photo fits
    // with room for its offset.
    camera->height = 900;
    camera->nearDistance = 1;
    camera->farDistance = 3000;
    EXPECT_FALSE(render(static_cast<SoNode*>(kit->getPart("ekTheGoods", TRUE)), camera,
                        QStringLiteral("image-tool-scaled-photo"))
                     .isNull());

    // Both markers on one point: refused, nothing changes.
    modified = false;
    // A measured distance of zero would have to divide the typed 120, so no scale can come from
    // it.
    markers.first.setValue(5, 5);
    markers.second.setValue(5, 5);
    kit->setMarkerPoints(markers);
    messages.clear();
    retype(distanceEdit, text(*distance, 120));
    click(findControl<QWidget>(&tool, CImageToolDlg::IDC_APPLY));
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_FALSE(modified);
    kit->getImagePlacement(placement);
    EXPECT_NEAR(placement.width, 800, 0.05);

    // Rotate: 30 degrees first, then 90 typed.
    kit->applyImagePlacement(800, kSigPi / 6, 20, 0);
    clickTab(tool.tabs(), CImageToolDlg::RotateTab);
    EXPECT_EQ(kit->getToolMode(), EnvironmentKit::RotateMode);
    const ResourceNode* rotation = theResources()->findNode("ImgRotateRotation");
    auto* rotationEdit = findControl<QLineEdit>(tool.page(CImageToolDlg::RotateTab), CImageToolDlg::IDC_ROTATION);
    retype(rotationEdit, text(*rotation, kSigPi / 2));
    click(findControl<QWidget>(&tool, CImageToolDlg::IDC_APPLY));
    ASSERT_TRUE(waitFor([&] { return std::fabs(terrain.aerialOrigin[0] - kSigPi / 2) < 1e-3; }))
        << terrain.aerialOrigin[0];
    kit->getImagePlacement(placement);
    // Going from 30 to 90 degrees turns the origin (20, 0) by 60 degrees: 20 cos 60 = 10 and 20
    // sin 60 = 17.3205.
    EXPECT_NEAR(placement.originX, 10, 1e-2) << "the origin turned by 60 degrees";
    EXPECT_NEAR(placement.originY, 17.3205, 1e-2);
    picture(&tool, QStringLiteral("image-tool-rotate"));

    // Origin: the marker dragged to (100, 50) with the picture's origin at (10, 0).
    kit->applyImagePlacement(800, 0, 10, 0);
    clickTab(tool.tabs(), CImageToolDlg::OriginTab);
    EXPECT_EQ(kit->getToolMode(), EnvironmentKit::OriginMode);
    kit->getMarkerPoints(markers);
    markers.second.setValue(100, 50);
    kit->setMarkerPoints(markers);
    kit->notifyMarkerChange(true);
    const ResourceNode* origin = theResources()->findNode("ImgOriginMove");
    QWidget* originPage = tool.page(CImageToolDlg::OriginTab);
    auto* xEdit = findControl<QLineEdit>(originPage, CImageToolDlg::IDC_ORIGIN_X);
    auto* yEdit = findControl<QLineEdit>(originPage, CImageToolDlg::IDC_ORIGIN_Y);
    // The marker's position is added to the present origin: 10 + 100 = 110 and 0 + 50 = 50.
    EXPECT_EQ(xEdit->text().trimmed().toStdString(), text(*origin, 110));
    EXPECT_EQ(yEdit->text().trimmed().toStdString(), text(*origin, 50));
    click(findControl<QWidget>(&tool, CImageToolDlg::IDC_APPLY));
    ASSERT_TRUE(waitFor([&] { return std::fabs(terrain.aerialOrigin[1] - 110) < 0.1; }));
    EXPECT_NEAR(terrain.aerialOrigin[2], 50, 0.1) << "as typed in display units";
    kit->getMarkerPoints(markers);
    // Once the move is applied the origin lies under the marker, so the marker is back at (0, 0).
    EXPECT_NEAR(markers.second[0], 0, 1e-4);
    EXPECT_NEAR(markers.second[1], 0, 1e-4);
    picture(&tool, QStringLiteral("image-tool-origin"));
    // A new camera is needed: the first had no reference of its own and went with the root in
    // render.
    auto* camera2 = new SoOrthographicCamera;
    camera2->position.setValue(0, 0, 1000);
    camera2->height = 900;
    camera2->nearDistance = 1;
    camera2->farDistance = 3000;
    EXPECT_FALSE(render(static_cast<SoNode*>(kit->getPart("ekTheGoods", TRUE)), camera2,
                        QStringLiteral("image-tool-placed-photo"))
                     .isNull());

    // Closing ends the tool on the kit.
    tool.close();
    ASSERT_TRUE(waitFor([&] { return !tool.isVisible(); }));
    EXPECT_EQ(kit->getToolMode(), EnvironmentKit::NoTool);
    // The tool goes first, while the kit its services return still exists.
    owned.reset();
    kit->unref();
}

TEST_F(SignalWindowTest, TheEditorsTypeOrientationAndNameRules)
{
    TrafficSignalTable table;
    table.addSignals(2);
    // A quarter turn in radians, which the orientation combo has to show as entry 2.
    table.signal(0).orientation = 1.5708f;
    CSignalLightPropertiesDlg panel;
    CTrafficSignalEditorDlg editor;
    editor.setLightPanel(&panel);
    editor.setSignalSource({[&table] { return &table; }, {}});
    editor.SetGlobalPtr(&table.signal(0));
    ASSERT_TRUE(showAndWait(&editor));
    EXPECT_EQ(findControl<QComboBox>(&editor, CTrafficSignalEditorDlg::IDC_ORIENTATION)->currentIndex(), 2);

    auto* type = findControl<QComboBox>(&editor, CTrafficSignalEditorDlg::IDC_TYPE);
    type->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal the choice would have sent is emitted here.
    Q_EMIT type->activated(0);
    EXPECT_EQ(table.signal(0).type, 0) << "stored at once";
    EXPECT_EQ(table.signal(0).layout, 1);
    EXPECT_EQ(table.signal(0).lightCount, 2);
    EXPECT_EQ(table.signal(0).repeating, 0);
    // The same row 1 means layout 1 for this type, where it stood for layout 3 under type 1: the
    // layout combo's entries depend on the type.
    EXPECT_EQ(findControl<QComboBox>(&editor, CTrafficSignalEditorDlg::IDC_LAYOUT)->currentIndex(), 1);
    type->setCurrentIndex(1);
    Q_EMIT type->activated(1);
    EXPECT_EQ(table.signal(0).layout, 3);
    EXPECT_EQ(table.signal(0).repeating, 1);

    // Its own name is accepted; another signal's is refused with the record unchanged.
    auto* name = findControl<QLineEdit>(&editor, CTrafficSignalEditorDlg::IDC_NAME);
    // The search for a name already in use has to leave out the signal being edited, or every
    // Apply with an unchanged name would fail.
    EXPECT_TRUE(editor.onApply());
    const std::string own = table.signal(0).name;
    name->setText(table.signal(1).name);
    messages.clear();
    EXPECT_FALSE(editor.onApply());
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(std::string(table.signal(0).name), own);
    name->setText("");
    EXPECT_FALSE(editor.onApply()) << "an empty name";

    // A rotation reported while Apply runs is ignored; otherwise it sets the aim.
    editor.setRotation(1.0f, 0, 0);
    float x, y, z, azimuth, zenith, third;
    editor.getPlacement(x, y, z, azimuth, zenith, third);
    // No Apply is running here, so the reported rotation is taken over and the first value comes
    // back as the azimuth.
    EXPECT_NEAR(azimuth, 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(third, 0);
    editor.hide();
}
