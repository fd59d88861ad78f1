/*
 * Finds result windows in the registry by id or by list and acts on them directly, keeping no
 * state of its own. On entry to playback, scene-bearing windows bring their content up to date
 * before their widgets appear; on leaving, the widgets are only hidden. The remaining functions
 * clear animation data, reload damage studios or mark titles, and each picks the lists it
 * concerns.
 */
#include "app/ResultWindows.h"

#include "calc/CalcNode.h"
#include "kits/scene/SceneKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Returns the window's kind, or 0 for an unknown id. With flag 0 the window is neither renamed nor
// raised, but it may still be moved back on screen.
int activateResultWindow(const ResultWindowRegistry& windows, int32_t id, const std::string& name, int flag,
                         const std::function<void(QWidget*)>& putOnScreen)
{
    PrintableResultWindow* window = windows.findById(id);
    if (!window)
        return 0;
    if (QWidget* widget = window->widget()) {
        QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
        // Width 0 means no screen was found, which disables the right-hand test below. With a
        // width of 1920, a left edge at -5 or 2000 calls putOnScreen, while 300 leaves the window
        // where it is.
        const int screenWidth = screen ? screen->geometry().width() : 0;
        const int left = widget->frameGeometry().left();
        if (putOnScreen && (left < 0 || (screenWidth > 0 && left > screenWidth)))
            putOnScreen(widget);
    }
    if (flag) {
        // An empty name keeps the present one.
        if (!name.empty())
            window->setName(name);
        if (QWidget* widget = window->widget())
            widget->raise();
    }
    return window->kind();
}

void showResultWindowsForMode(const ResultWindowRegistry& windows, bool playback,
                              const std::function<void()>& noTrajectoryWindow)
{
    auto showOrHide = [playback](PrintableResultWindow* window) {
        if (QWidget* widget = window->widget())
            widget->setVisible(playback);
    };
    for (PrintableResultWindow* window : windows.list(ResultList::Trajectory)) {
        if (playback)
            window->rebuildScene();
        showOrHide(window);
        window->setPlaybackShown(playback);
    }
    // Called in both modes whenever the trajectory list is empty, so the callback can't take it as
    // a sign of playback.
    if (windows.list(ResultList::Trajectory).empty() && noTrajectoryWindow)
        noTrajectoryWindow();
    for (ResultList list : {ResultList::TextReport, ResultList::VariableOutput})
        for (PrintableResultWindow* window : windows.list(list))
            showOrHide(window);
    // Graphic reports take their event's records again on entering Playback mode.
    for (PrintableResultWindow* window : windows.list(ResultList::SceneReport)) {
        if (playback)
            window->rebuildScene();
        showOrHide(window);
    }
    for (PrintableResultWindow* window : windows.list(ResultList::DamageProfile)) {
        if (playback)
            window->rebuildScene();
        showOrHide(window);
    }
    for (PrintableResultWindow* window : windows.list(ResultList::DamageStudio)) {
        if (playback)
            window->refresh();
        showOrHide(window);
    }
    for (PrintableResultWindow* window : windows.list(ResultList::VideoCreator))
        showOrHide(window);
}

void clearResultWindowAnimations(const ResultWindowRegistry& windows)
{
    for (PrintableResultWindow* window : windows.list(ResultList::VideoCreator))
        if (SceneKit* kit = window->ownSceneKit())
            kit->clearAnimationData();
    for (PrintableResultWindow* window : windows.list(ResultList::Trajectory)) {
        if (SceneKit* kit = window->ownSceneKit())
            kit->clearAnimationData();
        // The event's kit is separate from the window's own, so both are cleared; either may be
        // null.
        if (CalcNode* event = window->reportEvent())
            if (SceneKit* kit = event->existingSceneKit())
                kit->clearAnimationData();
    }
}

void reloadDamageStudioWindows(const ResultWindowRegistry& windows, int32_t eventId)
{
    // Several windows can report the same event, so the loop doesn't stop at the first match.
    for (PrintableResultWindow* window : windows.list(ResultList::DamageStudio))
        if (CalcNode* event = window->reportEvent(); event && event->id() == eventId)
            window->reloadDamageStudio();
}

bool isOffscreenPrintKind(int kind)
{
    // Unlisted kinds give false, including the 0 activateResultWindow returns for an unknown id.
    switch (kind) {
    case 2: case 9: case 10: case 14: case 15: case 18: case 19:
        return true;
    default:
        return false;
    }
}

void requestResultWindowTitleRenewal(const ResultWindowRegistry& windows)
{
    for (ResultList list : {ResultList::TextReport, ResultList::SceneReport, ResultList::Trajectory,
                            ResultList::VariableOutput, ResultList::DamageProfile})
        for (PrintableResultWindow* window : windows.list(list))
            window->titleNeedsRenewal = true;
}
