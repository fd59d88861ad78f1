// The vehicle menu in the running program, opened by a click on the vehicle's centre-of-gravity
// marker and driven with keys and clicks through the X server: an inertia out of range is refused
// with the focus on its box, Cancel after Apply stores nothing, OK stores; Move CG moves the
// vehicle's coordinates; Geometry File > Open puts a body from another folder on the vehicle. The
// Connections from a click on the connection icon: a point out of range is refused with the
// focus on its box, Cancel stores nothing, OK stores and the icon moves. Lights of a body with two
// lamps: Test lights and colours them, OK keeps a new type. Contact Surfaces: a corner out of range and a surface of three equal corners are refused, a
// deleted surface marks the events once OK keeps it, and the planes are drawn. The calculation
// method receives the new inertial, reference-point and contact-surface records, and the case
// saves the same bytes after a reopening. A shipped pickup's stop lamps light with Test of its
// Lights.
#include "app/CMainToolBar.h"
#include "calc/PhysicsProcess.h"
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"
#include "editors/vehicle/dialogs/CMoveCgDlg.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/VehLightsDlg.h"
#include "editors/vehicle/dialogs/CVeContactSurfaceDlg.h"
#include "editors/vehicle/dialogs/CVeMaterialPropertiesDlg.h"
#include "editors/vehicle/dialogs/CVeInertiaDlg.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/tests/window/VehicleWindowSupport.h"
#include "foundation/PathMgr.h"
#include "kits/display/KitParts.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/ConnectionKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "methods/StandInRecordLog.h"
#include "model/CgBasis.h"
#include "model/InertiaTransfer.h"
#include "model/records/MessageType.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>

#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace vehiclewindow;

