#pragma once
// Printing of result windows: text reports and the variable-output table as paged monospace text
// under a three-line page header, graphic windows as one picture fitted to the page. The page
// loop is ours: lines from one inch below the top down to 92 % of the page height, the table's
// five heading lines repeated at the top of every page after the first. Text wider than a
// portrait page is printed across the page; wider still, it continues on further pages, a table
// column by column with its time column on every page.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

class QPrinter;

// The texts of the page header.
struct PrintHeaderTexts {
    std::string caseTitle;
    std::string date;
    std::string time;
    std::string windowTitle;     // the name of the printed window
    std::string productVersion;  // "VELDRA Version 13.00"
    bool landscape = false;      // the default printer prints across the page
};

// One header line: left and right parts with blanks between them so that the line has 80
// characters (none when the parts are longer); landscape puts 30 more blanks after the left part.
std::string printHeaderLine(const std::string& left, const std::string& right, bool landscape);
// The three lines of a page.
std::vector<std::string> printPageHeader(const PrintHeaderTexts& texts, int page);

// A report text as lines: split at every line feed (the text after the last one is the last line).
std::vector<std::string> reportTextLines(const std::string& text);

// One column of the variable-output table.
struct TableColumn {
    std::string objectName;  // the human or vehicle the variable belongs to
    std::string label;       // "Velocity, forward" and the like
    std::string unit;        // display unit name
    std::string format;      // the variable's printf format text without "%" ("10.2f")
    // The value at time t in display units.
    std::function<float(float t)> value;
};

// The lines of the variable-output table: four heading lines, an empty one, then one line per
// row at times 0, interval, ... (the last row at the end time): rows = trunc(end / interval +
// 0.5) + 1. timeFormat: the format text of the time entry ("10.3f"). False (no lines) for an
// interval that is not above 0.
bool variableOutputLines(const std::vector<TableColumn>& columns, float endTime, float interval,
                         const std::string& timeFormat, std::vector<std::string>& lines);
constexpr int kTableHeadingLines = 5;

struct TextPrintJob {
    std::vector<std::string> lines;
    int repeatedHeadingLines = 0;  // lines repeated at the top of every page after the first
    PrintHeaderTexts header;
    int fontSize = 10;  // points of the report font
    // A table of fixed-width columns: the characters kept at the left of every page (its time
    // column) and the width of each further column. 0: the lines are cut anywhere.
    int keptLeftCharacters = 0;
    int columnCharacters = 0;
};
// The variable-output table's time column and its other columns, in characters.
constexpr int kTableTimeCharacters = 15;
constexpr int kTableColumnCharacters = 16;

// The characters of the lines a page shows when they are wider than it: the first kept
// characters, then [begin, end).
struct PrintedColumns {
    size_t kept = 0;
    size_t begin = 0;
    size_t end = 0;
};
// How lines of the widest width go onto pages of pageCharacters: one range when they fit,
// otherwise as many as needed, each a whole number of columns after the kept ones (cut anywhere
// without columns, or when not even one column fits beside the kept characters).
std::vector<PrintedColumns> printedColumnRanges(size_t widest, size_t pageCharacters, size_t keptLeft,
                                                size_t columnWidth);
// A line as a range shows it.
std::string printedPart(const std::string& line, const PrintedColumns& range);

// Prints the job page after page; the number of pages printed, 0 when the printer could not be
// started (nothing printed). Lines wider than a portrait page turn the printer's page across
// first.
int printTextJob(QPrinter& printer, const TextPrintJob& job);
// Prints one picture on one page, fitted into the printable area as the view's print layout
// places it. False when the printer could not be started or the picture is empty.
bool printPictureJob(QPrinter& printer, const QImage& picture, const std::string& documentName);
