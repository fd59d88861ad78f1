// Printing of result windows: the page header, the variable-output table and the page loop,
// printed to PDF files that are read back (and kept as pictures to look at).
#include "app/commands/ReportPrinting.h"
#include "app/tests/AppTestSupport.h"
#include "foundation/FormatText.h"

#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Runs pdftotext, where "-" sends the text to standard output and -layout keeps the columns side
// by side. If the tool cannot be started the result is empty, and the page counts compared in the
// tests then fail.
std::string reportText(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    // Waits for the end of the process, at most 60 seconds, so that the output read next is
    // complete.
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

// pdftotext ends a page with a form feed, so splitting there gives one string per page.
std::vector<std::string> pages(const std::string& text)
{
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string page; std::getline(in, page, '\f');)
        result.push_back(page);
    // A last piece of only spaces and line feeds is not counted as a page. Just one such piece is
    // dropped, so blank pages before it still count.
    if (!result.empty() && result.back().find_first_not_of(" \n") == std::string::npos)
        result.pop_back();
    return result;
}

// Draws the first two pages at 50 dpi. The exit code is ignored, so a missing pdftoppm does not
// fail a test.
void keepPictures(const std::string& pdf, const std::string& name)
{
    // Placed under the build folder and not in the fixture's dir, as the pictures are meant to be
    // looked at after the run.
    const std::string folder = std::string(VELDRA_BUILD_ROOT) + "/screenshots";
    std::filesystem::create_directories(folder);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                    QStringLiteral("-l"), QStringLiteral("2"), QString::fromStdString(pdf),
                                                    QString::fromStdString(folder + "/" + name)});
}

// Has to be called before the job starts painting, since the printer takes its format, file and
// page size from here. Letter is 612 x 792 points, which the page size checks rely on.
void toPdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::Letter));
}

// The lengths matter to the expected lines: the title has 21 characters, and date, space and time
// together have 17.
PrintHeaderTexts header()
{
    PrintHeaderTexts h;
    h.caseTitle = "Intersection 4 at Elm";
    h.date = "03/14/25";
    h.time = "09:30:00";
    h.windowTitle = "Variable Output : Crash";
    h.productVersion = "VELDRA Version 13.00";
    return h;
}

TEST(ReportPrinting, HeaderLinesAreEightyCharactersWide)
{
    const std::vector<std::string> lines = printPageHeader(header(), 7);
    ASSERT_EQ(lines.size(), 3u);
    // The filler is what remains of 80 characters: 80 - 21 - 17 = 42 spaces.
    EXPECT_EQ(lines[0], "Intersection 4 at Elm" + std::string(80 - 21 - 17, ' ') + "03/14/25 09:30:00");
    EXPECT_EQ(lines[1].size(), 80u);
    // 74 spaces and the 6 characters of "PAGE 7" make 80, so the page number ends at the right
    // edge.
    EXPECT_EQ(lines[2], std::string(74, ' ') + "PAGE 7");
    // 70 + 20 = 90 characters exceed the line width, and the parts are joined whole, not cut.
    EXPECT_EQ(printHeaderLine(std::string(70, 'a'), std::string(20, 'b'), false), std::string(70, 'a') + std::string(20, 'b'))
        << "no filler when the parts are longer";
    // With the last argument true, 30 extra spaces follow the left part on top of the normal
    // filler of 80 - 4 - 5 = 71, so this line is 110 characters long.
    EXPECT_EQ(printHeaderLine("left", "right", true), "left" + std::string(30, ' ') + std::string(71, ' ') + "right");
}

TEST(ReportPrinting, ReportTextSplitsAtLineFeeds)
{
    EXPECT_EQ(reportTextLines("one line"), (std::vector<std::string> {"one line"}));
    // A line feed at the end opens one more, empty line.
    EXPECT_EQ(reportTextLines("a\nb\n"), (std::vector<std::string> {"a", "b", ""}));
    // Empty text still gives one line, not an empty list.
    EXPECT_EQ(reportTextLines(""), (std::vector<std::string> {""}));
}

