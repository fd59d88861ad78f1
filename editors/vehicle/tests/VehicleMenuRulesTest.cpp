// The vehicle menu's rules over a fake host (the command table, refusals, the geometry file
// commands), the inertia dialog's columns and Apply, its profile values, the move-CG shift and
// the handling figures of the shipped sedan.
#include "editors/vehicle/MassPropertiesRules.h"
#include "editors/vehicle/VehicleMenuRules.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the editor's rule classes without any window, by giving them a bare vehicle and reading
// back what they return, store and ask for. The menu tests hand a vehicle and this host to the
// rules; the host writes its callbacks into one list of texts, so that comparing the list checks
// the calls, their arguments and their order together. The dialog tests build their rules objects
// directly over hand-made wheels and masses whose results can be worked out on paper. The last
// test needs the vehicle sections registered and the built database loaded before it can look for
// its vehicle.
class FakeMenuHost : public VehicleMenuHost {
public:
    std::vector<std::string> calls;
    std::map<VehicleMenuCommand, bool> answers;  // the children's answers (none: Cancel)
    // The answer to the replace question. It starts as no, so a test that expects a file to be
    // overwritten has to set it.
    bool replace = false;
    bool exportWorks = true;

    void setCaseModified() override { calls.push_back("modified"); }
    // The vehicle's id and the reason go into one text, so a mark on the wrong object or with the
    // wrong reason fails the same comparison.
    void markEventsUsingObject(int32_t id, const std::string& key) override
    {
        calls.push_back("mark " + std::to_string(id) + " " + key);
    }
    void markMeshDirty(int32_t id) override { calls.push_back("mesh " + std::to_string(id)); }
    // The flag becomes part of the text because the two kinds of rebuild are not interchangeable:
    // contact surfaces expect the plain one, connections the one with geometry.
    void rebuildKit(bool reload) override { calls.push_back(reload ? "rebuild with geometry" : "rebuild"); }
    void buildBeltAnchors() override { calls.push_back("belt anchors"); }
    void buildAirbagIcons() override { calls.push_back("airbag icons"); }
    void setStatusText(const std::string& text) override { calls.push_back("status " + text); }
    void redraw() override { calls.push_back("redraw"); }
    bool runChild(VehicleMenuCommand command) override
    {
        calls.push_back("child");
        // The lookup comes first so that operator[] does not add an entry for a command the test
        // gave no answer to; such a command counts as cancelled.
        return answers.count(command) && answers[command];
    }
    void loadGeometry(const std::string& name, bool inFolder) override
    {
        // An empty name leaves two spaces in the text, "load  in folder", which is what the New
        // case compares with.
        calls.push_back("load " + name + (inFolder ? " in folder" : ""));
    }
    void scanLights() override { calls.push_back("scan lights"); }
    bool exportBodyGeometry(const std::string& path) override
    {
        calls.push_back("export " + path);
        return exportWorks;
    }
    bool confirmReplaceGeometry(const std::string& name) override
    {
        calls.push_back("replace? " + name);
        return replace;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(VehicleMenuRules, OkMarksWithTheCommandsReasonAndFollowUpCancelMarksNothing)
{
    VehicleNode vehicle(false);
    vehicle.setId(77);
    // One light is enough to let the Lights row reach its child; with an empty list the command is
    // refused and the host hears nothing.
    vehicle.lights.entries.resize(1);
    struct Case {
        VehicleMenuCommand command;
        // The calls expected between the child's OK and the clearing of the status line, in order:
        // the case is marked modified first, then the events, then whatever has to be rebuilt or
        // redrawn.
        Calls afterOk;
    } cases[] = {
        {VehicleMenuCommand::Inertias, {"modified", "mark 77 DirtyVehicleInertia"}},
        {VehicleMenuCommand::MoveCG, {"modified", "mark 77 DirtyVehicleMoveCG", "mesh 77"}},
        {VehicleMenuCommand::ContactSurfaces, {"modified", "mark 77 DirtyContactSurface", "rebuild"}},
        {VehicleMenuCommand::Belts, {"modified", "mark 77 DirtyRestraints", "belt anchors"}},
        {VehicleMenuCommand::Airbags, {"modified", "mark 77 DirtyAirbag", "airbag icons"}},
        {VehicleMenuCommand::Connections, {"modified", "mark 77 DirtyIntervehicleConnections", "rebuild with geometry"}},
        {VehicleMenuCommand::Drag, {"modified", "mark 77 DirtyAerodynamicDrag"}},
        {VehicleMenuCommand::BodyTorsion, {"modified", "mark 77 DirtyVehicleBodyTorsion"}},
        {VehicleMenuCommand::Lights, {"modified", "mark 77 DirtyVehicleLights"}},
        {VehicleMenuCommand::Handling, {}},  // it only shows
    };
    for (const Case& c : cases) {
        const VehicleMenuEntry& entry = vehicleMenuEntry(c.command);
        // A new host for each answer keeps the calls of the OK run out of the Cancel run's list.
        for (bool ok : {true, false}) {
            FakeMenuHost host;
            host.answers[c.command] = ok;
            VehicleMenuRules menu(vehicle, host);
            EXPECT_EQ(menu.run(c.command), ok ? VehicleMenuRules::Outcome::Accepted : VehicleMenuRules::Outcome::Cancelled);
            // Cancel leaves exactly three calls: the command's status text, the child, and the
            // empty status. OK puts the follow-up before that last one, so the prompt stays up
            // until the work is done.
            Calls expected = {std::string("status ") + entry.statusText, "child"};
            if (ok)
                expected.insert(expected.end(), c.afterOk.begin(), c.afterOk.end());
            expected.push_back("status ");
            EXPECT_EQ(host.calls, expected) << entry.templateText << (ok ? " OK" : " Cancel");
        }
    }
    // Every button of the table, in the menu's order.
    std::vector<int> ids;
    for (const VehicleMenuEntry& entry : vehicleMenuEntries())
        ids.push_back(entry.buttonId);
    // Vectors compare by position, so moving an entry in the table fails here just as a missing or
    // extra one does. A new command needs its id inserted at its place.
    EXPECT_EQ(ids, (std::vector<int> {2509, 2510, 1049, 1452, 1453, 1454, 1551, 1075, 2507, 2508, 4191, 3}));
}

// The refusal is a static question about the vehicle alone, answered with a message key, or with
// an empty text when the command may run. The menu's run has to ask it before it touches the host.
TEST(VehicleMenuRules, LightsAndHandlingAreRefusedBeforeTheirChild)
{
    VehicleNode vehicle(false);
    // Two axles and a driver side other than 0 meet the Handling conditions, so at this point only
    // Lights is refused, for its empty list.
    vehicle.info.NumAxles = 2;
    vehicle.info.DriverSide = 1;
    EXPECT_EQ(VehicleMenuRules::refusalKey(vehicle, VehicleMenuCommand::Lights), "ErNoVehLights");
    EXPECT_EQ(VehicleMenuRules::refusalKey(vehicle, VehicleMenuCommand::Handling), "");
    FakeMenuHost host;
    VehicleMenuRules menu(vehicle, host);
    EXPECT_EQ(menu.run(VehicleMenuCommand::Lights), VehicleMenuRules::Outcome::Refused);
    // A refused command does not even set its status text, so there is nothing to clear
    // afterwards.
    EXPECT_TRUE(host.calls.empty());
    vehicle.lights.entries.resize(2);
    EXPECT_EQ(VehicleMenuRules::refusalKey(vehicle, VehicleMenuCommand::Lights), "");
    // Handling needs at least two axles and a driver side other than 0. The first and third rows
    // fail on the axles alone, the second on the driver alone, and the last two meet both.
    struct Case {
        int32_t axles, driver;
        bool refused;
    } cases[] = {{1, 1, true}, {2, 0, true}, {0, 2, true}, {3, 3, false}, {2, 2, false}};
    for (const Case& c : cases) {
        vehicle.info.NumAxles = c.axles;
        vehicle.info.DriverSide = c.driver;
        EXPECT_EQ(VehicleMenuRules::refusalKey(vehicle, VehicleMenuCommand::Handling), c.refused ? "ErVehHandling" : "")
            << c.axles << " " << c.driver;
    }
}

// The blocks share one vehicle and one folder, so their order matters: the lights' stamp runs 3,
// 4, still 4 when the file is kept, 5 after the replacement and 6 after the plain load. A block
// added in between shifts the numbers after it.
TEST(VehicleMenuRules, GeometryFilesNewOpenAndSaveAs)
{
    TempDir dir;
    const std::string images = dir.path() + "/images/";
    std::filesystem::create_directories(images);
    std::filesystem::create_directories(dir.path() + "/elsewhere");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // rules read the file.
    auto write = [](const std::string& path, const std::string& text) { std::ofstream(path) << text; };
    write(dir.path() + "/elsewhere/body.iv", "#Inventor V2.1 ascii\nSeparator {}\n");
    VehicleNode vehicle(false);
    vehicle.setId(5);
    vehicle.lights.changeStamp = 3;

    // New: no body, the name emptied.
    {
        FakeMenuHost host;
        VehicleMenuRules(vehicle, host).newGeometry();
        // New loads first and marks afterwards, while Open below marks first and then loads. The
        // lists fix both orders.
        EXPECT_EQ(host.calls, (Calls {"load  in folder", "modified", "mark 5 DirtyVehicleGeometry", "mesh 5", "redraw"}));
        EXPECT_STREQ(vehicle.info.description.ImageFilename, "");
    }
    // Open from another folder: copied into the images folder and loaded from there, the lights
    // scanned and their stamp raised by one.
    {
        FakeMenuHost host;
        EXPECT_EQ(VehicleMenuRules(vehicle, host).openGeometry(dir.path() + "/elsewhere/body.iv", images),
                  VehicleMenuRules::OpenResult::Opened);
        // The path passed on is that of the copy, without the folder flag, so the kit is built
        // from the images folder and not from where the user picked the file.
        EXPECT_EQ(host.calls, (Calls {"modified", "mark 5 DirtyVehicleGeometry", "load " + images + "body.iv",
                                      "scan lights", "mesh 5"}));
        EXPECT_STREQ(vehicle.info.description.ImageFilename, "body.iv");
        EXPECT_EQ(vehicle.lights.changeStamp, 4);
        EXPECT_TRUE(fileBytes(images + "body.iv") == fileBytes(dir.path() + "/elsewhere/body.iv"));
    }
    // Another file of that name in the images folder: asked; kept when the user says no.
    write(dir.path() + "/elsewhere/body.iv", "#Inventor V2.1 ascii\nSeparator { Cube {} }\n");
    {
        FakeMenuHost host;
        const std::vector<char> before = fileBytes(images + "body.iv");
        EXPECT_EQ(VehicleMenuRules(vehicle, host).openGeometry(dir.path() + "/elsewhere/body.iv", images),
                  VehicleMenuRules::OpenResult::Kept);
        // The question is the only call: after a no the case is not marked modified, no event is
        // marked and nothing is loaded.
        EXPECT_EQ(host.calls, (Calls {"replace? body.iv"}));
        EXPECT_TRUE(fileBytes(images + "body.iv") == before);
        EXPECT_EQ(vehicle.lights.changeStamp, 4);
        host.calls.clear();
        host.replace = true;
        EXPECT_EQ(VehicleMenuRules(vehicle, host).openGeometry(dir.path() + "/elsewhere/body.iv", images),
                  VehicleMenuRules::OpenResult::Opened);
        EXPECT_TRUE(fileBytes(images + "body.iv") == fileBytes(dir.path() + "/elsewhere/body.iv"));
        EXPECT_EQ(vehicle.lights.changeStamp, 5);
    }
    // A file already in the images folder is loaded as it is; a name over 30 characters refused.
    {
        FakeMenuHost host;
        // This host would answer no to the replace question, so the result Opened shows that a
        // file already in the folder does not depend on that answer.
        EXPECT_EQ(VehicleMenuRules(vehicle, host).openGeometry(images + "body.iv", images),
                  VehicleMenuRules::OpenResult::Opened);
        EXPECT_EQ(vehicle.lights.changeStamp, 6);
        host.calls.clear();
        // 28 letters and the 3 of ".iv" make 31 characters, one more than the limit. No such file
        // is ever written, so the length has to be judged before the file is needed.
        const std::string longName = dir.path() + "/elsewhere/" + std::string(28, 'n') + ".iv";
        EXPECT_EQ(VehicleMenuRules(vehicle, host).openGeometry(longName, images), VehicleMenuRules::OpenResult::NameTooLong);
        EXPECT_EQ(VehicleMenuRules(vehicle, host).saveGeometryAs(longName), VehicleMenuRules::SaveResult::NameTooLong);
        // The list was cleared before both attempts, so this covers Open and Save As: a name that
        // is too long marks nothing and exports nothing.
        EXPECT_TRUE(host.calls.empty());
    }
    // Save As: written, the events marked, the name not stored.
    {
        FakeMenuHost host;
        EXPECT_EQ(VehicleMenuRules(vehicle, host).saveGeometryAs(dir.path() + "/copy.iv"), VehicleMenuRules::SaveResult::Saved);
        EXPECT_EQ(host.calls, (Calls {"modified", "mark 5 DirtyVehicleGeometry", "export " + dir.path() + "/copy.iv"}));
        // The vehicle goes on using the body it had loaded; the saved file is only a copy.
        EXPECT_STREQ(vehicle.info.description.ImageFilename, "body.iv");
    }
}

TEST(InertiaDialogRules, ColumnsApplyAndTheRecordOkWrites)
{
    constexpr float g = 386.4f;
    VehicleNode vehicle(false);
    vehicle.info.NumAxles = 2;
    // The loop fills the whole wheel array, but only the wheels of the two axles in use count: 4 x
    // 0.2 = 0.8 unsprung, which leaves 10 - 0.8 = 9.2 sprung.
    for (auto& axle : vehicle.wheels)
        for (VeWheelInfo& w : axle) {
            w.suspension.type = 0;
            w.numTires = 1;
            w.tire.physical.mass = 0.2f;
            w.tire.physical.steerInertia = 1;
            w.tire.physical.polarInertia = 2;
        }
    vehicle.inertialData.mass = 10;
    vehicle.inertialData.inertia[0] = 1000;
    vehicle.inertialData.inertia[1] = 5000;
    vehicle.inertialData.inertia[2] = 6000;
    InertiaDialogRules rules(vehicle, vehicle.inertialData, BasisOffset(), g);
    EXPECT_FLOAT_EQ(rules.mass(InertiaColumn::Sprung), 9.2f);
    EXPECT_FLOAT_EQ(rules.weight(InertiaColumn::Total), 3864);
    EXPECT_TRUE(rules.weightEditable());
    float totals[3];
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(rules.totalInertiaKnown(k));
        totals[k] = rules.inertia(InertiaColumn::Total, k);
        // The total includes the wheels' share on top of the sprung body, so it must be the larger
        // of the two about each axis.
        EXPECT_GT(totals[k], rules.inertia(InertiaColumn::Sprung, k));
    }

    // +10 % total weight with auto-update: every total inertia +10 %, the sprung ones derived.
    InertiaDialogRules::Edits heavier;
    heavier.weight = true;
    // The new mass is the weight over g: 1.1 x 3864 / 386.4 = 11. The ratio to the old mass, 11 /
    // 10, is the factor for the total inertias.
    heavier.weightValue = 1.1f * 3864;
    heavier.autoUpdate = true;
    InertiaDialogRules::Applied applied = rules.apply(heavier);
    ASSERT_TRUE(applied.weightAccepted);
    EXPECT_TRUE(applied.scaled);
    EXPECT_NEAR(rules.mass(InertiaColumn::Total), 11, 1e-4);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(rules.inertia(InertiaColumn::Total, k), 1.1f * totals[k], 1e-2) << k;
        float share = 0;
        // The wheels' share is worked out separately and taken off the scaled total. The wheels
        // have not changed, so scaling the sprung inertia itself by 1.1 would give a different,
        // wrong figure.
        InertiaTransfer(vehicle, BasisOffset()).unsprungInertia(k, share);
        EXPECT_NEAR(rules.inertia(InertiaColumn::Sprung, k), 1.1f * totals[k] - share, 1e-2) << k;
    }
    // Without auto-update the inertias stay.
    const float yaw = rules.inertia(InertiaColumn::Sprung, 2);
    heavier.autoUpdate = false;
    // This brings the total mass to 12, which the refused edit further down has to leave in place.
    heavier.weightValue = 1.2f * 3864;
    rules.apply(heavier);
    EXPECT_FLOAT_EQ(rules.inertia(InertiaColumn::Sprung, 2), yaw);

