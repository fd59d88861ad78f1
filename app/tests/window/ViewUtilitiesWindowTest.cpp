// The view's colour editors (a human's segments, a vehicle's body) driven through the editor
// dialog, and the renderer on white that the view keeps while a picture window prints.
#include "app/CVELDRADoc.h"
#include "app/CommandIds.h"
#include "app/CVELDRAView.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/records/OutputTracks.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QCheckBox>
#include <QColorDialog>
#include <gtest/gtest.h>

namespace {

// Starts the whole program anew for each test. GoogleTest runs TearDown even when an assertion in
// SetUp fails, which is why the pointers are checked there before use.
class ViewUtilitiesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
    }
    void TearDown() override
    {
        // The case is marked unmodified first, so the program ends with no changes pending from
        // the test.
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }
    CVELDRAView* view() const { return running->view(); }
    CVELDRADoc& document() const { return *running->document(); }

    // Members are destroyed in reverse order, so the message recorder and the environment outlive
    // the program even without the explicit reset in TearDown.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
};

// Compares channels as fractions from 0 to 1: a red of 230 is 230/255, about 0.902. The tolerance
// is below half an 8-bit step (about 0.002), so a neighbouring 8-bit value fails.
void expectColour(const SbColor& actual, const QColor& expected)
{
    EXPECT_NEAR(actual[0], expected.redF(), 1e-3);
    EXPECT_NEAR(actual[1], expected.greenF(), 1e-3);
    EXPECT_NEAR(actual[2], expected.blueF(), 1e-3);
}

// The body material ("BODY") of the kit's generic or complex body, as the kit colours it.
SbColor bodyColour(VehicleKit* kit)
{
    // The generic body is searched before the complex one, and the first material found under the
    // name wins. The path belongs to the search action, so the colour is copied out before the
    // action goes out of scope.
    for (SoSeparator* body : {kit->body()->getGenericSeparator(), kit->body()->getComplexSeparator()}) {
        SoSearchAction search;
        search.setName("BODY");
        search.setInterest(SoSearchAction::FIRST);
        search.apply(body);
        SoPath* path = search.getPath();
        if (path && path->getTail()->isOfType(SoMaterial::getClassTypeId()))
            return static_cast<SoMaterial*>(path->getTail())->diffuseColor[0];
    }
    // No real colour has negative channels, so a missing material fails the comparison instead of
    // matching by chance.
    return SbColor(-1, -1, -1);
}

// A result window reduced to what printing asks for: a kind chosen by the test and a render area
// of known size, 320 by 200.
class PictureWindow : public PrintableResultWindow {
public:
    explicit PictureWindow(int kind) : kind_(kind)
    {
        area = new SoQtRenderArea(&holder);
        holder.resize(320, 200);
        area->setSize(SbVec2s(320, 200));
    }
    // This body runs before the members are destroyed, so the render area goes while its parent
    // widget still exists.
    ~PictureWindow() override { delete area; }
    int kind() const override { return kind_; }
    CalcNode* reportEvent() const override { return nullptr; }
    SoQtRenderArea* renderArea() const override { return area; }
    QWidget holder;
    SoQtRenderArea* area = nullptr;

private:
    int kind_;
};

}  // namespace

