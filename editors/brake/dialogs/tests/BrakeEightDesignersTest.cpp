// The eight designers beside the S-cam's over their tables, on the offscreen platform: the hand
// values of the base numbers, what OK without edits stores, the piston list, the air disc's
// pistons and stroke rows, the duplex's and dual wedge's shoe rows, and the refused first box.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using offscreendialog::press;

void retypeEight(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

int rowOfKey(const DesignerTable& table, const char* key)
{
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (std::strcmp(table.rows[i].key, key) == 0)
            return static_cast<int>(i);
    return -1;
}

class EightHost : public BrakeHost {
public:
    std::vector<std::string> statuses {"Ready"};
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return statuses.back(); }
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
};

struct HandValue {
    int type;
    double torque;
    const char* shown;  // the torque ratio box
};

// The hand values of the base numbers at 68 degF.
const HandValue kHandValues[] = {
    {kBrakeDisc, 15.028, "15.03"},         {kBrakeAirDisc, 859.67, "859.67"},
    {kBrakeDuoServo, 5.5130, "5.51"},      {kBrakeDuplex, 3.1591, "3.16"},
    {kBrake1Piston, 2.6113, "2.61"},       {kBrake2Piston, 3.5892, "3.59"},
    {kBrake1Wedge, 843.55, "843.55"},      {kBrake2Wedge, 1020.53, "1020.53"},
};

std::unique_ptr<CBrakeDesignerDlg> openDesigner(BrakeHost& host, int type, const VeBrakes& brakes)
{
    const DesignerTable* table = designerTableOf(type);
    auto dialog = std::make_unique<CBrakeDesignerDlg>(host, *table, brakes, 0, 0);
    dialog->show();
    return dialog;
}

class EightDesignersTest : public ::testing::TestWithParam<HandValue> {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    EightHost host;
};

TEST_P(EightDesignersTest, BaseNumbersShowTheHandValueAndOkStoresEachRoundedValue)
{
    const HandValue hand = GetParam();
    const DesignerTable* table = designerTableOf(hand.type);
    ASSERT_NE(table, nullptr);
    VeBrakes brakes = baseBrakeRecord(hand.type);
    auto dialog = openDesigner(host, hand.type, brakes);
    EXPECT_NEAR(dialog->torque(), hand.torque, hand.torque * 1e-4) << table->typeKey;
    EXPECT_EQ(dialog->control<QLineEdit>(table->torqueId)->text().trimmed(), QString::fromLatin1(hand.shown));
    EXPECT_EQ(dialog->windowTitle().toStdString(), brakeDesignerTitle(*table, 0, 0));
    // Every box but the results shows its parameter; boxes that are not values take no typing.
    for (size_t i = 0; i < table->rows.size(); ++i) {
        const DesignerRow& row = table->rows[i];
        EXPECT_EQ(dialog->box(static_cast<int>(i), 0)->isEnabled(), row.first == DesignerFirst::Value) << row.key;
        if (row.second != DesignerSecond::None) {
            EXPECT_EQ(dialog->box(static_cast<int>(i), 1)->isEnabled(), row.second == DesignerSecond::Value)
                << row.key;
        }
    }
    press(dialog.get(), kIdOk);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << table->typeKey << ": " << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << table->typeKey << ": " << messages.lastText();
    const VeBrakes& stored = dialog->brakes();
    BrakeDesignerFrame before(*table, brakes), after(*table, stored);
    for (const auto& [row, component] : table->checkOrder) {
        const ResourceNode* entry = language.table.findNode(table->rows[static_cast<size_t>(row)].key);
        ASSERT_NE(entry, nullptr) << table->rows[static_cast<size_t>(row)].key;
        const double rounded = roundByFormat("%" + entry->format, entry->convert(before.stored(row, component), 1));
        EXPECT_NEAR(entry->convert(after.stored(row, component), 1), rounded, 1e-4 * std::max(1.0, std::fabs(rounded)))
            << table->typeKey << " " << table->rows[static_cast<size_t>(row)].key << " " << component;
    }
    // Mirrors and locked boxes store nothing: their parameters are as they were, or as the value
    // box of their row stored them.
    for (size_t i = 0; i < table->rows.size(); ++i) {
        const DesignerRow& row = table->rows[i];
        if (row.second == DesignerSecond::Locked) {
            EXPECT_EQ(after.stored(static_cast<int>(i), 1), before.stored(static_cast<int>(i), 1)) << row.key;
        }
        if (row.first == DesignerFirst::Locked) {
            EXPECT_EQ(after.stored(static_cast<int>(i), 0), before.stored(static_cast<int>(i), 0)) << row.key;
        }
    }
    float pushOut = 0, factor = 0, actuation = 0;
    const float model = brakeTorqueModel(stored, 68, 68, 0, pushOut, factor, actuation, 0);
    EXPECT_EQ(stored.torque, model) << table->typeKey;
    EXPECT_EQ(stored.brakeFactor, factor) << table->typeKey;
    EXPECT_EQ(stored.actuationFactor, actuation) << table->typeKey;
    EXPECT_EQ(dialog->torque(), model);
}

