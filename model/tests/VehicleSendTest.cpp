#include "foundation/DebugLog.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "model/VehicleNode.h"
#include "model/records/RecordSender.h"
#include "platform/PathMapping.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class MessageLog : public RecordSender {
public:
    bool send(int32_t type, const void* bytes, int32_t size) override
    {
        if (failAt >= 0 && static_cast<int>(sent.size()) == failAt) {
            sent.emplace_back(type, std::vector<char>());
            return false;
        }
        const char* p = static_cast<const char*>(bytes);
        sent.emplace_back(type, std::vector<char>(p, p + size));
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> typesAndSizes() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& m : sent)
            out.emplace_back(m.first, static_cast<int32_t>(m.second.size()));
        return out;
    }
    std::vector<int32_t> types() const
    {
        std::vector<int32_t> out;
        for (const auto& m : sent)
            out.push_back(m.first);
        return out;
    }
    int failAt = -1;
    std::vector<std::pair<int32_t, std::vector<char>>> sent;
};

// Turns the debug log on into a temporary home for the life of the object.
class DebugLogCapture {
public:
    DebugLogCapture()
    {
        std::filesystem::create_directories(platform::systemRootFolder());
        writeTextFile(platform::mapWindowsPath("C:\\veldra.ini"), "[Debug]\nLogFile=1\n");
        reloadDebugLogSettings();
        path_ = debugLogPath();
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::filesystem::remove(path_);
    }
    ~DebugLogCapture()
    {
        std::filesystem::remove(path_);
        std::filesystem::remove(platform::mapWindowsPath("C:\\veldra.ini"));
        reloadDebugLogSettings();
    }
    // The logged texts, without the time stamps.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) {
            size_t dash = line.find(" - ");
            out.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        return out;
    }
    bool enabled() const { return !path_.empty(); }

private:
    IsolatedHome home_;
    std::string path_;
};

std::unique_ptr<VehicleNode> sampleVehicle()
{
    std::unique_ptr<VehicleNode> v(new VehicleNode(true));
    v->setId(kKindBaseVE + 3);
    v->setName("Sample Sedan");
    VeDescription& d = v->info.description;
    d.Type = 0;
    std::strcpy(d.Make, "Acme");
    std::strcpy(d.Model, "Comet");
    std::strcpy(d.Year, "2004");
    std::strcpy(d.Style, "4-Door");
    std::strcpy(d.ImageFilename, "comet.bmp");
    std::strcpy(d.VerNum, "3");
    std::strcpy(d.DefString, "def");
    std::strcpy(d.oldWheel, "wheel");
    v->geometry.allocate(2, 1);
    v->geometry.BindTo = 0;
    return v;
}

using Series = std::vector<std::pair<int32_t, int32_t>>;

Series expectedSeries(bool withMesh, int32_t verts, int32_t faces, int32_t lights)
{
    Series s = {{13, 596}, {16, 4}, {17, 4}, {18, 4}};
    if (withMesh) {
        s.push_back({14, 108 * verts});
        s.push_back({15, 12 * faces});
    }
    Series rest = {{20, 12},   {21, 12},   {22, 12},   {23, 12},   {24, 8},    {25, 8},   {26, 8},
                   {27, 8},    {28, 24},   {29, 160},  {30, 312},  {31, 24},   {32, 8},   {33, 3812},
                   {34, 3424}, {35, 1120}, {36, 84},   {37, 292},  {38, 1164}, {39, 6760}, {39, 6760},
                   {39, 6760}, {40, 248},  {41, 184},  {42, 56},   {43, 4},    {43, 4}};
    s.insert(s.end(), rest.begin(), rest.end());
    if (lights > 0)
        s.push_back({44, 360 * lights});
    return s;
}

