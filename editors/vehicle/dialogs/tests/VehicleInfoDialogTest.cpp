// The vehicle information and save dialogs on the offscreen platform, opened through the layer
// over a fake shell: what OK hands back, the name refused with the focus in its box, Save As into
// the user database with its overwrite question, and Delete ending the dialog as Cancel.
#include "app/api/tests/FakeShellServices.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/CVeSaveAsDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "editors/vehicle/tests/VehicleEditorTestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/tests/OffscreenApplication.h"
#include "model/UserVehicleDatabase.h"
#include "platform/tests/FileBytes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the dialogs as a user would, with key strokes, clicks and list choices, and then checks
// the record, the request and the database files. Each test first arms whenShown() and then calls
// ask(), because ask() does not return until the dialog has ended; the armed action runs in the
// meantime and has to finish with a button that closes the dialog. A dialog opened from another
// one is armed the same way, from within the outer action. The fixture supplies a folder of small
// databases, one vehicle whose name is taken, and a recorder that answers and keeps the message
// boxes.
[[maybe_unused]] ::testing::Environment* const g_qtEnvironment =
    testsupport::OffscreenApplication::install("editors_vehicle_dialogs_tests", {true, {}});

using vehicleeditortest::DatabaseFolder;
using List = VehicleInfoRules::List;

// Runs the action on the next modal dialog of the type once it shows.
template <typename T>
void whenShown(std::function<void(T*)> action)
{
    // On the heap, since the timer has to outlive this function, which returns before the dialog
    // is opened.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // The cast gives null while a modal dialog of another type is on top, so a wait for an
        // inner dialog can be armed while the outer one is still showing.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the action runs: the action may open a further modal dialog, whose event
        // loop would otherwise let this timer fire again and run the action twice. The timer is in
        // its own signal here, hence deleteLater() and not delete.
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

void chooseText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // A failed ASSERT leaves this helper only; the calling action goes on with its next step.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so it is sent
    // by hand for the code that listens to it.
    Q_EMIT combo->activated(index);
}

void press(QWidget* dialog, int id)
{
    auto* button = findControl<QPushButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    // A click on a disabled button does nothing and would leave the modal dialog waiting, so the
    // state is reported first.
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QLineEdit* edit, const QString& text)
{
    // Real key events go through the limits of the box and emit textEdited(), which setText() does
    // not. Delete comes first, so that an empty text also leaves an empty box.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

class VehicleInfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first number is the vehicle type, and 1 is the one listed as "Pickup". Acme has a
        // vehicle of type 1 only, so the tests choose the type before the make.
        folder.write("generic.DB", {
            {0, "Generic", "Generic", "Generic", "4-Door Sedan", "", 2, 1, 1, 2},
            {1, "Generic", "Generic", "Generic", "Crew Cab Pickup", "", 2, 1, 1, 6},
        });
        folder.write("acme.db", {{1, "Acme", "Hauler", "2001", "Crew Cab", "Acme Hauler", 2, 1, 1, 2}});
        // Has to follow the writing of the files; tests that write another database call it again.
        folder.index();
        auto existing = std::make_unique<VehicleNode>(true);
        existing->setName("Striking car");
        // The manager owns the node from here on, and the id is kept for the test that edits this
        // vehicle.
        existingId = vehicles.addNode(std::move(existing));
        shell.vehicles = &vehicles;
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
    }

    bool ask(VehicleInfoRequest& request)
    {
        // The request goes in by reference and carries the chosen key back; the result is true for
        // OK and false for Cancel.
        return shell.registry.ask(&VehicleInfoDialog::vehicleInfo, nullptr, request);
    }

    DatabaseFolder folder;
    MessageRecorder messages;
    VehicleManager vehicles;
    int32_t existingId = 0;
    // Declared last and so destroyed first, while the vehicle manager it points to still exists.
    apitest::FakeShellServices shell;
};

}  // namespace

