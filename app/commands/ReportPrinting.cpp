/*
 * Builds report texts and variable tables as lines of characters and draws them page by page, or
 * puts a single picture on a page. A text job is planned in characters: the table builder pads its
 * cells to fixed widths, the range calculation shares the characters out among pages, and the
 * print loop cuts each line to its range. The cell widths must therefore agree with the column
 * constants in the job. Drawing itself uses twips, with the painter scaled to the printer's
 * resolution.
 */
#include "app/commands/ReportPrinting.h"

#include "app/FeatureMgr.h"
#include "app/ViewUtilities.h"
#include "app/options/ReportFont.h"
#include "foundation/FormatText.h"
#include "foundation/NumericChecks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kHeaderWidth = 80;
// Twenty units to a point and 72 points to an inch. At 600 dots per inch the painter's scale is
// 600 / 1440, about 0.417 pixels per unit.
constexpr double kTwipsPerInch = 1440.0;

std::string blanks(size_t count)
{
    return std::string(count, ' ');
}

// The digits after the "." of a format text ("10.3f" gives "3f"); the text itself without one.
std::string afterPoint(const std::string& format)
{
    const size_t point = format.find('.');
    return point == std::string::npos ? format : format.substr(point + 1);
}

// The two blanks belong to the column width: "%13.13s" gives 15 characters and "%14.14s" gives 16,
// the same as kTableTimeCharacters and kTableColumnCharacters. Changing one without the other
// would cut tables inside a column.
std::string cell(const std::string& format, const std::string& text)
{
    return formatText(format, text) + "  ";
}

}  // namespace

std::string printHeaderLine(const std::string& left, const std::string& right, bool landscape)
{
    const size_t used = left.size() + right.size();
    // The comparison guards the unsigned subtraction, which would wrap for long parts. Parts of 30
    // and 20 characters get 30 blanks, or 60 in landscape.
    const std::string filler = used < kHeaderWidth ? blanks(kHeaderWidth - used) : std::string();
    return left + (landscape ? blanks(30) : std::string()) + filler + right;
}

std::vector<std::string> printPageHeader(const PrintHeaderTexts& t, int page)
{
    return {
        printHeaderLine(t.caseTitle, t.date + " " + t.time, t.landscape),
        printHeaderLine(t.windowTitle, t.productVersion, t.landscape),
        printHeaderLine(std::string(), formatText("%s %d", "PAGE", page), t.landscape),
    };
}

// An empty text gives one empty line, and "a\n" gives "a" and an empty line, so the result is
// never empty.
std::vector<std::string> reportTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
}

bool variableOutputLines(const std::vector<TableColumn>& columns, float endTime, float interval,
                         const std::string& timeFormat, std::vector<std::string>& lines)
{
    lines.clear();
    // Written as "not above" so that an interval that is not a number fails too. An infinite end
    // time would otherwise ask for endless rows.
    if (!(interval > 0.0f) || !std::isfinite(endTime))
        return false;
    std::string names = blanks(15), heading1 = cell("%13.13s", "Time"), heading2 = cell("%13.13s", "(sec)");
    std::string units = blanks(15);
    for (const TableColumn& c : columns) {
        names += cell("%14.14s", c.objectName.substr(0, 14));
        // A label "quantity, detail" goes over two lines.
        const size_t comma = c.label.rfind(',');
        // The last comma splits the label: "Velocity, forward" puts "Velocity" over " forward",
        // each half cut to 12 characters. A label without a comma stands in the lower line,
        // directly above its unit.
        if (comma == std::string::npos) {
            heading1 += cell("%14.14s", blanks(14));
            heading2 += cell("%14.14s", c.label.substr(0, 14));
        } else {
            heading1 += cell("%14.14s", c.label.substr(0, comma).substr(0, 12));
            heading2 += cell("%14.14s", c.label.substr(comma + 1).substr(0, 12));
        }
        units += cell("%14.14s", "(" + c.unit + ")");
    }
    // The fifth entry is a line feed, not an empty text. The printing code knows it as a blank
    // line that is neither measured nor cut.
    lines = {names, heading1, heading2, units, "\n"};
    // Rounds to the nearest whole interval. An end of 1.1 with 0.4 gives 3, so four rows at 0,
    // 0.4, 0.8 and 1.1, the last held at the end time; 1.0 with 0.3 also gives 3, with the last
    // row at 0.9. A negative end time counts as 0 and leaves one row.
    const double rows = std::trunc(double(std::max(endTime, 0.0f)) / interval + 0.5);
    const std::string timeCell = "%13." + afterPoint(timeFormat);
    double t = 0.0;
    for (double row = 1; row <= rows + 1; ++row, t += interval) {
        const float time = static_cast<float>(std::min<double>(t, endTime));
        std::string line = formatNumber(timeCell, time) + "  ";
        // A small negative value rounds to "0.00", not "-0.00".
        for (const TableColumn& c : columns)
            line += withoutNegativeZero(formatNumber("%14." + afterPoint(c.format), c.value ? c.value(time) : 0.0f)) + "  ";
        lines.push_back(line);
    }
    return true;
}

