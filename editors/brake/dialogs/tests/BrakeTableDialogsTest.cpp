// The lining friction and stroke factor dialogs over their designer, on the offscreen platform:
// what the tables show, what Apply and OK store, and the designer computing with the new friction.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "editors/brake/dialogs/CLiningFrictionProperties.h"
#include "editors/brake/dialogs/CVeStrokeFactorDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/tests/OffscreenDialogDriving.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using offscreendialog::press;
using offscreendialog::whenShown;

QString tableCell(CEditGrid* grid, int row, int column)
{
    return grid->textMatrix(row, column).trimmed();
}

bool sameTableRecord(const VeBrakes& a, const VeBrakes& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class TableHost : public BrakeHost {
public:
    std::vector<std::string> statuses {"Ready"};
    float caseTemperature() const override { return 68; }
    std::string statusText() const override { return statuses.back(); }
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
};

class BrakeTableDialogsTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    TableHost host;
};

TEST_F(BrakeTableDialogsTest, FrictionTablesShowTheRecordAndOkWithoutEditsKeepsItsBytes)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.frictionTempData.var[1][1] = 0.30000001f;  // more digits than a cell shows
    CLiningFrictionProperties dialog(brakes, "S-Cam Air Drum");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lining Friction Properties : S-Cam Air Drum"));
    EXPECT_EQ(dialog.grid(0)->textMatrix(0, 0), QStringLiteral("Lining\nTemperature\n(Fahrenheit)"));
    EXPECT_EQ(dialog.grid(0)->textMatrix(0, 1), QStringLiteral("Friction\nCoefficient"));
    EXPECT_EQ(dialog.grid(1)->textMatrix(0, 0), QStringLiteral("Sliding\nSpeed\n(ft/sec)"));
    EXPECT_EQ(dialog.grid(0)->rows(), 8) << "headings, six points and a spare row";
    EXPECT_EQ(tableCell(dialog.grid(0), 4, 0), QStringLiteral("400.0"));
    EXPECT_EQ(tableCell(dialog.grid(0), 4, 1), QStringLiteral("0.400"));
    EXPECT_EQ(tableCell(dialog.grid(0), 5, 0), QString());
    EXPECT_EQ(tableCell(dialog.grid(1), 1, 1), QStringLiteral("1.000"));
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_TRUE(sameTableRecord(dialog.brakes(), brakes));
}

TEST_F(BrakeTableDialogsTest, RowsWithAGapAreStoredInRowOrderAndShownClosedUp)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.numLiningTemps = 99;  // from a damaged file: six points shown
    CLiningFrictionProperties dialog(brakes, "S-Cam Air Drum");
    dialog.show();
    EXPECT_EQ(tableCell(dialog.grid(0), 6, 0), QStringLiteral("800.0"));
    CEditGrid* grid = dialog.grid(0);
    for (int r = 1; r <= 7; ++r)
        for (int c = 0; c < 2; ++c)
            grid->setTextMatrix(r, c, QString());
    grid->setTextMatrix(1, 0, "0");
    grid->setTextMatrix(1, 1, "0.2");
    grid->setTextMatrix(2, 0, "150");
    grid->setTextMatrix(2, 1, "0.3");
    grid->setTextMatrix(4, 0, "500");
    grid->setTextMatrix(4, 1, "0.45");
    ASSERT_TRUE(dialog.apply()) << messages.lastText();
    EXPECT_EQ(dialog.brakes().numLiningTemps, 3);
    EXPECT_EQ(tableCell(grid, 3, 0), QStringLiteral("500.0"));
    EXPECT_EQ(tableCell(grid, 3, 1), QStringLiteral("0.450"));
    EXPECT_EQ(tableCell(grid, 4, 0), QString());
    // All speed rows blank: a count of 0.
    for (int r = 1; r <= 7; ++r)
        for (int c = 0; c < 2; ++c)
            dialog.grid(1)->setTextMatrix(r, c, QString());
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.brakes().numLiningVels, 0);
    EXPECT_FLOAT_EQ(dialog.brakes().frictionTempData.var[1][2], 0.45f);
}

