#pragma once
// The main view's commands of the Options and Help menus that open the shell's own dialogs:
// render options, preferences, units, grid, the distance tool, about and technical support,
// and the error console. It also stands for the view towards those dialogs: the windows to
// refresh after a settings change, and the markers of the distance tool.
//
// The markers are the view's marker kit, and while the tool is attached the view's selection
// hands it the mouse first (a plain list stands in when the scene has no scene root kit).
#include "app/options/CDistanceToolDlg.h"
#include "app/options/CErrorDlg.h"
#include "app/options/DistanceMeasure.h"
#include "app/options/SceneDistanceMarkers.h"
#include "app/options/SettingsRefresh.h"

#include <QPointer>
#include <string>

class CErrorDlg;
class CVELDRAView;

class OptionCommands : public SettingsRefresh, public DistanceToolHost {
public:
    explicit OptionCommands(CVELDRAView& view);
    ~OptionCommands() override;

    // Registers the handlers of the commands with the view.
    void registerCommands();

    void OnOptionsRender();
    void OnOptionsPreferences();
    void OnOptionsUnits();
    void OnOptionsGrid();
    void OnOptionsDistanceTool();
    void OnHelpAbout();
    void OnHelpTechSupport();

    // The error console: created on first use, shown and the text appended (a line break added
    // when the text has none).
    void showErrorConsole(const std::string& text);
    CErrorDlg* errorConsole() const { return errorConsole_.data(); }
    CDistanceToolDlg* distanceTool() const { return distanceTool_.data(); }
    // Hides the distance tool, removing its markers (a new or opened case, a mode change, ...).
    void hideDistanceTool();

    // ---- SettingsRefresh
    void refreshKeyResults() override;
    void dimensionBasisChanged(int32_t newBasis) override;
    void unitsChanged() override;
    bool customKeyResultsEditable() override;
    void editCustomKeyResults() override;
    // Every open variable output window shows its table again (units or settings changed).
    void refillVariableOutputWindows() override;

    // ---- DistanceToolHost
    DistanceMarkers& distanceMarkers() override { return markers_; }
    void attachDistanceTool(CDistanceToolDlg* tool) override { markers_.attach(tool); }
    void distanceToolClosed() override;
    CDistanceToolDlg* attachedDistanceTool() const { return markers_.attached(); }

private:
    // Runs a modal dialog with its title text in the status bar, cleared afterwards.
    template <typename Dialog>
    int runWithStatus(Dialog& dialog, const char* statusText);

    CVELDRAView& view_;
    SceneDistanceMarkers markers_;
    QPointer<CDistanceToolDlg> distanceTool_;
    QPointer<CErrorDlg> errorConsole_;
};
