/*
 * Shows the progress of long work in a window that can wait before it appears. begin starts the
 * clock and update compares it with the delay; the first step past the delay opens the window.
 * From then on steps move the bar and pump messages, the pumping limited by lastPumpMs_.
 */
#include "foundation/widgets/WorkProgressWindow.h"

#include <algorithm>

namespace {

// Steps closer together than this move the bar without painting again.
constexpr qint64 kPaintEveryMs = 40;

}  // namespace

void WorkProgressWindow::begin(const std::string& title, int high, int showAfterMs)
{
    title_ = title;
    high_ = std::max(1, high);
    showAfterMs_ = std::max(0, showAfterMs);
    clock_.start();
    if (showAfterMs_ == 0)
        show();
}

void WorkProgressWindow::show()
{
    shown_ = true;
    window_.layoutControls(0, 100);
    window_.begin(title_.c_str(), true, false, nullptr);
    window_.setProgress(1, high_, 1);
    window_.setPos(1);
    window_.pumpMessages();
    lastPumpMs_ = clock_.elapsed();
}

void WorkProgressWindow::update(int position)
{
    if (!shown_) {
        if (clock_.elapsed() < showAfterMs_)
            return;
        show();
    }
    window_.setPos(std::min(position, high_));
    const qint64 now = clock_.elapsed();
    // The last step is painted whatever the interval, so the full bar is seen even when it comes 5
    // ms after the one before.
    if (position >= high_ || now - lastPumpMs_ >= kPaintEveryMs) {
        window_.pumpMessages();
        lastPumpMs_ = now;
    }
}

void installWorkProgressWindows(bool install)
{
    if (install)
        setWorkProgressMaker([] { return std::make_unique<WorkProgressWindow>(); });
    else
        setWorkProgressMaker(nullptr);
}
