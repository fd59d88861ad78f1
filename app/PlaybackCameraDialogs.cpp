#include "app/PlaybackCameraDialogs.h"

#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/ViewKitHost.h"
#include "app/options/CameraNameDlg.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "model/EnvironmentModel.h"
#include "results/PlaybackManager.h"
#include "results/windows/CCameraDlg.h"
#include "results/windows/CPlaybackOptionsDlg.h"
#include "results/windows/CVariableOutputReportDlg.h"

#include <QGuiApplication>
#include <QScreen>

bool PlaybackCameraDialogs::playbackOptions(QWidget* parent)
{
    Configuration* settings = theConfiguration();
    if (!settings)
        return false;
    CaseTiming* timing = view_.document() ? &view_.document()->caseFile().timing() : nullptr;
    CPlaybackOptionsDlg dialog(*settings, timing, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    view_.updateTimeSlider();
    // The variable output windows list one row per interval.
    if (dialog.intervalChanged())
        for (auto* window : view_.resultWindows.list(ResultList::VariableOutput))
            if (auto* output = dynamic_cast<CVariableOutputReportDlg*>(window))
                output->fillGrid();
    return true;
}

CameraDialogScene cameraDialogSceneOf(CVELDRAView& view)
{
    CameraDialogScene scene;
    scene.setup = view.getCurrentCameraSetup();
    scene.viewEdited = view.isViewEdited();
    switch (view.mode()) {
    case Mode::Environment:
        scene.mode = CameraDialogScene::Environment;
        scene.kit = view.cameraKit();
        // The environment's cameras follow nothing but the environment itself.
        if (EnvironmentModel* environment = view.environmentModel())
            addNameAndPath(scene.targets, environment->info().name, nullptr);
        break;
    case Mode::Event:
        scene.mode = CameraDialogScene::Event;
        scene.kit = view.cameraKit();
        if (CalcNode* event = view.currentEvent())
            event->getObjectBasedCameraInfo(scene.targets);
        break;
    default:
        scene.mode = CameraDialogScene::Playback;
        if (PlaybackManager* manager = view.playbackManager()) {
            // The current result window's cameras (the view names them only while a Video
            // Creator is open).
            if (!scene.setup)
                scene.setup = manager->getCurrentCameraSetup();
            scene.kit = manager->getCurrentCameraKit();
            scene.targets = manager->getCurrentObjectBasedCameraInfo();
        }
        scene.damageStudio = view.currentWindowKind() == 19;
        break;
    }
    CVELDRAView* target = &view;
    scene.fillCameraCombo = [target](bool edited) { target->fillCameraCombo(edited ? 0 : 1); };
    scene.askCameraName = [](QWidget* parent, const CameraSetup& cameras, std::string& name) {
        CameraNameDlg dialog(cameras, parent);
        dialog.name = name;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.name;
        return true;
    };
    scene.viewportHeightPixels = view.height();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        scene.screenWidthPixels = screen->geometry().width();
    if (const Configuration* settings = theConfiguration())
        scene.screenInches = settings->userPrefs.monitorWidth;
    return scene;
}

bool PlaybackCameraDialogs::cameraSetup(QWidget* parent)
{
    CameraDialogScene scene = cameraDialogSceneOf(view_);
    const bool plane = view_.kitHost() && view_.kitHost()->usesPlaneViewer();
    if (plane) {
        C2DCameraSetUpDialog dialog(std::move(scene), parent);
        return dialog.exec() == QDialog::Accepted;
    }
    CCameraDlg dialog(std::move(scene), parent);
    return dialog.exec() == QDialog::Accepted;
}