TEST_P(EightDesignersTest, TheFirstRefusedBoxInCheckOrderHasTheFocus)
{
    const HandValue hand = GetParam();
    const DesignerTable* table = designerTableOf(hand.type);
    const VeBrakes brakes = baseBrakeRecord(hand.type);
    auto dialog = openDesigner(host, hand.type, brakes);
    QApplication::setActiveWindow(dialog.get());
    // Every value box refused; the first of the check order takes the focus.
    for (const auto& [row, component] : table->checkOrder)
        retypeEight(dialog->box(row, component), QStringLiteral("-99999"));
    press(dialog.get(), kIdOk);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(messages.shown().size(), 1u) << table->typeKey;
    const auto [row, component] = table->checkOrder.front();
    EXPECT_EQ(dialog->focusWidget(), dialog->box(row, component)) << table->typeKey;
    EXPECT_EQ(std::memcmp(&dialog->brakes(), &brakes, sizeof brakes), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, EightDesignersTest, ::testing::ValuesIn(kHandValues),
                         [](const ::testing::TestParamInfo<HandValue>& info) {
                             return std::string(brakeTypeKey(info.param.type));
                         });

class EightDesignerRulesTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    EightHost host;
};

TEST_F(EightDesignerRulesTest, PistonListStoresItsCountAndADefaultDiscHasNone)
{
    VeBrakes fresh;
    fresh.currentType = kBrakeDisc;
    auto dialog = openDesigner(host, kBrakeDisc, fresh);
    auto* pistons = dialog->control<QComboBox>(CBrakeDesignerDlg::IDC_PISTONS);
    ASSERT_NE(pistons, nullptr);
    EXPECT_EQ(pistons->currentIndex(), -1);
    EXPECT_EQ(dialog->control<QLineEdit>(designerTableOf(kBrakeDisc)->torqueId)->text().trimmed(), "0.00");
    // The list in its own order, "Three" last: its count is 3.
    ASSERT_EQ(pistons->count(), 3);
    EXPECT_EQ(pistons->itemText(2), QString::fromStdString(languageText("NumberThree")));
    VeBrakes base = baseBrakeRecord(kBrakeDisc);
    auto designer = openDesigner(host, kBrakeDisc, base);
    designer->control<QComboBox>(CBrakeDesignerDlg::IDC_PISTONS)->setCurrentIndex(2);
    press(designer.get(), CBrakeDesignerDlg::IDC_APPLY);
    EXPECT_EQ(designer->brakes().data[0].var[0], 3.0f);
    EXPECT_NEAR(designer->torque(), 3 * 15.028, 3 * 15.028e-4);
}

TEST_F(EightDesignerRulesTest, TheAirDiscShowsItsPistonsAndStrokeRows)
{
    VeBrakes base = baseBrakeRecord(kBrakeAirDisc);
    auto dialog = openDesigner(host, kBrakeAirDisc, base);
    const DesignerTable* table = designerTableOf(kBrakeAirDisc);
    auto* pistons = dialog->control<QComboBox>(CBrakeDesignerDlg::IDC_PISTONS);
    ASSERT_NE(pistons, nullptr);
    EXPECT_EQ(pistons->currentData().toInt(), 1);
    EXPECT_EQ(dialog->control<QComboBox>(CBrakeDesignerDlg::IDC_CHAMBER)->currentIndex(), 2);  // set 1 entry 28
    EXPECT_TRUE(dialog->control(CBrakeDesignerDlg::IDC_STROKE_FACTOR)->isEnabled());
    pistons->setCurrentIndex(1);
    press(dialog.get(), CBrakeDesignerDlg::IDC_APPLY);
    EXPECT_EQ(dialog->brakes().data[0].var[0], 2.0f);
    EXPECT_NEAR(dialog->torque(), 1719.35, 0.05);
    // The stroke rows write set 0 entries 14 to 16, which the air disc's result depends on.
    const int maxStroke = rowOfKey(*table, "BrakeMaxStroke");
    ASSERT_GE(maxStroke, 0);
    retypeEight(dialog->box(rowOfKey(*table, "Brake2ndDeflFactor"), 0), QStringLiteral("0.800"));
    press(dialog.get(), CBrakeDesignerDlg::IDC_APPLY);
    EXPECT_FLOAT_EQ(dialog->brakes().data[0].var[14], 0.8f);
    EXPECT_LT(dialog->torque(), 1719.35f);
    EXPECT_EQ(dialog->torque(), evaluateBrake(dialog->brakes(), 68, 0).torque);
}