TEST_F(BrakeTableDialogsTest, ARefusedTableStoresNothingAndHasTheFocus)
{
    const VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    CLiningFrictionProperties dialog(brakes, "S-Cam Air Drum");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.grid(1)->setTextMatrix(1, 0, "240");
    dialog.grid(0)->setTextMatrix(3, 1, "2.0");
    press(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_NE(messages.lastText().find("row(3) , col(2)"), std::string::npos) << messages.lastText();
    EXPECT_EQ(dialog.focusWidget(), dialog.grid(0));
    EXPECT_EQ(dialog.grid(0)->row(), 3);
    EXPECT_TRUE(sameTableRecord(dialog.brakes(), brakes));
}

TEST_F(BrakeTableDialogsTest, StrokeTableOfANewRecordTooManyRowsAndOk)
{
    VeBrakes brakes;
    CVeStrokeFactorDlg dialog(brakes, 0, 0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stroke Factor  (Axle 1, Right)"));
    EXPECT_EQ(tableCell(dialog.grid(), 2, 0), QStringLiteral("2.00"));
    EXPECT_EQ(tableCell(dialog.grid(), 2, 1), QStringLiteral("0.900"));
    EXPECT_EQ(tableCell(dialog.grid(), 3, 1), QStringLiteral("0.000"));
    EXPECT_EQ(dialog.graph(0).smoothing, 0);
    // Seven points, the last after a gap: refused.
    const char* strokes[] = {"0", "0.5", "1", "1.5", "2", "2.25"};
    for (int r = 1; r <= 6; ++r) {
        dialog.grid()->setTextMatrix(r, 0, strokes[r - 1]);
        dialog.grid()->setTextMatrix(r, 1, "0.9");
    }
    dialog.grid()->setTextMatrix(7, 0, "2.5");
    dialog.grid()->setTextMatrix(7, 1, "0");
    press(&dialog, kIdOk);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.lastText().rfind("The stroke factor table holds at most 6 points", 0), 0u)
        << messages.lastText();
    EXPECT_TRUE(sameTableRecord(dialog.brakes(), brakes));
    // A stroke without a factor is refused as partly filled.
    dialog.grid()->setTextMatrix(7, 0, QString());
    dialog.grid()->setTextMatrix(7, 1, QString());
    dialog.grid()->setTextMatrix(6, 1, QString());
    press(&dialog, kIdOk);
    EXPECT_EQ(messages.lastText(), "Row 6 of table has missing entry(ies).");
    dialog.grid()->setTextMatrix(6, 1, "0.5");
    press(&dialog, kIdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << messages.lastText();
    EXPECT_EQ(dialog.brakes().auxCurveLength, 6);
    EXPECT_EQ(dialog.brakes().auxCurveX[5], 2.25f);
    EXPECT_EQ(dialog.brakes().auxCurveY[5], 0.5f);
}

TEST_F(BrakeTableDialogsTest, TheDesignerComputesWithTheNewFrictionAndCancelKeepsItsCopy)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    CBrakeDesignSCam designer(host, brakes, 0, 1);
    designer.show();
    EXPECT_TRUE(designer.control(CBrakeDesignerDlg::IDC_FRICTION)->isEnabled());
    EXPECT_TRUE(designer.control(CBrakeDesignerDlg::IDC_STROKE_FACTOR)->isEnabled());
    // Apply in the friction dialog, then Cancel: the designer's copy stays.
    whenShown<CLiningFrictionProperties>([this](CLiningFrictionProperties* dialog) {
        EXPECT_EQ(host.statusText(), "Lining Friction Properties Dialog");
        dialog->grid(0)->setTextMatrix(1, 1, "0.5");
        EXPECT_TRUE(dialog->apply());
        press(dialog, kIdCancel);
    });
    press(&designer, CBrakeDesignerDlg::IDC_FRICTION);
    EXPECT_TRUE(sameTableRecord(designer.brakes(), brakes));
    EXPECT_EQ(host.statusText(), "Ready");

    // Every friction times 1.1, OK, then the designer's Apply: the model's torque ratio of it.
    VeBrakes expected = brakes;
    whenShown<CLiningFrictionProperties>([&expected](CLiningFrictionProperties* dialog) {
        for (int r = 1; r <= expected.numLiningTemps; ++r) {
            const float friction = expected.frictionTempData.var[1][r - 1] * 1.1f;
            const QString text = QString::number(static_cast<double>(friction), 'f', 3);
            dialog->grid(0)->setTextMatrix(r, 1, text);
            expected.frictionTempData.var[1][r - 1] = text.toFloat();
        }
        press(dialog, kIdOk);
    });
    press(&designer, CBrakeDesignerDlg::IDC_FRICTION);
    press(&designer, CBrakeDesignerDlg::IDC_APPLY);
    const float model = evaluateBrake(expected, 68, expected.data[1].var[3]).torque;
    EXPECT_GT(model, 1063.93f);
    EXPECT_FLOAT_EQ(designer.torque(), model);
    EXPECT_EQ(designer.control<QLineEdit>(2820)->text(), QString::number(static_cast<double>(model), 'f', 2));

    // The stroke factor table: OK writes the designer's copy.
    whenShown<CVeStrokeFactorDlg>([this](CVeStrokeFactorDlg* dialog) {
        EXPECT_EQ(host.statusText(), "Stroke Factor Dialog");
        dialog->grid()->setTextMatrix(2, 1, "0.800");
        press(dialog, kIdOk);
    });
    press(&designer, CBrakeDesignerDlg::IDC_STROKE_FACTOR);
    EXPECT_FLOAT_EQ(designer.brakes().auxCurveY[1], 0.8f);
}

}  // namespace
