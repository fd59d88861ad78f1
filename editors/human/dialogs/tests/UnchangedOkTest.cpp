// Every dialog of the human editor opened on every human of the shipped database (and on a woman
// and a child the body-data generator makes from the shipped file) and confirmed with OK as it
// opened: each is accepted, shows no message (no warning of a value outside its usual range, no
// error), and leaves the human's records byte for byte as they were; the case is not marked
// modified (nor its events for recalculation).
#include "app/api/tests/FakeShellServices.h"
#include "editors/human/GebodModel.h"
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/CHuInjuryToleranceDlg.h"
#include "editors/human/dialogs/CHumCGDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "editors/human/dialogs/HuContactEllipsoidsDlg.h"
#include "editors/human/dialogs/HuInertiaDlg.h"
#include "editors/human/dialogs/HuJointDataDlg.h"
#include "editors/human/dialogs/HuJointPropertiesDlg.h"
#include "editors/human/dialogs/HuMaterialPropertiesDlg.h"
#include "editors/human/dialogs/HumanEditorLayer.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the folder's test files are compiled together.
namespace unchangedok {

const std::string kShippedDatabase = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
const std::string kShippedGebod = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/Gebod.dat";

std::string recordBytes(const HumanNode& human)
{
    std::string bytes(reinterpret_cast<const char*>(&human.info), sizeof human.info);
    bytes.append(reinterpret_cast<const char*>(human.segments.get()), kHuSegmentsImageSize);
    bytes.append(reinterpret_cast<const char*>(human.joints.get()), kHuJointsImageSize);
    bytes.append(reinterpret_cast<const char*>(human.injuryTolerance.get()), sizeof(HuInjuryTolerance));
    return bytes;
}

size_t firstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Runs the action on the modal dialog of that class once it shows.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> action)
{
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog of the expected kind shown";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        action(dialog);
    });
}

void press(QWidget* dialog, int id) { QTest::mouseClick(findControl<QPushButton>(dialog, id), Qt::LeftButton); }

// OK, which must close the dialog as accepted; a refused OK is reported and the dialog cancelled.
void pressOkAccepted(QDialog* dialog, const std::string& what)
{
    press(dialog, kIdOk);
    if (dialog->isVisible()) {
        ADD_FAILURE() << what << ": OK did not close the dialog";
        dialog->reject();
        return;
    }
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << what;
}

class UnchangedOk : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        ASSERT_TRUE(database.load(kShippedDatabase, true)) << messages.lastText();
        HumanManager* shipped = database.sectionAs<HumanManager>(CaseSection::Humans);
        ASSERT_NE(shipped, nullptr);
        ASSERT_GE(shipped->count(), 5);
        for (int n = 0; n < shipped->count(); ++n)
            add(*shipped->humanAt(n));
        // Two the generator makes from the shipped file: a median woman and a six-year-old.
        for (const GebodSubject subject : {GebodSubject::Female, GebodSubject::Child}) {
            HumanNode made(true, false);
            GebodModel model;
            model.dataFile = kShippedGebod;
            model.subjectType = static_cast<int32_t>(subject);
            model.basis = 3;
            model.ageMonths = 72;
            model.weight = subject == GebodSubject::Child ? 45.5 : 149.4;
            model.height = subject == GebodSubject::Child ? 45.5 : 64.1;
            ASSERT_EQ(model.generate(made), 0);
            copyBoundedText(made.info.name, sizeof made.info.name,
                            subject == GebodSubject::Child ? "Generated child" : "Generated woman");
            made.info.sex = -1;
            add(made);
        }
        shell.humans = &humans;
        shell.caseGravity = 386.4f;
        ASSERT_TRUE(createDatabaseCatalog(0, kShippedDatabase));
    }
    void TearDown() override
    {
        if (theVdbCatalog())
            theVdbCatalog()->clear();
    }

    void add(const HumanNode& source)
    {
        auto* copy = new HumanNode(true, false);
        copy->copyData(source);
        ids.push_back(humans.addNode(copy));
    }

    // The panel of the segment, its button, then the editor driven by the action.
    template <typename Editor>
    void throughPanel(int segment, int button, std::function<void(Editor*)> action)
    {
        whenShown<CHumCGDlg>([button, action](CHumCGDlg* panel) {
            whenShown<Editor>(action);
            press(panel, button);
        });
        EXPECT_FALSE(layer.humanSegment(nullptr, segment));
    }

    // The records as they were, no message shown and nothing marked.
    void expectUnchanged(const HumanNode& human, std::string& before, const std::string& what)
    {
        const std::string after = recordBytes(human);
        EXPECT_TRUE(after == before) << what << ": first changed byte " << firstDifference(after, before);
        before = after;
        // Every message is named with the human and the dialog (a range's message names the
        // field and the value).
        for (const MessageRecorder::Shown& shown : messages.shown()) {
            std::string text = shown.text;
            std::replace(text.begin(), text.end(), '\n', ' ');
            ADD_FAILURE() << what << ": " << text;
        }
        for (const std::string& call : shell.calls)
            EXPECT_NE(call, "modified") << what;
        messages.clear();
        shell.calls.clear();
    }

    ScopedGravity caseGravity{386.4f};
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    CaseFile database{true};
    HumanManager humans;
    std::vector<int32_t> ids;
    apitest::FakeShellServices shell;
    HumanEditorLayer layer{shell};
};

