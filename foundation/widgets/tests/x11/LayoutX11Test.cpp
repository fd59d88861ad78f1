// Dialogs of the toolkit as the screen shows them, at the font DPI of the run (96, and 144 in
// the run named "dpi144."): nothing clipped, nothing overlapping. Each test also leaves a
// screenshot in the build tree's folder "screenshots" for a person to look at.
#include "LayoutChecks.h"
#include "X11TestSupport.h"
#include "foundation/tests/TestLanguageTable.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/CQelPropertySheet.h"
#include "foundation/widgets/GraphPlot.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Each entry takes two lines: tab-separated fields that begin with the kind and the name, then a
// tab-indented text in quotes. The literals join into one string, so each line needs its own "\n".
// The names are the keys passed to fields().add() in BrakeDlg and FieldsPage, so a rename here
// must be made there too.
const char* const kEntries =
    "Numeric\tBrakeLiningTemp\tfloat\tUNIT_LENGTH\tin\t-40\t600\t-40\t815.6\t8.1f\n"
    "\t\"Lining temperature\"\n"
    "Numeric\tBrakePedalForce\tfloat\tUNIT_LENGTH\tin\t0\t200\t0\t500\t8.2f\n"
    "\t\"Pedal force at full application\"\n"
    "Numeric\tBrakeDelay\tfloat\tUNIT_ANGLE\trad\t0\t1\t0\t2\t8.3f\n"
    "\t\"Steer angle\"\n";

// A dialog of numeric fields in the toolkit's pattern.
class BrakeDlg : public CQelDialog {
public:
    // The captions are created empty and handed to fields().add() together with their edit. The
    // test sets up its TestLanguageTable before it builds the dialog, because the entries are
    // looked up by name.
    BrakeDlg()
    {
        setWindowTitle(QStringLiteral("Brake"));
        QFormLayout* form = makeFormWithOkCancel();
        // Each edit takes an odd id and its caption the even one after it: 3401/3402, 3403/3404,
        // 3405/3406.
        int id = 3401;
        for (const char* entry : {"BrakeLiningTemp", "BrakePedalForce", "BrakeDelay"}) {
            auto* caption = withControlId(new QLabel, id + 1);
            auto* edit = withControlId(new QLineEdit, id);
            form->addRow(caption, edit);
            // The id also gives the index of the value: (3405 - 3401) / 2 = 2 for the third entry.
            // Another start id must be changed in both places.
            fields().add(entry, edit, &values[(id - 3401) / 2], caption);
            id += 2;
        }
        // Comes after the loop, so that all three fields are registered when it runs.
        fields().load();
    }
    // Member initializers run before the constructor's body, so the numbers are in place when
    // load() is called.
    float values[3] = {-12.5f, 350.0f, 0.25f};
};

TEST(LayoutX11, NumericDialog)
{
    // Declared before the dialog, so it is destroyed after it.
    TestLanguageTable language(kEntries);
    BrakeDlg dlg;
    dlg.move(40, 40);
    ASSERT_TRUE(showAndWait(&dlg));
    saveScreenshot(&dlg, QStringLiteral("numeric-dialog"));
    expectNothingClippedOrOverlapping(&dlg);

    // Grown, the dialog keeps its buttons at the bottom.
    dlg.resize(dlg.width() + 80, dlg.height() + 150);
    // The bottom edge of OK must come within 30 pixels of the dialog's lower edge: at a height of
    // 400, below y = 370. The event loop is pumped because the new layout may need events before
    // it settles.
    ASSERT_TRUE(pumpUntil([] { QCoreApplication::processEvents(); }, [&] {
        QWidget* ok = dlg.control<QWidget>(kIdOk);
        return ok->mapTo(&dlg, QPoint(0, ok->height())).y() > dlg.height() - 30;
    })) << "the button row stays at the bottom";
    saveScreenshot(&dlg, QStringLiteral("numeric-dialog-grown"));
    expectNothingClippedOrOverlapping(&dlg);
}

TEST(LayoutX11, Grid)
{
    CQelDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    // The layout makes the grid a child of the dialog, which deletes it. The dialog on the stack
    // is therefore the only object to clean up.
    auto* grid = new CEditGrid;
    layout->addWidget(grid);
    grid->setFixedCols(1);
    grid->setRows(12);
    grid->setCols(4);
    grid->columnFormats = {"%s", "%10.3f", "%10.1f", "%8.4f"};
    grid->setTextMatrix(0, 0, QStringLiteral("Point"));
    grid->setTextMatrix(0, 1, QStringLiteral("Slip angle (deg)"));
    grid->setTextMatrix(0, 2, QStringLiteral("Lateral force (lb)"));
    grid->setTextMatrix(0, 3, QStringLiteral("Friction"));
    for (int r = 1; r < 12; ++r) {
        grid->setTextMatrix(r, 0, QString::number(r));
        grid->setTextMatrix(r, 1, QString::asprintf("%10.3f", -12.5 * r));
        // The longest number of the test: row 11 gives -1358023.7, whose ten characters fill the
        // format's width with no padding left.
        grid->setTextMatrix(r, 2, QString::asprintf("%10.1f", -123456.7 * r));
        grid->setTextMatrix(r, 3, QString::asprintf("%8.4f", 0.85 + r / 100.0));
    }
    grid->setEqualColumnWidths(240);  // an owner's width in pixels: the content still fits
    dlg.resize(620, 320);
    dlg.move(40, 40);
    ASSERT_TRUE(showAndWait(&dlg));
    saveScreenshot(&dlg, QStringLiteral("grid"));
    // Cells and headings are measured each in their own font, since the header may use another one
    // than the grid.
    const QFontMetrics cells(grid->font());
    const QFontMetrics headings(grid->horizontalHeader()->font());
    for (int c = 0; c < grid->cols(); ++c) {
        // Row 0 of the text matrix holds the headings and the later rows the cells. Both must fit
        // the same column with at least 4 pixels to spare, so the widest text of a column decides.
        EXPECT_GE(grid->columnWidth(c), headings.horizontalAdvance(grid->textMatrix(0, c)) + 4) << "heading " << c;
        for (int r = 1; r < grid->rows(); ++r)
            EXPECT_GE(grid->columnWidth(c), cells.horizontalAdvance(grid->textMatrix(r, c)) + 4) << r << " " << c;
    }
    EXPECT_GE(grid->rowHeight(1), cells.height()) << "rows as tall as their text";
    EXPECT_GE(grid->horizontalHeader()->height(), headings.height());
}

