// The new-result-window dialog and the result windows it makes, on the X server with keys and
// clicks sent through it as a user's arrive (the suite runs at QT_SCALE_FACTOR 1 and 1.5): the
// report types follow the event, a title already open keeps the dialog open, edit mode changes
// the name only, Add > New in the real view makes a window that a saved and reopened case brings
// back at its place, and the whole road through the menus with the mouse and the keyboard.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "platform/ProfileFile.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/PreviewWindowRules.h"
#include "results/windows/CPreviewWindowDialog.h"
#include "results/windows/CResultWindow.h"
#include "results/windows/ReportTextView.h"

#include <QPointer>
#include <QScreen>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kDown = 0xff54;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kReturn = 0xff0d;

void pump()
{
    QApplication::processEvents();
}

std::string scaleName()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// The window as Qt draws it at the run's scale, for a person to look at.
void savePicture(QWidget* window, const std::string& name)
{
    window->grab().save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + scaleName())));
}

CalcManager* eventsOf(CVELDRADoc& document)
{
    return document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
}

// An event whose method offers the report sections it holds.
CalcNode* addEvent(CVELDRADoc& document, const char* name, bool run, std::initializer_list<int> sections)
{
    CalcManager* events = eventsOf(document);
    auto* event = new CalcNode(events);
    events->addEvent(event);
    std::snprintf(event->eventName, sizeof event->eventName, "%s", name);
    event->calculated = run ? 1 : 0;
    for (int section : sections) {
        event->report.ensureSection(section).push_back(
            std::make_unique<StringMsg>(std::string("Section ") + std::to_string(section) + " of " + name));
        event->header.setWord(280 + 4 * (section <= 2 ? section : section + 2), 1);
    }
    return event;
}

std::vector<std::string> comboTexts(QComboBox* combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.push_back(combo->itemText(i).toStdString());
    return texts;
}

void clickRow(XServerInput& user, QListWidget* list, int row)
{
    user.click(list->viewport(), list->visualItemRect(list->item(row)).center());
    user.sync();
}

void clickButton(XServerInput& user, QWidget* button)
{
    user.click(button, button->rect().center());
    user.sync();
}

struct DialogControls {
    explicit DialogControls(CPreviewWindowDialog& dialog)
        : list(findControl<QListWidget>(&dialog, CPreviewWindowDialog::IDC_EVENT_LIST)),
          status(findControl<QLineEdit>(&dialog, CPreviewWindowDialog::IDC_STATUS)),
          name(findControl<QLineEdit>(&dialog, CPreviewWindowDialog::IDC_NAME)),
          types(findControl<QComboBox>(&dialog, CPreviewWindowDialog::IDC_REPORT_TYPE)),
          ok(findControl<QPushButton>(&dialog, kIdOk))
    {
    }
    bool complete() const { return list && status && name && types && ok; }
    QListWidget* list;
    QLineEdit* status;
    QLineEdit* name;
    QComboBox* types;
    QPushButton* ok;
};

}  // namespace

