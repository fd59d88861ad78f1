// The contacts, combined material, belt and airbag dialogs on the offscreen platform: what a
// click on a row does to the working table, the messages of a full table, the material's graph,
// its files and its checks, and the seat, belt and airbag rules that the dialogs apply.
#include "app/tests/AppTestSupport.h"
#include "events/setup/CAirbagRestraintSystemDlg.h"
#include "events/setup/CBeltRestraintSystemDlg.h"
#include "events/setup/CCombinedMaterialPropertiesDlg.h"
#include "events/setup/CContactsDlg.h"
#include "events/setup/ContactPairs.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int32_t kDlgDriver = 0x10001, kDlgCar = 0x20001;

contacts::ContactsContext driverAndCar()
{
    contacts::ContactsContext c;
    c.objectId = kDlgDriver;
    contacts::ContactObject car;
    car.id = kDlgCar;
    car.name = "Car";
    car.itemNames = {"Dash", "Windshield", "Door"};
    car.itemCodes = contacts::vehicleItemCodes(3);
    contacts::ContactObject driver;
    driver.id = kDlgDriver;
    driver.human = true;
    driver.name = "Driver";
    driver.itemNames = {"Head", "Chest", "Pelvis"};
    driver.itemCodes = {contacts::itemCode(0, 0), contacts::itemCode(1, 0), contacts::itemCode(1, 1)};
    c.objects = {car, driver};
    c.materialPartnerName = "Car";
    c.takesMaterials = true;
    return c;
}

// A click on a row as the list reports it: the row becomes the focus row and flips its selection.
void clickListRow(QListWidget* list, int row)
{
    list->setCurrentRow(row, QItemSelectionModel::Toggle);
}

// OK as the button gives it: true when the dialog closed accepted.
bool contactDialogOk(QDialog& dialog)
{
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

bool contactDialogSaid(const MessageRecorder& messages, const std::string& key)
{
    const std::string text = languageText(key);
    for (const auto& m : messages.shown())
        if (m.text.find(text) != std::string::npos)
            return true;
    return false;
}

// The shipped language table (its units: inch and pound unless a test loads others).
class ContactDialogsOffscreen : public ::testing::Test {
protected:
    void useSiUnits()
    {
        language.table.loadUnitsFile(language.table.sysFolder() + "units.si");
        language.table.computeConversionFactors();
    }
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
};

}  // namespace

TEST_F(ContactDialogsOffscreen, ClicksMakeAndRemovePairsOnTheCopyAndSelfContactRefusesARowItself)
{
    MessageRecorder messages;
    CaContactData table;
    ASSERT_TRUE(table.allocate(3));
    CContactsDlg dialog(table, driverAndCar());
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("ContactsDlgTitle") + "Driver");
    EXPECT_FALSE(dialog.targets()->isEnabled());
    clickListRow(dialog.sources(), 0);
    EXPECT_TRUE(dialog.targets()->isEnabled());
    clickListRow(dialog.targets(), 2);
    contacts::ContactPairs pairs(const_cast<CaContactData&>(dialog.table()), kDlgDriver, kDlgCar);
    EXPECT_EQ(pairs.findOrAdd(0, 20, false), contacts::PairResult::Active);
    EXPECT_EQ(table.at(0).inUse, 0) << "the event's table is untouched";
    clickListRow(dialog.targets(), 2);
    EXPECT_EQ(pairs.findOrAdd(0, 20, false), contacts::PairResult::Absent);

    // The driver against itself: a row that is a source cannot also be a target.
    dialog.targetObject()->setCurrentIndex(1);
    Q_EMIT dialog.targetObject()->activated(1);
    EXPECT_EQ(dialog.targetId(), kDlgDriver);
    clickListRow(dialog.sources(), 1);
    clickListRow(dialog.targets(), 1);
    EXPECT_FALSE(dialog.targets()->item(1)->isSelected());
    clickListRow(dialog.targets(), 2);
    EXPECT_TRUE(dialog.targets()->item(2)->isSelected());
    contacts::ContactPairs self(const_cast<CaContactData&>(dialog.table()), kDlgDriver, kDlgDriver);
    EXPECT_EQ(self.findOrAdd(11, 10, false), contacts::PairResult::Active) << "either orientation";
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ContactDialogsOffscreen, AFullTableIsSaidAndTheRowStaysUnselected)
{
    MessageRecorder messages;
    CaContactData table;  // no record at all
    CContactsDlg dialog(table, driverAndCar());
    clickListRow(dialog.sources(), 0);
    clickListRow(dialog.targets(), 0);
    EXPECT_FALSE(dialog.targets()->item(0)->isSelected());
    EXPECT_TRUE(contactDialogSaid(messages, "ErContactTableFull")) << messages.lastText();
}

