// The option dialogs on the offscreen platform: what they show when they open, what a refused OK
// leaves behind, the defaults button, and a case with every option set saved and opened again.
#include "calc/CaVeDataNode.h"
#include "events/methods/CGetSurfaceInfoDlg.h"
#include "events/methods/CMethodOptionsDlg.h"
#include "events/methods/CTorvexOptionsDlg.h"
#include "events/methods/CVehicleMeshDlg.h"
#include "events/methods/tests/EventTestSupport.h"
#include "foundation/FormatText.h"
#include "foundation/NumericChecks.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/Resources.h"
#include "platform/tests/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <fstream>
#include <memory>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using eventtest::EventCase;

class MethodOptionsDialogTest : public ::testing::Test {
protected:
    EventCase c;
    MessageRecorder messages;
};

std::string shownProgramValue(const char* key, const QLineEdit* edit)
{
    const ResourceNode* entry = theResources()->findNode(key);
    return formatNumber("%.4f", entry->convert(edit->text().toFloat(), 0));
}

TEST_F(MethodOptionsDialogTest, OpeningWritesTheFallbackAndShowsItConverted)
{
    CalcNode& e = c.addEvent("QOJ", "Oven");
    e.info.methodOptions.values[1] = 0.0f;
    {
        CQOJCalcOptionsDlg dialog(e, 1.0f);
        EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("QOJOptionsTitle") + "  QOJ, Oven");
        // The start temperature shows the fallback just written, in the entry's display unit.
        EXPECT_EQ(shownProgramValue("QojLinearTransitionTstart", dialog.numberEdit(0)), "100.0000");
        EXPECT_FALSE(dialog.numberEdit(0)->isEnabled()) << "step increment";
        EXPECT_TRUE(dialog.groupButton(0, 0)->isChecked());
        dialog.reject();
    }
    EXPECT_EQ(e.info.methodOptions.optionsSet, 1) << "Cancel keeps the fallback";
    EXPECT_FLOAT_EQ(e.info.methodOptions.values[1], 100.0f);

    CalcNode& t = c.addEvent("TALVEC", "Crash");
    CTalvecDlg talvec(t, 1.0f);
    EXPECT_FLOAT_EQ(t.info.methodOptions.values[0], 0.034906585f);
    EXPECT_EQ(shownProgramValue("TALVECOptionsDelpsi", talvec.numberEdit(0)), "0.0349");
    EXPECT_TRUE(talvec.numberSlider(0)->isEnabled());
}

TEST_F(MethodOptionsDialogTest, DisabledButtonsStillShowAStoredChoice)
{
    CalcNode& e = c.addEvent("DOWRIN", "Kerb");
    e.info.methodOptions.optionsSet = 1;
    e.info.methodOptions.modes[0] = 1;
    CDowrinDlg dialog(e, 1.0f);
    QRadioButton* radial = dialog.groupButton(0, 1);
    EXPECT_TRUE(radial->isChecked());
    EXPECT_FALSE(radial->isEnabled());
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.info.methodOptions.modes[0], 1);
}

