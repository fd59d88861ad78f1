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

std::string cell(const std::string& format, const std::string& text)
{
    return formatText(format, text) + "  ";
}

}  // namespace

std::string printHeaderLine(const std::string& left, const std::string& right, bool landscape)
{
    const size_t used = left.size() + right.size();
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
    if (!(interval > 0.0f) || !std::isfinite(endTime))
        return false;
    std::string names = blanks(15), heading1 = cell("%13.13s", "Time"), heading2 = cell("%13.13s", "(sec)");
    std::string units = blanks(15);
    for (const TableColumn& c : columns) {
        names += cell("%14.14s", c.objectName.substr(0, 14));
        // A label "quantity, detail" goes over two lines.
        const size_t comma = c.label.rfind(',');
        if (comma == std::string::npos) {
            heading1 += cell("%14.14s", blanks(14));
            heading2 += cell("%14.14s", c.label.substr(0, 14));
        } else {
            heading1 += cell("%14.14s", c.label.substr(0, comma).substr(0, 12));
            heading2 += cell("%14.14s", c.label.substr(comma + 1).substr(0, 12));
        }
        units += cell("%14.14s", "(" + c.unit + ")");
    }
    lines = {names, heading1, heading2, units, "\n"};
    const double rows = std::trunc(double(std::max(endTime, 0.0f)) / interval + 0.5);
    const std::string timeCell = "%13." + afterPoint(timeFormat);
    double t = 0.0;
    for (double row = 1; row <= rows + 1; ++row, t += interval) {
        const float time = static_cast<float>(std::min<double>(t, endTime));
        std::string line = formatNumber(timeCell, time) + "  ";
        for (const TableColumn& c : columns)
            line += formatNumber("%14." + afterPoint(c.format), c.value ? c.value(time) : 0.0f) + "  ";
        lines.push_back(line);
    }
    return true;
}

int printTextJob(QPrinter& printer, const TextPrintJob& job)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // Logical units of a twentieth of a point, y growing downwards from the printable area's top.
    const double scale = printer.resolution() / kTwipsPerInch;
    painter.scale(scale, scale);
    const double pageHeight = printer.pageRect(QPrinter::DevicePixel).height() / scale;
    // The font's height is trunc(size x 1.5 x 14) twentieths of a point.
    painter.setFont(reportFont(std::trunc(job.fontSize * 1.5 * 14)));
    const QFontMetrics metrics(painter.font(), painter.device());
    // The metrics are in device pixels of the font as given (its pixel size is in twips here).
    const double lineHeight = metrics.height() + metrics.leading();
    const double ascent = metrics.ascent();
    auto draw = [&](double x, double top, const std::string& text) {
        painter.drawText(QPointF(x, top + ascent), QString::fromStdString(text == "\n" ? std::string() : text));
    };

    const double bottom = std::trunc(0.92 * pageHeight);
    size_t printed = 0;
    int page = 0;
    while (printed < job.lines.size() || page == 0) {
        if (page > 0 && !printer.newPage())
            break;
        ++page;
        double y = 720;
        for (const std::string& line : printPageHeader(job.header, page)) {
            y += lineHeight;
            draw(70, y, line);
        }
        y = 1440;
        if (page > 1)
            for (int i = 0; i < job.repeatedHeadingLines && size_t(i) < job.lines.size(); ++i) {
                y += lineHeight;
                draw(0, y, job.lines[size_t(i)]);
            }
        const size_t before = printed;
        while (printed < job.lines.size() && y < bottom) {
            y += lineHeight;
            draw(70, y, job.lines[printed]);
            ++printed;
        }
        // A page too short for a single line ends the job rather than printing pages forever.
        if (printed == before && printed < job.lines.size())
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
    const uint32_t size = (uint32_t(picture.height() & 0xFFFF) << 16) | uint32_t(picture.width() & 0xFFFF);
    const PrintArea area = computePrintArea(size, device);
    const QRect target(area.left, area.top, int(area.side * area.xScale), int(area.side * area.yScale));
    painter.drawImage(target, picture);
    return painter.end();
}
