// The coordinate manipulator: swapped in for a coordinate node and out again, its dragger on the
// edited point, dragged points written back, the axis lock, copies, and searches.
#include "kits/display/Translate3Dragger.h"
#include "kits/display/tests/DragScene.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

namespace {

// Swaps a coordinate manipulator into a small scene and checks that the point list and the dragger
// follow each other. The usual path is to find the coordinate node by search, let the manipulator
// replace it, choose the edited point, and then move either the dragger or the point. Dragging is
// mostly imitated by writing the dragger's translation field; the last test sends a real mouse
// drag. The scene holds the nodes, so a manipulator that is swapped out again needs a reference of
// its own to outlive the swap.
class Coordinate3Manips : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
    void SetUp() override
    {
        root = new SoSeparator;
        root->ref();
        plain = new SoCoordinate3;
        plain->point.set1Value(0, 0, 0, 0);
        plain->point.set1Value(1, 10, 0, 0);
        plain->point.set1Value(2, 10, 10, 0);
        root->addChild(plain);
        root->addChild(new SoFaceSet);
    }
    void TearDown() override { root->unref(); }

    // The path from the root to the first coordinate node, looking inside kits.
    SoPath* pathToCoordinates(SoNode* from = nullptr)
    {
        SoSearchAction search;
        search.setType(SoCoordinate3::getClassTypeId());
        // The flag is static and shared by all kits, so the old value is put back after the
        // search. Without the flag the search would pass over a coordinate node that is a kit
        // part.
        const SbBool searched = SoBaseKit::isSearchingChildren();
        SoBaseKit::setSearchingChildren(TRUE);
        search.apply(from ? from : root);
        SoBaseKit::setSearchingChildren(searched);
        // The found path belongs to the search action and goes with it at the end of this method,
        // so a copy is returned. The caller has to unref it.
        SoPath* path = search.getPath() ? search.getPath()->copy() : nullptr;
        if (path)
            path->ref();
        return path;
    }

    SoSeparator* root = nullptr;
    // Held by the scene and not by the fixture, so the pointer is good only while some parent
    // still keeps the node.
    SoCoordinate3* plain = nullptr;
};

SbVec3f draggerAt(Coordinate3Manip* manip)
{
    // Inventor matrices act on row vectors, so the translation is in the fourth row.
    const SbMatrix& m = manip->getDragger()->getMotionMatrix();
    return SbVec3f(m[3][0], m[3][1], m[3][2]);
}

Translate3Dragger* draggerOf(Coordinate3Manip* manip)
{
    // The cast is unchecked and relies on the manipulator being built with this dragger type.
    return static_cast<Translate3Dragger*>(manip->getDragger());
}

TEST_F(Coordinate3Manips, SwappedInAndOutOfAGroup)
{
    auto* manip = new Coordinate3Manip;
    // This reference keeps the manipulator alive when replaceManip takes it out of the root.
    manip->ref();
    SoPath* path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceNode(path));
    EXPECT_EQ(root->getChild(0), manip);
    EXPECT_EQ(manip->point.getNum(), 3);
    EXPECT_EQ(draggerAt(manip), SbVec3f(0, 0, 0)) << "on point 0";
    manip->setEditIndex(2);
    EXPECT_EQ(draggerAt(manip), SbVec3f(10, 10, 0));

    // A drag: the dragger's new place goes into the point list.
    draggerOf(manip)->translation.setValue(12, 11, 0);
    EXPECT_EQ(manip->point[2], SbVec3f(12, 11, 0));

    // The search also matches derived types, so the same helper that found the plain node now ends
    // on the manipulator.
    path->unref();
    path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceManip(path, nullptr));
    ASSERT_TRUE(root->getChild(0)->isOfType(SoCoordinate3::getClassTypeId()));
    // The check above would pass for the manipulator too, as it derives from the coordinate node;
    // this one shows that it is gone.
    EXPECT_FALSE(root->getChild(0)->isOfType(Coordinate3Manip::getClassTypeId()));
    auto* back = static_cast<SoCoordinate3*>(root->getChild(0));
    EXPECT_EQ(back->point.getNum(), 3);
    EXPECT_EQ(back->point[2], SbVec3f(12, 11, 0));
    path->unref();
    manip->unref();
}

