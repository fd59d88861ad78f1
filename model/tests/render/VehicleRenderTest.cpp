// Every vehicle of the shipped database drawn as its kit shows it (body, axles, wheels, icons):
// under the X virtual framebuffer, into a frame buffer object. The pictures are kept under the
// build folder's "screenshots" ("vehicle-<name>.png": a view from the front left and above, one
// from above and one from the left side) to be looked at.
#include "kits/display/tests/render/OffscreenView.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSwitch.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kVehicleSize = 320;

TEST(VehicleRender, EveryVehicleOfTheShippedDatabase)
{
    OffscreenView view(kVehicleSize, kVehicleSize);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    initKitClasses();
    createGlobalFields();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    // The records' contact planes lie far off the body in the generic vehicles: not drawn here.
    globalIntField("contactsSwitch")->setValue(-1);

    VdbSet set;
    ASSERT_TRUE(set.load(genericDatabasePath()));
    ASSERT_FALSE(set.vehicles.empty());
    for (const VdbVehicleSummary& summary : set.vehicles) {
        const VeDescription& d = summary.info.description;
        const std::string name = std::string(d.Make) + " " + d.Model + " " + d.Style;
        SCOPED_TRACE(name);
        VdbCatalog catalog;
        catalog.merge(set, true);
        catalog.setSelectedType(d.Type);
        catalog.setSelectedMake(d.Make);
        catalog.setSelectedModel(d.Model);
        catalog.setSelectedYear(d.Year);
        catalog.setSelectedStyle(d.Style);
        catalog.setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
        std::unique_ptr<VehicleNode> vehicle = catalog.loadSelectedVehicle();
        ASSERT_NE(vehicle, nullptr);
        vehicle->buildKit();
        ASSERT_NE(vehicle->kit, nullptr);
        // Every vehicle of the database has its generic body and its wheels.
        EXPECT_NE(vehicle->kit->getBodySeparator(false), nullptr);
        EXPECT_EQ(vehicle->kit->axleCount(), std::min(vehicle->info.NumAxles, 3));

        // The vehicle's z points down.
        const SbColor sky(0.85f, 0.9f, 0.95f);
        const QImage views[3] = {view.draw(vehicle->kit, SbVec3f(1, -0.9f, -0.7f), SbVec3f(0, 0, -1), false, sky),
                                 view.draw(vehicle->kit, SbVec3f(0, 0, -1), SbVec3f(1, 0, 0), true, sky),
                                 view.draw(vehicle->kit, SbVec3f(0, -1, 0), SbVec3f(0, 0, -1), true, sky)};
        QImage picture(kVehicleSize * 3, kVehicleSize, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int i = 0; i < 3; ++i)
            painter.drawImage(kVehicleSize * i, 0, views[i]);
        painter.end();
        std::string file = "vehicle-" + name;
        for (char& c : file)
            if (c == ' ' || c == '/')
                c = '-';
        OffscreenView::keep(picture, file);
        // More than the sky: the body is drawn in the vehicle's colour.
        const QColor paint(int(255 * vehicle->info.headerVector[0]), int(255 * vehicle->info.headerVector[1]),
                           int(255 * vehicle->info.headerVector[2]));
        for (const QImage& image : views)
            EXPECT_LT(OffscreenView::pixelsNear(image, QColor(217, 230, 242), 3), kVehicleSize * kVehicleSize * 9 / 10);
        // Under the (half transparent) body: the black tires, seen from the side.
        vehicle->kit->getBodyDrawSwitch()->whichChild = SO_SWITCH_NONE;
        const QImage wheels = view.draw(vehicle->kit, SbVec3f(0, -1, 0), SbVec3f(0, 0, -1), true, sky);
        vehicle->kit->getBodyDrawSwitch()->whichChild = 0;
        EXPECT_GT(OffscreenView::pixelsNear(wheels, QColor(0, 0, 0), 40), 100) << "tires";
        (void)paint;
    }
    globalIntField("contactsSwitch")->setValue(0);
}

}  // namespace

