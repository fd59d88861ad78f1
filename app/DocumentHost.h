#pragma once
// What the case document asks of the windows around it: the main window's caption and status
// pane, the view's clean-up and camera, the state of a calculation, the result windows, and the
// file dialogs. The application's frame and view implement it; tests implement it with fakes
// that record the calls and answer the dialogs from a script.
#include <string>

// The calculation link as the file and mode commands see it.
enum class CalculationState {
    None,     // no calculation process connected
    Running,  // connected and calculating: file and mode operations are refused
    Waiting,  // connected and waiting between steps: it is aborted first
};

// What the Save As dialog gives back.
struct SaveAsChoice {
    std::string path;
    std::string caseTitle;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual bool hasMainWindow() const { return false; }
    virtual void setMainWindowTitle(const std::string& /*caption*/) {}
    // Status pane 0.
    virtual std::string statusText() const { return std::string(); }
    virtual void setStatusText(const std::string& /*text*/) {}
    virtual void setWaitCursor(bool /*on*/) {}

    // Writes the viewer's present camera into the camera record of what the view shows.
    virtual void applyCurrentCamera() {}
    // Before a case replaces the current one: hides the tool windows and takes the old scenes
    // out of the view (opening: an opened case, else a new one).
    virtual void cleanUpView(bool /*opening*/) {}
    // The framework's update of every view after the case changed.
    virtual void updateAllViews() {}
    // Closes every open result window (the case that filled them goes).
    virtual void closeResultWindows() {}
    virtual void deleteAutoSaveFiles() {}
    // Set while a case loads: the view then writes no camera into the case.
    virtual void setLoading(bool /*loading*/) {}

    virtual CalculationState calculationState() const { return CalculationState::None; }
    virtual void abortCalculation() {}

    // The Save As dialog: proposedName is the file name offered (may be empty), caseTitle the
    // title shown in its "Case Title" field. True with the choice after OK.
    virtual bool runSaveAsDialog(const std::string& /*proposedName*/, const std::string& /*initialFolder*/,
                                 const std::string& /*caseTitle*/, SaveAsChoice& /*choice*/)
    {
        return false;
    }
    // The open dialog of File > Open. True with the chosen path after OK.
    virtual bool runOpenDialog(const std::string& /*initialFolder*/, std::string& /*path*/) { return false; }
    // The framework's recent-file list.
    virtual void addRecentFile(const std::string& /*path*/) {}
};