TEST(ReportPrinting, VariableOutputTable)
{
    // Each column has an object name, a variable name, a unit, a number format and a function of
    // time. The functions are simple enough to work out the expected cells by hand.
    const std::vector<TableColumn> columns = {
        {"Blue sedan", "Velocity, forward", "mph", "10.2f", [](float t) { return 30.0f - 10.0f * t; }},
        {"Pedestrian walking north", "Head acceleration", "g", "10.3f", [](float t) { return t * t; }},
    };
    std::vector<std::string> lines;
    ASSERT_TRUE(variableOutputLines(columns, 1.0f, 0.25f, "10.3f", lines));
    ASSERT_EQ(lines.size(), 5u + 5u) << "rows trunc(1 / 0.25 + 0.5) = 4, and one more";
    // The time column takes 15 characters and each variable 16: a field of 14, aligned right, and
    // two spaces. Longer names are cut, so "Pedestrian walking north" becomes "Pedestrian wal".
    EXPECT_EQ(lines[0], std::string(15, ' ') + "    Blue sedan  " + "Pedestrian wal  ");
    // A variable name is divided at its comma over two lines: "Velocity" here and "forward" below.
    // Without a comma this line stays blank, and the name goes on the lower one, cut to 14
    // characters.
    EXPECT_EQ(lines[1], "         Time  " + std::string("      Velocity  ") + std::string(14, ' ') + "  ");
    EXPECT_EQ(lines[2], "        (sec)  " + std::string("       forward  ") + "Head accelerat  ");
    EXPECT_EQ(lines[3], std::string(15, ' ') + "         (mph)  " + "           (g)  ");
    EXPECT_EQ(lines[4], "\n");
    // At time 0 the functions give 30 - 0 = 30 and 0 * 0 = 0, each printed with its own column's
    // decimals.
    EXPECT_EQ(lines[5], "        0.000           30.00           0.000  ");
    // At time 1 they give 30 - 10 = 20 and 1 * 1 = 1.
    EXPECT_EQ(lines[9], "        1.000           20.00           1.000  ") << "the last variable belongs to a human";

    // The last row stops at the end time.
    ASSERT_TRUE(variableOutputLines(columns, 0.4f, 0.25f, "10.3f", lines));
    // trunc(0.4 / 0.25 + 0.5) = 2, and one more makes 3 rows below the 5 heading lines. The vector
    // still held the first table, so the count also shows that old lines are replaced.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6].substr(0, 13), "        0.250");
    // The third row would fall at 0.5 and is held at 0.4.
    EXPECT_EQ(lines[7].substr(0, 13), "        0.400");
    // An interval of 0 is refused, not divided by.
    EXPECT_FALSE(variableOutputLines(columns, 1.0f, 0.0f, "10.3f", lines));
    // A refusal also empties the vector, so the previous table does not remain in it.
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(variableOutputLines(columns, 1.0f, -0.1f, "10.3f", lines));

    // A small negative value prints as a zero without its sign.
    const std::vector<TableColumn> settling = {{"Blue sedan", "Position, Y", "ft", "10.2f", [](float) { return -0.001f; }}};
    // An end time of 0 is accepted: trunc(0 / 0.1 + 0.5) = 0, and one more gives the single row at
    // index 5.
    ASSERT_TRUE(variableOutputLines(settling, 0.0f, 0.1f, "10.3f", lines));
    EXPECT_EQ(lines[5], "        0.000            0.00  ");
}

TEST(ReportPrinting, WideLinesGoOnPagesOfWholeColumns)
{
    // Widths are in characters: the widest line, the page, the part kept at the left of each page
    // and one column. A range gives the kept width and the half-open span begin to end printed
    // after it.
    struct Case {
        size_t widest, page, kept, column;
        std::vector<PrintedColumns> ranges;
    };
    // In the second case the page leaves 60 - 15 = 45 characters beside the time, enough for two
    // columns of 16, so the spans advance by 32 from 15. In the fourth only 20 - 15 = 5 remain,
    // less than one column, so the kept part is given up and the text is cut every 20 characters.
    const Case cases[] = {
        {100, 100, 15, 16, {{0, 0, 100}}},                                // fits
        {15 + 5 * 16, 60, 15, 16, {{15, 15, 47}, {15, 47, 79}, {15, 79, 95}}},  // two columns a page beside the time
        {250, 100, 0, 0, {{0, 0, 100}, {0, 100, 200}, {0, 200, 250}}},   // text: cut anywhere
        {120, 20, 15, 16, {{0, 0, 20}, {0, 20, 40}, {0, 40, 60}, {0, 60, 80}, {0, 80, 100}, {0, 100, 120}}},
        {10, 0, 0, 0, {{0, 0, 10}}},                                      // no page width: as it is
    };
    for (const Case& c : cases) {
        const std::vector<PrintedColumns> ranges = printedColumnRanges(c.widest, c.page, c.kept, c.column);
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(ranges.size(), c.ranges.size()) << c.widest << " on " << c.page;
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].kept, c.ranges[i].kept) << c.widest << " on " << c.page << " range " << i;
            EXPECT_EQ(ranges[i].begin, c.ranges[i].begin) << c.widest << " on " << c.page << " range " << i;
            EXPECT_EQ(ranges[i].end, c.ranges[i].end) << c.widest << " on " << c.page << " range " << i;
        }
    }
    // Takes the first 3 characters and then positions 6 up to, but not including, 9.
    EXPECT_EQ(printedPart("TTTaaabbbccc", {3, 6, 9}), "TTTbbb");
    // The line has 6 characters and ends where the span begins, so only the kept part is left.
    EXPECT_EQ(printedPart("TTTaaa", {3, 6, 9}), "TTT") << "a short line";
    // The blank heading line is a bare line feed and has to come through unchanged.
    EXPECT_EQ(printedPart("\n", {3, 6, 9}), "\n");
}

