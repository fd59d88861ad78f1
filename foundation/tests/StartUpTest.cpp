/*
 * Exercises the start-up of the shared tables: finding the root folder, reading the headers,
 * language and units files below it, converting units, setting environment variables and naming
 * the user's files. Most tests call startUp() on a local Resources and then steer it through the
 * process-wide theConfiguration(), which is read only after a start-up has succeeded. Tests that
 * need altered files work on a copy of the shipped root in a scratch folder, reached through the
 * profile file or setRootFolder(). Messages go to a recorder, so a failure is judged by both its
 * status and its text.
 */
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/PathMapping.h"
#include "platform/ShellFolders.h"
#include "platform/tests/SharedFolderCopy.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every test runs with a home folder of its own and puts back the variables the start-up sets.
class StartUp : public ::testing::Test {
protected:
    StartUp()
    {
        // Start with these unset, so that a value inherited from the shell that runs the tests
        // cannot pass for one set by startUp().
        for (const char* name : {"SO_DRAGGER_DIR", "QELSYSFILES", "OIV_OLD_ERROR_HANDLER", "COIN_NO_SOTYPE_DYNLOAD"})
            home.env.unset(name);
    }

    void writeProfileRoot(const std::string& root)
    {
        // The root is written exactly as given, with no separator added or changed, because
        // RootFolderRules tests how different spellings are read.
        writeTextFile(platform::mapWindowsPath("C:\\qel.ini"), "[QELFiles]\nQELRoot=" + root + "\n");
    }

    // A copy of the shipped root folder in a temporary folder.
    std::string copyShippedRoot()
    {
        // The same folder is used on each call, so a caller that copies repeatedly has to remove
        // it in between. The returned path ends in a separator, as rootFolder() does, and callers
        // append to it directly.
        std::string copy = scratch.path() + "/root";
        copySharedFolder(platform::shippedRootFolder(), copy);
        return copy + "/";
    }

    IsolatedHome home;
    TempDir scratch;
    MessageRecorder recorder;
};

int unitType(const Resources& table, const char* name)
{
    // An ASSERT macro cannot be used in a function that returns a value. An unknown name is
    // therefore recorded as a failure and its negative index still goes back to the caller.
    int index = table.unitTypeIndex(name);
    EXPECT_GE(index, 0) << name;
    return index;
}

}  // namespace

TEST_F(StartUp, LoadsTheShippedFiles)
{
    Resources table;
    ASSERT_EQ(table.startUp(), kStartUpOk) << recorder.lastText();
    EXPECT_TRUE(recorder.shown().empty());
    EXPECT_EQ(table.rootFolder(), platform::shippedRootFolder());
    EXPECT_EQ(applicationRootFolder(), table.rootFolder());
    ASSERT_NE(theConfiguration(), nullptr);
    EXPECT_EQ(theConfiguration()->unitSystem, 0);

    // U.S. units.
    int length = unitType(table, "UNIT_LENGTH");
    EXPECT_EQ(table.displayUnitName(length), "ft");
    // The last argument gives the direction: 1 converts from program to display units, 0 the other
    // way. Here 24 inches become 2 feet.
    EXPECT_FLOAT_EQ(table.convertUnits(length, 24.0f, 1), 2.0f);
    EXPECT_EQ(table.displayUnitName(unitType(table, "UNIT_NONE")), "*");

    // Methods report negative error codes; a located error names its error e as -e.
    int32_t type = -1;
    // The type starts at -1 so that the 1 expected below must have been written by this call.
    EXPECT_EQ(table.errorText(-3, type).find("Unknown error"), std::string::npos);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(table.errorText(3, type), "Unknown error (3)") << "positive codes are not in the shipped table";

    // S.I. units after a change of the unit system.
    theConfiguration()->unitSystem = 1;
    // Assigning the field directly leaves the loading to the test: first the file, then the
    // factors that depend on its unit names. setUnitSystem(), tested further down, needs neither
    // call.
    ASSERT_TRUE(table.loadUnitsFile());
    table.computeConversionFactors();
    // The g unit depends on gravity, so it is pinned: 772.8 / 386.4 gives the 2 g expected below.
    FixedGravity gravity(386.4f);
    // The program values are in inches, pounds and seconds. For velocity, 100 in/s * 0.0254 * 3.6
    // = 9.144 km/h. Temperature needs an offset as well as a factor: (212 - 32) * 5 / 9 = 100.
    struct Case {
        const char* type;
        const char* unit;
        float program;
        float display;
    } cases[] = {
        {"UNIT_LENGTH", "m", 1.0f, 0.0254f},
        {"UNIT_SMALL_LENGTH", "mm", 1.0f, 25.4f},
        {"UNIT_VELOCITY", "km/h", 100.0f, 9.144f},
        {"UNIT_ACCELERATION", "g", 772.8f, 2.0f},
        {"UNIT_FORCE", "N", 1.0f, 4.4482216f},
        {"UNIT_MASS", "kg", 1.0f, 175.12684f},
        {"UNIT_ANGLE", "deg", 3.14159265f, 180.0f},
        {"UNIT_TEMPERATURE", "Celsius", 212.0f, 100.0f},
        {"UNIT_INERTIA", "kg*m2", 1.0f, 0.11298483f},
        {"UNIT_SMALL_TIME", "msec", 0.5f, 500.0f},
        {"UNIT_FRICTION", "*", 0.7f, 0.7f},
    };
    // Each value is converted both ways. The tolerance is relative, since one fixed size could not
    // suit both 0.0254 and 500; an expected value of 0 would leave no tolerance at all.
    for (const Case& c : cases) {
        int type = unitType(table, c.type);
        EXPECT_EQ(table.displayUnitName(type), c.unit) << c.type;
        EXPECT_NEAR(table.convertUnits(type, c.program, 1), c.display, std::fabs(c.display) * 1e-5) << c.type;
        EXPECT_NEAR(table.convertUnits(type, c.display, 0), c.program, std::fabs(c.program) * 1e-5) << c.type;
    }
}

