#pragma once
// A two-dimensional line graph of up to ten series drawn into a control of a dialog: title,
// axis titles, five labels per axis, a legend and optional smoothing, printed the same way.
// Callers: clear(); per series set currentSeries, allocateSeries, setPoint for every point,
// name and colour; then the titles, and the graph draws itself whenever its control paints.
// On the screen the offsets between axes, labels, titles and legend grow with the font, so a
// large font (144 DPI) neither clips labels nor runs the legend into the plot; the control is
// named for assistive tools after the graph's title. Printing lays the picture out with the
// print factors and margins of the printed form; without a printer the print dialog offers a
// PDF file.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

class GraphPlot {
public:
    static constexpr int kMaxSeries = 10;

    struct Series {
        std::string name;
        int count = 0;
        QColor color = Qt::black;
        std::vector<float> x, y;
        bool allocated = false;
    };

    // Drawing options some dialogs set for every graph of the process.
    struct StyleOptions {
        bool widerLegendGap = false;
        bool narrowerLegendTextGap = false;
        bool minimumXScale = false;
    };
    static StyleOptions& styleOptions();

    GraphPlot();
    ~GraphPlot();
    GraphPlot(const GraphPlot&) = delete;
    GraphPlot& operator=(const GraphPlot&) = delete;

    // The series the point, name, colour and allocation operations address (0 to 9); drawing
    // shows the series from 0 up to it.
    int currentSeries = 0;
    // 0 straight lines, 1 corner rounding, 2 Bezier segments, 3 natural cubic spline, 4 monotone
    // cubic (the default: a curve never shows values the data do not hold).
    int smoothing = 4;
    std::string xLabelFormat = "%g";
    std::string yLabelFormat = "%g";
    // Empty: the control's whole area.
    QRect plotRect;

    // The control the graph draws into; the graph paints whenever the control does.
    void setWindow(QWidget* window);
    QWidget* window() const { return window_.data(); }

    void setTitle(const std::string& text);
    void setXAxisTitle(const std::string& text) { xTitle_ = text; }
    void setYAxisTitle(const std::string& text) { yTitle_ = text; }
    const std::string& xAxisTitle() const { return xTitle_; }
    const std::string& yAxisTitle() const { return yTitle_; }
    void setSeriesName(const std::string& text);
    void setSeriesColor(uint8_t red, uint8_t green, uint8_t blue);
    void allocateSeries(int count);
    void setPoint(int index, float x, float y);
    void getPoint(int index, float& x, float& y) const;
    void clear();
    // Sets both axes to round ticks that span the points of the series shown (roundAxis),
    // rather than limits that only grow from 0 to 1.
    void fitAxesToPoints();

    // Draws into a painter on the control (or an image of its size) or on a printer.
    void draw(QPainter& painter);
    // The print dialog, then one page with the graph.
    void print();
    // Prints one page on the given printer; false (with the message) when it cannot print.
    bool printTo(QPrinter& printer);

    // The print layout of a graph rectangle: horizontal and vertical factors (0.01 inch per
    // layout unit) and the left margin, as the printed form has them.
    struct PrintFactors {
        double horizontal = 4.5, vertical = 5.5;
        int leftMargin = 70;
    };
    static PrintFactors printFactors(int layoutWidth, bool landscape, bool minimumXScale);

    // A label format ("%10.3f") with as many more decimals (up to four) as the five labels of an
    // axis from low to high need to show their values (within a hundredth of the space between
    // two), or at least to differ; the format itself when it is no plain fixed-point one or the
    // axis has no length.
    static std::string exactLabelFormat(const std::string& format, double low, double high);
    // The five labels of the x axis (or the y axis) as they are drawn, from its low end up; an
    // axis without extent (every point at one value) runs one unit up from that value.
    std::vector<std::string> axisLabels(bool xAxis) const;

    float xMin() const { return xMin_; }
    float xMax() const { return xMax_; }
    float yMin() const { return yMin_; }
    float yMax() const { return yMax_; }
    float xScale() const { return xScale_; }
    float yScale() const { return yScale_; }
    const Series& series(int index) const { return series_[index]; }

    // Where the last drawing put the data point (x, y), in the painter's coordinates.
    QPoint mapPoint(float x, float y) const;
    // The left margin (the y axis) and the x axis line of the last drawing.
    int leftMargin() const { return left_; }
    int xAxisY() const { return axisY_; }
    int xAxisEnd() const { return axisEnd_; }
    // Where the legend begins (the left end of its sample lines); the rectangle's right without one.
    int legendLeft() const { return legendLeft_; }

private:
    class Painter;
    Series& current() { return series_[currentIndex()]; }
    const Series& current() const { return series_[currentIndex()]; }
    int currentIndex() const;
    void sortSeries();
    void drawFrame(QPainter& painter, const QRect& rect, int usable, bool printing);
    void drawLegend(QPainter& painter, const QRect& rect, bool printing);
    QPen seriesPen(int index, bool printing, bool colourPrinter) const;

    Series series_[kMaxSeries];
    float xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 1;
    float xScale_ = 0, yScale_ = 0;
    std::string title_, xTitle_, yTitle_;
    QPointer<QWidget> window_;
    std::unique_ptr<QObject> painterHook_;
    // Layout of the last drawing.
    int left_ = 0, bottom_ = 0, axisY_ = 0, axisEnd_ = 0, legendLeft_ = 0;
    int averageCharWidth_ = 7;
    bool colourPrinter_ = true;
    // While printing: the left margin and the font size that prints at a normal size.
    int printMargin_ = 70;
    double printPointSize_ = 0;
    // While printing: layout units per hundredth of an inch, for pen widths given in the latter.
    double printPenScale_ = 1.0;
    void updateAccessibleName();
};
