#include "foundation/widgets/GraphPlot.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/FormatText.h"
#include "foundation/widgets/GraphMath.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cctype>
#include <cmath>

// Paints the graph whenever its control paints.
class GraphPlot::Painter : public QObject {
public:
    explicit Painter(GraphPlot* plot) : plot_(plot) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == plot_->window_.data()) {
            QPainter painter(plot_->window_.data());
            painter.fillRect(plot_->window_->rect(), Qt::white);
            plot_->draw(painter);
            return true;
        }
        return false;
    }

private:
    GraphPlot* plot_;
};

namespace {

constexpr int kSeriesNameMax = 120;

bool findLanguageTextOrEmpty(const char* key, std::string& text)
{
    const Resources* table = theResources();
    if (!table || !table->hasLabel(key))
        return false;
    text = table->getText(key);
    return true;
}

void showGraphMessage(const char* key)
{
    showMessage(languageText(key));
}

// The width digit of a label format ("%5.1f" gives 5): what the left margin reserves.
int formatWidthDigit(const std::string& format)
{
    size_t percent = format.find('%');
    if (percent == std::string::npos || percent + 1 >= format.size())
        return 0;
    char c = format[percent + 1];
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

std::string labelText(const std::string& format, double value)
{
    std::string text = formatText(format, value);
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

bool isPrinter(const QPainter& painter)
{
    return painter.device() && painter.device()->devType() == QInternal::Printer;
}

// The screen offsets of the layout suit a font up to 18 pixels high (a 9 point desktop font at
// 96 DPI); a larger font widens them in proportion, a smaller one keeps them.
double fontFactor(const QFontMetrics& metrics, bool printing)
{
    return printing ? 1.0 : std::max(1.0, metrics.height() / 18.0);
}

}  // namespace

std::string GraphPlot::exactLabelFormat(const std::string& format, double low, double high)
{
    // "%" [width] "." precision "f", nothing before or after.
    const size_t percent = format.find('%');
    const size_t point = format.find('.', percent == std::string::npos ? 0 : percent);
    if (percent != 0 || point == std::string::npos || format.size() < point + 3 || format.back() != 'f' ||
        !(high > low) || !std::isfinite(low) || !std::isfinite(high))
        return format;
    const std::string width = format.substr(1, point - 1);
    const std::string digits = format.substr(point + 1, format.size() - point - 2);
    if (!std::all_of(width.begin(), width.end(), ::isdigit) || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return format;
    const int precision = std::atoi(digits.c_str());
    auto withDecimals = [&width](int decimals) { return "%" + width + "." + std::to_string(decimals) + "f"; };
    std::string distinct;
    for (int decimals = precision; decimals <= precision + 4; ++decimals) {
        const std::string candidate = withDecimals(decimals);
        std::vector<std::string> texts;
        bool exact = true;
        for (int k = 0; k <= 4; ++k) {
            const double value = low + k * (high - low) / 4.0;
            texts.push_back(labelText(candidate, value));
            // Within a hundredth of the space between two labels: what the eye can tell.
            exact = exact && std::fabs(std::atof(texts.back().c_str()) - value) <= 0.01 * (high - low) / 4.0;
        }
        const bool differ = std::adjacent_find(texts.begin(), texts.end()) == texts.end();
        if (exact && differ)
            return candidate;
        if (differ && distinct.empty())
            distinct = candidate;
    }
    return distinct.empty() ? format : distinct;
}

std::vector<std::string> GraphPlot::axisLabels(bool xAxis) const
{
    // The axis is drawn one unit long when it has no extent (Draw's scale): its labels too.
    const double low = xAxis ? xMin_ : yMin_;
    const double high = xAxis ? xMax_ : yMax_;
    const double span = high > low ? high - low : 1.0;
    std::vector<std::string> labels;
    for (int k = 0; k <= 4; ++k)
        labels.push_back(labelText(xAxis ? xLabelFormat : yLabelFormat, low + k * span / 4.0));
    return labels;
}

GraphPlot::StyleOptions& GraphPlot::styleOptions()
{
    static StyleOptions options;
    return options;
}

GraphPlot::GraphPlot() = default;

GraphPlot::~GraphPlot()
{
    if (window_ && painterHook_)
        window_->removeEventFilter(painterHook_.get());
}

void GraphPlot::setTitle(const std::string& text)
{
    title_ = text;
    updateAccessibleName();
}

void GraphPlot::updateAccessibleName()
{
    if (!window_)
        return;
    std::string name;
    if (!findLanguageTextOrEmpty("GraphAccessibleName", name))
        name = "Graph";
    window_->setAccessibleName(QString::fromStdString(title_.empty() ? name : name + ": " + title_));
}

void GraphPlot::setWindow(QWidget* window)
{
    if (window_ && painterHook_)
        window_->removeEventFilter(painterHook_.get());
    window_ = window;
    if (!window)
        return;
    if (!painterHook_)
        painterHook_ = std::make_unique<Painter>(this);
    window->installEventFilter(painterHook_.get());
    updateAccessibleName();
    window->update();
}

int GraphPlot::currentIndex() const
{
    return std::clamp(currentSeries, 0, kMaxSeries - 1);
}

void GraphPlot::setSeriesName(const std::string& text)
{
    current().name = text.substr(0, kSeriesNameMax);
}

void GraphPlot::setSeriesColor(uint8_t red, uint8_t green, uint8_t blue)
{
    current().color = QColor(red, green, blue);
}

void GraphPlot::allocateSeries(int count)
{
    Series& s = current();
    count = std::max(count, 0);
    s.x.assign(count, 0.0f);
    s.y.assign(count, 0.0f);
    s.count = count;
    s.allocated = true;
}

void GraphPlot::setPoint(int index, float x, float y)
{
    Series& s = current();
    if (!s.allocated) {
        showGraphMessage("ErGraphMemNotAllotMsg");
        return;
    }
    if (index < 0 || index >= s.count) {
        showGraphMessage("ErGraphOutOfBoundMsg");
        return;
    }
    s.x[index] = x;
    s.y[index] = y;
    // Limits only grow, widened to the rounded value of the coordinate that passes them.
    if (x < xMin_)
        xMin_ = niceAxisLimit(x);
    if (x > xMax_)
        xMax_ = niceAxisLimit(x);
    if (y < yMin_)
        yMin_ = niceAxisLimit(y);
    if (y > yMax_)
        yMax_ = niceAxisLimit(y);
}

void GraphPlot::fitAxesToPoints()
{
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    bool any = false;
    for (int i = 0; i <= std::min(currentSeries, kMaxSeries - 1); ++i)
        for (int p = 0; p < series_[i].count; ++p) {
            const double x = series_[i].x[size_t(p)], y = series_[i].y[size_t(p)];
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            lowX = any ? std::min(lowX, x) : x;
            highX = any ? std::max(highX, x) : x;
            lowY = any ? std::min(lowY, y) : y;
            highY = any ? std::max(highY, y) : y;
            any = true;
        }
    if (!any)
        return;
    const RoundAxis xAxis = roundAxis(lowX, highX);
    const RoundAxis yAxis = roundAxis(lowY, highY);
    xMin_ = float(xAxis.low);
    xMax_ = float(xAxis.high);
    yMin_ = float(yAxis.low);
    yMax_ = float(yAxis.high);
    if (window_)
        window_->update();
}

void GraphPlot::getPoint(int index, float& x, float& y) const
{
    const Series& s = current();
    if (index < 0 || index >= s.count) {
        showGraphMessage("ErGraphPointsOutBoundMsg");
        x = 0;
        y = 0;
        return;
    }
    x = s.x[index];
    y = s.y[index];
}

void GraphPlot::clear()
{
    for (Series& s : series_) {
        s.x.clear();
        s.y.clear();
        s.x.shrink_to_fit();
        s.y.shrink_to_fit();
        s.allocated = false;
        s.count = 0;
    }
    currentSeries = 0;
    xMin_ = 0;
    xMax_ = 0;
    yMin_ = 0;
    yMax_ = 1;
    if (window_)
        window_->update();
}

void GraphPlot::sortSeries()
{
    // A graph drawn again is already in order; otherwise the points are put in order of x,
    // points of equal x keeping their order (an x that is no number goes last).
    const auto before = [](float a, float b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
    for (int i = 0; i <= currentIndex(); ++i) {
        Series& s = series_[i];
        const auto xEnd = s.x.begin() + s.count;
        if (std::is_sorted(s.x.begin(), xEnd, before))
            continue;
        std::vector<int> order(static_cast<size_t>(s.count));
        for (int k = 0; k < s.count; ++k)
            order[static_cast<size_t>(k)] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&s, &before](int a, int b) { return before(s.x[size_t(a)], s.x[size_t(b)]); });
        std::vector<float> x(s.x), y(s.y);
        for (int k = 0; k < s.count; ++k) {
            x[static_cast<size_t>(k)] = s.x[static_cast<size_t>(order[static_cast<size_t>(k)])];
            y[static_cast<size_t>(k)] = s.y[static_cast<size_t>(order[static_cast<size_t>(k)])];
        }
        s.x = std::move(x);
        s.y = std::move(y);
    }
}

QPoint GraphPlot::mapPoint(float x, float y) const
{
    return QPoint(static_cast<int>(left_ + (x - xMin_) * xScale_), static_cast<int>(axisY_ - (y - yMin_) * yScale_));
}

QPen GraphPlot::seriesPen(int index, bool printing, bool colourPrinter) const
{
    if (!printing)
        return QPen(series_[index].color, 1);
    // Printed widths are hundredths of an inch on the paper.
    if (colourPrinter)
        return QPen(series_[index].color, 2 * (index + 1) * printPenScale_);
    int current = currentIndex();
    int level = (120 / (current + 1)) * index;
    return QPen(QColor(level, level, level), (2 * (current - index) + 1) * printPenScale_);
}

void GraphPlot::draw(QPainter& painter)
{
    if (!window_) {
        showGraphMessage("ErGraphCanNotDrawMsg");
        return;
    }
    if (current().count <= 0)
        return;
    const bool printing = isPrinter(painter);
    const QRect rect = plotRect.isEmpty() ? window_->rect() : plotRect;
    const int rectRight = rect.left() + rect.width();
    const int rectBottom = rect.top() + rect.height();
    const StyleOptions& style = styleOptions();

    sortSeries();

    painter.save();
    // Arial at the size of the desktop's own font.
    QFont font(QStringLiteral("Arial"));
    if (QApplication::font().pointSizeF() > 0)
        font.setPointSizeF(QApplication::font().pointSizeF());
    if (printing && printPointSize_ > 0)
        font.setPointSizeF(printPointSize_);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    QFontMetrics metrics(font, painter.device());
    averageCharWidth_ = std::max(1, metrics.averageCharWidth());
    const double f = fontFactor(metrics, printing);
    auto scaled = [f](int offset) { return static_cast<int>(std::lround(offset * f)); };

    int legendWidth = 0;
    bool anyName = false;
    for (int i = 0; i <= currentIndex(); ++i) {
        const QString name = QString::fromStdString(series_[i].name);
        // The names as the font draws them (capitals are wider than the average character).
        legendWidth = std::max({legendWidth, name.size() * averageCharWidth_, metrics.horizontalAdvance(name)});
        anyName = anyName || !series_[i].name.empty();
    }

    // The left margin holds the y labels: the format's width, or the widest label drawn.
    int labelWidth = (formatWidthDigit(yLabelFormat) + 1) * averageCharWidth_;
    for (const std::string& label : axisLabels(false))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdString(label)) + scaled(6));
    left_ = printing ? printMargin_ + rect.left() : labelWidth + scaled(25) + rect.left();
    bottom_ = rectBottom;
    // Room under the x axis for the ticks, the labels and the axis title; above the plot for the title.
    const int below = std::max(scaled(60), 4 + 6 + 2 * metrics.height() + 8);
    const int above = std::max(scaled(30), metrics.height() + 10);
    axisY_ = bottom_ - below;
    int usable;
    if (!anyName)
        usable = rectRight - left_ - scaled(60);
    else
        usable = rectRight - legendWidth - left_ - scaled(style.widerLegendGap ? 35 : 30);
    // An axis without extent (every point at the same value) is drawn one unit wide.
    const float xRange = xMax_ > xMin_ ? xMax_ - xMin_ : 1.0f;
    const float yRange = yMax_ > yMin_ ? yMax_ - yMin_ : 1.0f;
    xScale_ = usable / xRange;
    if (printing && !style.widerLegendGap && xScale_ < 0)
        xScale_ = 105;
    if (printing && style.minimumXScale && xScale_ < 58)
        xScale_ = 60;
    yScale_ = (rect.height() - below - above) / yRange;

