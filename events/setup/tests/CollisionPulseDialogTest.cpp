// The collision pulse editor on the offscreen platform: what it shows for a record, what Apply
// and OK store and refuse, the questions before edits are dropped, another event's results as
// the data source, New, Open, Save As and the paste growth.
#include "events/setup/CColPulseDlg.h"
#include "events/setup/PulseFile.h"
#include "events/setup/tests/PulseTestCase.h"
#include "foundation/MessageBox.h"
#include "foundation/FormatText.h"
#include "foundation/widgets/ConfirmDlg.h"

#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

#include <cstring>

using namespace pulsetest;

namespace {

PulseRow editorRow(float time, float x)
{
    PulseRow row{};
    row.time = time;
    row.values[0] = x;
    return row;
}

CaCollisionPulse pulseOfRows(int kind, int rows)
{
    CaCollisionPulse pulse;
    pulse.pulseType = kind;
    pulse.allocTable(kind, rows);
    for (int r = 0; r < rows; ++r)
        pulse.table(kind)[size_t(r)] = editorRow(0.01f * float(r), float(r));
    return pulse;
}

void typeRow(CEditGrid& grid, int row, std::initializer_list<const char*> texts)
{
    int c = 0;
    for (const char* t : texts)
        grid.setTextMatrix(row, c++, t);
}

class CollisionPulseDialogTest : public ::testing::Test {
protected:
    PulseCase c;
    MessageRecorder messages;
};

}  // namespace

TEST_F(CollisionPulseDialogTest, TheGridShowsTheTableOfTheRecordsKind)
{
    CalcNode& event = c.addEvent("Crash", {0, 2});
    c.addVehicle(event, kCar, "Car");
    struct Case {
        int rows;
        int gridRows;
    };
    for (Case k : {Case{0, 51}, Case{30, 52}, Case{60, 61}}) {
        CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::acceleration, k.rows);
        CColPulseDlg dialog(pulse, c.context(event));
        EXPECT_EQ(dialog.grid().rows(), k.gridRows) << k.rows;
        EXPECT_EQ(dialog.countTableRows(), std::max(k.rows, 1)) << k.rows;
        EXPECT_FALSE(dialog.isTableChanged()) << k.rows;
    }
    CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::acceleration, 3);
    CColPulseDlg dialog(pulse, c.context(event));
    EXPECT_EQ(dialog.windowTitle().toStdString(), languageText("EventCollPulseTitle") + "Car");
    // Only the accepted kinds are offered, the record's kind selected.
    ASSERT_EQ(dialog.kindList()->count(), 2);
    EXPECT_EQ(dialog.kindList()->currentData().toInt(), CaCollisionPulse::acceleration);
    const LanguagePulseColumns columns(CaCollisionPulse::acceleration);
    EXPECT_EQ(dialog.grid().textMatrix(0, 1).toStdString(),
              "Acceleration\nForward X\n(" + columns.entry(1)->unitName().value_or("") + ")");
    EXPECT_EQ(dialog.grid().textMatrix(3, 1).toStdString(), columns.cellText(1, 2.0f));
    EXPECT_EQ(dialog.sourceList()->itemText(0).toStdString(), languageText("DefaultTitleName"));
    // A record of a kind the method does not take starts on the first accepted of acceleration,
    // position, velocity, impulse.
    CalcNode& positions = c.addEvent("Positions", {0, 1});
    CaCollisionPulse velocity = pulseOfRows(CaCollisionPulse::impulse, 2);
    CColPulseDlg other(velocity, c.context(positions));
    EXPECT_EQ(other.currentKind(), CaCollisionPulse::position);
}