TEST(PreviewWindowDialogX11, TypesFollowTheEventAndAnOpenTitleKeepsTheDialogOpen)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRADoc& document = *running.document();
    addEvent(document, "Crash", true, {0, 13});
    addEvent(document, "Approach", false, {8});
    const std::string profile = environment.file("profile.ini");
    ASSERT_TRUE(platform::writeProfileString(profile, kPlaybackReportsSection, kCurrentEventKey, "1"));
    ResultWindowTitles titles;
    titles.add("Results-Crash");

    CPreviewWindowDialog dialog(eventsOf(document), titles, profile, false, true, running.frame());
    DialogControls controls(dialog);
    ASSERT_TRUE(controls.complete());
    ASSERT_TRUE(showAndWait(&dialog));
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.list->isVisible(); }));
    // The remembered position: the second event, not run, offering only its messages.
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Report Window");
    EXPECT_EQ(controls.list->currentRow(), 1);
    EXPECT_EQ(comboTexts(controls.types), std::vector<std::string> {"Messages"});
    EXPECT_EQ(controls.status->text().toStdString(), "Not calculated");
    EXPECT_FALSE(controls.name->isEnabled());
    savePicture(&dialog, "new-result-window-not-run");

    // A click on the first event: its types, its name, the name field open for typing.
    clickRow(user, controls.list, 0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.list->currentRow() == 0; }));
    EXPECT_EQ(comboTexts(controls.types), (std::vector<std::string> {"Accident History", "Results"}));
    EXPECT_EQ(controls.status->text().toStdString(), "Calculated");
    EXPECT_TRUE(controls.name->isEnabled());
    EXPECT_EQ(controls.name->text().toStdString(), "Crash");

    // Into the name field, Tab to the report types, Down to "Results".
    clickButton(user, controls.name);
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->hasFocus(); }));
    user.typeKey(controls.name, kTab);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->hasFocus(); }));
    user.typeKey(controls.types, kDown);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->currentIndex() == 1; }));
    savePicture(&dialog, "new-result-window-run");

    // "Results-Crash" is open already: refused, the dialog stays.
    clickButton(user, controls.ok);
    ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErBlankOrDuplicateName"));
    EXPECT_TRUE(dialog.isVisible());

    // Another name is taken, and the dialog leaves the titles to the window it is for.
    clickButton(user, controls.name);
    user.typeKey(controls.name, kEnd);
    user.typeKey(controls.name, '2');
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->text() == "Crash2"; })) << controls.name->text().toStdString();
    clickButton(user, controls.ok);
    ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.title(), "Results-Crash2");
    EXPECT_EQ(dialog.selectedKind(), 13);
    EXPECT_EQ(dialog.selectedEventId(), eventsOf(document)->idAt(0));
    EXPECT_EQ(titles.all(), std::vector<std::string> {"Results-Crash"});
    EXPECT_EQ(platform::getProfileInt(profile, kPlaybackReportsSection, kCurrentEventKey, -1), 0);
}

TEST(PreviewWindowDialogX11, PositionSevenOfFiveEventsStartsOnTheFirst)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    CVELDRADoc& document = *running.document();
    for (const char* name : {"A", "B", "C", "D", "E"})
        addEvent(document, name, true, {13});
    const std::string profile = environment.file("profile.ini");
    ASSERT_TRUE(platform::writeProfileString(profile, kPlaybackReportsSection, kCurrentEventKey, "7"));
    ResultWindowTitles titles;
    CPreviewWindowDialog dialog(eventsOf(document), titles, profile, false, true, running.frame());
    DialogControls controls(dialog);
    ASSERT_TRUE(showAndWait(&dialog));
    EXPECT_EQ(controls.list->count(), 5);
    EXPECT_EQ(controls.list->currentRow(), 0);
    EXPECT_EQ(controls.name->text().toStdString(), "A");
}

TEST(PreviewWindowDialogX11, EditModeChangesTheNameOnly)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRADoc& document = *running.document();
    addEvent(document, "Approach", true, {8});
    CalcNode* crash = addEvent(document, "Crash", true, {0, 13});
    PlaybackManager* manager = running.view()->playbackManager();
    ASSERT_TRUE(manager);
    auto node = std::make_unique<PreviewNode>(manager, 13, crash->id());
    PreviewNode* window = node.get();
    node->setName("Results-Crash");
    manager->addResultNode(std::move(node));
    // Another open window's title: edit mode does not compare.
    ResultWindowTitles titles;
    titles.add("Results-Crash");
    titles.add("Results-Other");

    CPreviewWindowDialog dialog(eventsOf(document), titles, environment.file("profile.ini"), false, true,
                                running.frame());
    dialog.setEditMode(window, "Crash");
    DialogControls controls(dialog);
    ASSERT_TRUE(showAndWait(&dialog));
    EXPECT_FALSE(controls.list->isEnabled());
    EXPECT_FALSE(controls.types->isEnabled());
    EXPECT_EQ(controls.list->currentItem()->text().toStdString(), "Crash");
    EXPECT_EQ(controls.types->currentText().toStdString(), "Results");
    EXPECT_EQ(controls.name->text().toStdString(), "Crash");
    EXPECT_TRUE(controls.name->hasFocus());
    savePicture(&dialog, "result-window-edit");

    // The name typed over is "Other": the title it makes is open, which edit mode accepts.
    for (const char key : {'O', 't', 'h', 'e', 'r'})
        user.typeKey(controls.name, uint32_t(key == 'O' ? 'o' : key));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->text() == "other"; })) << controls.name->text().toStdString();
    clickButton(user, controls.ok);
    ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.name(), "other");
    EXPECT_EQ(dialog.selectedKind(), 13);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(window->getName(), "Results-Crash");
}

