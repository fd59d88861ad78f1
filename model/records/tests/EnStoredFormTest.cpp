// The stored forms of the terrain, sky and physical records and of the information block, laid
// out field by field from their tables: every field of the image lands at its place in the
// stream, and older record versions read what they hold and keep the defaults of the rest.
#include "model/records/EnInfo.h"

#include "foundation/CBinFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One stored field: its place in the record's image; texts are stored as length and bytes.
struct Field {
    int offset;
    int size;
    bool text;
};

std::vector<Field> terrainFields(int version)
{
    std::vector<Field> f = {{0, 4, false},    {4, 201, true},   {205, 201, true}, {408, 4, false},
                            {412, 4, false},  {416, 4, false},  {432, 201, true}, {633, 201, true},
                            {836, 4, false},  {840, 4, false},  {848, 4, false},  {844, 4, false},
                            {852, 4, false},  {856, 4, false}};
    for (int i = 0; i < 5; ++i) {
        if (i < 4)
            f.push_back({860 + 4 * i, 4, false});
        f.push_back({876 + 4 * i, 4, false});
        f.push_back({896 + 201 * i, 201, true});
    }
    f.push_back({1904, 4, false});
    f.push_back({1912, 4, false});
    if (version >= 2)
        f.push_back({1916, 4, false});
    if (version >= 4)
        f.push_back({1908, 4, false});
    if (version >= 5) {
        f.push_back({420, 4, false});
        f.push_back({424, 4, false});
        f.push_back({428, 4, false});
    }
    return f;
}

std::vector<Field> skyFields(int version)
{
    std::vector<Field> f = {{0, 12, false},  {12, 12, false},  {24, 12, false},  {36, 12, false},
                            {48, 4, false},  {52, 4, false},   {56, 4, false},   {60, 201, true},
                            {261, 201, true}};
    for (int at = 464; at <= 492; at += 4)
        f.push_back({at, 4, false});
    for (int at = 496; at <= 532; at += 12)
        f.push_back({at, 12, false});
    f.push_back({544, 4, false});
    for (int i = 0; i < 5; ++i) {
        f.push_back({548 + 4 * i, 4, false});
        f.push_back({568 + 4 * i, 4, false});
        f.push_back({588 + 201 * i, 201, true});
    }
    if (version >= 2)
        f.push_back({1596, 4, false});
    return f;
}

// Fills every listed field of an image with a value of its own: numbers get bytes derived from
// their offset, texts a short text naming the offset.
void fillFields(char* image, const std::vector<Field>& fields)
{
    for (const Field& field : fields) {
        if (field.text) {
            std::string text = "text at " + std::to_string(field.offset);
            std::memset(image + field.offset, 0, static_cast<size_t>(field.size));
            std::memcpy(image + field.offset, text.c_str(), text.size());
        } else {
            for (int i = 0; i < field.size; ++i)
                image[field.offset + i] = static_cast<char>((field.offset * 7 + i * 13 + 1) & 0x7f);
        }
    }
}

// The stream the table gives for an image: the int16 version, then each field in order.
std::vector<char> expectedStream(const char* image, int16_t version, const std::vector<Field>& fields)
{
    std::vector<char> out(reinterpret_cast<const char*>(&version), reinterpret_cast<const char*>(&version) + 2);
    for (const Field& field : fields) {
        if (field.text) {
            int32_t length = static_cast<int32_t>(strnlen(image + field.offset, static_cast<size_t>(field.size)));
            out.insert(out.end(), reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
            out.insert(out.end(), image + field.offset, image + field.offset + length);
        } else {
            out.insert(out.end(), image + field.offset, image + field.offset + field.size);
        }
    }
    return out;
}

template <typename Record>
std::vector<char> written(Record& record)
{
    CBinFile out;
    out.openMemory();
    EXPECT_EQ(record.transfer(out, kTransferWrite), 1);
    return out.memory();
}

template <typename Record>
void checkStoredForm(const std::vector<Field>& fields, int16_t version)
{
    Record record;
    char* image = reinterpret_cast<char*>(&record);
    fillFields(image, fields);
    std::vector<char> stream = written(record);
    EXPECT_EQ(stream, expectedStream(image, version, fields));

    CBinFile in;
    in.openMemory(stream);
    Record back;
    ASSERT_EQ(back.transfer(in, kTransferRead), 1);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof(Record)), 0);
}