template <typename T>
T valueAt(const std::vector<char>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Numbers in a dump line stand for the values: every number becomes "#", so a line can be
// compared with its format.
std::string numbersMarked(const std::string& text)
{
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    return std::regex_replace(text, number, "#");
}

std::string formatMarked(std::string format, const std::vector<std::string>& texts)
{
    size_t next = 0;
    for (size_t pos = 0; (pos = format.find('%', pos)) != std::string::npos;) {
        char conversion = format[pos + 1];
        std::string value = conversion == 's' ? texts.at(next++) : "0";
        format.replace(pos, 2, value);
        pos += value.size();
    }
    return numbersMarked(format);
}

const char* const kWheelFormats[] = {
    "VeWheelInfo: numTires=%d...wheelImage=%s...tireSpacing=%f...Location, Suspension, etc to follow.",
    "VeWheelLoc: loc.x=%f...loc.y=%f...loc.z=%f",
    "VeSuspensionData: type=%d...interTandemLoad=%f...Shocks, Inertias, etc to follow.",
    "VeSpringsShocks: ride=%f...rollStiffness=%f...rollCenter=%f...spacing=%f...damping=%f...friction=%f...nullBand=%f",
    "VeInertias: weight=%f...mass=%f...inertia=%f",
    "VeJounceRebound: stops[0].maxDefl=%f...stops[0].linDefl=%f...stops[0].cubicDefl=%f...stops[0].energy=%f",
    "VeSpindle: caster=%f...kingPin=%f...steering=%f...stubAxleLength=%f...toe=%f...steerAxis.x=%f...steerAxis.y=%f"
    "...steerAxis.z=%f...steerFriction=%f",
    "VeSpindle: currentStop=%d...stop[0].stopAngle=%f...stop[0].stopStiffness=%f...stop[0].stopDamping=%f",
    "VeCamber: solidCamber=%f...tableLength=%d...curve[0][0]=%f",
    "VeAntiPitch: tableLength=%d...curve[0][0]=%f...curve[0][1]=%f...curve[1][0]=%f...curve[1][1]=%f",
    "VeRollSteer: solidCoefficient=%f...constant=%f...linear=%f...quadratic=%f...cubic=%f",
    "VeBrakes:  lag=%f...rise=%f...pressure=%f...torque=%f...currentType=%d...brakeFactor=%f...actuationFactor=%f",
    "VeBrakes:  data[0].var[0]=%f...numLiningTemps=%d...frictionTempData.var[0][0]=%f",
    "VeBrakes:  numLiningVels=%d...frictionVelData.var[0][0]=%f...proportioningOn=%d...pStart=%f...ratio=%f"
    "...antilockOn=%d...effectiveness=%f",
    "VeBrakes:  ABS Data: dtSample=%f...velWheelMin=%f...omegaDotWheelMin=%f...omegaDotDotWheelMin=%f"
    "...omegaDotDotWheelMax=%f...slipWheelMin=%f...slipWheelMax=%f...applyDelay=%f",
    "VeBrakes:  ABS Data: applyRatePri=%f...applyRateSec=%f...releaseDelay=%f...releaseRate=%f...other[0]=%f",
    "VeTireInfo:  name=%s...dual(obs)=%d...tireSpacing(obs)=%f...physicalData etc. to follow.",
};

}  // namespace

