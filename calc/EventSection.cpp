// The event block of the case file: the current block (version 9, one routine for both
// directions, with the fix-ups of older program versions) and the legacy raw layout of case files
// before version 58, which is only read.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/CaseFile.h"

#include <cstring>
#include <type_traits>

// ---- small blocks ---------------------------------------------------------------------------

int EventSignal::ReadWrite(CBinFile& file, int direction)
{
    int16_t version = 1;
    return file.transferValue(version, direction) && file.transferValue(id, direction) &&
           file.transferString(name, sizeof name, direction) && file.transferValue(startTime, direction);
}

int AutoConnect::ReadWrite(CBinFile& file, int direction)
{
    int16_t version = 3;
    if (!file.transferValue(version, direction) || !file.transferValue(valid, direction))
        return 0;
    // Each entry interleaved: front x, rear x, front y, rear y, front z, rear z.
    auto points = [&](AutoConnectEntry* list) {
        for (int k = 0; k < kEntries; ++k)
            for (int axis = 0; axis < 3; ++axis)
                if (!file.transferValue(list[k].front[axis], direction) ||
                    !file.transferValue(list[k].rear[axis], direction))
                    return false;
        return true;
    };
    if (!points(entries))
        return 0;
    if ((!isReading(direction) || version >= 2) && !points(saved))
        return 0;
    if ((!isReading(direction) || version >= 3) && !file.transfer(savedCg, sizeof savedCg, direction))
        return 0;
    return 1;
}

namespace {

bool nameIs(const char* name, const char* prefix, size_t n)
{
    return std::strncmp(name, prefix, n) == 0;
}

// The surface search method of simulations stored before it had its own field: modes slot 0, or
// slot 1 for the methods that keep it there; some methods keep their own.
void takeSurfaceSearchFromModes(CALC_INFO& info, const char* method, bool faxeltToo)
{
    if (nameIs(method, "SOLPAR", 5) || nameIs(method, "VUSK", 4) || nameIs(method, "BRUNIK", 5))
        return;
    if (nameIs(method, "DOWRIN", 5) || (faxeltToo && nameIs(method, "FAXELT", 5)))
        info.surfaceInfo.searchMethod = info.methodOptions.modes[1];
    else
        info.surfaceInfo.searchMethod = info.methodOptions.modes[0];
}

template <typename T>
bool flaggedBlock(CBinFile& file, int direction, int32_t& flag, std::unique_ptr<T>& block)
{
    if (!isReading(direction))
        flag = block ? 1 : 0;
    if (!file.transferValue(flag, direction))
        return false;
    if (flag == 0)
        return true;
    if (isReading(direction))
        block = std::make_unique<T>();
    return block->ReadWrite(file, direction) == 1;
}

}  // namespace

void CalcNode::fixUpOlderOptions(int32_t caseVersion)
{
    if (caseVersion < 63 && header.word(CALC_HEADER::isSimulation))
        takeSurfaceSearchFromModes(info, calcMethodName, true);
    // Versions at which TALVEC4 and RAVLIN changed the meaning of option slots.
    if (caseVersion < 68 && std::strcmp(calcMethodName, "TALVEC4") == 0)
        info.methodOptions.modes[0] = info.methodOptions.modes[1] = 0;
    if (caseVersion < 94) {
        if (std::strcmp(calcMethodName, "RAVLIN") == 0)
            info.methodOptions.modes[5] = 1;
        if (std::strcmp(calcMethodName, "TALVEC4") == 0)
            info.methodOptions.modes[5] = 0;
    }
}