TEST(PreviewWindowDialogX11, AddNewMakesAWindowThatASavedCaseBringsBackAtItsPlace)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    running.placeForPictures();
    CVELDRAView& view = *running.view();
    CVELDRADoc& document = *running.document();
    addEvent(document, "Crash", true, {0, 13});
    view.onCommand(cmd::ModePlayback);
    ASSERT_EQ(view.mode(), Mode::Playback);

    // Mode > Add > New: the dialog, driven while it runs modally.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pumpUntil(pump, [] { return qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget());
        DialogControls controls(*dialog);
        ASSERT_TRUE(controls.complete());
        ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->hasFocus(); }));
        user.typeKey(controls.name, kTab);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->hasFocus(); }));
        user.typeKey(controls.types, kDown);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->currentText() == "Results"; }));
        clickButton(user, controls.ok);
        driven = true;
    });
    view.onCommand(cmd::AddNewObject);
    ASSERT_TRUE(driven);
    ASSERT_EQ(view.resultWindows.list(ResultList::TextReport).size(), 1u);
    auto* window = dynamic_cast<CResultWindow*>(view.resultWindows.list(ResultList::TextReport)[0]);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle().toStdString(), "Results-Crash");
    EXPECT_EQ(view.resultWindowTitles.all(), std::vector<std::string> {"Results-Crash"});
    PlaybackManager* manager = view.playbackManager();
    ASSERT_EQ(manager->count(), 1);
    const int32_t id = manager->idAt(0);
    EXPECT_EQ(manager->currentId(), id);
    QComboBox* combo = running.frame()->toolBar()->objectCombo();
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText().toStdString(), "Results-Crash");
    EXPECT_EQ(combo->currentData().toInt(), id);
    EXPECT_EQ(view.currentWindowKind(), 13);
    EXPECT_EQ(document.modified(), 1);

    // Information: the same dialog in edit mode renames the window, its node and its entry.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pumpUntil(pump, [] { return qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget());
        DialogControls controls(*dialog);
        ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->hasFocus(); }));
        for (uint32_t key : {uint32_t('f'), uint32_t('r'), uint32_t('o'), uint32_t('n'), uint32_t('t')})
            user.typeKey(controls.name, key);
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->text() == "front"; }));
        clickButton(user, controls.ok);
    });
    view.onCommand(cmd::ObjectInfo);
    EXPECT_EQ(window->windowTitle().toStdString(), "Results-front");
    EXPECT_EQ(manager->resultNode(id)->getName(), "Results-front");
    EXPECT_EQ(combo->currentText().toStdString(), "Results-front");
    EXPECT_EQ(view.resultWindowTitles.all(), std::vector<std::string> {"Results-front"});

    // The window moved by the user keeps its place in its node, in the screen's own pixels.
    window->setGeometry(300, 200, 420, 260);
    const double ratio = window->screen()->devicePixelRatio();
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return manager->resultNode(id)->x == std::lround(300 * ratio) &&
               manager->resultNode(id)->width == std::lround(420 * ratio);
    }));
    ASSERT_TRUE(pumpUntil(pump, [&] { return window->isVisible(); }));
    savePicture(window, "result-window-text");

    // Saved and reopened: the window is back, at its place, with its title.
    const std::string path = environment.file("windows.qel");
    ASSERT_TRUE(document.saveCaseTo(path, "Windows")) << messages.lastText();
    const QPointer<CResultWindow> closedWithItsCase(window);
    ASSERT_TRUE(document.openDocumentFile(path)) << messages.lastText();
    ASSERT_EQ(view.resultWindows.list(ResultList::TextReport).size(), 1u);
    auto* restored = dynamic_cast<CResultWindow*>(view.resultWindows.list(ResultList::TextReport)[0]);
    ASSERT_TRUE(restored);
    // A new window: the old one went with its case (its address may well be the new one's).
    EXPECT_TRUE(closedWithItsCase.isNull() || closedWithItsCase.data() != restored);
    EXPECT_EQ(restored->windowTitle().toStdString(), "Results-front");
    EXPECT_EQ(restored->geometry(), QRect(300, 200, 420, 260));
    EXPECT_EQ(view.resultWindowTitles.all(), std::vector<std::string> {"Results-front"});
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText().toStdString(), "Results-front");
    EXPECT_EQ(restored->reportEvent()->getName(), "Crash");

    // The event renamed: the window takes the title of its kind and the new name when it is
    // next activated, and so do its node and its entry among the titles.
    CalcNode* crash = eventsOf(document)->eventAt(0);
    std::snprintf(crash->eventName, sizeof crash->eventName, "%s", "Crash B");
    requestTitleRenewal(view.resultWindows);
    EXPECT_TRUE(restored->titleNeedsRenewal);
    restored->activate();
    EXPECT_FALSE(restored->titleNeedsRenewal);
    EXPECT_EQ(restored->windowTitle().toStdString(), "Results-Crash B");
    EXPECT_EQ(view.playbackManager()->resultNodeAt(0)->getName(), "Results-Crash B");
    EXPECT_EQ(view.resultWindowTitles.all(), std::vector<std::string> {"Results-Crash B"});
    EXPECT_EQ(combo->currentText().toStdString(), "Results-Crash B");

    // A shown event cannot be deleted; closing its window lets it go, and the window's node goes.
    view.onCommand(cmd::ModeEvent);
    messages.clear();
    view.onCommand(cmd::EditDelete);
    EXPECT_EQ(messages.lastText(), languageText("ErEventinReportCannotDelete"));
    EXPECT_EQ(eventsOf(document)->count(), 1);
    restored->closeWindow();
    ASSERT_TRUE(pumpUntil(pump, [&] { return view.resultWindows.empty(); }));
    EXPECT_EQ(view.playbackManager()->count(), 0);
    EXPECT_TRUE(view.resultWindowTitles.all().empty());
    EXPECT_TRUE(messages.texts().size() == 1) << messages.lastText();
}

