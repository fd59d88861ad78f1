// The traffic-signal dialogs driven through their widgets on the offscreen platform: what the
// signals page opens on and stores, the light panel's enabling rules, and the signal editor's
// type, orientation and name rules.
#include "EnvironmentTestSupport.h"

#include "environment/CEnvInfoDlg.h"
#include "environment/CEnvSignalsDataPage.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/EnvironmentLayer.h"
#include "environment/SignalRules.h"
#include "foundation/Resources.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ControlIds.h"

#include <Inventor/SoDB.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixture for tests that open dialogs. The language table is declared before the message recorder,
// so it is in place first and outlives it. The recorder lets a test read what a message box would
// have said instead of waiting for somebody to answer it.
class SignalDialogsTest : public ::testing::Test {
protected:
    // Coin requires its database to be initialised before any of its nodes is made, so this comes
    // ahead of every test body.
    void SetUp() override { SoDB::init(); }
    ShippedEnvironmentLanguage language;
    MessageRecorder messages;
};

// Looks a control up as a plain widget, for checks that ask just whether it is enabled and need
// not know its real class.
QWidget* signalControl(QWidget* parent, int id)
{
    return findControl<QWidget>(parent, id);
}

}  // namespace

TEST_F(SignalDialogsTest, AnEnvironmentWithoutSignalsShowsNothingAndStoresNothing)
{
    // The record has no signals, so the page has no anchor to load from. OK must still succeed and
    // must not create a signal.
    EnInfo record;
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    QWidget* page = dialog.page(CEnvInfoDlg::SignalsPage);
    EXPECT_EQ(findControl<QListWidget>(page, CEnvSignalsDataPage::IDC_LIST)->count(), 0);
    for (int id : {CEnvSignalsDataPage::IDC_ACTIVE, CEnvSignalsDataPage::IDC_TYPE, CEnvSignalsDataPage::IDC_START,
                   CEnvSignalsDataPage::IDC_FOLLOW_RADIO, CEnvSignalsDataPage::IDC_OVERLAP,
                   CEnvSignalsDataPage::IDC_REPEATING})
        EXPECT_FALSE(signalControl(page, id)->isEnabled()) << id;
    findControl<QPushButton>(&dialog, kIdOk)->click();
    // The last recorded message is streamed so that a refused OK explains itself in the failure
    // text.
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(record.signals.count(), 0);
}

// Opening and confirming is not quite free of effect: the timing values survive, but the stored
// index is replaced by the one the page really opened on.
TEST_F(SignalDialogsTest, ThePageOpensOnTheStoredSignalAndOkWritesItBackUnchanged)
{
    struct Case {
        int stored, shown;
    };
    // With three signals, 2 is a valid index; 9 and -1 lie outside the table and both open on
    // signal 0.
    const Case cases[] = {{2, 2}, {9, 0}, {-1, 0}};
    for (const Case& c : cases) {
        EnInfo record;
        record.signals.addSignals(3);
        record.signals.setCurrentIndex(c.stored);
        // The marked values sit on signal 2 in each row. When the page opens on signal 0, they
        // also show that OK does not spread the shown signal's timing to the others.
        record.signals.timing(2).start = 7.5f;
        record.signals.signal(2).repeating = 0;
        EnvironmentInfoServices services;
        CEnvInfoDlg dialog(record, true, services);
        auto* page = static_cast<CEnvSignalsDataPage*>(dialog.page(CEnvInfoDlg::SignalsPage));
        EXPECT_EQ(page->anchor(), c.shown) << c.stored;
        EXPECT_EQ(findControl<QListWidget>(page, CEnvSignalsDataPage::IDC_LIST)->currentRow(), c.shown);
        EXPECT_TRUE(signalControl(page, CEnvSignalsDataPage::IDC_FOLLOW_RADIO)->isEnabled());
        findControl<QPushButton>(&dialog, kIdOk)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_NEAR(record.signals.timing(2).start, 7.5f, 1e-4) << c.stored;
        EXPECT_EQ(record.signals.signal(2).repeating, 0);
        EXPECT_EQ(record.signals.currentIndex(), c.shown);
    }
}

