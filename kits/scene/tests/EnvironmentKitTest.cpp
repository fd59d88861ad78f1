// The environment kit: its origin sphere and parts, the image tool's modes and markers driven by
// mouse events, the image placement records and operations, and the rotation handle.
#include "kits/display/ZRotDragger.h"
#include "kits/display/tests/DragScene.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/AerialPhotoSurface.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/MarkerSphereKit.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/SceneKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives an environment kit through its tool modes and checks the markers, the image placement and
// the rotation handle that result. ImageScene puts a kit with an image into a viewed scene, turns
// world points into mouse events and records the marker callbacks. Scale and origin modes are
// worked by such events, while the handle is turned by writing its rotation field and then
// processing the sensor queue. An image surface has to be in the kit before a placement is applied
// or the handle is brought up, since both take their size from it.
const float kPi = 3.14159265f;

class Environment : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    // Part of the fixture, so it exists before a test body builds its first kit and is made anew
    // for each test.
    FakeKitHost host;
};

// An image surface of four corners with a texture of the size in pixels.
PickableSurfaceKit* imageSurfaceOf(int width, int height)
{
    auto* surface = new PickableSurfaceKit;
    auto* points = static_cast<SoCoordinate3*>(surface->getPart("poObject.coordinate3", TRUE));
    // Only the number of corners is set. Their positions are written later by applyImagePlacement.
    points->point.setNum(4);
    // The four corners make one face, and -1 ends it.
    const int32_t face[] = {0, 1, 2, 3, -1};
    static_cast<SoIndexedFaceSet*>(surface->getPart("poObject.shape", TRUE))->coordIndex.setValues(0, 5, face);
    // Three bytes for each pixel. The image field copies them, so the vector may go out of scope
    // on return.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 128);
    static_cast<SoTexture2*>(surface->getPart("poObject.appearance.texture2", TRUE))
        ->image.setValue(SbVec2s(static_cast<short>(width), static_cast<short>(height)), 3, pixels.data());
    // The surface has no reference yet; the caller takes it over by adding it to a parent.
    return surface;
}

// The environment seen from above in a scene root kit, with an image of 200 x 100 pixels placed
// 100 wide at the origin.
struct ImageScene {
    DragScene scene{SbVec3f(0, 0, 500), 300.0f};
    SceneKit* sceneKit = new SceneKit;
    EnvironmentKit* kit = new EnvironmentKit;
    PickableSurfaceKit* image = imageSurfaceOf(200, 100);
    // Event positions are read relative to this viewport, so its size has to agree with the pixels
    // that pixelOf gives.
    SoHandleEventAction action{SbViewportRegion(600, 600)};
    // One entry for each marker callback, holding its released argument, so the tests can check
    // both number and order.
    std::vector<bool> notified;

    ImageScene()
    {
        scene.add(sceneKit);
        sceneKit->setMainObject(kit);
        // The image must be in the kit before the next call, as a placement without an image
        // surface does nothing.
        static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE))->addChild(image);
        kit->applyImagePlacement(100, 0, 0, 0);
        // The lambda captures nothing, so it can be passed as a plain function pointer, and the
        // list travels through the data argument. The kit keeps the address of this object's
        // member, so an ImageScene must stay where it was built.
        kit->setMarkerCallback(
            [](EnvironmentKit*, void* data, bool released) {
                static_cast<std::vector<bool>*>(data)->push_back(released);
                return 0;
            },
            &notified);
    }

    bool send(const SbVec3f& world, int what)
    {
        SoMouseButtonEvent button;
        SoLocation2Event motion;
        // Motion is the default; only a press or a release switches to the button event.
        SoEvent* event = &motion;
        if (what != MarkersKit::OtherEvent) {
            button.setButton(SoMouseButtonEvent::BUTTON1);
            button.setState(what == MarkersKit::Press ? SoButtonEvent::DOWN : SoButtonEvent::UP);
            event = &button;
        }
        event->setPosition(scene.pixelOf(world));
        // The action stores just the pointer, and the event lives on this stack frame, so the
        // action is of use only until the return.
        action.setEvent(event);
        return kit->handleMarkerEvent(&action, scene.root());
    }
    SbVec3f marker(int i) { return kit->markers()->getMarkerPosition(i); }
};

