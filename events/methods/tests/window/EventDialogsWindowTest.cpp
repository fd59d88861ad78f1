// The event dialogs and the event objects window on the X server, in the running program, driven
// by clicks and keys sent through the server: what they show and store, pictures of each, and
// nothing clipped or overlapping at the scale factor of the run.
#include "app/CMainToolBar.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/methods/CCopyEventDialog.h"
#include "events/methods/CEventHumVehDlg.h"
#include "events/methods/CEventInfoDlg.h"
#include "events/methods/CSimulationControlsDlg.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/tests/x11/LayoutChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

QString scaled(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral("-scale") + qEnvironmentVariable("QT_SCALE_FACTOR", "1");
}

class EventDialogsOnTheXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(user.connected());
        CVELDRADoc& document = *running->document();
        for (const char* name : {"Blue car", "Pickup", "Delivery van"})
            ASSERT_NE(apptest::addDatabaseVehicle(document, vehicleIds.size(), name), nullptr);
        for (int i = 0; i < 3; ++i)
            vehicleIds.push_back(vehicles().idAt(i));
        ASSERT_NE(apptest::addDatabaseHuman(document, 0, "Walker"), nullptr);
        host = std::make_unique<ShellEventDialogHost>(running->view()->shellServices());
    }
    void TearDown() override
    {
        host.reset();
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    VehicleManager& vehicles() { return *running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    HumanManager& humans() { return *running->document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans); }
    CalcManager& events() { return *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    std::string methods() const { return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/"; }
    // Clicks the button and waits until the dialog has closed.
    void clickAndWaitClosed(QDialog& dialog, QAbstractButton* button)
    {
        user.click(button, button->rect().center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.isVisible(); }));
    }

    apptest::AppEnvironment environment;
    EventDialogsInstalled installed;
    std::unique_ptr<apptest::RunningApp> running;
    std::unique_ptr<ShellEventDialogHost> host;
    XServerInput user;
    MessageRecorder messages;
    std::vector<int32_t> vehicleIds;
};

TEST_F(EventDialogsOnTheXServer, EventInformationDialogPicksByClicksAndKeys)
{
    CalcNode event(&events());
    CEventInfoDlg dialog(humans(), vehicles(), event, &events(), EventInfoMode::NewEvent, methods(), host.get(),
                         running->frame());
    ASSERT_TRUE(showAndWait(&dialog));
    auto* vehicleList = dialog.control<QListWidget>(CEventInfoDlg::IDC_VEHICLES);
    auto* humanList = dialog.control<QListWidget>(CEventInfoDlg::IDC_HUMANS);
    auto* method = dialog.control<QComboBox>(CEventInfoDlg::IDC_METHOD);
    auto* name = dialog.control<QLineEdit>(CEventInfoDlg::IDC_NAME);
    auto* status = dialog.control<QLabel>(CEventInfoDlg::IDC_STATUS);
    ASSERT_TRUE(pumpUntil(pump, [&] { return name->hasFocus(); }));

    clickRow(user, vehicleList, 1);
    ASSERT_TRUE(pumpUntil(pump, [&] { return status->text() == QStringLiteral("1 Vehicles Selected"); }));
    clickRow(user, humanList, 0);
    clickRow(user, vehicleList, 0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return status->text() == QStringLiteral("1 Humans 2 Vehicles Selected"); }))
        << status->text().toStdString();
    auto* eventList = dialog.control<QListWidget>(CEventInfoDlg::IDC_EVENT_OBJECTS);
    ASSERT_EQ(eventList->count(), 3);
    EXPECT_EQ(eventList->item(0)->text(), QStringLiteral("Pickup"));
    EXPECT_EQ(eventList->item(1)->text(), QStringLiteral("Walker"));
    EXPECT_EQ(eventList->item(2)->text(), QStringLiteral("Blue car"));
    // A second click on a picked vehicle takes it out again.
    clickRow(user, vehicleList, 0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return eventList->count() == 2; }));
    clickRow(user, vehicleList, 0);
    ASSERT_TRUE(pumpUntil(pump, [&] { return eventList->count() == 3; }));

    // The method from the drop-down list, by a click on it and a click on its entry.
    user.click(method, method->rect().center());
    user.sync();
    QAbstractItemView* popup = method->view();
    ASSERT_TRUE(pumpUntil(pump, [&] { return popup->isVisible(); }));
    const QModelIndex talvec = popup->model()->index(method->findText(QStringLiteral("TALVEC")), 0);
    popup->scrollTo(talvec);
    pumpUntil(pump, [&] { return !popup->visualRect(talvec).isEmpty(); });
    user.click(popup->viewport(), popup->visualRect(talvec).center());
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !popup->isVisible() && method->currentText() == QStringLiteral("TALVEC"); }));
    ASSERT_TRUE(pumpUntil(pump, [&] { return status->text() == QStringLiteral("Calculation Method TALVEC Selected"); }));

    retype(user, name, QStringLiteral("Crossing"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return name->text() == QStringLiteral("Crossing"); })) << name->text().toStdString();
    saveScreenshot(&dialog, scaled("event-information-new"));
    expectNothingClippedOrOverlapping(&dialog);

    clickAndWaitClosed(dialog, dialog.control<QPushButton>(kIdOk));
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_STREQ(event.eventName, "TALVEC, Crossing");
    EXPECT_EQ(event.info.numOthers, 3);
    EXPECT_EQ(event.info.vehicleIds[0], vehicleIds[1]);
    EXPECT_EQ(event.info.vehicleIds[1], vehicleIds[0]);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(EventDialogsOnTheXServer, SimulationControlsDialogTakesTypedValuesAndSliderKeys)
{
    SimulationControls record;
    CSimulationControlsDlg dialog(record, running->frame());
    ASSERT_TRUE(showAndWait(&dialog));
    // The default end conditions as the user knows them: 2 mph and 5 deg/s.
    EXPECT_EQ(dialog.edit(7)->text().trimmed().toStdString(), "2.00");
    EXPECT_EQ(dialog.edit(8)->text().trimmed().toStdString(), "5.0000");
    QLineEdit* maxTime = dialog.edit(6);
    retype(user, maxTime, QStringLiteral("4.5"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return maxTime->text() == QStringLiteral("4.5"); }));
    EXPECT_EQ(dialog.slider(6)->value(), 450) << "the slider follows what is typed";
    // The arrow key steps the slider of the bisections by one and writes it into its box.
    CQelSlider* bisections = dialog.slider(kMaxBisectionsRow);
    user.click(bisections, QPoint(bisections->width() / 2, bisections->height() / 2));
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return bisections->hasFocus(); }));
    const int before = dialog.edit(kMaxBisectionsRow)->text().trimmed().toInt();
    user.typeKey(bisections, 0xff53);  // Right
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return dialog.edit(kMaxBisectionsRow)->text().trimmed().toInt() != before; }));
    const int stepped = dialog.edit(kMaxBisectionsRow)->text().trimmed().toInt();
    saveScreenshot(&dialog, scaled("simulation-controls"));
    expectNothingClippedOrOverlapping(&dialog);
    clickAndWaitClosed(dialog, dialog.control<QPushButton>(kIdOk));
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FLOAT_EQ(dialog.controls().maxTime, 4.5f);
    EXPECT_EQ(dialog.controls().maxBisections, stepped);
}

