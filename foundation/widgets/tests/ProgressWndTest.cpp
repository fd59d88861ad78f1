#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/ProgressWnd.h"
#include "foundation/widgets/WorkProgressWindow.h"
#include "WidgetTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QMainWindow>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <QThread>
#include <memory>

namespace {

struct PercentCase {
    int lower, upper, position, percent;
};

TEST(ProgressWnd, CaptionPercentages)
{
    const PercentCase cases[] = {
        {1, 100, 0, 0},   {1, 100, 1, 0},     {1, 100, 50, 49}, {1, 100, 100, 100},
        {1, 100, 150, 100}, {0, 10, 5, 50},  {10, 10, 10, 0},  {5, 1, 3, 0},
        {-2147483647, 2147483647, 0, 50},
    };
    for (const PercentCase& c : cases)
        EXPECT_EQ(ProgressWnd::percentFor(c.lower, c.upper, c.position), c.percent)
            << c.lower << ".." << c.upper << " at " << c.position;
}

class ProgressWndWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = std::make_unique<QMainWindow>();
        main_->resize(640, 480);
        main_->show();
        setMainWindow(main_.get());
    }
    void TearDown() override { setMainWindow(nullptr); }
    std::unique_ptr<QMainWindow> main_;
};

TEST_F(ProgressWndWindow, VisibleFormShowsPercentAndBlocksTheMainWindow)
{
    auto progress = std::make_unique<ProgressWnd>();
    progress->layoutControls(0, 100);
    ASSERT_EQ(progress->begin("Tessellating", true, false, nullptr), 1);
    progress->setProgress(1, 100, 1);
    QWidget* window = progress->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main_->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(progress->disabledAncestor(), main_.get());

    progress->setPos(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessellating")) << "0 % keeps the plain title";
    progress->setPos(50);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("[49%] Tessellating "));
    progress->setPos(100);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("[100%] Tessellating "));

    // With 0 text lines the window is only the caption and the bar row.
    auto* text = findControl<QLabel>(window, ProgressWnd::IDC_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->height(), 0);

    progress.reset();
    EXPECT_TRUE(main_->isEnabled()) << "deleting the window gives the main window its input back";
}

TEST_F(ProgressWndWindow, SamePercentKeepsCaptionButMovesBar)
{
    ProgressWnd progress;
    progress.begin("Work", false, false, main_.get());
    progress.setProgress(1, 1000, 1);
    progress.setPos(500);
    QWidget* window = progress.window();
    window->setWindowTitle(QStringLiteral("marker"));
    progress.setPos(501);  // still 50 %
    EXPECT_EQ(window->windowTitle(), QStringLiteral("marker"));
    EXPECT_EQ(findControl<QProgressBar>(window, ProgressWnd::IDC_BAR)->value(), 501);
}

TEST_F(ProgressWndWindow, APositionOutsideTheRangeSetsTheBarToItsEnd)
{
    ProgressWnd progress;
    progress.begin("Work", false, false, main_.get());
    auto* bar = findControl<QProgressBar>(progress.window(), ProgressWnd::IDC_BAR);
    EXPECT_EQ(bar->value(), 0) << "a new bar stands at 0";
    progress.setProgress(1, 100, 1);
    EXPECT_EQ(bar->value(), 1) << "a new range takes the position inside it";
    EXPECT_EQ(progress.setPos(50), 1);
    EXPECT_EQ(progress.setPos(150), 50);
    EXPECT_EQ(bar->value(), 100) << "a position beyond the end shows a full bar";
    EXPECT_EQ(progress.setPos(0), 100);
    EXPECT_EQ(bar->value(), 1) << "a position below the start shows an empty bar";
}

TEST_F(ProgressWndWindow, EmptyRangeChangesNothing)
{
    ProgressWnd progress;
    progress.begin(nullptr, false, false, main_.get());
    progress.setProgress(5, 5, 1);
    auto* bar = findControl<QProgressBar>(progress.window(), ProgressWnd::IDC_BAR);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(progress.title(), "Progress");
}

TEST_F(ProgressWndWindow, InvisibleFormOnlyBlocksInput)
{
    {
        ProgressWnd waiting;
        waiting.invisibleMode = true;
        ASSERT_EQ(waiting.begin("Waiting for physics", false, false, nullptr), 1);
        waiting.setProgress(1, 100, 1);
        waiting.setPos(40);
        processEvents();
        EXPECT_FALSE(waiting.window()->isVisible());
        EXPECT_FALSE(main_->isEnabled());
    }
    EXPECT_TRUE(main_->isEnabled());
}

TEST(ProgressWnd, WithoutWindowEveryCallIsHarmless)
{
    ProgressWnd progress;
    progress.invisibleMode = true;
    EXPECT_EQ(progress.begin("x", false, false, nullptr), 0) << "the invisible form needs a parent";
    progress.setProgress(1, 10, 1);
    EXPECT_EQ(progress.setPos(7), 0);
    progress.pumpMessages();
    EXPECT_EQ(progress.window(), nullptr);
}

class EventCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::User)
            ++count;
        return false;
    }
};

void postClick(QWidget* widget)
{
    const QPointF centre = widget->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(widget, new QMouseEvent(type, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

void postKey(QWidget* widget, char key)
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key))));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key))));
}

TEST_F(ProgressWndWindow, PumpDeliversWaitingEventsButDropsInputForBlockedWindows)
{
    auto* button = new QPushButton(QStringLiteral("Delete event"), main_.get());
    button->setGeometry(10, 10, 120, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    ProgressWnd progress;
    progress.begin("Pump", false, false, main_.get());
    EventCounter own, other;
    progress.window()->installEventFilter(&own);
    main_->installEventFilter(&other);
    QCoreApplication::postEvent(progress.window(), new QEvent(QEvent::User));
    QCoreApplication::postEvent(main_.get(), new QEvent(QEvent::User));
    postClick(button);
    progress.pumpMessages();
    EXPECT_EQ(own.count, 1);
    EXPECT_EQ(other.count, 1) << "what is not input reaches the other windows too";
    processEvents();
    EXPECT_EQ(clicks, 0) << "the click on the blocked window is dropped, not kept for later";
    progress.window()->removeEventFilter(&own);
    main_->removeEventFilter(&other);
}

TEST_F(ProgressWndWindow, InputStillWaitingAtTheEndOfTheRunIsDropped)
{
    for (bool invisible : {false, true}) {
        auto* button = new QPushButton(QStringLiteral("Delete event"), main_.get());
        button->setGeometry(10, 10, 120, 30);
        auto* edit = new QLineEdit(main_.get());
        edit->setGeometry(10, 50, 120, 30);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        {
            ProgressWnd progress;
            progress.invisibleMode = invisible;
            ASSERT_EQ(progress.begin("Work", false, false, nullptr), 1);
            // Input arrives while the operation works, after its last pump.
            postClick(button);
            postClick(button);
            postKey(edit, 'x');
        }
        processEvents();
        EXPECT_EQ(clicks, 0) << invisible;
        EXPECT_EQ(edit->text(), QString()) << invisible;
        EXPECT_TRUE(main_->isEnabled());
        postClick(button);
        processEvents();
        EXPECT_EQ(clicks, 1) << "after the run the window takes input again";
        delete button;
        delete edit;
    }
}

TEST_F(ProgressWndWindow, OtherWindowsAndDialogsKeepTheirInput)
{
    // A window outside the blocked chain (a message box of the operation's own) still works.
    QWidget separate;
    separate.resize(100, 40);
    auto* button = new QPushButton(QStringLiteral("OK"), &separate);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    separate.show();
    ProgressWnd progress;
    progress.begin("Work", false, false, main_.get());
    EXPECT_FALSE(progress.blocksInputTo(button));
    EXPECT_TRUE(progress.blocksInputTo(main_.get()));
    EXPECT_FALSE(progress.blocksInputTo(progress.window()));
    postClick(button);
    progress.pumpMessages();
    EXPECT_EQ(clicks, 1);
}

// The window of the core's long work: shown at once, or only once the work has lasted long
// enough; a step past the end puts the bar at its end.
TEST_F(ProgressWndWindow, WorkProgressShowsAtOnceOrOnlyAfterItsDelay)
{
    {
        installWorkProgressWindows();
        std::unique_ptr<WorkProgress> work = makeWorkProgress();
        installWorkProgressWindows(false);
        EXPECT_EQ(makeWorkProgress(), nullptr);
        ASSERT_NE(work, nullptr);
        auto& window = static_cast<WorkProgressWindow&>(*work);
        work->begin("Reading", 100, 0);
        ASSERT_NE(window.window().window(), nullptr);
        EXPECT_TRUE(window.window().window()->isVisible());
        EXPECT_FALSE(main_->isEnabled());
        work->update(50);
        EXPECT_EQ(window.window().window()->windowTitle(), QStringLiteral("[49%] Reading "));
        work->update(250);
        EXPECT_EQ(window.window().shownPercent(), 100);
    }
    EXPECT_TRUE(main_->isEnabled());

    // Work that ends before the delay shows nothing and blocks nothing.
    {
        WorkProgressWindow quick;
        quick.begin("Reading", 100, 60000);
        for (int step = 1; step <= 100; ++step)
            quick.update(step);
        EXPECT_EQ(quick.window().window(), nullptr);
        EXPECT_TRUE(main_->isEnabled());
    }
    // Work that lasts longer shows the window from the first step after the delay.
    WorkProgressWindow slow;
    slow.begin("Reading", 100, 500);
    slow.update(10);
    EXPECT_EQ(slow.window().window(), nullptr);
    QThread::msleep(550);
    slow.update(20);
    ASSERT_NE(slow.window().window(), nullptr);
    EXPECT_TRUE(slow.window().window()->isVisible());
    EXPECT_EQ(slow.window().shownPercent(), ProgressWnd::percentFor(1, 100, 20));
    EXPECT_FALSE(main_->isEnabled());
}

}  // namespace