TEST_F(ContactDialogsOffscreen, MultipleSourcesShowMultipleAndChangingTheTargetObjectKeepsThePairs)
{
    MessageRecorder messages;
    CaContactData table;
    ASSERT_TRUE(table.allocate(3));
    CContactsDlg dialog(table, driverAndCar());
    clickListRow(dialog.sources(), 0);
    clickListRow(dialog.targets(), 0);
    clickListRow(dialog.sources(), 2);
    EXPECT_EQ(dialog.control<QLineEdit>(CContactsDlg::IDC_FOR)->text().toStdString(), languageText("ContactsMultiple"));
    contacts::ContactPairs pairs(const_cast<CaContactData&>(dialog.table()), kDlgDriver, kDlgCar);
    EXPECT_EQ(pairs.findOrAdd(11, 0, false), contacts::PairResult::Active) << "the third source takes the targets";
    dialog.targetObject()->setCurrentIndex(1);
    Q_EMIT dialog.targetObject()->activated(1);
    EXPECT_TRUE(dialog.sources()->selectedItems().isEmpty());
    EXPECT_EQ(pairs.findOrAdd(0, 0, false), contacts::PairResult::Active);
}

TEST_F(ContactDialogsOffscreen, TheMaterialGraphNewAndItsChecks)
{
    MessageRecorder messages;
    MaterialProperties material;
    material.initCombined();
    const MaterialProperties original = material;
    CCombinedMaterialPropertiesDlg dialog(material, "Pair");
    auto edit = [&](int field) { return dialog.control<QLineEdit>(CCombinedMaterialPropertiesDlg::kFields[field].edit); };
    // No two captions share a mnemonic letter.
    QString letters;
    for (const CCombinedMaterialPropertiesDlg::Field& f : CCombinedMaterialPropertiesDlg::kFields) {
        const QString caption = dialog.control<QLabel>(f.label)->text();
        const int mark = caption.indexOf(QLatin1Char('&'));
        if (mark < 0)
            continue;
        EXPECT_FALSE(letters.contains(caption[mark + 1].toLower())) << caption.toStdString();
        letters += caption[mark + 1].toLower();
    }
    // Deflection 6 in display units: eight points; a slope of 0: no unloading line and its message.
    const ResourceNode* deflection = theResources()->findNode("ComMaterialDeflMax");
    ASSERT_NE(deflection, nullptr);
    edit(7)->setText(QString::number(double(deflection->convert(deflection->convert(6.0f, 0), 1))));
    edit(8)->setText(QStringLiteral("0"));
    dialog.apply();
    EXPECT_EQ(dialog.graphValues().loading.size(), 8u);
    EXPECT_FALSE(dialog.graphValues().hasUnloading);
    EXPECT_TRUE(contactDialogSaid(messages, "ErMatBadUnloadSlope"));
    EXPECT_EQ(std::memcmp(&material, &original, sizeof material), 0) << "Apply leaves the target";
    messages.clear();
    edit(2)->setText(QStringLiteral("abc"));
    EXPECT_FALSE(contactDialogOk(dialog));
    // The message names the field and the text typed.
    EXPECT_NE(messages.lastText().find("'abc' is not a number"), std::string::npos) << messages.lastText();
    EXPECT_EQ(messages.lastText().find("%s"), std::string::npos) << messages.lastText();
    // New: the defaults, then OK stores them with the typed name; a name too long is refused.
    dialog.makeNew();
    EXPECT_EQ(dialog.nameText(), languageText("ComMaterialDefaultName"));
    dialog.control<QLineEdit>(CCombinedMaterialPropertiesDlg::IDC_NAME)->setText(QString(31, 'n'));
    messages.clear();
    EXPECT_FALSE(contactDialogOk(dialog));
    EXPECT_TRUE(contactDialogSaid(messages, "ErNameTooLong"));
    dialog.control<QLineEdit>(CCombinedMaterialPropertiesDlg::IDC_NAME)->setText(QStringLiteral("Knee bolster"));
    EXPECT_TRUE(contactDialogOk(dialog)) << messages.lastText();
    EXPECT_STREQ(material.name, "Knee bolster");
    EXPECT_FLOAT_EQ(material.value[1], contacts::combinedMaterialNewValues()[1]);
    EXPECT_EQ(material.value[11], original.value[11]) << "the spare value is kept";
}

