#pragma once
// The body-data generator: a whole human (15 segments with mass, principal inertias and one
// contact ellipsoid each, 14 joints with their places and properties, the injury tolerances)
// from subject type, age, weight and standing height. The inputs predict 32 body dimensions by
// linear regression; adults then take their joint places, masses and inertias from further
// regressions, children from ellipsoids and sliced torso and foot sections. Every coefficient
// comes from the body-data file (GebodDataFile.h), read anew at each generation.
//
// A plain working record: the body-data dialog fills the inputs and calls generate once per OK.
// The human is built in a scratch copy and taken into the target only when the whole generation
// succeeds, so a failure leaves the target as it was.
#include "editors/human/GebodDataFile.h"

#include <cstdint>
#include <string>

class HumanNode;

// Result codes of a generation beyond those of reading the file (GebodFileCode).
enum GebodModelCode : int32_t {
    kGebodPercentile = -200,   // a percentile outside the valid range
    kGebodProfile = -300,      // a section profile asked outside its region, a result not finite or a mass not above 0
    kGebodSubject = -400,      // a subject type or basis that cannot be generated
    kGebodTooManyJoints = -500,   // a segment would hold a fifth joint
};

enum class GebodSubject : int32_t { Child = 0, Female = 1, Male = 2, UserDefined = 3 };
enum class GebodBasis : int32_t { Age = 0, Weight = 1, Height = 2, All = 3 };

struct GebodVector {
    double x = 0, y = 0, z = 0;
};

// One segment's results (slugs, slug-in^2 and inches).
struct GebodSegmentResult {
    GebodVector semiAxes;
    GebodVector centre;
    double unitMass = 0;   // mass at the density of water
    double mass = 0;
    GebodVector inertia;
};

// The slice integration of a child's torso segment or foot.
struct GebodSliceResult {
    int count = 0;
    double thickness = 0;
    double bottom = 0, top = 0;
    double centroid = 0;
    double unitMass = 0;
};

class GebodModel {
public:
    // Percentiles outside this range are refused (the range of the dialog's percentile fields).
    static constexpr double kMinPercentile = 0.1;
    static constexpr double kMaxPercentile = 99.9;
    static constexpr double kUnitMass = 0.00112287;   // slugs in one cubic inch of water
    static constexpr double kGravity = 32.17405;      // ft/s^2
    static constexpr int kMaxSlices = 10000;
    static constexpr double kSliceTolerance = 5e-5;

    // The body-data file of the installation: Gebod.dat in the body-data folder.
    static std::string shippedDataFile();

    // Runs the whole generation into the target (a human with its body records). 0, or the first
    // error; on error the target is unchanged.
    int32_t generate(HumanNode& target);

    // The standard normal deviate of p (Abramowitz and Stegun 26.2.23): -1e25 at 0, +1e25 at 1.
    static double normalDeviate(double p);

    // Inputs.
    int32_t ageInYears = 0;     // set by the dialog; not used here
    int32_t weightIsValue = 1;  // 1: weight in pounds; 0: as a percentile
    int32_t heightIsValue = 1;  // 1: height in inches; 0: as a percentile
    double ageMonths = 24;
    double weightPercentile = 50, weight = 130;
    double heightPercentile = 50, height = 68;
    int32_t subjectType = static_cast<int32_t>(GebodSubject::Female);
    int32_t basis = static_cast<int32_t>(GebodBasis::All);
    std::string dataFile;       // empty: shippedDataFile()

    int32_t errorCode = 0;

    // Working values of the last generation.
    GebodTables tables;
    double X[3] = {};           // the regression inputs
    int inputCount = 0;
    double D[36] = {};          // body dimensions; D1..D32 used
    GebodSegmentResult segment[17];
    GebodSliceResult slices[17];   // pelvis, abdomen, chest and left foot of a child
    GebodVector proximal[16];   // joint j in its proximal segment's frame
    GebodVector distal[16];     // joint j in segment j + 1's frame
    double densityFactor = 0;
    double twoPi = 6.283185307179586, fourPi = 12.566370614359172;

    // The steps of generate, in order; each returns at once while errorCode is set.
    void readDataFile();
    void selectInputs();
    void predictDimensions();
    void adultGeometry();
    void adultMasses();
    void adultInertias();
    void childGeometry();
    void childMasses();
    void childInertias();
    // Writes the human's segments, joints and tolerances (into a scratch human).
    void writeHuman(HumanNode& out);

private:
    bool isAdult() const;
    bool isFemale() const;
    double percentileValue(double percentile, int meanIndex);
    // Half-depth and half-breadth of the torso (height z) or the foot (along its length).
    bool torsoProfile(double z, double& a, double& b);
    bool footProfile(double z, double& a, double& b);
    // Integrates one region of a child into slices[index].
    void integrate(int index, double bottom, double top, bool foot);
    void sliceInertia(int index, bool foot, GebodVector& inertia);
    // Every result a number a float holds, every mass above zero.
    void checkResults();
};