SbColor colourOf(MarkerSphereKit* marker)
{
    return static_cast<SoMaterial*>(marker->getPart("material", FALSE))->diffuseColor[0];
}

bool pickableMarker(MarkerSphereKit* marker)
{
    // Looks at the marker's own pick style: SHAPE lets a ray hit the geometry, and any other style
    // counts as not pickable here.
    return static_cast<SoPickStyle*>(marker->getPart("pickstyle", FALSE))->style.getValue() == SoPickStyle::SHAPE;
}

TEST_F(Environment, ANewKitHoldsItsOriginSphereDraggerAndMarkers)
{
    auto* kit = new EnvironmentKit;
    kit->ref();
    EXPECT_EQ(kit->getToolMode(), EnvironmentKit::NoTool);
    EXPECT_EQ(kit->selectedMarker(), -1);
    PickableSphereKit* sphere = kit->originSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->getName(), SbName("EnvCGSphere"));
    EXPECT_EQ(sphere->getRadius(), 24.0f);
    EXPECT_EQ(sphere->poSurfaceType.getValue(), PickableShapeKit::EdTypeOther) << "no ground";
    auto* material = static_cast<SoMaterial*>(sphere->getPart("poObject.appearance.material", FALSE));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->diffuseColor[0], SbColor(1, 1, 0));
    EXPECT_EQ(material->specularColor[0], SbColor(1, 1, 1));
    EXPECT_FLOAT_EQ(material->shininess[0], 0.6f);
    EXPECT_FLOAT_EQ(material->transparency[0], 0.6f);
    // A new kit holds the dragger part although its mode is NoTool. The part goes away only when
    // NoTool is set explicitly, as the next test shows.
    EXPECT_NE(kit->getPart("ekZRotDragger", FALSE), nullptr);
    EXPECT_NE(kit->getPart("ekFogAndSky", FALSE), nullptr);
    EXPECT_NE(kit->getPart("ekTheGoods", FALSE), nullptr);
    // FALSE keeps the lookup from building the part, so null means that the sky dome is not there
    // by default.
    EXPECT_EQ(kit->getPart("ekSkyDome", FALSE), nullptr);
    EXPECT_EQ(kit->markers()->getNumMarkers(), 0);
    EXPECT_EQ(kit->markers()->markerRadius(), 5.0f);
    kit->setOriginSpherePickable(false);
    EXPECT_EQ(sphere->getPickMode(), 2);
    kit->setOriginSpherePickable(true);
    EXPECT_EQ(sphere->getPickMode(), 0);
    kit->unref();
}

TEST_F(Environment, ToolModesBringTheirMarkersAndHandle)
{
    auto* kit = new EnvironmentKit;
    kit->ref();
    // Added before the rotate mode is entered, because the handle's slab is made to the size of
    // the image.
    static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE))->addChild(imageSurfaceOf(200, 100));
    kit->applyImagePlacement(100, 0, 0, 0);
    MarkersKit* markers = kit->markers();

    kit->setToolMode(EnvironmentKit::ScaleMode);
    ASSERT_EQ(markers->getNumMarkers(), 2);
    EXPECT_EQ(markers->getMarkerPosition(0), SbVec3f(0, 0, 0));
    // Marker 1 starts outside the image, whose right edge is at x 50 for a width of 100.
    EXPECT_EQ(markers->getMarkerPosition(1), SbVec3f(120, 0, 0));
    EXPECT_EQ(colourOf(markers->marker(0)), SbColor(0, 1, 0));
    EXPECT_EQ(colourOf(markers->marker(1)), SbColor(1, 0, 0));
    EXPECT_FALSE(pickableMarker(markers->marker(0)));
    // Scale again: two fresh markers.
    markers->setMarkerPosition(1, SbVec3f(7, 7, 0));
    // Setting the mode that is already on still rebuilds the markers, so the one just moved to (7,
    // 7) must be back at its start.
    kit->setToolMode(EnvironmentKit::ScaleMode);
    ASSERT_EQ(markers->getNumMarkers(), 2);
    EXPECT_EQ(markers->getMarkerPosition(1), SbVec3f(120, 0, 0));
    // The origin mode's single red marker, unpickable after the scale mode.
    kit->setToolMode(EnvironmentKit::OriginMode);
    ASSERT_EQ(markers->getNumMarkers(), 1);
    EXPECT_EQ(colourOf(markers->marker(0)), SbColor(1, 0, 0));
    EXPECT_FALSE(pickableMarker(markers->marker(0)));
    // Rotate: no markers, the handle over the image.
    kit->setToolMode(EnvironmentKit::RotateMode);
    EXPECT_EQ(markers->getNumMarkers(), 0);
    auto* dragger = static_cast<ZRotDragger*>(kit->getPart("ekZRotDragger", FALSE));
    ASSERT_NE(dragger, nullptr);
    // The dragger shows one geometry at rest and another while dragged, and each has a slab of its
    // own.
    EXPECT_EQ(nodesOfType(dragger, SoCube::getClassTypeId()).size(), 2u) << "the slab, at rest and active";
    // None: the handle goes.
    kit->setToolMode(EnvironmentKit::NoTool);
    EXPECT_EQ(kit->getPart("ekZRotDragger", FALSE), nullptr);
    EXPECT_EQ(kit->selectedMarker(), -1);
    kit->unref();
}

