#include "calc/records/DriverControls.h"

#include "foundation/RecordIo.h"
#include "model/records/VeContact.h"
#include "model/records/VeInfo.h"

#include <algorithm>
#include <cstring>

CaDynTables::CaDynTables()
{
    for (auto& t : tables_)
        t.assign(1, TimeRow{});
}

void CaDynTables::allocTable(int k, int32_t n)
{
    if (!validTable(k))
        return;
    freeTable(k);
    if (n >= 1)
        tables_[k].assign(static_cast<size_t>(n), TimeRow{});
}

void CaDynTables::freeTable(int k)
{
    if (validTable(k))
        std::vector<TimeRow>().swap(tables_[k]);
}

void CaDynTables::copyTables(const CaDynTables& other)
{
    for (int k = 0; k < kNumTables; ++k) {
        if (other.tables_[k].empty())
            tables_[k].assign(1, TimeRow{});
        else
            tables_[k] = other.tables_[k];
    }
}

void CaDynTables::legacyArea(RecordIo& io, bool convert)
{
    for (int k = 0; k < kNumTables && io.ok(); ++k) {
        int32_t n = 0;
        TimeRow rows[kLegacyTableRows];
        io.word(&n).bytes(rows, sizeof rows);
        if (!io.ok() || !convert || n <= 0)
            continue;
        // The area holds 50 rows; a larger count cannot be an intact block.
        if (n > kLegacyTableRows) {
            io.fail();
            break;
        }
        tables_[k].assign(rows, rows + n);
    }
}

void CaDynTables::dynamicTables(RecordIo& io)
{
    for (int k = 0; k < kNumTables && io.ok(); ++k) {
        int32_t n = count(k);
        io.word(&n);
        if (io.reading() && io.ok()) {
            io.fits(n > 0 ? n : 0, sizeof(TimeRow));
            if (!io.ok())
                break;
            allocTable(k, n);
        }
        for (auto& row : tables_[k])
            io.words(&row, 8);
    }
}

CaDynThrottle& CaDynThrottle::operator=(const CaDynThrottle& other)
{
    if (this != &other) {
        tableInUse = other.tableInUse;
        copyTables(other);
    }
    return *this;
}

int CaDynThrottle::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(3);
    io.word(&tableInUse);
    if (io.reading() && version < 3)
        legacyArea(io, version < 2);
    if (version >= 2)
        dynamicTables(io);
    return io.result();
}

CaDynSteer& CaDynSteer::operator=(const CaDynSteer& other)
{
    if (this != &other) {
        tableInUse = other.tableInUse;
        secondWord = other.secondWord;
        copyTables(other);
    }
    return *this;
}

int CaDynSteer::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(4);
    io.word(&tableInUse);
    if (version >= 2)
        io.word(&secondWord);
    if (io.reading() && version < 4)
        legacyArea(io, version < 3);
    if (version >= 3)
        dynamicTables(io);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

CaGearData::CaGearData()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    for (auto& s : diffShifts)
        s.gear = 1;
}

int CaGearData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.words(this, 43);
    return io.result();
}

CaWheelData::CaWheelData() : preImpactDrag(1.0f), skidding(0), pad5{}
{
    for (auto& w : wheels)
        w = {0.2f, 0.0f};
}

CaWheelData& CaWheelData::operator=(const CaWheelData& other)
{
    preImpactDrag = other.preImpactDrag;
    skidding = other.skidding;
    std::memcpy(wheels, other.wheels, sizeof wheels);
    return *this;
}

int CaWheelData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.word(&preImpactDrag).byte(&skidding).words(wheels, 12);
    return io.result();
}