TEST_F(SignalDialogsTest, OneSignalAlwaysStartsAtAFixedTime)
{
    // A lone signal has no other to follow, so a stored follow mode is turned back to a fixed
    // start on OK and the follow list stays empty.
    EnInfo record;
    record.signals.addSignals(1);
    record.signals.timing(0).mode = 1;  // stored as following: nothing to follow
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    QWidget* page = dialog.page(CEnvInfoDlg::SignalsPage);
    EXPECT_FALSE(signalControl(page, CEnvSignalsDataPage::IDC_FOLLOW_RADIO)->isEnabled());
    EXPECT_EQ(findControl<QComboBox>(page, CEnvSignalsDataPage::IDC_FOLLOW)->count(), 0);
    // Signals start out repeating, so one click switches it off. It gives OK a real edit to store,
    // and the check that follows proves the record is untouched until then.
    findControl<QCheckBox>(page, CEnvSignalsDataPage::IDC_REPEATING)->click();
    EXPECT_EQ(record.signals.timing(0).mode, 1) << "the dialog's own copy changed, not the record";
    findControl<QPushButton>(&dialog, kIdOk)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.signals.timing(0).mode, 0);
    EXPECT_EQ(record.signals.signal(0).repeating, 0);
}

TEST_F(SignalDialogsTest, DifferentSequenceLengthsAreReportedOnce)
{
    // A new signal has a 60 s sequence. Both 60.02 and 70 differ from it by more than the
    // hundredth allowed, yet one message covers them. It is recorded by the time the constructor
    // returns, without the dialog being shown.
    EnInfo record;
    record.signals.addSignals(3);
    record.signals.signal(1).cycle = 60.02f;
    record.signals.signal(2).cycle = 70;
    EnvironmentInfoServices services;
    CEnvInfoDlg dialog(record, true, services);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("sequence lengths"), std::string::npos) << messages.lastText();
}

TEST_F(SignalDialogsTest, TheLightPanelEnablesWhatTheStateAndTypeAllow)
{
    // The panel works on the signal through the pointer it is given, so the signal must stay alive
    // while the panel uses it, and edits are visible in it directly.
    TrafficSignal signal;
    signal.setLayout(3);
    CSignalLightPropertiesDlg panel;
    panel.setSignal(&signal, nullptr);
    auto* active = findControl<QCheckBox>(&panel, CSignalLightPropertiesDlg::IDC_ACTIVE);
    EXPECT_TRUE(active->isChecked());
    EXPECT_FALSE(active->isEnabled()) << "the primary state is always in use";
    EXPECT_TRUE(signalControl(&panel, CSignalLightPropertiesDlg::IDC_START)->isEnabled());
    EXPECT_FALSE(signalControl(&panel, CSignalLightPropertiesDlg::IDC_CYCLE)->isEnabled());

    // The secondary state switched off: only the state combo and Active stay.
    auto* state = findControl<QComboBox>(&panel, CSignalLightPropertiesDlg::IDC_STATE);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it by
    // hand; without that the panel would not react to the new index.
    state->setCurrentIndex(1);
    Q_EMIT state->activated(1);
    EXPECT_EQ(panel.getStateIndex(), 1);
    EXPECT_TRUE(active->isEnabled());
    EXPECT_FALSE(active->isChecked());
    // Apply is disabled together with the fields, since a state that is switched off has nothing
    // to store.
    for (int id : {CSignalLightPropertiesDlg::IDC_SHAPE, CSignalLightPropertiesDlg::IDC_COLOR,
                   CSignalLightPropertiesDlg::IDC_START, CSignalLightPropertiesDlg::IDC_APPLY})
        EXPECT_FALSE(signalControl(&panel, id)->isEnabled()) << id;

    // A colour chosen is stored at once into the source.
    state->setCurrentIndex(0);
    Q_EMIT state->activated(0);
    auto* colour = findControl<QComboBox>(&panel, CSignalLightPropertiesDlg::IDC_COLOR);
    // The chosen index is the colour code itself: entry 3 arrives as colour 3 in the first light's
    // primary state, with no call to apply.
    colour->setCurrentIndex(3);
    Q_EMIT colour->activated(3);
    EXPECT_EQ(signal.lights[0].primary.colour, 3);

    // A flashing-type signal: start and duration are the layout's; only its flash cycle is edited.
    TrafficSignal flashing;
    // The type is set before the layout because layout code 1 belongs to the flashing type; the
    // sequence type's list begins at code 2.
    flashing.type = 0;
    flashing.setLayout(1);
    panel.setSignal(&flashing, nullptr);
    EXPECT_FALSE(signalControl(&panel, CSignalLightPropertiesDlg::IDC_START)->isEnabled());
    EXPECT_FALSE(signalControl(&panel, CSignalLightPropertiesDlg::IDC_FLASHING)->isEnabled());
    EXPECT_TRUE(signalControl(&panel, CSignalLightPropertiesDlg::IDC_CYCLE)->isEnabled());
}

