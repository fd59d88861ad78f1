/*
 * Builds, copies and stores the event description that a calculation method receives. CALC_INFO
 * owns its parts by value, and its ReadWrite runs the parts' own ReadWrite in a fixed order, each
 * with a separate block version. Parts that an older block lacks are left alone or given set
 * values. Because image() sends the raw bytes of the record, constructors clear the padding and
 * texts are copied through copyRecordText, which leaves no stale characters behind a terminator.
 */
#include "calc/records/CalcInfo.h"

#include "foundation/RecordIo.h"

#include <cstring>

void copyRecordText(char* to, const char* from, size_t capacity)
{
    if (capacity == 0)
        return;
    // The search stops at capacity - 1, so a terminator always fits: with capacity 31, "abc" gives
    // 3 characters and 28 zeros, and a longer text is cut to 30.
    size_t n = strnlen(from, capacity - 1);
    // memmove allows source and target to be the same array, which a self-assigned RunStamp relies
    // on.
    std::memmove(to, from, n);
    std::memset(to + n, 0, capacity - n);
}

int readWriteVec3(void* record, CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // The record must be three adjacent 4-byte members without padding, as in SurfaceInfoOptions
    // and ShowPathOptions.
    io.words(record, 3);
    return io.result();
}

int readWriteVec6(void* record, CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.words(record, 6);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

// The angular velocity that ends a simulation: 5 deg/s exactly (0.08727 rad/s, a rounded value,
// shows as 5.0002 deg/s).
constexpr float kFiveDegreesPerSecond = float(5.0 * 3.14159265358979323846 / 180.0);

SimulationControls::SimulationControls()
    : humanCollisionStep(0.0002f), vehicleCollisionStep(0.001f), curbImpactStep(0.001f),
      vehicleSeparationStep(0.01f), vehicleTrajectoryStep(0.05f), outputInterval(0.1f), maxTime(5.0f),
      linearVelocity(35.2f), angularVelocity(kFiveDegreesPerSecond), maxBisections(12), velocityConvergence(0.12f),
      velocityChangeLimit(0.0f), accelChangeLimit(0.0f)
{
}

int SimulationControls::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    // Treats the members from humanCollisionStep to accelChangeLimit as one run of 13 four-byte
    // words (52 bytes), maxBisections included. Reordering or adding a member changes the stored
    // block.
    io.words(&humanCollisionStep, 13);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

CalcMethodOptions::CalcMethodOptions()
{
    // Clears pad159 too. The copy constructor goes through this one, since assignment does not
    // touch the padding.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

CalcMethodOptions::CalcMethodOptions(const CalcMethodOptions& other) : CalcMethodOptions()
{
    *this = other;
}

CalcMethodOptions& CalcMethodOptions::operator=(const CalcMethodOptions& other)
{
    if (this == &other)
        return *this;
    optionsSet = other.optionsSet;
    // Copied as texts and not as raw bytes, so whatever follows a terminator in the source becomes
    // zero here.
    for (int i = 0; i < 5; ++i)
        copyRecordText(optionNames[i], other.optionNames[i], sizeof optionNames[i]);
    std::memcpy(switches, other.switches, sizeof switches);
    std::memcpy(modes, other.modes, sizeof modes);
    std::memcpy(values, other.values, sizeof values);
    for (int i = 0; i < 5; ++i)
        copyRecordText(optionFiles[i], other.optionFiles[i], sizeof optionFiles[i]);
    return *this;
}

int CalcMethodOptions::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    io.word(&optionsSet);
    for (auto& name : optionNames)
        io.text(name, sizeof name);
    io.words(switches, 10).words(modes, 10).words(values, 20);
    // Version 1 blocks end before the file paths; reading one leaves optionFiles as they were.
    if (version >= 2) {
        for (auto& path : optionFiles)
            io.text(path, sizeof path);
    }
    return io.result();
}

// ---------------------------------------------------------------------------------------------

TorvexOptions::TorvexOptions()
{
    // Must come first, because the defaults below are set on top of the cleared record.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    param8 = 1.0f;
    searchMode = 1;
    boxSize = 20.0f;
    smoothing = 1;
    param44 = 2;
    modelVersion = 4;
    param52 = 2;
    params56[2] = 1;
    param76 = 5.0f;
}

TorvexOptions::TorvexOptions(const TorvexOptions& other) : TorvexOptions()
{
    *this = other;
}

TorvexOptions& TorvexOptions::operator=(const TorvexOptions& other)
{
    if (this == &other)
        return *this;
    // The words from 0 to 80 have no padding between them.
    std::memcpy(&timeIntervalsApplied, &other.timeIntervalsApplied, offsetof(TorvexOptions, modelText));
    // The raw copy above covers the 84 bytes up to param80; the text and the word behind its
    // padding byte are copied separately.
    copyRecordText(modelText, other.modelText, sizeof modelText);
    useTimeIntervals = other.useTimeIntervals;
    return *this;
}

int TorvexOptions::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(5);
    // On reading an older block, timeIntervalsApplied, includeEnvironment and useTimeIntervals
    // keep the values they had before the call.
    if (version >= 2)
        io.word(&timeIntervalsApplied);
    io.word(&useModel).word(&param8);
    if (version >= 4)
        io.word(&includeEnvironment);
    io.words(&searchMode, 8);  // 16..44
    // A block before version 5 does not name its model version, so reading sets 3 and not the
    // constructor's 4.
    if (version >= 5)
        io.word(&modelVersion);
    else if (io.reading())
        modelVersion = 3;
    io.words(&param52, 8);  // 52..80
    io.text(modelText, sizeof modelText);
    if (version >= 3)
        io.word(&useTimeIntervals);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

SurfaceInfoOptions::SurfaceInfoOptions() : searchMethod(2), direction(1), zComponentLimit(0.0f) {}

ShowPathOptions::ShowPathOptions() : showCurvedPath(1), pathType(1), tangentTo(1) {}

RunStamp::RunStamp()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

RunStamp::RunStamp(const RunStamp& other) : RunStamp()
{
    *this = other;
}

RunStamp& RunStamp::operator=(const RunStamp& other)
{
    // The three arrays fill the 93 bytes completely, so there is no padding to care for.
    copyRecordText(programTitle, other.programTitle, sizeof programTitle);
    copyRecordText(runTime, other.runTime, sizeof runTime);
    copyRecordText(runDate, other.runDate, sizeof runDate);
    return *this;
}

int RunStamp::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.text(programTitle, sizeof programTitle).text(runTime, sizeof runTime).text(runDate, sizeof runDate);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

CALC_INFO::CALC_INFO()
{
    // The embedded records construct themselves; the leading lists and the padding start at 0.
    std::memset(static_cast<void*>(this), 0, offsetof(CALC_INFO, simControls));
    // RunStamp ends at 2180 + 93 = 2273, and these three bytes round the record up to 2276. The
    // memset above stops at simControls so that the defaults of the embedded records survive.
    std::memset(pad2273, 0, sizeof pad2273);
}

CALC_INFO::CALC_INFO(const CALC_INFO& other) : CALC_INFO()
{
    *this = other;
}

CALC_INFO& CALC_INFO::operator=(const CALC_INFO& other)
{
    // Besides saving work, this keeps memcpy from being called with overlapping ranges.
    if (this == &other)
        return *this;
    copyRecordText(eventTitle, other.eventTitle, sizeof eventTitle);
    numHumans = other.numHumans;
    // The whole list is copied whatever the count, so unused slots match the source as well.
    std::memcpy(humanIds, other.humanIds, sizeof humanIds);
    numVehicles = other.numVehicles;
    std::memcpy(vehicleIds, other.vehicleIds, sizeof vehicleIds);
    numOthers = other.numOthers;
    std::memcpy(otherIds, other.otherIds, sizeof otherIds);
    simControls = other.simControls;
    methodOptions = other.methodOptions;
    torvexOptions = other.torvexOptions;
    surfaceInfo = other.surfaceInfo;
    showPath = other.showPath;
    runStamp = other.runStamp;
    return *this;
}

int CALC_INFO::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(4);
    io.text(eventTitle, sizeof eventTitle);
    // The counts bound the loops of every user of the lists: out of range, the block is damaged.
    io.count(numHumans, 0, kMaxHumans).words(humanIds, kMaxHumans);
    io.count(numVehicles, 0, kMaxVehicles).words(vehicleIds, kMaxVehicles);
    io.count(numOthers, 0, kMaxOthers).words(otherIds, kMaxOthers);
    // Each part follows the previous one without an offset or length, so this order is part of the
    // format.
    io.then([&] { return simControls.ReadWrite(file, direction); });
    io.then([&] { return methodOptions.ReadWrite(file, direction); });
    io.then([&] { return torvexOptions.ReadWrite(file, direction); });
    if (version >= 2)
        io.then([&] { return readWriteVec3(&surfaceInfo, file, direction); });
    if (version >= 3) {
        io.then([&] { return readWriteVec3(&showPath, file, direction); });
    } else if (io.reading()) {
        // Blocks before version 3 carry no curved-path values; reading sets 1, 0, 0, which differs
        // from the constructor's 1, 1, 1.
        showPath.showCurvedPath = 1;
        showPath.pathType = 0;
        showPath.tangentTo = 0;
    }
    if (version >= 4)
        io.then([&] { return runStamp.ReadWrite(file, direction); });
    else if (io.reading())
        std::memset(static_cast<void*>(&runStamp), 0, sizeof runStamp);
    return io.result();
}

std::vector<char> CALC_INFO::image() const
{
    const char* p = reinterpret_cast<const char*>(this);
    return std::vector<char>(p, p + sizeof *this);
}
