// The nodes of the result-window list and what the list does for all windows at once: time
// ranges, usability, camera set-ups and targets, render options and the playback camera reset.
#include "foundation/Configuration.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "results/tests/ResultsTestSupport.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <gtest/gtest.h>

using namespace resultstest;

namespace {

// A node of no kind of its own: the base class's answers.
class BareNode : public PlayPrevNode {
public:
    explicit BareNode(PlaybackManager* manager) : PlayPrevNode(manager, 0) {}
    bool refersTo(int32_t) const override { return false; }
    int getCalcNodeCount() const override { return 0; }
    void redraw() override {}
};

PreviewNode& addPreview(PlaybackManager& manager, int32_t kind, int32_t eventId)
{
    auto node = std::make_unique<PreviewNode>(&manager, kind, eventId);
    PreviewNode& ref = *node;
    manager.addResultNode(std::move(node));
    return ref;
}

PlaybackNode& addVideoCreator(PlaybackManager& manager, std::initializer_list<int32_t> windows)
{
    auto node = std::make_unique<PlaybackNode>(&manager);
    PlaybackNode& ref = *node;
    for (int32_t id : windows)
        ref.windows.ids[ref.windows.count++] = id;
    manager.addResultNode(std::move(node));
    ref.refTrajsims();
    return ref;
}

}  // namespace

TEST(ResultNodes, FrameInfoOfEachKindOfWindow)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    c.caseFile->timing().frameInterval = 0.05f;
    c.vehicle->outputTrack.append(vehicleStep(0.0f, 0.0f));
    c.vehicle->outputTrack.append(vehicleStep(2.5f, 0.0f));
    c.event->info.simControls.vehicleTrajectoryStep = 0.01f;
    c.event->report.setTimes(1.0f, 0.0f, 3.0f);
    PreviewNode& text = addPreview(*c.manager, 0, c.event->id());
    PreviewNode& orphan = addPreview(*c.manager, 15, -1);
    PreviewNode& trajectory = addPreview(*c.manager, 15, c.event->id());
    PlaybackNode& empty = addVideoCreator(*c.manager, {});
    struct Case {
        PlayPrevNode* node;
        float callerMax, maxTime, timeStep;
    };
    const Case cases[] = {
        {&text, 5.0f, 0.0f, 100.0f},
        {&orphan, 5.0f, 0.0f, 100.0f},
        // The end of the playback window (offset 1 + end 3) beyond the last output (2.5).
        {&trajectory, 5.0f, 4.0f, 0.01f},
        {&empty, 9.0f, 9.0f, 0.05f},
        {&empty, 0.0f, 0.0f, 0.05f},
    };
    for (const Case& test : cases) {
        float maxTime = test.callerMax, timeStep = 7.0f;
        test.node->findFrameInfo(maxTime, timeStep);
        EXPECT_FLOAT_EQ(maxTime, test.maxTime) << test.node->kind();
        EXPECT_FLOAT_EQ(timeStep, test.timeStep) << test.node->kind();
    }
    // A Video Creator plays until the last of its windows ends.
    c.event->report.setTimes(0.0f, 0.0f, 0.0f);
    PlaybackNode& playing = addVideoCreator(*c.manager, {trajectory.id()});
    float maxTime = 1.0f, timeStep = 0.0f;
    playing.findFrameInfo(maxTime, timeStep);
    EXPECT_FLOAT_EQ(maxTime, 2.5f);
    EXPECT_FLOAT_EQ(timeStep, 0.05f);
}

TEST(ResultNodes, APlayedTrajectoryWindowIsUnusableUntilItsVideoCreatorGoes)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    PreviewNode& trajectory = addPreview(*c.manager, 15, c.event->id());
    PreviewNode& text = addPreview(*c.manager, 13, c.event->id());
    EXPECT_TRUE(trajectory.isUsable());
    PlaybackNode& videoCreator = addVideoCreator(*c.manager, {trajectory.id(), text.id()});
    EXPECT_FALSE(trajectory.isUsable());
    // Only a trajectory window is unusable while played.
    EXPECT_TRUE(text.isUsable());
    EXPECT_TRUE(videoCreator.refersTo(trajectory.id()));
    EXPECT_FALSE(videoCreator.refersTo(c.event->id()));
    EXPECT_TRUE(trajectory.refersTo(c.event->id()));
    EXPECT_FALSE(trajectory.refersTo(trajectory.id()));
    EXPECT_EQ(videoCreator.getCalcNodeCount(), 2);
    EXPECT_EQ(videoCreator.getCalcNode(0), c.event);
    EXPECT_EQ(trajectory.getCalcNodeCount(), 1);
    EXPECT_EQ(text.getCalcNodeCount(), 0);
    ASSERT_TRUE(c.manager->removeNode(videoCreator.id()));
    EXPECT_TRUE(trajectory.isUsable());
}

