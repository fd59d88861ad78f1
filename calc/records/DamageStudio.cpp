#include "calc/records/DamageStudio.h"

#include "calc/records/CalcInfo.h"
#include "foundation/RecordIo.h"
#include "foundation/Resources.h"

#include <cstring>

const char* const kDamageStudioCameraKeys[8] = {"Front", "Right", "Back",    "Left",
                                               "Top",   "Bottom", "Oblique", "UnnamedCamera"};

DamageStudioCollisionSet::DamageStudioCollisionSet()
{
    reset(false);
}

void DamageStudioCollisionSet::reset(bool active)
{
    words[0] = active ? 1 : 0;
    words[1] = 0;
    words[2] = -1;
    words[3] = 0;
    collisions.numCollisions = 0;
    for (int i = 0; i < RPT_COLLISION_VEH::kMaxCollisions; ++i)
        collisions.resetCollision(i, true);
}

DamageStudioRecord::DamageStudioRecord() : flag(0), word27620(0)
{
    std::memset(shortTexts, 0, sizeof shortTexts);
    std::memset(longTexts, 0, sizeof longTexts);
    std::memset(text, 0, sizeof text);
    for (int i = 0; i < kCameraSets; ++i) {
        std::string name = languageText(kDamageStudioCameraKeys[i]);
        copyRecordText(cameras[i].camera(0).name, name.c_str(), sizeof cameras[i].camera(0).name);
    }
    collisionSets[0].reset(true);
}

int DamageStudioRecord::ReadWrite(CBinFile& file, int direction, int fileVersion)
{
    RecordIo io(file, direction);
    int16_t version = io.version(3);
    io.word(&flag).word(&word27620).text(text, sizeof text);
    for (auto& set : cameras)
        io.then([&] { return set.transfer(file, direction, fileVersion); });
    for (int i = 0; i < kTextPairs; ++i)
        io.text(shortTexts[i], sizeof shortTexts[i]).text(longTexts[i], sizeof longTexts[i]);
    for (auto& set : collisionSets) {
        io.words(set.words, 4);
        if (version >= 3)
            io.then([&] { return set.collisions.ReadWrite(file, direction); });
    }
    return io.result();
}

DamageStudioBlock::DamageStudioBlock() : records_(new DamageStudioRecord[kRecords]) {}

DamageStudioBlock& DamageStudioBlock::operator=(const DamageStudioBlock& other)
{
    count = other.count;
    return *this;
}

void DamageStudioBlock::reset()
{
    count = 0;
    for (int i = 0; i < kRecords; ++i)
        records_[static_cast<size_t>(i)].collisionSets[0].reset(true);
}

int DamageStudioBlock::ReadWrite(CBinFile& file, int direction, int fileVersion)
{
    RecordIo io(file, direction);
    int16_t version = io.version(2);
    if (version >= 2)
        io.count(count, 0, kRecords);
    for (int i = 0; i < kRecords; ++i)
        io.then([&] { return records_[static_cast<size_t>(i)].ReadWrite(file, direction, fileVersion); });
    return io.result();
}