TEST_F(UnchangedOk, EveryDialogOnEveryShippedHumanKeepsItsBytes)
{
    for (const int32_t id : ids) {
        humans.setCurrentId(id);
        HumanNode& human = *humans.findHuman(id);
        const std::string name = human.getName();
        std::string before = recordBytes(human);

        // A database human's information; the generator's humans open the body-data dialog,
        // which keeps their body while its inputs are as they were.
        if (human.info.sex < 0) {
            whenShown<HuGebodDlg>([&](HuGebodDlg* d) { pressOkAccepted(d, name + " body data"); });
            HumanBodyDataRequest request;
            HuInfo info = human.info;
            request.info = &info;
            request.edited = &human;
            request.newHuman = false;
            request.id = id;
            EXPECT_TRUE(layer.humanBodyData(nullptr, request)) << name;
            EXPECT_EQ(std::memcmp(&info, &human.info, sizeof info), 0) << name << " body data";
            expectUnchanged(human, before, name + " body data");
        } else {
            whenShown<CHuInfoDlg>([&](CHuInfoDlg* d) { pressOkAccepted(d, name + " information"); });
            HuInfo info = human.info;
            EXPECT_TRUE(layer.humanInfo(nullptr, info, id, true)) << name;
            EXPECT_EQ(std::memcmp(&info, &human.info, sizeof info), 0) << name << " information";
            expectUnchanged(human, before, name + " information");
        }

        throughPanel<CHuInjuryToleranceDlg>(0, CHumCGDlg::IDC_TOLERANCE, [&](CHuInjuryToleranceDlg* d) {
            pressOkAccepted(d, name + " tolerance");
        });
        expectUnchanged(human, before, name + " tolerance");

        for (int segment = 0; segment < kHumanSegmentCount; ++segment) {
            const std::string at = name + " segment " + std::to_string(segment);
            throughPanel<HuInertiaDlg>(segment, CHumCGDlg::IDC_INERTIA,
                                       [&](HuInertiaDlg* d) { pressOkAccepted(d, at + " inertia"); });
            expectUnchanged(human, before, at + " inertia");

            // Each ellipsoid shown in turn, its material opened and confirmed, then OK.
            throughPanel<HuContactEllipsoidsDlg>(segment, CHumCGDlg::IDC_ELLIPSOIDS, [&](HuContactEllipsoidsDlg* d) {
                auto* list = d->control<QComboBox>(HuContactEllipsoidsDlg::IDC_LIST);
                for (int e = 0; e < list->count(); ++e) {
                    list->setCurrentIndex(e);
                    whenShown<HuMaterialPropertiesDlg>(
                        [&](HuMaterialPropertiesDlg* m) { pressOkAccepted(m, at + " material " + std::to_string(e)); });
                    press(d, HuContactEllipsoidsDlg::IDC_MATERIAL);
                }
                list->setCurrentIndex(human.segments[segment].ellipsoids.currentIndex);
                pressOkAccepted(d, at + " ellipsoids");
            });
            expectUnchanged(human, before, at + " ellipsoids");

            // Each joint of the segment shown in turn, its properties opened and confirmed, then OK.
            throughPanel<HuJointDataDlg>(segment, CHumCGDlg::IDC_JOINTS, [&](HuJointDataDlg* d) {
                auto* list = d->control<QComboBox>(HuJointDataDlg::IDC_JOINT);
                for (int j = 0; j < list->count(); ++j) {
                    list->setCurrentIndex(j);
                    whenShown<HuJointPropertiesDlg>(
                        [&](HuJointPropertiesDlg* p) { pressOkAccepted(p, at + " joint " + std::to_string(j)); });
                    press(d, HuJointDataDlg::IDC_PROPERTIES);
                }
                list->setCurrentIndex(human.segments[segment].jointList.currentIndex);
                pressOkAccepted(d, at + " joints");
            });
            expectUnchanged(human, before, at + " joints");
        }
    }
}

}  // namespace unchangedok