class PrintToPdf : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test works with another's dir object.
    TempDir dir;
};

TEST_F(PrintToPdf, TextReportPagesCarryTheHeader)
{
    TextPrintJob job;
    job.header = header();
    job.header.windowTitle = "Messages : Crash";
    // 120 lines are more than one page holds, which the check for at least two pages depends on.
    for (int i = 1; i <= 120; ++i)
        job.lines.push_back("Message line " + std::to_string(i) + ": the vehicle slides to rest.");
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, dir.file("report.pdf"));
    const int printed = printTextJob(printer, job);
    // Read only after printTextJob has returned, when the file has been written.
    const std::vector<std::string> text = pages(reportText(dir.file("report.pdf")));
    // The returned count must agree with the pages really found in the file.
    ASSERT_EQ(int(text.size()), printed);
    ASSERT_GE(printed, 2);
    for (size_t p = 0; p < text.size(); ++p) {
        EXPECT_NE(text[p].find("Intersection 4 at Elm"), std::string::npos) << p;
        EXPECT_NE(text[p].find("03/14/25 09:30:00"), std::string::npos) << p;
        EXPECT_NE(text[p].find("Messages : Crash"), std::string::npos) << p;
        EXPECT_NE(text[p].find("VELDRA Version 13.00"), std::string::npos) << p;
        EXPECT_NE(text[p].find("PAGE " + std::to_string(p + 1)), std::string::npos) << p;
    }
    // Every line once, in order.
    size_t at = 0;
    const std::string all = reportText(dir.file("report.pdf"));
    for (int i = 1; i <= 120; ++i) {
        const std::string line = "Message line " + std::to_string(i) + ":";
        // Each search starts behind the previous hit, so a line printed out of order is not found.
        const size_t found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
    keepPictures(dir.file("report.pdf"), "print-text-report");

    TextPrintJob single;
    single.header = header();
    single.lines = reportTextLines("one line without a feed");
    QPrinter one(QPrinter::HighResolution);
    toPdf(one, dir.file("one.pdf"));
    EXPECT_EQ(printTextJob(one, single), 1);
    EXPECT_NE(reportText(dir.file("one.pdf")).find("one line without a feed"), std::string::npos);
}

TEST_F(PrintToPdf, VariableOutputTableRepeatsItsHeadingFromPageTwo)
{
    std::vector<TableColumn> columns;
    // v is captured by value because the functions are called after the loop has ended. The values
    // 100 * v + t keep the three columns apart.
    for (int v = 0; v < 3; ++v)
        columns.push_back({"Vehicle " + std::to_string(v + 1), "Position, X", "ft", "10.2f",
                           [v](float t) { return 100.0f * v + t; }});
    std::vector<std::string> lines;
    ASSERT_TRUE(variableOutputLines(columns, 19.9f, 0.1f, "10.3f", lines));
    // trunc(19.9 / 0.1 + 0.5) = 199, and one more makes 200 rows.
    ASSERT_EQ(lines.size(), 5u + 200u) << "200 rows";
    TextPrintJob job;
    job.header = header();
    job.lines = lines;
    // Tells the job how many of its first lines form the heading to print again on later pages.
    job.repeatedHeadingLines = kTableHeadingLines;
    job.fontSize = 8;
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, dir.file("table.pdf"));
    const int printed = printTextJob(printer, job);
    const std::vector<std::string> text = pages(reportText(dir.file("table.pdf")));
    ASSERT_EQ(int(text.size()), printed);
    // With three or more pages, at least one page between the first and the last is checked too.
    ASSERT_GE(printed, 3);
    for (size_t p = 0; p < text.size(); ++p) {
        EXPECT_NE(text[p].find("PAGE " + std::to_string(p + 1)), std::string::npos) << p;
        EXPECT_NE(text[p].find("Vehicle 1"), std::string::npos) << "the heading on page " << p + 1;
        EXPECT_NE(text[p].find("(sec)"), std::string::npos) << p;
        EXPECT_NE(text[p].find("(ft)"), std::string::npos) << p;
    }
    const std::string all = reportText(dir.file("table.pdf"));
    EXPECT_NE(all.find("19.900"), std::string::npos) << "the last row";
    // The third vehicle in the last row: 100 * 2 + 19.9 = 219.90.
    EXPECT_NE(all.find("219.90"), std::string::npos);
    // Each data row is printed once.
    EXPECT_EQ(all.find("10.000"), all.rfind("10.000"));
    keepPictures(dir.file("table.pdf"), "print-variable-table");
}