    // A sprung weight not above 0 is refused: the masses stay, and the record keeps g x mass.
    InertiaDialogRules::Edits tooLight;
    tooLight.weight = true;
    tooLight.weightColumn = InertiaColumn::Total;
    // A total mass of 0.5 less 0.8 for the wheels would leave -0.3 for the sprung body.
    tooLight.weightValue = 0.5f * g;  // below the 0.8 of tires
    applied = rules.apply(tooLight);
    EXPECT_TRUE(applied.weightRefused);
    EXPECT_NEAR(rules.mass(InertiaColumn::Total), 1.2f * 10, 1e-3);
    const VeInertialData record = rules.record();
    EXPECT_FLOAT_EQ(record.weight, g * record.mass);

    // A typed total yaw inertia gives its sprung one; a sprung weight typed gives the total.
    InertiaDialogRules::Edits typed;
    typed.inertia[2] = true;
    typed.inertiaColumn[2] = InertiaColumn::Total;
    typed.inertiaValue[2] = 9000;
    typed.weight = true;
    typed.weightColumn = InertiaColumn::Sprung;
    typed.weightValue = 9.2f * g;
    rules.apply(typed);
    // The weight typed in the same Apply leaves the typed inertia as it is.
    EXPECT_FLOAT_EQ(rules.inertia(InertiaColumn::Total, 2), 9000);
    // A sprung mass of 9.2 and the wheels' 0.8 give 10, down from 12.
    EXPECT_NEAR(rules.mass(InertiaColumn::Total), 10, 1e-4);
    // The record holds the sprung inertia, not the total that was typed.
    EXPECT_NEAR(rules.record().inertia[2], rules.inertia(InertiaColumn::Sprung, 2), 1e-3);