TEST_F(StartUp, EveryUnitTypeHasAProgramUnitAndAFactorInEveryUnitSystem)
{
    Resources table;
    ASSERT_EQ(table.startUp(), kStartUpOk);
    for (int system : {0, 1, 2}) {
        std::string file = Resources::unitsFileName(system);
        ASSERT_TRUE(table.loadUnitsFile(table.sysFolder() + file)) << file;
        table.computeConversionFactors();
        for (int type = 0; type < table.unitTypeCount(); ++type) {
            std::string name = table.unitTypeNames()[type];
            std::string program = table.programUnitName(type);
            std::string display = table.displayUnitName(type);
            EXPECT_FALSE(program.empty()) << name;
            EXPECT_FALSE(display.empty()) << file << " " << name;
            // A differing pair needs a Convert entry, unless it converts by a formula.
            if (program != display && program != "*" && display != "*") {
                EXPECT_NE(table.conversionFactorOf(type), 1.0f) << file << " " << name << " " << program << " -> "
                                                                << display;
            }
        }
    }
}

TEST_F(StartUp, AChangeOfUnitSystemReloadsTheUnits)
{
    Resources table;
    ASSERT_EQ(table.startUp(), kStartUpOk);
    int length = unitType(table, "UNIT_LENGTH");
    // Nothing is called on the table here: changing the configuration must by itself reload the
    // units and recompute the factors.
    theConfiguration()->setUnitSystem(1);
    EXPECT_EQ(table.displayUnitName(length), "m");
    EXPECT_FLOAT_EQ(table.convertUnits(length, 1.0f, 1), 0.0254f);
    theConfiguration()->setUnitSystem(0);
    EXPECT_EQ(table.displayUnitName(length), "ft");

    // A units file that fails shows its message; what was read stays and the program goes on.
    std::string root = copyShippedRoot();
    // The second line names an unknown type and ends the reading. Length is already mm by then,
    // while the third line is not applied, so small length still shows in instead of ft.
    writeTextFile(root + "SupportFiles/sys/units.custom", "UNIT_LENGTH mm\nUNIT_NOTHING m\nUNIT_SMALL_LENGTH ft\n");
    table.setRootFolder(root);
    theConfiguration()->setUnitSystem(2);
    EXPECT_EQ(recorder.lastText(), "Bad Type name UNIT_NOTHING: Unit file corrupted!");
    EXPECT_EQ(table.displayUnitName(length), "mm");
    // The factors are computed even after the failed load, so they agree with the unit names that
    // were read: 1 in gives 25.4 mm.
    EXPECT_FLOAT_EQ(table.convertUnits(length, 1.0f, 1), 25.4f);
    EXPECT_EQ(table.displayUnitName(unitType(table, "UNIT_SMALL_LENGTH")), "in");
}

TEST_F(StartUp, SetsTheSceneGraphVariables)
{
    // A dragger folder chosen by the user is kept, while the two switches are forced from 0 to 1.
    home.env.set("SO_DRAGGER_DIR", "/users/own/draggers");
    home.env.set("OIV_OLD_ERROR_HANDLER", "0");
    home.env.set("COIN_NO_SOTYPE_DYNLOAD", "0");
    Resources table;
    ASSERT_EQ(table.startUp(), kStartUpOk);
    EXPECT_EQ(platform::getEnv("SO_DRAGGER_DIR"), "/users/own/draggers");
    EXPECT_EQ(platform::getEnv("QELSYSFILES"), table.rootFolder() + "SupportFiles/sys/");
    EXPECT_EQ(platform::getEnv("OIV_OLD_ERROR_HANDLER"), "1");
    EXPECT_EQ(platform::getEnv("COIN_NO_SOTYPE_DYNLOAD"), "1");
}

