#include "model/MaterialFile.h"
#include "platform/tests/CommaDecimalLocale.h"
#include "platform/tests/TempDir.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file as the installed material files are laid out: a 40-character label column.
std::string installedFile(bool withComments)
{
    const char* labels[14] = {"File Version", "Material Name", "Force Const", "Force Linear Coef",
                              "Force Quadratic Coef", "Force Cubic Coef", "Viscous Damping Coef", "Friction Coef",
                              "Unloading Force", "Bekker Const", "Kphi", "Kc", "Percentage Moisture",
                              "Percentage Clay"};
    const char* values[14] = {"4.0", "Gravel road", "10.5", "2000", "3", "4", "5", "0.7", "8", "9", "10", "11", "12", "13"};
    std::string text = "Environment material\n\nParameter Name\n=====\n\n";
    for (int i = 0; i < 14; ++i) {
        if (withComments && i % 5 == 2)
            text += "# a comment line\n";
        std::string label = labels[i];
        label.resize(40, ' ');
        text += label + "   " + values[i] + "\n";
    }
    return text;
}

struct Kind {
    const char* name;
    void (MaterialProperties::*init)();
    bool (*write)(const MaterialProperties&, const std::string&);
    bool (*read)(MaterialProperties&, const std::string&, char*, int);
};

const Kind kKinds[] = {
    {"combined", &MaterialProperties::initCombined, &MaterialFile::writeCombinedFile, &MaterialFile::readCombinedFile},
    {"environment", &MaterialProperties::initAsphalt, &MaterialFile::writeEnvironmentFile,
     &MaterialFile::readEnvironmentFile},
    {"human", &MaterialProperties::initHuman, &MaterialFile::writeHumanFile, &MaterialFile::readHumanVehicleFile},
    {"vehicle", &MaterialProperties::initVehicle, &MaterialFile::writeVehicleFile, &MaterialFile::readHumanVehicleFile},
};

}  // namespace

TEST(MaterialFile, WrittenFilesReadBack)
{
    TempDir dir;
    for (const Kind& kind : kKinds) {
        MaterialProperties written;
        (written.*kind.init)();
        written.setName("User material 7");
        written.value[4] = 0.125f;
        std::string path = dir.file(std::string(kind.name) + ".matl");
        ASSERT_TRUE(kind.write(written, path)) << kind.name;

        std::string text = fileText(path);
        EXPECT_EQ(text.compare(0, 3, "\n\n\n"), 0);
        EXPECT_NE(text.find("Parameter Name\t\t\t  pgm units\t   data\n"), std::string::npos);
        EXPECT_NE(text.find("User material 7\n"), std::string::npos);

        MaterialProperties read;
        char error[200] = "";
        ASSERT_TRUE(kind.read(read, path, error, sizeof error)) << kind.name << ": " << error;
        EXPECT_STREQ(read.name, "User material 7");
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(read.value[i], written.value[i], 1e-6 * std::max(1.0f, std::fabs(written.value[i])))
                << kind.name << " " << i;

        // Written again, the file is the same.
        ASSERT_TRUE(kind.write(read, path));
        EXPECT_EQ(fileText(path), text) << kind.name;
    }
}

TEST(MaterialFile, AnEmptyNameReadsBack)
{
    // The name is the rest of its line after the label column, which may hold nothing.
    TempDir dir;
    for (const Kind& kind : kKinds) {
        MaterialProperties written;
        (written.*kind.init)();
        written.setName("");
        std::string path = dir.file(std::string(kind.name) + "-unnamed.matl");
        ASSERT_TRUE(kind.write(written, path)) << kind.name;
        MaterialProperties read;
        char error[200] = "";
        ASSERT_TRUE(kind.read(read, path, error, sizeof error)) << kind.name << ": " << error;
        EXPECT_STREQ(read.name, "") << kind.name;
        EXPECT_FLOAT_EQ(read.value[1], written.value[1]) << kind.name;
    }
}

