// Damaged inputs of the environment kits: scene texts naming the environment, sky dome, marker
// and surface kits (read, then driven through the image tool, the surface's counts, picks and
// deletes, and written again), damaged "arrow.iv" files for the surface's direction arrow, and
// damaged sky images.
#include "FuzzSupport.h"
#include "KitSceneFuzzing.h"

#include "foundation/SceneValidation.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoTransform.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kScene = R"(#Inventor V2.1 ascii
Separator {
  EnvironmentKit {
    ekSkyDome SkyDomeKit { sdTex Texture2 { filename "" } }
    ekTheGoods Separator {
      PickableSurfaceKit {
        poObject ShapeKit {
          transform Transform { translation 5 6 0 rotation 0 0 1 0.3 }
          coordinate3 Coordinate3 { point [ -50 -25 0, 50 -25 0, 50 25 0, -50 25 0, 0 40 0 ] }
          shape IndexedFaceSet { coordIndex [ 0, 1, 2, 3, -1, 2, 4, 3, -1 ] }
          appearance AppearanceKit { texture2 Texture2 { image 2 1 3 0xff0000 0x00ff00 } }
        }
      }
    }
    ekMarkers MarkersKit { mkChildList NodeKitListPart { containerNode Separator {
      MarkerSphereKit { mainTransform Transform { translation 1 2 0 } }
      MarkerSphereKit { mainTransform Transform { translation 30 2 0 } }
    } } }
  }
  PickableSurfaceKit { poObject ShapeKit { coordinate3 Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }
                                           shape IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } } }
  MarkersKit { }
  QELSelection { Cube { } }
  SkyDomeKit { }
}
)";

// Everything the image tool and the surface editing do with what was read.
void drive(SoNode* root)
{
    for (SoNode* node : nodesOfType(root, EnvironmentKit::getClassTypeId())) {
        auto* kit = static_cast<EnvironmentKit*>(node);
        ImagePlacement placement;
        kit->getImagePlacement(placement);
        kit->getImageAspect();
        ImageMarkerPair pair;
        kit->getMarkerPoints(pair);
        kit->setMarkerPoints(pair);
        for (int mode : {0, 1, 2, 1, 3})
            kit->setToolMode(mode);
        kit->applyImagePlacement(placement.width, placement.angle, placement.originX, placement.originY);
    }
    for (SoNode* node : nodesOfType(root, MarkersKit::getClassTypeId())) {
        auto* markers = static_cast<MarkersKit*>(node);
        for (int i = -1; i <= markers->getNumMarkers(); ++i)
            markers->getMarkerPosition(i);
        markers->nearerOfFirstTwo(SbVec3f(1, 1, 0));
        markers->setPickable(false);
    }
    for (SoNode* node : nodesOfType(root, PickableSurfaceKit::getClassTypeId())) {
        auto* surface = static_cast<PickableSurfaceKit*>(node);
        surface->countVertices();
        surface->hasFaces();
        SoNode* shape = surface->getPart("poObject.shape", FALSE);
        for (int face = -1; face < 4; ++face)
            PickableSurfaceKit::findFaceStart(shape, face);
        SoRayPickAction pick(SbViewportRegion(100, 100));
        pick.setRay(SbVec3f(10, 5, 100), SbVec3f(0, 0, -1));
        pick.apply(root);
        if (const SoPickedPoint* picked = pick.getPickedPoint()) {
            SoNode* coordinates = surface->getPart("poObject.coordinate3", FALSE);
            if (coordinates && coordinates->isOfType(SoCoordinate3::getClassTypeId()))
                surface->findNearestFaceVertex(picked, shape, static_cast<SoCoordinate3*>(coordinates));
            surface->setSceneRoot(root);
            surface->setEditMode(PickableSurfaceKit::VertexEditing);
            surface->handleVertexPick(picked);
            surface->deleteCommand();
            surface->setEditMode(PickableSurfaceKit::FacePicking);
            surface->placeDirectionArrow(picked);
            surface->deleteCommand();
            surface->setEditMode(PickableSurfaceKit::EditOff);
        }
        surface->resetEditState();
        surface->addOrMoveVertex(SbVec3f(1, 2, 3), 0);
        surface->deleteCommand();
        surface->removeVertexManips();
    }
}

