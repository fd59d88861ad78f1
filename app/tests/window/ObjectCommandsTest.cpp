// The object commands in the running application with a recording dialog layer: Add New and
// Add Previous, information edits with their recalculation marks, copy and delete, the object
// combo, and the clicks (synthetic pick paths and a real click on a vehicle).
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/api/ShellServices.h"
#include "app/commands/ObjectCommands.h"
#include "app/tests/RecordingDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/tests/VehicleTestSupport.h"

#include <Inventor/SoPath.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QAction>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Runs the whole application with a recording dialog layer in place of the view's real dialogs, so
// a command runs to its end without waiting for a user. A test first sets a handler that fills in
// the request and returns true for OK, then triggers the command. It reads the outcome from the
// recorded calls, the managers of the open case, the object combo and the recorded messages. With
// no handler set, the information dialogs answer as if cancelled.
class ObjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // frame, the view and the document without checking them.
        ASSERT_TRUE(running->started);
        auto fake = std::make_unique<RecordingDialogs>();
        // The plain pointer is taken before the move empties the unique_ptr. It is good only while
        // the view keeps these dialogs, so not after running is reset.
        dialogs = fake.get();
        running->view()->replaceDialogs(std::move(fake));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the application or its document may not be
        // there. Clearing the modified mark keeps the shutdown from raising the save question,
        // which would find no answer queued.
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
    }

    // Goes through the frame's QAction, as a menu or button does. Qt ignores a trigger on a
    // disabled action, so a command that is wrongly disabled shows up as a missing effect.
    void command(int id) { running->frame()->action(id)->trigger(); }

    // An event of the case with the one vehicle.
    CalcNode* addEventOfVehicle(const char* name, int32_t vehicleId)
    {
        // The tests go on using the returned pointer after addEvent and never delete the event
        // themselves.
        auto* event = new CalcNode(&events());
        std::strcpy(event->eventName, name);
        event->info.numVehicles = 1;
        event->info.vehicleIds[0] = vehicleId;
        // The vehicle is entered twice, in the id list of the event's info and as the first object
        // entry of its header, and the two must agree. The entry is zeroed before its head id is
        // set, so its other fields hold no leftovers.
        event->header.numObjectEntries = 1;
        std::memset(&event->header.objectEntries[0], 0, sizeof(CalcObjectEntry));
        event->header.objectEntries[0].headId = vehicleId;
        events().addEvent(event);
        return event;
    }

    // Where the middle of the node named so is drawn in the view's drawing area.
    QPoint screenPointOfNamed(const char* name) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName(name);
        // Makes the search enter children that a normal traversal skips, such as those below a
        // switch that is off. With FIRST the search then stops at the first node of that name.
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::FIRST);
        search.apply(viewer->getSceneGraph());
        SoPath* path = search.getPath();
        // No node of that name: (-1, -1) lies outside any widget's rectangle, so the caller's
        // check with contains() fails instead of a click going astray.
        if (!path)
            return QPoint(-1, -1);
        const SbViewportRegion& region = viewer->getViewportRegion();
        SoGetBoundingBoxAction box(region);
        // Applied to the path and not to the node alone, the action gathers the transformations
        // above the node, so the centre comes out in world coordinates, as the projection needs
        // it.
        box.apply(path);
        const SbVec3f center = box.getXfBoundingBox().getCenter();
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(center, screen);
        const SbVec2s size = region.getViewportSizePixels();
        // The projection gives 0 to 1 with the origin at the lower left, while Qt counts pixels
        // down from the top; hence 1 - y. In an area of 800 by 600, (0.5, 0.75) becomes pixel
        // (400, 150).
        return QPoint(static_cast<int>(screen[0] * size[0]), static_cast<int>((1.0f - screen[1]) * size[1]));
    }
    CVELDRADoc& document() const { return *running->document(); }
    VehicleManager& vehicles() const { return *document().caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    HumanManager& humans() const { return *document().caseFile().sectionAs<HumanManager>(CaseSection::Humans); }
    CalcManager& events() const { return *document().caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    QComboBox* combo() const { return running->frame()->toolBar()->objectCombo(); }

    // The catalogue's vehicle of a type with that many axles; its summary's key.
    const VdbVehicleSummary* databaseVehicle(int32_t type) const
    {
        // Only the type is compared and the first match in catalogue order wins. A test that
        // depends on the number of axles checks it on the result.
        for (const VdbVehicleSummary& summary : theVdbCatalog()->vehicles())
            if (summary.info.description.Type == type)
                return &summary;
        // Null when the catalogue has no vehicle of the type; callers assert on it before they use
        // the summary.
        return nullptr;
    }
    static void chooseVehicle(VehicleInfoRequest& request, const VdbVehicleSummary& summary)
    {
        // Fills in the key by which the vehicle is looked up in the database, as a user's choice
        // in the dialog would. The name and the number of axles in request.info are left to the
        // handler.
        request.type = summary.info.description.Type;
        request.make = summary.info.description.Make;
        request.model = summary.info.description.Model;
        request.year = summary.info.description.Year;
        request.style = summary.info.description.Style;
        request.databaseFile = databaseFileName(summary.databasePath);
    }

    // Order matters: members are built from the top and destroyed from the bottom, so the
    // environment and the message recorder exist before the application starts and outlast it.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    RecordingDialogs* dialogs = nullptr;
};

// A path from the root through the vehicle's kit to a part named as given.
SoPath* pathToNamedPart(SoNode* root, SoNode* kit, const char* name, SoNode* tail = nullptr)
{
    // The part is put in the path but never added to the kit as a child, so the scene stays as it
    // was. Without a tail given, a cube stands for the part.
    auto* part = tail ? tail : new SoCube;
    part->setName(name);
    SoPath* path = new SoPath(root);
    // The reference taken here passes to the caller, who must unref the path. The path holds its
    // nodes, so a cube made here goes with it.
    path->ref();
    path->append(kit);
    path->append(part);
    return path;
}

// Hands paths made by hand straight to the click handler, with no mouse or picking involved, so
// what is tested is the way from the part's name to the editor.
TEST_F(ObjectCommandsTest, ClicksOpenTheEditorOfThePartsName)
{
    command(cmd::ModeVehicle);
    VehicleNode* vehicle = apptest::addDatabaseVehicle(document(), 0, "Blue car");
    ASSERT_NE(vehicle, nullptr);
    // The vehicle was put into the case directly and not by a command, so the test makes it the
    // current one itself.
    vehicles().setCurrentId(vehicle->id());
    SoNode* root = running->view()->selectionRoot();
    struct Case {
        const char* name;
        std::vector<std::string> calls;
    };
    // A wheel's name carries its axle and side: "wheel2l" is recorded as "wheel 2l". The editors
    // answer Cancel in this round, so no brake dialog follows the wheel's. The last two names, an
    // unknown one and an empty one, must open nothing.
    const std::vector<Case> cases = {
        {"front", {"cgExtent front"}},
        {"back", {"cgExtent back"}},
        {"leftside", {"cgExtent leftside"}},
        {"rightside", {"cgExtent rightside"}},
        {"top", {"cgExtent top"}},
        {"bottom", {"cgExtent bottom"}},
        {"cg_sprung", {"vehicleCG cg_sprung"}},
        {"cg_total", {"vehicleCG cg_total"}},
        {"wheel2l", {"wheel 2l"}},
        {"engine", {"drivetrain"}},
        {"brake", {"brakeSystemPressure"}},
        {"steeringWheel", {"steeringSystem"}},
        {"unknownPart", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The record grows from call to call; without clearing it, each comparison would also see
        // the calls of the cases before.
        dialogs->calls.clear();
        SoPath* path = pathToNamedPart(root, reinterpret_cast<SoNode*>(vehicle->kit.get()), c.name);
        running->view()->objectCommands().onClickVehCG(path);
        path->unref();
        EXPECT_EQ(dialogs->lines(), c.calls) << c.name;
    }
    // "wheel1r" accepted ("Brake..."): the brakes of axle 1, right side, follow (the full dialog
    // or, with the event's two-dimensional model, its own); only their OK changes the case and
    // marks the events that use the vehicle.
    CalcNode* event = addEventOfVehicle("Crossing", vehicle->id());
    dialogs->clickEditorsAccept = true;
    running->frame()->setStatusText("Before the click");
    // The view takes its two- or three-dimensional mode from the current event, so the event must
    // be current before the loop changes its header.
    events().setCurrentId(event->id());
    for (int threeD : {1, 0}) {
        // The constant is divided by 4 to index the header's words; setWord, used in the next
        // test, takes it undivided.
        event->header.words[CALC_HEADER::isThreeDimensional / 4] = threeD;
        ASSERT_EQ(running->view()->threeDMode(), threeD);
        // The part's name counts axles from 1, the brake dialog from 0, and the right side is 0:
        // "wheel1r" gives "0 0".
        const std::string brakeCall = threeD ? "brakeAssembly 0 0" : "brakeAssembly2D 0 0";
        for (bool brakeOk : {false, true}) {
            dialogs->brakeAccept = brakeOk;
            dialogs->calls.clear();
            // Both marks go back to 0 in each round, so a 1 afterwards can come only from this
            // click, and a cancelled brake dialog must leave them at 0 although the wheel editor
            // before it was accepted.
            document().setModified(0);
            event->needsRecalc = 0;
            SoPath* path = pathToNamedPart(root, reinterpret_cast<SoNode*>(vehicle->kit.get()), "wheel1r");
            running->view()->objectCommands().onClickVehCG(path);
            path->unref();
            EXPECT_EQ(dialogs->lines(), (std::vector<std::string> {"wheel 1r", brakeCall}));
            EXPECT_EQ(document().modified(), brakeOk ? 1 : 0);
            EXPECT_EQ(event->needsRecalc, brakeOk ? 1 : 0);
            // Whatever the dialogs' answers, the status text from before the click must stand
            // again afterwards.
            EXPECT_EQ(running->frame()->getStatusText(), "Before the click");
        }
    }
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyWheelBrakes"));
    // An accepted extent dialog marks the events that use the vehicle.
    event->needsRecalc = 0;
    SoPath* path = pathToNamedPart(root, reinterpret_cast<SoNode*>(vehicle->kit.get()), "front");
    running->view()->objectCommands().onClickVehCG(path);
    path->unref();
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleFrontCgStiff"));
}

TEST_F(ObjectCommandsTest, TheViewsVehicleModelFollowsTheCurrentEventForEveryFolder)
{
    command(cmd::ModeVehicle);
    VehicleNode* vehicle = apptest::addDatabaseVehicle(document(), 0, "Blue car");
    ASSERT_NE(vehicle, nullptr);
    ShellServices& shell = running->view()->shellServices();
    // With no event in the case the view counts as three-dimensional. The dialogs' mode is
    // numbered differently: 2 goes with a threeDMode of 1, and 1 with a threeDMode of 0.
    EXPECT_EQ(shell.threeDMode(), 1);
    EXPECT_EQ(shell.vehicleDialogMode(), 2);
    CalcNode* planar = addEventOfVehicle("Planar", vehicle->id());
    planar->header.setWord(CALC_HEADER::isThreeDimensional, 0);
    CalcNode* spatial = addEventOfVehicle("Spatial", vehicle->id());
    spatial->header.setWord(CALC_HEADER::isThreeDimensional, 1);
    events().setCurrentId(planar->id());
    EXPECT_EQ(running->view()->threeDMode(), 0);
    // The shell reference was taken before either event existed, so it must answer from the event
    // that is current at the moment of the call.
    EXPECT_EQ(shell.threeDMode(), 0);
    EXPECT_EQ(shell.vehicleDialogMode(), 1);
    events().setCurrentId(spatial->id());
    EXPECT_EQ(shell.threeDMode(), 1);
    EXPECT_EQ(shell.vehicleDialogMode(), 2);
}

TEST_F(ObjectCommandsTest, AddNewVehicleFromTheDatabaseWithAnAddedAxle)
{
    command(cmd::ModeVehicle);
    const VdbVehicleSummary* car = databaseVehicle(0);
    ASSERT_NE(car, nullptr);
    // The test rests on a car with two axles: only then does asking for three make the program add
    // one.
    ASSERT_EQ(car->info.NumAxles, 2);
    dialogs->onVehicleInfo = [&](VehicleInfoRequest& request) {
        chooseVehicle(request, *car);
        std::strcpy(request.info->name, "Long car");
        request.info->NumAxles = 3;
        return true;
    };
    command(cmd::AddNewObject);
    ASSERT_EQ(vehicles().count(), 1);
    VehicleNode* added = vehicles().vehicleAt(0);
    EXPECT_EQ(added->getName(), "Long car");
    EXPECT_EQ(added->info.NumAxles, 3);
    EXPECT_TRUE(added->createdInCase);
    // The added axle takes its place from the one before it, 51.5 lower in x: with the second axle
    // at -50 the third lies at -101.5.
    EXPECT_FLOAT_EQ(added->wheels[2][0].location.loc[0], added->wheels[1][0].location.loc[0] - 51.5f);
    // The light records name the vehicle they belong to, so they must carry the id the new vehicle
    // got in this case.
    EXPECT_EQ(added->lights.ownerId, added->id());
    EXPECT_EQ(combo()->currentText(), "Long car");
    // The combo keeps the object's id as the item's data. Code that needs the object goes by this
    // id and not by the row.
    EXPECT_EQ(combo()->currentData().toInt(), added->id());
    ASSERT_EQ(running->view()->objectSceneKit()->numChildren(), 1);
    EXPECT_EQ(running->view()->objectSceneKit()->child(0), reinterpret_cast<SoNode*>(added->kit.get()));
    EXPECT_EQ(document().modified(), 1);
    EXPECT_EQ(running->view()->objectCommands().installedPickCallback(), ObjectCommands::PickCallback::Vehicle);

    // Cancel adds nothing; a key the database lacks says so and adds nothing.
    dialogs->onVehicleInfo = nullptr;
    command(cmd::AddNewObject);
    EXPECT_EQ(vehicles().count(), 1);
    dialogs->onVehicleInfo = [&](VehicleInfoRequest& request) {
        chooseVehicle(request, *car);
        // Set after chooseVehicle, which would otherwise overwrite it. The rest of the key stays
        // valid, so the lookup fails on the make alone.
        request.make = "No such make";
        return true;
    };
    command(cmd::AddNewObject);
    EXPECT_EQ(vehicles().count(), 1);
    EXPECT_EQ(messages.lastText(), languageText("ErVehFailedGetVehicleMsg"));
}

TEST_F(ObjectCommandsTest, InformationEditsMarkTheEventsOnOkOnly)
{
    command(cmd::ModeVehicle);
    VehicleNode* vehicle = apptest::addDatabaseVehicle(document(), 0, "Sedan");
    ASSERT_NE(vehicle, nullptr);
    // The vehicle was added without a command, so the mode command is given again: entering the
    // mode fills the object combo from the case.
    command(cmd::ModeVehicle);
    CalcNode* event = addEventOfVehicle("Run-off", vehicle->id());
    // Cancel marks nothing.
    command(cmd::ObjectInfo);
    EXPECT_EQ(dialogs->lines().back(), "vehicleInfo edit");
    EXPECT_EQ(event->needsRecalc, 0);
    // OK with a new name only: renamed, the same records and kit kind; the event is marked.
    dialogs->onVehicleInfo = [&](VehicleInfoRequest& request) {
        std::strcpy(request.info->name, "Renamed sedan");
        return true;
    };
    command(cmd::ObjectInfo);
    // The id outlives the edit. Looking the vehicle up by it keeps the check valid even if an
    // accepted edit puts a new node in place of the old one.
    EXPECT_EQ(vehicles().findVehicle(vehicle->id())->getName(), "Renamed sedan");
    EXPECT_EQ(combo()->currentText(), "Renamed sedan");
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyVehicleInfo"));
    // A vehicle of a calculated event can only be renamed: its events are not marked.
    event->needsRecalc = 0;
    // The reason left by the edit before is cleared as well; otherwise the last check would find
    // the old text and fail although nothing was marked.
    std::strcpy(event->dirtyReason, "");
    event->calculated = 1;
    bool locked = false;
    dialogs->onVehicleInfo = [&](VehicleInfoRequest& request) {
        // The request exists only during the dialog call, so its lock flag is copied out here and
        // checked after the command.
        locked = request.inCalculatedEvent;
        std::strcpy(request.info->name, "Sedan of the run");
        return true;
    };
    command(cmd::ObjectInfo);
    EXPECT_TRUE(locked);
    EXPECT_EQ(vehicles().findVehicle(vehicle->id())->getName(), "Sedan of the run");
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(std::string(event->dirtyReason), "");
}

TEST_F(ObjectCommandsTest, CopyAndDeleteOfHumans)
{
    command(cmd::ModeHuman);
    ASSERT_NE(apptest::addDatabaseHuman(document(), 0, "Anna"), nullptr);
    ASSERT_NE(apptest::addDatabaseHuman(document(), 1, "Bob"), nullptr);
    ASSERT_NE(apptest::addDatabaseHuman(document(), 2, "Carl"), nullptr);
    command(cmd::ModeHuman);
    ASSERT_EQ(combo()->count(), 3);
    // Copy: the proposal, then a name in other letter case is refused, a new one accepted.
    combo()->setCurrentIndex(1);
    dialogs->onCopyObjectName = [](std::string& name) {
        // The name comes in holding the proposal and goes out as the user's choice. "BOB" clashes
        // with "Bob" because names are compared without regard to letter case.
        name = "BOB";
        return true;
    };
    command(cmd::EditCopy);
    EXPECT_EQ(dialogs->lines().back(), "copyObjectName 1 " + languageText("CopyOfLbl") + "Bob");
    EXPECT_EQ(humans().count(), 3);
    dialogs->onCopyObjectName = [](std::string& name) {
        name = "Bob twin";
        return true;
    };
    command(cmd::EditCopy);
    ASSERT_EQ(humans().count(), 4);
    // The copy goes to the end of the list, so with three humans before it is found at index 3,
    // and it becomes the current object.
    EXPECT_EQ(humans().humanAt(3)->getName(), "Bob twin");
    EXPECT_TRUE(humans().humanAt(3)->createdHere());
    EXPECT_EQ(combo()->currentText(), "Bob twin");

    // Deleting one that is not the first makes the first current.
    combo()->setCurrentIndex(2);
    // The id is noted before the deletion, since the row goes with the human. The rows are Anna,
    // Bob, Carl and Bob twin, so row 2 is Carl.
    const int32_t carl = combo()->currentData().toInt();
    // The question is asked inside the command, so its answer must be queued before the command is
    // triggered.
    messages.answerNext(MsgAnswer::Yes);
    command(cmd::EditDelete);
    EXPECT_EQ(humans().findHuman(carl), nullptr);
    EXPECT_EQ(combo()->count(), 3);
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(humans().currentId(), combo()->itemData(0).toInt());
    // No keeps everything.
    messages.answerNext(MsgAnswer::No);
    command(cmd::EditDelete);
    EXPECT_EQ(humans().count(), 3);
}

TEST_F(ObjectCommandsTest, AddPreviousReadsOldFilesAndRefusesDamagedOnes)
{
    command(cmd::ModeVehicle);
    // Reading an object from an older file must not leave the open case with that file's version,
    // so the version is noted here and compared after a good and after a damaged read.
    const int32_t openVersion = document().caseFile().fileVersion();
    // A file of version 8.7: its vehicle is in the old raw image.
    VehicleNode source(false);
    source.setId(kKindBaseVE | 3);
    source.setName("Old truck");
    source.info.NumAxles = 2;
    source.inertialData.mass = 20;
    // Builds a minimal file: a text block of zeros that begins with the version, then the raw
    // vehicle image right behind it. The 11 bytes copied are the text without its terminator,
    // which the zeros supply.
    std::vector<char> bytes(CaseFile::kTextBlock, '\0');
    std::memcpy(bytes.data(), "Version 8.7", 11);
    // The version is passed as a whole number, 87 for 8.7, and must match the text at the start of
    // the file, as the image's layout depends on it.
    const std::vector<char> image = rawVehicleImage(source, 87);
    bytes.insert(bytes.end(), image.begin(), image.end());
    const std::string oldFile = environment.file("old.qel");
    apptest::writeBytes(oldFile, bytes);
    dialogs->onPickObject = [&](PickedObject& picked) {
        picked.filePath = oldFile;
        picked.objectName = "Old truck";
        // The image was appended directly after the text block, so the block's size is also the
        // object's offset.
        picked.objectOffset = CaseFile::kTextBlock;
        return true;
    };
    command(cmd::AddPreviousObject);
    ASSERT_EQ(vehicles().count(), 1) << messages.lastText();
    EXPECT_EQ(vehicles().vehicleAt(0)->getName(), "Old truck");
    // Unlike a vehicle from Add New, one taken from another file does not count as created in this
    // case.
    EXPECT_FALSE(vehicles().vehicleAt(0)->createdInCase);
    EXPECT_EQ(document().caseFile().fileVersion(), openVersion);
    EXPECT_EQ(combo()->currentText(), "Old truck");
    // The same name again: refused.
    command(cmd::AddPreviousObject);
    EXPECT_EQ(vehicles().count(), 1);
    EXPECT_EQ(messages.lastText(), languageText("ErVehNameExistingMsg"));

    // A damaged file: a message, nothing added, the version back.
    bytes.resize(CaseFile::kTextBlock + 40);
    apptest::writeBytes(oldFile, bytes);
    dialogs->onPickObject = [&](PickedObject& picked) {
        picked.filePath = oldFile;
        // A name not yet in the case: with "Old truck" the command would stop at the name check
        // and the damaged image would not be tested. The file still has its whole text block but
        // just 40 bytes of the image.
        picked.objectName = "Broken";
        picked.objectOffset = CaseFile::kTextBlock;
        return true;
    };
    // Clears the refusal of the existing name, so the text checked below can come only from the
    // damaged file.
    messages.clear();
    command(cmd::AddPreviousObject);
    EXPECT_EQ(vehicles().count(), 1);
    EXPECT_EQ(messages.lastText(), languageText("ErVehBadFileReadMsg"));
    EXPECT_EQ(document().caseFile().fileVersion(), openVersion);
    // An offset past the end of the file, and a file that is not there.
    dialogs->onPickObject = [&](PickedObject& picked) {
        picked.filePath = oldFile;
        picked.objectName = "Far";
        // 1 << 30 is 1,073,741,824, far beyond a file that now holds the text block and 40 bytes.
        picked.objectOffset = 1 << 30;
        return true;
    };
    command(cmd::AddPreviousObject);
    EXPECT_EQ(vehicles().count(), 1);
    dialogs->onPickObject = [&](PickedObject& picked) {
        picked.filePath = environment.file("gone.qel");
        picked.objectName = "Gone";
        return true;
    };
    command(cmd::AddPreviousObject);
    EXPECT_EQ(vehicles().count(), 1);
}

TEST_F(ObjectCommandsTest, ANewEnvironmentCancelledLeavesTheOldOne)
{
    command(cmd::ModeEnvironment);
    apptest::setEnvironmentGeometry(document(), std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Old place");
    command(cmd::ModeEnvironment);
    EnvironmentModel* before = running->view()->environmentModel();
    // No to the question: nothing happens.
    messages.answerNext(MsgAnswer::No);
    command(cmd::AddNewObject);
    // The question comes before the dialog: after No the information dialog must not have been
    // opened at all.
    EXPECT_EQ(dialogs->calls.size(), 0u);
    // Yes, then Cancel: the same environment as before.
    messages.answerNext(MsgAnswer::Yes);
    command(cmd::AddNewObject);
    // Comparing the whole record, and not its last line, also shows that the refused attempt left
    // no call behind.
    EXPECT_EQ(dialogs->lines(), (std::vector<std::string> {"environmentInfo new"}));
    // The address is compared, not just the content: after Cancel the very same model must still
    // be in place.
    EXPECT_EQ(running->view()->environmentModel(), before);
    EXPECT_STREQ(before->info().name, "Old place");
    EXPECT_EQ(combo()->currentText(), "Old place");
    // Yes and OK: the new one, dated today.
    dialogs->onEnvironmentInfo = [](EnInfo& info, bool&, bool&) {
        std::strcpy(info.name, "New place");
        return true;
    };
    messages.answerNext(MsgAnswer::Yes);
    command(cmd::AddNewObject);
    EnvironmentModel* after = running->view()->environmentModel();
    EXPECT_STREQ(after->info().name, "New place");
    // Only the length of the date is checked, so the test does not depend on the day it runs.
    EXPECT_EQ(std::string(after->info().date).size(), 8u);
    EXPECT_EQ(combo()->currentText(), "New place");
}

// Information on the environment: an OK that changed nothing leaves the case and its events
// as they were; one that changed the record marks them.
TEST_F(ObjectCommandsTest, AnEnvironmentOkMarksTheEventsOnlyWhenItChangedTheEnvironment)
{
    command(cmd::ModeEnvironment);
    apptest::setEnvironmentGeometry(document(), std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Old place");
    command(cmd::ModeEnvironment);
    // The case has no vehicle here, so the id is 0. The test needs just some event that an
    // environment change can mark.
    CalcNode* event = addEventOfVehicle("Crossing", 0);
    event->needsRecalc = 0;
    document().setModified(0);
    // OK without touching the record: the answer alone must not count as a change.
    dialogs->onEnvironmentInfo = [](EnInfo&, bool&, bool&) { return true; };
    command(cmd::ObjectInfo);
    ASSERT_EQ(dialogs->lines().back(), "environmentInfo edit");
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(document().modified(), 0);
    dialogs->onEnvironmentInfo = [](EnInfo& info, bool&, bool&) {
        // Any difference in the record will do; one more unit of gravity is enough to mark both
        // the event and the case.
        info.physical.gravity += 1.0f;
        return true;
    };
    command(cmd::ObjectInfo);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(document().modified(), 1);
}

TEST_F(ObjectCommandsTest, AClickOnTheVehicleInTheViewReachesItsCallback)
{
    const VdbVehicleSummary* car = databaseVehicle(0);
    ASSERT_NE(car, nullptr);
    command(cmd::ModeVehicle);
    dialogs->onVehicleInfo = [&](VehicleInfoRequest& request) {
        chooseVehicle(request, *car);
        std::strcpy(request.info->name, "Clicked car");
        return true;
    };
    command(cmd::AddNewObject);
    ASSERT_EQ(vehicles().count(), 1);
    running->placeForPictures();
    // The camera and the window size must be final before the click point is worked out, because
    // the projection depends on both.
    running->view()->viewer()->viewAll();
    running->settledPicture("vehicle-added");
    // A click on the sphere at the top of the body picks a path through the vehicle's kit
    // and opens the editor of the distance from the CG to the top.
    SoPath* picked = nullptr;
    SoSelection* root = running->view()->selectionRoot();
    // Captures nothing, so it converts to the plain function pointer Inventor expects, and its
    // result goes through the data pointer. The path handed in belongs to the selection, so a copy
    // is kept and given a reference. Later selections leave the first one in place.
    auto noteSelection = [](void* data, SoPath* path) {
        SoPath** slot = static_cast<SoPath**>(data);
        if (!*slot) {
            *slot = path->copy();
            (*slot)->ref();
        }
    };
    root->addSelectionCallback(noteSelection, &picked);
    // In viewing mode the examiner viewer uses the mouse to turn the camera; switched off, it
    // passes clicks on to the scene, where the selection node picks.
    running->view()->viewer()->setViewing(FALSE);
    QWidget* area = running->view()->viewer()->getGLWidget();
    const QPoint top = screenPointOfNamed("top");
    // Also catches the (-1, -1) given when no node is named "top".
    ASSERT_TRUE(area->rect().contains(top)) << top.x() << "," << top.y();
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, top);
    apptest::waitFor([&] { return picked != nullptr; }, 5000);
    // Removed before the assertion below can leave the test: the callback writes to the local
    // variable picked, which would then be gone. The function and the data must be the same pair
    // that was added.
    root->removeSelectionCallback(noteSelection, &picked);
    ASSERT_NE(picked, nullptr);
    EXPECT_TRUE(picked->containsNode(reinterpret_cast<SoNode*>(vehicles().vehicleAt(0)->kit.get())));
    // Gives back the reference taken in the callback; it was the copy's only one here, so the path
    // is freed.
    picked->unref();
    EXPECT_EQ(dialogs->lines().back(), "cgExtent top");
    // A click beside the vehicle picks nothing and opens nothing.
    const size_t before = dialogs->calls.size();
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // That nothing happens cannot be waited for as a condition, so the event loop runs for a fixed
    // 100 ms, in which a wrongly opened editor would show up in the record.
    QTest::qWait(100);
    EXPECT_EQ(dialogs->calls.size(), before);
}

}  // namespace
