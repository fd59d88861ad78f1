/*
 * Turns a subject (child, woman or man) with age, weight and height, or adult percentiles, into a
 * human of fifteen segments and fourteen joints. GebodModel::generate runs the steps in a fixed
 * order: read the coefficient tables, choose the regression inputs, predict the body dimensions D,
 * then derive geometry, masses and inertias, check them and write the human. Adults get joint
 * places, volumes and inertias from regressions; a child's are built from its dimensions, with
 * torso and feet integrated in slices. The steps share the member tables, D, segment, proximal,
 * distal and errorCode, and each later step returns at once when errorCode is set.
 */
#include "editors/human/GebodModel.h"

#include "foundation/FixedText.h"
#include "foundation/PathMgr.h"
#include "model/HumanNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// About 12 degrees; the neck's angle below is 330 degrees, the same turn as -30.
constexpr double kTheta1 = 0.2094;   // rad: the pelvis's regression frame to its segment frame
constexpr double kTheta2 = 5.7596;   // rad: the same for the neck
constexpr double kDegree = 0.017453292;
constexpr double kInertiaMinimumUnit = 1.0716e-5;
constexpr float kStopElasticity = 114591.56f;
constexpr double kToleranceMargin = 0.08726646;   // 5 degrees

// In segment order. The same index is used for the segment results, the principal angles and the
// human's segments, so the order cannot change alone.
const char* const kSegmentNames[kGebodSegmentCount] = {
    "Pelvis", "Abdomen", "Chest", "Neck", "Head", "Rt Upper Leg", "Rt Lower Leg", "Rt Foot",
    "Lt Upper Leg", "Lt Lower Leg", "Lt Foot", "Rt Upper Arm", "Rt Lower Arm", "Lt Upper Arm", "Lt Lower Arm"};

// Row starts of the regression tables by basis: the row start is the entry minus 1, the
// coefficient count the next entry minus this entry minus 1, the intercept the row after them.
const int kChildRows[5] = {1, 3, 5, 7, 11};
// The first entry is repeated because adults have no basis 0: it would give a coefficient count of
// -1, and generate refuses that pair before the table is used.
const int kWomenRows[5] = {11, 11, 13, 15, 18};
const int kMenRows[5] = {18, 18, 20, 22, 25};
// Rows for the geometry, volume and inertia tables, where women have rows 0-6 and men 7-13. A man
// by weight and height (entries 12 and 15) has coefficients in rows 11 and 12 and the intercept in
// row 13.
const int kWomenAdultRows[4] = {1, 3, 5, 8};   // indexed by basis - 1
const int kMenAdultRows[4] = {8, 10, 12, 15};

// The generator's human material: the human defaults but for the damping and the two spare values.
const float kMaterialValues[MaterialProperties::kValueCount] = {0, 982.8f, -18, -3.4f, 0.55f, 0.5f,
                                                                 1580, 2.5f, 740, 4, -999, -999};

// rot(theta; u, w) in the x-z plane.
GebodVector rotated(double theta, double u, double w, double y = 0)
{
    // y passes through unchanged. With the neck's angle, u = 1 and w = 0 give about x = 0.866, z =
    // 0.5.
    return {u * std::cos(theta) + w * std::sin(theta), y, -u * std::sin(theta) + w * std::cos(theta)};
}

GebodVector mirrored(const GebodVector& v) { return {v.x, -v.y, v.z}; }

// The range test must come before the narrowing to float, as converting a double beyond FLT_MAX is
// undefined. NaN and infinity fail through isfinite.
bool representable(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }
bool representable(const GebodVector& v) { return representable(v.x) && representable(v.y) && representable(v.z); }

// The row start and coefficient count of a regression block.
void regressionRows(const int* table, int index, int& start, int& count)
{
    // A child by age, weight and height has entries 7 and 11: start 6 and count 3, so rows 6, 7
    // and 8 are coefficients and row 9 is the intercept.
    start = table[index] - 1;
    count = table[index + 1] - table[index] - 1;
}

}  // namespace

std::string GebodModel::shippedDataFile() { return readableFile(DP_DB, "Gebod.dat"); }