CaPathFollower::CaPathFollower()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    dtSample = 0.1f;
    previewDist = 1.0f;
    maxPathError = 12.0f;
    maxLatAccel = 154.56f;
    maxSteerVel = 12.566371f;
    steerCor = 8.3775806f;
    steerDamp = 0.41887903f;
    maxSpeedError = 17.6f;
    maxThrottlePedal = 1.0f;
    maxBrakePedal = 100.0f;
    throttleCor = 0.00113636f;
    throttleDamp = 0.000113636f;
    brakeCor = 0.022727272f;
    brakeDamp = 0.0022727272f;
    pedalSwitchDelay = 0.5f;
    timeLag = 0.05f;
    timeLead = 0.00905f;
    minPreviewDist = 240.0f;
    modelVersion = 1;
}

CaPathFollower& CaPathFollower::operator=(const CaPathFollower& other)
{
    if (this == &other)
        return *this;
    usePathFollower = other.usePathFollower;
    std::memcpy(&followerStartTime, &other.followerStartTime, 56);  // 4..56
    useSpeedFollower = other.useSpeedFollower;
    std::memcpy(&maxSpeedError, &other.maxSpeedError, 40);  // 64..100
    useFilter = other.useFilter;
    std::memcpy(&timeLag, &other.timeLag, 20);  // 108..124
    return *this;
}

int CaPathFollower::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(4);
    io.byte(&usePathFollower).words(&followerStartTime, 14);
    io.byte(&useSpeedFollower).word(&maxSpeedError).word(&maxThrottlePedal).word(&maxBrakePedal);
    if (version >= 2)
        io.words(&initThrottlePedal, 7);
    io.byte(&useFilter).word(&timeLag).word(&timeLead).word(&timeDelay).word(&minPreviewDist);
    if (io.reading() && version < 3)
        minPreviewDist = 240.0f;
    if (version >= 4) {
        io.word(&modelVersion);
    } else {
        int32_t dropped = 0;
        io.word(&dropped);
        if (io.reading())
            modelVersion = 0;
    }
    return io.result();
}

int DriverOptions::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    io.version(1);
    io.words(words, 4);
    return io.result();
}

// ---------------------------------------------------------------------------------------------

LightEntry::LightEntry() : LightEntry(0) {}

LightEntry::LightEntry(int32_t t)
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    type = t;
    isActive = (t == 6 || t == 7) ? 1 : 0;
    activation = (t == 6 || t == 7 || t == 8) ? 0 : 1;
    cycleTime = 0.5f;
    toggleAngle = 1.5707964f;
    numRows = 1;
    for (auto& r : rows)
        r = {0.0f, 10.0f};
}

int CaLightData::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    int32_t n = count();
    io.word(&n).word(&current);
    if (version >= 2)
        io.word(&sourceStamp);
    if (io.reading() && io.ok()) {
        io.fits(n > 0 ? n : 0, sizeof(LightEntry));
        if (io.ok())
            entries.assign(static_cast<size_t>(n > 0 ? n : 0), LightEntry());
    }
    for (auto& e : entries)
        io.words(&e, 21);
    return io.result();
}

void CaLightData::syncWithLights(int32_t listStamp, const std::vector<int32_t>& lightTypes)
{
    if (listStamp == sourceStamp)
        return;
    entries.clear();
    for (int32_t t : lightTypes)
        entries.emplace_back(t);
    if (current > count() - 1)
        current = count() - 1;
    if (current < 0)
        current = 0;
    sourceStamp = listStamp;
}

void CaLightData::syncWithVehicle(const VeLightList& lights)
{
    if (lights.changeStamp == sourceStamp)
        return;
    std::vector<int32_t> types;
    for (const VeLight& light : lights.entries)
        types.push_back(light.lightType);
    syncWithLights(lights.changeStamp, types);
}

void CaLightData::initFromLight(const VeLightList& lights, int32_t index)
{
    if (index < 0 || index >= count() || index >= lights.count())
        return;
    LightEntry entry(lights.entries[size_t(index)].lightType);
    for (auto& row : entry.rows)
        row = {0.0f, 20.0f};
    entries[size_t(index)] = entry;
}

