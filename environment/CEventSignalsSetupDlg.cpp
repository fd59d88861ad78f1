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

void SignalChartWidget::setSignal(TrafficSignalTable* table, int index, float cycle)
{
    table_ = table;
    index_ = index;
    cycle_ = cycle;
    update();
}

void SignalChartWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!table_ || index_ < 0)
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    const std::vector<signalrules::ChartColumn> columns =
        signalrules::chartColumns(*table_, index_, cycle_, area.width(), area.height());
    // A signal changes its lights a few times a cycle: neighbouring columns that show the same
    // bands are painted as one rectangle (the picture is the same, column for column).
    auto sameBands = [](const signalrules::ChartColumn& a, const signalrules::ChartColumn& b) {
        if (a.bands.size() != b.bands.size())
            return false;
        for (size_t i = 0; i < a.bands.size(); ++i)
            if (a.bands[i].top != b.bands[i].top || a.bands[i].bottom != b.bands[i].bottom ||
                a.bands[i].rgb != b.bands[i].rgb)
                return false;
        return true;
    };
    for (size_t first = 0; first < columns.size();) {
        size_t end = first + 1;
        while (end < columns.size() && columns[end].x == columns[end - 1].x + 1 && sameBands(columns[first], columns[end]))
            ++end;
        const signalrules::ChartColumn& column = columns[first];
        const int width = columns[end - 1].x - column.x + 1;
        for (const signalrules::ChartBand& band : column.bands)
            painter.fillRect(area.left() + column.x, area.top() + band.top, width, band.bottom - band.top,
                             QColor(QRgb(band.rgb)));
        first = end;
    }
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
