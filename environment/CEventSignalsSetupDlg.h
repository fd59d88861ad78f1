#pragma once
// The event traffic signal set-up: where in the cycle of one of the environment's active signals
// (the first signal) an event starts. The chosen signal's cycle is drawn as a timing chart; a
// slider and a box set the start. OK writes the first signal record of the caller; Cancel
// writes nothing.
#include "foundation/Resources.h"
#include "foundation/widgets/CQelDialog.h"
#include "calc/CalcNode.h"

#include <QFrame>

#include <memory>
#include <optional>
#include <vector>

class TrafficSignalTable;

// The timing chart: one column per pixel, a band per lit light in its colour, black when dark.
// The rectangles are worked out when the signal, its lights, its start or the chart's size
// changed since the last paint, not on every paint.
class SignalChartWidget : public QFrame {
    Q_OBJECT
public:
    explicit SignalChartWidget(QWidget* parent = nullptr);
    ~SignalChartWidget() override;
    // Index -1: nothing drawn.
    void setSignal(TrafficSignalTable* table, int index, float cycle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Drawn;
    // The drawn rectangles, brought up to date with the signal and the size.
    const Drawn& drawn(const QSize& size);

    TrafficSignalTable* table_ = nullptr;
    int index_ = -1;
    float cycle_ = 0;
    std::unique_ptr<Drawn> drawn_;
};

class CEventSignalsSetupDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 547, IDC_NAME_LABEL = 4388, IDC_FIRST = 4389, IDC_START_LABEL = 4390, IDC_CHART = 4418,
           IDC_START = 4392, IDC_SLIDER = 4391 };
    explicit CEventSignalsSetupDlg(QWidget* parent = nullptr);

    // The caller's records (at least one; only the first is edited) and the environment's table.
    // Call before the dialog is shown.
    void setSignalStarts(int count, EventSignal* records, TrafficSignalTable* table);

    // The chosen signal's index in the table; -1 without one.
    int chosenSignal() const;
    // The range the start is checked against (the chosen signal's cycle), display units unchanged.
    const ResourceNode* startRange() const { return range_ ? &*range_ : nullptr; }
    SignalChartWidget* chart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool onOk() override;

private:
    void initialise();
    void onFirstSignalChanged();

    EventSignal* records_ = nullptr;
    std::vector<EventSignal> copy_;
    TrafficSignalTable* table_ = nullptr;
    std::vector<int> active_;
    int selection_ = -1;
    int drawnSelection_ = -1;
    const ResourceNode* entry_ = nullptr;
    // The entry with the chosen signal's cycle as its ranges: the dialog's own, so that the
    // shared entry keeps its ranges for every other user.
    std::optional<ResourceNode> range_;
    bool initialised_ = false;
    SignalChartWidget* chart_ = nullptr;
};