int CalcNode::ReadWrite(CBinFile& file, int32_t blockOffset, int direction, int32_t caseVersion)
{
    const bool reading = isReading(direction);
    if (blockOffset > 0 && file.tell() != blockOffset && file.seek(blockOffset, CBinFile::begin) < 0)
        return 0;
    int16_t version = 9;
    int32_t objectId = id();
    if (!file.transferValue(version, direction) || !file.transferValue(objectId, direction) ||
        !file.transferValue(calculated, direction) ||
        !file.transferString(calcMethodName, sizeof calcMethodName, direction) ||
        !file.transferString(eventName, sizeof eventName, direction) || header.ReadWrite(file, direction) != 1)
        return 0;
    if (reading)
        setId(objectId);
    if ((!reading || version >= 2) && autoConnect.ReadWrite(file, direction) != 1)
        return 0;
    if (info.ReadWrite(file, direction) != 1)
        return 0;
    if (reading)
        fixUpOlderOptions(caseVersion);
    if (interactions.ReadWrite(file, direction) != 1 || !file.transferValue(verifyPositions, direction) ||
        !file.transferValue(selectedObjectId, direction) || !file.transferValue(storedWord, direction))
        return 0;
    if (!flaggedBlock(file, direction, damageProfileFlag, damageProfile_) ||
        !flaggedBlock(file, direction, momentumDamageFlag, momentumDamage_) ||
        !flaggedBlock(file, direction, momentumSceneFlag, momentumScene_) ||
        !flaggedBlock(file, direction, siteDrawingFlag, siteDrawing_))
        return 0;
    if (!reading || version >= 3) {
        if (!reading)
            damageStudioFlag = damageStudio_ ? 1 : 0;
        if (!file.transferValue(damageStudioFlag, direction))
            return 0;
        if (damageStudioFlag) {
            if (reading)
                damageStudio_ = std::make_unique<DamageStudioBlock>();
            if (damageStudio_->ReadWrite(file, direction, caseVersion) != 1)
                return 0;
        }
    }
    if (!reading || version >= 4) {
        if (!reading)
            collisionFlag = collisions_ ? 1 : 0;
        if (!file.transferValue(collisionFlag, direction))
            return 0;
        if (collisionFlag) {
            if (reading)
                collisions_ = std::make_unique<std::array<RPT_COLLISION_VEH, kResultObjectSlots>>();
            const int slots = reading && version == 4 ? 1 : kResultObjectSlots;
            for (int s = 0; s < slots; ++s)
                if ((*collisions_)[size_t(s)].ReadWrite(file, direction) != 1)
                    return 0;
        }
    }
    if (cameras.transfer(file, direction, caseVersion) != 1 || !report.ReadWrite(file, direction, caseVersion))
        return 0;
    if (reading) {
        vehicleData.removeAllNodes();
        humanData.removeAllNodes();
        variableList.removeAll();
    }
    if (!vehicleData.ReadWrite(file, direction) || !humanData.ReadWrite(file, direction) ||
        !variableList.ReadWrite(file, direction, this) ||
        !vehicleData.ReadWriteVariableLists(file, direction, this) ||
        !humanData.ReadWriteVariableLists(file, direction, this))
        return 0;
    if (reading && (calculated || damageProfileFlag || momentumDamageFlag || momentumSceneFlag || siteDrawingFlag ||
                    report.hasAnySection()))
        hasResults = 1;
    if (!reading || version >= 6) {
        bool present = damageStudioFlag != 0;
        if (!reading || version >= 7) {
            if (!reading)
                damageStudioListFlag = damageStudioLists_ ? 1 : 0;
            if (!file.transferValue(damageStudioListFlag, direction))
                return 0;
            present = damageStudioListFlag != 0;
        }
        if (present) {
            if (reading) {
                damageStudioLists_ = std::make_unique<DamageStudioLists>();
                damageStudioListFlag = 1;
            }
            if (!damageStudioLists_->ReadWrite(file, direction, id()))
                return 0;
        }
    }
    if (!reading || version >= 8) {
        if (!file.transferValue(needsRecalc, direction) || !file.transferString(dirtyReason, sizeof dirtyReason, direction))
            return 0;
    }
    if (!reading || version >= 9) {
        int32_t count = int32_t(signals.size());
        if (!file.transferValue(count, direction))
            return 0;
        if (reading) {
            if (count < 0 || int64_t(count) * 10 > file.bytesLeft())
                return 0;
            signals.assign(size_t(count), EventSignal());
        }
        for (EventSignal& s : signals)
            if (s.ReadWrite(file, direction) != 1)
                return 0;
    }
    return 1;
}

// ---- the legacy layout ----------------------------------------------------------------------