TEST_F(CollisionPulseDialogTest, OkStoresTheGridAndRefusesBadTablesWithoutChangingTheRecord)
{
    CalcNode& event = c.addEvent("Crash", {2});
    c.addVehicle(event, kCar, "Car");
    const CaCollisionPulse original = pulseOfRows(CaCollisionPulse::acceleration, 2);
    CColPulseDlg dialog(original, c.context(event));
    CEditGrid& grid = dialog.grid();

    // Two rows of one time.
    typeRow(grid, 3, {"0.0100", "1", "0", "0", "0", "0", "0"});
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(messages.lastText(), formatText(languageText("ErDuplicateRows"), 2, 3));
    EXPECT_TRUE(samePulse(dialog.pulse(), original));

    // A half-filled row.
    typeRow(grid, 3, {"0.0200", "1", "", "0", "0", "0", "0"});
    dialog.onApply();
    EXPECT_EQ(messages.lastText(), "Row 3 of table has missing entry(ies).");
    EXPECT_EQ(messages.shown().back().caption, "Error");
    EXPECT_TRUE(samePulse(dialog.pulse(), original));

    // A time out of its range, also in a row after a blank one.
    grid.setTextMatrix(3, 2, "0");
    typeRow(grid, 6, {"5000", "1", "0", "0", "0", "0", "0"});
    messages.clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("out of range"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(samePulse(dialog.pulse(), original));

    // Fixed: the rows after the blank row join the table.
    grid.setTextMatrix(6, 0, "0.5");
    messages.clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const CaCollisionPulse& stored = dialog.pulse();
    ASSERT_EQ(stored.count(CaCollisionPulse::acceleration), 4);
    EXPECT_FLOAT_EQ(stored.table(2)[3].time, 0.5f);
    EXPECT_EQ(stored.sourceEventId, -1);
    // Only the shown kind's table changes.
    EXPECT_EQ(stored.count(CaCollisionPulse::position), 0);
}

TEST_F(CollisionPulseDialogTest, ChangingKindAsksBeforeEditsAreDropped)
{
    CalcNode& event = c.addEvent("Crash", {0, 2});
    c.addVehicle(event, kCar, "Car");
    CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::acceleration, 2);
    pulse.allocTable(CaCollisionPulse::position, 1);
    pulse.table(0)[0] = editorRow(0.0f, 7.0f);
    CColPulseDlg dialog(pulse, c.context(event));
    dialog.show();
    dialog.grid().setTextMatrix(1, 1, "9.5");
    ASSERT_TRUE(dialog.isTableChanged());

    // Cancel keeps the kind and the edit.
    onNextModal(&dialog, [](QDialog* confirm) { confirm->reject(); });
    const int positionEntry = dialog.kindList()->findData(CaCollisionPulse::position);
    dialog.kindList()->setCurrentIndex(positionEntry);
    Q_EMIT dialog.kindList()->activated(positionEntry);
    EXPECT_EQ(dialog.currentKind(), CaCollisionPulse::acceleration);
    EXPECT_EQ(dialog.kindList()->currentData().toInt(), CaCollisionPulse::acceleration);
    EXPECT_EQ(dialog.grid().textMatrix(1, 1).toStdString(), "9.5");

    // OK: the own table keeps the edit in its kind, the grid shows the other kind.
    onNextModal(&dialog, [](QDialog* confirm) { confirm->accept(); });
    dialog.kindList()->setCurrentIndex(positionEntry);
    Q_EMIT dialog.kindList()->activated(positionEntry);
    EXPECT_EQ(dialog.currentKind(), CaCollisionPulse::position);
    EXPECT_FLOAT_EQ(dialog.pulse().table(CaCollisionPulse::acceleration)[0].values[0],
                    LanguagePulseColumns(CaCollisionPulse::acceleration).toProgram(1, 9.5));
    EXPECT_EQ(dialog.grid().textMatrix(1, 1).trimmed().toStdString(), "7.000");
    EXPECT_EQ(dialog.pulse().pulseType, CaCollisionPulse::position);

    // Without edits, no question.
    const int accelerationEntry = dialog.kindList()->findData(CaCollisionPulse::acceleration);
    dialog.kindList()->setCurrentIndex(accelerationEntry);
    Q_EMIT dialog.kindList()->activated(accelerationEntry);
    EXPECT_EQ(dialog.currentKind(), CaCollisionPulse::acceleration);

    // "Do not ask again" is kept in the profile and stops the question.
    dialog.grid().setTextMatrix(1, 2, "3");
    onNextModal(&dialog, [](QDialog* confirm) {
        findControl<QCheckBox>(confirm, ConfirmDlg::IDC_DONT_SHOW)->setChecked(true);
        confirm->accept();
    });
    dialog.kindList()->setCurrentIndex(positionEntry);
    Q_EMIT dialog.kindList()->activated(positionEntry);
    EXPECT_EQ(dialog.currentKind(), CaCollisionPulse::position);
    dialog.grid().setTextMatrix(1, 2, "4");
    dialog.kindList()->setCurrentIndex(accelerationEntry);
    Q_EMIT dialog.kindList()->activated(accelerationEntry);
    EXPECT_EQ(dialog.currentKind(), CaCollisionPulse::acceleration);
}

