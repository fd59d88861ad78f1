#include "events/methods/CollisionOptionRules.h"

int32_t torvexPairValueMode(const TorvexOptions& options)
{
    return options.param44;
}

TorvexDialogState shownTorvexOptions(const TorvexOptions& options, const SimulationControls& controls,
                                     bool useIntervalsSetting)
{
    TorvexDialogState s;
    s.use = options.useModel != 0;
    s.includeEnvironment = options.includeEnvironment != 0;
    s.forceXYPlane = options.forceToXYPlane != 0;
    s.version = options.modelVersion == 3 ? 0 : options.modelVersion == 4 ? 1 : -1;
    s.search = options.searchMode == 0 || options.searchMode == 2 ? 0 : options.searchMode == 1 ? 1 : -1;
    s.smoothing = options.smoothing == 0 ? 0 : options.smoothing == 1 ? 1 : -1;
    s.useIntervals = useIntervalsSetting;
    s.boxSize = options.boxSize;
    if (options.useTimeIntervals != 0) {
        s.trajectoryStep = controls.vehicleTrajectoryStep;
        s.outputInterval = controls.outputInterval;
    } else {
        s.trajectoryStep = kTorvexTrajectoryStep;
        s.outputInterval = kTorvexOutputInterval;
    }
    return s;
}

bool torvexBoxSizeEnabled(const TorvexDialogState& state)
{
    return state.use && state.search == 1;
}

bool torvexTimesEnabled(const TorvexDialogState& state)
{
    return state.use && state.useIntervals;
}

bool torvexChecksBoxSize(const TorvexDialogState& state)
{
    return state.search == 1;
}

bool torvexChecksTimes(const TorvexDialogState& state)
{
    return state.use && state.useIntervals;
}

TorvexOkResult torvexOk(const TorvexDialogState& state, const TorvexOptions& working)
{
    TorvexOkResult r;
    r.options = working;
    TorvexOptions& o = r.options;
    o.includeEnvironment = state.includeEnvironment ? 1 : 0;
    o.forceToXYPlane = state.forceXYPlane ? 1 : 0;
    if (state.version == 0)
        o.modelVersion = 3;
    else if (state.version == 1)
        o.modelVersion = 4;
    o.smoothing = state.smoothing == 0 ? 0 : state.smoothing == 1 ? 1 : -999;
    if (state.search == 1)
        o.boxSize = state.boxSize;
    o.useModel = state.use ? 1 : 0;
    o.searchMode = state.search == 0 ? 0 : 1;
    if (torvexChecksTimes(state)) {
        r.writeTimes = true;
        r.trajectoryStep = state.trajectoryStep;
        r.outputInterval = state.outputInterval;
        o.timeIntervalsApplied = 1;
        o.useTimeIntervals = 1;
        r.userSetting = 1;
    }
    if (!state.useIntervals)
        r.userSetting = 0;
    return r;
}

int meshPairIndex(int32_t pairValueMode)
{
    return pairValueMode == 1 ? 0 : pairValueMode == 2 ? 1 : -1;
}

const char* meshPairKey(int pairIndex)
{
    return pairIndex == 0 ? "InterVehicleRestitution" : "InterVehicleRelaxation";
}

std::vector<MeshPartner> meshPartners(const std::vector<std::pair<int32_t, std::string>>& eventVehicles,
                                      int32_t vehicleId, const std::string& environmentName)
{
    std::vector<MeshPartner> partners;
    const int count = int(eventVehicles.size());
    for (int k = 0; k < count && k < kMeshPartnerEntries; ++k)
        if (eventVehicles[size_t(k)].first != vehicleId)
            partners.push_back({eventVehicles[size_t(k)].second, k});
    if (!environmentName.empty() && count < kMeshPartnerEntries)
        partners.push_back({environmentName, count});
    return partners;
}

SurfaceInfoState shownSurfaceInfo(const SurfaceInfoOptions& options)
{
    SurfaceInfoState s;
    s.method = options.searchMethod >= 0 && options.searchMethod <= 3 ? options.searchMethod : -1;
    s.direction = options.direction >= 0 && options.direction <= 2 ? options.direction : -1;
    s.zLimit = options.zComponentLimit;
    return s;
}

bool surfaceZEnabled(const SurfaceInfoState& state)
{
    return state.direction == 2;
}

void storeSurfaceInfo(const SurfaceInfoState& state, SurfaceInfoOptions& options)
{
    if (surfaceZEnabled(state))
        options.zComponentLimit = state.zLimit;
    options.searchMethod = state.method >= 0 && state.method <= 2 ? state.method : 3;
    options.direction = state.direction == 0 || state.direction == 1 ? state.direction : 2;
}