    // Without gravity the weights give no mass: not editable, and a typed one changes nothing.
    InertiaDialogRules weightless(vehicle, vehicle.inertialData, BasisOffset(), 0);
    EXPECT_FALSE(weightless.weightEditable());
    EXPECT_FALSE(weightless.apply(typed).weightAccepted);
    EXPECT_FLOAT_EQ(weightless.mass(InertiaColumn::Total), 10);
    // A record of mass 0: no scaling.
    VeInertialData empty;
    // The scale factor is the new mass over the old one, and with an old mass of 0 there is no
    // such ratio.
    empty.mass = 0;
    InertiaDialogRules massless(vehicle, empty, BasisOffset(), g);
    // The copied edits had auto-update switched off above. It has to be on again here, or the
    // missing scaling would prove nothing about the zero mass.
    InertiaDialogRules::Edits first = heavier;
    first.autoUpdate = true;
    EXPECT_FALSE(massless.apply(first).scaled);
}

TEST(InertiaDialogRules, ProfileValuesOtherThanZeroOrOneGiveTheDefaults)
{
    TempDir dir;
    const std::string profile = dir.file("QEL.ini");
    EXPECT_TRUE(readInertiaDialogChoices(profile).basicView);
    EXPECT_FALSE(readInertiaDialogChoices(profile).autoUpdate);
    // Each key falls back on its own: in the last row the empty first value gives the default view
    // while the 1 of the second is still honoured. Numbers outside 0 and 1, a negative one and a
    // letter are treated alike.
    struct Case {
        const char *basic, *update;
        bool basicView, autoUpdate;
    } cases[] = {{"0", "1", false, true}, {"1", "0", true, false}, {"7", "2", true, false},
                 {"-1", "x", true, false}, {"", "1", true, true}};
    for (const Case& c : cases) {
        std::ofstream(profile) << "[VeInertiaDlg]\nBasicConfig=" << c.basic << "\nUpdateCheck=" << c.update << "\n";
        const InertiaDialogChoices choices = readInertiaDialogChoices(profile);
        EXPECT_EQ(choices.basicView, c.basicView) << c.basic;
        EXPECT_EQ(choices.autoUpdate, c.autoUpdate) << c.update;
    }
    // Both values are the opposite of the defaults, so reading them back cannot succeed by falling
    // back.
    writeInertiaDialogChoices(profile, {false, true});
    EXPECT_FALSE(readInertiaDialogChoices(profile).basicView);
    EXPECT_TRUE(readInertiaDialogChoices(profile).autoUpdate);
}

