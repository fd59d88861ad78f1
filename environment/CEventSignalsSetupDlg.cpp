#include "environment/CEventSignalsSetupDlg.h"

#include "environment/EnvironmentDialogSupport.h"
#include "environment/SignalRules.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {
// A signal's name holds up to 30 characters; the list shows that many.
constexpr int kSignalNameShown = static_cast<int>(sizeof(TrafficSignal::name)) - 1;
}  // namespace

// What the rectangles were worked out from: a copy of the signal as it then was (lights,
// timings, repeating; the record is a plain image, so bytes compare), its start and the size.
struct SignalChartWidget::Drawn {
    bool valid = false;
    QSize size;
    TrafficSignal signal;
    float start = 0;
    std::vector<signalrules::ChartRect> rects;
    int columns = 0;  // the columns drawn, from the left of the contents
};

SignalChartWidget::SignalChartWidget(QWidget* parent) : QFrame(parent), drawn_(std::make_unique<Drawn>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SignalChartWidget::~SignalChartWidget() = default;

void SignalChartWidget::setSignal(TrafficSignalTable* table, int index, float cycle)
{
    table_ = table;
    index_ = index;
    cycle_ = cycle;
    drawn_->valid = false;
    update();
}

const SignalChartWidget::Drawn& SignalChartWidget::drawn(const QSize& size)
{
    Drawn& d = *drawn_;
    if (!table_ || index_ < 0 || index_ >= table_->count()) {
        d.valid = false;
        d.rects.clear();
        d.columns = 0;
        return d;
    }
    const TrafficSignal& signal = table_->signal(index_);
    const float start = table_->timing(index_).start;
    if (d.valid && d.size == size && std::memcmp(&d.signal, &signal, sizeof(TrafficSignal)) == 0 &&
        std::memcmp(&d.start, &start, sizeof(float)) == 0)
        return d;
    d.rects = signalrules::chartRects(*table_, index_, cycle_, size.width(), size.height());
    // With any rectangle every column but the last is drawn.
    d.columns = d.rects.empty() ? 0 : size.width() - 1;
    // Taken after the rectangles: working them out brings the signal's stored cycle length up to date.
    std::memcpy(static_cast<void*>(&d.signal), &table_->signal(index_), sizeof(TrafficSignal));
    d.start = table_->timing(index_).start;
    d.size = size;
    d.valid = true;
    return d;
}

void SignalChartWidget::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    const Drawn& d = drawn(area.size());
    // Every drawn column is covered from top to bottom by its bands, so the widget paints all
    // its pixels itself (it is opaque: nothing is painted twice): the background shows in the
    // frame's margin and the last column, which stays undrawn, and everywhere without a signal.
    const QRect covered = d.rects.empty() ? QRect() : QRect(area.left(), area.top(), d.columns, area.height());
    QPainter painter(this);
    const QBrush background = palette().brush(backgroundRole());
    if (covered.isEmpty()) {
        painter.fillRect(rect(), background);
    } else {
        painter.fillRect(QRect(0, 0, width(), covered.top()), background);
        painter.fillRect(QRect(0, covered.bottom() + 1, width(), height() - covered.bottom() - 1), background);
        painter.fillRect(QRect(0, covered.top(), covered.left(), covered.height()), background);
        painter.fillRect(QRect(covered.right() + 1, covered.top(), width() - covered.right() - 1, covered.height()),
                         background);
    }
    // The frame before the bands: at a fractional scale the bands' edge pixels overlap the
    // frame's line and are drawn over it.
    drawFrame(&painter);
    for (const signalrules::ChartRect& r : d.rects)
        painter.fillRect(area.left() + r.x, area.top() + r.top, r.width, r.height, QColor(QRgb(r.rgb)));
}

CEventSignalsSetupDlg::CEventSignalsSetupDlg(QWidget* parent) : CQelDialog(parent)
{
    withControlId(this, IDD);
    setWindowTitle(envdlg::text("EventTrafficSignalSetupTitle"));
    auto* form = makeFormWithOkCancel();
    auto* nameLabel = withControlId(new QLabel(envdlg::text("EventTrafficSignalName") + " :"), IDC_NAME_LABEL);
    auto* first = withControlId(new QComboBox, IDC_FIRST);
    // Wide enough for a whole signal name before the list is filled (it is filled on showing).
    first->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    first->setMinimumContentsLength(kSignalNameShown);
    connectCaption(nameLabel, first);
    form->addRow(nameLabel, first);
    chart_ = withControlId(new SignalChartWidget, IDC_CHART);
    chart_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The chart a cycle wide in readable steps, in the font's measure so that it grows with
    // the scale factor.
    chart_->setMinimumSize(fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 4);
    form->addRow(chart_);
    auto* startLabel = withControlId(new QLabel, IDC_START_LABEL);
    auto* start = withControlId(new QLineEdit, IDC_START);
    start->setAlignment(Qt::AlignRight);
    connectCaption(startLabel, start);
    form->addRow(startLabel, start);
    auto* slider = withControlId(new CQelSlider, IDC_SLIDER);
    form->addRow(slider);
    connect(first, qOverload<int>(&QComboBox::activated), this, [this] { onFirstSignalChanged(); });
}