class VehicleMenuWindowTest : public VehicleWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startOnTheSampleVehicle());
        document().setModified(0);
        event->clearDirty();
    }

    Script::Step menuUp(std::function<void(CVehCGDlg*)> then)
    {
        return {"the vehicle menu", [] { return windowUp(shownDialog<CVehCGDlg>()); },
                [then] { then(shownDialog<CVehCGDlg>()); }};
    }
    Script::Step inertiaUp(std::function<void(CVeInertiaDlg*)> then)
    {
        return {"the inertia dialog", [] { return windowUp(shownDialog<CVeInertiaDlg>()); },
                [then] { then(shownDialog<CVeInertiaDlg>()); }};
    }
    Script::Step moveUp(std::function<void(CMoveCgDlg*)> then)
    {
        return {"the move CG dialog", [] { return windowUp(shownDialog<CMoveCgDlg>()); },
                [then] { then(shownDialog<CMoveCgDlg>()); }};
    }
    Script::Step surfacesUp(std::function<void(CVeContactSurfaceDlg*)> then)
    {
        return {"the contact surfaces dialog", [] { return windowUp(shownDialog<CVeContactSurfaceDlg>()); },
                [then] { then(shownDialog<CVeContactSurfaceDlg>()); }};
    }
    Script::Step closed()
    {
        return {"the dialogs closed",
                [] {
                    return !shownDialog<CVehCGDlg>() && !shownDialog<CVeInertiaDlg>() && !shownDialog<CMoveCgDlg>() &&
                           !shownDialog<QFileDialog>() && !shownDialog<CVeContactSurfaceDlg>() &&
                           !shownDialog<CVeMaterialPropertiesDlg>() && !shownDialog<CInterVehicleConnectionDlg3D>() &&
                           !shownDialog<VehLightsDlg>();
                },
                [] {}};
    }
    // The menu's command button clicked.
    void choose(CVehCGDlg* menu, VehicleMenuCommand command)
    {
        QPushButton* button = menu->button(command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        user.click(button, button->rect().center());
        user.sync();
    }
    // The vehicle's kit as it is drawn, in the vehicle's coordinates.
    SbBox3f kitBox() const
    {
        SbBox3f box;
        if (VehicleKit* kit = vehicle()->kit.built()) {
            SoGetBoundingBoxAction action(running->view()->viewer()->getViewportRegion());
            action.apply(kit);
            box = action.getXfBoundingBox().project();
        }
        return box;
    }
    // The contact planes the vehicle's kit draws.
    int drawnPlanes() const
    {
        VehicleKit* kit = vehicle()->kit.built();
        if (!kit)
            return -1;
        auto* planes = anyPartOf<ContactPlanesKit>(kit->hierarchy(), "vhkContacts", false);
        return planes ? planes->planeCount() : -1;
    }
    // The centre of the vehicle's first connection icon, in the scene and on the drawing area.
    SbVec3f connectionIconCentre() const
    {
        VehicleKit* kit = vehicle()->kit.built();
        if (!kit)
            return SbVec3f(0, 0, 0);
        const SbBool searching = SoBaseKit::isSearchingChildren();
        SoBaseKit::setSearchingChildren(TRUE);
        SoSearchAction search;
        search.setType(ConnectionKit::getClassTypeId());
        search.setInterest(SoSearchAction::FIRST);
        search.apply(running->view()->viewer()->getSceneGraph());
        SoBaseKit::setSearchingChildren(searching);
        SbVec3f centre(0, 0, 0);
        if (SoPath* path = search.getPath()) {
            SoGetBoundingBoxAction action(running->view()->viewer()->getViewportRegion());
            action.apply(path);
            centre = action.getXfBoundingBox().project().getCenter();
        }
        return centre;
    }
    Script::Step clickConnectionIcon()
    {
        return {"a click on the connection icon", [] { return true; }, [this] {
                    SoQtExaminerViewer* viewer = running->view()->viewer();
                    const SbViewportRegion& region = viewer->getViewportRegion();
                    SbVec3f screen;
                    viewer->getCamera()->getViewVolume(region.getViewportAspectRatio())
                        .projectToScreen(connectionIconCentre(), screen);
                    const SbVec2s size = region.getViewportSizePixels();
                    const double ratio = viewer->getGLWidget()->devicePixelRatioF();
                    const QPoint at(int(screen[0] * size[0] / ratio), int((1.0f - screen[1]) * size[1] / ratio));
                    QWidget* area = viewer->getGLWidget();
                    ASSERT_TRUE(area->rect().contains(at)) << at.x() << "," << at.y();
                    user.click(area, at);
                    user.sync();
                }};
    }
    // Geometry File > Open... of the vehicle menu with a file typed into the file dialog.
    ::testing::AssertionResult openGeometryFile(const std::string& path)
    {
        return runScript({
            clickMarker("cg_sprung"),
            menuUp([&](CVehCGDlg* m) {
                QPushButton* geometry = m->button(VehicleMenuCommand::GeometryFile);
                user.click(geometry, geometry->rect().center());
                user.sync();
            }),
            {"the geometry menu",
             [] {
                 auto* m = shownDialog<CVehCGDlg>();
                 return m && m->geometryMenu()->isVisible();
             },
             [this] {
                 QMenu* files = shownDialog<CVehCGDlg>()->geometryMenu();
                 QAction* open = nullptr;
                 for (QAction* action : files->actions())
                     if (action->objectName() == QString::number(CVehCGDlg::ID_OPEN))
                         open = action;
                 ASSERT_NE(open, nullptr);
                 saveScreenshot(files, pictureName("vehicle-geometry-menu"));
                 user.click(files, files->actionGeometry(open).center());
                 user.sync();
             }},
            {"the file dialog", [] { return windowUp(shownDialog<QFileDialog>()); },
             [&] {
                 auto* fileName = shownDialog<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit");
                 ASSERT_NE(fileName, nullptr);
                 retype(user, fileName, QString::fromStdString(path));
             }},
            {"the path typed",
             [&] {
                 auto* fileName = shownDialog<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit");
                 return fileName->text().toStdString() == path;
             },
             [this] {
                 saveScreenshot(shownDialog<QFileDialog>(), pictureName("vehicle-geometry-open"));
                 user.typeKey(shownDialog<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit"), kReturn);
                 user.sync();
             }},
            closed(),
        });
    }
    // How many pixels about the centre of a light's lamp (the shape after its switch, placed at
    // the switch's origin) in a picture of the main window show the lamp's colour, a pure red,
    // green or blue (0xff0000, 0x00ff00, 0x0000ff): that channel bright, the others well below it
    // (the lamp may be seen through the half transparent body, or behind a marker at its centre).
    int lampPixels(const QImage& picture, const VeLight& light, QRgb colour) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName(SbName((std::string("QEL_LIGHTID_") + light.name).c_str()));
        search.setInterest(SoSearchAction::FIRST);
        const SbBool searching = SoBaseKit::isSearchingChildren();
        SoBaseKit::setSearchingChildren(TRUE);
        search.apply(viewer->getSceneGraph());
        SoBaseKit::setSearchingChildren(searching);
        SoPath* path = search.getPath();
        if (!path)
            return 0;
        const SbViewportRegion& region = viewer->getViewportRegion();
        SoGetMatrixAction matrix(region);
        matrix.apply(path);
        SbVec3f centre;
        matrix.getMatrix().multVecMatrix(SbVec3f(0, 0, 0), centre);
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(centre, screen);
        QWidget* area = viewer->getGLWidget();
        const double ratio = running->frame()->devicePixelRatioF();
        const QPoint inArea(int(screen[0] * area->width()), int((1.0f - screen[1]) * area->height()));
        const QPoint at = area->mapTo(running->frame(), inArea) * ratio;
        const int reach = int(6 * ratio);
        int count = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p = at + QPoint(dx, dy);
                if (!picture.rect().contains(p))
                    continue;
                const QRgb pixel = picture.pixel(p);
                const int channels[3][2] = {{qRed(pixel), qRed(colour)}, {qGreen(pixel), qGreen(colour)},
                                            {qBlue(pixel), qBlue(colour)}};
                int lit = 0, others = 0;
                for (const auto& c : channels)
                    (c[1] ? lit : others) = c[1] ? c[0] : std::max(others, c[0]);
                count += lit >= 160 && others < 120 && lit - others >= 50 ? 1 : 0;
            }
        return count;
    }
    static QLineEdit* connectionBox(int end, int axis)
    {
        return shownDialog<CInterVehicleConnectionDlg3D>()->box(end, axis);
    }
    static QLineEdit* cornerBox(int corner, int axis)
    {
        return findControl<QLineEdit>(shownDialog<CVeContactSurfaceDlg>(), CVeContactSurfaceDlg::cornerId(corner, axis));
    }
};