TEST_F(ContactDialogsOffscreen, AMaterialSavedAndOpenedComesBackAndAFailedSaveIsSaid)
{
    MessageRecorder messages;
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("bolster.matl")).toStdString();
    std::string chosen = path;
    CCombinedMaterialPropertiesDlg::setFileChooser([&](QWidget*, const std::string&, bool) { return chosen; });
    struct Reset {
        ~Reset() { CCombinedMaterialPropertiesDlg::setFileChooser(nullptr); }
    } reset;
    MaterialProperties material;
    material.initCombined();
    CCombinedMaterialPropertiesDlg first(material, "Bolster");
    first.control<QLineEdit>(CCombinedMaterialPropertiesDlg::kFields[5].edit)->setText(QStringLiteral("0.8"));
    first.saveAs();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    MaterialProperties other;
    other.initCombined();
    CCombinedMaterialPropertiesDlg second(other, "Other");
    second.openFile();
    EXPECT_EQ(second.nameText(), "Bolster");
    EXPECT_FLOAT_EQ(second.working().value[5], first.working().value[5]);
    // A folder that is not there: the write fails and says so.
    chosen = folder.filePath(QStringLiteral("missing/bolster.matl")).toStdString();
    first.saveAs();
    EXPECT_TRUE(contactDialogSaid(messages, "ErMatFileWriteFailed")) << messages.lastText();
}

TEST_F(ContactDialogsOffscreen, BeltSeatsLapBeltsAndAnUnchangedOkInOtherUnits)
{
    useSiUnits();
    MessageRecorder messages;
    contacts::BeltContext c;
    c.vehicleName = "Car";
    contacts::Occupant driver;
    driver.id = 0x10001;
    driver.name = "Driver";
    driver.location = 0;
    driver.hasData = driver.hasKit = true;
    contacts::Occupant rear = driver;
    rear.id = 0x10002;
    rear.name = "Rear passenger";
    rear.location = 3;
    rear.hasKit = false;
    c.occupants = {driver, rear};
    c.selectedId = driver.id;
    c.torso[0] = true;  // no lap belt at seat 0
    c.segmentNames = {"Pelvis", "Lumbar", "Thorax", "Neck", "Head"};
    CaBeltRestraints record;
    record.belts[0][0].inUse = 1;
    record.belts[0][0].slack[0] = 1.234567f;
    record.belts[0][0].slack[1] = 7.654321f;
    CBeltRestraintSystemDlg dialog(record, c);
    EXPECT_EQ(dialog.currentSeat(), 0);
    EXPECT_TRUE(dialog.control<QCheckBox>(CBeltRestraintSystemDlg::IDC_IN_USE)->isEnabled());
    // The left slack shown is the one at offset 36.
    const ResourceNode* slack = theResources()->findNode("BeltSlack");
    EXPECT_NEAR(dialog.control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_SLACK)->text().toDouble(),
                slack->convert(7.654321f, 1), 0.01);
    // The lap belt is not defined at this seat.
    auto* belts = dialog.control<QComboBox>(CBeltRestraintSystemDlg::IDC_BELT);
    belts->setCurrentIndex(1);
    Q_EMIT belts->activated(1);
    EXPECT_FALSE(dialog.control<QCheckBox>(CBeltRestraintSystemDlg::IDC_IN_USE)->isEnabled());
    EXPECT_FALSE(dialog.control<QLineEdit>(CBeltRestraintSystemDlg::IDC_LEFT_I)->isEnabled());
    // A seat whose occupant has no scene: its message, and the seat stays.
    auto* seats = dialog.control<QComboBox>(CBeltRestraintSystemDlg::IDC_SEAT);
    ASSERT_EQ(seats->count(), 2);
    EXPECT_EQ(seats->itemText(1).toStdString(), "Rear passenger (B/R)");
    seats->setCurrentIndex(1);
    Q_EMIT seats->activated(1);
    EXPECT_TRUE(contactDialogSaid(messages, "ErHumanNotFound"));
    EXPECT_EQ(dialog.currentSeat(), 0);
    EXPECT_EQ(seats->currentIndex(), 0);
    // OK without edits: the record as it was, to the bit.
    EXPECT_TRUE(contactDialogOk(dialog));
    EXPECT_EQ(std::memcmp(&dialog.record(), &record, sizeof record), 0);
}