TEST(MaterialFile, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    CommaDecimalLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no decimal-comma locale can be built here";
    TempDir dir;
    std::string installed = dir.file("installed.matl");
    writeText(installed, installedFile(false));
    MaterialProperties m;
    char error[200] = "";
    ASSERT_TRUE(MaterialFile::readEnvironmentFile(m, installed, error, sizeof error)) << error;
    EXPECT_FLOAT_EQ(m.value[0], 10.5f);
    EXPECT_FLOAT_EQ(m.value[5], 0.7f);

    MaterialProperties written;
    written.initCombined();
    std::string path = dir.file("combined.matl");
    ASSERT_TRUE(MaterialFile::writeCombinedFile(written, path));
    std::string text = fileText(path);
    EXPECT_NE(text.find("491.399994\n"), std::string::npos) << text;
    EXPECT_NE(text.find("4.000000\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(",000000"), std::string::npos) << text;

    MaterialProperties read;
    ASSERT_TRUE(MaterialFile::readCombinedFile(read, path, error, sizeof error)) << error;
    EXPECT_FLOAT_EQ(read.value[1], 491.4f);
    EXPECT_FLOAT_EQ(read.value[4], 0.55f);
}

TEST(MaterialFile, InstalledLayoutAndComments)
{
    TempDir dir;
    std::string plain = dir.file("plain.matl");
    std::string commented = dir.file("commented.matl");
    writeText(plain, installedFile(false));
    writeText(commented, installedFile(true));

    MaterialProperties m;
    char error[200] = "";
    ASSERT_TRUE(MaterialFile::readEnvironmentFile(m, plain, error, sizeof error)) << error;
    EXPECT_STREQ(m.name, "Gravel road");
    EXPECT_FLOAT_EQ(m.value[0], 10.5f);
    EXPECT_FLOAT_EQ(m.value[11], 13.0f);

    MaterialProperties c;
    ASSERT_TRUE(MaterialFile::readEnvironmentFile(c, commented, error, sizeof error)) << error;
    EXPECT_FLOAT_EQ(c.value[11], 13.0f);
    ASSERT_TRUE(MaterialFile::readHumanVehicleFile(c, commented, error, sizeof error)) << error;

    // The combined reader takes a comment line as an item.
    MaterialProperties kept;
    kept.initCombined();
    EXPECT_FALSE(MaterialFile::readCombinedFile(kept, commented, error, sizeof error));
    EXPECT_EQ(std::string(error).rfind("Error encountered reading material file.\nExpected Force Const, got # a comment line", 0), 0u)
        << error;
    EXPECT_STREQ(kept.name, "Default Combined Material") << "a failed read leaves the record";
}

TEST(MaterialFile, ReadErrors)
{
    TempDir dir;
    std::string shortFile = dir.file("short.matl");
    std::string text = installedFile(false);
    size_t third = 0;
    for (int line = 0; line < 7; ++line)
        third = text.find('\n', third) + 1;
    writeText(shortFile, text.substr(0, third));

    char error[200];
    MaterialProperties m;
    EXPECT_FALSE(MaterialFile::readEnvironmentFile(m, shortFile, error, sizeof error));
    EXPECT_STREQ(error, "Error encountered reading material file.\nExpected Force Const, got ");

    std::string badNumber = text;
    badNumber.replace(badNumber.find("2000"), 4, "abcd");
    writeText(shortFile, badNumber);
    EXPECT_FALSE(MaterialFile::readEnvironmentFile(m, shortFile, error, sizeof error));
    EXPECT_NE(std::string(error).find("Expected Force Linear, got Force Linear Coef"), std::string::npos) << error;

    std::string missing = dir.file("none.matl");
    EXPECT_FALSE(MaterialFile::readCombinedFile(m, missing, error, sizeof error));
    EXPECT_EQ(std::string(error), "Unable to open material file: " + missing + " for reading.");
    char tiny[12];
    EXPECT_FALSE(MaterialFile::readCombinedFile(m, missing, tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "Unable to o");
}

TEST(MaterialFile, WriteFailuresAreReported)
{
    TempDir dir;
    std::string path = dir.file("keep.matl");
    MaterialProperties m;
    m.initVehicle();
    ASSERT_TRUE(MaterialFile::writeVehicleFile(m, path));
    std::string before = fileText(path);
    EXPECT_FALSE(MaterialFile::writeVehicleFile(m, dir.file("missing/keep.matl")));
    EXPECT_EQ(fileText(path), before);
}