TEST(VehicleSend, EveryRecordGoesInOrderWithItsSize)
{
    struct Case {
        const char* what;
        int32_t bindTo;
        int32_t verts;
        int32_t faces;
        int32_t axles;
        int32_t lights;
        bool mesh;
    } cases[] = {
        {"own mesh, one light", 0, 2, 1, 2, 1, true},
        {"bound mesh of 500 vertices", 1, 500, 300, 2, 0, false},
        {"no mesh, three axles, two lights", 0, 0, 0, 3, 2, false},
        {"one axle, no lights", 0, 3, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<VehicleNode> v = sampleVehicle();
        v->geometry.allocate(c.verts, c.faces);
        v->geometry.BindTo = c.bindTo;
        v->info.NumAxles = c.axles;
        for (int i = 0; i < c.lights; ++i)
            v->lights.add(VeLight());
        v->lights.current = 77;
        MessageLog log;
        ASSERT_TRUE(v->sendToProcess(log)) << c.what;
        EXPECT_EQ(log.typesAndSizes(), expectedSeries(c.mesh, c.verts, c.faces, c.lights)) << c.what;
        // The two light words: the count, then value1.
        size_t lightWords = c.mesh ? 31 : 29;
        ASSERT_GT(log.sent.size(), lightWords + 1);
        EXPECT_EQ(valueAt<int32_t>(log.sent[lightWords].second, 0), c.lights) << c.what;
        EXPECT_EQ(valueAt<int32_t>(log.sent[lightWords + 1].second, 0), 77) << c.what;
    }
}

TEST(VehicleSend, InformationMessageCutsTextsAndZeroesTheRest)
{
    std::unique_ptr<VehicleNode> v = sampleVehicle();
    // A name of 31 characters, as an older record may hold it.
    std::memset(v->info.name, 'N', 31);
    v->info.name[31] = '\0';
    std::memset(v->info.description.Make, 'M', 30);
    v->info.description.Make[30] = '\0';
    v->info.NumAxles = 3;
    v->info.headerVector[1] = 2.5f;
    MessageLog log;
    ASSERT_TRUE(v->sendToProcess(log));
    const std::vector<char>& m = log.sent[0].second;
    ASSERT_EQ(m.size(), 596u);
    EXPECT_EQ(valueAt<int32_t>(m, 0), kKindBaseVE + 3);
    EXPECT_EQ(std::string(m.data() + 4), std::string(30, 'N'));
    EXPECT_EQ(m[4 + 31], 0) << "the 31st character is not sent";
    EXPECT_EQ(std::string(m.data() + 4 + 32 + 4), std::string(30, 'M'));
    EXPECT_EQ(std::string(m.data() + 4 + 32 + 35), "Comet");
    EXPECT_EQ(valueAt<int32_t>(m, 4 + 564), 3);
    EXPECT_EQ(valueAt<float>(m, 4 + 584), 2.5f);
    // Bytes after each text's end are zero, whatever the record held there.
    for (size_t i = 4 + 32 + 35 + 5; i < 4 + 32 + 66; ++i)
        EXPECT_EQ(m[i], 0) << i;
    EXPECT_EQ(m[4 + 563], 0) << "padding";
}

TEST(VehicleSend, MeshIsUpdatedBeforeTheGeometryAndHandlingIsFresh)
{
    std::unique_ptr<VehicleNode> v = sampleVehicle();
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = v->wheels[axle][side];
            w.location.loc[0] = axle == 0 ? 40.0f : -60.0f - 40.0f * (axle - 1);
            w.location.loc[1] = side == 0 ? 30.0f : -30.0f;
            w.location.loc[2] = 10;
            w.tire.physical.unloadedRadius = 13;
            w.tire.physical.deflRate1 = 1000;
            w.tire.physical.mass = 0.06f;
        }
    v->handling.weightDist = -123;  // stale
    MessageLog log;
    int32_t askedFor = 0;
    size_t sentBeforeUpdate = 0;
    ASSERT_TRUE(v->sendToProcess(log, [&](int32_t id) {
        askedFor = id;
        sentBeforeUpdate = log.sent.size();
        v->geometry.allocate(4, 2);
    }));
    EXPECT_EQ(askedFor, kKindBaseVE + 3);
    EXPECT_EQ(sentBeforeUpdate, 1u) << "after the information message";
    EXPECT_EQ(valueAt<int32_t>(log.sent[1].second, 0), 4) << "the updated vertex count";
    EXPECT_EQ(log.sent[4].second.size(), 4u * 108);
    const auto& handling = log.sent[log.sent.size() - 3];
    ASSERT_EQ(handling.first, 42);
    EXPECT_NE(valueAt<float>(handling.second, 44), -123.0f);
    EXPECT_EQ(std::memcmp(handling.second.data(), &v->handling, 56), 0) << "the summary just computed";
}

TEST(VehicleSend, FirstFailedSendEndsTheSeries)
{
    for (int failAt : {0, 1, 5, 26, 32}) {
        std::unique_ptr<VehicleNode> v = sampleVehicle();
        MessageLog log;
        log.failAt = failAt;
        EXPECT_FALSE(v->sendToProcess(log)) << failAt;
        EXPECT_EQ(log.sent.size(), static_cast<size_t>(failAt + 1)) << "nothing after the failure";
    }
}