TEST_F(EventDialogsOnTheXServer, CopyEventDialogRefusesATakenNameAndCopiesUnderAFreeOne)
{
    auto* source = new CalcNode(&events());
    std::strcpy(source->calcMethodName, "TALVEC");
    std::strcpy(source->info.eventTitle, "B");
    std::strcpy(source->eventName, "TALVEC, B");
    events().addEvent(source);
    CCopyEventDialog dialog(events(), host.get(), running->frame());
    ASSERT_TRUE(showAndWait(&dialog));
    auto* name = dialog.control<QLineEdit>(CCopyEventDialog::IDC_NAME);
    auto* preview = dialog.control<QLabel>(CCopyEventDialog::IDC_PREVIEW);
    retype(user, name, QStringLiteral("b"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return preview->text() == QStringLiteral("TALVEC, b"); }));
    auto* ok = dialog.control<QPushButton>(kIdOk);
    user.click(ok, ok->rect().center());
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErSameEventName"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(events().count(), 1);
    retype(user, name, QStringLiteral("Night run"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return preview->text() == QStringLiteral("TALVEC, Night run"); }))
        << preview->text().toStdString();
    saveScreenshot(&dialog, scaled("copy-event"));
    expectNothingClippedOrOverlapping(&dialog);
    user.typeKey(name, kReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pump, [&] { return !dialog.isVisible(); }));
    ASSERT_NE(dialog.copy(), nullptr);
    EXPECT_STREQ(dialog.copy()->eventName, "TALVEC, Night run");
    EXPECT_EQ(events().count(), 2);
}

TEST_F(EventDialogsOnTheXServer, EventObjectsTreePicksTheObjectForTheView)
{
    auto* event = new CalcNode(&events());
    std::strcpy(event->calcMethodName, "TALVEC");
    std::strcpy(event->eventName, "TALVEC, Tow");
    events().addEvent(event);
    const int32_t walker = humans().idAt(0);
    for (int32_t id : vehicleIds) {
        event->info.vehicleIds[event->info.numVehicles++] = id;
        event->vehicleData.add(event->vehicleData.createNode(), id);
    }
    event->info.humanIds[event->info.numHumans++] = walker;
    event->humanData.add(event->humanData.createNode(), walker);
    event->InitVehicleNodeCopies();
    // The pickup tows the van; the walker sits in the car.
    CalcObjectEntry& tow = event->header.objectEntries[event->header.numObjectEntries++];
    tow.headId = vehicleIds[1];
    std::fill(std::begin(tow.memberIds), std::end(tow.memberIds), -1);
    tow.memberIds[0] = vehicleIds[2];
    CalcObjectEntry& seat = event->header.objectEntries[event->header.numObjectEntries++];
    seat.headId = walker;
    std::fill(std::begin(seat.memberIds), std::end(seat.memberIds), -1);
    seat.entryWord = vehicleIds[0];

    CEventHumVehDlg window(*host, running->view());
    window.initialise();
    ASSERT_TRUE(showAndWait(&window));
    QTreeWidget* tree = window.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Blue car"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Walker"));
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Delivery van"));
    EXPECT_EQ(running->view()->selectedObjectId, vehicleIds[0]) << "the first item is the view's object";

    clickItem(user, tree, tree->topLevelItem(1)->child(0));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->selectedObjectId == vehicleIds[2]; }));
    EXPECT_FALSE(running->view()->selectedIsHuman);
    clickItem(user, tree, tree->topLevelItem(0)->child(0));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->selectedObjectId == walker; }));
    EXPECT_TRUE(running->view()->selectedIsHuman);
    EXPECT_EQ(event->selectedObjectId, walker);
    saveScreenshot(&window, scaled("event-objects-tree"));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