TEST(MoveCgRules, TheShiftMovesEveryCoordinateAndTheHeightFollowsDz)
{
    VehicleNode vehicle(false);
    vehicle.info.NumAxles = 2;
    for (int a = 0; a < 2; ++a)
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = vehicle.wheels[a][side];
            w.location.loc[0] = a == 0 ? 50 : -60;
            w.location.loc[1] = side == 0 ? 30 : -30;
            w.location.loc[2] = 10;
            w.tire.physical.unloadedRadius = 12;
        }
    vehicle.changeCG[0] = 2;
    vehicle.changeCG[2] = 1;
    const float front = vehicle.cgToFront.length, rear = vehicle.cgToRear.length;
    const float wheelX = vehicle.wheels[0][0].location.loc[0];
    MoveCgRules rules(vehicle, BasisOffset(), false, 386.4f);
    // With a zero offset the dialog shows the stored shift unchanged.
    EXPECT_EQ(rules.shownShift(), (std::array<float, 3> {2, 0, 1}));
    const float h = rules.shownHeight();
    // The wheel centre lies 10 below the centre of gravity and the unloaded radius adds 12, which
    // makes 22.
    EXPECT_NEAR(h, 22, 1e-3);
    // The argument is the new Dz itself, not a change: from the stored 1 to 5 is 4, so the height
    // drops from 22 to 18.
    EXPECT_FLOAT_EQ(rules.previewHeight(5), h - 4);  // Dz raised by 4
    // The comparison is strict: a value above the height is refused, one equal to it is accepted.
    EXPECT_TRUE(MoveCgRules::refusesHeight(h + 0.5f, h));
    EXPECT_FALSE(MoveCgRules::refusesHeight(h, h));

    const std::array<float, 3> shift = rules.newShift({5, 0, 1});
    EXPECT_EQ(shift, (std::array<float, 3> {5, 0, 1}));
    // The vehicle moves by the difference from the shift it still holds, 5 - 2 = 3, and
    // coordinates measured from the centre of gravity drop by that much. The new shift must
    // therefore be stored after this call; stored before it, the difference would be 0.
    MoveCgRules::moveVehicle(vehicle, shift);
    EXPECT_FLOAT_EQ(vehicle.cgToFront.length, front - 3);
    // The rear distance is a signed coordinate like the front one, so both change by -3 and the
    // vehicle keeps its length.
    EXPECT_FLOAT_EQ(vehicle.cgToRear.length, rear - 3);
    EXPECT_FLOAT_EQ(vehicle.wheels[0][0].location.loc[0], wheelX - 3);
    // The shift itself is the opener's to store.
    EXPECT_FLOAT_EQ(vehicle.changeCG[0], 2);

    // The total-mass basis: an unchanged shift gives the stored one back.
    vehicle.inertialData.mass = 10;
    // The total and the sprung centre of gravity differ only through the wheels' mass, so the
    // wheels need one before the offsets are worked out.
    for (auto& axle : vehicle.wheels)
        for (VeWheelInfo& w : axle)
            w.tire.physical.mass = 0.2f;
    float offsets[3];
    cgBasisOffsets(vehicle, 386.4f, offsets);
    // The offsets just computed are also stored as the starting total-mass position, so that the
    // dialog's shown shift and the stored one describe the same unmoved state.
    for (int k = 0; k < 3; ++k)
        vehicle.initialTotalCG[k] = offsets[k];
    vehicle.changeCG[0] = 2;
    vehicle.changeCG[1] = 0;
    vehicle.changeCG[2] = 1;
    const BasisOffset total(offsets[0], offsets[1], offsets[2]);
    MoveCgRules totalRules(vehicle, total, true, 386.4f);
    const std::array<float, 3> same = totalRules.newShift(totalRules.shownShift());
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(same[k], vehicle.changeCG[k], 1e-3) << k;
    // The height is compared without its sign, and on the total-mass basis it is smaller by the
    // vertical offset between the two centres of gravity.
    EXPECT_NEAR(totalRules.shownHeight(), std::fabs(vehicle.computeCGHeight()) - offsets[2], 1e-4);
}