TEST_F(SignalDialogsTest, ATimeOutOfRangeInThePanelStoresNothing)
{
    // The first light starts at 0 in this layout, so the final check can tell a rejected entry
    // from a stored one.
    TrafficSignal signal;
    signal.setLayout(3);
    CSignalLightPropertiesDlg panel;
    panel.setSignal(&signal, nullptr);
    findControl<QLineEdit>(&panel, CSignalLightPropertiesDlg::IDC_START)->setText("99999");
    // Applying must report failure to its caller as well as show a message, so that whoever called
    // it can keep the dialog open.
    EXPECT_FALSE(panel.applyChanges());
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_FLOAT_EQ(signal.lights[0].primary.start, 0);
}

// The playback window's "Traffic Signals..." button reaches the event signal set-up through the
// environment's dialog layer: OK writes the window's one start record, Cancel leaves it.
TEST_F(SignalDialogsTest, APlaybackWindowsSignalStartIsSetThroughTheFactory)
{
    // One active signal is enough here: the dialog can then select just that one, which is the id
    // 0 checked at the end.
    TrafficSignalTable table;
    table.addSignals(1);
    EnvironmentLayer layer(nullptr);
    // The resource entry holds the unit conversion of the start field. The expected value is run
    // through it, so the test does not depend on the unit the field is shown in.
    const ResourceNode* entry = theResources()->findNode("EventTrafficSignalStartAt");
    ASSERT_NE(entry, nullptr);
    struct Answer {
        std::string start;
        bool ok;
    };
    // The call under test blocks in a modal dialog, so the answer has to be arranged beforehand.
    // The timer runs inside the dialog's own event loop, finds the dialog and fills it in. The
    // answer is captured by value because this function has returned by the time the timer fires.
    auto answerWith = [](Answer answer) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            // The cast gives null while no modal window, or one of another class, is active; the
            // timer then simply tries again 10 ms later.
            auto* dialog = qobject_cast<CEventSignalsSetupDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog is closed, so that a further tick cannot answer a later
            // dialog with this old answer. The timer is deleted later because its own slot is
            // still running.
            poll->stop();
            poll->deleteLater();
            findControl<QLineEdit>(dialog, CEventSignalsSetupDlg::IDC_START)->setText(QString::fromStdString(answer.start));
            if (answer.ok)
                dialog->accept();
            else
                dialog->reject();
        });
        poll->start();
    };

    EventSignal start;
    // Differs from the typed 9.5, so Cancel and OK leave clearly different values in the record.
    start.startTime = 2;
    answerWith({"9.5", false});
    EXPECT_FALSE(layer.playbackSignals(nullptr, start, table));
    EXPECT_FLOAT_EQ(start.startTime, 2) << "Cancel keeps the record";

    answerWith({"9.5", true});
    EXPECT_TRUE(layer.playbackSignals(nullptr, start, table)) << messages.lastText();
    EXPECT_NEAR(start.startTime, entry->convert(9.5f, 0), 1e-4);
    EXPECT_EQ(start.id, 0) << "the first active signal";
}

