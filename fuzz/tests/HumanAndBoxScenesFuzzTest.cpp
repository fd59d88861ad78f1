// Damaged scenes holding human figures, the time-switched animation kit, the camera rig and the
// key-results box, as the program writes them: every mutant that reads is put to work (figures
// animated and given draggers, rigs loaded and stored, boxes bound and laid out, time moved),
// copied and written again without a crash.
#include "KitSceneFuzzing.h"

#include "calc/records/OutputTracks.h"
#include "kits/display/AnnotationKit.h"
#include "kits/display/CameraKit.h"
#include "kits/display/CubeletKit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/GenericHumanGeometryKit.h"
#include "kits/scene/HumanAnimationKit.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/tests/HumanFigure.h"
#include "model/records/CameraSetup.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class Lines : public AnnotationLineSource {
public:
    int lineCount() const override { return 2; }
    void formatLine(int, float, int line, std::string& caption, std::string&) override
    {
        if (line == 0)
            caption = "Time (sec)";
    }
    bool storedPosition(SbVec3f& p) const override
    {
        p = position;
        return valid;
    }
    void storePosition(const SbVec3f& p) override
    {
        position = p;
        valid = true;
    }
    bool valid = false;
    SbVec3f position;
};

class Viewer : public AnnotationViewer {
public:
    SbVec2s drawingAreaSize() const override { return SbVec2s(640, 480); }
};

// The scene as the program writes it.
std::string seedScene(HumanFigure& human)
{
    initKitClasses();
    createGlobalFields();
    auto* root = new SoSeparator;
    root->ref();
    auto* rig = new CameraKit;
    root->addChild(rig);
    CameraSetup setup;
    setup.currentCamera().position[0] = -100;
    setup.currentCamera().focalLength = 35;
    rig->setCameraRecord(setup);
    auto* figure = new HumanKit(&human);
    figure->applyJointAngles(false);
    root->addChild(figure);
    SoNode* nodes[2] = {new SoCube, new SoSphere};
    const float times[1] = {1.0f};
    root->addChild(new HumanAnimationKit(times, nodes, 2));
    root->addChild(new GenericHumanGeometryKit);
    root->addChild(new AnnotationKit);
    root->addChild(new CubeletKit);
    std::string text = fuzz::writeSceneText(root);
    root->unref();
    return text;
}

void putToWork(SoSeparator* root)
{
    CameraKit* rig = nullptr;
    for (SoNode* node : nodesOfType(root, CameraKit::getClassTypeId())) {
        rig = static_cast<CameraKit*>(node);
        CameraSetup setup;
        rig->setCameraRecord(setup);
        rig->prepareForRender();
        rig->getCameraRecord(setup);
    }
    CaHuOutputTrackNode step;
    step.kinematic[3] = 0.5f;
    step.joint[22] = -0.5f;
    for (SoNode* node : nodesOfType(root, HumanKit::getClassTypeId())) {
        auto* figure = static_cast<HumanKit*>(node);
        figure->appendAnimationKey(0.0f, step);
        figure->appendAnimationKey(3.0f, step);
        figure->connectTime();
        figure->setAnimationTimeRange(0, 0, 5);
        figure->applyJointAngles(true);
        figure->addSegmentDraggers(0, nullptr);
        figure->addSegmentDraggers(9, nullptr);
        figure->setTranslation(1, 2, 3);
        figure->removeSegmentDraggers(0);
        figure->updateSegments();
        for (int i = 0; i < 15; ++i)
            figure->segmentIndexOfKit(figure->getHierarchyKitById(i));
    }
    static Lines lines;
    static Viewer viewer;
    for (SoNode* node : nodesOfType(root, AnnotationKit::getClassTypeId())) {
        auto* box = static_cast<AnnotationKit*>(node);
        box->setVariableSource(&viewer, rig, 0, &lines, nullptr, -1);
        box->renderPass(SbViewportRegion(640, 480), SbMatrix::identity());
        box->setShown(true);
        box->renderPass(SbViewportRegion(10, 10), SbMatrix::identity());
    }
}

TEST(HumanAndBoxScenesFuzzTest, DamagedScenesOfFiguresRigsAndBoxes)
{
    HumanFigure human;
    const std::string good = seedScene(human);
    fuzz::MutationPlan plan;
    plan.seed = 23;
    plan.truncations = 60;
    plan.flips = 60;
    plan.words = 20;
    plan.insertions = 60;
    EXPECT_GT(fuzz::fuzzKitSceneText(good, 6, plan, putToWork), 0);
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(-1);
}

}  // namespace