TEST_F(EightDesignerRulesTest, TheDuplexSecondaryAbutmentAndTheDualWedgeShoeRowsFeedTheModel)
{
    VeBrakes duplex = baseBrakeRecord(kBrakeDuplex);
    auto dialog = openDesigner(host, kBrakeDuplex, duplex);
    const DesignerTable* table = designerTableOf(kBrakeDuplex);
    QLineEdit* friction = dialog->box(rowOfKey(*table, "BrakeAbutmentFrict"), 1);
    EXPECT_TRUE(friction->isEnabled());
    retypeEight(friction, QStringLiteral("0.300"));
    press(dialog.get(), CBrakeDesignerDlg::IDC_APPLY);
    ASSERT_FLOAT_EQ(dialog->brakes().data[1].var[20], 0.3f);
    VeBrakes expected = dialog->brakes();
    float pushOut = 0, factor = 0, actuation = 0;
    EXPECT_EQ(dialog->torque(), brakeTorqueModel(expected, 68, 68, 0, pushOut, factor, actuation, 0));
    EXPECT_NE(dialog->torque(), 3.1591f);

    // The dual wedge: its stroke rows change the record, not its results; its shoe rows are
    // stored where the model reads them.
    VeBrakes wedge = baseBrakeRecord(kBrake2Wedge);
    auto dual = openDesigner(host, kBrake2Wedge, wedge);
    const DesignerTable* dualTable = designerTableOf(kBrake2Wedge);
    const float before = dual->torque();
    retypeEight(dual->box(rowOfKey(*dualTable, "BrakeMaxStroke"), 0), QStringLiteral("3.00"));
    retypeEight(dual->box(rowOfKey(*dualTable, "Brake2ndDeflFactor"), 0), QStringLiteral("0.500"));
    press(dual.get(), CBrakeDesignerDlg::IDC_APPLY);
    EXPECT_EQ(dual->brakes().data[0].var[16], 3.0f);
    EXPECT_EQ(dual->torque(), before);
    struct Where {
        const char* key;
        int component, entry;
    };
    const Where where[] = {{"BrakeLiningBeta", 0, 8},    {"BrakeLiningBeta", 1, 11},  {"BrakeAbutmentAngle", 0, 17},
                           {"BrakeAbutmentAngle", 1, 18}, {"BrakeAbutmentFrict", 0, 19}, {"BrakeAbutmentFrict", 1, 20}};
    for (const Where& w : where) {
        QLineEdit* box = dual->box(rowOfKey(*dualTable, w.key), w.component);
        ASSERT_TRUE(box->isEnabled()) << w.key;
    }
    retypeEight(dual->box(rowOfKey(*dualTable, "BrakeAbutmentFrict"), 1), QStringLiteral("0.200"));
    press(dual.get(), CBrakeDesignerDlg::IDC_APPLY);
    EXPECT_FLOAT_EQ(dual->brakes().data[1].var[20], 0.2f);
    EXPECT_NE(dual->torque(), before);
}

TEST_F(EightDesignerRulesTest, TheAssemblysEditOpensEachTypesDesigner)
{
    for (const HandValue& hand : kHandValues) {
        EXPECT_NE(designerTableOf(hand.type), nullptr);
        EXPECT_STREQ(designerTableOf(hand.type)->typeKey, brakeTypeKey(hand.type));
    }
    EXPECT_EQ(designerTableOf(kBrakeGeneric), nullptr);
    EXPECT_EQ(designerTableOf(10), nullptr);
    // The cameras' height factors.
    const std::pair<int, float> cameras[] = {{kBrakeDisc, 0.62f},    {kBrakeAirDisc, 0.35f}, {kBrakeDuoServo, 0.48f},
                                             {kBrakeDuplex, 0.6f},   {kBrake1Piston, 0.6f},  {kBrake2Piston, 0.62f},
                                             {kBrake1Wedge, 0.4f},   {kBrake2Wedge, 0.35f},  {kBrakeSCam, 0.35f}};
    for (const auto& [type, factor] : cameras)
        EXPECT_EQ(designerTableOf(type)->cameraHeightFactor, factor) << type;
}

}  // namespace
