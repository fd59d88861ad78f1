#pragma once
// The shell's layer that brings Options > Playback (the playback interval) and View > Set
// Camera (the camera set-up of the scene the view shows: the 3-D dialog over the examiner viewer,
// the plane dialog over the plane viewer).
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/ResultsDialogs.h"

class CVELDRAView;
struct CameraDialogScene;

class PlaybackCameraDialogs : public DialogLayer, public PlaybackOptionsDialog, public CameraSetupDialog {
public:
    explicit PlaybackCameraDialogs(CVELDRAView& view) : view_(view) {}

    bool playbackOptions(QWidget* parent) override;
    bool cameraSetup(QWidget* parent) override;

private:
    CVELDRAView& view_;
};

// What the camera dialogs get of the scene the view shows in its mode.
CameraDialogScene cameraDialogSceneOf(CVELDRAView& view);