namespace {

// Stored capability words of an old header, by runs: stored words [from, to] go to header words
// starting at target.
struct WordRun {
    int from, to, target;
};

std::vector<WordRun> headerRuns(int32_t v, int32_t& bytes)
{
    if (v <= 43) {
        bytes = 308;
        return {{0, 21, 0}, {22, 47, 23}, {48, 48, 50}, {49, 51, 53}, {52, 58, 57}, {59, 61, 70}, {62, 71, 74},
                {72, 76, 85}};
    }
    if (v <= 46) {
        bytes = 312;
        return {{0, 21, 0}, {22, 47, 23}, {48, 48, 50}, {49, 49, 51}, {50, 52, 53}, {53, 59, 57}, {60, 62, 70},
                {63, 72, 74}, {73, 77, 85}};
    }
    if (v == 47) {
        bytes = 320;
        return {{0, 21, 0}, {22, 47, 23}, {48, 48, 50}, {49, 49, 51}, {50, 52, 53}, {53, 60, 57}, {62, 64, 70},
                {65, 74, 74}, {75, 79, 85}};
    }
    if (v == 48) {
        bytes = 332;
        return {{0, 48, 0}, {49, 49, 50}, {50, 50, 51}, {51, 62, 53}, {63, 64, 66}, {65, 67, 70}, {68, 77, 74},
                {78, 82, 85}};
    }
    if (v == 49) {
        bytes = 336;
        return {{0, 48, 0}, {49, 49, 50}, {50, 50, 51}, {51, 65, 53}, {66, 68, 70}, {69, 78, 74}, {79, 83, 85}};
    }
    bytes = 340;
    return {{0, 48, 0}, {49, 51, 50}, {52, 66, 53}, {67, 67, 70}, {68, 69, 71}, {70, 72, 74}, {73, 79, 77},
            {80, 84, 85}};
}

bool readRaw(CBinFile& file, void* to, int32_t n)
{
    return n == 0 || file.transfer(to, n, kTransferRead) != 0;
}

bool readOldHeader(CALC_HEADER& header, CBinFile& file, int32_t v)
{
    std::memset(header.words, 0, sizeof header.words);
    int16_t length = 0;
    if (!file.transferValue(length, kTransferRead))
        return false;
    if (v >= 55) {
        // The header's own image, never longer than the record.
        if (length < 0 || length > CALC_HEADER::kImageSize)
            return false;
        std::vector<char> image(size_t(length), 0);
        if (!readRaw(file, image.data(), length))
            return false;
        CALC_HEADER fresh;
        if (length > 0)
            std::memcpy(static_cast<void*>(&fresh), image.data(), size_t(length));
        if (fresh.numObjectEntries < 0 || fresh.numObjectEntries > CALC_HEADER::kMaxObjectEntries)
            return false;
        header = fresh;
        return true;
    }
    int32_t bytes = 0;
    std::vector<WordRun> runs = headerRuns(v, bytes);
    std::vector<int32_t> stored(size_t(bytes / 4));
    if (!readRaw(file, stored.data(), bytes))
        return false;
    for (const WordRun& run : runs)
        for (int w = run.from; w <= run.to; ++w)
            header.words[run.target + (w - run.from)] = stored[size_t(w)];
    int32_t entries = 0;
    if (!readRaw(file, header.methodText1, 31) || !readRaw(file, header.methodText2, 33) ||
        !readRaw(file, &entries, 4) || entries < 0 || entries > CALC_HEADER::kMaxObjectEntries ||
        !readRaw(file, header.objectEntries, int32_t(sizeof header.objectEntries)) ||
        !readRaw(file, &header.trailerWord, 4))
        return false;
    header.methodText1[30] = '\0';
    header.methodText2[32] = '\0';
    header.numObjectEntries = entries;
    return true;
}

bool readOldInfo(CALC_INFO& info, CBinFile& file, int32_t v)
{
    int16_t length = 0;
    if (!file.transferValue(length, kTransferRead))
        return false;
    const int32_t bytes = v <= 46 ? 736 : v <= 49 ? 792 : 840;
    std::vector<char> old(static_cast<size_t>(bytes));
    if (!readRaw(file, old.data(), bytes))
        return false;
    CALC_INFO fresh;
    std::memcpy(static_cast<void*>(&fresh), old.data(), 736);
    TorvexOptions& t = fresh.torvexOptions;
    auto word = [&old](int at) {
        int32_t w;
        std::memcpy(&w, old.data() + at, 4);
        return w;
    };
    char* torvex = reinterpret_cast<char*>(&t);
    if (v >= 47 && v <= 49) {
        t.useModel = word(736);
        t.param44 = word(740);
        t.searchMode = word(744);
        std::memcpy(&t.boxSize, old.data() + 748, 4);
        t.params28[0] = word(752);
        t.param80 = word(756);
        std::memcpy(t.modelText, old.data() + 760, 31);
    } else if (v >= 50) {
        std::memcpy(torvex + 4, old.data() + 736, 8);
        std::memcpy(torvex + 16, old.data() + 744, 32);
        std::memcpy(torvex + 52, old.data() + 776, 32);
        std::memcpy(t.modelText, old.data() + 808, 31);
    }
    t.modelText[30] = '\0';
    fresh.eventTitle[30] = '\0';
    if (fresh.numHumans < 0 || fresh.numHumans > CALC_INFO::kMaxHumans || fresh.numVehicles < 0 ||
        fresh.numVehicles > CALC_INFO::kMaxVehicles || fresh.numOthers < 0 || fresh.numOthers > CALC_INFO::kMaxOthers)
        return false;
    info = fresh;
    return true;
}

}  // namespace

