#include "editors/brake/dialogs/BrakeSceneView.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "foundation/Configuration.h"
#include "foundation/PathMgr.h"
#include "foundation/SceneValidation.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QFrame>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

SoSeparator* BrakeSceneView::readScene(const std::string& sceneFile)
{
    return readSceneAt(thePathMgr().getPath(DP_BRAKEIMAGE) + sceneFile);
}

namespace {

bool brakeSceneNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A brake picture is one plain scene file. A scene that reads other scene files (File, Inline)
// is refused unread: the scene library follows such names without end when a file names itself.
// Packed scenes are refused too, since their nodes cannot be seen before unpacking.
bool brakeSceneIsSelfContained(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b)
        return false;
    for (const char* word : {"File", "Inline"}) {
        const size_t length = std::strlen(word);
        for (size_t at = bytes.find(word); at != std::string::npos; at = bytes.find(word, at + 1)) {
            const bool startsWord = at == 0 || !brakeSceneNameChar(bytes[at - 1]);
            const bool endsWord = at + length >= bytes.size() || !brakeSceneNameChar(bytes[at + length]);
            if (startsWord && endsWord)
                return false;
        }
    }
    return true;
}

}  // namespace

SoSeparator* BrakeSceneView::readSceneAt(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    // The shipped pictures are a few kilobytes; a file of more than 16 MB is no brake picture.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > 16u * 1024u * 1024u)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return nullptr;
    if (!brakeSceneIsSelfContained(bytes))
        return nullptr;
    std::string problem;
    return readCheckedSceneFile(path, &problem);
}

std::unique_ptr<BrakeSceneView> BrakeSceneView::make(QFrame* frame, const std::string& sceneFile, float heightFactor)
{
    // The viewer needs OpenGL, which the offscreen platform has not.
    if (!frame || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return nullptr;
    std::unique_ptr<BrakeSceneView> view(new BrakeSceneView);
    // The program's embedded viewer: its whole area drawn on the first showing, at any scale.
    view->viewer_ = new EmbeddedViewer<SoQtExaminerViewer>(frame, "BrakeDesigner", TRUE, SoQtFullViewer::BUILD_ALL,
                                                           SoQtViewer::BROWSER);
    view->viewer_->setAnimationEnabled(FALSE);
    view->viewer_->setDecoration(FALSE);
    if (const Configuration* configuration = theConfiguration()) {
        const float* c = configuration->userPrefs.backColor;
        view->viewer_->setBackgroundColor(SbColor(c[0], c[1], c[2]));
    }
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view->viewer_->getWidget());
    view->scene_ = readScene(sceneFile);
    if (view->scene_) {
        view->scene_->ref();
        view->viewer_->setSceneGraph(view->scene_);
        view->viewer_->viewAll();
        if (SoCamera* camera = view->viewer_->getCamera();
            camera && camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
            auto* perspective = static_cast<SoPerspectiveCamera*>(camera);
            perspective->heightAngle = perspective->heightAngle.getValue() * heightFactor;
        }
    }
    return view;
}

BrakeSceneView::~BrakeSceneView()
{
    delete viewer_;
    if (scene_)
        scene_->unref();
}