TEST_F(Coordinate3Manips, SwappedInAndOutOfAKitPart)
{
    auto* kit = new SoShapeKit;
    kit->setPart("coordinate3", plain);
    kit->setPart("shape", new SoFaceSet);
    // The kit took its reference to the coordinate node in setPart, so emptying the root does not
    // delete the node.
    root->removeAllChildren();
    root->addChild(kit);
    auto* manip = new Coordinate3Manip;
    manip->ref();
    SoPath* path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceNode(path));
    // Inside a kit the replacement must go in as the named part, so that the kit's own lookup
    // finds the manipulator.
    EXPECT_EQ(kit->getPart("coordinate3", FALSE), manip);
    EXPECT_EQ(manip->point[1], SbVec3f(10, 0, 0));
    path->unref();

    auto* given = new SoCoordinate3;
    given->ref();
    path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceManip(path, given));
    EXPECT_EQ(kit->getPart("coordinate3", FALSE), given) << "the given node takes the points";
    EXPECT_EQ(given->point.getNum(), 3);
    given->unref();
    path->unref();
    manip->unref();
}

TEST_F(Coordinate3Manips, PathsThatCannotBeReplaced)
{
    auto* manip = new Coordinate3Manip;
    manip->ref();
    auto* alone = new SoCoordinate3;
    auto* single = new SoPath(alone);
    single->ref();
    EXPECT_FALSE(manip->replaceNode(single)) << "a lone node outside any kit";
    EXPECT_FALSE(manip->replaceManip(single, nullptr)) << "this manipulator is not the tail";
    auto* faces = new SoPath(root);
    faces->ref();
    // Child 1 of the root is the face set, which becomes the tail of the path.
    faces->append(1);
    EXPECT_FALSE(manip->replaceNode(faces)) << "the tail is no coordinate node";
    faces->unref();
    single->unref();
    manip->unref();
}

TEST_F(Coordinate3Manips, EditIndexAndPointChanges)
{
    auto* manip = new Coordinate3Manip;
    manip->ref();
    SoPath* path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceNode(path));
    path->unref();
    manip->setEditIndex(1);
    EXPECT_EQ(draggerAt(manip), SbVec3f(10, 0, 0));
    manip->setEditIndex(3); // one past the last point
    manip->setEditIndex(-1);
    // Valid indices are 0 to 2 here. Both refused values leave the index and the dragger where
    // they were.
    EXPECT_EQ(manip->editIndex.getValue(), 1);
    EXPECT_EQ(draggerAt(manip), SbVec3f(10, 0, 0));

    manip->point.set1Value(0, -5, -5, 0); // another point: the dragger stays
    EXPECT_EQ(draggerAt(manip), SbVec3f(10, 0, 0));
    manip->point.set1Value(1, 20, 5, 1); // the edited point: the dragger follows
    EXPECT_EQ(draggerAt(manip), SbVec3f(20, 5, 1));
    EXPECT_EQ(manip->point[1], SbVec3f(20, 5, 1)) << "the move does not echo back";
    manip->unref();
}

TEST_F(Coordinate3Manips, TheAxisLock)
{
    // The lock is -1 for none, or 0, 1, 2 for x, y, z, and each move starts from point 1 at (10,
    // 0, 0). Drift along the locked axis is taken at 0.009 and refused at 0.011, so the limit lies
    // between them. A refused move is undone as a whole.
    struct {
        const char* what;
        int lock;
        SbVec3f to;
        bool taken;
    } cases[] = {
        {"no lock: any move", -1, {13, 4, 9}, true},
        {"z locked: 0.005 along z is taken", 2, {10, 0, 0.005f}, true},
        {"z locked: free along x and y", 2, {14, 3, 0}, true},
        {"z locked: 0.011 along z snaps back", 2, {10, 0, 0.011f}, false},
        {"z locked: -0.011 along z snaps back", 2, {10, 0, -0.011f}, false},
        {"x locked: 0.5 along x snaps back", 0, {10.5f, 0, 0}, false},
        {"y locked: 0.009 along y is taken", 1, {10, 0.009f, 0}, true},
    };
    for (const auto& c : cases) {
        // A new manipulator for each case, so that no case starts from a point the previous one
        // moved.
        auto* manip = new Coordinate3Manip;
        manip->ref();
        // Assigning the field copies the values and makes no connection, so the moves below leave
        // the plain node's points alone.
        manip->point = plain->point;
        manip->setEditIndex(1);
        manip->lockedAxis = c.lock;
        draggerOf(manip)->translation.setValue(c.to);
        const SbVec3f expected = c.taken ? c.to : SbVec3f(10, 0, 0);
        EXPECT_TRUE(manip->point[1].equals(expected, 1e-6f)) << c.what;
        const SbVec3f at = draggerAt(manip);
        EXPECT_TRUE(at.equals(expected, 1e-6f)) << c.what << ": the dragger at " << at[0] << " " << at[1] << " " << at[2];
        // The motion matrix and the field are checked apart: if only one snapped back, the next
        // drag would start from the refused place.
        EXPECT_TRUE(draggerOf(manip)->translation.getValue().equals(expected, 1e-6f)) << c.what;
        EXPECT_EQ(manip->point[0], SbVec3f(0, 0, 0)) << c.what;
        manip->unref();
    }
}

