/*
 * Edits the four roll steer coefficients and plots the curve they give. The slider rows point
 * straight into work_, and setUpGraph computes the plot from work_, so typed text reaches the
 * curve only once apply has stored it. Because a store writes into the record itself, both apply
 * and onOk keep a copy and put it back on refusal. The helpers at the top take units and number
 * formats from the resource table and fall back when an entry is not found.
 */
#include "editors/chassis/dialogs/CRollSteerDlg.h"

#include "editors/chassis/RollSteerCurve.h"
#include "editors/chassis/WheelRules.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives an empty string when the table, the entry or its unit name is absent, and
// rollSteerAxisTitle then leaves out the brackets.
std::string rollSteerUnitOf(const char* key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? entry->unitName().value_or(std::string()) : std::string();
}

// "text(unit)", or the text alone for a quantity without a unit.
std::string rollSteerAxisTitle(const std::string& text, const std::string& unit)
{
    // Both an empty unit and "*" count as no unit; a text "Travel" with the unit "mm" gives
    // "Travel(mm)".
    return unit.empty() || unit == "*" ? text : text + "(" + unit + ")";
}

// Unlike rollSteerUnitOf, this takes only the unit type from the entry and asks the table for the
// program's own unit of that type.
std::string rollSteerAngleUnit()
{
    const Resources* table = theResources();
    const ResourceNode* angle = table ? table->findNode("UnitAngle") : nullptr;
    return angle ? table->programUnitName(angle->unitType) : std::string();
}

// The fallback "%g" keeps the axis labels readable when there is no entry to take a format from.
std::string rollSteerFormatOf(const char* key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? fieldFormat(*entry) : std::string("%g");
}

}  // namespace

std::vector<std::string> CRollSteerDlg::languageKeys()
{
    std::vector<std::string> keys = rollSteerFieldKeys();
    for (const char* key : {"VehRollSteerTitle", "VehRollSteerGraphLabel", "VehRollSteerYAxis", "VehRollSteerXAxis",
                            "VehSuspDeflection", "VehJounceRbnd", "VeRollSteerGraph"})
        keys.push_back(key);
    return keys;
}

CRollSteerDlg::CRollSteerDlg(const VeRollSteer& record, int axle, int side, QWidget* parent)
    : CQelDialog(parent), work_(record), rows_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(languageText("VehRollSteerTitle") + "  " + languageText(axleTextKey(axle)) +
                                          " (" + languageText(sideTextKey(side)) + ")"));
    auto* layout = new QVBoxLayout(this);
    auto* area = withControlId(new QWidget, IDC_GRAPH);
    // A plain child widget does not paint its palette's window colour unless this is set, so the
    // white set below would not show.
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    const QFontMetrics metrics = fontMetrics();
    area->setMinimumSize(metrics.averageCharWidth() * 64, metrics.height() * 16);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(area, 1);
    graph_.smoothing = 0;
    graph_.setWindow(area);

    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    const int ids[4][3] = {{IDC_CONSTANT, IDC_CONSTANT_SLIDER, IDC_CONSTANT_LABEL},
                           {IDC_LINEAR, IDC_LINEAR_SLIDER, IDC_LINEAR_LABEL},
                           {IDC_QUADRATIC, IDC_QUADRATIC_SLIDER, IDC_QUADRATIC_LABEL},
                           {IDC_CUBIC, IDC_CUBIC_SLIDER, IDC_CUBIC_LABEL}};
    // Same order as rollSteerFieldKeys() and ids, as one index picks from all three. The pointers
    // go into work_, so it must stay in place as long as the rows do.
    float* values[4] = {&work_.constant, &work_.linear, &work_.quadratic, &work_.cubic};
    for (int f = 0; f < 4; ++f)
        rows_->add(grid, f, rollSteerFieldKeys()[static_cast<size_t>(f)], values[f], ids[f][0], ids[f][1], ids[f][2]);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    auto* print = withControlId(new QPushButton(QStringLiteral("&Print ...")), IDC_PRINT);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("&Apply")), IDC_APPLY);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then print
    // or apply instead of pressing OK.
    print->setAutoDefault(false);
    applyButton->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addWidget(applyButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(makeOkCancel());

    rows_->load();
    setUpGraph();
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // The graph holds the points of the last setUpGraph, so coefficients typed but not yet applied
    // are missing from the print.
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
}

CRollSteerDlg::~CRollSteerDlg() = default;

void CRollSteerDlg::setUpGraph()
{
    // Runs again after each successful apply, so the old titles and points are cleared first.
    graph_.clear();
    graph_.setTitle(languageText("VehRollSteerGraphLabel"));
    graph_.setXAxisTitle(rollSteerAxisTitle(languageText("VehRollSteerYAxis"), rollSteerUnitOf("VehSuspDeflection")));
    // The curve is the steer angle as the calculation takes it: the coefficients are shown as
    // stored, so the angle is in the program's unit of angles (rad).
    graph_.setYAxisTitle(rollSteerAxisTitle(languageText("VehRollSteerXAxis"), rollSteerAngleUnit()));
    graph_.xLabelFormat = rollSteerFormatOf("VehJounceRbnd");
    graph_.yLabelFormat = rollSteerFormatOf("VeRollSteerGraph");
    graph_.currentSeries = 0;
    graph_.setSeriesColor(255, 0, 0);
    // Room for the points is made before setPoint fills them by index, 0 to kRollSteerPoints - 1.
    graph_.allocateSeries(kRollSteerPoints);
    const std::array<float, 4> c = shownRollSteerCoefficients(work_);
    const auto points = rollSteerCurve(c[0], c[1], c[2], c[3]);
    for (int i = 0; i < kRollSteerPoints; ++i)
        graph_.setPoint(i, points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
    // Only asks for a repaint; Qt draws the area later from the event loop.
    if (graph_.window())
        graph_.window()->update();
}

bool CRollSteerDlg::apply()
{
    // The copy changes only when every coefficient passes.
    const VeRollSteer before = work_;
    if (!rows_->store()) {
        work_ = before;
        return false;
    }
    // Shows the stored coefficients again, so fields and curve agree after an apply.
    rows_->load();
    setUpGraph();
    return true;
}

bool CRollSteerDlg::onOk()
{
    // The rows write into work_ directly, so coefficients ahead of a refused one may already be
    // stored; the copy undoes them. The typed text is left for the user to correct.
    const VeRollSteer before = work_;
    if (!rows_->store()) {
        work_ = before;
        return false;
    }
    return true;
}