TEST_F(ContactDialogsOffscreen, AirbagRowsAutoStartAndMissingEllipsoids)
{
    useSiUnits();
    MessageRecorder messages;
    contacts::AirbagContext c;
    contacts::Occupant driver;
    driver.id = 0x10001;
    driver.name = "Driver";
    driver.location = 0;
    driver.hasData = driver.hasKit = true;
    c.occupants = {driver};
    contacts::AirbagOccupant o;
    o.ellipsoidCounts[0] = 1;
    o.ellipsoidCounts[1] = 2;
    o.ellipsoidNames = {"Head", "Chest", "Belly"};
    c.contacts = {o};
    c.selectedId = driver.id;
    c.vehicleAirbag[0] = true;
    CaAirbagRestraints record;
    record.bags[0].inUse = 1;
    record.bags[0].beginFill = 0.0123456f;
    record.bags[0].fillDuration = 0.0456789f;
    record.bags[0].contacts[3 * 1 + 1] = 1;  // chest row 2
    record.bags[0].contacts[3 * 0 + 2] = 1;  // an ellipsoid the driver lacks
    CAirbagRestraintSystemDlg dialog(record, c);
    ASSERT_EQ(dialog.contactList()->count(), 3);
    EXPECT_TRUE(dialog.contactList()->item(2)->isSelected());
    EXPECT_FALSE(dialog.contactList()->item(0)->isSelected());
    // Auto start shows the stored times again, not the typed ones.
    auto* begin = dialog.control<QLineEdit>(CAirbagRestraintSystemDlg::IDC_BEGIN);
    const QString stored = begin->text();
    begin->setText(QStringLiteral("0.5"));
    dialog.control<QCheckBox>(CAirbagRestraintSystemDlg::IDC_AUTO_START)->setChecked(true);
    EXPECT_EQ(begin->text(), stored);
    EXPECT_FALSE(begin->isEnabled());
    EXPECT_TRUE(contactDialogOk(dialog));
    const Airbag& bag = dialog.record().bags[0];
    EXPECT_EQ(bag.contacts[2], 0) << "the flag of a missing ellipsoid is cleared";
    EXPECT_EQ(bag.contacts[4], 1);
    EXPECT_EQ(bag.autoStart, 1);
    EXPECT_EQ(bag.beginFill, 0.0123456f) << "an unchanged time keeps its stored value";
    EXPECT_EQ(bag.fillDuration, 0.0456789f);

    // Without the vehicle's scene OK says why and stays open; nothing is taken.
    c.cannotStoreKey = "ErRestraintNoVehicle";
    CAirbagRestraintSystemDlg blocked(record, c);
    blocked.control<QCheckBox>(CAirbagRestraintSystemDlg::IDC_IN_USE)->setChecked(false);
    messages.clear();
    EXPECT_FALSE(contactDialogOk(blocked));
    EXPECT_TRUE(contactDialogSaid(messages, "ErRestraintNoVehicle"));
}