TEST(ResultNodes, ANewTrajectoryNodeCopiesItsEventsCameras)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    c.event->cameras.setCount(3);
    c.event->cameras.setCurrent(2);
    PreviewNode& trajectory = addPreview(*c.manager, 15, c.event->id());
    PreviewNode& text = addPreview(*c.manager, 0, c.event->id());
    EXPECT_EQ(trajectory.getCameraSetup()->count(), 3);
    EXPECT_TRUE(trajectory.cameraSetupInitialised);
    EXPECT_TRUE(trajectory.sceneKit());
    EXPECT_EQ(text.getCameraSetup()->count(), 1);
    EXPECT_FALSE(text.sceneKit());
    EXPECT_TRUE(text.secondSceneKit());
}

// A node made for reading takes its camera set from the read; asked before, or after a read that
// failed before its set, it has the set of a new node.
TEST(ResultNodes, ANodeMadeForReadingHasANewSetUntilItsSetIsRead)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    const CameraSetup fresh;
    auto sameAsNew = [&](const CameraSetup& set) {
        return std::memcmp(static_cast<const void*>(&set), static_cast<const void*>(&fresh), sizeof fresh) == 0;
    };
    PreviewNode asked(c.manager, 13);
    EXPECT_TRUE(sameAsNew(*asked.getCameraSetup()));

    // A record cut before its camera set.
    PreviewNode written(c.manager, 13, c.event->id());
    written.x = 10;
    written.y = 20;
    written.getCameraSetup()->setCount(4);
    written.getCameraSetup()->camera(2).position[0] = 7.5f;
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(written.write(out));
    const std::vector<char> whole = out.memory();
    for (size_t cut : {size_t(10), size_t(4 + 121 + 16 + 4)}) {
        CBinFile in;
        in.openMemory(std::vector<char>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        PreviewNode failed(c.manager, 13);
        EXPECT_FALSE(failed.read(in, 0, 0));
        EXPECT_TRUE(sameAsNew(*failed.getCameraSetup()));
        EXPECT_FALSE(failed.cameraSetupInitialised);
    }
    // The whole record: the stored set.
    CBinFile in;
    in.openMemory(whole);
    PreviewNode read(c.manager, 13);
    ASSERT_TRUE(read.read(in, 0, 0));
    EXPECT_TRUE(read.cameraSetupInitialised);
    EXPECT_EQ(read.getCameraSetup()->count(), 4);
    EXPECT_EQ(read.getCameraSetup()->camera(2).position[0], 7.5f);
    CBinFile again;
    again.openMemory();
    ASSERT_TRUE(read.write(again));
    EXPECT_TRUE(again.memory() == whole);
}

TEST(ResultNodes, TheCurrentWindowsCameraAndItsAbsence)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    EXPECT_EQ(c.manager->getCurrentCameraSetup(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("PlaybackManager::getCurrentCameraSetup"), std::string::npos);
    PreviewNode& text = addPreview(*c.manager, 0, c.event->id());
    EXPECT_EQ(c.manager->getCurrentCameraSetup(), text.getCameraSetup());
    // A window without a viewer has no camera kit.
    EXPECT_EQ(c.manager->getCurrentCameraKit(), nullptr);
    PlaybackNode& videoCreator = addVideoCreator(*c.manager, {});
    EXPECT_EQ(c.manager->getCurrentCameraKit(), videoCreator.getCameraKit());
    EXPECT_TRUE(videoCreator.getCameraKit());
}