TEST_F(ViewUtilitiesWindow, HumanColourGoesToTheCurrentSegmentOrToAllOfThem)
{
    running->frame()->action(cmd::ModeHuman)->trigger();
    HumanNode* human = apptest::addDatabaseHuman(document(), 0, "Anna");
    ASSERT_NE(human, nullptr);
    HumanKit* kit = human->humanKit();
    ASSERT_NE(kit, nullptr);
    // Segment 1 is the control: it must keep this colour while segment 0, the current one, is
    // changed.
    const SbColor before = kit->getSegmentColor(1);

    view()->OnHumcgColor();
    QColorDialog* editor = view()->humanColourEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isModal());
    ASSERT_NE(view()->applyToAllSegmentsBox(), nullptr);
    EXPECT_FALSE(view()->applyToAllSegmentsBox()->isChecked());
    EXPECT_EQ(view()->statusText(), "Color Dialog");

    // Cleared here so that the flag read after the change can come from the colour edit and not
    // from adding the human.
    document().setModified(0);
    const QColor red(230, 20, 10);
    // Setting the dialog's colour is enough to apply it; no OK button is pressed. The change must
    // reach both the scene kit and the human's own record.
    editor->setCurrentColor(red);
    expectColour(kit->getSegmentColor(0), red);
    EXPECT_NEAR(human->segments[0].color.x, red.redF(), 1e-3);
    EXPECT_EQ(kit->getSegmentColor(1), before) << "only the current segment";
    EXPECT_EQ(document().modified(), 1);

    view()->applyToAllSegmentsBox()->setChecked(true);
    // Green differs clearly from the earlier red in the channel checked below, 200/255 or 0.784
    // against 20/255 or 0.078, so segment 0 left red would fail too.
    const QColor green(10, 200, 40);
    editor->setCurrentColor(green);
    for (int segment = 0; segment < kHumanSegmentCount; ++segment) {
        expectColour(kit->getSegmentColor(segment), green);
        EXPECT_NEAR(human->segments[segment].color.y, green.greenF(), 1e-3) << segment;
    }
    QApplication::processEvents();
    apptest::windowPicture(editor).save(QString::fromStdString(apptest::screenshotPath("human-colour-editor")));

    // Opened again: the same editor, the box unticked, one registration only.
    view()->OnHumcgColor();
    EXPECT_EQ(view()->humanColourEditor(), editor);
    // The box was ticked above, so this shows that reopening resets it, while the single check box
    // found below shows that the reused dialog did not gain a second one.
    EXPECT_FALSE(view()->applyToAllSegmentsBox()->isChecked());
    EXPECT_EQ(editor->findChildren<QCheckBox*>().size(), 1);

    // The human deleted while the editor is open: a colour change touches nothing.
    auto* humans = document().caseFile().sectionAs<HumanManager>(CaseSection::Humans);
    // From here on the test leaves human and kit alone, since removal may end their lives. The
    // open editor must cope with the same situation.
    ASSERT_TRUE(humans->removeNode(human->id()));
    editor->setCurrentColor(QColor(1, 2, 3));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(ViewUtilitiesWindow, VehicleColourGoesToTheBodyAndItsRecord)
{
    running->frame()->action(cmd::ModeVehicle)->trigger();
    VehicleNode* vehicle = apptest::addDatabaseVehicle(document(), 0, "Sedan");
    ASSERT_NE(vehicle, nullptr);
    VehicleKit* kit = vehicle->kit.get();
    ASSERT_NE(kit, nullptr);

    view()->OnVehColor();
    QColorDialog* editor = view()->vehicleColourEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QColor shown = editor->currentColor();
    // Looser than the other checks because a colour held in 8-bit steps can be off by up to 1/510,
    // about 0.002, which 1e-3 would reject.
    EXPECT_NEAR(shown.redF(), vehicle->info.headerVector[0], 1e-2);

    const QColor blue(20, 60, 220);
    editor->setCurrentColor(blue);
    // The first three elements of headerVector carry red, green and blue as fractions, here about
    // 0.078, 0.235 and 0.863.
    EXPECT_NEAR(vehicle->info.headerVector[0], blue.redF(), 1e-3);
    EXPECT_NEAR(vehicle->info.headerVector[1], blue.greenF(), 1e-3);
    EXPECT_NEAR(vehicle->info.headerVector[2], blue.blueF(), 1e-3);
    expectColour(bodyColour(kit), blue);
    // The human editor was never opened.
    EXPECT_EQ(view()->humanColourEditor(), nullptr);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(ViewUtilitiesWindow, NoCurrentObjectOpensNoEditor)
{
    auto* humans = document().caseFile().sectionAs<HumanManager>(CaseSection::Humans);
    auto* vehicles = document().caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_TRUE(humans && vehicles);
    // Id 0 leaves both managers without a current object. Both commands must then return before
    // creating their dialogs, hence the null editors below.
    humans->setCurrentId(0);
    vehicles->setCurrentId(0);
    view()->OnHumcgColor();
    view()->OnVehColor();
    EXPECT_EQ(view()->humanColourEditor(), nullptr);
    EXPECT_EQ(view()->vehicleColourEditor(), nullptr);
}

TEST_F(ViewUtilitiesWindow, PictureKindsPrintThroughARendererOnWhite)
{
    struct Case {
        int kind;
        bool renderer;
    };
    for (const Case& c : {Case {14, true}, Case {2, true}, Case {19, true}, Case {8, false}, Case {16, false}}) {
        PictureWindow window(c.kind);
        // The view keeps a plain pointer to this local window, so it is cleared at the end of the
        // pass, before the window is destroyed. Window and kind are both set before printing
        // begins.
        view()->currentResultWindow = &window;
        view()->setCurrentWindowKind(c.kind);
        view()->OnBeginPrinting();
        SoOffscreenRenderer* renderer = view()->printRenderer();
        // A non-fatal check, so a wrong result for one kind still reaches the end of printing and
        // the pointer reset, and the remaining kinds are tried.
        EXPECT_EQ(renderer != nullptr, c.renderer) << c.kind;
        if (renderer) {
            EXPECT_EQ(renderer->getBackgroundColor(), SbColor(1, 1, 1));
            EXPECT_EQ(renderer->getViewportRegion().getWindowSize(), window.area->getViewportRegion().getWindowSize());
        }
        view()->OnEndPrinting();
        // The renderer must be gone after each pass, or a kind that expects none could see the one
        // left by the previous kind.
        EXPECT_EQ(view()->printRenderer(), nullptr);
        view()->currentResultWindow = nullptr;
    }
}

namespace {

// Offers a scene of its own instead of a render area. It holds the scene by plain pointer, and the
// test keeps the reference that keeps it alive.
class TrajectoryWindow : public PrintableResultWindow {
public:
    int kind() const override { return 2; }
    CalcNode* reportEvent() const override { return nullptr; }
    SceneKit* ownSceneKit() const override { return scene; }
    SceneKit* scene = nullptr;
};

}  // namespace

TEST_F(ViewUtilitiesWindow, PlaybackClearsTheAnimationOfTheResultWindowsScenesOnly)
{
    HumanNode* human = apptest::addDatabaseHuman(document(), 0, "Anna");
    ASSERT_NE(human, nullptr);
    HumanKit* figure = human->humanKit();
    ASSERT_NE(figure, nullptr);
    auto* scene = new SceneKit;
    // Scene nodes start with a count of zero, so the test takes its own reference and releases it
    // at the end. The figure is still used by the human; adding it as a child takes a separate
    // reference, which goes with the scene.
    scene->ref();
    scene->addChild(figure);
    CaHuOutputTrackNode step;
    figure->appendAnimationKey(0.5f, step);
    ASSERT_NE(figure->animationEngine(0), nullptr);
    // Without a key present beforehand, the final count of zero would prove nothing.
    ASSERT_GT(figure->animationEngine(0)->keyTimes.size(), 0u);

    TrajectoryWindow window;
    window.scene = scene;
    // The list receives the address of a local window, so it must be removed before the test
    // returns.
    view()->resultWindows.add(ResultList::Trajectory, &window);
    running->frame()->action(cmd::ModeVehicle)->trigger();
    view()->clearSceneAnimations();
    EXPECT_GT(figure->animationEngine(0)->keyTimes.size(), 0u) << "outside Playback the windows keep theirs";

    running->frame()->action(cmd::ModePlayback)->trigger();
    // The same call as before with just the mode changed: in Playback it reaches the registered
    // window's scene and empties the figure's keys.
    view()->clearSceneAnimations();
    EXPECT_EQ(figure->animationEngine(0)->keyTimes.size(), 0u);

    view()->resultWindows.remove(&window);
    scene->unref();
}