TEST_F(CollisionPulseDialogTest, AnotherEventsResultsAsTheSource)
{
    CalcNode& source = c.addEvent("Test run", {2}, {2});
    CaVeDataNode& fromVehicle = c.addVehicle(source, kCar, "Car");
    for (int i = 0; i < 3; ++i) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 1.0f + 0.1f * float(i);
        step->kinematic[22] = 100.0f * float(i + 1);
        fromVehicle.outputTrack.append(std::move(step));
    }
    c.addEvent("No pulse", {2}, {});
    CalcNode& other = c.addEvent("Other car", {2}, {2});
    c.addVehicle(other, kVan, "Van");
    CalcNode& event = c.addEvent("Crash", {2});
    c.addVehicle(event, kCar, "Car");
    CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::acceleration, 1);
    std::snprintf(pulse.pulseName, sizeof pulse.pulseName, "%s", "Mine.AccPulse");
    CColPulseDlg dialog(pulse, c.context(event));
    // Only the event with a vehicle of this name whose results supply the kind.
    ASSERT_EQ(dialog.sourceList()->count(), 2);
    EXPECT_EQ(dialog.sourceList()->itemText(1).toStdString(), "Test run");
    dialog.sourceList()->setCurrentIndex(1);
    Q_EMIT dialog.sourceList()->activated(1);
    EXPECT_EQ(dialog.pulse().sourceEventId, source.id());
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::acceleration), 3);
    EXPECT_FALSE(dialog.grid().editingEnabled());
    EXPECT_EQ(dialog.grid().textMatrix(3, 1).toStdString(),
              LanguagePulseColumns(CaCollisionPulse::acceleration).cellText(1, 300.0f));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_STREQ(dialog.pulse().pulseName, "");
    EXPECT_EQ(dialog.pulse().sourceEventId, source.id());

    // Opened again on that record: the source entry is selected.
    CColPulseDlg again(dialog.pulse(), c.context(event));
    EXPECT_EQ(again.sourceList()->currentIndex(), 1);
    EXPECT_FALSE(again.grid().editingEnabled());
}

TEST_F(CollisionPulseDialogTest, SaveAsOpenAndNew)
{
    CalcNode& event = c.addEvent("Crash", {1});
    c.addVehicle(event, kCar, "Car");
    CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::velocity, 3);
    pulse.factors[1] = 0.25f;
    CColPulseDlg dialog(pulse, c.context(event));
    const std::string folder = folderPath(DP_VELPULSE);
    std::vector<std::string> answers;
    dialog.chooseFile = [&](bool, const std::string& start, const std::string& filter) {
        EXPECT_EQ(start, folder);
        EXPECT_NE(filter.find("*.VelPulse"), std::string::npos);
        if (answers.empty())
            return std::string();
        std::string next = answers.front();
        answers.erase(answers.begin());
        return next;
    };
    // A long name is refused and the file dialog asked again; a name chosen in another folder
    // is written into the kind's folder.
    answers = {"/elsewhere/" + std::string(31, 'n') + ".VelPulse", "/elsewhere/Side"};
    dialog.onSaveAs();
    EXPECT_EQ(messages.lastText(), languageText("ErNameTooLong"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Side.VelPulse"));
    EXPECT_STREQ(dialog.pulse().pulseName, "Side.VelPulse");
    EXPECT_EQ(dialog.sourceList()->itemText(0).toStdString(), "Side.VelPulse");

    // New: the question (the table is not one row of zeros), then an empty table.
    messages.answerNext(MsgAnswer::No);
    dialog.onNew();
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::velocity), 3);
    messages.answerNext(MsgAnswer::Yes);
    dialog.onNew();
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::velocity), 0);
    EXPECT_EQ(dialog.pulse().factors[1], 1.0f);
    EXPECT_EQ(dialog.grid().rows(), 51);
    const size_t asked = messages.shown().size();
    dialog.onNew();  // one row of zeros: no question
    EXPECT_EQ(messages.shown().size(), asked);

    // Open takes the file's table, factors and stored name.
    answers = {folder + "Side.VelPulse"};
    dialog.onOpen();
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::velocity), 3);
    EXPECT_EQ(dialog.pulse().factors[1], 0.25f);
    EXPECT_EQ(dialog.grid().rows(), 52);
    // A file that is not a pulse file changes nothing.
    std::ofstream(folder + "Bad.VelPulse") << "not a pulse";
    answers = {folder + "Bad.VelPulse"};
    const CaCollisionPulse before = dialog.pulse();
    dialog.onOpen();
    EXPECT_EQ(messages.lastText(), languageText("ErBadFile"));
    EXPECT_TRUE(samePulse(dialog.pulse(), before));
}

TEST_F(CollisionPulseDialogTest, AStoredNameIsReadOnlyAsAFileOfTheKindsFolder)
{
    CalcNode& event = c.addEvent("Crash", {2});
    c.addVehicle(event, kCar, "Car");
    CaCollisionPulse saved = pulseOfRows(CaCollisionPulse::acceleration, 4);
    std::snprintf(saved.pulseName, sizeof saved.pulseName, "%s", "Front.AccPulse");
    ASSERT_EQ(writePulseFile(folderPath(DP_ACCPULSE) + "Front.AccPulse", saved, CaCollisionPulse::acceleration),
              PulseFileStatus::Ok);
    CaCollisionPulse pulse = pulseOfRows(CaCollisionPulse::acceleration, 1);
    std::snprintf(pulse.pulseName, sizeof pulse.pulseName, "%s", "Front.AccPulse");
    CColPulseDlg dialog(pulse, c.context(event));
    Q_EMIT dialog.sourceList()->activated(0);
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::acceleration), 4);

    // A name that leads out of the folder is not read.
    std::snprintf(pulse.pulseName, sizeof pulse.pulseName, "%s", "../Front.AccPulse");
    CColPulseDlg outside(pulse, c.context(event));
    messages.clear();
    Q_EMIT outside.sourceList()->activated(0);
    EXPECT_EQ(outside.pulse().count(CaCollisionPulse::acceleration), 1);
    EXPECT_EQ(messages.lastText(), languageText("ErFileOpen"));
}