TEST(ResultNodes, CameraTargetsOfATrajectoryWindowAndOfTheBaseNode)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    MessageRecorder messages;
    BareNode bare(c.manager);
    EXPECT_TRUE(bare.getCameraTargets().empty());
    EXPECT_EQ(messages.lastText(), languageText("ErPlayPrevNode"));
    messages.clear();
    PreviewNode& text = addPreview(*c.manager, 0, c.event->id());
    EXPECT_TRUE(text.getCameraTargets().empty());
    PreviewNode& trajectory = addPreview(*c.manager, 15, c.event->id());
    VehicleKit* kit = c.vehicle->getVehicleNode().kit.get();
    ASSERT_TRUE(kit);
    c.vehicle->setVehicleKit(0, kit);
    trajectory.sceneKit()->addChild(kit);
    CameraTargetList targets = trajectory.getCameraTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].name, "Car one");
    ASSERT_TRUE(targets[0].path);
    EXPECT_EQ(fullPathTail(targets[0].path), anyPartOf(kit->hierarchy(), "vhkSprungMassCGMarker", false));
    clearNameAndPaths(targets);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST(ResultNodes, RenderOptionsReachEachWindowThroughTheListOfItsKind)
{
    ShippedLanguage language;
    FixtureCase c;
    FakeHost host;
    PreviewNode& text = addPreview(*c.manager, 0, c.event->id());
    PreviewNode& profile = addPreview(*c.manager, 2, c.event->id());
    PreviewNode& site = addPreview(*c.manager, 14, c.event->id());
    PreviewNode& trajectory = addPreview(*c.manager, 15, c.event->id());
    PreviewNode& studio = addPreview(*c.manager, 19, c.event->id());
    PlaybackNode& videoCreator = addVideoCreator(*c.manager, {});
    RenderOptions options;
    options.shadingType = 1;
    options.objComplexity = 1;
    options.renderQuality = 0.8f;
    c.manager->applyRenderOptions(options);
    const std::vector<std::pair<ResultList, int32_t>> expected = {
        {ResultList::DamageProfile, profile.id()}, {ResultList::SceneReport, site.id()},
        {ResultList::Trajectory, trajectory.id()}, {ResultList::DamageStudio, studio.id()},
        {ResultList::VideoCreator, videoCreator.id()}};
    EXPECT_EQ(host.rendered, expected);
    EXPECT_EQ(trajectory.lightModel()->model.getValue(), int(SoLightModel::BASE_COLOR));
    EXPECT_EQ(trajectory.complexity()->type.getValue(), int(SoComplexity::SCREEN_SPACE));
    EXPECT_FLOAT_EQ(trajectory.complexity()->value.getValue(), 0.8f);
    // A text window is not touched.
    EXPECT_EQ(text.lightModel()->model.getValue(), int(SoLightModel::PHONG));
    // A reconstruction's damage profiles are a graphic report; shading 4 is Phong.
    c.event->header.setWord(0, 1);
    host.rendered.clear();
    options.shadingType = 4;
    options.objComplexity = 0;
    c.manager->applyRenderOptions(options);
    EXPECT_EQ(host.rendered[0], std::make_pair(ResultList::SceneReport, profile.id()));
    EXPECT_EQ(trajectory.lightModel()->model.getValue(), int(SoLightModel::PHONG));
    EXPECT_EQ(trajectory.complexity()->type.getValue(), int(SoComplexity::OBJECT_SPACE));
}

TEST(ResultNodes, ThePlaybackCameraIsResetOnlyWhenItFollowsObjects)
{
    ShippedLanguage language;
    struct Case {
        int32_t viewFrom, lookAt;
        bool videoCreatorLast;
        bool box;
    };
    const Case cases[] = {{0, 0, true, false}, {2, 0, true, true}, {0, 1, false, true}, {3, 4, true, true}};
    for (const Case& test : cases) {
        FixtureCase c;
        FakeHost host;
        MessageRecorder messages;
        if (!test.videoCreatorLast)
            addVideoCreator(*c.manager, {});
        addPreview(*c.manager, 0, c.event->id());
        if (test.videoCreatorLast)
            addVideoCreator(*c.manager, {});
        CameraEntry& camera = c.manager->findVideoCreatorNode()->getCameraSetup()->currentCamera();
        camera.selectedView = test.viewFrom;
        camera.viewValue = test.lookAt;
        std::strcpy(camera.text, "Car one");
        c.manager->resetPlaybackCamera();
        ASSERT_EQ(messages.shown().size(), test.box ? 1u : 0u);
        if (test.box) {
            EXPECT_EQ(messages.lastText(), languageText("PlaybackObjectListChanged"));
            EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Warning);
            EXPECT_STREQ(camera.text, "");
        } else {
            EXPECT_STREQ(camera.text, "Car one");
        }
        EXPECT_EQ(camera.selectedView, 0);
        EXPECT_EQ(camera.viewValue, 0);
    }
    // Without a Video Creator nothing happens.
    FixtureCase c;
    MessageRecorder messages;
    addPreview(*c.manager, 0, c.event->id());
    c.manager->resetPlaybackCamera();
    EXPECT_TRUE(messages.shown().empty());
}

TEST(ResultNodes, NamesKeepAHundredAndTwentyCharacters)
{
    ShippedLanguage language;
    FixtureCase c;
    PreviewNode& node = addPreview(*c.manager, 0, c.event->id());
    node.setName(std::string(150, 'n'));
    EXPECT_EQ(node.getName(), std::string(120, 'n'));
    EXPECT_EQ(c.manager->countNodesOfKind(0), 1);
    EXPECT_EQ(c.manager->findVideoCreatorNode(), nullptr);
}
