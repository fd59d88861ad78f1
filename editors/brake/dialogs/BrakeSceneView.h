#pragma once
// The 3-D picture of a brake beside a designer's fields: an examiner viewer built inside a frame
// (no decoration, no animation, the user's background colour), showing the brake's scene file from
// the brake images folder, the whole scene in view and a perspective camera's height scaled by the
// designer's factor. A scene that is missing or refused leaves the view empty. The view is deleted
// before the frame it lives in.
#include <memory>
#include <string>

class QFrame;
class SoQtExaminerViewer;
class SoSeparator;

class BrakeSceneView {
public:
    // The view in the frame; null on a platform without OpenGL (offscreen).
    static std::unique_ptr<BrakeSceneView> make(QFrame* frame, const std::string& sceneFile, float heightFactor);
    ~BrakeSceneView();
    BrakeSceneView(const BrakeSceneView&) = delete;
    BrakeSceneView& operator=(const BrakeSceneView&) = delete;

    SoQtExaminerViewer* viewer() const { return viewer_; }
    // The scene shown; null when the file was missing or refused.
    SoSeparator* scene() const { return scene_; }

    // The scene of a brake image file of the brake images folder, read and checked; null
    // (unreferenced) when missing or refused.
    static SoSeparator* readScene(const std::string& sceneFile);
    // The same for a file's whole path.
    static SoSeparator* readSceneAt(const std::string& path);

private:
    BrakeSceneView() = default;
    SoQtExaminerViewer* viewer_ = nullptr;
    SoSeparator* scene_ = nullptr;
};
