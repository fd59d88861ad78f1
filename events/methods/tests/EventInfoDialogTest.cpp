// The event information dialog on the offscreen platform: a new event picked in the lists and
// named, the method remembered, the messages of a folder without methods; an existing event
// whose object is replaced after the method verified the event with the new object and the user
// agreed, or not replaced when the method refuses or the user cancels.
#include "app/api/ProfilePath.h"
#include "events/methods/CEventInfoDlg.h"
#include "events/methods/tests/EventTestSupport.h"
#include "foundation/FormatText.h"
#include "platform/ProfileFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using eventtest::EventCase;
using eventtest::RecordingEventHost;

class EventInfoDialogTest : public ::testing::Test {
protected:
    template <typename W>
    W* control(CEventInfoDlg& dialog, int id)
    {
        W* w = dialog.control<W>(id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void pick(CEventInfoDlg& dialog, int listId, int row, bool selected = true)
    {
        control<QListWidget>(dialog, listId)->item(row)->setSelected(selected);
    }
    std::vector<std::string> eventList(CEventInfoDlg& dialog)
    {
        std::vector<std::string> items;
        auto* list = control<QListWidget>(dialog, CEventInfoDlg::IDC_EVENT_OBJECTS);
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->item(i)->text().toStdString());
        return items;
    }

    EventCase c;
    MessageRecorder messages;
};

TEST_F(EventInfoDialogTest, ANewEventIsPickedNamedAndItsMethodRemembered)
{
    const int32_t car = c.addVehicle("Car");
    const int32_t van = c.addVehicle("Van");
    const int32_t walker = c.addHuman("Walker", 9);
    CalcNode event;
    RecordingEventHost host(c);
    {
        CEventInfoDlg dialog(c.humans(), c.vehicles(), event, &c.events(), EventInfoMode::NewEvent,
                             eventtest::methodsFolder(), &host);
        auto* method = control<QComboBox>(dialog, CEventInfoDlg::IDC_METHOD);
        EXPECT_GE(method->count(), 13);
        EXPECT_EQ(method->itemText(0), QStringLiteral("BRUNIK")) << "sorted";
        EXPECT_TRUE(method->isEnabled());
        auto* name = control<QLineEdit>(dialog, CEventInfoDlg::IDC_NAME);
        EXPECT_EQ(name->text().toStdString(), languageText("UntitledEvent"));
        pick(dialog, CEventInfoDlg::IDC_VEHICLES, 1);
        pick(dialog, CEventInfoDlg::IDC_HUMANS, 0);
        pick(dialog, CEventInfoDlg::IDC_VEHICLES, 0);
        EXPECT_EQ(eventList(dialog), (std::vector<std::string> {"Van", "Walker", "Car"}));
        EXPECT_EQ(control<QLabel>(dialog, CEventInfoDlg::IDC_STATUS)->text(), QStringLiteral("1 Humans 2 Vehicles Selected"));
        method->setCurrentIndex(method->findText(QStringLiteral("TALVEC")));
        Q_EMIT method->activated(method->currentIndex());
        QTest::keyClicks(name, QStringLiteral(" at night"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    EXPECT_STREQ(event.eventName, (std::string("TALVEC, ") + languageText("UntitledEvent") + " at night").c_str());
    EXPECT_EQ(event.info.numOthers, 3);
    EXPECT_EQ(std::vector<int32_t>(event.info.otherIds, event.info.otherIds + 3), (std::vector<int32_t> {van, walker, car}));
    EXPECT_EQ(platform::getProfileString(applicationProfilePath(), "CalcMethodDialog", "CurrentCalcMethod", "", 30),
              "TALVEC");
    EXPECT_TRUE(host.called("renewResultWindowTitles")) << "the name was typed";
    EXPECT_TRUE(messages.shown().empty());

    // The next new event opens with the method chosen last.
    CalcNode next;
    CEventInfoDlg again(c.humans(), c.vehicles(), next, &c.events(), EventInfoMode::NewEvent,
                        eventtest::methodsFolder(), &host);
    EXPECT_EQ(control<QComboBox>(again, CEventInfoDlg::IDC_METHOD)->currentText(), QStringLiteral("TALVEC"));
}

TEST_F(EventInfoDialogTest, AFolderWithoutMethodsIsNamedAndOkNeedsAMethod)
{
    c.addVehicle("Car");
    const std::string empty = c.environment.home.path() + "/no-methods/";
    CalcNode event;
    CEventInfoDlg dialog(c.humans(), c.vehicles(), event, &c.events(), EventInfoMode::NewEvent, empty, nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), "\"" + formatText(languageText("ErNoCalcMethod"), empty + "*.exe") + "\"");
    EXPECT_EQ(control<QComboBox>(dialog, CEventInfoDlg::IDC_METHOD)->count(), 0);
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(messages.lastText(), languageText("ErNoCalcSelected"));
    EXPECT_EQ(event.eventName[0], '\0') << "nothing is written";
}

TEST_F(EventInfoDialogTest, ACaseWithoutObjectsEndsTheDialogAtOnce)
{
    CalcNode event;
    CEventInfoDlg dialog(c.humans(), c.vehicles(), event, &c.events(), EventInfoMode::NewEvent,
                         eventtest::methodsFolder(), nullptr);
    EXPECT_TRUE(dialog.endsAtOnce());
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_EQ(event.info.numOthers, 0);
    EXPECT_TRUE(messages.shown().empty());
}

class ObjectReplacementTest : public EventInfoDialogTest {
protected:
    ObjectReplacementTest()
    {
        a = c.addVehicle("A");
        b = c.addVehicle("B");
        d = c.addVehicle("D");
        CalcNode& e = c.addEvent("TALVEC", "Run");
        event = &e;
        const int32_t ids[2] = {a, b};
        e.info.numVehicles = e.info.numOthers = 2;
        for (int i = 0; i < 2; ++i) {
            e.info.vehicleIds[i] = e.info.otherIds[i] = ids[i];
            e.vehicleData.add(e.vehicleData.createNode(), ids[i]);
        }
        e.calculated = 1;
        e.hasResults = 1;
    }
    // Deselects B and selects D in its place, then presses OK.
    int replaceBByD(RecordingEventHost& host)
    {
        CEventInfoDlg dialog(c.humans(), c.vehicles(), *event, &c.events(), EventInfoMode::ExistingEvent,
                             eventtest::methodsFolder(), &host);
        EXPECT_FALSE(control<QComboBox>(dialog, CEventInfoDlg::IDC_METHOD)->isEnabled());
        EXPECT_EQ(control<QLineEdit>(dialog, CEventInfoDlg::IDC_NAME)->text(), QStringLiteral("Run"));
        pick(dialog, CEventInfoDlg::IDC_VEHICLES, 1, false);
        pick(dialog, CEventInfoDlg::IDC_VEHICLES, 2);
        EXPECT_EQ(eventList(dialog), (std::vector<std::string> {"A", "D"}));
        dialog.accept();
        return dialog.result();
    }
    CalcNode* event = nullptr;
    int32_t a = 0, b = 0, d = 0;
};

TEST_F(ObjectReplacementTest, AVerifiedReplacementAsksClearsTheResultsAndMarksTheEvent)
{
    RecordingEventHost host(c);
    messages.answerNext(MsgAnswer::Ok);
    ASSERT_EQ(replaceBByD(host), int(QDialog::Accepted));
    EXPECT_EQ(messages.texts(), std::vector<std::string> {"Continuing will reset your event.  Continue?"});
    EXPECT_EQ(event->calculated, 0);
    EXPECT_EQ(event->hasResults, 0);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventInfo"));
    EXPECT_EQ(event->info.vehicleIds[1], d);
    EXPECT_EQ(event->info.otherIds[1], d);
    EXPECT_EQ(event->vehicleData.idAt(1), d) << "the per-object records carry the new id";
    EXPECT_NE(event->vehicleData.findVehicle(d), nullptr);
    EXPECT_EQ(event->vehicleData.findVehicle(b), nullptr);
    EXPECT_TRUE(host.called("resetPlaybackToStart"));
    EXPECT_TRUE(host.called("setDocumentModified"));
}

TEST_F(ObjectReplacementTest, CancelOnTheQuestionKeepsTheDialogAndTheEvent)
{
    RecordingEventHost host(c);
    messages.answerNext(MsgAnswer::Cancel);
    EXPECT_NE(replaceBByD(host), int(QDialog::Accepted));
    EXPECT_EQ(event->calculated, 1);
    EXPECT_EQ(event->vehicleData.idAt(1), b);
    EXPECT_EQ(event->info.vehicleIds[1], b);
    EXPECT_STREQ(event->eventName, "TALVEC, Run");
    EXPECT_FALSE(host.called("resetPlaybackToStart"));
}

TEST_F(ObjectReplacementTest, AMethodThatRefusesTheEventReplacesNothing)
{
    RecordingEventHost host(c);
    host.probeEnvironment = {"VELDRA_STANDIN_VERIFY_ERROR=-5503"};
    ASSERT_EQ(replaceBByD(host), int(QDialog::Accepted)) << "OK goes on with the other changes";
    for (const std::string& text : messages.texts())
        EXPECT_NE(text, "Continuing will reset your event.  Continue?");
    EXPECT_EQ(event->calculated, 1);
    EXPECT_EQ(event->vehicleData.idAt(1), b);
    EXPECT_EQ(event->info.vehicleIds[1], b);
    EXPECT_EQ(event->needsRecalc, 0);
}

TEST_F(ObjectReplacementTest, AMismatchedVehicleIsRefusedWithItsMessage)
{
    c.vehicle(d).info.NumAxles = 3;
    RecordingEventHost host(c);
    EXPECT_NE(replaceBByD(host), int(QDialog::Accepted));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("D has 3"), std::string::npos) << messages.lastText();
    EXPECT_FALSE(host.called("makeProbeProcess")) << "no method is started for a refused replacement";
    EXPECT_EQ(event->vehicleData.idAt(1), b);
}

}  // namespace
