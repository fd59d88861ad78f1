#include "results/ResultsHost.h"

#include "model/CgBasis.h"

#include <algorithm>

namespace {

ResultsHost g_defaultHost;
ResultsHost* g_host = nullptr;

}  // namespace

bool ResultWindowTitles::contains(const std::string& title) const
{
    return std::find(titles_.begin(), titles_.end(), title) != titles_.end();
}

bool ResultWindowTitles::remove(const std::string& title)
{
    auto it = std::find(titles_.begin(), titles_.end(), title);
    if (it == titles_.end())
        return false;
    titles_.erase(it);
    return true;
}

void ResultWindowTitles::replace(const std::string& before, const std::string& after)
{
    auto it = std::find(titles_.begin(), titles_.end(), before);
    if (it == titles_.end())
        titles_.push_back(after);
    else
        *it = after;
}

ResultsHost& resultsHost()
{
    return g_host ? *g_host : g_defaultHost;
}

ResultsHost* setResultsHost(ResultsHost* host)
{
    ResultsHost* previous = g_host;
    g_host = host;
    return previous;
}

bool ResultsHost::cgBasisOffsets(const VehicleNode& vehicle, float gravity, float offsets[3]) const
{
    return ::cgBasisOffsets(vehicle, gravity, offsets);
}

void ResultsHost::bodyToEarth(float v[3], float roll, float pitch, float yaw) const
{
    rotateBodyToGlobal(v[0], v[1], v[2], roll, pitch, yaw);
}