TEST(HandlingFigures, TheShippedSedan)
{
    // The sections are registered before the case file is made and loaded, since the vehicles are
    // fetched from it below through their manager.
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    ScopedGravity gravity;
    CaseFile database(true);
    ASSERT_TRUE(database.load(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB", true));
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    VehicleNode* sedan = nullptr;
    // The loop does not stop at a match, so with two vehicles of this style the last one would be
    // used.
    for (int i = 0; i < vehicles->count(); ++i)
        if (std::string(vehicles->vehicleAt(i)->info.description.Style) == "4-Door Sedan")
            sedan = vehicles->vehicleAt(i);
    ASSERT_NE(sedan, nullptr);
    ASSERT_EQ(VehicleMenuRules::refusalKey(*sedan, VehicleMenuCommand::Handling), "");
    sedan->computeSteadyStateHandling();
    EXPECT_NEAR(sedan->handling.weightDist, 0.602f, 0.006f);
    // The two axle loads add up to 3300, and 1986 / 3300 = 0.602 is the distribution checked
    // above. The tolerances are one per cent of each figure.
    EXPECT_NEAR(sedan->handling.tireLoad[0], 1986, 19.86f);
    EXPECT_NEAR(sedan->handling.tireLoad[1], 1314, 13.14f);
    // The same figures at a second opening.
    const VeSteadyStateHandling first = sedan->handling;
    sedan->computeSteadyStateHandling();
    // A byte comparison covers the whole record, not just the figures checked above, so a value
    // that adds up from one computation to the next shows here.
    EXPECT_EQ(std::memcmp(&first, &sedan->handling, sizeof first), 0);
}
