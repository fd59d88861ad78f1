#pragma once
// The 3-D frame of the graphic report and trajectory windows: an examiner viewer (animation off),
// or a plane viewer while the main view works with one, embedded in the window, which is also the render area the window's node asks for (title,
// redraw, render, camera). Its picture for printing is the viewer's scene drawn offscreen on
// white at the viewer's size.
#include "results/PlayPrevNode.h"

#include <QImage>
#include <QWidget>

class EnvironmentModel;
class SceneKit;
class SoCamera;
class SoNode;
class SoQtFullViewer;

class ReportSceneFrame : public QWidget, public ResultViewer {
    Q_OBJECT
public:
    explicit ReportSceneFrame(QWidget* parent);
    ~ReportSceneFrame() override;

    SoQtFullViewer* viewer() const { return viewer_; }
    bool isPlaneViewer() const { return plane_; }
    // Shows the scene; the viewer uses the first camera in it (a camera kit's camera too).
    void setScene(SoNode* root);
    void setBackground(float red, float green, float blue);
    // The environment's sky colour behind the scene (the usual blue without an environment), and
    // its background picture as the scene kit's background when it has one.
    void showEnvironmentBackground(SceneKit& kit, EnvironmentModel* environment);
    void viewAll();

    // ---- ResultViewer
    void setTitle(const std::string&) override {}
    void setAutoRedraw(bool on) override;
    void render() override;
    SoCamera* camera() const override;

    // The scene as shown, drawn offscreen on white (empty when it cannot be drawn).
    QImage picture() const;

private:
    QImage windowPicture() const;

    SoQtFullViewer* viewer_ = nullptr;
    bool plane_ = false;
};