TEST_F(Environment, ScaleModeDragsTheNearerMarker)
{
    ImageScene s;
    s.kit->setToolMode(EnvironmentKit::ScaleMode);
    // A press on the image away from both markers: marker 0 is nearer and jumps there.
    ASSERT_TRUE(s.send(SbVec3f(-30, 10, 0), MarkersKit::Press));
    // From (-30, 10) marker 0 at the origin is about 31.6 away and marker 1 at (120, 0) about
    // 150.3.
    EXPECT_EQ(s.kit->selectedMarker(), 0);
    // Mouse positions are whole pixels, so a marker can only land near the world point; 0.6 is the
    // allowance used throughout.
    EXPECT_TRUE(s.marker(0).equals(SbVec3f(-30, 10, 0), 0.6f)) << s.marker(0)[0] << " " << s.marker(0)[1];
    EXPECT_EQ(s.marker(1), SbVec3f(120, 0, 0));
    // The motion drags it; the release ends the drag.
    ASSERT_TRUE(s.send(SbVec3f(-40, 20, 0), MarkersKit::OtherEvent));
    EXPECT_TRUE(s.marker(0).equals(SbVec3f(-40, 20, 0), 0.6f));
    ASSERT_TRUE(s.send(SbVec3f(-42, 20, 0), MarkersKit::Release));
    EXPECT_EQ(s.kit->selectedMarker(), -1);
    EXPECT_TRUE(s.marker(0).equals(SbVec3f(-40, 20, 0), 0.6f)) << "the release moves nothing";
    // The press and the motion report false and the release true.
    EXPECT_EQ(s.notified, std::vector<bool>({false, false, true}));
    // Nearer to marker 1 now: marker 1 jumps.
    ASSERT_TRUE(s.send(SbVec3f(45, -20, 0), MarkersKit::Press));
    // Marker 0 now lies at (-40, 20), about 93.9 from the press, and marker 1 about 77.6. Had
    // marker 0 stayed at the origin it would be 49.2 away and win, so this step depends on the
    // drag above.
    EXPECT_EQ(s.kit->selectedMarker(), 1);
    EXPECT_TRUE(s.marker(1).equals(SbVec3f(45, -20, 0), 0.6f));
    // A release over empty space: not handled, but the drag ends.
    EXPECT_FALSE(s.send(SbVec3f(140, 140, 0), MarkersKit::Release));
    EXPECT_EQ(s.kit->selectedMarker(), -1);
    // Three calls from the first drag and one from the second press. The release over empty space
    // ended the drag without a call.
    EXPECT_EQ(s.notified.size(), 4u);
    // The marker pair in the ground plane.
    ImageMarkerPair pair;
    s.kit->getMarkerPoints(pair);
    EXPECT_TRUE(pair.first.equals(SbVec2f(-40, 20), 0.6f));
    EXPECT_TRUE(pair.second.equals(SbVec2f(45, -20), 0.6f));
}

