#pragma once
// The main view as the result windows and the case's result-window list see it: the open
// windows' lists and titles, the screens, the view's camera kit and CG-basis arithmetic, and the
// view's bookkeeping when a window becomes active or closes. The view owns one and installs it
// (with the window makers of every kind whose window exists) for its lifetime.
#include "results/ResultsHost.h"
#include "results/windows/ResultWindowHost.h"

#include <memory>

class CVELDRAView;
class KeyResultsWindowsInstaller;
class ReportCommands;

class ViewResultsHost : public ResultsHost, public ResultWindowHost {
public:
    explicit ViewResultsHost(CVELDRAView& view);
    ~ViewResultsHost() override;

    // Installs the host and the makers; the destructor removes them again.
    void install();
    // The report commands' font sizes reach the open text report windows.
    void connectReportCommands(ReportCommands& commands);

    // ---- ResultsHost
    std::vector<int32_t> openWindowIds(ResultList list) const override;
    ResultWindowTitles* windowTitles() override;
    bool isOnScreen(int x, int y) const override;
    bool damageStudioAvailable() const override;
    CameraKit* mainViewCameraKit() const override;
    void applyRenderAreaOptions(ResultList list, int32_t nodeId) override;

    // ---- ResultWindowHost
    ResultWindowRegistry& resultWindows() override;
    ResultWindowTitles& resultWindowTitles() override;
    PlaybackManager* playbackManager() override;
    void setVideoCreator(VideoCreatorWindow* window) override;
    void videoCreatorApplied() override;
    VideoCreatorServices videoCreatorServices() override;
    bool caseLoading() const override;
    void resultWindowActivated(int32_t nodeId) override;
    void resultWindowClosed(int32_t nodeId) override;
    QWidget* resultWindowParent() override;
    void setStatusText(const std::string& text) override;
    float currentTime() const override;
    void ensureEventAnimator(CalcNode& event) override;
    void goToTime(float time) override;
    void markCaseModified() override;
    int32_t selectedObjectId() const override;
    std::string profilePath() const override;
    TrafficSignalTable* trafficSignals() override;
    bool editPlaybackSignals(QWidget* parent, EventSignal& start) override;

private:
    CVELDRAView& view_;
    std::unique_ptr<KeyResultsWindowsInstaller> keyResultsWindows_;
    ResultsHost* previous_ = nullptr;
    bool installed_ = false;
};
