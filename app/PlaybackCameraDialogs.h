#pragma once
// The layer of the program's dialog factory that brings Options > Playback (the playback
// interval) and View > Set Camera (the camera set-up of the scene the view shows: the 3-D
// dialog over the examiner viewer, the plane dialog over the plane viewer).
#include "app/ForwardingDialogFactory.h"

class CVELDRAView;
struct CameraDialogScene;

class PlaybackCameraDialogs : public ForwardingDialogFactory {
public:
    PlaybackCameraDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath);

    bool provides(DialogKind dialog) const override
    {
        return dialog == DialogKind::PlaybackOptions || dialog == DialogKind::CameraSetup ||
               ForwardingDialogFactory::provides(dialog);
    }
    bool playbackOptions(QWidget* parent) override;
    bool cameraSetup(QWidget* parent) override;

private:
    CVELDRAView& view_;
};

// What the camera dialogs get of the scene the view shows in its mode.
CameraDialogScene cameraDialogSceneOf(CVELDRAView& view);
