#include "foundation/WorkProgress.h"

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
