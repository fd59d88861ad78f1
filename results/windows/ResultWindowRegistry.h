#pragma once
// What the main view, its commands and the print commands know of an open result window, and
// the seven lists the windows register in while they exist (trajectory, text report, scene
// report, variable output, damage profile, damage studio and Video Creator windows).
#include "results/ResultWindowKinds.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CalcNode;
class PlVariableList;
class QWidget;
class SceneKit;
class SoQtRenderArea;

class PrintableResultWindow {
public:
    virtual ~PrintableResultWindow() = default;
    // The window's kind number (its report or picture kind).
    virtual int kind() const = 0;
    // The event whose results the window shows.
    virtual CalcNode* reportEvent() const = 0;
    // The variable list of a variable-output window (null for other kinds).
    virtual const PlVariableList* variables() const { return nullptr; }
    // The window's scene drawn filled (lines for a window drawn in lines) on white, at the
    // window's size; graphic kinds only.
    virtual QImage printPicture() { return QImage(); }
    // Makes the window the view's current one (Print All walks the windows this way).
    virtual void activate() {}

    // The id of the window's result-window node.
    virtual int32_t windowId() const { return 0; }
    virtual std::string name() const { return std::string(); }
    // Retitles the window (its node and its entry among the open windows' titles follow).
    virtual void setName(const std::string&) {}
    // The top-level widget that is shown, hidden and raised (none for a window without one).
    virtual QWidget* widget() const { return nullptr; }
    // Trajectory and damage-profile windows: their scene built again before they are shown.
    virtual void rebuildScene() {}
    // Trajectory windows: told whether they are shown, which sets their event's playback time
    // range (shown: the window's start, current and end times; hidden: 0, 0 and the end).
    virtual void setPlaybackShown(bool) {}
    // Damage-studio windows: refreshed before they are shown, and their data read again.
    virtual void refresh() {}
    virtual void reloadDamageStudio() {}
    // The window's own scene kit (trajectory and Video Creator windows).
    virtual SceneKit* ownSceneKit() const { return nullptr; }
    // The render area of graphic windows (the print renderer takes its viewport).
    virtual SoQtRenderArea* renderArea() const { return nullptr; }
    // Closes the window as its close button does (it leaves its list and drops its node).
    virtual void closeWindow() {}
    // Before the program ends: asks what closing the window would need asked (the Video Creator's
    // question); false when the user keeps the window, and so the program, open.
    virtual bool queryClose() { return true; }

    // Set when the window's event was renamed: at its next activation the window takes the
    // title of its kind, "-" and the event's new name, and clears the flag.
    bool titleNeedsRenewal = false;
};

class ResultWindowRegistry {
public:
    // A window joins the end of its list (once; a second add is ignored).
    void add(ResultList list, PrintableResultWindow* window);
    // A window leaves whichever list holds it.
    void remove(PrintableResultWindow* window);
    void clear();
    const std::vector<PrintableResultWindow*>& list(ResultList which) const { return lists_[size_t(which)]; }
    // Every window, the seven lists in order (the order Print All walks).
    std::vector<PrintableResultWindow*> all() const;
    bool empty() const;
    bool contains(const PrintableResultWindow* window) const;
    // The first window, in list order, whose node id is id; null when none has it.
    PrintableResultWindow* findById(int32_t id) const;
    // The node ids of the windows of a list, in their order.
    std::vector<int32_t> idsOf(ResultList which) const;

private:
    std::array<std::vector<PrintableResultWindow*>, kResultListCount> lists_;
};

// Whether an open trajectory, text, graphic, variable output, damage-profile or damage-studio
// window shows the event (the event delete refuses then).
bool isEventShownInResultWindow(const ResultWindowRegistry& windows, int32_t eventId);

// After an event was renamed: every open text, graphic, trajectory, variable-output and
// damage-profile window takes its new title at its next activation.
void requestTitleRenewal(const ResultWindowRegistry& windows);