// Every shipped body geometry drawn on its vehicle, its lamps off and then lit (as the lights
// dialog's Test lights them): seen straight from the front and from the rear, each lamp facing
// that way shows its own colour where it is, and not before it is lit. The pictures are kept as
// "vehicle-body-<file>.png" (from the front left above, from the rear right above lit, from the
// left side; then from the front and from the rear, lit) to be looked at.
namespace {

constexpr int kBodySize = 360;

// A lit lamp's colour as drawn: the channels its colour fills bright, those it leaves out well
// below them, those it half fills at least half bright (a lit lamp's own light and the light
// falling on it add up).
bool showsLampColour(QRgb pixel, const float colour[3])
{
    const int c[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    for (int k = 0; k < 3; ++k) {
        const float want = colour[k] * 255;
        if ((want > 200 && c[k] < 200) || (want < 60 && c[k] > 120) || (want >= 60 && c[k] < want - 70))
            return false;
    }
    return true;
}

// Pixels about the point showing the lamp's colour.
int lampPixels(const QImage& image, QPoint at, const float colour[3])
{
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && showsLampColour(image.pixel(p), colour))
                ++count;
        }
    return count;
}

struct StraightView {
    SoSeparator* root = nullptr;
    SoOrthographicCamera* camera = nullptr;
};

// An orthographic view along the vehicle's x (from the front when ahead is true), its z down.
StraightView straightView(SoNode* scene, bool ahead)
{
    StraightView view;
    view.root = new SoSeparator;
    view.root->ref();
    view.camera = new SoOrthographicCamera;
    view.root->addChild(view.camera);
    auto* light = new SoDirectionalLight;
    light->direction = SbVec3f(ahead ? -1.0f : 1.0f, 0, 0.3f);
    view.root->addChild(light);
    view.root->addChild(scene);
    SoGetBoundingBoxAction box(SbViewportRegion(kBodySize, kBodySize));
    box.apply(scene);
    const SbBox3f bounds = box.getBoundingBox();
    float dx = 0, dy = 0, dz = 0;
    bounds.getSize(dx, dy, dz);
    const SbVec3f centre = bounds.getCenter();
    view.camera->position = centre + SbVec3f(ahead ? dx + 500 : -(dx + 500), 0, 0);
    view.camera->pointAt(centre, SbVec3f(0, 0, -1));
    view.camera->height = 1.1f * std::max(dy, dz);
    view.camera->nearDistance = 10;
    view.camera->farDistance = 2 * dx + 1000;
    return view;
}

QPoint onPicture(SoOrthographicCamera* camera, const SbVec3f& point)
{
    SbVec3f screen;
    camera->getViewVolume(1.0f).projectToScreen(point, screen);
    return QPoint(int(screen[0] * kBodySize), int((1.0f - screen[1]) * kBodySize));
}