TEST(LayoutX11, Graph)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Graph"));
    window.resize(460, 320);
    window.move(40, 40);
    auto* control = new QWidget(&window);
    control->setGeometry(10, 10, 440, 300);
    // Declared after the window, so the graph goes first and its control still exists at that
    // time.
    GraphPlot graph;
    graph.setWindow(control);
    graph.yLabelFormat = "%8.1f";
    graph.xLabelFormat = "%5.2f";
    const char* names[] = {"Front left", "Front right", "Rear axle"};
    for (int s = 0; s < 3; ++s) {
        // The calls below take no series argument: currentSeries must be set before them in each
        // round.
        graph.currentSeries = s;
        graph.allocateSeries(5);
        for (int i = 0; i < 5; ++i)
            graph.setPoint(i, 0.25f * i, 1000.0f * (s + 1) * i);
        graph.setSeriesName(names[s]);
        graph.setSeriesColor(s == 0 ? 200 : 0, s == 1 ? 150 : 0, s == 2 ? 200 : 0);
    }
    graph.setTitle("Tire force");
    graph.setXAxisTitle("Time (sec)");
    graph.setYAxisTitle("Force (lb)");
    // Waits for exposure only: the test sends no input, so the window needs no focus.
    ASSERT_TRUE(showAndWait(&window, false));
    // The positions checked below are read only once xAxisEnd() is above zero.
    ASSERT_TRUE(pumpUntil([] { QCoreApplication::processEvents(); }, [&] { return graph.xAxisEnd() > 0; }));
    saveScreenshot(&window, QStringLiteral("graph"));
    EXPECT_LT(graph.xAxisEnd(), graph.legendLeft()) << "the legend stays right of the plot";
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(QApplication::font().pointSizeF());
    const QFontMetrics metrics(font);
    // Two lines of text, one for the labels and one for the title, plus 10 pixels: at a text
    // height of 15 the axis must stay 40 pixels above the lower edge.
    EXPECT_GE(control->height() - graph.xAxisY(), 2 * metrics.height() + 10) << "room for the labels and the axis title";
    // The largest value is 1000 * 3 * 4 = 12000, from the last point of the third series, so
    // "12000.0" stands for the widest label. The title counts with its text height, not its
    // length.
    EXPECT_GE(graph.leftMargin(), metrics.horizontalAdvance(QStringLiteral("12000.0")) + metrics.height())
        << "room for the y labels and the y axis title";
    EXPECT_EQ(control->accessibleName(), QStringLiteral("Graph: Tire force"));

    // The printed page, kept beside the screenshots.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder exists by now, because saveScreenshot() above creates it.
    printer.setOutputFileName(QStringLiteral(VELDRA_BUILD_ROOT "/screenshots/graph-print.pdf"));
    EXPECT_TRUE(graph.printTo(printer));
}

class FieldsPage : public CQelPropertyPage {
public:
    // The values stay the caller's: the pointer must lead to at least two floats, one for each
    // entry, that live as long as the page uses them.
    FieldsPage(const QString& title, float* values) : CQelPropertyPage(title)
    {
        auto* form = new QFormLayout(this);
        // Every page built from this class uses the same ids, 3501 to 3504, so a control must be
        // looked up in its page and not in the whole sheet.
        int id = 3501;
        for (const char* entry : {"BrakeLiningTemp", "BrakePedalForce"}) {
            auto* caption = withControlId(new QLabel, id + 1);
            auto* edit = withControlId(new QLineEdit, id);
            form->addRow(caption, edit);
            fields().add(entry, edit, values++, caption);
            id += 2;
        }
    }
};

TEST(LayoutX11, PropertySheet)
{
    TestLanguageTable language(kEntries);
    // Declared before the sheet, so the arrays outlive the pages that hold pointers into them.
    float first[2] = {20, 100}, second[2] = {30, 120};
    CQelPropertySheet sheet(QStringLiteral("Brakes"));
    auto* front = new FieldsPage(QStringLiteral("Front"), first);
    sheet.addPage(front);
    sheet.addPage(new FieldsPage(QStringLiteral("Rear"), second));
    sheet.move(40, 40);
    ASSERT_TRUE(showAndWait(&sheet));
    saveScreenshot(&sheet, QStringLiteral("property-sheet"));
    expectNothingClippedOrOverlapping(&sheet);
    EXPECT_EQ(QApplication::focusWidget(), front->control<QLineEdit>(3501)) << "the focus starts in the page";
    // The key goes to whatever has the focus now, so each step depends on the one before: edit
    // 3501, edit 3503, then OK. OK is looked up from the sheet, since it belongs to no page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), front->control<QLineEdit>(3503));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), findControl<QWidget>(&sheet, kIdOk)) << "then OK";
}

}  // namespace