TEST(EnvironmentKitsFuzzTest, DamagedScenesOfEnvironmentsSkiesMarkersAndSurfaces)
{
    FakeKitHost host;
    fuzz::QuietCoinErrors quietErrors;
    initKitClasses();
    createGlobalFields();
    {
        SoSeparator* whole = readCheckedScene(kScene, std::strlen(kScene), nullptr);
        ASSERT_NE(whole, nullptr);
        whole->ref();
        EXPECT_EQ(whole->getNumChildren(), 5);
        whole->unref();
    }
    fuzz::MutationPlan plan;
    plan.seed = 25;
    plan.truncations = 150;
    plan.flips = 250;
    plan.words = 80;
    plan.insertions = 250;
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    ASSERT_NE(time, nullptr);
    int read = 0;
    // Read as the program reads scenes from files, then evaluated, driven, bounded and written.
    fuzz::forEachMutant(fuzz::Bytes(kScene, kScene + std::strlen(kScene)), plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        SoSeparator* root = readCheckedScene(m.bytes.data(), m.bytes.size(), nullptr);
        if (!root)
            return;
        ++read;
        root->ref();
        for (float t : {-1.0f, 2.5f}) {
            time->setValue(t);
            SoDB::getSensorManager()->processDelayQueue(FALSE);
        }
        drive(root);
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(root);
        fuzz::writeSceneText(root);
        root->unref();
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    });
    EXPECT_GT(read, 50);
}

TEST(EnvironmentKitsFuzzTest, DamagedArrowFilesGiveAnArrowAllTheSame)
{
    FakeKitHost host;
    fuzz::QuietCoinErrors quietErrors;
    initKitClasses();
    const std::string folder = std::string(VELDRA_BUILD_ROOT) + "/fuzz-arrow/";
    std::filesystem::create_directories(folder);
    const char* old = std::getenv("QELSYSFILES");
    const std::string saved = old ? old : "";
    ::setenv("QELSYSFILES", folder.c_str(), 1);
    const fuzz::Bytes good =
        fuzz::fileBytes(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/arrow.iv");
    ASSERT_FALSE(good.empty());
    fuzz::MutationPlan plan;
    plan.seed = 26;
    plan.truncations = 120;
    plan.flips = 200;
    plan.words = 60;
    plan.insertions = 200;
    int count = 0;
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        fuzz::writeBytes(folder + "arrow.iv", m.bytes);
        SoSeparator* arrow = PickableSurfaceKit::readArrowScene();
        ASSERT_NE(arrow, nullptr);
        bool cone = false, line = false;
        walkScene(arrow, [&](SoNode* node, SoNode*) {
            cone = cone || (node->getName() == "ArrowConeTransform" && node->isOfType(SoTransform::getClassTypeId()));
            line = line || (node->getName() == "ArrowLineCoords" && node->isOfType(SoCoordinate3::getClassTypeId()));
            return true;
        });
        EXPECT_TRUE(cone && line);
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(arrow);
        arrow->unref();
        ++count;
    });
    EXPECT_GT(count, 500);
    if (old)
        ::setenv("QELSYSFILES", saved.c_str(), 1);
    else
        ::unsetenv("QELSYSFILES");
    std::filesystem::remove_all(folder);
}

TEST(EnvironmentKitsFuzzTest, DamagedSkyImages)
{
    FakeKitHost host;
    fuzz::QuietCoinErrors quietErrors;
    initKitClasses();
    const std::string folder = std::string(VELDRA_BUILD_ROOT) + "/fuzz-sky/";
    std::filesystem::create_directories(folder);
    QImage sky(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            sky.setPixelColor(x, y, QColor(60 + x * 5, 120 + y * 5, 230));
    auto* dome = new SkyDomeKit;
    dome->ref();
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        const std::string goodPath = folder + "good." + format;
        ASSERT_TRUE(sky.save(QString::fromStdString(goodPath), format));
        fuzz::MutationPlan plan;
        plan.seed = 27;
        plan.truncations = 60;
        plan.flips = 60;
        plan.words = 40;
        fuzz::forEachMutant(fuzz::fileBytes(goodPath), plan, [&](const fuzz::Mutant& m) {
            SCOPED_TRACE(std::string(format) + " " + m.what);
            const std::string path = folder + "sky." + format;
            fuzz::writeBytes(path, m.bytes);
            // The texture node reads the image when its name is set.
            dome->setTextureFile("");
            dome->setTextureFile(path.c_str());
            SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
            box.apply(dome);
        });
    }
    dome->unref();
    std::filesystem::remove_all(folder);
}

}  // namespace