void CEventSignalsSetupDlg::setSignalStarts(int count, EventSignal* records, TrafficSignalTable* table)
{
    records_ = records;
    copy_.assign(records, records + std::max(count, 0));
    table_ = table;
    selection_ = copy_.empty() ? -1 : copy_.front().id;
}

int CEventSignalsSetupDlg::chosenSignal() const
{
    return selection_ >= 0 && selection_ < static_cast<int>(active_.size()) ? active_[static_cast<size_t>(selection_)]
                                                                          : -1;
}

void CEventSignalsSetupDlg::showEvent(QShowEvent* event)
{
    if (!initialised_)
        initialise();
    CQelDialog::showEvent(event);
}

void CEventSignalsSetupDlg::initialise()
{
    initialised_ = true;
    entry_ = envdlg::entryOrComplain("EventTrafficSignalStartAt");
    if (!entry_ || copy_.empty()) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    control<QLabel>(IDC_START_LABEL)->setText(fieldCaption(*entry_));
    control<QLineEdit>(IDC_START)->setText(fieldText(*entry_, copy_.front().startTime));
    // Edit and slider in step both ways, in steps of the entry's last decimal.
    control<CQelSlider>(IDC_SLIDER)->attachEdit(control<QLineEdit>(IDC_START), sliderScaleForField(*entry_),
                                                fieldFormat(*entry_));
    auto* first = control<QComboBox>(IDC_FIRST);
    if (table_)
        active_ = signalrules::activeSignals(*table_);
    for (int index : active_) {
        const TrafficSignal& s = table_->signal(index);
        first->addItem(QString::fromLatin1(s.name, static_cast<int>(strnlen(s.name, sizeof s.name))));
    }
    selection_ = signalrules::firstSignalEntry(copy_.front().id, static_cast<int>(active_.size()));
    if (selection_ < 0)
        return;  // no active signal: nothing to choose or draw
    {
        const QSignalBlocker quiet(first);
        first->setCurrentIndex(selection_);
    }
    onFirstSignalChanged();
}

void CEventSignalsSetupDlg::onFirstSignalChanged()
{
    auto* first = control<QComboBox>(IDC_FIRST);
    auto* start = control<QLineEdit>(IDC_START);
    auto* slider = control<CQelSlider>(IDC_SLIDER);
    selection_ = first->currentIndex();
    if (selection_ < 0 || selection_ == drawnSelection_ || !entry_)
        return;
    // The start typed so far goes with the record; a box holding no number keeps the old one.
    bool ok = false;
    const float typed = start->text().trimmed().toFloat(&ok);
    EventSignal& record = copy_.front();
    if (ok)
        record.startTime = entry_->convert(typed, 0);
    record.id = selection_;
    const int index = chosenSignal();
    const float cycle = table_->signal(index).cycleLength();
    range_.emplace(*entry_);
    range_->limits[0].validMin = range_->limits[0].typicalMin = 0;
    range_->limits[0].validMax = range_->limits[0].typicalMax = cycle;
    {
        const QSignalBlocker quietSlider(slider);
        setupFieldSlider(*range_, slider, entry_->convert(record.startTime, 1));
    }
    start->setText(fieldText(*entry_, record.startTime));
    drawnSelection_ = selection_;
    chart_->setSignal(table_, index, cycle);
}

bool CEventSignalsSetupDlg::onOk()
{
    if (copy_.empty() || !records_)
        return true;
    if (!range_) {
        // No active signal: nothing was chosen and the start stays as it was.
        return true;
    }
    double value = 0;
    auto* start = control<QLineEdit>(IDC_START);
    if (!envdlg::readNumber(start, *range_, value))
        return false;
    if (checkFieldRange(value, *range_)) {
        start->setFocus();
        start->selectAll();
        return false;
    }
    copy_.front().startTime = range_->convert(static_cast<float>(value), 0);
    EventSignal& to = records_[0];
    to.id = copy_.front().id;
    std::memcpy(to.name, copy_.front().name, sizeof to.name);
    to.startTime = copy_.front().startTime;
    return true;
}