// Every list is as wide as its longest item, also once the lists below a choice are filled anew.
TEST_F(VehicleInfoDialogTest, EveryListShowsItsItemsWhole)
{
    // A model name far longer than those of SetUp(), under type 0, so that it can be chosen
    // without touching the type list.
    folder.write("templates.db", {{0, "Generic", "Generic Template Long Model", "Generic", "2-Axle Car", "",
                                   2, 1, 1, 2}});
    folder.index();
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    whenShown<CVeInfoDlg>([](CVeInfoDlg* dialog) {
        chooseText(dialog->combo(List::Model), QStringLiteral("Generic Template Long Model"));
        // The layouts settle in a few rounds of posted layout requests.
        QComboBox* model = dialog->combo(List::Model);
        const int wanted = model->fontMetrics().horizontalAdvance(model->currentText());
        // Ends as soon as the box is wider than its text. The limit of 20 rounds lets a box that
        // never grows fail at the check below and not hang the test.
        for (int round = 0; round < 20 && model->width() <= wanted; ++round)
            QApplication::processEvents();
        for (List list : {List::Type, List::Make, List::Model, List::Year, List::Style, List::Database}) {
            QComboBox* combo = dialog->combo(list);
            const int text = combo->fontMetrics().horizontalAdvance(combo->currentText());
            // Strictly wider, because the frame and the arrow of the box need room beside the
            // text.
            EXPECT_GT(combo->width(), text) << combo->currentText().toStdString();
        }
        press(dialog, kIdCancel);
    });
    EXPECT_FALSE(ask(request));
}

TEST_F(VehicleInfoDialogTest, OkHandsBackTheKeyLayoutAndName)
{
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    whenShown<CVeInfoDlg>([](CVeInfoDlg* dialog) {
        // The lists are worked from the top down, as a choice refills those below it. The name is
        // typed after the make, because choosing the make puts "Acme Hauler" into the name box.
        chooseText(dialog->combo(List::Type), QStringLiteral("Pickup"));
        chooseText(dialog->combo(List::Make), QStringLiteral("Acme"));
        EXPECT_EQ(dialog->control<QLineEdit>(CVeInfoDlg::IDC_NAME)->text(), QStringLiteral("Acme Hauler"));
        retype(dialog->control<QLineEdit>(CVeInfoDlg::IDC_NAME), QStringLiteral("Hauler of the case"));
        // The drive entry chosen next names axle 3, so the axle count is set to three first.
        chooseText(dialog->combo(List::Axles), QStringLiteral("Three"));
        chooseText(dialog->combo(List::Drive), QStringLiteral("Axles 2 and 3"));
        EXPECT_FALSE(dialog->control(CVeInfoDlg::IDC_WIZARD)->isEnabled());
        // The vehicle shown comes from acme.db; Delete is for vehicles of the user database.
        EXPECT_FALSE(dialog->control(CVeInfoDlg::IDC_DELETE)->isEnabled());
        press(dialog, kIdOk);
    });
    ASSERT_TRUE(ask(request)) << messages.lastText();
    EXPECT_STREQ(working.name, "Hauler of the case");
    EXPECT_EQ(working.NumAxles, 3);
    // The record holds a code for the driven axles and not an axle number: "Axles 2 and 3" comes
    // back as 5.
    EXPECT_EQ(working.DriveAxle, 5);
    EXPECT_EQ(working.description.Type, 1);
    EXPECT_EQ(request.type, 1);
    EXPECT_EQ(request.make, "Acme");
    EXPECT_EQ(request.model, "Hauler");
    EXPECT_EQ(request.year, "2001");
    EXPECT_EQ(request.style, "Crew Cab");
    EXPECT_EQ(request.databaseFile, "acme.db");
    EXPECT_TRUE(messages.texts().empty());

    // Cancel hands back nothing.
    VeInfo untouched;
    VehicleInfoRequest cancelled;
    cancelled.info = &untouched;
    whenShown<CVeInfoDlg>([](CVeInfoDlg* dialog) { press(dialog, kIdCancel); });
    EXPECT_FALSE(ask(cancelled));
    EXPECT_STREQ(untouched.name, "");
}

TEST_F(VehicleInfoDialogTest, ARefusedNameKeepsTheDialogOpenWithTheFocusInTheNameBox)
{
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    // The limit is 30 characters: 31 are refused here and 30 are accepted after the loop.
    // "Striking car" is the name taken in SetUp(), and a name of blanks is refused with the same
    // message as a duplicate.
    struct Case {
        QString name;
        const char* key;
    } cases[] = {{QString(31, QLatin1Char('x')), "ErVehicleNameTooLong"}, {QStringLiteral("Striking car"), "ErDupName"},
                 {QStringLiteral("   "), "ErDupName"}};
    bool checked = false;
    whenShown<CVeInfoDlg>([&](CVeInfoDlg* dialog) {
        auto* name = dialog->control<QLineEdit>(CVeInfoDlg::IDC_NAME);
        for (const Case& c : cases) {
            messages.clear();
            retype(name, c.name);
            // The focus is moved away first, so that finding it in the name box afterwards shows
            // that the dialog put it there.
            dialog->combo(List::Make)->setFocus();
            press(dialog, kIdOk);
            EXPECT_TRUE(dialog->isVisible()) << c.key;
            EXPECT_EQ(messages.lastText(), languageText(c.key));
            EXPECT_EQ(dialog->focusWidget(), name) << c.key;
        }
        retype(name, QString(30, QLatin1Char('x')));
        // Set after the loop, so the test also fails if the action never got through its cases.
        checked = true;
        press(dialog, kIdOk);
    });
    ASSERT_TRUE(ask(request));
    EXPECT_TRUE(checked);
    EXPECT_EQ(std::string(working.name), std::string(30, 'x'));
}

