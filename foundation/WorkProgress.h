#pragma once
// The progress window of long work on the GUI thread (a body mesh tessellated, a large
// environment scene read when it is first shown), as the core sees it. The shell installs a
// maker that shows the program's progress window, which paints at each step while the user's
// input waits; without one (tests, programs without windows) nothing is shown.
#include <functional>
#include <memory>
#include <string>

class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // The bar runs from 1 to high, at position 1. With showAfterMs the window appears only once
    // the work has lasted that long (work that ends sooner shows nothing); 0 shows it at once.
    virtual void begin(const std::string& title, int high, int showAfterMs = 0) = 0;
    // Moves the bar (the title shows the percentage) and lets the windows paint.
    virtual void update(int position) = 0;
};

using WorkProgressMaker = std::function<std::unique_ptr<WorkProgress>()>;
// Installs the maker; an empty one shows nothing.
void setWorkProgressMaker(WorkProgressMaker maker);
// A new progress window, null when no maker is installed.
std::unique_ptr<WorkProgress> makeWorkProgress();

// One progress window over work of several steps, each moving the bar over its share of the
// whole (fractions 0 to 1); the bar never moves back. Without a maker it does nothing.
class StepsProgress {
public:
    StepsProgress(const std::string& title, int showAfterMs);
    StepsProgress(const StepsProgress&) = delete;
    StepsProgress& operator=(const StepsProgress&) = delete;

    explicit operator bool() const { return progress_ != nullptr; }
    // Moves the bar to the fraction of the whole work.
    void at(double fraction);
    // Reports a step's own fractions as the part of the whole from from to to (empty without a
    // window, so a step asks nothing of the clock).
    std::function<void(double)> step(double from, double to);
    // Closes the window (before a message, say).
    void close() { progress_.reset(); }

private:
    // Fine steps, so the windows paint every few hundredths of a second even in long work.
    static constexpr int kHigh = 1000;
    std::unique_ptr<WorkProgress> progress_;
    int position_ = 1;
};