namespace {

// The chart widget's picture inside its frame, beside what the chart's columns paint there.
struct ChartPicture {
    QImage drawn;
    QImage expected;
};

// Renders the chart off screen and builds the same picture pixel by pixel from the columns. Both
// images use one format, so comparing them compares pixels. It reads signal 0 of the table and
// must be given the cycle that was passed to the chart.
ChartPicture chartPicture(SignalChartWidget& chart, TrafficSignalTable& table, float cycle)
{
    ChartPicture picture;
    picture.drawn = QImage(chart.size(), QImage::Format_RGB32);
    // Magenta is not a chart colour, so an area the widget leaves unpainted stands out in the
    // comparison.
    picture.drawn.fill(Qt::magenta);
    chart.render(&picture.drawn);
    const QRect area = chart.contentsRect();
    // Cuts the frame away, because column positions count from the inside of it.
    picture.drawn = picture.drawn.copy(area);
    // Unpainted: the window's background, as in the last column, which stays undrawn.
    picture.expected = QImage(area.size(), QImage::Format_RGB32);
    picture.expected.fill(chart.palette().color(QPalette::Window));
    // A band covers the rows from top up to but not including bottom. The high byte is set to make
    // the pixel opaque.
    for (const signalrules::ChartColumn& column :
         signalrules::chartColumns(table, 0, cycle, area.width(), area.height()))
        for (const signalrules::ChartBand& band : column.bands)
            for (int y = band.top; y < band.bottom; ++y)
                picture.expected.setPixel(column.x, y, 0xff000000u | band.rgb);
    return picture;
}

}  // namespace

// The chart keeps the rectangles it worked out between paints; a change to the signal's lights or
// start, or a new size, must still show at the next paint.
TEST_F(SignalDialogsTest, TheTimingChartFollowsChangesToTheSignalAndItsSize)
{
    // Declared before the chart, which keeps a pointer to it, so the table is destroyed after the
    // chart.
    TrafficSignalTable table;
    table.addSignals(1);
    table.signal(0).setLayout(8);
    // Taken once and reused to the end. The chart still holds this value from its single setSignal
    // call, so the expected picture must not use a cycle recomputed after the edits.
    const float cycle = table.signal(0).cycleLength();
    SignalChartWidget chart;
    chart.setFrameStyle(QFrame::Box | QFrame::Plain);
    chart.resize(300, 60);
    chart.setSignal(&table, 0, cycle);

    ChartPicture first = chartPicture(chart, table, cycle);
    EXPECT_EQ(first.drawn, first.expected);

    // Lights changed behind the chart's back (no new setSignal): the next paint shows them.
    table.signal(0).lights[0].primary.colour = 4;
    table.signal(0).lights[3].primary.duration *= 0.5f;
    table.signal(0).lights[5].primary.blinker = 1;
    ChartPicture changed = chartPicture(chart, table, cycle);
    EXPECT_EQ(changed.drawn, changed.expected);
    // Guards against a comparison that passes because neither picture moved: equal to the new
    // expectation, yet different from the earlier one.
    EXPECT_NE(changed.drawn, first.drawn);

    // A new start shifts the chart; a new size redraws it over the whole width.
    table.timing(0).start = 7.5f;
    ChartPicture shifted = chartPicture(chart, table, cycle);
    EXPECT_EQ(shifted.drawn, shifted.expected);
    EXPECT_NE(shifted.drawn, changed.drawn);
    chart.resize(520, 33);
    ChartPicture resized = chartPicture(chart, table, cycle);
    EXPECT_EQ(resized.drawn, resized.expected);
    EXPECT_EQ(resized.drawn.width(), chart.contentsRect().width());

    // The signal removed from the table: nothing drawn, nothing read past the table.
    table.clear();
    ChartPicture empty = chartPicture(chart, table, cycle);
    EXPECT_EQ(empty.drawn, empty.expected);
}