// The page size of each page of a PDF file, in points ("612 x 792").
std::vector<std::string> pageSizes(const std::string& pdf)
{
    // With a page range pdfinfo reports a size for each page; the range ends at page 99, so longer
    // files would be listed only in part.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("99"), QString::fromStdString(pdf)});
    process.waitForFinished(60000);
    std::vector<std::string> sizes;
    std::stringstream in(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(in, line);) {
        // A matching line looks like "Page 1 size: 612 x 792 pts (letter)". The value is searched
        // from 6 characters on, the length of " size:", and ends before " pts".
        const size_t size = line.find(" size:");
        // rfind with position 0 tests for a line start. "Pages:" also begins this way but has no "
        // size:" and is skipped.
        if (line.rfind("Page", 0) == 0 && size != std::string::npos) {
            const size_t from = line.find_first_not_of(' ', size + 6);
            sizes.push_back(line.substr(from, line.find(" pts") - from));
        }
    }
    return sizes;
}

// Six variables do not fit across a letter page upright: the table is printed across the
// page. Twenty do not fit even then: the columns continue on further pages, each with the time
// column, and every value is printed once. The printer is upright again afterwards.
TEST_F(PrintToPdf, AWideTableGoesAcrossThePageAndThenOnFurtherPages)
{
    // Three rows, at 0, 0.5 and 1. The values 1000 * (v + 1) + t differ between vehicles, so a
    // number found in the print belongs to one column.
    auto table = [](int count) {
        std::vector<TableColumn> columns;
        for (int v = 0; v < count; ++v)
            columns.push_back({"Vehicle " + std::to_string(v + 1), "Position, X", "ft", "10.2f",
                               [v](float t) { return 1000.0f * float(v + 1) + t; }});
        std::vector<std::string> lines;
        variableOutputLines(columns, 1.0f, 0.5f, "10.3f", lines);
        return lines;
    };
    // The lines are 15 + 6 * 16 = 111 and 15 + 20 * 16 = 335 characters wide.
    for (int count : {6, 20}) {
        SCOPED_TRACE(std::to_string(count) + " variables");
        TextPrintJob job;
        job.header = header();
        job.lines = table(count);
        job.repeatedHeadingLines = kTableHeadingLines;
        // The kept and column widths let the job divide the lines between columns; with both 0 the
        // text is cut at any character.
        job.keptLeftCharacters = kTableTimeCharacters;
        job.columnCharacters = kTableColumnCharacters;
        // A new printer for each count, so the second run does not start from the layout the first
        // one left.
        QPrinter printer(QPrinter::HighResolution);
        const std::string pdf = dir.file("wide" + std::to_string(count) + ".pdf");
        toPdf(printer, pdf);
        const int printed = printTextJob(printer, job);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        const std::vector<std::string> sizes = pageSizes(pdf);
        ASSERT_EQ(int(sizes.size()), printed);
        for (const std::string& size : sizes)
            EXPECT_EQ(size, "792 x 612") << "across the page";
        if (count == 6) {
            EXPECT_EQ(printed, 1);
        } else {
            EXPECT_GE(printed, 2);
        }
        const std::vector<std::string> text = pages(reportText(pdf));
        ASSERT_EQ(int(text.size()), printed);
        const std::string all = reportText(pdf);
        for (int v = 0; v < count; ++v) {
            // Vehicle 1 ends at " 1001.00". The leading space matters: without it the text would
            // also be found inside "11001.00" of vehicle 11.
            const std::string last = " " + formatText("%.2f", 1000.0f * float(v + 1) + 1.0f);
            EXPECT_NE(all.find(last), std::string::npos) << last;
            // The first and the last hit are at the same place only if there is a single one.
            EXPECT_EQ(all.find(last), all.rfind(last)) << last << " once";
        }
        for (const std::string& page : text) {
            EXPECT_NE(page.find("(sec)"), std::string::npos) << "the time column on every page";
            // The time of the last row. The variables print two decimals, so this text can only
            // come from the time column.
            EXPECT_NE(page.find("1.000"), std::string::npos);
        }
        keepPictures(pdf, "print-wide-table-" + std::to_string(count));
    }
}

TEST_F(PrintToPdf, PictureFitsThePage)
{
    QImage picture(400, 200, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels until it is filled.
    picture.fill(Qt::white);
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, dir.file("picture.pdf"));
    EXPECT_TRUE(printPictureJob(printer, picture, "Site Drawing : Crash"));
    // Checks only that something was written, not how the picture is placed.
    EXPECT_TRUE(std::filesystem::file_size(dir.file("picture.pdf")) > 0);
    QPrinter none(QPrinter::HighResolution);
    toPdf(none, dir.file("none.pdf"));
    // A null image is refused with false.
    EXPECT_FALSE(printPictureJob(none, QImage(), "x"));
}

}  // namespace