TEST_F(VehicleInfoDialogTest, EditingKeepsTheOwnNameAndAVehicleOfACalculatedEventOnlyItsName)
{
    // A copy: the dialog works on this record and not on the one of the vehicle.
    VeInfo working = vehicles.vehicleAt(0)->info;
    // The key is that of the vehicle in acme.db, so the lists have something to show.
    working.description.Type = 1;
    std::snprintf(working.description.Make, sizeof working.description.Make, "Acme");
    std::snprintf(working.description.Model, sizeof working.description.Model, "Hauler");
    std::snprintf(working.description.Year, sizeof working.description.Year, "2001");
    std::snprintf(working.description.Style, sizeof working.description.Style, "Crew Cab");
    VehicleInfoRequest request;
    request.info = &working;
    // With edit and id set, the vehicle is not compared with itself: "Striking car" passes here,
    // though it is refused as a duplicate for a new vehicle.
    request.edit = true;
    request.id = existingId;
    request.vehicle = vehicles.vehicleAt(0);
    request.inCalculatedEvent = true;
    whenShown<CVeInfoDlg>([](CVeInfoDlg* dialog) {
        EXPECT_EQ(dialog->combo(List::Make)->currentText(), QStringLiteral("Acme"));
        // Runs up to ListCount, so a list added later is covered as well.
        for (int l = 0; l < VehicleInfoRules::ListCount; ++l)
            EXPECT_FALSE(dialog->combo(static_cast<List>(l))->isEnabled()) << l;
        EXPECT_FALSE(dialog->control(CVeInfoDlg::IDC_WIZARD)->isEnabled());
        EXPECT_TRUE(dialog->control(CVeInfoDlg::IDC_NAME)->isEnabled());
        press(dialog, kIdOk);  // its own name
    });
    ASSERT_TRUE(ask(request)) << messages.lastText();
    EXPECT_STREQ(working.name, "Striking car");
    EXPECT_STREQ(working.description.Make, "Acme");
}

TEST_F(VehicleInfoDialogTest, SaveAsTwiceAsksAndCancelLeavesTheFileAsItWas)
{
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    const std::string userDb = folder.file("user.DB");
    auto saveOnce = [&](CVeInfoDlg* dialog, const QString& model, std::function<void()> after) {
        // Armed before Save As is pressed, because that press returns only once the save dialog
        // has ended. The offered version is "v-" followed by the name "Acme Hauler".
        whenShown<CVeSaveAsDlg>([model, after](CVeSaveAsDlg* save) {
            EXPECT_EQ(save->control<QLineEdit>(CVeSaveAsDlg::IDC_TYPE)->text(), QStringLiteral("Pickup"));
            EXPECT_TRUE(save->control<QLineEdit>(CVeSaveAsDlg::IDC_TYPE)->isReadOnly());
            EXPECT_EQ(save->control<QLineEdit>(CVeSaveAsDlg::IDC_VERSION)->text(), QStringLiteral("v-Acme Hauler"));
            retype(save->control<QLineEdit>(CVeSaveAsDlg::IDC_MODEL), model);
            press(save, kIdOk);
            if (after)
                after();
        });
        press(dialog, CVeInfoDlg::IDC_SAVE_AS);
    };
    std::vector<char> firstBytes;
    whenShown<CVeInfoDlg>([&](CVeInfoDlg* dialog) {
        chooseText(dialog->combo(List::Type), QStringLiteral("Pickup"));
        chooseText(dialog->combo(List::Make), QStringLiteral("Acme"));
        saveOnce(dialog, QStringLiteral("Hauler Mine"), nullptr);
        // The lists show the saved vehicle in the user database, Delete enabled.
        EXPECT_EQ(dialog->combo(List::Model)->currentText(), QStringLiteral("Hauler Mine"));
        EXPECT_EQ(dialog->combo(List::Database)->currentText(), QStringLiteral("user.DB"));
        EXPECT_TRUE(dialog->control(CVeInfoDlg::IDC_DELETE)->isEnabled());
        EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
        // The bytes after the first save are the measure for the cancelled overwrite further down.
        firstBytes = fileBytes(userDb);
        // Goes back to the model of acme.db, so the next save starts from the same vehicle and
        // typing "Hauler Mine" yields a key that user.DB already holds.
        chooseText(dialog->combo(List::Model), QStringLiteral("Hauler"));
        // The same key again: the fixed question, Cancel at it.
        messages.answerNext(MsgAnswer::Cancel);
        saveOnce(dialog, QStringLiteral("Hauler Mine"), nullptr);
        // The whole list is compared, so this also shows that the first save asked nothing.
        ASSERT_EQ(messages.texts(), (std::vector<std::string> {CVeSaveAsDlg::kOverwriteQuestion}));
        EXPECT_TRUE(fileBytes(userDb) == firstBytes);
        // OK at it: still one vehicle of that key.
        messages.answerNext(MsgAnswer::Ok);
        saveOnce(dialog, QStringLiteral("Hauler Mine"), nullptr);
        EXPECT_EQ(messages.texts().size(), 2u);
        press(dialog, kIdCancel);
    });
    // Cancel ends the information dialog but does not take back what was saved before it.
    EXPECT_FALSE(ask(request));
    // Loaded anew, so the check is on the stored database and not on what the dialog showed.
    UserVehicleDatabase database;
    ASSERT_EQ(database.load(), UserVehicleDatabase::Load::Loaded);
    EXPECT_EQ(database.vehicles()->count(), 1);
}

