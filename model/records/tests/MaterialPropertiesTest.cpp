/*
 * Checks the four sets of default material values, the stored form of a material and the
 * 30-character limit on its name. The default tests call an init method on a new record and
 * compare the name and all twelve values. The transfer test writes to a CBinFile in memory,
 * reopens the same bytes for reading, and then repeats the read on shortened copies.
 */
#include "foundation/CBinFile.h"
#include "model/records/MaterialProperties.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(MaterialProperties, DefaultsByKind)
{
    struct Case {
        void (MaterialProperties::*init)();
        const char* name;
        float values[12];
    } cases[] = {
        {&MaterialProperties::initCombined, "Default Combined Material",
         {0, 491.4f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 5.0f, 370.0f, 4.0f, 0.5f, -999.9f}},
        {&MaterialProperties::initHuman, "Default Human Material",
         {0, 982.8f, -18.0f, -3.4f, 0.5f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f}},
        {&MaterialProperties::initVehicle, "Default Vehicle Material",
         {0, 982.8f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f}},
        {&MaterialProperties::initAsphalt, "Asphalt", {5000.0f, 50000.0f, 1000.0f, 1000.0f, 0, 1.0f, 1000000.0f, 0, 0, 0, 0, 0}},
    };
    // A new record already holds the human defaults, so each init method has to replace the values
    // it starts with.
    for (const Case& c : cases) {
        MaterialProperties m;
        (m.*c.init)();
        EXPECT_STREQ(m.name, c.name);
        for (int i = 0; i < 12; ++i)
            EXPECT_FLOAT_EQ(m.value[i], c.values[i]) << c.name << " " << i;
    }
}

TEST(MaterialProperties, BinaryTransferRoundTrip)
{
    MaterialProperties m;
    m.initCombined();
    m.setName(std::string(35, 'n'));
    EXPECT_EQ(std::strlen(m.name), 30u);

    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(m.transfer(file, kTransferWrite));
    const std::vector<char> bytes = file.memory();
    // The parts are a two-byte version, a four-byte word ahead of the name, its 30 characters
    // without a terminator, and twelve floats (48 bytes).
    ASSERT_EQ(bytes.size(), 2u + 4 + 30 + 48);
    int16_t version;
    std::memcpy(&version, bytes.data(), 2);
    EXPECT_EQ(version, 1);

    file.openMemory(bytes);
    MaterialProperties back;
    ASSERT_TRUE(back.transfer(file, kTransferRead));
    EXPECT_EQ(std::string(back.name), std::string(30, 'n'));
    EXPECT_EQ(std::memcmp(back.value, m.value, sizeof m.value), 0);

    // A short record fails.
    for (size_t cut : {size_t(0), size_t(1), size_t(5), size_t(20), bytes.size() - 1}) {
        // The cuts fall before the version, inside it, inside the word ahead of the name, inside
        // the name, and one byte before the end of the last value.
        file.openMemory(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        MaterialProperties shortRead;
        EXPECT_FALSE(shortRead.transfer(file, kTransferRead)) << cut;
    }

    // Assignment copies at most 30 characters of the name.
    MaterialProperties source;
    // The whole array is filled, leaving no terminator, so the assignment has to stop by count and
    // end the text itself.
    std::memset(source.name, 'x', sizeof source.name);
    source.value[3] = 7;
    MaterialProperties target;
    target = source;
    EXPECT_EQ(std::string(target.name), std::string(30, 'x'));
    EXPECT_FLOAT_EQ(target.value[3], 7);
}

TEST(MaterialProperties, NewRecordHoldsTheHumanDefaults)
{
    MaterialProperties m;
    MaterialProperties human;
    human.initHuman();
    // Comparing whole records also covers the bytes behind the name's terminator, which must match
    // as well.
    EXPECT_EQ(std::memcmp(&m, &human, sizeof m), 0);
}
