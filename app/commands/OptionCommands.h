#pragma once
// The main view's commands of the Options and Help menus that open the shell's own dialogs:
// render options, preferences, units, grid, the distance tool, about and technical support,
// and the error console. It also stands for the view towards those dialogs: the windows to
// refresh after a settings change, and the markers of the distance tool.
//
// The markers live in a plain list until the view's selection has a markers kit of its own;
// the tool's typed points and results work either way.
#include "app/options/CDistanceToolDlg.h"
#include "app/options/CErrorDlg.h"
#include "app/options/DistanceMeasure.h"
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

    // ---- DistanceToolHost
    DistanceMarkers& distanceMarkers() override { return markers_; }
    void attachDistanceTool(CDistanceToolDlg* tool) override { attachedTool_ = tool; }
    void distanceToolClosed() override;
    CDistanceToolDlg* attachedDistanceTool() const { return attachedTool_; }

private:
    // Runs a modal dialog with its title text in the status bar, cleared afterwards.
    template <typename Dialog>
    int runWithStatus(Dialog& dialog, const char* statusText);

    CVELDRAView& view_;
    MarkerList markers_;
    CDistanceToolDlg* attachedTool_ = nullptr;
    QPointer<CDistanceToolDlg> distanceTool_;
    QPointer<CErrorDlg> errorConsole_;
};