TEST_F(CollisionPulseDialogTest, APasteGrowsRowsOnlyAndARefusedPasteChangesNothing)
{
    CalcNode& event = c.addEvent("Crash", {2});
    c.addVehicle(event, kCar, "Car");
    const CaCollisionPulse original = pulseOfRows(CaCollisionPulse::acceleration, 2);
    CColPulseDlg dialog(original, c.context(event));
    CEditGrid& grid = dialog.grid();
    grid.setCurrentCell(1, 0);
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += formatText("%.3f\t%d\t0\t0\t0\t0\t0\n", 0.001 * i, i);
    // A line with a value that is no number: refused, and the table is as it was.
    std::string bad = text + "0.5\tx\t0\t0\t0\t0\t0\n";
    grid.pasteText(bad);
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(dialog.countTableRows(), 2);
    EXPECT_EQ(grid.textMatrix(2, 1).toStdString(), LanguagePulseColumns(CaCollisionPulse::acceleration).cellText(1, 1.0f));
    EXPECT_TRUE(samePulse(dialog.pulse(), original));

    messages.clear();
    grid.pasteText(text);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(grid.rows(), std::max(171, grid.rows()));
    EXPECT_EQ(dialog.countTableRows(), 120);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.pulse().count(CaCollisionPulse::acceleration), 120);
    EXPECT_FLOAT_EQ(dialog.pulse().table(2)[119].values[0],
                    LanguagePulseColumns(CaCollisionPulse::acceleration).toProgram(1, 119.0));
}

// Apply moves the filled rows up over the blank ones (also rows of blanks only), empties the rows
// left below them, and shows every stored value in its column's format; a table stored so is
// stored again unchanged.
TEST_F(CollisionPulseDialogTest, ApplyClosesUpBlankRowsAndShowsTheStoredValues)
{
    CalcNode& event = c.addEvent("Crash", {2});
    c.addVehicle(event, kCar, "Car");
    CColPulseDlg dialog(pulseOfRows(CaCollisionPulse::acceleration, 0), c.context(event));
    CEditGrid& grid = dialog.grid();
    typeRow(grid, 1, {"0.01", "1", "0", "0", "0", "0", "0"});
    typeRow(grid, 3, {" ", "  ", "", " ", "", "", ""});
    typeRow(grid, 4, {"0.02", "2.5", "0", "0", "0", "0", "0"});
    typeRow(grid, 7, {"0.03", "-4", "0", "0", "0", "0", "0"});
    dialog.onApply();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const LanguagePulseColumns columns(CaCollisionPulse::acceleration);
    const CaCollisionPulse& stored = dialog.pulse();
    ASSERT_EQ(stored.count(CaCollisionPulse::acceleration), 3);
    const float x[3] = {1.0f, 2.5f, -4.0f};
    for (int r = 0; r < 3; ++r) {
        const PulseRow& row = stored.table(CaCollisionPulse::acceleration)[size_t(r)];
        EXPECT_EQ(grid.textMatrix(r + 1, 0).toStdString(), columns.cellText(0, row.time)) << r;
        EXPECT_EQ(grid.textMatrix(r + 1, 1).toStdString(), columns.cellText(1, row.values[0])) << r;
        EXPECT_FLOAT_EQ(row.values[0], columns.toProgram(1, x[r])) << r;
    }
    for (int r = 4; r < grid.rows(); ++r)
        for (int c = 0; c < kPulseColumns; ++c)
            ASSERT_TRUE(grid.textMatrix(r, c).isEmpty()) << r << "," << c << ": " << grid.textMatrix(r, c).toStdString();
    EXPECT_FALSE(dialog.isTableChanged());

    std::vector<std::string> before;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < kPulseColumns; ++c)
            before.push_back(grid.textMatrix(r, c).toStdString());
    const CaCollisionPulse first = dialog.pulse();
    dialog.onApply();
    EXPECT_TRUE(samePulse(dialog.pulse(), first));
    size_t i = 0;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < kPulseColumns; ++c)
            EXPECT_EQ(grid.textMatrix(r, c).toStdString(), before[i++]) << r << "," << c;
}
