#pragma once
// The shell's services to the subsystems' dialogs (ShellServices), done on the main view, its
// document and its frame. The view owns one and makes its dialog layers over it.
#include "app/api/ShellServices.h"

class CVELDRAView;

class ViewShellServices : public ShellServices {
public:
    explicit ViewShellServices(CVELDRAView& view) : view_(view) {}

    CalcManager* caseEvents() const override;
    HumanManager* caseHumans() const override;
    VehicleManager* caseVehicles() const override;
    EnvironmentModel* caseEnvironment() const override;
    TireManager* caseTires() const override;
    float gravity() const override;
    void setCaseModified() override;
    int threeDMode() const override;
    int vehicleDialogMode() const override;

    void redraw() override;
    void clearPickSelection() override;
    void attachVehicleLights(SoNode* kit) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    QWidget* mainWindow() const override;
    QWidget* viewWindow() const override;
    QWidget* eventObjectsWidget() const override;
    std::string chooseFile(const FileRequest& request) override;
    bool convertDrawing(const std::string& drawing, const std::string& output) override;

    int32_t selectedObjectId() const override;
    bool selectedIsHuman() const override;
    void setSelectedObject(int32_t id, bool isHuman) override;
    void setPositionVelocityWindow(PositionVelocityWindow* window) override;
    PositionVelocityWindow* positionVelocityWindow() const override;
    void positionWindowFollowsSelection() override;
    void resetPlaybackToStart() override;
    void hideKeyResultsWindows() override;
    void renewResultWindowTitles() override;
    void showTimeFields(const std::string& integrationStep, const std::string& outputInterval) override;
    std::string methodsFolder() const override;
    std::unique_ptr<PhysicsProcess> makeProbeProcess() override;

    DialogRegistry& dialogs() override;

private:
    CVELDRAView& view_;
};