// While a marker is held, it follows the mouse on the plane it lies in, found without a pick of
// the scene: over the image, over a block standing on the ground (not onto its top), and beyond
// the image.
TEST_F(Environment, ADragFollowsTheMouseOnTheMarkersPlaneWithoutPicking)
{
    ImageScene s;
    auto* block = new SoSeparator;
    auto* place = new SoTranslation;
    // With a depth of 50 around z 25 the block stands from z 0 to z 50, and it covers x 50 to 70
    // and y 30 to 50.
    place->translation.setValue(60, 40, 25);
    block->addChild(place);
    auto* cube = new SoCube;
    cube->width = cube->height = 20;
    cube->depth = 50;
    block->addChild(cube);
    static_cast<SoSeparator*>(s.kit->getPart("ekTheGoods", TRUE))->addChild(block);
    int picks = 0;
    auto* counter = new SoCallback;
    counter->setCallback(
        [](void* data, SoAction* action) {
            // A callback node is called for every action that traverses it, so only ray picks are
            // counted.
            if (action->isOfType(SoRayPickAction::getClassTypeId()))
                ++*static_cast<int*>(data);
        },
        &picks);
    // As the root's first child it is reached before any geometry, so no pick through the root can
    // miss it.
    s.scene.root()->insertChild(counter, 0);
    s.kit->setToolMode(EnvironmentKit::ScaleMode);
    ASSERT_TRUE(s.send(SbVec3f(-30, 10, 0), MarkersKit::Press));
    ASSERT_EQ(s.kit->selectedMarker(), 0);
    // The press may pick the scene to find its place, so the count starts only now, with the
    // marker held.
    picks = 0;
    // In order: over the image, over the block, beyond the image's edges at x 50 and y 25, and
    // back on the image. The comparison includes z, so a marker lifted to the block's top at z 50
    // would fail.
    for (const SbVec3f& to : {SbVec3f(-40, 20, 0), SbVec3f(60, 40, 0), SbVec3f(140, 140, 0), SbVec3f(-10, -5, 0)}) {
        EXPECT_TRUE(s.send(to, MarkersKit::OtherEvent)) << to[0];
        EXPECT_TRUE(s.marker(0).equals(to, 0.6f)) << to[0] << ": " << s.marker(0)[0] << " " << s.marker(0)[1] << " "
                                                  << s.marker(0)[2];
    }
    EXPECT_EQ(picks, 0) << "a drag move picks nothing";
    ASSERT_TRUE(s.send(SbVec3f(-10, -5, 0), MarkersKit::Release));
    EXPECT_EQ(s.kit->selectedMarker(), -1);
    // After the release a move drags nothing.
    EXPECT_FALSE(s.send(SbVec3f(30, 30, 0), MarkersKit::OtherEvent));
    EXPECT_TRUE(s.marker(0).equals(SbVec3f(-10, -5, 0), 0.6f));
    // One press, four moves and one release; the move after the release added nothing.
    EXPECT_EQ(s.notified, std::vector<bool>({false, false, false, false, false, true}));
}

TEST_F(Environment, ModeNoneRefusesEveryEvent)
{
    ImageScene s;
    // All three kinds of event are sent over the image, so it is the mode that refuses them and
    // not a miss.
    for (int what : {MarkersKit::Press, MarkersKit::OtherEvent, MarkersKit::Release})
        EXPECT_FALSE(s.send(SbVec3f(30, 10, 0), what));
    EXPECT_TRUE(s.notified.empty());
}

TEST_F(Environment, APressOnTheRotationHandleBelongsToIt)
{
    ImageScene s;
    s.kit->setToolMode(EnvironmentKit::RotateMode);
    // The handle's slab covers the image, so the press lands on the dragger. Returning false
    // leaves the event for the dragger to handle.
    EXPECT_FALSE(s.send(SbVec3f(30, 10, 0), MarkersKit::Press));
    EXPECT_TRUE(s.notified.empty());
}

