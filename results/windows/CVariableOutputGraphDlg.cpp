/*
 * Draws output variables over time as line graphs in a plot that belongs to the dialog. The
 * constructor makes the plot's widget and buttons, ties the plot to the widget and then calls
 * buildPlot once. buildPlot lets the graph plan pick the variables, warns when the plan had to
 * leave some out, and samples each picked variable into a series of its own.
 */
#include "results/windows/CVariableOutputGraphDlg.h"

#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "results/VariableOutputRules.h"
#include "results/VariableValues.h"
#include "results/windows/QtText.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

// The variable list is kept by reference, so it must live as long as the dialog.
CVariableOutputGraphDlg::CVariableOutputGraphDlg(const PlVariableList& variables, CalcNode* event, float interval,
                                                 QWidget* parent)
    : CQelDialog(parent), variables_(variables), event_(event), interval_(interval)
{
    withControlId(this, IDD);
    setWindowTitle(qtText(languageText("VarOutGraphTitle") + (event_ ? event_->getName() : std::string())));
    auto* layout = new QVBoxLayout(this);
    plotWidget_ = withControlId(new QWidget(this), IDC_PLOT);
    const QFontMetrics metrics(font());
    plotWidget_->setMinimumSize(metrics.averageCharWidth() * 90, metrics.height() * 26);
    // Without this Qt would not paint the palette's white window colour behind the plot.
    plotWidget_->setAutoFillBackground(true);
    QPalette palette = plotWidget_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    plotWidget_->setPalette(palette);
    layout->addWidget(plotWidget_, 1);
    QDialogButtonBox* buttons = makeOkCancel();
    auto* print = withControlId(new QPushButton(qtText(languageText("VarOutPrintBtn"))), IDC_PRINT);
    print->setAutoDefault(false);
    // The action role keeps the dialog open when Print is clicked; accept and reject stay with the
    // other buttons.
    buttons->addButton(print, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(print, &QPushButton::clicked, this, [this] { plot_.print(); });
    plot_.setWindow(plotWidget_);
    buildPlot();
}

void CVariableOutputGraphDlg::buildPlot()
{
    plot_.clear();
    const varout::TimeDisplay time = varout::timeDisplay();
    plot_.setXAxisTitle(time.text + "(" + time.unit + ")");
    plot_.xLabelFormat = time.format;
    plot_.smoothing = 0;
    // Stops before at(0), which needs at least one variable.
    if (variables_.isEmpty())
        return;
    const PlVariableElement& first = variables_.at(0);
    plot_.setYAxisTitle("(" + varout::unitName(first) + ")");
    plot_.yLabelFormat = varout::valueFormat(first);
    std::vector<std::string> units;
    for (const PlVariableElement& e : variables_.elements())
        units.push_back(varout::unitName(e));
    const varout::GraphPlan plan = varout::planGraph(units);
    // The two counts signal "nothing to report" differently: 0 for the sets, a negative number for
    // the units.
    if (plan.tooManySets > 0)
        showMessage("\"" + formatText(languageText("GraphTooManySets"), plan.tooManySets) + "\"", MsgButtons::Ok,
                    MsgIcon::Warning);
    if (plan.tooManyUnits >= 0)
        showMessage("\"" + formatText(languageText("GraphTooManyUnits"), plan.tooManyUnits) + "\"", MsgButtons::Ok,
                    MsgIcon::Warning);
    graphed_.removeAll();
    int series = 0;
    // The series number counts what is drawn, not the list position: if the plan picks variables 0
    // and 2, they become series 0 and 1, with the colours of those numbers.
    for (int index : plan.graphed) {
        const PlVariableElement& e = variables_.at(index);
        graphed_.appendElement(e);
        // A variable's own event sets how far its line runs; the window's event stands in, and
        // without either the end is 0.
        const float end = e.event ? e.event->getEndTime() : (event_ ? event_->getEndTime() : 0.0f);
        const std::vector<float> times = varout::graphTimes(end, interval_);
        // Must come first: the calls below carry no series number.
        plot_.currentSeries = series;
        plot_.allocateSeries(int(times.size()));
        for (size_t k = 0; k < times.size(); ++k)
            plot_.setPoint(int(k), times[k], varout::convert(e, e.valueAt(times[k]), 1));
        plot_.setSeriesName(varout::displayName(e).substr(0, 120));
        int red = 0, green = 0, blue = 0;
        varout::seriesColour(series, red, green, blue);
        plot_.setSeriesColor(uint8_t(red), uint8_t(green), uint8_t(blue));
        ++series;
    }
    if (plotWidget_)
        plotWidget_->update();
}
