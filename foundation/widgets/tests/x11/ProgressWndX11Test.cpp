// The progress window on a real X server: its bar is painted at each step, and what the user
// does to the blocked main window during a run is dropped, never replayed afterwards.
#include "X11TestSupport.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/ProgressWnd.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window of a program with a command button and an edit box.
struct MainWindow {
    QMainWindow window;
    QPushButton* deleteEvent = new QPushButton(QStringLiteral("Delete event"));
    QLineEdit* edit = new QLineEdit;
    int deletes = 0;
    MainWindow()
    {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(deleteEvent);
        layout->addWidget(edit);
        layout->addStretch();
        window.setCentralWidget(central);
        window.setGeometry(60, 60, 420, 300);
        QObject::connect(deleteEvent, &QPushButton::clicked, [this] { ++deletes; });
        setMainWindow(&window);
    }
    ~MainWindow() { setMainWindow(nullptr); }
};

// How far the bar is filled: the columns of its middle row drawn in the highlight colour.
int filledColumns(const QImage& bar, const QColor& highlight)
{
    int filled = 0;
    const int y = bar.height() / 2;
    for (int x = 0; x < bar.width(); ++x) {
        const QColor c = bar.pixelColor(x, y);
        const int distance = std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                             std::abs(c.blue() - highlight.blue());
        filled += distance < 90;
    }
    return filled;
}

TEST(ProgressWndX11, TheBarIsPaintedAtEachStep)
{
    MainWindow main;
    ASSERT_TRUE(showAndWait(&main.window));
    ProgressWnd progress;
    progress.layoutControls(0, 100);
    ASSERT_EQ(progress.begin("Tessellating", true, false, nullptr), 1);
    progress.setProgress(0, 10, 1);
    QWidget* window = progress.window();
    auto* bar = findControl<QProgressBar>(window, ProgressWnd::IDC_BAR);
    // The operation steps and pumps; nothing else runs the event loop during the run.
    int position = 0;
    auto step = [&] {
        progress.setPos(position);
        progress.pumpMessages();
    };
    ASSERT_TRUE(pumpUntil(step, [&] { return window->windowHandle() && window->windowHandle()->isExposed(); }))
        << "the window system never showed the progress window during the run";

    const QColor highlight = bar->palette().color(QPalette::Highlight);
    position = 2;
    step();
    const QImage early = screenPixels(bar);
    position = 8;
    step();
    const QImage late = screenPixels(bar);
    saveScreenshot(window, QStringLiteral("progress"));
    const int earlyFill = filledColumns(early, highlight);
    const int lateFill = filledColumns(late, highlight);
    EXPECT_NE(early, late) << "the bar's pixels change between steps";
    EXPECT_GT(earlyFill, 0) << "20 % shows a filled part";
    EXPECT_GT(lateFill, earlyFill) << "80 % shows more than 20 %";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("[80%] Tessellating "));
}

TEST(ProgressWndX11, InputToTheBlockedWindowDuringARunNeverArrives)
{
    for (bool invisible : {false, true}) {
        SCOPED_TRACE(invisible ? "invisible form" : "visible form");
        MainWindow main;
        ASSERT_TRUE(showAndWait(&main.window));
        main.edit->setFocus();
        XServerInput user;
        ASSERT_TRUE(user.connected());
        XEventCounter releases(XCB_BUTTON_RELEASE, &main.window);
        XEventCounter keys(XCB_KEY_RELEASE, &main.window);
        XEventCounter closes(XCB_CLIENT_MESSAGE, &main.window);
        {
            auto progress = std::make_unique<ProgressWnd>();
            progress->invisibleMode = invisible;
            ASSERT_EQ(progress->begin("Deleting", true, false, nullptr), 1);
            progress->setProgress(0, 100, 1);
            // The user clicks the command twice, types into the edit box and closes the window.
            const QPoint centre = main.deleteEvent->rect().center();
            user.click(main.deleteEvent, centre);
            user.click(main.deleteEvent, centre);
            user.typeKey(main.edit, 'x');
            user.requestClose(&main.window);
            user.sync();
            int position = 0;
            ASSERT_TRUE(pumpUntil(
                [&] {
                    progress->setPos(++position % 100);
                    progress->pumpMessages();
                },
                [&] { return releases.count == 2 && keys.count == 1 && closes.count == 1; }))
                << "the program read the user's input during the run";
            // Input that waits unread when the run ends is dropped too: ProgressWndTest posts it (an
            // X event that reaches the program only after the end counts as input after the run).
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(main.deletes, 0) << "clicks during the run are not replayed";
        EXPECT_EQ(main.edit->text(), QString()) << "keys during the run are not replayed";
        EXPECT_TRUE(main.window.isVisible()) << "the close request during the run is dropped";
        EXPECT_TRUE(main.window.isEnabled());

        // After the run the window takes input again.
        const int before = releases.count;
        user.click(main.deleteEvent, main.deleteEvent->rect().center());
        user.sync();
        ASSERT_TRUE(pumpUntil([] { QCoreApplication::processEvents(); }, [&] { return main.deletes == 1; }));
        EXPECT_GT(releases.count, before);
    }
}

}  // namespace