TEST_F(Environment, OriginModeMovesItsOneMarker)
{
    ImageScene s;
    s.kit->setToolMode(EnvironmentKit::OriginMode);
    ASSERT_TRUE(s.send(SbVec3f(-30, 15, 0), MarkersKit::Press));
    EXPECT_EQ(s.kit->selectedMarker(), 0);
    EXPECT_TRUE(s.marker(0).equals(SbVec3f(-30, 15, 0), 0.6f));
    ImageMarkerPair pair;
    // A recognisable value, to show that the call below leaves the first point untouched.
    pair.first.setValue(5, 5);
    s.kit->getMarkerPoints(pair);
    EXPECT_EQ(pair.first, SbVec2f(5, 5)) << "one marker fills only the second point";
    EXPECT_TRUE(pair.second.equals(SbVec2f(-30, 15), 0.6f));
    // With a single marker the first point must be ignored on the way in as well, so a marker at
    // (99, 99) would mean the wrong one was used.
    pair.first.setValue(99, 99);
    pair.second.setValue(1, 2);
    s.kit->setMarkerPoints(pair);
    EXPECT_EQ(s.marker(0), SbVec3f(1, 2, 0));
}

TEST_F(Environment, ImagePlacementOfA200By100Image)
{
    ImageScene s;
    float width = 0, height = 0;
    s.kit->getImagePixelSize(width, height);
    EXPECT_EQ(width, 200.0f);
    EXPECT_EQ(height, 100.0f);
    // The aspect is height over width: 100 / 200.
    EXPECT_FLOAT_EQ(s.kit->getImageAspect(), 0.5f);
    auto* corners = static_cast<SoCoordinate3*>(s.image->getPart("poObject.coordinate3", FALSE));
    // The corners lie around the centre: half the width is 50, and half the height is 50 times the
    // aspect 0.5, which is 25. Their order runs counter-clockwise from the lower left.
    EXPECT_EQ(corners->point[0], SbVec3f(-50, -25, 0));
    EXPECT_EQ(corners->point[1], SbVec3f(50, -25, 0));
    EXPECT_EQ(corners->point[2], SbVec3f(50, 25, 0));
    EXPECT_EQ(corners->point[3], SbVec3f(-50, 25, 0));
    EXPECT_EQ(s.kit->imageTransform()->translation.getValue(), SbVec3f(0, 0, 0));
    ImagePlacement p;
    s.kit->getImagePlacement(p);
    EXPECT_FLOAT_EQ(p.width, 100.0f);
    EXPECT_FLOAT_EQ(p.angle, 0.0f);
    EXPECT_FLOAT_EQ(p.originX, 0.0f);
    EXPECT_FLOAT_EQ(p.originY, 0.0f);
    // Turned, moved and read back; a turn the other way reads negative.
    for (float angle : {0.3f, -0.4f}) {
        // Angle and origin are recovered from the image's transform, so this round trip would show
        // a sign lost in either direction.
        s.kit->applyImagePlacement(80, angle, 5, -7);
        s.kit->getImagePlacement(p);
        EXPECT_NEAR(p.width, 80.0f, 1e-4f);
        EXPECT_NEAR(p.angle, angle, 1e-5f);
        EXPECT_NEAR(p.originX, 5.0f, 1e-5f);
        EXPECT_NEAR(p.originY, -7.0f, 1e-5f);
    }
}

TEST_F(Environment, WithoutAnImageNothingIsPlaced)
{
    auto* kit = new EnvironmentKit;
    kit->ref();
    EXPECT_EQ(kit->imageSurface(), nullptr);
    EXPECT_EQ(kit->imageTransform(), nullptr);
    // Out of range on purpose: without an image the call has to leave the arguments as they were,
    // so a caller cannot take them for a size.
    float width = -1, height = -1;
    kit->getImagePixelSize(width, height);
    EXPECT_EQ(width, -1.0f);
    EXPECT_EQ(kit->getImageAspect(), 0.0f);
    ImagePlacement p;
    p.width = 9;
    kit->getImagePlacement(p);
    EXPECT_EQ(p.width, 9.0f);
    // Has to return quietly with no surface to place.
    kit->applyImagePlacement(100, 0, 0, 0);
    // No image surface: the rotate mode shows no handle geometry and nothing breaks.
    kit->setToolMode(EnvironmentKit::RotateMode);
    EXPECT_TRUE(nodesOfType(kit, SoCube::getClassTypeId()).empty());
    kit->setToolMode(EnvironmentKit::NoTool);
    // An image surface without a texture image: the aspect is 0.
    static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE))->addChild(new PickableSurfaceKit);
    EXPECT_EQ(kit->getImageAspect(), 0.0f);
    kit->unref();
}