namespace {

// The text of a menu entry as the user reads it: no mnemonic mark, no shortcut.
QString entryText(const QAction* action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

QAction* menuEntry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && entryText(action) == text)
            return action;
    return nullptr;
}

// Opens the menu bar's menu and clicks down the path of entries, as the user does with the mouse:
// a click on each submenu's entry opens it, a click on the last entry runs its command.
::testing::AssertionResult clickMenuPath(XServerInput& user, CMainFrame* frame, const QStringList& path)
{
    QMenuBar* bar = frame->menuBar();
    QAction* top = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && entryText(action) == path.front())
            top = action;
    if (!top)
        return ::testing::AssertionFailure() << "no menu " << path.front().toStdString();
    user.click(bar, bar->actionGeometry(top).center());
    user.sync();
    QMenu* menu = top->menu();
    for (int i = 1; i < path.size(); ++i) {
        if (!pumpUntil(pump, [&] { return menu->isVisible(); }))
            return ::testing::AssertionFailure() << "the menu before " << path[i].toStdString() << " did not open";
        QAction* entry = menuEntry(menu, path[i]);
        if (!entry)
            return ::testing::AssertionFailure() << "no entry " << path[i].toStdString();
        if (!entry->isEnabled())
            return ::testing::AssertionFailure() << "the entry " << path[i].toStdString() << " is disabled";
        user.click(menu, menu->actionGeometry(entry).center());
        user.sync();
        if (entry->menu())
            menu = entry->menu();
    }
    return ::testing::AssertionSuccess();
}