std::vector<PrintedColumns> printedColumnRanges(size_t widest, size_t pageCharacters, size_t keptLeft,
                                                size_t columnWidth)
{
    // The test for 0 also protects the loop below, which would otherwise step by nothing and never
    // end.
    if (widest <= pageCharacters || pageCharacters == 0)
        return {PrintedColumns {0, 0, widest}};
    std::vector<PrintedColumns> ranges;
    const bool byColumns = columnWidth > 0 && keptLeft < widest && keptLeft + columnWidth <= pageCharacters;
    if (!byColumns) {
        for (size_t begin = 0; begin < widest; begin += pageCharacters)
            ranges.push_back({0, begin, std::min(widest, begin + pageCharacters)});
        return ranges;
    }
    // Whole columns only. With 85 characters, 15 kept and columns of 16, four columns fit and
    // perPage is 64, so a line of 175 goes out as [15, 79), [79, 143) and [143, 175). The test
    // above ensures at least one column, hence a step above 0.
    const size_t perPage = (pageCharacters - keptLeft) / columnWidth * columnWidth;
    for (size_t begin = keptLeft; begin < widest; begin += perPage)
        ranges.push_back({keptLeft, begin, std::min(widest, begin + perPage)});
    return ranges;
}

std::string printedPart(const std::string& line, const PrintedColumns& range)
{
    if (line == "\n")
        return line;
    std::string part = line.substr(0, std::min(range.kept, line.size()));
    // Lines may be shorter than the widest one. Without this test substr would throw for a start
    // past the end; a length past the end is simply cut.
    if (range.begin < line.size())
        part += line.substr(range.begin, range.end - range.begin);
    return part;
}

