#pragma once
// The progress window of a tessellation, as the body mesh sees it. The body mesh runs on the
// GUI thread; the windows' layer installs a maker that shows the program's progress window, and
// without one (tests, programs without windows) nothing is shown.
#include <functional>
#include <memory>
#include <string>

class TessellationProgress {
public:
    virtual ~TessellationProgress() = default;
    // Shows the window titled with the text, its bar running from 1 to high at position 1.
    virtual void begin(const std::string& title, int high) = 0;
    // Moves the bar (the title shows the percentage) and lets the window paint.
    virtual void update(int position) = 0;
};

using TessellationProgressMaker = std::function<std::unique_ptr<TessellationProgress>()>;
// Installs the maker; an empty one shows nothing.
void setTessellationProgressMaker(TessellationProgressMaker maker);
// A new progress window, null when no maker is installed.
std::unique_ptr<TessellationProgress> makeTessellationProgress();