// Runs the step once a modal dialog of the type is up, from inside the dialog's own event loop
// (the click that opens it does not return before it closes).
template <typename Dialog>
void whenModalDialog(std::function<void(Dialog&)> step, bool& done)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step, &done] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<Dialog> guard(dialog);
        step(*dialog);
        // A step that failed leaves no dialog behind to wait for a user.
        if (::testing::Test::HasFatalFailure() && guard && guard->isVisible())
            guard->reject();
        done = true;
    });
    poll->start();
}

// In a new-result-window dialog: Tab from the name to the report types, Down as often as asked.
void pickReportType(XServerInput& user, CPreviewWindowDialog& dialog, int downs, const QString& expected)
{
    DialogControls controls(dialog);
    ASSERT_TRUE(controls.complete());
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->hasFocus(); }));
    user.typeKey(controls.name, kTab);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->hasFocus(); }));
    for (int i = 0; i < downs; ++i)
        user.typeKey(controls.types, kDown);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return controls.types->currentText() == expected; }))
        << controls.types->currentText().toStdString();
    clickButton(user, controls.ok);
}

std::vector<std::string> openWindowTitles(const CVELDRAView& view)
{
    std::vector<std::string> titles;
    for (PrintableResultWindow* window : view.resultWindows.all())
        titles.push_back(window->widget()->windowTitle().toStdString());
    std::sort(titles.begin(), titles.end());
    return titles;
}

}  // namespace

