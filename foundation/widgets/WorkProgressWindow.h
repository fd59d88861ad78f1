#pragma once
// The program's progress window (ProgressWnd, without a Cancel button) for the work the core
// reports through foundation/WorkProgress.h. A window asked to show only after a while keeps
// quiet until then: the first steps only look at the clock. Once shown, each step moves the bar
// and lets the windows paint, at most every few hundredths of a second, while user input waits.
#include "foundation/WorkProgress.h"
#include "foundation/widgets/ProgressWnd.h"

#include <QElapsedTimer>

class WorkProgressWindow : public WorkProgress {
public:
    void begin(const std::string& title, int high, int showAfterMs = 0) override;
    void update(int position) override;

    // The window, once shown (tests).
    const ProgressWnd& window() const { return window_; }

private:
    void show();

    ProgressWnd window_;
    std::string title_;
    int high_ = 1;
    int showAfterMs_ = 0;
    bool shown_ = false;
    QElapsedTimer clock_;
    qint64 lastPumpMs_ = -1;
};

// Makes the shell's progress windows the ones the core's work shows (and, with false, none).
void installWorkProgressWindows(bool install = true);