void CaLightData::initFromLights(const VeLightList& lights)
{
    entries.assign(size_t(lights.count()), LightEntry());
    current = 0;
    sourceStamp = lights.changeStamp;
    for (int32_t i = 0; i < lights.count(); ++i)
        initFromLight(lights, i);
}

void CaLightData::removeEntry(int32_t index)
{
    if (index < 0 || index >= count())
        return;
    if (count() == 1) {
        std::vector<LightEntry>().swap(entries);
        current = 0;
        return;
    }
    entries.erase(entries.begin() + index);
    if (current > count() - 1)
        current = count() - 1;
}

// ---------------------------------------------------------------------------------------------

CaDriverControls::CaDriverControls() = default;

int CaDriverControls::ReadWrite(CBinFile& file, int direction)
{
    RecordIo io(file, direction);
    int16_t version = io.version(3);
    io.then([&] { return throttle.ReadWrite(file, direction); });
    io.then([&] { return brakes.ReadWrite(file, direction); });
    io.then([&] { return gear.ReadWrite(file, direction); });
    io.then([&] { return steer.ReadWrite(file, direction); });
    io.then([&] { return wheels.ReadWrite(file, direction); });
    io.then([&] { return pathFollower.ReadWrite(file, direction); });
    if (version >= 2)
        io.then([&] { return options.ReadWrite(file, direction); });
    if (version >= 3)
        io.then([&] { return lights.ReadWrite(file, direction); });
    return io.result();
}

void CaDriverControls::initWheelDefaults(int32_t driveAxleCode)
{
    static const bool driven[7][3] = {{false, false, false}, {true, false, false}, {false, true, false},
                                      {false, false, true},  {true, true, false},  {false, true, true},
                                      {true, true, true}};
    for (int axle = 0; axle < 3; ++axle) {
        bool isDriven = driveAxleCode >= 0 && driveAxleCode <= 6 && driven[driveAxleCode][axle];
        for (int side = 0; side < 2; ++side)
            wheels.wheels[axle * 2 + side].lockUp = isDriven ? 0.2f : 0.01f;
    }
}

void CaDriverControls::initWheelDefaults(const VeInfo& vehicle)
{
    initWheelDefaults(vehicle.DriveAxle);
}

namespace {

CaDynThrottleImage throttleImage(const CaDynThrottle& t)
{
    CaDynThrottleImage image{};
    image.tableInUse = t.tableInUse;
    for (int k = 0; k < 3; ++k)
        image.tables[k].count = t.count(k);
    return image;
}

}  // namespace

CaDriverControlsImage CaDriverControls::image() const
{
    CaDriverControlsImage image;
    std::memset(static_cast<void*>(&image), 0, sizeof image);
    image.throttle = throttleImage(throttle);
    image.brakes = throttleImage(brakes);
    image.gear = gear;
    image.steer.tableInUse = steer.tableInUse;
    image.steer.secondWord = steer.secondWord;
    for (int k = 0; k < 3; ++k)
        image.steer.tables[k].count = steer.count(k);
    image.wheels = wheels;
    image.pathFollower = pathFollower;
    image.options = options;
    image.lights.count = lights.count();
    image.lights.current = lights.current;
    image.lights.sourceStamp = lights.sourceStamp;
    return image;
}

std::vector<char> CaDriverControls::lightEntriesImage() const
{
    const char* p = reinterpret_cast<const char*>(lights.entries.data());
    return std::vector<char>(p, p + lights.entries.size() * sizeof(LightEntry));
}

std::vector<char> CaDriverControls::tableImage(int index) const
{
    if (index < 0 || index > 8)
        return {};
    const CaDynTables& owner = index < 3 ? static_cast<const CaDynTables&>(throttle)
                               : index < 6 ? static_cast<const CaDynTables&>(brakes)
                                           : static_cast<const CaDynTables&>(steer);
    const std::vector<TimeRow>& rows = owner.table(index % 3);
    const char* p = reinterpret_cast<const char*>(rows.data());
    return std::vector<char>(p, p + rows.size() * sizeof(TimeRow));
}