TEST(VehicleSend, DebugDumpLinesAreExact)
{
    DebugLogCapture capture;
    ASSERT_TRUE(capture.enabled());
    std::unique_ptr<VehicleNode> v = sampleVehicle();
    v->cgToFront = {90.5f, 9.25f, 255};
    v->wheels[1][0].location.loc[0] = -100;
    std::strcpy(v->wheels[2][0].tire.name, "Spare");
    MessageLog log;
    ASSERT_TRUE(v->sendToProcess(log));
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 80u);
    EXPECT_EQ(lines[0], "Vehicle: Id=90460163...Name=Sample Sedan...Type=0...Make=Acme...Model=Comet");
    EXPECT_EQ(lines[1], "Vehicle: Year=2004...Style=4-Door...ImageFilename=comet.bmp...VerNum=3...DefString=def"
                        "...oldWheel=wheel");
    EXPECT_EQ(lines[2], "Vehicle: NumAxles=2...DriverSide=1...EngineLocation=1...DriveAxle=2");
    EXPECT_EQ(lines[3], "Vehicle: NumVerts=2...NumFaces=1...BindTo=0");
    EXPECT_EQ(lines[4], "CGToFront: length=90.500000...overhang=9.250000...overallLen=255.000000");
    EXPECT_EQ(lines[6], "CGToRightSide: distance=33.200001...overallWidth=66.400002");
    EXPECT_EQ(lines[10], "VeCrushStiffness:  a=335.000000...b=56.700001...kv=100.000000");
    EXPECT_EQ(lines[15], "VeDrivetrain:  engine...transmission...differential");
    EXPECT_EQ(lines[20], "WheelInfo for wheel [0]:");
    EXPECT_EQ(lines[38], "WheelInfo for wheel [1]:");
    EXPECT_EQ(lines[40], "VeWheelLoc: loc.x=-100.000000...loc.y=1.000000...loc.z=-1.000000");
    EXPECT_EQ(lines[56], "WheelInfo for wheel [2]:");
    EXPECT_EQ(lines[73].rfind("VeTireInfo:  name=Spare...dual(obs)=", 0), 0u) << lines[73];
    EXPECT_EQ(lines[74].rfind("VeBrakeSystem: brakeSystemType=0...data[0].ratio=10.000000", 0), 0u) << lines[74];
    EXPECT_EQ(lines[77].rfind("VeSteeringSystem: currentAxle=0...axles[0].isSteerable=1", 0), 0u) << lines[77];
    EXPECT_EQ(lines[79].rfind("VeSteadyStateHandling: understeer[0]=", 0), 0u) << lines[79];
    EXPECT_NE(lines[79].find("...rollFlexibility="), std::string::npos);
    EXPECT_NE(lines[79].find("...tireLoad[0]="), std::string::npos);
    // Each wheel dump: title, wheel, location, nine suspension lines, five brake lines, tire.
    EXPECT_EQ(lines[21].rfind("VeWheelInfo: numTires=1...wheelImage=...tireSpacing=12.000000", 0), 0u) << lines[21];
    EXPECT_EQ(lines[23].rfind("VeSuspensionData: type=1...", 0), 0u) << lines[23];
    EXPECT_EQ(lines[32].rfind("VeBrakes:  lag=", 0), 0u) << lines[32];
    EXPECT_EQ(lines[35], "VeBrakes:  ABS Data: dtSample=4.000000...velWheelMin=70.400002...omegaDotWheelMin=6.283185"
                         "...omegaDotDotWheelMin=-174.532913...omegaDotDotWheelMax=52.359875...slipWheelMin=0.050000"
                         "...slipWheelMax=0.150000...applyDelay=0.050000");
    EXPECT_EQ(lines[37].rfind("VeTireInfo:  name=", 0), 0u) << lines[37];

    // Every line against its format.
    std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
        {"Vehicle: Id=%d...Name=%s...Type=%d...Make=%s...Model=%s", {"Sample Sedan", "Acme", "Comet"}},
        {"Vehicle: Year=%s...Style=%s...ImageFilename=%s...VerNum=%s...DefString=%s...oldWheel=%s",
         {"2004", "4-Door", "comet.bmp", "3", "def", "wheel"}},
        {"Vehicle: NumAxles=%d...DriverSide=%d...EngineLocation=%d...DriveAxle=%d", {}},
        {"Vehicle: NumVerts=%d...NumFaces=%d...BindTo=%d", {}},
        {"CGToFront: length=%f...overhang=%f...overallLen=%f", {}},
        {"CGToRear: length=%f...overhang=%f...overallLen=%f", {}},
        {"CGToRightSide: distance=%f...overallWidth=%f", {}},
        {"CGToLeftSide: distance=%f...overallWidth=%f", {}},
        {"CGToTop: distance=%f...overallHeight=%f", {}},
        {"CGToBottom: distance=%f...overallHeight=%f", {}},
        {"VeCrushStiffness:  a=%f...b=%f...kv=%f", {}},
        {"VeInertialData:  weight=%f...mass=%f...inertia.x=%f...inertia.y=%f...inertia.z=%f...xzProdInertia=%f", {}},
        {"VeTorsionData:  frameAxisZ=%f...stiffness=%f", {}},
        {"VeDrag:  isUsed=%d...airDrag=%f...rollResist=%f...rollConst=%f", {}},
        {"VeDrag:  Cl=%f...Area=%f...press[0]=%f...press[1]=%f...press[2]=%f", {}},
        {"VeDrivetrain:  engine...transmission...differential", {}},
        {"VeEngineData:  name=%s...tableLen=%d...table[0][0]=%f", {v->drivetrain.engine.name}},
        {"VeTransmissionData:  Type=%d...table[0][0]=%f", {}},
        {"VeDifferentialData:  numRatios=%d...table[0][0]=%f", {}},
        {"VeESS: hasTCS=%d...hasYSC=%d...hasESP=%d...yawVelErrorThresh=%f...brakePressRate=%f", {}},
    };
    for (int axle = 0; axle < 3; ++axle) {
        formats.push_back({"WheelInfo for wheel [%d]:", {}});
        for (const char* f : kWheelFormats) {
            std::vector<std::string> texts;
            if (std::strstr(f, "wheelImage=%s"))
                texts.push_back(v->wheels[axle][0].wheelImage);
            if (std::strstr(f, "name=%s"))
                texts.push_back(v->wheels[axle][0].tire.name);
            formats.push_back({f, texts});
        }
    }
    const std::vector<std::pair<std::string, std::vector<std::string>>> tail = {
        {"VeBrakeSystem: brakeSystemType=%d...data[0].ratio=%f...data[0].cylDiam[0]=%f...data[0].boosterDiam[0]=%f"
         "...data[0].boosterVol=%f...data[0].compressorRate=%f...data[0].other[0]=%f", {}},
        {"VeBrakeSystem: hasABS=%d...abs.method=%d...abs.tSampleMethod=%d...abs.dtSample=%f...abs.tDelayMethod=%d"
         "...abs.applyDelay=%f...abs.releaseDelay=%f", {}},
        {"VeBrakeSystem: abs.pressMin=%f...abs.velMin=%f...abs.muThreshold[0]=%f...abs.otherFloat[0]=%f"
         "...abs.sourceVeh=%d...abs.otherInt[0]=%d", {}},
        {"VeSteeringSystem: currentAxle=%d...axles[0].isSteerable=%d...axles[0].ratio=%f...axles[0].column=%f"
         "...axles[0].linkage=%f...axles[0].powerAssistRatio[0]=%f", {}},
        {"VeSteeringSystem: axles[0].columnFriction=%f...axles[0].columnInertia=%f...axles[0].linkageMass=%f"
         "...axles[0].linkageDamping=%f...axles[0].frictionLag=%f...axles[0].linkagePlay[0]=%f", {}},
        {"VeSteadyStateHandling: understeer[0]=%f...rollFlexibility=%f...latAccelGain=%f...rollCoupleDist=%f"
         "...weightDist=%f...tireLoad[0]=%f", {}},
    };
    formats.insert(formats.end(), tail.begin(), tail.end());
    ASSERT_EQ(formats.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(numbersMarked(lines[i]), formatMarked(formats[i].first, formats[i].second)) << "line " << i;
}