TEST_F(Environment, PlacementRecords)
{
    ImagePlacement p;
    p.width = 100;
    // The origin is set before the turn, because setRotation carries the stored origin round with
    // it: (10, 0) turned a quarter becomes (0, 10).
    p.setOrigin(10, 0);
    p.setRotation(kPi / 2);
    EXPECT_NEAR(p.originX, 0.0f, 1e-5f);
    EXPECT_NEAR(p.originY, 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.angle, kPi / 2);
    // The origin scales with the width: going from 100 to 200 doubles it, so y goes from 10 to 20.
    p.setSize(200);
    EXPECT_NEAR(p.originY, 20.0f, 1e-5f);
    EXPECT_EQ(p.width, 200.0f);
    // From a width of 0 the origin stays (no scale is known).
    ImagePlacement empty;
    empty.setOrigin(3, 4);
    empty.setSize(50);
    EXPECT_EQ(empty.width, 50.0f);
    EXPECT_EQ(empty.originX, 3.0f);
    EXPECT_EQ(empty.originY, 4.0f);

    ImageMarkerPair pair;
    pair.firstIndex = 5;
    pair.first.setValue(3, 4);
    pair.second.setValue(6, 8);
    // The points differ by (3, 4), which gives 5.
    EXPECT_FLOAT_EQ(pair.distance(), 5.0f);
    pair.scale(2);
    EXPECT_EQ(pair.first, SbVec2f(6, 8));
    EXPECT_EQ(pair.second, SbVec2f(12, 16));
    // Resets the indices to 0 and 1 and clears the second point, but keeps the first. A caller who
    // wants an empty pair has to clear that one itself.
    pair.reset();
    EXPECT_EQ(pair.firstIndex, 0);
    EXPECT_EQ(pair.secondIndex, 1);
    EXPECT_EQ(pair.first, SbVec2f(6, 8));
    EXPECT_EQ(pair.second, SbVec2f(0, 0));
}

TEST_F(Environment, TheRotationHandleTurnsAnAerialPhotoAboutTheOrigin)
{
    ImageScene s;
    s.kit->applyImagePlacement(100, 0.2f, -10, 0);
    s.kit->setToolMode(EnvironmentKit::RotateMode);
    auto* dragger = static_cast<ZRotDragger*>(s.kit->getPart("ekZRotDragger", FALSE));
    ASSERT_NE(dragger, nullptr);
    // The handle starts at the image's angle; its slab lies over the image.
    SbVec3f axis;
    float angle = 0;
    dragger->rotation.getValue().getValue(axis, angle);
    // A rotation may come back as a positive angle about -z, which is the same as a negative angle
    // about +z, so the sign is taken from the axis.
    EXPECT_NEAR(axis[2] < 0 ? -angle : angle, 0.2f, 1e-5f);
    std::vector<SoNode*> slabs = nodesOfType(dragger, SoCube::getClassTypeId());
    ASSERT_FALSE(slabs.empty());
    // The slab is as wide as the image, 100, and its height follows from the aspect: 100 times
    // 0.5. The depth is 5.
    EXPECT_FLOAT_EQ(static_cast<SoCube*>(slabs[0])->width.getValue(), 100.0f);
    EXPECT_FLOAT_EQ(static_cast<SoCube*>(slabs[0])->height.getValue(), 50.0f);
    EXPECT_FLOAT_EQ(static_cast<SoCube*>(slabs[0])->depth.getValue(), 5.0f);

    // Not an aerial photo: turning the handle changes nothing.
    dragger->rotation.setValue(SbRotation(SbVec3f(0, 0, 1), 0.7f));
    // The change reaches the kit through a queued sensor. No event loop runs here, so the queue is
    // worked off by hand; otherwise the checks below would pass merely because nothing had been
    // delivered yet.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    ImagePlacement p;
    s.kit->getImagePlacement(p);
    EXPECT_NEAR(p.angle, 0.2f, 1e-5f);
    EXPECT_TRUE(s.notified.empty());

    host.terrainMode = 2;
    // The handle's rotation is the image's new angle and not a step to add. The image still stands
    // at 0.2, since the turn to 0.7 was ignored, so it turns by exactly a quarter.
    dragger->rotation.setValue(SbRotation(SbVec3f(0, 0, 1), 0.2f + kPi / 2));
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    s.kit->getImagePlacement(p);
    EXPECT_NEAR(p.angle, 0.2f + kPi / 2, 1e-5f);
    // The image centre at (10, 0) turns a quarter about the origin to (0, 10).
    EXPECT_NEAR(p.originX, 0.0f, 1e-4f);
    // The stored origin is the negative of the image centre when seen from the scene's origin, so
    // a centre at (0, 10) reads as (0, -10).
    EXPECT_NEAR(p.originY, -10.0f, 1e-4f);
    // One call, from the turn that took effect; the ignored one made none.
    EXPECT_EQ(s.notified, std::vector<bool>({false}));
}

