/*
 * Keeps one replaceable maker for the whole program and calls it for each progress window, giving
 * null while it is empty.
 */
#include "damage/TessellationProgress.h"

namespace {

TessellationProgressMaker& progressMaker()
{
    static TessellationProgressMaker maker;
    return maker;
}

}  // namespace

void setTessellationProgressMaker(TessellationProgressMaker maker)
{
    progressMaker() = std::move(maker);
}

std::unique_ptr<TessellationProgress> makeTessellationProgress()
{
    return progressMaker() ? progressMaker()() : nullptr;
}