TEST_F(Coordinate3Manips, ACopyCarriesOneDraggerTiedToItsPoints)
{
    auto* manip = new Coordinate3Manip;
    manip->ref();
    manip->point = plain->point;
    manip->setEditIndex(2);
    auto* twin = static_cast<Coordinate3Manip*>(manip->copy());
    twin->ref();
    ASSERT_TRUE(twin->isOfType(Coordinate3Manip::getClassTypeId()));
    // A copy that kept the dragger made at construction and also copied the original's would have
    // two children.
    EXPECT_EQ(twin->getChildren()->getLength(), 1);
    EXPECT_EQ(twin->point.getNum(), 3);
    EXPECT_EQ(twin->editIndex.getValue(), 2);
    EXPECT_NE(twin->getDragger(), manip->getDragger());
    // Both directions are tried on the twin, dragger to point here and point to dragger below,
    // since a link still tied to the original would move the wrong points.
    draggerOf(twin)->translation.setValue(1, 2, 3);
    EXPECT_EQ(twin->point[2], SbVec3f(1, 2, 3));
    EXPECT_EQ(manip->point[2], SbVec3f(10, 10, 0));
    twin->point.set1Value(2, 4, 5, 6);
    EXPECT_EQ(draggerAt(twin), SbVec3f(4, 5, 6));
    twin->unref();
    manip->unref();
}

TEST_F(Coordinate3Manips, SearchesNeverFindTheDragger)
{
    auto* manip = new Coordinate3Manip;
    SoPath* path = pathToCoordinates();
    ASSERT_TRUE(manip->replaceNode(path));
    path->unref();
    SoSearchAction search;
    search.setType(SoDragger::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    // With inactive children searched and kits opened, the search is at its widest, so an empty
    // result means the dragger is truly hidden from it.
    search.setSearchingAll(TRUE);
    const SbBool searched = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(root);
    SoBaseKit::setSearchingChildren(searched);
    EXPECT_EQ(search.getPaths().getLength(), 0);
    SoSearchAction byType;
    byType.setType(Coordinate3Manip::getClassTypeId());
    byType.apply(root);
    EXPECT_NE(byType.getPath(), nullptr) << "the manipulator itself is found";
}

TEST_F(Coordinate3Manips, ADragOfTheXHandleMovesThePoint)
{
    DragScene scene(SbVec3f(30, 80, 100), 300.0f);
    auto* manip = new Coordinate3Manip;
    // The second point is there to show that a drag of point 0, the edited one by default, leaves
    // the others alone.
    manip->point.set1Value(0, 0, 0, 0);
    manip->point.set1Value(1, 40, 0, 0);
    scene.add(manip);
    // The enlarged x handle: 120 long, radius 10, centred on the point.
    ASSERT_TRUE(scene.press(SbVec3f(30, 0, 10)));
    scene.moveTo(SbVec3f(50, 0, 10));
    scene.moveTo(SbVec3f(70, 0, 10));
    scene.release(SbVec3f(70, 0, 10));
    // The mouse goes from x 30 to x 70, so the point moves from 0 to 40. Along the handle 2 units
    // of error are allowed, but y and z must hold to 0.001 because the x handle may not leave its
    // axis.
    EXPECT_NEAR(manip->point[0][0], 40.0f, 2.0f);
    EXPECT_NEAR(manip->point[0][1], 0.0f, 1e-3f);
    EXPECT_NEAR(manip->point[0][2], 0.0f, 1e-3f);
    EXPECT_EQ(manip->point[1], SbVec3f(40, 0, 0));
}

} // namespace