TEST_F(Environment, TheHandleTurnsTheImageOfItsOwnKit)
{
    // Set before any turn, because with the host's default mode the handle leaves the image alone.
    host.terrainMode = 2;
    ImageScene first;
    ImageScene second;
    // Only the second kit has its handle up, so the first image could move only if the turn went
    // to the wrong kit.
    second.kit->setToolMode(EnvironmentKit::RotateMode);
    auto* dragger = static_cast<ZRotDragger*>(second.kit->getPart("ekZRotDragger", FALSE));
    dragger->rotation.setValue(SbRotation(SbVec3f(0, 0, 1), 0.5f));
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    ImagePlacement p;
    second.kit->getImagePlacement(p);
    EXPECT_NEAR(p.angle, 0.5f, 1e-5f);
    first.kit->getImagePlacement(p);
    EXPECT_NEAR(p.angle, 0.0f, 1e-5f);
    // Once the handle is gone its turns reach no image.
    dragger->ref();
    // Leaving the mode drops the dragger from the kit. The reference just taken keeps it alive, so
    // that it can still be turned below.
    second.kit->setToolMode(EnvironmentKit::NoTool);
    dragger->rotation.setValue(SbRotation(SbVec3f(0, 0, 1), 1.0f));
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    second.kit->getImagePlacement(p);
    // Still the angle from before: a sensor left attached to the dragger would have made it 1.0.
    EXPECT_NEAR(p.angle, 0.5f, 1e-5f);
    dragger->unref();
}

TEST_F(Environment, TheRotationHandleOutline)
{
    SoSeparator* handle = EnvironmentKit::buildRotationHandle();
    handle->ref();
    // The order of the children matters to the lookups below: the coordinates are child 2 and the
    // face set is child 4.
    ASSERT_EQ(handle->getNumChildren(), 5);
    auto* coordinates = static_cast<SoCoordinate3*>(handle->getChild(2));
    ASSERT_EQ(coordinates->point.getNum(), 38);
    EXPECT_EQ(coordinates->point[0], SbVec3f(0, 2.5f, 0));
    EXPECT_EQ(coordinates->point[1], SbVec3f(50, 2.5f, 0));
    // The first arrow tip, after six points of the inner arc and three of the arrow's base.
    const SbVec3f tip(52.5f * std::cos(0.85f), 52.5f * std::sin(0.85f), 0);
    // The tip's radius of 52.5 lies midway between 50, the x where the inner edge begins, and the
    // outer radius of 55.
    EXPECT_TRUE(coordinates->point[10].equals(tip, 1e-4f));
    // The outer arc from 0.7 down to -0.6: fourteen points at radius 55.
    for (int i = 12; i < 26; ++i)
        EXPECT_NEAR(coordinates->point[i].length(), 55.0f, 1e-3f) << i;
    // The first tip mirrored in the x axis: about (34.6, -39.4) against (34.6, 39.4).
    const SbVec3f secondTip(52.5f * std::cos(-0.85f), 52.5f * std::sin(-0.85f), 0);
    EXPECT_TRUE(coordinates->point[28].equals(secondTip, 1e-4f));
    EXPECT_EQ(coordinates->point[37], SbVec3f(0, -2.5f, 0));
    auto* face = static_cast<SoIndexedFaceSet*>(handle->getChild(4));
    // One index for each of the 38 points, and the closing -1.
    ASSERT_EQ(face->coordIndex.getNum(), 39);
    EXPECT_EQ(face->coordIndex[37], 37);
    EXPECT_EQ(face->coordIndex[38], -1);
    handle->unref();
}

}  // namespace