TEST_F(MethodOptionsDialogTest, ARefusedValueStoresNothingAndANonNumberKeepsTheDialogOpen)
{
    CalcNode& e = c.addEvent("TALVEC4", "Trailer");
    CTalvecFourDlg dialog(e, 1.0f);
    const CalcMethodOptions before = e.info.methodOptions;
    dialog.groupButton(0, 2)->click();  // steer DOF append
    dialog.numberEdit(7)->setText(QStringLiteral("-5"));  // the threshold, checked while disabled
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(std::memcmp(&before, &e.info.methodOptions, sizeof before), 0);
    dialog.numberEdit(7)->setText(QStringLiteral("lots"));
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(messages.lastText().find("lots") != std::string::npos, true) << messages.lastText();
    dialog.numberEdit(7)->setText(QStringLiteral("2"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.info.methodOptions.modes[0], 2);
}

TEST_F(MethodOptionsDialogTest, MordexDefaultsReachTheEventOnlyThroughOk)
{
    CalcNode& e = c.addEvent("MORDEX", "Junction");
    e.info.methodOptions.optionsSet = 1;
    e.info.methodOptions.modes[0] = 1;
    e.info.methodOptions.modes[1] = 12;
    e.info.methodOptions.switches[3] = 1;
    e.info.methodOptions.values[4] = 0.9f;
    const CalcMethodOptions before = e.info.methodOptions;
    {
        CMordexCalculationOptionsDlg dialog(e, 1.0f);
        EXPECT_TRUE(dialog.checkBox(3)->isChecked());
        EXPECT_FALSE(dialog.checkBox(3)->isEnabled());
        EXPECT_TRUE(dialog.numberEdit(5)->isEnabled()) << "trajectory simulation";
        dialog.control<QPushButton>(CMethodOptionsDlg::IDC_DEFAULTS)->click();
        EXPECT_FALSE(dialog.checkBox(3)->isChecked());
        EXPECT_TRUE(dialog.groupButton(0, 0)->isChecked());
        EXPECT_FALSE(dialog.numberEdit(5)->isEnabled());
        EXPECT_EQ(dialog.numberEdit(4)->text().trimmed().toStdString(), "5");
        dialog.reject();
    }
    EXPECT_EQ(std::memcmp(&before, &e.info.methodOptions, sizeof before), 0) << "Cancel";
    CMordexCalculationOptionsDlg dialog(e, 1.0f);
    dialog.control<QPushButton>(CMethodOptionsDlg::IDC_DEFAULTS)->click();
    dialog.numberEdit(4)->setText(QStringLiteral("7.9"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.info.methodOptions.modes[1], 7);
    EXPECT_EQ(e.info.methodOptions.modes[0], 0);
    EXPECT_EQ(e.info.methodOptions.switches[3], 0);
    EXPECT_FLOAT_EQ(e.info.methodOptions.values[4], 0.1f);
}

// The TALVEC dialogs show one length unit in every unit system: the vector adjustment in the
// small length and the restitution coefficients per that length and per its square.
TEST_F(MethodOptionsDialogTest, TalvecOptionsShowOneLengthUnit)
{
    const struct {
        int16_t system;
        const char* length;
        const char* other;
    } systems[] = {{0, "in", "mm"}, {1, "mm", "in"}};
    for (const auto& u : systems) {
        SCOPED_TRACE(u.length);
        c.language.configuration.setUnitSystem(u.system);
        CalcNode& e = c.addEvent("TALVEC", std::string("Units ") + u.length);
        for (int talvec4 = 0; talvec4 < 2; ++talvec4) {
            std::unique_ptr<CMethodOptionsDlg> dialog;
            if (talvec4)
                dialog = std::make_unique<CTalvecFourDlg>(e, 1.0f);
            else
                dialog = std::make_unique<CTalvecDlg>(e, 1.0f);
            std::vector<std::string> captions;
            for (int row = 0; dialog->numberEdit(row); ++row)
                captions.push_back(dialog->numberEdit(row)->accessibleName().toStdString());
            auto has = [&](const std::string& text) {
                return std::any_of(captions.begin(), captions.end(),
                                   [&](const std::string& caption) { return caption.find(text) != std::string::npos; });
            };
            EXPECT_TRUE(has(std::string("(") + u.length + ")")) << captions.size();
            EXPECT_TRUE(has(std::string("(1/") + u.length + ")"));
            EXPECT_TRUE(has(std::string("(1/") + u.length + "2)"));
            for (const std::string& caption : captions) {
                EXPECT_EQ(caption.find("ft"), std::string::npos) << caption;
                EXPECT_EQ(caption.find(std::string("(") + u.other + ")"), std::string::npos) << caption;
                EXPECT_EQ(caption.find(std::string("1/") + u.other), std::string::npos) << caption;
                EXPECT_EQ(caption.find("^"), std::string::npos) << caption;
            }
            dialog->reject();
        }
    }
    c.language.configuration.setUnitSystem(0);
}

TEST_F(MethodOptionsDialogTest, GrimelRefusesALongOrForbiddenNameAndStoresNothing)
{
    CalcNode& e = c.addEvent("GRIMEL", "Download");
    CGrimelCalcOptionsDlg dialog(e, 1.0f);
    EXPECT_TRUE(dialog.groupButton(0, 0)->isChecked()) << "All";
    EXPECT_FALSE(dialog.checkBox(0)->isEnabled());
    dialog.groupButton(0, 1)->click();
    EXPECT_TRUE(dialog.checkBox(0)->isEnabled());
    dialog.checkBox(2)->click();
    dialog.textEdit(0)->setText(QString(258, QLatin1Char('x')));
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_NE(messages.lastText().find("258"), std::string::npos) << messages.lastText();
    dialog.textEdit(0)->setText(QStringLiteral("dl|1.xml"));
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.info.methodOptions.modes[0], 0);
    EXPECT_EQ(e.info.methodOptions.switches[2], 0);
    dialog.textEdit(0)->setText(QStringLiteral("/data/dl 1.xml"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_STREQ(e.info.methodOptions.optionFiles[0], "/data/dl 1.xml");
    EXPECT_EQ(e.info.methodOptions.modes[0], 1);
    EXPECT_EQ(e.info.methodOptions.switches[2], 1);
}

TEST_F(MethodOptionsDialogTest, TorvexRefusedBoxSizeLeavesTheEventAndTheSetting)
{
    CalcNode& e = c.addEvent("TALVEC", "Mesh");
    e.info.torvexOptions.useModel = 1;
    const SimulationControls controls = e.info.simControls;
    int32_t setting = 1;
    CTorvexOptionsDlg dialog(e, e.info.torvexOptions, &setting);
    ASSERT_TRUE(dialog.ready());
    EXPECT_TRUE(dialog.control(CTorvexOptionsDlg::IDC_BOX_SIZE)->isEnabled());
    dialog.control<QLineEdit>(CTorvexOptionsDlg::IDC_BOX_SIZE)->setText(QStringLiteral("-1"));
    dialog.control<QLineEdit>(CTorvexOptionsDlg::IDC_OUTPUT)->setText(QStringLiteral("0.5"));
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_FLOAT_EQ(e.info.simControls.outputInterval, controls.outputInterval);
    EXPECT_EQ(setting, 1);
    // "Automatic": the box size is neither checked nor stored.
    dialog.control<QRadioButton>(CTorvexOptionsDlg::IDC_AUTOMATIC)->click();
    EXPECT_FALSE(dialog.control(CTorvexOptionsDlg::IDC_BOX_SIZE)->isEnabled());
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_FLOAT_EQ(dialog.options().boxSize, 20.0f);
    EXPECT_EQ(dialog.options().searchMode, 0);
    EXPECT_FLOAT_EQ(e.info.simControls.outputInterval, 0.5f);
}

TEST_F(MethodOptionsDialogTest, VehicleMeshRefusedFrictionSelectsItsPartnerAndCancelKeepsTheMesh)
{
    CaMeshData mesh;
    const CaMeshData before = mesh;
    VehicleMeshContext context;
    context.vehicleName = "Car";
    context.partners = {{"Pickup", 1}, {"Crossing", 2}};
    context.pairIndex = 0;
    CVehicleMeshDlg dialog(mesh, context);
    QListWidget* list = dialog.partnerList();
    ASSERT_EQ(list->count(), 2);
    auto* friction = dialog.control<QLineEdit>(CVehicleMeshDlg::IDC_FRICTION);
    list->setCurrentRow(1);
    friction->setText(QStringLiteral("-3"));
    Q_EMIT friction->textEdited(friction->text());
    list->setCurrentRow(0);
    friction->setText(QStringLiteral("abc"));  // no number: commits nothing, OK refuses it
    Q_EMIT friction->textEdited(friction->text());
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(list->currentRow(), 0) << "the text that is no number is refused first";
    friction->setText(QStringLiteral("0.6"));
    Q_EMIT friction->textEdited(friction->text());
    dialog.accept();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(list->currentRow(), 1) << "the refused partner is shown";
    EXPECT_EQ(std::memcmp(&mesh, &before, sizeof mesh), 0);
    dialog.reject();
    EXPECT_EQ(std::memcmp(&mesh, &before, sizeof mesh), 0);
    EXPECT_FLOAT_EQ(dialog.working().interVehicleMu[1], 0.6f);
}

// A partner's friction or pair value typed as a text that is no number is never taken as 0: OK
// refuses it naming the field, the field gets the focus, and nothing reaches the mesh.
TEST_F(MethodOptionsDialogTest, VehicleMeshRefusesPartnerTextsThatAreNoNumber)
{
    for (int editId : {int(CVehicleMeshDlg::IDC_FRICTION), int(CVehicleMeshDlg::IDC_PAIR)}) {
        for (const char* typed : {"abc5", "x", "5x"}) {
            SCOPED_TRACE(std::string(typed) + (editId == CVehicleMeshDlg::IDC_PAIR ? " as pair value" : " as friction"));
            messages.clear();
            CaMeshData mesh;
            const CaMeshData before = mesh;
            VehicleMeshContext context;
            context.vehicleName = "Car";
            context.partners = {{"Pickup", 1}};
            context.pairIndex = 0;
            context.pairEditable = true;
            CVehicleMeshDlg dialog(mesh, context);
            dialog.show();
            auto* edit = dialog.control<QLineEdit>(editId);
            edit->setText(QString::fromLatin1(typed));
            Q_EMIT edit->textEdited(edit->text());
            dialog.accept();
            EXPECT_NE(dialog.result(), int(QDialog::Accepted));
            ASSERT_EQ(messages.shown().size(), 1u);
            const char* name = editId == CVehicleMeshDlg::IDC_PAIR ? "InterVehicleRestitution" : "InterVehicleMu";
            EXPECT_EQ(messages.lastText(),
                      formatText(languageText("ErFieldNotANumber"), theResources()->findNode(name)->realName(), typed));
            EXPECT_EQ(dialog.focusWidget(), edit);
            EXPECT_FLOAT_EQ(dialog.working().interVehicleMu[1], 0.55f);
            EXPECT_FLOAT_EQ(dialog.working().interVehicle[1].restitution, 0.05f);
            EXPECT_EQ(std::memcmp(&mesh, &before, sizeof mesh), 0);
            dialog.reject();
        }
    }
}

TEST_F(MethodOptionsDialogTest, SurfaceInfoByElevationShowsButCannotBeChosen)
{
    SurfaceInfoOptions options;
    options.searchMethod = 3;
    options.direction = 0;
    CGetSurfaceInfoDlg dialog(options);
    ASSERT_TRUE(dialog.ready());
    auto* elevation = dialog.control<QRadioButton>(CGetSurfaceInfoDlg::IDC_METHOD + 3);
    EXPECT_TRUE(elevation->isChecked());
    EXPECT_FALSE(elevation->isEnabled());
    dialog.control<QLineEdit>(CGetSurfaceInfoDlg::IDC_Z)->setText(QStringLiteral("7"));  // not checked
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.options().searchMethod, 3);
    EXPECT_FLOAT_EQ(dialog.options().zComponentLimit, 0.0f);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped sample case with every option of its event set, saved, opened again and saved
// once more: the same bytes, and the same records.
TEST_F(MethodOptionsDialogTest, ACaseWithTheseOptionsSavedAndReopenedIsByteExact)
{
    CaseFile first;
    ASSERT_TRUE(first.load(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel", false))
        << messages.lastText();
    CalcNode* e = first.sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(e, nullptr);
    CalcMethodOptions& o = e->info.methodOptions;
    for (int i = 0; i < 10; ++i) {
        o.switches[i] = i % 2;
        o.modes[i] = i + 3;
    }
    for (int i = 0; i < 20; ++i)
        o.values[i] = 0.25f * float(i) - 1.0f;
    copyRecordText(o.optionNames[0], "pulse-7.pls", sizeof o.optionNames[0]);
    copyRecordText(o.optionFiles[0], "/cases/downloads/crash 7.xml", sizeof o.optionFiles[0]);
    e->info.torvexOptions.useModel = 1;
    e->info.torvexOptions.smoothing = -999;
    e->info.torvexOptions.boxSize = 35.5f;
    e->info.surfaceInfo.searchMethod = 0;
    e->info.surfaceInfo.direction = 2;
    e->info.surfaceInfo.zComponentLimit = 0.5f;
    ASSERT_GE(e->vehicleData.count(), 1);
    CaMeshData& mesh = e->vehicleData.vehicleAt(0)->records.mesh;
    mesh.tessellate = 1;
    mesh.interVehicleMu[1] = 0.73f;
    mesh.interVehicle[2].relaxation = 0.25f;

    TempDir dir;
    ASSERT_TRUE(first.saveAs(dir.file("a.qel"), "a"));
    CaseFile second;
    ASSERT_TRUE(second.load(dir.file("a.qel"), false)) << messages.lastText();
    CalcNode* back = second.sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->info.image(), e->info.image());
    EXPECT_EQ(std::memcmp(&back->vehicleData.vehicleAt(0)->records.mesh, &mesh, sizeof mesh), 0);
    ASSERT_TRUE(second.saveAs(dir.file("b.qel"), "a"));
    const std::string a = fileBytes(dir.file("a.qel")), b = fileBytes(dir.file("b.qel"));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "saved again after reopening";
}

}  // namespace