int printTextJob(QPrinter& printer, const TextPrintJob& job)
{
    // Logical units of a twentieth of a point, y growing downwards from the printable area's top.
    // The font's height is trunc(size x 1.5 x 14) twentieths of a point; its metrics are in the
    // units of its pixel size, so twips here.
    const QFont font = reportFont(std::trunc(job.fontSize * 1.5 * 14));
    // Size 10 gives a height of 210 units, or 10.5 points. The lower limit of 1 keeps the division
    // below away from zero.
    const double characterWidth = std::max(1.0, QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')));
    // Measured afresh at each call, because turning the page changes the width. The 70 units taken
    // off are the left margin of the text.
    auto charactersAcross = [&]() {
        const double scale = printer.resolution() / kTwipsPerInch;
        const double width = printer.pageRect(QPrinter::DevicePixel).width() / scale;
        return size_t(std::max(0.0, std::floor((width - 70.0) / characterWidth)));
    };
    size_t widest = 0;
    for (const std::string& line : job.lines)
        if (line != "\n")
            widest = std::max(widest, line.size());
    // A table wider than the page goes across it (for this job only: Print All goes on with the
    // printer as chosen).
    const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    if (widest > charactersAcross() && chosen == QPageLayout::Portrait)
        printer.setPageOrientation(QPageLayout::Landscape);
    // Gives the printer its orientation back on every way out, including the early return. It is
    // declared before the painter and so destroyed after it.
    struct Restore {
        QPrinter& printer;
        QPageLayout::Orientation orientation;
        ~Restore() { printer.setPageOrientation(orientation); }
    } restore {printer, chosen};
    PrintHeaderTexts header = job.header;
    header.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const std::vector<PrintedColumns> ranges = printedColumnRanges(
        widest, charactersAcross(), size_t(std::max(0, job.keptLeftCharacters)), size_t(std::max(0, job.columnCharacters)));

    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const double scale = printer.resolution() / kTwipsPerInch;
    painter.scale(scale, scale);
    const double pageHeight = printer.pageRect(QPrinter::DevicePixel).height() / scale;
    painter.setFont(font);
    const QFontMetrics metrics(painter.font(), painter.device());
    const double lineHeight = metrics.height() + metrics.leading();
    const double ascent = metrics.ascent();
    // Callers give the top of a line, whereas drawText wants the baseline, hence the added ascent.
    auto draw = [&](double x, double top, const std::string& text) {
        painter.drawText(QPointF(x, top + ascent), QString::fromStdString(text == "\n" ? std::string() : text));
    };

    const double bottom = std::trunc(0.92 * pageHeight);
    int page = 0;
    bool stuck = false;
    // The pages of each range of columns in turn; the page numbers run on.
    for (const PrintedColumns& range : ranges) {
        size_t printed = 0;
        bool first = true;
        // The "first" flag gives a job without lines one page with its header.
        while (!stuck && (printed < job.lines.size() || first)) {
            // Starting the painter has already opened the first page, so a new one is requested
            // only from the second on, also where a new range begins.
            if (page > 0 && !printer.newPage()) {
                stuck = true;
                break;
            }
            ++page;
            double y = 720;
            for (const std::string& line : printPageHeader(header, page)) {
                y += lineHeight;
                draw(70, y, line);
            }
            y = 1440;
            // These are extra copies that do not advance the line counter; on the first page the
            // headings are printed as ordinary lines.
            if (!first)
                for (int i = 0; i < job.repeatedHeadingLines && size_t(i) < job.lines.size(); ++i) {
                    y += lineHeight;
                    draw(0, y, printedPart(job.lines[size_t(i)], range));
                }
            first = false;
            const size_t before = printed;
            // The limit is tested before the step down, so the last line may reach a little below
            // it into the remaining 8 %.
            while (printed < job.lines.size() && y < bottom) {
                y += lineHeight;
                draw(70, y, printedPart(job.lines[printed], range));
                ++printed;
            }
            // A page too short for a single line ends the job rather than printing pages forever.
            if (printed == before && printed < job.lines.size())
                stuck = true;
        }
        if (stuck)
            break;
    }
    painter.end();
    return page;
}

bool printPictureJob(QPrinter& printer, const QImage& picture, const std::string& documentName)
{
    if (picture.isNull())
        return false;
    printer.setDocName(QString::fromStdString(documentName));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
    PrintDevice device;
    device.printableWidth = printable.width();
    device.printableHeight = printable.height();
    device.pageWidth = paper.width();
    device.pageHeight = paper.height();
    device.leftOffset = printable.left() - paper.left();
    device.topOffset = printable.top() - paper.top();
    // Height in the upper 16 bits, width in the lower: 1024 by 768 becomes 0x03000400. Each must
    // stay below 65536 to survive the packing.
    const uint32_t size = (uint32_t(picture.height() & 0xFFFF) << 16) | uint32_t(picture.width() & 0xFFFF);
    const PrintArea area = computePrintArea(size, device);
    const QRect target(area.left, area.top, int(area.side * area.xScale), int(area.side * area.yScale));
    painter.drawImage(target, picture);
    return painter.end();
}