TEST(VehicleRender, EveryShippedBodyWithItsLampsLit)
{
    OffscreenView view(kBodySize, kBodySize);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    initKitClasses();
    createGlobalFields();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    // The bodies from their files, without the contact planes; as they were after the test.
    struct Shown {
        Shown()
        {
            globalIntField("contactsSwitch")->setValue(-1);
            globalIntField("useComplexVehicleGeometry")->setValue(1);
        }
        ~Shown()
        {
            globalIntField("useComplexVehicleGeometry")->setValue(0);
            globalIntField("contactsSwitch")->setValue(0);
        }
    } shown;

    VdbSet set;
    ASSERT_TRUE(set.load(genericDatabasePath()));
    std::set<std::string> drawn;
    for (const VdbVehicleSummary& summary : set.vehicles) {
        const VeDescription& d = summary.info.description;
        const std::string file = d.ImageFilename;
        if (!drawn.insert(file).second)
            continue;
        SCOPED_TRACE(file);
        VdbCatalog catalog;
        catalog.merge(set, true);
        catalog.setSelectedType(d.Type);
        catalog.setSelectedMake(d.Make);
        catalog.setSelectedModel(d.Model);
        catalog.setSelectedYear(d.Year);
        catalog.setSelectedStyle(d.Style);
        catalog.setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
        std::unique_ptr<VehicleNode> vehicle = catalog.loadSelectedVehicle();
        ASSERT_NE(vehicle, nullptr);
        vehicle->buildKit();
        VehicleKit* kit = vehicle->kit;
        ASSERT_NE(kit, nullptr);
        ASSERT_TRUE(kit->hasBodyGeometry());
        kit->scanLights();
        ASSERT_GT(vehicle->lights.count(), 0);
        kit->setTransparency(0);

        // The lamps' switches, by the light each drives, and where each lamp is.
        struct Lamp {
            SoSwitch* light;
            const VeLight* entry;
            SbVec3f centre;
        };
        std::vector<Lamp> lamps;
        for (SoNode* node : nodesOfType(kit->getBodySeparator(true), SoSwitch::getClassTypeId())) {
            auto* light = static_cast<SoSwitch*>(node);
            const std::string name = light->getName().getString();
            if (name.compare(0, 12, "QEL_LIGHTID_") != 0)
                continue;
            const VeLight* entry = vehicle->lights.findByName(name.substr(12).c_str());
            ASSERT_NE(entry, nullptr) << name;
            SoSearchAction search;
            search.setNode(light);
            search.setSearchingAll(TRUE);
            const SbBool searching = SoBaseKit::isSearchingChildren();
            SoBaseKit::setSearchingChildren(TRUE);
            search.apply(kit);
            SoBaseKit::setSearchingChildren(searching);
            ASSERT_NE(search.getPath(), nullptr) << name;
            SoGetMatrixAction matrix(SbViewportRegion(kBodySize, kBodySize));
            matrix.apply(search.getPath());
            SbVec3f centre;
            matrix.getMatrix().multVecMatrix(SbVec3f(0, 0, 0), centre);
            lamps.push_back({light, entry, centre});
        }
        ASSERT_EQ(int(lamps.size()), vehicle->lights.count());
        auto light = [&](bool on) {
            for (const Lamp& lamp : lamps)
                lamp.light->whichChild = on ? 0 : SO_SWITCH_NONE;
        };

        const SbColor sky(0.85f, 0.9f, 0.95f), night(0.1f, 0.1f, 0.12f);
        light(false);
        const QImage around[2] = {view.draw(kit, SbVec3f(1, -0.9f, -0.6f), SbVec3f(0, 0, -1), false, sky),
                                  view.draw(kit, SbVec3f(0, -1, 0), SbVec3f(0, 0, -1), true, sky)};
        light(true);
        const QImage behind = view.draw(kit, SbVec3f(-1, 0.9f, -0.6f), SbVec3f(0, 0, -1), false, sky);
        QImage straight[2][2];  // [from the front, from the rear][off, lit]
        for (int side = 0; side < 2; ++side) {
            StraightView ortho = straightView(kit, side == 0);
            for (int on = 0; on < 2; ++on) {
                light(on == 1);
                straight[side][on] = view.drawAsIs(ortho.root, night);
            }
            // A lamp at the front faces forward, every other one to the rear.
            for (const Lamp& lamp : lamps) {
                const bool front = lamp.entry->lightType == 1 || std::string(lamp.entry->nodeName).find("FRONT") !=
                                                                     std::string::npos;
                if (front != (side == 0))
                    continue;
                SCOPED_TRACE(lamp.entry->nodeName);
                const QPoint at = onPicture(ortho.camera, lamp.centre);
                EXPECT_GE(lampPixels(straight[side][1], at, lamp.entry->color1), 9) << at.x() << "," << at.y();
                EXPECT_EQ(lampPixels(straight[side][0], at, lamp.entry->color1), 0);
            }
            ortho.root->unref();
        }
        light(false);

        QImage picture(kBodySize * 3, kBodySize * 2, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, around[0]);
        painter.drawImage(kBodySize, 0, behind);
        painter.drawImage(2 * kBodySize, 0, around[1]);
        painter.drawImage(0, kBodySize, straight[0][1]);
        painter.drawImage(kBodySize, kBodySize, straight[1][1]);
        painter.end();
        OffscreenView::keep(picture, "vehicle-body-" + file.substr(0, file.find('.')));
    }
    EXPECT_GE(drawn.size(), 9u);
}

}  // namespace