// The text of a light type in the lights dialog's list.
QString vehicledlgTypeText(int type)
{
    return QString::fromStdString(languageText(VehicleLightRules::kTypeKeys[type]));
}

// Three surfaces of the vehicle: two triangles and one whose corners are one point.
VeContactSurfaces menuTestSurfaces()
{
    VeContactSurfaces s;
    s.count = 3;
    const char* names[3] = {"Dashboard", "Door", "Seat"};
    const float corners[3][3][3] = {{{24, -12, -30}, {36, 12, -30}, {24, 12, -42}},
                                    {{-12, 30, -24}, {12, 30, -24}, {0, 30, -48}},
                                    {{-36, 6, -18}, {-36, 6, -18}, {-36, 6, -18}}};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(s.surfaces[i].name, sizeof s.surfaces[i].name, "%s", names[i]);
        s.surfaces[i].id = i == 1 ? 1 : 0;
        std::memcpy(s.surfaces[i].corners, corners[i], sizeof corners[i]);
    }
    return s;
}

}  // namespace

TEST_F(VehicleMenuWindowTest, InertiasMoveCgAndAGeometryFileFromTheCgMarker)
{
    const VeInertialData stored = vehicle()->inertialData;
    const float gravity = running->view()->document()->getGravity();
    std::string status;
    messages.clear();

    // A total roll inertia far out of range: the range message, the focus on that box; Cancel
    // then stores nothing.
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) {
            status = running->frame()->getStatusText();
            saveScreenshot(m, pictureName("vehicle-menu"));
            choose(m, VehicleMenuCommand::Inertias);
        }),
        inertiaUp([&](CVeInertiaDlg* d) {
            EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - Inertial Data Dialog");
            saveScreenshot(d, pictureName("vehicle-inertia"));
            retype(user, d->box(CVeInertiaDlg::IDC_TOTAL_ROLL), QStringLiteral("99999999"));
        }),
        {"the roll typed",
         [] { return shownDialog<CVeInertiaDlg>()->box(CVeInertiaDlg::IDC_TOTAL_ROLL)->text() == "99999999"; },
         [this] { press(shownDialog<CVeInertiaDlg>(), kIdOk); }},
        {"the range message", [this] { return !messages.shown().empty(); },
         [&] {
             auto* d = shownDialog<CVeInertiaDlg>();
             ASSERT_NE(d, nullptr);
             EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
             EXPECT_EQ(QApplication::focusWidget(), d->box(CVeInertiaDlg::IDC_TOTAL_ROLL));
             press(d, kIdCancel);
         }},
        closed(),
    }));
    EXPECT_EQ(status, "Vehicle CG Dialog");
    EXPECT_EQ(std::memcmp(&vehicle()->inertialData, &stored, sizeof stored), 0);
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    // A new total yaw inertia applied, then Cancel: nothing stored. Then typed again with OK:
    // the sprung yaw inertia that total gives is stored.
    const InertiaTransfer transfer(*vehicle(), BasisOffset::ofVehicle(*vehicle(), gravity));
    float share = 0;
    ASSERT_TRUE(transfer.unsprungInertia(2, share));
    const float totalYawFeet = std::round((stored.inertia[2] + share) / 12.0f) + 100.0f;  // lb*sec2*ft
    const QString typedYaw = QString::number(double(totalYawFeet), 'f', 1);
    QString sprungAfterApply;
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::Inertias); }),
        inertiaUp([&](CVeInertiaDlg* d) { retype(user, d->box(CVeInertiaDlg::IDC_TOTAL_YAW), typedYaw); }),
        {"the yaw typed",
         [&] { return shownDialog<CVeInertiaDlg>()->box(CVeInertiaDlg::IDC_TOTAL_YAW)->text() == typedYaw; },
         [&] {
             auto* d = shownDialog<CVeInertiaDlg>();
             sprungAfterApply = d->box(CVeInertiaDlg::IDC_SPRUNG_YAW)->text();
             press(d, CVeInertiaDlg::IDC_APPLY);
         }},
        {"the sprung yaw applied",
         [&] { return shownDialog<CVeInertiaDlg>()->box(CVeInertiaDlg::IDC_SPRUNG_YAW)->text() != sprungAfterApply; },
         [this] { press(shownDialog<CVeInertiaDlg>(), kIdCancel); }},
        closed(),
    }));
    EXPECT_EQ(std::memcmp(&vehicle()->inertialData, &stored, sizeof stored), 0);
    EXPECT_EQ(document().modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);

    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::Inertias); }),
        inertiaUp([&](CVeInertiaDlg* d) { retype(user, d->box(CVeInertiaDlg::IDC_TOTAL_YAW), typedYaw); }),
        {"the yaw typed",
         [&] { return shownDialog<CVeInertiaDlg>()->box(CVeInertiaDlg::IDC_TOTAL_YAW)->text() == typedYaw; },
         [this] { press(shownDialog<CVeInertiaDlg>(), kIdOk); }},
        closed(),
    }));
    EXPECT_NEAR(vehicle()->inertialData.inertia[2], totalYawFeet * 12.0f - share, 1.0f);
    EXPECT_FLOAT_EQ(vehicle()->inertialData.inertia[0], stored.inertia[0]);
    EXPECT_FLOAT_EQ(vehicle()->inertialData.mass, stored.mass);
    EXPECT_EQ(document().modified(), 1);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleInertia"));

    // Move CG: the reference point an inch forward; every stored x an inch less.
    const float shiftX = vehicle()->changeCG[0];
    const float wheelX = vehicle()->wheels[0][0].location.loc[0];
    const float frontX = vehicle()->cgToFront.length;
    QString movedX;
    event->clearDirty();
    messages.clear();
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::MoveCG); }),
        moveUp([&](CMoveCgDlg* d) {
            saveScreenshot(d, pictureName("vehicle-move-cg"));
            movedX = QString::number(d->box(CMoveCgDlg::IDC_DX)->text().toDouble() + 1.0, 'f', 2);
            retype(user, d->box(CMoveCgDlg::IDC_DX), movedX);
        }),
        {"Dx typed", [&] { return shownDialog<CMoveCgDlg>()->box(CMoveCgDlg::IDC_DX)->text() == movedX; },
         [this] { press(shownDialog<CMoveCgDlg>(), kIdOk); }},
        closed(),
    }));
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    EXPECT_NEAR(vehicle()->changeCG[0], shiftX + 1, 0.01);
    EXPECT_NEAR(vehicle()->wheels[0][0].location.loc[0], wheelX - 1, 0.01);
    EXPECT_NEAR(vehicle()->cgToFront.length, frontX - 1, 0.01);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleMoveCG"));
    running->settledPicture(pictureName("vehicle-moved-cg").toStdString());

    // Geometry File > Open... of a body in another folder: the file comes into the vehicle
    // images folder and the body is drawn.
    const std::string elsewhere = environment.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    const std::string bodyPath = elsewhere + "/wide-box.q3d";
    {
        std::ofstream body(bodyPath);
        body << "#Inventor V2.1 ascii\n\nSeparator { Material { diffuseColor 0.2 0.6 0.9 }\n"
                "Cube { width 400 height 60 depth 80 } }\n";
    }
    const SbBox3f before = kitBox();
    event->clearDirty();
    ASSERT_TRUE(openGeometryFile(bodyPath));
    EXPECT_STREQ(vehicle()->info.description.ImageFilename, "wide-box.q3d");
    EXPECT_TRUE(std::filesystem::exists(folderPath(DP_VEHICLESIMAGES) + "wide-box.q3d"));
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleGeometry"));
    const SbBox3f after = kitBox();
    ASSERT_FALSE(after.isEmpty());
    float beforeX = 0, beforeY = 0, beforeZ = 0, afterX = 0, afterY = 0, afterZ = 0;
    if (!before.isEmpty())
        before.getSize(beforeX, beforeY, beforeZ);
    after.getSize(afterX, afterY, afterZ);
    // The 400 in wide box is drawn; the vehicle's body before it was smaller.
    EXPECT_GT(std::max({afterX, afterY, afterZ}), 399.0f);
    EXPECT_LT(std::max({beforeX, beforeY, beforeZ}), 399.0f);
    running->settledPicture(pictureName("vehicle-new-body").toStdString());

    // Connections: a fifth wheel drawn at its point; a click on its icon opens the dialog.
    vehicle()->connection.rearType = 6;
    vehicle()->connection.rearPoint[0] = -60;
    vehicle()->connection.rearPoint[1] = 0;
    vehicle()->connection.rearPoint[2] = -20;
    vehicle()->kit.built()->rebuild(0);
    running->view()->viewer()->viewAll();
    const VeConnection connectionBefore = vehicle()->connection;
    const SbVec3f iconBefore = connectionIconCentre();
    event->clearDirty();
    messages.clear();
    ASSERT_TRUE(runScript({
        clickConnectionIcon(),
        {"the connection dialog", [] { return windowUp(shownDialog<CInterVehicleConnectionDlg3D>()); },
         [&] {
             saveScreenshot(shownDialog<CInterVehicleConnectionDlg3D>(), pictureName("vehicle-connections"));
             retype(user, connectionBox(1, 0), QStringLiteral("5000"));
         }},
        {"the rear x typed", [] { return connectionBox(1, 0)->text() == "5000"; },
         [this] { press(shownDialog<CInterVehicleConnectionDlg3D>(), kIdOk); }},
        {"the range message", [this] { return !messages.shown().empty(); },
         [&] {
             EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
             EXPECT_EQ(QApplication::focusWidget(), connectionBox(1, 0));
             press(shownDialog<CInterVehicleConnectionDlg3D>(), kIdCancel);
         }},
        closed(),
    }));
    EXPECT_EQ(std::memcmp(&vehicle()->connection, &connectionBefore, sizeof connectionBefore), 0);
    EXPECT_EQ(event->needsRecalc, 0);
    // The front connection is none: its point (the record's own 100, 150, 200 in, off the usual
    // range) is neither checked nor warned about.
    vehicle()->connection.frontType = 0;
    const float offRange[3] = {100, 150, 200};
    std::memcpy(vehicle()->connection.frontPoint, offRange, sizeof offRange);
    messages.clear();
    ASSERT_TRUE(runScript({
        clickConnectionIcon(),
        {"the connection dialog again", [] { return windowUp(shownDialog<CInterVehicleConnectionDlg3D>()); },
         [&] { retype(user, connectionBox(1, 0), QStringLiteral("-10")); }},
        {"the new rear x typed", [] { return connectionBox(1, 0)->text() == "-10"; },
         [this] { press(shownDialog<CInterVehicleConnectionDlg3D>(), kIdOk); }},
        closed(),
    }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_FLOAT_EQ(vehicle()->connection.rearPoint[0], -120);
    EXPECT_EQ(vehicle()->connection.rearType, 6);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyIntervehicleConnections"));
    EXPECT_LT(connectionIconCentre()[0], iconBefore[0] - 50);

    // Lights: a body with a head lamp and a tail lamp opened from the vehicle menu, its lights
    // scanned; the head lamp green and the tail lamp blue in the vehicle's list.
    const std::string lampsPath = elsewhere + "/lamps.q3d";
    {
        std::ofstream body(lampsPath);
        body << "#Inventor V2.1 ascii\n\nSeparator {\n"
                " Cube { width 160 height 60 depth 50 }\n"
                " Separator { Translation { translation 85 -25 0 }\n"
                "  DEF QEL_LIGHT_HEADLIGHT_LEFT Switch { whichChild -1 Material { diffuseColor 1 1 1 } }\n"
                "  Sphere { radius 9 } }\n"
                " Separator { Translation { translation -85 25 0 }\n"
                "  DEF QEL_LIGHT_TAILLIGHT_RIGHT Switch { whichChild -1 Material { diffuseColor 1 0 0 } }\n"
                "  Sphere { radius 9 } }\n}\n";
    }
    ASSERT_TRUE(openGeometryFile(lampsPath));
    ASSERT_EQ(vehicle()->lights.count(), 2);
    const float lampColours[2][3] = {{0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 2; ++i)
        std::memcpy(vehicle()->lights.entries[size_t(i)].color1, lampColours[i], sizeof lampColours[i]);
    // Off, each lamp shows the colour of the body around it, not its own.
    const QImage unlit = running->settledPicture(pictureName("vehicle-lights-off").toStdString());
    EXPECT_EQ(lampPixels(unlit, vehicle()->lights.entries[0], 0x00ff00), 0);
    EXPECT_EQ(lampPixels(unlit, vehicle()->lights.entries[1], 0x0000ff), 0);
    const int32_t stampBefore = vehicle()->lights.changeStamp;
    event->clearDirty();
    messages.clear();
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::Lights); }),
        {"the lights dialog", [] { return windowUp(shownDialog<VehLightsDlg>()); },
         [&] {
             auto* d = shownDialog<VehLightsDlg>();
             pick(findControl<QComboBox>(d, VehLightsDlg::IDC_TYPE),
                  vehicledlgTypeText(2));  // the head lamp becomes a fog light
         }},
        {"the type chosen", [] { return findControl<QComboBox>(shownDialog<VehLightsDlg>(), VehLightsDlg::IDC_TYPE)->currentIndex() == 2; },
         [this] { press(shownDialog<VehLightsDlg>(), VehLightsDlg::IDC_TEST); }},
        {"the lights tested", [] { return shownDialog<VehLightsDlg>()->testing(); },
         [&] {
             EXPECT_EQ(globalIntField("vehicleModeTestingLights")->getValue(), 1);
             saveScreenshot(shownDialog<VehLightsDlg>(), pictureName("vehicle-lights"));
             // Lit, each lamp shows its own colour where it is drawn.
             const QImage lit = running->settledPicture(pictureName("vehicle-lights-tested").toStdString());
             EXPECT_GE(lampPixels(lit, vehicle()->lights.entries[0], 0x00ff00), 20);
             EXPECT_GE(lampPixels(lit, vehicle()->lights.entries[1], 0x0000ff), 20);
             press(shownDialog<VehLightsDlg>(), kIdOk);
         }},
        closed(),
    }));
    EXPECT_EQ(globalIntField("vehicleModeTestingLights")->getValue(), 0);
    EXPECT_EQ(vehicle()->lights.entries[0].lightType, 2);
    EXPECT_EQ(vehicle()->lights.changeStamp, stampBefore + 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleLights"));

    // Contact Surfaces: a first corner far out of range is refused with the focus on its box; the
    // seat, whose corners are one point, cannot be kept; deleting it and OK keep the rest, mark
    // the events' contacts changed and draw the planes.
    vehicle()->contactSurfaces = menuTestSurfaces();
    event->clearDirty();
    event->contactsChanged = 0;
    messages.clear();
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::ContactSurfaces); }),
        surfacesUp([&](CVeContactSurfaceDlg* d) {
            EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - Contact Surfaces Dialog");
            EXPECT_EQ(cornerBox(0, 0)->text(), QStringLiteral("2.00"));  // 24 in, in feet
            saveScreenshot(d, pictureName("vehicle-contact-surfaces"));
            retype(user, cornerBox(0, 0), QStringLiteral("5000"));
        }),
        {"the corner typed", [] { return cornerBox(0, 0)->text() == "5000"; },
         [this] { press(shownDialog<CVeContactSurfaceDlg>(), kIdOk); }},
        {"the range message", [this] { return !messages.shown().empty(); },
         [&] {
             EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
             EXPECT_EQ(QApplication::focusWidget(), cornerBox(0, 0));
             retype(user, cornerBox(0, 0), QStringLiteral("1.5"));
         }},
        {"the corner typed again", [] { return cornerBox(0, 0)->text() == "1.5"; },
         [this] { press(shownDialog<CVeContactSurfaceDlg>(), CVeContactSurfaceDlg::IDC_MATERIAL); }},
        {"the material dialog", [] { return windowUp(shownDialog<CVeMaterialPropertiesDlg>()); },
         [&] {
             auto* m = shownDialog<CVeMaterialPropertiesDlg>();
             EXPECT_EQ(running->frame()->getStatusText(), "Vehicle - Material Properties Dialog");
             saveScreenshot(m, pictureName("vehicle-contact-material"));
             retype(user, m->edit(CVeMaterialPropertiesDlg::Friction), QStringLiteral("0.7"));
         }},
        {"the friction typed",
         [] { return shownDialog<CVeMaterialPropertiesDlg>()->edit(CVeMaterialPropertiesDlg::Friction)->text() == "0.7"; },
         [this] { press(shownDialog<CVeMaterialPropertiesDlg>(), kIdOk); }},
        {"the material dialog closed", [] { return !shownDialog<CVeMaterialPropertiesDlg>(); },
         [] { shownDialog<CVeContactSurfaceDlg>()->activateWindow(); }},
        {"back in the surfaces", [] { return windowUp(shownDialog<CVeContactSurfaceDlg>()); },
         [this] {
             messages.clear();
             pick(findControl<QComboBox>(shownDialog<CVeContactSurfaceDlg>(), CVeContactSurfaceDlg::IDC_LIST),
                  QStringLiteral("Seat"));
         }},
        {"the seat shown", [] { return cornerBox(2, 0)->text() == "-3.00"; },
         [this] {
             EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
             press(shownDialog<CVeContactSurfaceDlg>(), kIdOk);
         }},
        {"the corner message", [this] { return !messages.shown().empty(); },
         [&] {
             EXPECT_EQ(messages.lastText(), languageText("ErBadCoorforSurface"));
             saveScreenshot(shownDialog<CVeContactSurfaceDlg>(), pictureName("vehicle-contact-seat"));
             messages.clear();
             press(shownDialog<CVeContactSurfaceDlg>(), CVeContactSurfaceDlg::IDC_DELETE);
         }},
        {"the seat deleted",
         [] {
             auto* list = findControl<QComboBox>(shownDialog<CVeContactSurfaceDlg>(), CVeContactSurfaceDlg::IDC_LIST);
             return list->count() == 2 && list->currentText() == "Door";
         },
         [&] {
             EXPECT_EQ(messages.shown().back().caption, "Vehicle Contact Surface");
             // Nothing reaches the events before OK.
             EXPECT_EQ(event->contactsChanged, 0);
             press(shownDialog<CVeContactSurfaceDlg>(), kIdOk);
         }},
        closed(),
    }));
    ASSERT_EQ(vehicle()->contactSurfaces.count, 2);
    EXPECT_FLOAT_EQ(vehicle()->contactSurfaces.surfaces[0].corners[0][0], 18);  // 1.5 ft
    EXPECT_FLOAT_EQ(vehicle()->contactSurfaces.surfaces[0].corners[1][0], 36);
    EXPECT_STREQ(vehicle()->contactSurfaces.surfaces[1].name, "Door");
    EXPECT_EQ(vehicle()->contactSurfaces.selected, 1);
    EXPECT_FLOAT_EQ(vehicle()->contactSurfaces.surfaces[0].material.value[5], 0.7f);
    EXPECT_EQ(event->contactsChanged, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyContactSurface"));
    EXPECT_EQ(drawnPlanes(), 2);
    if (!running->frame()->action(cmd::ShowContacts)->isChecked())
        running->frame()->action(cmd::ShowContacts)->trigger();
    running->settledPicture(pictureName("vehicle-contact-planes").toStdString());

    // The run: the method receives the new inertial and reference-point records.
    const VeInertialData sentInertia = vehicle()->inertialData;
    float sentShift[3];
    std::memcpy(sentShift, vehicle()->changeCG, sizeof sentShift);
    std::vector<standin::ReceivedMessage> received;
    ASSERT_TRUE(runWithRecordLog(event, received));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_INERTIA, sentInertia));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CHANGE_CG, sentShift));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CONTACT_SURF, vehicle()->contactSurfaces));
    EXPECT_TRUE(wasSent(received, MessageType::VEHICLE_CONNECTS, vehicle()->connection));
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(vehicle()->lights.entries.data());
        const std::vector<unsigned char> lamps(bytes, bytes + vehicle()->lights.count() * sizeof(VeLight));
        bool sentLamps = false;
        for (const auto& message : standin::messagesOfType(received, int(MessageType::VEHICLE_SINGLE_LIGHT)))
            sentLamps = sentLamps || message == lamps;
        EXPECT_TRUE(sentLamps) << "the lights with their types reach the method";
    }

    // Saved, opened again and saved again: the same bytes.
    const std::string firstPath = environment.file("vehicle-menu.qel");
    const std::string secondPath = environment.file("vehicle-menu-again.qel");
    ASSERT_TRUE(saveCaseAs(firstPath, "Vehicle menu"));
    ASSERT_TRUE(openCase(firstPath, [&] { return vehicle() != nullptr; }));
    EXPECT_EQ(std::memcmp(&vehicle()->inertialData, &sentInertia, sizeof sentInertia), 0);
    EXPECT_EQ(std::memcmp(vehicle()->changeCG, sentShift, sizeof sentShift), 0);
    EXPECT_STREQ(vehicle()->info.description.ImageFilename, "lamps.q3d");  // the body with the lamps
    ASSERT_EQ(vehicle()->contactSurfaces.count, 2);
    EXPECT_STREQ(vehicle()->contactSurfaces.surfaces[1].name, "Door");
    EXPECT_FLOAT_EQ(vehicle()->contactSurfaces.surfaces[0].corners[0][0], 18);
    EXPECT_FLOAT_EQ(vehicle()->connection.rearPoint[0], -120);
    EXPECT_EQ(vehicle()->lights.entries[0].lightType, 2);
    ASSERT_TRUE(saveCaseAs(secondPath, "Vehicle menu"));
    EXPECT_TRUE(apptest::fileBytes(firstPath) == apptest::fileBytes(secondPath)) << "the reopened case saves the same bytes";
}