    drawFrame(painter, rect, usable, printing);

    CurveSmoother smoother(smoothing);
    for (int i = 0; i <= currentIndex(); ++i) {
        const Series& s = series_[i];
        PointList list;
        for (int k = 0; k < s.count; ++k)
            list.points.emplace_back(s.x[k], s.y[k]);
        smoother.smooth(list);
        painter.setPen(seriesPen(i, printing, colourPrinter_));
        // One polyline: a line per segment costs the painter its set-up ten thousand times. A
        // point on the same pixel as the one before adds nothing to the line and is left out.
        QPolygon line;
        line.reserve(static_cast<int>(list.points.size()));
        for (const auto& point : list.points) {
            const QPoint p = mapPoint(float(point.first), float(point.second));
            if (line.isEmpty() || line.last() != p)
                line << p;
        }
        if (line.size() >= 2)
            painter.drawPolyline(line);
        else if (list.points.size() >= 2)
            painter.drawLine(line.first(), line.first());
    }

    legendLeft_ = rectRight;
    if (anyName)
        drawLegend(painter, rect, printing);
    painter.restore();
}

void GraphPlot::drawFrame(QPainter& painter, const QRect& rect, int usable, bool printing)
{
    const int rectRight = rect.left() + rect.width();
    const QFontMetrics metrics(painter.font(), painter.device());
    const int textHeight = metrics.height();
    axisEnd_ = left_ + usable;
    int titleCentre = left_ + usable / 2;
    if (printing && !styleOptions().widerLegendGap && usable < 0) {
        axisEnd_ = rectRight - 57;
        titleCentre = left_ + 260;
        if (styleOptions().minimumXScale && usable / 4 < 70) {
            axisEnd_ = rectRight - 278;
            titleCentre = left_ + 150;
        }
    }
    const float yRange = yMax_ > yMin_ ? yMax_ - yMin_ : 1.0f;
    const int axisTop = static_cast<int>(axisY_ - yRange * yScale_);

    painter.setPen(QPen(Qt::black, printing ? printPenScale_ : 1));
    painter.drawLine(left_, axisY_, axisEnd_, axisY_);
    painter.drawLine(left_, axisY_, left_, axisTop);

    const std::vector<std::string> xLabels = axisLabels(true);
    const std::vector<std::string> yLabels = axisLabels(false);
    for (int k = 0; k <= 4; ++k) {
        int px = left_ + static_cast<int>(k * double(axisEnd_ - left_) / 4.0);
        painter.drawLine(px, axisY_, px, axisY_ + 4);
        painter.drawText(QRect(px - 75, axisY_ + 6, 150, textHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(xLabels[size_t(k)]));

        int py = axisY_ - static_cast<int>(k * double(axisY_ - axisTop) / 4.0);
        painter.drawLine(left_ - 4, py, left_, py);
        painter.drawText(QRect(rect.left(), py - textHeight / 2, left_ - 6 - rect.left(), textHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(yLabels[size_t(k)]));
    }

    // Axis titles and the title.
    QString xTitle = QString::fromStdString(xTitle_);
    painter.drawText(QRect(titleCentre - 400, axisY_ + 8 + textHeight, 800, textHeight), Qt::AlignHCenter | Qt::AlignTop,
                     xTitle);
    QString title = QString::fromStdString(title_);
    const int titleWidth = metrics.horizontalAdvance(title);
    painter.drawText(left_ + (axisEnd_ - left_) / 2 - titleWidth / 2, rect.top() + 5 + metrics.ascent(), title);

    QString yTitle = QString::fromStdString(yTitle_);
    if (!yTitle.isEmpty()) {
        painter.save();
        int centreY = (axisY_ + axisTop) / 2;
        painter.translate(rect.left() + 5 + metrics.ascent(), centreY + metrics.horizontalAdvance(yTitle) / 2);
        painter.rotate(-90);
        painter.drawText(0, 0, yTitle);
        painter.restore();
    }
}

void GraphPlot::drawLegend(QPainter& painter, const QRect& rect, bool printing)
{
    const StyleOptions& style = styleOptions();
    const int rectRight = rect.left() + rect.width();
    const QFontMetrics metrics(painter.font(), painter.device());
    const double f = fontFactor(metrics, printing);
    auto scaled = [f](int offset) { return static_cast<int>(std::lround(offset * f)); };
    int longest = 0;
    for (int i = 0; i <= currentIndex(); ++i) {
        const QString name = QString::fromStdString(series_[i].name);
        longest = std::max({longest, name.size() * averageCharWidth_, metrics.horizontalAdvance(name)});
    }
    int extra = scaled(style.widerLegendGap ? 20 : style.narrowerLegendTextGap ? 15 : 5);
    int boxWidth = longest + extra;
    int boxRight = rectRight - scaled(5);
    int boxLeft = boxRight - boxWidth;
    legendLeft_ = boxLeft - scaled(15);
    // Rows at least a line apart, so large fonts do not run the names together.
    const int rowStep = std::max(scaled(20), metrics.height() + 2);
    for (int i = 0; i <= currentIndex(); ++i) {
        const Series& s = series_[i];
        if (s.name.empty() && !printing)
            continue;
        int top = rect.top() + scaled(20) + rowStep * i;
        painter.setPen(QPen(Qt::black, 1));
        painter.drawText(QRect(boxLeft, top, boxWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(s.name));
        if (s.name.empty())
            continue;
        int lineY = top + (printing ? 4 : metrics.height() / 2);
        painter.setPen(seriesPen(i, printing, colourPrinter_));
        painter.drawLine(boxLeft - scaled(15), lineY, boxLeft - scaled(5), lineY);
    }
}

GraphPlot::PrintFactors GraphPlot::printFactors(int layoutWidth, bool landscape, bool minimumXScale)
{
    PrintFactors factors;
    if (layoutWidth > 600) {
        factors.horizontal = 2.5;
        factors.leftMargin = 120;
        if (landscape) {
            factors.vertical = 4.0;
            factors.horizontal = minimumXScale ? 4.0 : 4.5;
            factors.leftMargin = 70;
        }
    }
    return factors;
}

bool GraphPlot::printTo(QPrinter& printer)
{
    if (!printer.isValid() || (printer.printerName().isEmpty() && printer.outputFileName().isEmpty())) {
        showGraphMessage("ErGraphPrnNotAtchMsg");
        return false;
    }
    printer.setDocName(QApplication::applicationDisplayName());
    colourPrinter_ = printer.colorMode() == QPrinter::Color;
    QPainter painter;
    if (!painter.begin(&printer)) {
        showGraphMessage("ErGraphPrnNotAtchMsg");
        return false;
    }
    // The picture is laid out on the graph's rectangle; every coordinate is multiplied by the
    // print factors (hundredths of an inch) and shifted by the print offsets (1 inch from the
    // left, 7 inches down). A picture that would run off the paper is moved up and scaled
    // down until it fits, so nothing of the graph is lost.
    QRect layout = plotRect.isEmpty() ? (window_ ? window_->rect() : QRect()) : plotRect;
    if (layout.isEmpty())
        layout = QRect(0, 0, 600, 400);
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const PrintFactors factors = printFactors(layout.width(), landscape, styleOptions().minimumXScale);
    const QRectF paper = printer.pageLayout().paintRect(QPageLayout::Inch);
    const double pageWidth = paper.width() * 100.0, pageHeight = paper.height() * 100.0;
    const double width = layout.width() * factors.horizontal, height = layout.height() * factors.vertical;
    double offsetX = 100.0, offsetY = 700.0;
    offsetX = std::max(0.0, std::min(offsetX, pageWidth - width));
    offsetY = std::max(0.0, std::min(offsetY, pageHeight - height));
    const double fit = std::min({1.0, (pageWidth - offsetX) / width, (pageHeight - offsetY) / height});
    const double deviceUnits = printer.resolution() / 100.0;  // device pixels per 0.01 inch
    painter.scale(deviceUnits, deviceUnits);
    painter.translate(offsetX, offsetY);
    painter.scale(factors.horizontal * fit, factors.vertical * fit);
    painter.translate(-layout.left(), -layout.top());
    printMargin_ = factors.leftMargin;
    // Text at 9 points on the paper whatever the factors: the world transform enlarges a font
    // by the device units and the vertical factor.
    printPointSize_ = 9.0 / (deviceUnits * factors.vertical * fit);
    printPenScale_ = 1.0 / (factors.vertical * fit);
    draw(painter);
    printPointSize_ = 0;
    printPenScale_ = 1.0;
    bool ok = painter.end();
    colourPrinter_ = true;
    return ok;
}

void GraphPlot::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the dialog offers a PDF file instead.
    const bool noPrinter = QPrinterInfo::availablePrinters().isEmpty();
    if (noPrinter) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A title such as "Camber vs Jounce/Rebound :" names a file, not a folder.
        QString name = QString::fromStdString(title_).trimmed();
        for (QChar& c : name)
            if (QStringLiteral("/\\:*?\"<>|").contains(c))
                c = QLatin1Char('-');
        while (name.endsWith(QLatin1Char('-')) || name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        if (name.isEmpty())
            name = QStringLiteral("graph");
        printer.setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
    }
    QPrintDialog dialog(&printer, window_.data());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, noPrinter);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}