// An older record version: the stream holds only its fields; the others keep their defaults.
template <typename Record>
void checkOlderVersion(const std::vector<Field>& fields, int16_t version)
{
    SCOPED_TRACE(version);
    Record source;
    char* image = reinterpret_cast<char*>(&source);
    fillFields(image, fields);
    std::vector<char> stream = expectedStream(image, version, fields);
    stream.push_back('!');  // what follows the record stays unread

    CBinFile in;
    in.openMemory(stream);
    Record back;
    ASSERT_EQ(back.transfer(in, kTransferRead), 1);
    EXPECT_EQ(in.bytesLeft(), 1);
    Record expected;
    for (const Field& field : fields)
        std::memcpy(reinterpret_cast<char*>(&expected) + field.offset, image + field.offset,
                    static_cast<size_t>(field.size));
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof(Record)), 0);
}

template <typename T>
void append(std::vector<char>& out, const T& value)
{
    out.insert(out.end(), reinterpret_cast<const char*>(&value), reinterpret_cast<const char*>(&value) + sizeof(T));
}

}  // namespace

TEST(EnStoredForm, TerrainRecordFieldsInTheirOrder)
{
    checkStoredForm<EnTerrain>(terrainFields(5), 5);
    for (int16_t version : {1, 2, 3, 4})
        checkOlderVersion<EnTerrain>(terrainFields(version), version);
}

TEST(EnStoredForm, SkyRecordFieldsInTheirOrder)
{
    checkStoredForm<EnSky>(skyFields(2), 2);
    checkOlderVersion<EnSky>(skyFields(1), 1);
}

TEST(EnStoredForm, PhysicalRecordIsVersionAndSixFloats)
{
    EnPhysical physical;
    const float values[6] = {0.5f, 12, 1.25f, 14.7f, 77, 386.4f};
    std::memcpy(&physical, values, sizeof(values));
    std::vector<char> expected;
    append<int16_t>(expected, 1);
    for (float v : values)
        append(expected, v);
    EXPECT_EQ(written(physical), expected);
}

TEST(EnStoredForm, RecordDefaultsAtTheirOffsets)
{
    struct Value {
        int offset;
        float value;
    };
    auto floatAt = [](const void* image, int offset) {
        float v = 0;
        std::memcpy(&v, static_cast<const char*>(image) + offset, 4);
        return v;
    };
    auto intAt = [](const void* image, int offset) {
        int32_t v = 0;
        std::memcpy(&v, static_cast<const char*>(image) + offset, 4);
        return v;
    };
    EnInfo info;
    EnInfoImage image = info.image();
    const char* raw = reinterpret_cast<const char*>(&image);
    EXPECT_STREQ(raw + 100, "Untitled Environment");
    EXPECT_STREQ(raw + 131, "06/21/2010");
    EXPECT_STREQ(raw + 162, "1200");
    EXPECT_STREQ(raw + 193, "");
    const Value floats[] = {
        {96, 0},       {224, 0},           {228, 0},      {232, 0},      {236, -1},
        // legacy sky: ambient, three zero values, sky colour, second colour, visibility
        {1492, 0.6f},  {1496, 0},          {1500, 0},     {1504, 0},     {1508, 0.07f},
        {1512, 0.54f}, {1516, 0.84f},      {1520, 0.5f},  {1524, 0.5f},  {1528, 0.5f},
        {1532, 60000}, {1536, 0},          {1540, 0},     {1544, 14.695316f}, {1548, 68},
        {1552, 386.4f},
        // terrain: scale, aerial origin, aerial bounds
        {1756 + 416, 1}, {1756 + 420, 0},  {1756 + 840, -1200}, {1756 + 844, -1200},
        {1756 + 848, 1200}, {1756 + 852, 1200},
        // sky: colour 1, sky colour, ambient intensity, dome rotation, visibility, colour 8
        {3676, 0},     {3676 + 12, 0.07f}, {3676 + 16, 0.54f}, {3676 + 20, 0.84f},
        {3676 + 52, 0.4f}, {3676 + 484, 0}, {3676 + 492, 1200}, {3676 + 540, 0},
        // physical data
        {5276, 0},     {5280, 0},          {5284, 0},     {5288, 14.695316f}, {5292, 68}, {5296, 386.4f},
        {5396, 0},
        // ground corners
        {5416, -1200}, {5420, -1200},      {5424, 1200},  {5428, -1200}, {5432, -1200},
        {5436, 1200},  {5440, 1200},       {5444, 1200}};
    for (const Value& v : floats)
        EXPECT_FLOAT_EQ(floatAt(raw, v.offset), v.value) << "at " << v.offset;
    struct IntValue {
        int offset;
        int32_t value;
    };
    const IntValue ints[] = {
        // file references: type index, changed, geometry flag
        {240 + 200, 0},  {240 + 204, 0},  {240 + 208, 1}, {656 + 200, 8}, {656 + 208, 0},
        {1072 + 200, 10}, {1072 + 208, 0},
        {1488, 0},       // legacy fog type
        {1556, 0},       {1560, 0},  {1564, 0}, {1568, 0}, {1572, 0},  // calculation data counts
        {1756, 0},       {1756 + 408, 0}, {1756 + 412, 0}, {1756 + 836, 0},
        {1756 + 856, 2},  // default surface type: road
        {1756 + 1904, 0}, {3676 + 48, 0}, {3676 + 56, 0}, {3676 + 464, 0}, {3676 + 468, 0},
        {3676 + 488, 0}, {3676 + 1596, 0}, {5400, 0}};
    for (const IntValue& v : ints)
        EXPECT_EQ(intAt(raw, v.offset), v.value) << "at " << v.offset;
    EXPECT_EQ(raw[240 + 212], 0);
    EXPECT_EQ(raw[1072 + 212], 0);
    for (int offset : {240, 240 + 213, 1756 + 4, 1756 + 432, 1756 + 896, 3676 + 60, 3676 + 261, 3676 + 588, 5300})
        EXPECT_EQ(raw[offset], '\0') << "at " << offset;
}

