#include "results/ResultWindowMakers.h"

void ResultWindowMakers::install(int32_t kind, ResultWindowMaker maker)
{
    if (kind >= 0 && kind < kResultWindowKindCount)
        makers_[size_t(kind)] = std::move(maker);
}

bool ResultWindowMakers::has(int32_t kind) const
{
    return kind >= 0 && kind < kResultWindowKindCount && bool(makers_[size_t(kind)]);
}

ResultWindowMaker ResultWindowMakers::maker(int32_t kind) const
{
    return has(kind) ? makers_[size_t(kind)] : ResultWindowMaker();
}

bool ResultWindowMakers::make(const ResultWindowRequest& request) const
{
    const int32_t kind = request.place.kind;
    return has(kind) && makers_[size_t(kind)](request);
}

void ResultWindowMakers::clear()
{
    for (ResultWindowMaker& maker : makers_)
        maker = nullptr;
}

ResultWindowMakers& resultWindowMakers()
{
    static ResultWindowMakers makers;
    return makers;
}
