#pragma once
// Helpers of the event management tests on the X server: the running program with the event
// dialogs, commands reached as a user reaches them (a tool button, else the menu), keys typed
// into a control, and a script of steps that runs inside the modal dialogs the commands open.
#include "app/CMainFrame.h"
#include "app/CVELDRAView.h"
#include "app/tests/window/WindowTestSupport.h"
#include "events/methods/EventLayer.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eventwindow {

constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kDown = 0xff54;

inline void pump()
{
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The program's dialog layers with the event dialogs, for the views made while it lives.
class EventDialogsInstalled {
public:
    EventDialogsInstalled() { installEventDialogs(); }
    ~EventDialogsInstalled() { removeProgramDialogLayer("events/methods"); }
};

// Types the text into the widget, a key at a time, through the X server.
inline void typeText(XServerInput& user, QWidget* widget, const QString& text)
{
    for (QChar c : text)
        user.typeKey(widget, c.unicode());
    user.sync();
}

// Clicks into the edit, goes to its end and takes back every character, then types the text.
inline void retype(XServerInput& user, QLineEdit* edit, const QString& text)
{
    user.click(edit, QPoint(edit->width() - 4, edit->height() / 2));
    user.typeKey(edit, kEnd);
    for (int i = 0; i < edit->text().size() + 2; ++i)
        user.typeKey(edit, kBackSpace);
    typeText(user, edit, text);
}

// Clicks a row of the list. Clicks follow each other faster than a person's: each goes to
// another point of the row than the one before, so that two never make a double click.
inline void clickRow(XServerInput& user, QListWidget* list, int row)
{
    static int turn = 0;
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    const int x = rect.left() + rect.width() * (2 + (turn++ % 5)) / 8;
    user.click(list->viewport(), QPoint(x, rect.center().y()));
    user.sync();
}

inline void clickItem(XServerInput& user, QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    user.click(tree->viewport(), tree->visualItemRect(item).center());
    user.sync();
}

// The menus from the menu bar's entry down to the one that holds the action (empty when none).
inline bool menuPathTo(QMenu* menu, QAction* action, std::vector<QMenu*>& path)
{
    path.push_back(menu);
    for (QAction* entry : menu->actions()) {
        if (entry == action)
            return true;
        if (entry->menu() && menuPathTo(entry->menu(), action, path))
            return true;
    }
    path.pop_back();
    return false;
}

// The command as a user gives it: its tool button when the toolbar shows one, else its entry
// in the menu bar (the menu opened by a click on its title, a submenu by a click on its entry,
// then the entry clicked). False when neither shows it.
inline bool clickCommand(XServerInput& user, CMainFrame* frame, int command)
{
    QAction* action = frame->action(command);
    if (!action)
        return false;
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
        QWidget* button = bar->isVisible() ? bar->widgetForAction(action) : nullptr;
        if (button && button->isVisible()) {
            user.click(button, button->rect().center());
            user.sync();
            return true;
        }
    }
    QMenuBar* bar = frame->menuBar();
    for (QAction* title : bar->actions()) {
        std::vector<QMenu*> path;
        if (!title->menu() || !menuPathTo(title->menu(), action, path))
            continue;
        user.click(bar, bar->actionGeometry(title).center());
        user.sync();
        for (size_t i = 0; i < path.size(); ++i) {
            QMenu* menu = path[i];
            QAction* next = i + 1 < path.size() ? path[i + 1]->menuAction() : action;
            if (!pumpUntil(pump, [&] { return menu->isVisible() && !menu->actionGeometry(next).isEmpty(); }))
                return false;
            user.click(menu, menu->actionGeometry(next).center());
            user.sync();
        }
        return true;
    }
    return false;
}

// The modal dialog of the class that is showing now; null while none is.
template <typename Dialog>
Dialog* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The dialog has the keyboard: once it is the top modal window (a dialog over it may still be
// closing), it is activated again while it waits, since the test's X server has no window
// manager, and a focus asked for while another window closes can be lost.
inline bool activated(QWidget* dialog)
{
    return pumpUntil(pump, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != dialog)
            return false;
        if (!dialog->isActiveWindow())
            dialog->activateWindow();
        return dialog->isActiveWindow();
    });
}

// Steps run one after the other from a timer, each once its condition holds: the steps that
// act on a modal dialog run inside the dialog's own event loop.
class Script {
public:
    struct Step {
        std::string what;
        std::function<bool()> when;
        std::function<void()> then;
    };
    // boundMs: the longest a step may wait; then the script gives up and closes the dialogs it
    // was acting in, so that a failing test ends instead of waiting in a modal dialog.
    void run(std::vector<Step> steps, int boundMs = 90000)
    {
        steps_ = std::move(steps);
        next_ = 0;
        bound_ = boundMs;
        failed_.clear();
        clock_.start();
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
        timer_->start(30);
    }
    bool done() const { return next_ >= steps_.size(); }
    // The step it gave up waiting for (empty while it has not).
    const std::string& failed() const { return failed_; }
    std::string waitingFor() const { return done() ? std::string() : steps_[next_].what; }
    void stop()
    {
        if (timer_)
            timer_->stop();
    }

private:
    void tick()
    {
        if (busy_ || done())
            return;
        if (!steps_[next_].when()) {
            if (clock_.elapsed() > bound_)
                giveUp();
            return;
        }
        clock_.restart();
        busy_ = true;
        Step& step = steps_[next_++];
        if (qEnvironmentVariableIsSet("VELDRA_SCRIPT_TRACE")) {
            std::fprintf(stderr, "step: %s\n", step.what.c_str());
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    std::fprintf(stderr, "  shown: %s %s\n", w->metaObject()->className(), qPrintable(w->windowTitle()));
        }
        step.then();
        busy_ = false;
    }
    void giveUp()
    {
        failed_ = steps_[next_].what;
        next_ = steps_.size();
        stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
    }
    std::vector<Step> steps_;
    size_t next_ = 0;
    int bound_ = 90000;
    std::string failed_;
    QElapsedTimer clock_;
    bool busy_ = false;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace eventwindow
