#include "app/options/DistanceMeasure.h"

#include <cmath>

DistancePoint MarkerList::getMarkerPosition(int index) const
{
    return inList(index) ? points_[static_cast<size_t>(index)] : DistancePoint();
}

void MarkerList::setMarkerPosition(int index, const DistancePoint& point)
{
    if (inList(index))
        points_[static_cast<size_t>(index)] = point;
}

void MarkerList::addMarker(const DistancePoint& point)
{
    points_.push_back(point);
    colours_.push_back(Colour::None);
}

void MarkerList::highlightMarker(int index)
{
    if (inList(index))
        colours_[static_cast<size_t>(index)] = Colour::Green;
}

void MarkerList::unhighlightMarker(int index)
{
    if (inList(index))
        colours_[static_cast<size_t>(index)] = Colour::Red;
}

void MarkerList::removeAllMarkers()
{
    points_.clear();
    colours_.clear();
}

MarkerList::Colour MarkerList::colour(int index) const
{
    return inList(index) ? colours_[static_cast<size_t>(index)] : Colour::None;
}

DistanceResult measureDistance(const DistancePoint& from, const DistancePoint& to)
{
    DistanceResult r;
    r.dx = to.x - from.x;
    r.dy = to.y - from.y;
    r.dz = to.z - from.z;
    const double horizontal = std::sqrt(double(r.dx) * r.dx + double(r.dy) * r.dy);
    r.total = static_cast<float>(std::sqrt(horizontal * horizontal + double(r.dz) * r.dz));
    r.azimuth = static_cast<float>(std::atan2(double(r.dy), double(r.dx)));
    r.zenith = static_cast<float>(std::atan2(double(r.dz), horizontal));
    return r;
}

DistancePoint markerOrOrigin(const DistanceMarkers& markers, int index)
{
    return markers.getNumMarkers() > index ? markers.getMarkerPosition(index) : DistancePoint();
}

namespace {

double squaredDistance(const DistancePoint& a, const DistancePoint& b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

int DistanceToolRules::targetMarker(const DistanceMarkers& markers, const DistancePoint& point)
{
    const int count = markers.getNumMarkers();
    if (count < 2)
        return count;
    const DistancePoint first = markers.getMarkerPosition(0);
    const DistancePoint second = markers.getMarkerPosition(1);
    if (first == second)
        return 0;
    return squaredDistance(point, second) < squaredDistance(point, first) ? 1 : 0;
}

bool DistanceToolRules::handlePick(DistanceMarkers& markers, const MarkerPick& pick, bool& changed)
{
    changed = false;
    if (!pick.picked) {
        if (pick.kind == MarkerPick::Kind::Release)
            currentMarker = -1;
        return false;
    }
    switch (pick.kind) {
    case MarkerPick::Kind::Press: {
        if (pick.markerIndex >= 0) {
            currentMarker = pick.markerIndex;
            return true;
        }
        const int target = targetMarker(markers, pick.point);
        if (target < markers.getNumMarkers()) {
            markers.setMarkerPosition(target, pick.point);
        } else {
            markers.addMarker(pick.point);
            if (target == 0)
                markers.highlightMarker(target);
            else
                markers.unhighlightMarker(target);
        }
        currentMarker = target;
        changed = true;
        return true;
    }
    case MarkerPick::Kind::Release:
        currentMarker = -1;
        return true;
    case MarkerPick::Kind::Other:
        if (currentMarker >= 0 && pick.markerIndex < 0) {
            markers.setMarkerPosition(currentMarker, pick.point);
            changed = true;
            return true;
        }
        return false;
    }
    return false;
}

void DistanceToolRules::applyPoints(DistanceMarkers& markers, const DistancePoint& from, const DistancePoint& to)
{
    switch (markers.getNumMarkers()) {
    case 0:
        markers.addMarker(from);
        markers.addMarker(to);
        markers.highlightMarker(0);
        markers.unhighlightMarker(1);
        break;
    case 1:
        markers.setMarkerPosition(0, from);
        markers.addMarker(to);
        markers.unhighlightMarker(1);
        break;
    case 2:
        markers.setMarkerPosition(0, from);
        markers.setMarkerPosition(1, to);
        break;
    default:
        break;
    }
}
