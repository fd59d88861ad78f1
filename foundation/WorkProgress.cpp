/*
 * Keeps the one installed maker of progress windows and turns fractions of work into bar
 * positions, doing nothing without a window.
 */
#include "foundation/WorkProgress.h"

#include <algorithm>

namespace {

WorkProgressMaker& progressMaker()
{
    static WorkProgressMaker maker;
    return maker;
}

}  // namespace

void setWorkProgressMaker(WorkProgressMaker maker)
{
    progressMaker() = std::move(maker);
}

std::unique_ptr<WorkProgress> makeWorkProgress()
{
    return progressMaker() ? progressMaker()() : nullptr;
}

StepsProgress::StepsProgress(const std::string& title, int showAfterMs) : progress_(makeWorkProgress())
{
    if (progress_)
        progress_->begin(title, kHigh, showAfterMs);
}

void StepsProgress::at(double fraction)
{
    if (!progress_)
        return;
    // A fraction of 0.5 gives 1 + int(499.5) = 500; backward or tiny moves paint nothing.
    const int position = 1 + static_cast<int>(std::clamp(fraction, 0.0, 1.0) * (kHigh - 1));
    if (position > position_)
        progress_->update(position_ = position);
}

std::function<void(double)> StepsProgress::step(double from, double to)
{
    if (!progress_)
        return {};
    // The function holds this, so the object must outlive it.
    return [this, from, to](double fraction) { at(from + std::clamp(fraction, 0.0, 1.0) * (to - from)); };
}