TEST_F(StartUp, RootFolderRules)
{
    Resources table;
    // Nothing set: the shipped root.
    table.findRootFolder();
    EXPECT_EQ(table.rootFolder(), platform::shippedRootFolder());

    // The common documents folder, once it holds the language file.
    std::string documents = platform::shellFolder(platform::ShellFolder::CommonDocuments);
    // An empty file is enough, because the folder is chosen by the file's presence and not by its
    // content.
    writeTextFile(documents + "/VRK/QEL/SupportFiles/sys/language.rsc", "");
    table.findRootFolder();
    EXPECT_EQ(table.rootFolder(), documents + "/VRK/QEL/");

    // The profile entry wins, with or without its final separator, in either spelling.
    for (const std::string& value : {std::string("/data/qel"), std::string("/data/qel/"), std::string("\\data\\qel\\")}) {
        writeProfileRoot(value);
        table.findRootFolder();
        EXPECT_EQ(table.rootFolder(), "/data/qel/") << value;
    }
}

TEST_F(StartUp, FailsWithStatusOneOnAMissingOrBrokenFile)
{
    struct Case {
        const char* name;
        const char* file;     // removed or replaced
        // Null and an empty string are different cases: null removes the file, while "" leaves an
        // empty one that fails with its own message. The text carries no length, so binary content
        // must not contain a zero byte.
        const char* content;  // null: removed
        std::string expected; // part of the one message shown
    } cases[] = {
        {"units.h missing", "units.h", nullptr, "units.h"},
        {"ErrorRet.h missing", "ErrorRet.h", nullptr, "ErrorRet.h"},
        {"language file missing", "language.rsc", nullptr, "Language Resource File (Language.rsc) not found."},
        {"language file broken", "language.rsc", "Label A\n\t\"a\"\nLabel A\n\t\"b\"\n", "Duplicate Program Label 'A'"},
        {"language file empty", "language.rsc", "", "Error in file 'language.rsc':\nThe file holds no entries"},
        {"language file binary", "language.rsc", "\x7f" "ELF\x02\x01\x01\x03\x01\x02",
         "Error in file 'language.rsc':\nNot a text file: binary data on line no. 1"},
        {"units file missing", "units.us", nullptr, "ERROR: Could not find Units file "},
        {"units file broken", "units.us", "UNIT_LENGTH ft\nUNIT_SIZE in\n", "Bad Type name UNIT_SIZE"},
    };
    for (const Case& c : cases) {
        std::string root = copyShippedRoot();
        std::string path = root + "SupportFiles/sys/" + c.file;
        if (c.content)
            writeTextFile(path, c.content);
        else
            fs::remove(path);
        // A language file that would fail too, so a read of it would show.
        if (std::string(c.file) == "units.h" || std::string(c.file) == "ErrorRet.h")
            writeTextFile(root + "SupportFiles/sys/language.rsc", "bogus line\n");
        // startUp() finds the altered copy by itself through the profile entry, so the whole path
        // from root folder to message is tested.
        writeProfileRoot(root);

        recorder.clear();
        Resources table;
        EXPECT_EQ(table.startUp(), kStartUpFailed) << c.name;
        EXPECT_EQ(table.rootFolder(), root);
        // Exactly one message proves that the start-up stopped at the first bad file. In the two
        // header cases the language file is broken as well, and reading on would show a second
        // message.
        ASSERT_EQ(recorder.shown().size(), 1u) << c.name;
        EXPECT_NE(recorder.lastText().find(c.expected), std::string::npos) << c.name << ": " << recorder.lastText();
        // Removed so that the next copy holds no file altered by this case.
        fs::remove_all(scratch.path() + "/root");
    }
}

TEST_F(StartUp, UserFilesLiveInTheRoamingFolder)
{
    std::string folder = platform::shellFolder(platform::ShellFolder::RoamingAppData) + "/VRK/QEL/";
    EXPECT_EQ(Resources::configFilePath(), folder + "qel.cfg");
    EXPECT_TRUE(platform::directoryExists(folder));
    // The order matters: the position of a name is the kind passed to keyResultsPath().
    const char* names[] = {"KeyResults_VehPreviousSim.dat", "KeyResults_HumPreviousSim.dat",
                           "KeyResults_VehCustomSim.dat",   "KeyResults_HumCustomSim.dat",
                           "KeyResults_VehPreviousRec.dat", "KeyResults_HumPreviousRec.dat",
                           "KeyResults_VehCustomRec.dat",   "KeyResults_HumCustomRec.dat"};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(Resources::keyResultsPath(kind), folder + names[kind]);
    // A kind outside 0 to 7, on either side, falls back to the file of kind 0.
    EXPECT_EQ(Resources::keyResultsPath(8), folder + names[0]);
    EXPECT_EQ(Resources::keyResultsPath(-1), folder + names[0]);

    // Without a home folder there is no roaming folder, and the result is an empty path, not a
    // bare file name that would land in the working directory.
    home.env.unset("HOME");
    EXPECT_EQ(Resources::configFilePath(), "");
    EXPECT_EQ(Resources::keyResultsPath(3), "");
}