// The contact material of a surface, from the vehicle menu: a stiffening curve (K3 > 0) reaches
// its maximum force, so Apply takes it without a word; a force above the peak of a curve that
// turns down is refused at Apply with the vehicle's own text, the force put back. Keys and
// clicks through the X server.
TEST_F(VehicleMenuWindowTest, TheContactMaterialsApplyTakesAStiffeningCurve)
{
    vehicle()->contactSurfaces = menuTestSurfaces();
    vehicle()->contactSurfaces.surfaces[0].material = VeMaterial();  // the default vehicle material
    using Dlg = CVeMaterialPropertiesDlg;
    const auto field = [](int value) { return shownDialog<Dlg>()->edit(value); };
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::ContactSurfaces); }),
        surfacesUp([&](CVeContactSurfaceDlg* d) { press(d, CVeContactSurfaceDlg::IDC_MATERIAL); }),
        {"the material dialog", [] { return windowUp(shownDialog<Dlg>()); },
         [&] {
             EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
             retype(user, field(Dlg::K2), QStringLiteral("100"));
         }},
        {"K2 typed", [&] { return field(Dlg::K2)->text() == "100"; },
         [&] { retype(user, field(Dlg::K3), QStringLiteral("1")); }},
        {"K3 typed", [&] { return field(Dlg::K3)->text() == "1"; },
         [&] { press(shownDialog<Dlg>(), Dlg::IDC_APPLY); }},
        {"the stiffening curve applied", [] { return shownDialog<Dlg>()->material().value[3] == 1.0f; },
         [&] {
             EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
             EXPECT_FLOAT_EQ(shownDialog<Dlg>()->material().value[6], 1580);
             EXPECT_FALSE(shownDialog<Dlg>()->curve().forceRefused);
             saveScreenshot(shownDialog<Dlg>(), pictureName("vehicle-material-stiffening"));
             // A curve that turns down, and a force above its peak.
             retype(user, field(Dlg::K3), QStringLiteral("-3.4"));
         }},
        {"K3 typed again", [&] { return field(Dlg::K3)->text() == "-3.4"; },
         [&] { retype(user, field(Dlg::K2), QStringLiteral("-18")); }},
        {"K2 typed again", [&] { return field(Dlg::K2)->text() == "-18"; },
         [&] { retype(user, field(Dlg::ForceMax), QStringLiteral("6000")); }},
        {"the force typed", [&] { return field(Dlg::ForceMax)->text() == "6000"; },
         [&] { press(shownDialog<Dlg>(), Dlg::IDC_APPLY); }},
        {"the force refused", [&] { return !messages.shown().empty(); },
         [&] {
             EXPECT_EQ(messages.lastText().rfind("The loading curve never reaches the maximum force", 0), 0u)
                 << messages.lastText();
             EXPECT_EQ(field(Dlg::ForceMax)->text(), QStringLiteral("1580.0"));
             saveScreenshot(shownDialog<Dlg>(), pictureName("vehicle-material-refused"));
             press(shownDialog<Dlg>(), kIdOk);
         }},
        {"the material dialog closed", [] { return !shownDialog<Dlg>(); },
         [] { shownDialog<CVeContactSurfaceDlg>()->activateWindow(); }},
        {"back in the surfaces", [] { return windowUp(shownDialog<CVeContactSurfaceDlg>()); },
         [this] { press(shownDialog<CVeContactSurfaceDlg>(), kIdCancel); }},
        closed(),
    }));
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
}