namespace {

// An uncompressed SGI image of the size, every pixel grey, written to the path.
bool writeGreyRgbImage(const std::string& path, int width, int height)
{
    // The header takes 512 bytes, and the fields not written below stay zero.
    std::vector<unsigned char> bytes(512, 0);
    // The format stores its numbers with the high byte first: 474 becomes the bytes 1 and 218.
    auto be16 = [&](size_t at, int v) {
        bytes[at] = static_cast<unsigned char>(v >> 8);
        bytes[at + 1] = static_cast<unsigned char>(v);
    };
    be16(0, 474);  // magic
    bytes[2] = 0;  // not compressed
    bytes[3] = 1;  // a byte per channel
    be16(4, 3);    // dimensions
    be16(6, width);
    be16(8, height);
    be16(10, 3);  // channels
    bytes[19] = 255;  // largest pixel value
    // Growing the vector leaves the header as it is and fills just the new bytes with grey. For 40
    // x 30 pixels that is 3600 bytes, 4112 with the header. As all channel bytes are equal, their
    // order in the file does not matter.
    bytes.resize(bytes.size() + static_cast<size_t>(width * height * 3), 128);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace

// The aerial photo as the view builds it from the environment record: the kit finds it as its
// image surface and reads back the stored width, angle and origin, with the origin's sign as its
// own placement writes it; the surface is no ground patch.
TEST_F(Environment, TheAerialPhotoSurfaceIsTheKitsImageWithTheStoredPlacement)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/aerialXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/photo.rgb";
    ASSERT_TRUE(writeGreyRgbImage(path, 40, 30));

    AerialPhotoPlacement placement;
    // Lower left corner, then upper right: 800 wide and 600 high, the same 3 to 4 ratio as the
    // photo's 30 by 40 pixels.
    const float bounds[4] = {-400, -300, 400, 300};
    std::copy(bounds, bounds + 4, placement.bounds);
    placement.angle = 0.5f;
    placement.originX = 110;
    placement.originY = -50;
    auto* kit = new EnvironmentKit;
    kit->ref();
    auto* goods = static_cast<SoSeparator*>(kit->getPart("ekTheGoods", TRUE));
    // The extra separator puts the surface one level deeper than in the other tests, so the kit
    // has to search below its direct children.
    auto* holder = new SoSeparator;
    holder->addChild(makeAerialPhotoSurface(path.c_str(), placement));
    goods->addChild(holder);

    ASSERT_NE(kit->imageSurface(), nullptr);
    EXPECT_EQ(kit->imageSurface()->poSurfaceType.getValue(), int(PickableShapeKit::EdTypeOther));
    float width = 0, height = 0;
    // The size comes from the photo's pixels, 40 by 30, and not from the 800 by 600 of the bounds.
    kit->getImagePixelSize(width, height);
    EXPECT_EQ(width, 40.0f);
    EXPECT_EQ(height, 30.0f);
    ImagePlacement p;
    kit->getImagePlacement(p);
    // The width is that of the bounds, from -400 to 400.
    EXPECT_NEAR(p.width, 800.0f, 1e-3f);
    EXPECT_NEAR(p.angle, 0.5f, 1e-5f);
    EXPECT_NEAR(p.originX, 110.0f, 1e-4f);
    EXPECT_NEAR(p.originY, -50.0f, 1e-4f);
    // The kit's own placement of the same values makes the same transform.
    const SbVec3f before = kit->imageTransform()->translation.getValue();
    // The values just read go back in unchanged, so a difference in sign between the two ways of
    // placing the image would show as a moved translation.
    kit->applyImagePlacement(p.width, p.angle, p.originX, p.originY);
    EXPECT_TRUE(kit->imageTransform()->translation.getValue().equals(before, 1e-4f));
    kit->unref();
    // The photo goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
}