// Inverse of the normal distribution by a rational approximation in the tail probability. For p =
// 0.95, q is 0.05, t is 2.448 and the result 1.645; p = 0.05 gives -1.645.
double GebodModel::normalDeviate(double p)
{
    // The ends have no finite deviate, and p = 0 would divide by zero in the logarithm's argument,
    // so a huge finite value stands in.
    if (p <= 0)
        return -1e25;
    if (p >= 1)
        return 1e25;
    // The formula holds for the smaller tail; the sign is put back at the return.
    const double q = p > 0.5 ? 1 - p : p;
    const double t = std::sqrt(std::log(1 / (q * q)));
    const double z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                             (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
    return p <= 0.5 ? -z : z;
}

bool GebodModel::isAdult() const
{
    return subjectType == static_cast<int32_t>(GebodSubject::Female) ||
           subjectType == static_cast<int32_t>(GebodSubject::Male);
}

bool GebodModel::isFemale() const { return subjectType == static_cast<int32_t>(GebodSubject::Female); }

// Returns 0 or the error code, which also stays in errorCode. The target is changed after the last
// check, so a refused generation leaves it as it was.
int32_t GebodModel::generate(HumanNode& target)
{
    errorCode = 0;
    // Set before any step, since the geometry and mass steps divide and multiply by these members.
    twoPi = 2 * kPi;
    fourPi = 4 * kPi;
    // Only a child, a woman or a man can be generated; an adult's inputs are weight and height.
    const bool child = subjectType == static_cast<int32_t>(GebodSubject::Child);
    if ((!child && !isAdult()) || basis < 0 || basis > 3 || (isAdult() && basis == 0))
        return errorCode = kGebodSubject;
    readDataFile();
    // Must follow the file reading, because percentiles are turned into values with the file's
    // means and deviations.
    selectInputs();
    predictDimensions();
    if (child) {
        childGeometry();
        childMasses();
        childInertias();
    } else {
        adultGeometry();
        adultMasses();
        adultInertias();
    }
    // Adult and child results meet the same check before a human is built from them.
    checkResults();
    if (errorCode)
        return errorCode;

    // The human is built apart and taken whole.
    HumanNode scratch(true, false);
    writeHuman(scratch);
    if (errorCode)
        return errorCode;
    // The target keeps its own info and its created-here flag: both are taken before copyData and
    // put back after it.
    const HuInfo info = target.info;
    const bool createdHere = target.createdHere();
    target.copyData(scratch);
    target.info = info;
    target.setCreatedHere(createdHere);
    return 0;
}

// Fills the human from the results and the file's joint and tolerance tables. On error the output
// may be partly filled, which is why generate hands in a scratch human.
void GebodModel::writeHuman(HumanNode& out)
{
    if (errorCode)
        return;
    // Every value goes into a 32-bit float: one beyond a float's range refuses the human.
    bool sound = true;
    // An unrepresentable value is written as 0 and remembered in sound, so the filling runs on and
    // the refusal comes once, at the end.
    auto single = [&sound](double v) {
        if (!representable(v)) {
            sound = false;
            return 0.0f;
        }
        return static_cast<float>(v);
    };
    auto vec = [&](double a, double b, double c) { return Vector3(single(a), single(b), single(c)); };
    auto vecOf = [&](const GebodVector& v, double scale = 1) { return vec(v.x * scale, v.y * scale, v.z * scale); };

    for (int s = 0; s < kGebodSegmentCount; ++s) {
        const GebodSegmentResult& r = segment[s];
        HuSegment& seg = out.segments[s];
        seg.color = Vector3(0.32f, 0.19f, 0.11f);
        // Masses are in slugs and moments in slug-in^2; a slug is one pound-second squared per
        // foot, so a twelfth gives the value per inch.
        seg.mass = single(r.mass / 12);
        seg.inertia = vecOf(r.inertia, 1.0 / 12);
        // What the human holds is the float: a mass or moment that is a number above zero as a
        // double can be nothing as a float (a damaged file's coefficient that dwarfs the rest).
        if (!(seg.mass > 0) || !(seg.inertia.x > 0) || !(seg.inertia.y > 0) || !(seg.inertia.z > 0))
            sound = false;
        HuEllipsoidSet& set = seg.ellipsoids;
        set.count = 1;
        set.currentIndex = 0;
        HuContactEllipsoid& e = set.ellipsoid[0];
        copyBoundedText(e.name, sizeof e.name, kSegmentNames[s]);
        e.coordinates = vecOf(r.centre);
        e.semiAxes = vecOf(r.semiAxes);
        // The principal angles in the file are for women and men; a child's moments are computed
        // about its segment axes and take no angles from it.
        if (isAdult()) {
            const double* angle = tables.principalAngle[isFemale() ? 0 : 1][s];
            e.principalAxes = vec(angle[0] * kDegree, angle[1] * kDegree, angle[2] * kDegree);
        } else {
            e.principalAxes = Vector3();
        }
        e.material.setName("Default Human Material");
        std::copy(std::begin(kMaterialValues), std::end(kMaterialValues), e.material.value);
        seg.jointList.count = 0;
        seg.jointList.currentIndex = 0;
    }
    // Each joint goes to its proximal segment's list and to its distal segment's, in joint order.
    auto addEntry = [&](int s, int joint, const GebodVector& place) {
        // A list that is full refuses the entry. This can happen through the file, which is free
        // to name one segment as the proximal one of many joints.
        HuJointList& list = out.segments[s].jointList;
        if (list.count >= kHumanMaxJointListEntries)
            return false;
        list.entry[list.count].joint = joint;
        list.entry[list.count].position = vecOf(place);
        ++list.count;
        return true;
    };
    // Joint j always has segment j + 1 as its distal one, while the proximal one comes from the
    // file. Joint 4, for example, leads to segment 5, the right upper leg.
    for (int j = 0; j < kGebodJointCount; ++j)
        if (!addEntry(tables.proximalSegment[j], j, proximal[j]) || !addEntry(j + 1, j, distal[j])) {
            errorCode = kGebodTooManyJoints;
            return;
        }
    // The file's joint stiffness and damping are a grown man's (of the men's mean stature); a
    // child's joint has them in proportion to the fifth power of its stature (Lebiedowska and
    // Fisk 1999), the damping's full velocity in inverse proportion to it (the moment it then
    // reaches, the carried weight's, grows with the fourth power).
    double stiffness = 1, fullVelocity = 1;
    if (!isAdult() && tables.percentileMean[3] > 0 && D[2] > 0) {
        const double stature = D[2] / tables.percentileMean[3];
        // At half the mean stature the stiffness factor is 1/32 and the full-velocity factor 2.
        stiffness = std::pow(stature, 5);
        fullVelocity = 1 / stature;
    }
    for (int j = 0; j < kGebodJointCount; ++j) {
        HuJoint& joint = out.joints[j];
        const double* t = tables.jointAngle[j];
        const double* x = tables.jointProperty[j];   // linear, quadratic, cubic, dissipation, offset
        const double* z = tables.jointProperty[j] + 5;
        joint.jointType = tables.jointType[j];
        // The range is centred on the difference of two file angles, with the offset to either
        // side: angles 10 and 4 with offset 30 give 36 and -24 degrees. The first two axes share
        // the x offset; the third has its own.
        const double max[3] = {(t[0] - t[1] + x[4]) * kDegree, (t[2] - t[3] + x[4]) * kDegree, (t[4] - t[5] + z[4]) * kDegree};
        const double min[3] = {(t[0] - t[1] - x[4]) * kDegree, (t[2] - t[3] - x[4]) * kDegree, (t[4] - t[5] - z[4]) * kDegree};
        joint.angleMax = vec(max[0], max[1], max[2]);
        joint.angleMin = vec(min[0], min[1], min[2]);
        joint.stopElastMax = Vector3(kStopElasticity, kStopElasticity, kStopElasticity);
        joint.stopElastMin = joint.stopElastMax;
        joint.energyDissip = vec(x[3], x[3], z[3]);
        // The coefficients are per degree, per degree squared and per degree cubed; dividing by
        // the matching power of a degree in radians makes them per radian, so each order needs its
        // own divisor.
        const double k1 = stiffness / 0.017453292, k2 = stiffness / 0.00030461742, k3 = stiffness / 5.3165768e-6;
        joint.linearElasticCoeff = vec(x[0] * k1, x[0] * k1, z[0] * k1);
        joint.quadElasticCoeff = vec(x[1] * k2, x[1] * k2, z[1] * k2);
        joint.cubicElasticCoeff = vec(x[2] * k3, x[2] * k3, z[2] * k3);
        const double damping = tables.damping[j] / 0.017453292 * stiffness;
        joint.dampingConst = vec(damping, damping, damping);
        const double velocity = tables.fullDampingVelocity[j] * kDegree * fullVelocity;
        joint.fullDampingVel = vec(velocity, velocity, velocity);
        // The tolerance range lies 5 degrees outside the joint's range at both ends.
        joint.tolAngleMax = vec(max[0] + kToleranceMargin, max[1] + kToleranceMargin, max[2] + kToleranceMargin);
        joint.tolAngleMin = vec(min[0] - kToleranceMargin, min[1] - kToleranceMargin, min[2] - kToleranceMargin);
    }
    // The tolerances in the record's order.
    float tolerance[11];
    // The values are copied as raw memory, so the structure must be exactly eleven floats in the
    // record's order; the assertion guards the size, not the order.
    static_assert(sizeof tolerance == sizeof(HuInjuryTolerance), "eleven tolerance values");
    for (int i = 0; i < 11; ++i)
        tolerance[i] = single(tables.tolerance[i]);
    std::memcpy(static_cast<void*>(out.injuryTolerance.get()), tolerance, sizeof tolerance);
    // One refusal for all the values above, whichever of them failed.
    if (!sound)
        errorCode = kGebodProfile;
}

// The tables are reset first, so nothing of an earlier generation remains when the file breaks off
// partway. An empty dataFile means the shipped file.
void GebodModel::readDataFile()
{
    if (errorCode)
        return;
    tables = GebodTables();
    errorCode = readGebodFile(dataFile.empty() ? shippedDataFile() : dataFile, tables);
}

// Mean plus deviation times the normal deviate. The range test is written in the negative so that
// NaN is refused too; a refusal returns 0 and sets errorCode, which stops the later steps.
double GebodModel::percentileValue(double percentile, int meanIndex)
{
    // The file has means and deviations of adults only.
    if (!isAdult() || !(percentile >= kMinPercentile && percentile <= kMaxPercentile)) {
        errorCode = kGebodPercentile;
        return 0;
    }
    // The four entries are weight and height for women, then for men, so a man's height is 2 + 1 =
    // 3.
    const int index = (isFemale() ? 0 : 2) + meanIndex;
    return tables.percentileMean[index] + tables.percentileDeviation[index] * normalDeviate(percentile / 100);
}

// Fills X in the order age, weight, height. The regression rows are matched to X by position, so
// this order must agree with the order of the coefficient rows in the file.
void GebodModel::selectInputs()
{
    if (errorCode)
        return;
    // Only the inputs of the basis are looked at.
    const bool useAge = basis == 0 || (basis == 3 && !isAdult());
    const bool useWeight = basis == 1 || basis == 3;
    const bool useHeight = basis == 2 || basis == 3;
    inputCount = 0;
    if (useAge)
        X[inputCount++] = ageMonths;
    if (useWeight)
        X[inputCount++] = weightIsValue ? weight : percentileValue(weightPercentile, 0);
    if (useHeight)
        X[inputCount++] = heightIsValue ? height : percentileValue(heightPercentile, 1);
}

// Each dimension is its intercept plus the coefficients times the inputs. A woman by weight and
// height uses row 16 as intercept, row 14 times the weight and row 15 times the height.
void GebodModel::predictDimensions()
{
    if (errorCode)
        return;
    const int* rows = !isAdult() ? kChildRows : isFemale() ? kWomenRows : kMenRows;
    int start = 0, count = 0;
    regressionRows(rows, basis, start, count);
    std::fill(std::begin(D), std::end(D), 0.0);
    // For an adult D[0] stays 0. Columns above 32 are not evaluated, and their D entries stay 0
    // from the fill.
    for (int c = isAdult() ? 1 : 0; c <= 32; ++c) {
        double value = tables.dimension[start + count][c];
        for (int i = 0; i < count && i < inputCount; ++i)
            value += tables.dimension[start + i][c] * X[i];
        D[c] = value;
    }
}

// Predicts the joint places by regression, mirrors the right side to the left, then fits the
// ellipsoids around the joints. It needs D from predictDimensions.
void GebodModel::adultGeometry()
{
    if (errorCode)
        return;
    if (!isAdult()) {
        errorCode = kGebodSubject;
        return;
    }
    const bool female = isFemale();
    int start = 0, count = 0;
    regressionRows(female ? kWomenAdultRows : kMenAdultRows, basis - 1, start, count);

    // The corrected rows of the geometry table.
    double row[4][55];
    // The intercept row is corrected along with the coefficient rows (hence up to count
    // inclusive), so the correction itself varies linearly with the inputs.
    for (int k = 0; k <= count; ++k) {
        const int r = start + k;
        const int sex = r < 7 ? 0 : 1;
        std::copy(std::begin(tables.geometry[r]), std::end(tables.geometry[r]), row[k]);
        for (int i = 0; i < 40; ++i)
            row[k][i] += tables.correctionA[sex][i] * tables.correctionWeight[0][r] +
                         tables.correctionB[sex][i] * tables.correctionWeight[1][r];
        const double limb = tables.correctionWeight[2][r];
        // Column 22 becomes the elbow's z and column 45 the shoulder's z in the upper arm's frame;
        // moving them apart changes the distance between those joints.
        row[k][22] += (sex == 0 ? 0.255 : 0.25) * limb;
        row[k][25] += 0.29 * limb;
        row[k][45] -= (sex == 0 ? 0.255 : 0.26) * limb;
        row[k][48] -= 0.2 * limb;
    }
    double G[55];
    for (int i = 0; i < 55; ++i) {
        G[i] = row[count][i];
        for (int k = 0; k < count && k < inputCount; ++k)
            G[i] += row[k][i] * X[k];
    }

    // Joint places: P in the proximal segment's frame, Q in the distal one's.
    GebodVector* P = proximal;
    GebodVector* Q = distal;
    // Joint 0 is given in the pelvis's regression frame and has to be turned into its segment
    // frame; joint 4 is turned alike, and the neck's two places with the neck angle.
    P[0] = rotated(kTheta1, G[0], G[1]);
    Q[0] = {G[26], 0, G[27]};
    P[1] = {G[2], 0, G[3]};
    Q[1] = {G[28], 0, G[29]};
    P[2] = {G[4], 0, G[5]};
    Q[2] = rotated(kTheta2, G[30], G[31]);
    P[3] = rotated(kTheta2, G[6], G[7]);
    // Kept before the head's offset is applied: the neck ellipsoid below needs the unshifted z.
    const double q3z0 = G[33];
    if (female)
        Q[3] = {G[32] - 0.42519686 - 0.77165353, 0, G[33] - 2.527559 + 2.066929};
    else
        Q[3] = {G[32] - 0.33464566 - 0.77165353, 0, G[33] - 2.4133859 + 2.066929};
    P[4] = rotated(kTheta1, G[8], G[10], -G[9]);
    Q[4] = {G[34], -G[35], G[36]};
    P[5] = {G[11], -G[12], G[13]};
    Q[5] = {G[37], -G[38], G[39]};
    P[6] = {G[14], -G[15], G[16]};
    Q[6] = {G[40], -G[41], G[42]};
    P[10] = {G[17], -G[18], G[19]};
    Q[10] = {G[43], -G[44], G[45]};
    P[11] = {G[20], -G[21], G[22]};
    Q[11] = {G[52], -G[53], G[54]};
    // The left side: the right side's joints mirrored.
    for (int j : {4, 5, 6}) {
        // Joints 4-6 become 7-9, and below joints 10 and 11 become 12 and 13. The ellipsoids read
        // the left joints, so the mirroring must come first.
        P[j + 3] = mirrored(P[j]);
        Q[j + 3] = mirrored(Q[j]);
    }
    for (int j : {10, 11}) {
        P[j + 2] = mirrored(P[j]);
        Q[j + 2] = mirrored(Q[j]);
    }

    // Ellipsoids.
    const double R10 = D[10] / twoPi, R20 = D[20] / twoPi, R22 = D[22] / twoPi, R25 = D[25] / twoPi;
    const double R27 = D[27] / twoPi, R28 = D[28] / twoPi, R29 = D[29] / twoPi;
    // A girth over pi is a diameter, over two pi a radius and over four pi half a radius: 14 gives
    // 4.46, 2.23 and 1.11.
    const double C10 = D[10] / kPi, C21 = D[21] / kPi;
    const double neckRadius4 = D[10] / fourPi, elbowRadius4 = D[21] / fourPi;
    GebodSegmentResult* S = segment;
    for (int s = 0; s < 17; ++s)
        S[s] = GebodSegmentResult();

    // z runs downward. The ellipsoid reaches from half a neck radius above joint 0 to a thigh
    // radius below the hip: with P[0].z = -3, P[4].z = 2, R25 = 3.5 and neckRadius4 = 1, the half
    // length is 4.75 and the centre 0.75, spanning -4 to 5.5. The abdomen, thighs, lower legs and
    // upper arms follow the same scheme with their own margins.
    const double a0 = (P[4].z - P[0].z + R25 + neckRadius4) / 2;
    S[0].semiAxes = {D[16] / 2, D[17] / 2, a0};
    S[0].centre = {female ? D[16] / 30 : -D[16] / 20, 0, R25 + P[4].z - a0};
    const double a1 = (Q[0].z - P[1].z + R10 + neckRadius4) / 2;
    S[1].semiAxes = {D[14] / 2, D[15] / 2, a1};
    S[1].centre = {female ? -D[14] / 30 : -D[14] / 6, 0, neckRadius4 + Q[0].z - a1};
    const double a2 = (Q[1].z - P[2].z) / 2;
    S[2].semiAxes = {D[12] / 2, D[13] / 2, a2};
    S[2].centre = {female ? D[12] / 8 : 0, 0, Q[1].z - a2};
    const double headZ = (D[9] + R10) / 2;
    S[3].semiAxes = {R10, R10, (Q[2].z - P[3].z + C10) / 2};
    S[3].centre = {female ? R10 / 3.5 : -R10 / 5, 0, (P[3].z + Q[2].z - q3z0 + headZ) / 2};
    S[4].semiAxes = {D[7] / 2, D[8] / 2, headZ};
    // These constants repeat the head's offsets in Q[3], -0.46062994 being -2.527559 + 2.066929.
    // Joint and ellipsoid move together, so a change in one place needs the same change in the
    // other.
    S[4].centre = female ? GebodVector{D[7] / 10 - 0.42519686 - 0.77165353, 0, -0.46062994}
                         : GebodVector{-D[7] / 7 - 0.33464566 - 0.77165353, 0, -0.34645677};
    // Legs (right, then left through the left joints) and arms.
    for (int side = 0; side < 2; ++side) {
        // Segments are numbered one above the joint that leads to them: hip 4 has upper leg 5,
        // lower leg 6 and foot 7, and hip 7 has 8, 9 and 10.
        const int hip = side == 0 ? 4 : 7, knee = hip + 1, ankle = hip + 2;
        const int upper = hip + 1, lower = hip + 2, foot = hip + 3;
        const double a5 = (P[knee].z - Q[hip].z + R25 + R27) / 2;
        const double thigh = (D[25] + D[26]) / fourPi;
        S[upper].semiAxes = {thigh, thigh, a5};
        S[upper].centre = {0, Q[hip].y / 6, R27 + P[knee].z - a5};
        const double a6 = (P[ankle].z - Q[knee].z + R27 + R29) / 2;
        S[lower].semiAxes = {R28, R28, a6};
        S[lower].centre = {female ? 0 : R28 / 2.5, (female ? 2.5 : 2) * Q[knee].y, R29 + P[ankle].z - a6};
        const double footX = female ? D[30] / 2 : 0.51481497 * D[30] / 2;
        S[foot].semiAxes = {footX, D[31] / 2, D[32] / 2};
        // The ellipsoid's far end in x lies exactly at the ankle joint's x.
        S[foot].centre = {Q[ankle].x - footX, (female ? 3 : 2) * Q[ankle].y, 0};

        const int shoulder = side == 0 ? 10 : 12, elbow = shoulder + 1;
        const int arm = shoulder + 1, forearm = shoulder + 2;
        const double a11 = (R20 + P[elbow].z - Q[shoulder].z + elbowRadius4) / 2;
        S[arm].semiAxes = {R20, R20, a11};
        S[arm].centre = {0, Q[shoulder].y, elbowRadius4 + P[elbow].z - a11};
        // The forearm takes what the distance between shoulder and elbow leaves of the two arm
        // lengths D[18] and D[19], less the margins.
        const double lowerZ = (D[19] + D[18] - C21 - R20 - P[elbow].z + Q[shoulder].z + elbowRadius4) / 2;
        S[forearm].semiAxes = {R22, R22, lowerZ};
        S[forearm].centre = {female ? R22 / 3.5 : 0, 2 * Q[elbow].y, Q[elbow].z - elbowRadius4 + lowerZ};
    }
}

// Segment volumes from regressions give masses at a unit density; one common factor then scales
// them to the predicted weight.
void GebodModel::adultMasses()
{
    if (errorCode)
        return;
    int start = 0, count = 0;
    regressionRows(isFemale() ? kWomenAdultRows : kMenAdultRows, basis - 1, start, count);
    double unit[12];
    for (int k = 0; k < 12; ++k) {
        double volume = tables.volume[start + count][k];
        for (int i = 0; i < count && i < inputCount; ++i)
            volume += tables.volume[start + i][k] * X[i];
        unit[k] = volume * kUnitMass;
    }
    // Segments 0-4 take U0-U4; legs U5-U7, upper arms U8, lower arms U11 (U9, U10 unused).
    const int source[kGebodSegmentCount] = {0, 1, 2, 3, 4, 5, 6, 7, 5, 6, 7, 8, 11, 8, 11};
    double total = 0;
    for (int s = 0; s < kGebodSegmentCount; ++s) {
        segment[s].unitMass = unit[source[s]];
        total += segment[s].unitMass;
    }
    // Chosen so that the masses times gravity add up to D[1]. A total of zero gives a factor that
    // is not finite, which checkResults refuses.
    densityFactor = D[1] / total / kGravity;
    for (int s = 0; s < kGebodSegmentCount; ++s)
        segment[s].mass = segment[s].unitMass * densityFactor;
}

// The moments come straight from regressions and are not scaled by the density factor.
void GebodModel::adultInertias()
{
    if (errorCode)
        return;
    const int sex = isFemale() ? 0 : 1;
    int start = 0, count = 0;
    regressionRows(sex == 0 ? kWomenAdultRows : kMenAdultRows, basis - 1, start, count);
    double W[36];
    for (int k = 0; k < 36; ++k) {
        double value = tables.inertia[start + count][k];
        for (int i = 0; i < count && i < inputCount; ++i)
            value += tables.inertia[start + i][k] * X[i];
        // A regression can fall to nothing or below for extreme inputs, so each moment has a floor
        // by sex. A NaN passes through std::max here and is refused later.
        W[k] = std::max(value, tables.inertiaMinimum[sex][k] * kInertiaMinimumUnit);
    }
    // First column of each segment's three (W27-W32 unused).
    const int first[kGebodSegmentCount] = {0, 3, 6, 9, 12, 15, 18, 21, 15, 18, 21, 24, 33, 24, 33};
    for (int s = 0; s < kGebodSegmentCount; ++s)
        segment[s].inertia = {W[first[s]], W[first[s] + 1], W[first[s] + 2]};
}

// Half depth a and half breadth b of a child's torso at height z above the ground. The outline
// closes as a half ellipse at the bottom, tapers linearly between the heights e, D[5] and D[4],
// and closes again at D[3]; a height outside it is an error.
bool GebodModel::torsoProfile(double z, double& a, double& b)
{
    const double R25 = D[25] / twoPi;
    const double floor = D[2] - D[6];
    const double e = R25 + floor;
    if (z < floor || z > D[3]) {
        errorCode = kGebodProfile;
        return false;
    }
    if (z <= e) {
        // t runs from -1 at the floor to 0 at e. With R25 = 3 and z 1.8 below e, t is -0.6 and the
        // section has 0.8 of its full size.
        const double t = (z - e) / R25;
        const double s = std::sqrt(1 - t * t);
        a = D[16] / 2 * s;
        b = D[17] / 2 * s;
    } else if (z <= D[5]) {
        const double t = (z - D[5]) / (e - D[5]);
        a = ((D[16] - D[14]) * t + D[14]) / 2;
        b = ((D[17] - D[15]) * t + D[15]) / 2;
    } else if (z <= D[4]) {
        const double t = (z - D[4]) / (D[5] - D[4]);
        a = ((D[14] - D[12]) * t + D[12]) / 2;
        b = ((D[15] - D[13]) * t + D[13]) / 2;
    } else {
        const double t = (z - D[4]) / (D[3] - D[4]);
        const double s = std::sqrt(1 - t * t);
        a = D[12] * s / 2;
        b = D[13] * s / 2;
    }
    return true;
}

// Half axes of the foot's section along its length: a circle of the ankle's radius at one end,
// then a linear change towards the toes.
bool GebodModel::footProfile(double z, double& a, double& b)
{
    const double ankle = D[30], radius = D[29] / twoPi, length = D[32];
    if (z >= ankle - radius && z <= ankle + radius) {
        a = radius;
        b = radius;
    } else if (z >= ankle + radius - length && z < ankle - radius) {
        // At the toes a reaches 0 and b half the foot's breadth. With radius 1.5, length 9 and
        // breadth 4, the middle of the taper has a = 0.75 and b = 1.75. A length of twice the
        // radius leaves this range empty, so the division is not reached.
        a = radius / (length - 2 * radius) * (z - ankle + length - radius);
        b = (z - ankle + radius) * (radius - D[31] / 2) / (length - 2 * radius) + radius;
    } else {
        errorCode = kGebodProfile;
        return false;
    }
    return true;
}

// Sums elliptical slices taken at their mid-heights, with 10, 20, 30 and so on of them, until the
// mass settles. The result is at unit density, as the density factor is not known yet.
void GebodModel::integrate(int index, double bottom, double top, bool foot)
{
    if (errorCode)
        return;
    double previous = 0;
    for (int n = 10;; n += 10) {
        const double thickness = (top - bottom) / n;
        double mass = 0, moment = 0;
        for (int k = 0; k < n; ++k) {
            const double z = bottom + (k + 0.5) * thickness;
            double a = 0, b = 0;
            if (!(foot ? footProfile(z, a, b) : torsoProfile(z, a, b)))
                return;
            const double m = kPi * a * b * thickness * kUnitMass;
            mass += m;
            moment += m * z;
        }
        // A NaN would never meet the tolerance test and would run on to the largest slice count,
        // so it is refused here.
        if (!std::isfinite(mass) || !std::isfinite(moment)) {
            errorCode = kGebodProfile;
            return;
        }
        // At the largest slice count the last sum is accepted even if it has not settled.
        if (std::fabs(mass - previous) <= kSliceTolerance * std::fabs(mass) || n >= kMaxSlices) {
            GebodSliceResult& r = slices[index];
            r.count = n;
            r.thickness = thickness;
            r.bottom = bottom;
            r.top = top;
            // Without mass the centroid is the middle of the range, which avoids dividing zero by
            // zero.
            r.centroid = mass != 0 ? moment / mass : (bottom + top) / 2;
            r.unitMass = mass;
            return;
        }
        previous = mass;
    }
}

// Builds the child from D alone: ellipsoids and joints about each segment's middle first, then the
// slicing, then the shift to the centroids.
void GebodModel::childGeometry()
{
    if (errorCode)
        return;
    // A tenth of the height from D[5] to D[3]. With 30 and 40, h is 1: the abdomen spans 29 to 31
    // and the chest 31 to 40, which is why the chest's half height is 4.5 h.
    const double h = (D[3] - D[5]) / 10;
    const double R10 = D[10] / twoPi, R20 = D[20] / twoPi, R22 = D[22] / twoPi;
    const double R28 = D[28] / twoPi, R29 = D[29] / twoPi;
    const double C20 = D[20] / kPi, C21 = D[21] / kPi, C25 = D[25] / kPi, C27 = D[27] / kPi;
    const double pelvisBottom = D[2] - D[6], pelvisTop = D[5] - h;
    const double pelvisHalf = (pelvisTop - pelvisBottom) / 2;
    GebodSegmentResult* S = segment;
    for (int s = 0; s < 17; ++s) {
        S[s] = GebodSegmentResult();
        slices[s] = GebodSliceResult();
    }
    for (int j = 0; j < 16; ++j)
        proximal[j] = distal[j] = GebodVector();

    const double thigh = (D[25] + D[26]) / fourPi;
    S[0].semiAxes = {D[16] / 2, D[17] / 2, pelvisHalf};
    S[1].semiAxes = {D[14] / 2, D[15] / 2, R10 + h};
    S[2].semiAxes = {D[12] / 2, D[13] / 2, 4.5 * h};
    S[3].semiAxes = {R10, R10, (D[2] - D[9] - D[3] + R10) / 2};
    S[4].semiAxes = {D[7] / 2, D[8] / 2, (D[9] + R10) / 2};
    for (int s : {5, 8})
        S[s].semiAxes = {thigh, thigh, (D[2] - D[6] - D[24] + C25 + C27) / 2};
    for (int s : {6, 9})
        S[s].semiAxes = {R28, R28, (R29 + D[24] - D[30]) / 2};
    for (int s : {7, 10})
        S[s].semiAxes = {D[30] / 2, D[31] / 2, D[32] / 2};
    for (int s : {11, 13})
        S[s].semiAxes = {R20, R20, D[18] / 2};
    for (int s : {12, 14})
        S[s].semiAxes = {R22, R22, D[19] / 2};

    GebodVector* P = proximal;
    GebodVector* Q = distal;
    // Segment z points down, so a segment's upper joint has the negative value: joint 0 lies at
    // the pelvis's top and the abdomen's bottom.
    P[0].z = -pelvisHalf;
    Q[0].z = h;
    P[1].z = -h;
    Q[1].z = 4.5 * h;
    P[2].z = -4.5 * h;
    Q[2].z = (D[2] - D[9] - D[3] - R10) / 2;
    P[3].z = (D[9] + D[3] - D[2] + R10) / 2;
    Q[3].z = D[9] / 2 + D[10] / fourPi;
    // The hip lies a thigh radius in from the pelvis's side and a thigh radius above its bottom.
    // With D[17] = 10 and C25 = 4, y is 3.
    P[4] = {0, (D[17] - C25) / 2, (D[5] - h - D[2] + D[6] - C25) / 2};
    P[7] = mirrored(P[4]);
    Q[4].z = Q[7].z = (D[6] - D[2] + D[24] - C27) / 2;
    P[5].z = P[8].z = (D[2] - D[6] - D[24] + C25) / 2;
    Q[5].z = Q[8].z = (D[30] - D[24] - R29 + C27) / 2;
    P[6].z = P[9].z = (D[24] - D[30] - R29) / 2;
    Q[6] = Q[9] = {D[30] / 2, 0, R29 - D[32] / 2};
    P[10] = {0, (D[11] - C20) / 2, D[4] - D[3] + R20};
    P[12] = mirrored(P[10]);
    Q[10].z = Q[12].z = (C20 - D[18]) / 2;
    P[11].z = P[13].z = (D[18] - C21) / 2;
    Q[11].z = Q[13].z = (C21 - D[19]) / 2;

    integrate(0, pelvisBottom, pelvisTop, false);
    integrate(1, D[5] - h, D[5] + h, false);
    integrate(2, D[5] + h, D[3], false);
    // One foot is sliced, under index 10, and serves both feet.
    integrate(10, R29 + D[30] - D[32], R29 + D[30], true);
    if (errorCode)
        return;

    // Each sliced segment's frame moves to its centroid: its ellipsoid and every joint it holds
    // move by the same amount.
    const double pelvisShift = slices[0].centroid - (pelvisTop + pelvisBottom) / 2;
    // Heights grow upward but segment z grows downward, so a centroid 0.3 above the middle puts
    // the middle, and all that was placed from it, at +0.3.
    S[0].centre.z = pelvisShift;
    P[0].z += pelvisShift;
    P[4].z += pelvisShift;
    P[7].z += pelvisShift;
    const double abdomenShift = slices[1].centroid - D[5];
    S[1].centre.z = abdomenShift;
    Q[0].z += abdomenShift;
    P[1].z += abdomenShift;
    const double chestShift = slices[2].centroid - (D[3] - 4.5 * h);
    S[2].centre.z = chestShift;
    Q[1].z += chestShift;
    P[2].z += chestShift;
    P[10].z += chestShift;
    P[12].z += chestShift;
    const double footShift = slices[10].centroid - (D[30] - D[32] / 2 + R29);
    S[7].centre.z = S[10].centre.z = footShift;
    Q[6].z += footShift;
    Q[9].z += footShift;
}

// The torso and feet take their sliced masses, the rest the volume of their ellipsoids;
// childGeometry must have filled both.
void GebodModel::childMasses()
{
    if (errorCode)
        return;
    double total = 0;
    for (int s = 0; s < kGebodSegmentCount; ++s) {
        const GebodVector& a = segment[s].semiAxes;
        if (s <= 2)
            segment[s].unitMass = slices[s].unitMass;
        else if (s == 7 || s == 10)
            segment[s].unitMass = slices[10].unitMass;
        else
            segment[s].unitMass = fourPi / 3 * a.x * a.y * a.z * kUnitMass;
        total += segment[s].unitMass;
    }
    densityFactor = D[1] / total / kGravity;
    for (int s = 0; s < kGebodSegmentCount; ++s)
        segment[s].mass = segment[s].unitMass * densityFactor;
}

// Adds up the moments about the segment's centroid over the same slices integrate settled on. It
// needs densityFactor, so childMasses must have run.
void GebodModel::sliceInertia(int index, bool foot, GebodVector& inertia)
{
    const GebodSliceResult& r = slices[index];
    inertia = GebodVector();
    const double t = r.thickness;
    for (int k = 0; k < r.count; ++k) {
        const double z = r.bottom + (k + 0.5) * t;
        double a = 0, b = 0;
        if (!(foot ? footProfile(z, a, b) : torsoProfile(z, a, b)))
            return;
        const double m = kPi * a * b * t * kUnitMass * densityFactor;
        const double offset = m * (z - r.centroid) * (z - r.centroid);
        // An elliptical disc's own moment plus the parallel-axis term. The z moment has no such
        // term, because the slices are centred on the z axis.
        inertia.x += m * (3 * b * b + t * t) / 12 + offset;
        inertia.y += m * (3 * a * a + t * t) / 12 + offset;
        inertia.z += m * (a * a + b * b) / 4;
    }
}

void GebodModel::childInertias()
{
    if (errorCode)
        return;
    for (int s : {3, 4, 5, 6, 8, 9, 11, 12, 13, 14}) {
        const GebodVector& e = segment[s].semiAxes;
        // A solid ellipsoid has a fifth of its mass times the sum of two squared half axes: mass 5
        // with half axes 2, 3 and 6 gives 45, 40 and 13.
        const double m = segment[s].mass / 5;
        segment[s].inertia = {m * (e.y * e.y + e.z * e.z), m * (e.x * e.x + e.z * e.z), m * (e.x * e.x + e.y * e.y)};
    }
    for (int s : {0, 1, 2})
        sliceInertia(s, false, segment[s].inertia);
    sliceInertia(10, true, segment[10].inertia);
    segment[7].inertia = segment[10].inertia;
}

// Gathers the failures the arithmetic steps let through: NaN and infinity carry on into the
// results and are refused here, as is a value too large for a float.
void GebodModel::checkResults()
{
    if (errorCode)
        return;
    bool sound = representable(densityFactor);
    for (int s = 0; s < kGebodSegmentCount; ++s) {
        const GebodSegmentResult& r = segment[s];
        // A weight at or below nothing (a child's weight line far below its range) gives no body.
        sound = sound && representable(r.semiAxes) && representable(r.centre) && representable(r.mass) &&
                r.mass > 0 && representable(r.inertia);
    }
    for (int j = 0; j < kGebodJointCount; ++j)
        sound = sound && representable(proximal[j]) && representable(distal[j]);
    if (!sound)
        errorCode = kGebodProfile;
}