namespace {

// The program without a case, in Vehicle mode: vehicles come from the shipped database.
class ShippedLampsWindowTest : public VehicleMenuWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(command(cmd::ModeVehicle));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
    }
    const VeLight* lightOf(const char* node) const
    {
        for (const VeLight& light : vehicle()->lights.entries)
            if (std::string(light.nodeName) == node)
                return &light;
        return nullptr;
    }
};

}  // namespace

// The shipped pickup added from the database in Vehicle mode comes with its body and its lamps;
// seen from behind, its stop lamps are dark until Test of its Lights (vehicle menu) lights them,
// and dark again after a second Test.
TEST_F(ShippedLampsWindowTest, AShippedPickupsLampsLightWithTheLightsTest)
{
    ASSERT_TRUE(runScript({
        {"the command", [] { return true; }, [this] { ASSERT_TRUE(command(cmd::AddNewObject)); }},
        {"the vehicle information dialog", [] { return windowUp(shownDialog<CVeInfoDlg>()); },
         [this] { pick(shownDialog<CVeInfoDlg>()->combo(VehicleInfoRules::List::Type), QStringLiteral("Pickup")); }},
        {"the pickup chosen",
         [] { return shownDialog<CVeInfoDlg>()->combo(VehicleInfoRules::List::Type)->currentText() == "Pickup"; },
         [this] { press(shownDialog<CVeInfoDlg>(), kIdOk); }},
        {"the dialog closed", [] { return shownDialog<CVeInfoDlg>() == nullptr; }, [] {}},
    }));
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    id = vehicles().vehicleAt(0)->id();
    EXPECT_STREQ(vehicle()->info.description.ImageFilename, "generic-crew-cab-pickup.q3d");
    EXPECT_EQ(vehicle()->lights.count(), 15);
    VehicleKit* kit = vehicle()->kit.built();
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->hasBodyGeometry());
    EXPECT_TRUE(kit->isComplexBodyShown());
    const VeLight* stop = lightOf("QEL_LIGHT_BRAKELIGHT_LEFT");
    const VeLight* high = lightOf("QEL_LIGHT_BRAKELIGHT_HIGH_CENTER");
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(high, nullptr);

    // From behind, on its left, a little above.
    SoQtExaminerViewer* viewer = running->view()->viewer();
    viewer->getCamera()->position = SbVec3f(-1500, -700, -600);
    viewer->getCamera()->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, -1));
    viewer->viewAll();
    viewer->setViewing(FALSE);
    const QImage unlit = running->settledPicture(pictureName("vehicle-shipped-pickup").toStdString());
    EXPECT_EQ(lampPixels(unlit, *stop, 0xff0000), 0);
    EXPECT_EQ(lampPixels(unlit, *high, 0xff0000), 0);

    const int32_t stamp = vehicle()->lights.changeStamp;
    ASSERT_TRUE(runScript({
        clickMarker("cg_sprung"),
        menuUp([&](CVehCGDlg* m) { choose(m, VehicleMenuCommand::Lights); }),
        {"the lights dialog", [] { return windowUp(shownDialog<VehLightsDlg>()); },
         [&] {
             auto* list = findControl<QListWidget>(shownDialog<VehLightsDlg>(), VehLightsDlg::IDC_LIST);
             ASSERT_NE(list, nullptr);
             EXPECT_EQ(list->count(), 15);
             const QList<QListWidgetItem*> items = list->findItems(QStringLiteral("BRAKELIGHT_LEFT"), Qt::MatchExactly);
             ASSERT_EQ(items.size(), 1);
             list->scrollToItem(items[0]);
             pump();
             user.click(list->viewport(), list->visualItemRect(items[0]).center());
             user.sync();
         }},
        {"the stop lamp shown",
         [] {
             auto* list = findControl<QListWidget>(shownDialog<VehLightsDlg>(), VehLightsDlg::IDC_LIST);
             return list->currentItem() && list->currentItem()->text() == "BRAKELIGHT_LEFT";
         },
         [&] {
             auto* d = shownDialog<VehLightsDlg>();
             EXPECT_EQ(findControl<QComboBox>(d, VehLightsDlg::IDC_TYPE)->currentIndex(), 6);  // a stop lamp
             press(d, VehLightsDlg::IDC_TEST);
         }},
        {"the lights tested", [] { return shownDialog<VehLightsDlg>()->testing(); },
         [&] {
             EXPECT_EQ(globalIntField("vehicleModeTestingLights")->getValue(), 1);
             saveScreenshot(shownDialog<VehLightsDlg>(), pictureName("vehicle-shipped-lights"));
             const QImage lit = running->settledPicture(pictureName("vehicle-shipped-pickup-lit").toStdString());
             EXPECT_GE(lampPixels(lit, *stop, 0xff0000), 20);
             EXPECT_GE(lampPixels(lit, *high, 0xff0000), 20);
             press(shownDialog<VehLightsDlg>(), VehLightsDlg::IDC_TEST);
         }},
        {"the test over", [] { return !shownDialog<VehLightsDlg>()->testing(); },
         [&] {
             EXPECT_EQ(globalIntField("vehicleModeTestingLights")->getValue(), 0);
             const QImage dark = running->settledPicture(pictureName("vehicle-shipped-pickup-dark").toStdString());
             EXPECT_EQ(lampPixels(dark, *stop, 0xff0000), 0);
             press(shownDialog<VehLightsDlg>(), kIdCancel);
         }},
        closed(),
    }));
    EXPECT_EQ(vehicle()->lights.count(), 15);
    EXPECT_EQ(vehicle()->lights.changeStamp, stamp);
}