// The analyst's road with the mouse and the keyboard only: Playback from the Mode menu, two
// windows through Edit > Add > New..., one renamed through Edit > Information..., the case saved
// through File > Save As..., closed with File > New and opened again through File > Open...,
// whose dialog takes the typed file name: both windows are back at their places.
TEST(PreviewWindowDialogX11, TheAnalystsRoadThroughMenusAndKeysBringsEveryWindowBack)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    running.placeForPictures();
    CVELDRAView& view = *running.view();
    CVELDRADoc& document = *running.document();
    addEvent(document, "Crash", true, {0, 13});
    CMainFrame* frame = running.frame();

    ASSERT_TRUE(clickMenuPath(user, frame, {"Mode", "Playback"}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return view.mode() == Mode::Playback; }));

    // Two windows of the event: its results, then its accident history.
    bool added = false;
    whenModalDialog<CPreviewWindowDialog>(
        [&](CPreviewWindowDialog& dialog) { pickReportType(user, dialog, 1, QStringLiteral("Results")); }, added);
    ASSERT_TRUE(clickMenuPath(user, frame, {"Edit", "Add", "New..."}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return added && view.resultWindows.all().size() == 1; }));
    added = false;
    whenModalDialog<CPreviewWindowDialog>(
        [&](CPreviewWindowDialog& dialog) { pickReportType(user, dialog, 0, QStringLiteral("Accident History")); },
        added);
    ASSERT_TRUE(clickMenuPath(user, frame, {"Edit", "Add", "New..."}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return added && view.resultWindows.all().size() == 2; }));
    EXPECT_EQ(openWindowTitles(view), (std::vector<std::string> {"Accident History-Crash", "Results-Crash"}));

    // The accident history window is the current one: Information renames it.
    PlaybackManager* manager = view.playbackManager();
    ASSERT_EQ(manager->count(), 2);
    EXPECT_EQ(manager->resultNode(manager->currentId())->getName(), "Accident History-Crash");
    bool renamed = false;
    whenModalDialog<CPreviewWindowDialog>(
        [&](CPreviewWindowDialog& dialog) {
            DialogControls controls(dialog);
            ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->hasFocus(); }));
            for (uint32_t key : {uint32_t('s'), uint32_t('i'), uint32_t('d'), uint32_t('e')})
                user.typeKey(controls.name, key);
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return controls.name->text() == "side"; }));
            clickButton(user, controls.ok);
        },
        renamed);
    ASSERT_TRUE(clickMenuPath(user, frame, {"Edit", "Information..."}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return renamed; }));
    EXPECT_EQ(openWindowTitles(view), (std::vector<std::string> {"Accident History-side", "Results-Crash"}));

    // The windows where the analyst wants them.
    const std::vector<QRect> places {QRect(60, 120, 400, 250), QRect(500, 300, 380, 280)};
    std::map<std::string, QRect> placeOf;
    for (size_t i = 0; i < 2; ++i) {
        QWidget* window = view.resultWindows.all()[i]->widget();
        window->setGeometry(places[i]);
        placeOf[window->windowTitle().toStdString()] = places[i];
    }
    // (The nodes keep the places in the screen's own pixels.)
    const double ratio = frame->screen()->devicePixelRatio();
    ASSERT_TRUE(pumpUntil(pump, [&] {
        for (int i = 0; i < manager->count(); ++i) {
            const PlayPrevNode* node = manager->resultNodeAt(i);
            const QRect want = placeOf[node->getName()];
            if (node->x != std::lround(want.x() * ratio) || node->y != std::lround(want.y() * ratio) ||
                node->width != std::lround(want.width() * ratio))
                return false;
        }
        return true;
    }));
    apptest::windowPicture(frame).save(
        QString::fromStdString(apptest::screenshotPath("analyst-road-main-window-scale" + scaleName())));
    for (size_t i = 0; i < 2; ++i)
        savePicture(view.resultWindows.all()[i]->widget(), "analyst-road-window" + std::to_string(i));

    // Saved under a name the Save As dialog gives.
    const std::string path = environment.file("road.qel");
    view.saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& choice) {
        choice.path = path;
        choice.caseTitle = "Road";
        return true;
    };
    ASSERT_TRUE(clickMenuPath(user, frame, {"File", "Save As..."}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return platform::fileExists(path) && document.modified() == 0; }))
        << messages.lastText();

    // A new case closes the windows (and has a list of its own).
    ASSERT_TRUE(clickMenuPath(user, frame, {"File", "New"}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return view.resultWindows.empty() && view.playbackManager()->count() == 0; }));

    // File > Open: the file dialog shows the case's folder; the name typed and Return.
    bool opened = false;
    whenModalDialog<QFileDialog>(
        [&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            ASSERT_TRUE(pumpUntil(pump, [&] { return name->hasFocus(); }));
            for (char key : std::string("road.qel"))
                user.typeKey(name, uint32_t(key == '.' ? 0x2e : key));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return name->text() == "road.qel"; })) << name->text().toStdString();
            user.typeKey(name, kReturn);
            user.sync();
        },
        opened);
    ASSERT_TRUE(clickMenuPath(user, frame, {"File", "Open..."}));
    ASSERT_TRUE(pumpUntil(pump, [&] { return opened && view.resultWindows.all().size() == 2; }))
        << messages.lastText();
    EXPECT_EQ(document.caseFile().path(), path);
    EXPECT_EQ(view.mode(), Mode::Playback);
    EXPECT_EQ(openWindowTitles(view), (std::vector<std::string> {"Accident History-side", "Results-Crash"}));
    for (PrintableResultWindow* window : view.resultWindows.all()) {
        const std::string title = window->widget()->windowTitle().toStdString();
        // At its place, or, where that runs off the screen (a larger scale), moved onto it whole.
        const QRect stored = placeOf[title];
        const QRect area = window->widget()->screen()->availableGeometry();
        if (area.contains(stored)) {
            EXPECT_EQ(window->widget()->geometry(), stored) << title;
        } else {
            EXPECT_EQ(window->widget()->size(), stored.size()) << title;
            EXPECT_TRUE(area.contains(window->widget()->geometry())) << title;
        }
        EXPECT_TRUE(window->widget()->isVisible()) << title;
        EXPECT_EQ(window->reportEvent()->getName(), "Crash");
    }
    QComboBox* combo = frame->toolBar()->objectCombo();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The report texts fit their restored windows: the bar across stands disabled.
    for (PrintableResultWindow* window : view.resultWindows.all()) {
        auto* text = window->widget()->findChild<ReportTextView*>();
        ASSERT_TRUE(text);
        EXPECT_TRUE(pumpUntil(pump, [&] { return !text->horizontalScrollBar()->isEnabled(); }));
    }
    for (size_t i = 0; i < 2; ++i)
        savePicture(view.resultWindows.all()[i]->widget(), "analyst-road-reopened-window" + std::to_string(i));
}
