#pragma once
// The momentum diagram of a collision from a method's momentum record: the two vehicles'
// momenta before impact (solid) and after it (dashed) tip to tail, the total after impact, and
// the impulse on the first vehicle marked with a disc labelled "I". Each of the six vectors sits
// in a switch of its own, so a window can build the diagram up one vector at a time.
#include <array>

class SoMaterial;
class SoSeparator;
class SoSwitch;
struct RPT_MOMENTUM_DIAGRAM_DAMAGE;

// The six points: 0 and 1 the origin, 2 = P1, 3 = Q1, 4 = P1 + P2, 5 = Q1 + Q2.
using MomentumPoints = std::array<std::array<float, 3>, 6>;
MomentumPoints momentumDiagramPoints(const RPT_MOMENTUM_DIAGRAM_DAMAGE& record);
// Where each vector starts and ends (indices into the points), in switch order.
extern const std::array<std::array<int, 2>, 6> kMomentumVectorEnds;

// The rotation of an arrow head: axis and angle that turn (1, 0, 0) into the direction. A zero
// or unusable direction turns nothing (so no NaN reaches the scene).
struct MomentumHeadTurn {
    std::array<float, 3> axis {0, 0, 1};
    float angle = 0;
};
MomentumHeadTurn momentumHeadTurn(const std::array<float, 3>& direction);

// The window's stepping: Next counts 1..6 and wraps from 6 to 1, Previous the other way.
int nextMomentumVectorCount(int shown);
int previousMomentumVectorCount(int shown);

class MomentumDiagram {
public:
    explicit MomentumDiagram(const RPT_MOMENTUM_DIAGRAM_DAMAGE& record);
    ~MomentumDiagram();
    MomentumDiagram(const MomentumDiagram&) = delete;
    MomentumDiagram& operator=(const MomentumDiagram&) = delete;

    // Vectors 1..n on, the rest off.
    void showVectors(int n);
    void setColors(const float first[3], const float second[3]);
    SoSeparator* root() const { return root_; }
    SoSwitch* vectorSwitch(int i) const { return switches_[size_t(i)]; }
    const MomentumPoints& points() const { return points_; }

private:
    SoSeparator* root_ = nullptr;
    SoMaterial* first_ = nullptr;
    SoMaterial* second_ = nullptr;
    std::array<SoSwitch*, 6> switches_ {};
    MomentumPoints points_ {};
};
