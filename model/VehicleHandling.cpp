// The linear steady-state handling summary of a vehicle.
#include "foundation/AppServices.h"
#include "model/VehicleNode.h"
#include "foundation/Rotation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReferenceSpeed = 1056.0f;  // 60 mph in in/s

// The curve stiffnesses of a lateral-force table interpolated at a wheel load and speed.
float tableStiffness(const VeFyTable& f, float load, float speed)
{
    // The counts are limited to the 3 by 3 table before they serve as loop bounds; the row stride
    // stays 3 even when fewer speeds are used.
    int rows = std::clamp(f.numLoads, 0, 3);
    int cols = std::clamp(f.numSpeeds, 0, 3);
    float table[9] = {};
    for (int k = 0; k < rows; ++k)
        for (int l = 0; l < cols; ++l)
            table[3 * k + l] = f.curves[k][l].stiffness;
    return interpolateTable2D(table, f.loads, f.speeds, rows, cols, load, speed);
}

bool finite(float x) { return std::isfinite(x); }

}  // namespace

// Reduces the vehicle to a front and a rear axle group, splits the weight between them, then
// derives roll per unit of lateral acceleration and from it the understeer terms and the roll
// couple share. Work is done on a copy, so each early return leaves the stored summary unchanged.
void VehicleNode::computeSteadyStateHandling()
{
    const float g = appServices().getGravity();
    const float W = g * inertialData.mass;
    const int N = info.NumAxles;
    if (N < 2 || N > 3)
        return;
    if (info.DriverSide == 0 && info.description.Type != 8)
        return;

    float Mx[2] = {}, Wu[2] = {}, Kt[2] = {}, R0[2] = {}, Kr[2] = {}, Zw[2] = {}, T[2] = {}, Ts[2] = {},
          Rc[2] = {};
    for (int i = 0; i < N; ++i) {
        // Slot 0 is the front axle; axles two and three both add into slot 1.
        const int s = i == 0 ? 0 : 1;
        const VeWheelInfo& R = wheels[i][0];
        const VeWheelInfo& L = wheels[i][1];
        const bool solid = R.suspension.type != 0;
        for (const VeWheelInfo* w : {&R, &L}) {
            float u = w->numTires * w->tire.physical.mass * g;
            // Each side takes half of the solid axle's mass, so the pair adds it once. The right
            // wheel's record speaks for the whole axle.
            if (solid)
                u += 0.5f * g * R.suspension.inertias.mass;
            Mx[s] += w->location.loc[0] * u;
            Wu[s] += u;
            Kt[s] += w->numTires * w->tire.physical.deflRate1;
            R0[s] += w->numTires * w->tire.physical.unloadedRadius;
            Kr[s] += w->suspension.springs.ride;
            Zw[s] += w->location.loc[2];
        }
        const float track = R.location.loc[1] - L.location.loc[1];
        T[s] += track;
        if (solid) {
            Ts[s] += R.suspension.springs.spacing;
            Rc[s] += R.suspension.springs.rollCenter;
        } else {
            // Independent suspension has no axle spring spacing or roll centre of its own here, so
            // the track and the mean wheel height serve instead.
            Ts[s] += track;
            Rc[s] += 0.5f * (R.location.loc[2] + L.location.loc[2]);
        }
        // Averages once a group is complete: with three axles, i = 1 only accumulates and i = 2
        // divides. Tire sums are divided by tires, 2 * 4 = 8 for two axles of four, and wheel sums
        // by 2n. Mx and Wu stay totals.
        if (i == 0 || i == N - 1) {
            const float n = i == 2 ? 2.0f : 1.0f;
            const float t = static_cast<float>(R.numTires + L.numTires);
            if (n * t == 0)
                return;
            Kt[s] /= n * t;
            R0[s] /= n * t;
            Kr[s] /= 2 * n;
            Zw[s] /= 2 * n;
            T[s] /= n;
            Ts[s] /= n;
            Rc[s] /= n;
        }
    }

    float L = wheels[0][0].location.loc[0] - wheels[1][0].location.loc[0];
    // The rear group acts midway between its axles: x of 100, -80 and -130 give 180 + 25 = 205.
    if (N == 3)
        L += 0.5f * (wheels[1][0].location.loc[0] - wheels[2][0].location.loc[0]);
    const float Ws = W - Wu[0] - Wu[1];
    // Every divisor below must be non-zero; otherwise the stored summary stays as it is.
    if (Wu[1] == 0 || !(L > 0) || Wu[0] == 0 || W == 0 || Kt[0] == 0 || Kt[1] == 0)
        return;
    // Distance from the front axle back to the overall centre of gravity. Front axle x = 50, L =
    // 100, Ws = 3000 and 200 unsprung at each end give (150000 + 20000) / 3400 = 50.
    const float a = (Mx[0] / Wu[0] * Ws + Wu[1] * L) / W;
    // A centre of gravity outside the wheelbase (a trailer resting on its king pin) would give
    // one axle group a negative load: the summary does not apply.
    if (!(a > 0 && a < L))
        return;
    const float Wr = W * a / L;
    const float Wf = W * (L - a) / L;
    const float dF = Wf / (2 * Kt[0]);
    const float dR = Wr / (2 * Kt[1]);
    const float RlF = R0[0] - dF;
    const float RlR = R0[1] - dR;
    // Two springs Ts apart resist roll with half of K * Ts squared: 100 and 40 give 80000. The
    // separate roll stiffness is added in the axle loop below.
    float Kphi[2] = {0.5f * Kr[0] * Ts[0] * Ts[0], 0.5f * Kr[1] * Ts[1] * Ts[1]};
    // Ground height under the centre of gravity, interpolated between wheel height plus radius at
    // both groups.
    const float z0 = Zw[0] + R0[0] + ((Zw[1] + R0[1]) - (Zw[0] + R0[0])) * a / L;
    const float hF = z0 - Rc[0] - dF;
    const float hR = z0 - Rc[1] - dR;
    const float zRA = Rc[0] + (Rc[1] - Rc[0]) * a / L;

    float Calpha[2] = {}, Cgamma[2] = {}, Cg[2] = {}, Rs[2] = {};
    for (int i = 0; i < N; ++i) {
        const int s = i == 0 ? 0 : 1;
        const float load = 0.5f * (s == 0 ? Wf : Wr);
        for (const VeWheelInfo& w : wheels[i]) {
            // Summed over wheels and their tires, so Calpha is the stiffness of a whole axle
            // group; an inUse of zero removes the tire's share.
            Calpha[s] += tableStiffness(w.tire.fyVsSlip, load, kReferenceSpeed) * w.tire.fyVsSlip.inUse * w.numTires;
            Cgamma[s] +=
                tableStiffness(w.tire.fyVsCamber, load, kReferenceSpeed) * w.tire.fyVsCamber.inUse * w.numTires;
        }
        const VeWheelInfo& R = wheels[i][0];
        const VeSuspensionData& susp = R.suspension;
        if (susp.type == 0) {
            // Limits the row count to the size of the two local arrays.
            const int rows = std::clamp(susp.camber.tableLength, 0, VeCamber::kMaxRows);
            float xs[VeCamber::kMaxRows], ys[VeCamber::kMaxRows];
            for (int k = 0; k < rows; ++k) {
                xs[k] = susp.camber.curve[k][0];
                ys[k] = susp.camber.curve[k][1];
            }
            float gain = 0;
            interpolateTable(rows, xs, ys, 0.0f, &gain);
            // A flat camber curve gives 1. With y = 30 and a slope of -0.01 the result is 0.7.
            // Solid axles add nothing, so theirs stays 0.
            Cg[s] += R.location.loc[1] * gain + 1;
            Rs[s] += susp.rollSteer.linear * R.location.loc[1];
        } else {
            Rs[s] += susp.rollSteer.solidCoefficient;
        }
        Kphi[s] += susp.springs.rollStiffness;
        if (i == 0 || i == N - 1) {
            const float n = i == 2 ? 2.0f : 1.0f;
            Cg[s] /= n;
            Rs[s] /= n;
        }
    }

    // Starting from the stored summary keeps any field not assigned below.
    VeSteadyStateHandling result = handling;
    // Roll stiffness less the tipping effect of weight as the body leans. At exactly zero the roll
    // and understeer results are cleared, yet weight distribution and tire loads are still stored.
    const float denominator =
        Kphi[0] + Kphi[1] - (RlF * Wu[0] * Cg[0] * Cg[0] + Ws * zRA + RlR * Wu[1] * Cg[1] * Cg[1]);
    std::fill(std::begin(result.understeer), std::end(result.understeer), 0.0f);
    if (denominator == 0) {
        result.rollFlexibility = 0;
        result.latAccelGain = 0;
        result.rollCoupleDist = 0;
    } else {
        if (Calpha[0] == 0 || Calpha[1] == 0)
            return;
        const float phi = (Ws * zRA + RlF * Wu[0] * Cg[0] + RlR * Wu[1] * Cg[1]) / denominator;
        // Load over cornering stiffness, front minus rear: 1800 / 300 - 1600 / 320 = 1. A positive
        // value means the front needs more slip angle.
        const float U1 = Wf / Calpha[0] - Wr / Calpha[1];
        const float U2 = (Cgamma[0] / Calpha[0] * Cg[0] - Cgamma[1] / Calpha[1] * Cg[1]) * phi;
        const float U3 = (Rs[0] + Rs[1]) * phi;
        const float U0 = U1 + U2 + U3;
        const float V2 = kReferenceSpeed * kReferenceSpeed;
        const float gain = V2 < 0.01f ? 0.0f : (L * g / V2 + U0) * steering.axles[0].ratio;
        const float Dr = (Wr - Wu[1]) * hR + (1 - Cg[1]) * RlR * Wu[1] + (Cg[1] * RlR * Wu[1] * (1 - Cg[1]) + Kphi[1]) * phi;
        const float Nf = (Wf - Wu[0]) * hF + (1 - Cg[0]) * RlF * Wu[0] + (Cg[0] * RlF * Wu[0] * (1 - Cg[0]) + Kphi[0]) * phi;
        const float q = (T[1] != 0 && Dr != 0) ? Nf * (T[0] / T[1]) / Dr : 0.0f;
        // Protects the division by q + 1 below.
        if (q + 1 == 0)
            return;
        result.understeer[0] = U0;
        result.understeer[1] = U1;
        result.understeer[2] = U2;
        result.understeer[3] = U3;
        result.rollFlexibility = phi;
        result.latAccelGain = gain;
        // Equals q / (q + 1), the front share of the roll moment: a front to rear ratio of 1.5
        // gives 0.6.
        result.rollCoupleDist = 1 - 1 / (q + 1);
    }
    result.weightDist = Wf / W;
    result.tireLoad[0] = Wf;
    result.tireLoad[1] = Wr;
    // Reads the whole summary as an array of floats, so a field of another type added to the
    // struct would be misread here. One infinite or NaN value discards the entire result.
    const float* words = reinterpret_cast<const float*>(&result);
    for (size_t k = 0; k < sizeof result / sizeof(float); ++k)
        if (!finite(words[k]))
            return;
    handling = result;
}