int CalcNode::read(CBinFile& file, int32_t blockOffset, int32_t v)
{
    hasResults = 0;
    if (blockOffset > 0 && file.tell() != blockOffset && file.seek(blockOffset, CBinFile::begin) < 0)
        return 0;
    int32_t objectId = 0;
    if (!readRaw(file, &objectId, 4) || !readRaw(file, &calculated, 4) || !readRaw(file, calcMethodName, 31) ||
        !readRaw(file, eventName, 121))
        return 0;
    setId(objectId);
    calcMethodName[30] = '\0';
    eventName[120] = '\0';
    if (!readOldHeader(header, file, v) || !readOldInfo(info, file, v))
        return 0;
    if (header.word(CALC_HEADER::isSimulation))
        takeSurfaceSearchFromModes(info, calcMethodName, false);
    CalcMethodOptions& o = info.methodOptions;
    if (v < 41) {
        if (std::strcmp(calcMethodName, "MORDEX") == 0) {
            o.modes[1] = 5;
            const int32_t switches[] = {1, 1, 0, 0};
            std::copy(std::begin(switches), std::end(switches), o.switches);
            const float values[] = {0.17453293f, 0.1f, 0.5f, 1.0f, 0.1f, 0.1f, 0.15f, 0.15f, 0.15f};
            std::copy(std::begin(values), std::end(values), o.values);
        }
        if (std::strcmp(calcMethodName, "HOLVAN") == 0 || std::strcmp(calcMethodName, "KENFAL") == 0)
            o.values[0] = 0.55f;
    }
    // Version 20 carries an extra restraint record of its own mapping: such events are refused.
    if (v == 20)
        return 0;
    // Contacts: the interaction count (a stored length that does not fit it fails the block),
    // then the interactions as one raw area.
    int16_t countLength = 0;
    int32_t count = 0;
    if (!file.transferValue(countLength, kTransferRead) || countLength < 0 || countLength > 4 ||
        !readRaw(file, &count, countLength) || count < 0)
        return 0;
    interactions.clear();
    if (count > 0) {
        int32_t bytes = 0;
        const int64_t expected = int64_t(count) * int64_t(sizeof(ContactInteraction));
        if (!readRaw(file, &bytes, 4) || bytes != expected || expected > file.bytesLeft() ||
            !interactions.allocate(count))
            return 0;
        for (int32_t i = 0; i < count; ++i)
            if (!readRaw(file, &interactions.at(i), int32_t(sizeof(ContactInteraction))))
                return 0;
    }
    if (!readRaw(file, &verifyPositions, 4) || !readRaw(file, &selectedObjectId, 4) || !readRaw(file, &storedWord, 4))
        return 0;
    if (!readRaw(file, &damageProfileFlag, 4))
        return 0;
    if (damageProfileFlag) {
        damageProfile_ = std::make_unique<RPT_DAMAGE_PROFILE_DATA>();
        if (damageProfile_->readLegacy(file) != 1)
            return 0;
    }
    auto rawBlock = [&](int32_t& flag, auto& block) {
        using Block = typename std::remove_reference_t<decltype(block)>::element_type;
        if (!readRaw(file, &flag, 4))
            return false;
        if (!flag)
            return true;
        block = std::make_unique<Block>();
        return readRaw(file, block.get(), int32_t(sizeof(Block)));
    };
    if (!rawBlock(momentumDamageFlag, momentumDamage_) || !rawBlock(momentumSceneFlag, momentumScene_) ||
        !rawBlock(siteDrawingFlag, siteDrawing_))
        return 0;
    if (cameras.readRaw(file, v) != 1 || !report.readRaw(file, v) || !vehicleData.read(file) || !humanData.read(file))
        return 0;
    const bool ownList = variableList.read(file, this);
    const bool vehicleLists = vehicleData.readVariableLists(file, this);
    const bool humanLists = humanData.readVariableLists(file, this);
    if (!humanLists || !ownList || !vehicleLists)
        clearEventData();
    if (v <= 53) {
        if (std::strcmp(calcMethodName, "TALVEC4") == 0) {
            o.values[8] = gravity();
            for (int32_t i = 0; i < vehicleData.count(); ++i)
                for (float& mu : vehicleData.vehicleAt(i)->records.mesh.interVehicleMu)
                    if (mu == 0.55f && o.values[3] != 0.55f)
                        mu = o.values[3];
        }
        if (std::strcmp(calcMethodName, "RAVLIN") == 0)
            o.values[8] = gravity();
    }
    if (v < 68 && std::strcmp(calcMethodName, "TALVEC4") == 0)
        o.modes[0] = 0;
    info.torvexOptions.timeIntervalsApplied = 1;
    info.torvexOptions.modelVersion = 3;
    if (calculated || damageProfileFlag || momentumDamageFlag || momentumSceneFlag || siteDrawingFlag ||
        report.hasAnySection())
        hasResults = 1;
    return 1;
}