TEST_F(VehicleInfoDialogTest, DeleteRemovesTheSavedVehicleAndEndsAsCancel)
{
    // Two vehicles that differ in year and name. The key of the 2001 one is also in acme.db, so
    // only the database tells those two apart.
    ASSERT_TRUE(folder.write("user.DB", {{1, "Acme", "Hauler", "2001", "Crew Cab", "Mine", 2, 1, 1, 2},
                                         {1, "Acme", "Hauler", "2002", "Crew Cab", "Mine too", 2, 1, 1, 2}}));
    folder.index();
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    whenShown<CVeInfoDlg>([&](CVeInfoDlg* dialog) {
        chooseText(dialog->combo(List::Type), QStringLiteral("Pickup"));
        chooseText(dialog->combo(List::Make), QStringLiteral("Acme"));
        chooseText(dialog->combo(List::Year), QStringLiteral("2001"));
        chooseText(dialog->combo(List::Database), QStringLiteral("acme.db"));
        EXPECT_FALSE(dialog->control(CVeInfoDlg::IDC_DELETE)->isEnabled());
        chooseText(dialog->combo(List::Database), QStringLiteral("user.DB"));
        // "Mine" and not "Acme Hauler": the name follows the database chosen, although the rest of
        // the key is the same.
        EXPECT_EQ(dialog->control<QLineEdit>(CVeInfoDlg::IDC_NAME)->text(), QStringLiteral("Mine"));
        // No: nothing happens.
        messages.answerNext(MsgAnswer::No);
        press(dialog, CVeInfoDlg::IDC_DELETE);
        EXPECT_TRUE(dialog->isVisible());
        messages.answerNext(MsgAnswer::Yes);
        // No Cancel is pressed after this; the confirmed deletion closes the dialog by itself.
        press(dialog, CVeInfoDlg::IDC_DELETE);
    });
    EXPECT_FALSE(ask(request));
    // One question for No and one for Yes, and no further message.
    EXPECT_EQ(messages.texts(), (std::vector<std::string> {languageText("QuDeleteVehicle"), languageText("QuDeleteVehicle")}));
    UserVehicleDatabase database;
    ASSERT_EQ(database.load(), UserVehicleDatabase::Load::Loaded);
    ASSERT_EQ(database.vehicles()->count(), 1);
    EXPECT_STREQ(database.vehicles()->vehicleAt(0)->info.description.Year, "2002");
    std::vector<std::string> years;
    theVdbCatalog()->listVehicleYears(years, 1, "Acme", "Hauler");
    EXPECT_EQ(years, (std::vector<std::string> {"2001", "2002"}));  // 2001 still in acme.db
    std::vector<std::string> databases;
    // The test does not index the folder again, so the deletion itself has to take user.DB out of
    // the catalog for this key.
    theVdbCatalog()->listVehicleDatabases(databases, 1, "Acme", "Hauler", "2001", "Crew Cab");
    EXPECT_EQ(databases, (std::vector<std::string> {"acme.db"}));
}