TEST(EnStoredForm, InformationBlockItemsInTheirOrder)
{
    EnInfo info;
    std::strcpy(info.location.name, "Oak Crossing");
    std::strcpy(info.location.latitude, "41.1N");
    info.location.gmtOffset = -6;
    std::strcpy(info.spare, "never stored");
    info.northAngle = 0.3f;
    info.sun[0] = 0.6f;
    std::strcpy(info.geometryFile.path, "terrain.iv");
    info.backgroundFile.enabled = 1;
    info.textureFile.changed = 1;
    info.corners[3] = -999;
    info.legacySky.fogType = 3;
    info.calcData.windSpeed = 11;
    info.calcData.zonePatches = 1;
    EnSurfacePatch patch{};
    patch.surfaceType = 3;
    info.patches.merged = {patch};
    info.patches.zoneCount = 1;
    std::strcpy(info.secondLocation.name, "Elsewhere");
    info.secondLocation.gmtOffset = 3.5f;

    CBinFile out;
    out.openMemory();
    info.write(out);
    const std::vector<char>& stream = out.memory();

    EnInfoImage image = info.image();
    const char* raw = reinterpret_cast<const char*>(&image);
    std::vector<char> expected;
    const Field rawItems[] = {{0, 100, false},    {100, 31, false},   {131, 31, false},  {162, 31, false},
                              {224, 4, false},    {228, 12, false},   {240, 416, false}, {656, 416, false},
                              {1072, 416, false}, {5416, 32, false},  {1488, 48, false}, {1536, 164, false}};
    for (const Field& item : rawItems)
        expected.insert(expected.end(), raw + item.offset, raw + item.offset + item.size);
    // Patch counts: zone, road, total, curb, water; then the merged array.
    for (int32_t count : {1, 0, 1, 0, 0})
        append(expected, count);
    expected.insert(expected.end(), reinterpret_cast<const char*>(&patch),
                    reinterpret_cast<const char*>(&patch) + sizeof(patch));
    std::vector<char> terrain = written(info.terrain);
    std::vector<char> sky = written(info.sky);
    std::vector<char> physical = written(info.physical);
    expected.insert(expected.end(), terrain.begin(), terrain.end());
    expected.insert(expected.end(), sky.begin(), sky.end());
    expected.insert(expected.end(), physical.begin(), physical.end());
    ASSERT_EQ(physical.size(), 26u);
    // Second location: three texts and the offset.
    append<int32_t>(expected, 9);
    expected.insert(expected.end(), info.secondLocation.name, info.secondLocation.name + 9);
    append<int32_t>(expected, 0);
    append<int32_t>(expected, 0);
    append(expected, 3.5f);
    ASSERT_LT(expected.size(), stream.size());
    EXPECT_EQ(std::vector<char>(stream.begin(), stream.begin() + static_cast<long>(expected.size())), expected);
    // The spare text is copied with the record and never stored.
    EXPECT_EQ(std::string(stream.begin(), stream.end()).find("never stored"), std::string::npos);
}
