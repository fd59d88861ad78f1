#pragma once
// The shell as a folder's tests see it: lists the test sets, marks and status texts recorded,
// file choices answered from a script, a registry of its own. Tests of a folder's layer make
// the layer over it, without the view or the document.
#include "app/api/DialogRegistry.h"
#include "app/api/ShellServices.h"
#include "calc/PhysicsProcess.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace apitest {

class FakeShellServices : public ShellServices {
public:
    // The case's lists (not owned); null: the case has none.
    CalcManager* events = nullptr;
    HumanManager* humans = nullptr;
    VehicleManager* vehicles = nullptr;
    EnvironmentModel* environment = nullptr;
    TireManager* tires = nullptr;
    float caseGravity = 386.088f;
    // The view's vehicle model; the dialog mode follows it unless set (not 0).
    int threeD = 1;
    int dialogMode = 0;
    int32_t selectedId = 0;
    bool selectedHuman = false;
    QWidget* main = nullptr;
    QWidget* view = nullptr;
    std::string methods;
    // What the dialogs did: "modified", "redraw", "status <text>", "select <id>", ...
    std::vector<std::string> calls;
    // The paths the file dialog answers with, in turn (then Cancel); the requests it had.
    std::deque<std::string> chosenFiles;
    std::vector<FileRequest> fileRequests;
    DialogRegistry registry;

    CalcManager* caseEvents() const override { return events; }
    HumanManager* caseHumans() const override { return humans; }
    VehicleManager* caseVehicles() const override { return vehicles; }
    EnvironmentModel* caseEnvironment() const override { return environment; }
    TireManager* caseTires() const override { return tires; }
    float gravity() const override { return caseGravity; }
    void setCaseModified() override { calls.push_back("modified"); }
    int threeDMode() const override { return threeD; }
    int vehicleDialogMode() const override { return dialogMode ? dialogMode : (threeD == 0 ? 1 : 2); }

    void redraw() override { calls.push_back("redraw"); }
    void clearPickSelection() override { calls.push_back("deselect"); }
    std::string statusText() const override { return status_; }
    void setStatusText(const std::string& text) override
    {
        status_ = text;
        calls.push_back("status " + text);
    }
    QWidget* mainWindow() const override { return main; }
    QWidget* viewWindow() const override { return view; }
    std::string chooseFile(const FileRequest& request) override
    {
        fileRequests.push_back(request);
        if (chosenFiles.empty())
            return std::string();
        std::string path = chosenFiles.front();
        chosenFiles.pop_front();
        return path;
    }

    int32_t selectedObjectId() const override { return selectedId; }
    bool selectedIsHuman() const override { return selectedHuman; }
    void setSelectedObject(int32_t id, bool isHuman) override
    {
        selectedId = id;
        selectedHuman = isHuman;
        calls.push_back("select " + std::to_string(id));
    }
    void setPositionVelocityWindow(PositionVelocityWindow* window) override { positionWindow_ = window; }
    PositionVelocityWindow* positionVelocityWindow() const override { return positionWindow_; }
    void positionWindowFollowsSelection() override { calls.push_back("position window follows"); }
    void resetPlaybackToStart() override { calls.push_back("reset playback"); }
    void hideKeyResultsWindows() override { calls.push_back("hide key results"); }
    void renewResultWindowTitles() override { calls.push_back("renew titles"); }
    void showTimeFields(const std::string& step, const std::string& interval) override
    {
        calls.push_back("time fields " + step + " " + interval);
    }
    std::string methodsFolder() const override { return methods; }
    std::unique_ptr<PhysicsProcess> makeProbeProcess() override { return nullptr; }

    DialogRegistry& dialogs() override { return registry; }

private:
    std::string status_;
    PositionVelocityWindow* positionWindow_ = nullptr;
};

}  // namespace apitest
