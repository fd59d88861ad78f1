// Damaged clipboard texts pasted into an edit grid: a spreadsheet's copy truncated, with flipped
// bytes and with odd texts inserted. The paste either refuses with a message and stores nothing,
// or stores only numbers written with the columns' formats.
#include "FuzzSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using namespace fuzz;

// The grid needs an application; these tests need no display.
void ensureApplication()
{
    if (qApp)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

TEST(ClipboardPasteFuzz, DamagedSpreadsheetCopies)
{
    ensureApplication();
    const std::string copy = "0.0\t1.25\t-3\n0.5\t2.5\t-4.75\n1.0\t3.75\t-6.5\n1.5\t5\t-8.25\n";
    CEditGrid grid;
    grid.setFixedCols(1);
    grid.setRows(8);
    grid.setCols(4);
    grid.columnFormats = {"%s", "%8.3f", "%10.2f", "%6.1f"};
    MutationPlan plan;
    plan.seed = 15;
    plan.flips = 300;
    plan.insertions = 300;
    plan.words = 100;
    int refused = 0, pasted = 0;
    forEachMutant(Bytes(copy.begin(), copy.end()), plan, [&](const Mutant& m) {
        grid.endEdit();
        for (int r = 1; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c)
                grid.setTextMatrix(r, c, QString());
        grid.setRowCol(1 + static_cast<int>(m.bytes.size() % 3), 1);
        MessageRecorder recorder;
        grid.pasteText(std::string(m.bytes.begin(), m.bytes.end()));
        if (!recorder.shown().empty()) {
            ++refused;
            for (int r = 1; r < grid.rows(); ++r)
                for (int c = 1; c < grid.cols(); ++c)
                    ASSERT_TRUE(grid.textMatrix(r, c).isEmpty()) << m.what << ": a refused paste stores nothing";
            return;
        }
        ++pasted;
        for (int r = 1; r < grid.rows(); ++r)
            for (int c = 1; c < grid.cols(); ++c) {
                const std::string cell = grid.textMatrix(r, c).toStdString();
                ASSERT_TRUE(cell.empty() || CEditGrid::isPastableNumber(cell)) << m.what << ": cell holds " << cell;
            }
    });
    EXPECT_GT(refused, 0);
    EXPECT_GT(pasted, 0);
}

}  // namespace
