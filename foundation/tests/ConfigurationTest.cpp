/*
 * Checks how a Configuration is stored as a binary entry and read back, how older and damaged
 * entries are treated, and how its setters pass changes on to units and scene fields. The helpers
 * turn a configuration into bytes and back through an in-memory CBinFile, so that a test can
 * patch, cut or splice the bytes in between. Patches find their place by storing a rare marker
 * value in one field, searching for it and counting field sizes from there. Tests that change the
 * unit reloader, the resources pointer or the log settings put them back at their end.
 */
#include "foundation/CBinFile.h"
#include "platform/tests/FileBytes.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/PathMapping.h"
#include "platform/tests/CommaDecimalLocale.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<char>;

// A failed write is reported with EXPECT, because an ASSERT returns without a value and cannot
// stand in a function that returns the bytes.
Bytes writeToMemory(Configuration& configuration)
{
    CBinFile file;
    file.openMemory();
    EXPECT_TRUE(configuration.write(file));
    return file.memory();
}

// The result of read is handed back unchecked, so that the same helper serves tests that expect a
// refusal.
bool readFromMemory(Configuration& configuration, const Bytes& bytes)
{
    CBinFile file;
    file.openMemory(bytes);
    return configuration.read(file);
}

// Overwrites sizeof(T) bytes in place, so T decides how much is changed. Patching the version with
// an int instead of an int16_t would also destroy the first two bytes of the field behind it;
// callers therefore name the type or pass a typed variable.
template <typename T>
void put(Bytes& bytes, size_t at, T value)
{
    // The ASSERT leaves only this function, not the calling test, which goes on with unpatched
    // bytes after the failure is recorded.
    ASSERT_LE(at + sizeof value, bytes.size());
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Copies with memcpy because stored fields are packed: the header takes 6 bytes, so later fields
// need not be aligned for their type. There is no bounds check here; the caller must make sure
// that at + sizeof(T) lies within the bytes.
template <typename T>
T get(const Bytes& bytes, size_t at)
{
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Position of the only occurrence of an int32 value.
size_t findInt(const Bytes& bytes, int32_t value)
{
    // npos stands for "not found yet", which lets the loop notice a second match by finding the
    // value already replaced.
    size_t found = std::string::npos;
    // Each byte offset is tried, not just multiples of four, since the packed layout can put an
    // int32 anywhere.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (get<int32_t>(bytes, i) == value) {
            EXPECT_EQ(found, std::string::npos) << "value not unique";
            found = i;
        }
    EXPECT_NE(found, std::string::npos);
    return found;
}

// A configuration whose every stored group differs from the defaults.
Configuration sampleConfiguration()
{
    // The root only shapes the default case folder, which setCaseFolder replaces a few lines
    // below.
    Configuration c("/data/");
    c.aviCompressionOptions[0] = 7;
    c.aviCompressionOptions[43] = 9;
    std::strcpy(c.m_AviCompressionName, "Codec");
    c.setCaseFolder("/cases/mine");
    c.currentMode = 3;
    c.uiFontSize = 12;
    c.viewing = 1;
    c.axesState = 1;
    c.tracksState = 1;
    // Zero is the changed value here, since this switch is on by default.
    c.connectionsState = 0;
    c.autopositionIsOn = 0;
    c.unitSystem = 1;
    c.gridOn = 1;
    c.gridSize = 60.0f;
    c.userPrefs.diagLevel = 2;
    c.userPrefs.dateStyle = 1;
    c.userPrefs.backColor[1] = 0.25f;
    c.userPrefs.autoSaveMinutes = 9;
    c.renderOptions.vehNature = 1;
    c.renderOptions.antiAliasLevel = 3;
    c.defaultLocation.setName("Graz");
    c.defaultLocation.setLatitude("47.04N");
    c.defaultLocation.setLongitude("15.26E");
    c.defaultLocation.gmtOffset = 1.0f;
    c.defImport = 2;
    c.printOptions.portrait = 0;
    std::strcpy(c.printOptions.file, "out.prn");
    // Stored and read back bit for bit, unlike 0.0333, which the playback rule changes on reading.
    c.playbackInterval = 0.05f;
    c.reservedValues[7] = 8;
    c.keyResultsSource = 2;
    c.totalMassDimensions = 1;
    c.bodyDataChoices[0] = 1;
    c.editorViewerLayout = 2;
    c.videoFormat = 1;
    c.videoFrameRate = 25.0f;
    c.mpegCompressionRatio = 4;
    c.environmentValues[1] = 5;
    c.environmentFlags[2] = 1;
    c.setEnvironmentText3("third");
    c.reservedValues2[2] = 6;
    c.setExportFormatFolder("/formats/");
    c.exportOption = 1;
    return c;
}

// Byte ranges of the fields that versions 20 to 31 added, in a version 31 file.
constexpr size_t kHeader = 6;         // entry type and version
// Between kHeader and this offset lie 1103 - 6 = 1097 bytes that a version 19 file does not have.
// The offsets hold only for the layout written now; the marker check in the older-versions test
// fails when a field is added or resized in front of this one.
constexpr size_t kGatedEnd = 1103;    // the first field every version has
// The two values occupy bytes 70 to 77, so a version 27 file continues with what stands at 78
// here.
constexpr size_t kFromV28 = 70;       // second and third environment values (8 bytes)
constexpr size_t kFromV29 = 685;      // reserved values, folders, export option up to kGatedEnd
// Lies behind kGatedEnd although its version is older, so it has to be cut out separately, as the
// 4 bytes 1447 to 1450.
constexpr size_t kTracksState = 1447; // tracksState (version 16)

// Takes the bytes by value, so the caller's vector keeps its version. Offset 4 is right behind the
// int32 entry type.
Bytes withVersion(Bytes bytes, int16_t version)
{
    put(bytes, 4, version);
    return bytes;
}

// Half-open range: the byte at to is not included, so neighbouring slices that share a bound join
// without gap or overlap.
Bytes slice(const Bytes& bytes, size_t from, size_t to)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// Looks at the state straight after construction. It is not the same as after setDefaults:
// editorViewerLayout is 4 here but 3 after a reset.
TEST(Configuration, DefaultsAreThoseOfTheSettingsTable)
{
    Configuration c("/root/");
    // The root is put in front as it stands, so it must bring its own trailing slash.
    EXPECT_EQ(c.caseFolder, "/root/SupportFiles/Case");
    EXPECT_EQ(c.uiFontSize, 10);
    EXPECT_EQ(c.beltAnchorsState, 1);
    EXPECT_EQ(c.connectionsState, 1);
    EXPECT_FLOAT_EQ(c.gridSize, 120.0f);
    // Compared exactly rather than with a tolerance, because 0.0333 is close enough to 1/30 to
    // slip through a loose check.
    EXPECT_EQ(c.playbackInterval, float(1.0 / 30.0)) << "the table's 0.0333 through the playback rule";
    EXPECT_EQ(c.editorViewerLayout, 4);
    EXPECT_EQ(c.reservedChoice, 1);
    EXPECT_EQ(c.bodyDataChoices[1], 1);
    EXPECT_FLOAT_EQ(c.userPrefs.backColor[2], 0.84f);
    EXPECT_EQ(c.printOptions.fileType, 2);
    EXPECT_STREQ(c.printOptions.font, "Courier");
    EXPECT_EQ(c.printOptions.fontSize, -1);
    EXPECT_EQ(c.getTransparencyType(), 4);
    EXPECT_EQ(c.getDamageStudioTransparencyType(), 7);
}

// Comparing bytes instead of fields also covers stored fields that have no check of their own: if
// one were dropped on reading, the second write would give its default and the vectors would
// differ.
TEST(Configuration, WriteReadWriteGivesIdenticalBytes)
{
    Configuration original = sampleConfiguration();
    Bytes first = writeToMemory(original);
    EXPECT_EQ(get<int32_t>(first, 0), 1020);
    EXPECT_EQ(get<int16_t>(first, 4), 31);

    // Built on another root, so the expected case folder can only have come from the bytes.
    Configuration copy("/elsewhere/");
    ASSERT_TRUE(readFromMemory(copy, first));
    EXPECT_EQ(copy.caseFolder, "/cases/mine");
    EXPECT_STREQ(copy.defaultLocation.name, "Graz");
    EXPECT_EQ(copy.unitSystem, 1);
    EXPECT_STREQ(copy.environmentTexts[2], "third");
    EXPECT_EQ(writeToMemory(copy), first);

    // The same through the disk file.
    TempDir dir;
    std::string path = dir.file("qel.cfg");
    ASSERT_TRUE(saveConfiguration(original, path));
    EXPECT_EQ(fileBytes(path), first);
    Configuration fromDisk;
    EXPECT_EQ(loadConfiguration(fromDisk, path), ConfigLoadResult::Loaded);
    ASSERT_TRUE(saveConfiguration(fromDisk, path));
    EXPECT_EQ(fileBytes(path), first);

    // Settings an earlier run wrote with the default before the playback rule come back as the
    // rule gives it, so that the time does not drift (0.0999 s after three steps).
    Configuration earlier = original;
    // Only the interval differs from the original. With 0.0333 kept, three steps would print
    // 0.0999; with 1/30 they print 0.1000.
    earlier.playbackInterval = 0.0333f;
    ASSERT_TRUE(saveConfiguration(earlier, path));
    Configuration again;
    EXPECT_EQ(loadConfiguration(again, path), ConfigLoadResult::Loaded);
    EXPECT_EQ(again.playbackInterval, float(1.0 / 30.0));
    EXPECT_EQ(formatText("%.4f", 3.0f * again.playbackInterval), "0.1000");
}

// Builds older files out of a current one by lowering the version number and cutting out the bytes
// that the older version lacks. The reader must skip exactly those fields: if it skipped too few
// or too many, the fields behind the gap would be read from shifted positions.
TEST(Configuration, OlderVersionsKeepDefaultsForLaterFields)
{
    Configuration sample = sampleConfiguration();
    sample.reservedChoice = 0x4d4d4d;
    Bytes marked = writeToMemory(sample);
    // Proves kGatedEnd against the real layout before the slices below rely on it.
    ASSERT_EQ(findInt(marked, 0x4d4d4d), kGatedEnd);

    // Version 19: nothing of versions 20 to 31.
    Configuration v19;
    // Header with version 19, then straight on at byte 1103.
    ASSERT_TRUE(readFromMemory(v19, join({slice(withVersion(marked, 19), 0, kHeader), slice(marked, kGatedEnd, marked.size())})));
    EXPECT_EQ(v19.keyResultsSource, 0);
    EXPECT_EQ(v19.editorViewerLayout, 4);
    EXPECT_FLOAT_EQ(v19.videoFrameRate, 30.0f);
    EXPECT_EQ(v19.exportOption, 0);
    // This is the first field after the cut, so the marker shows that the reader resumed at the
    // right byte. The name "Graz", further on, shows that it stayed in step.
    EXPECT_EQ(v19.reservedChoice, 0x4d4d4d);
    EXPECT_EQ(v19.tracksState, 1);
    EXPECT_STREQ(v19.defaultLocation.name, "Graz");

    // Version 27: the first value, all three flags and texts, but not the second and third values.
    Configuration v27;
    // Leaves out bytes 70 to 77 and 685 to 1102 and keeps the rest, since those are the two ranges
    // added by versions 28 and 29 or later.
    ASSERT_TRUE(readFromMemory(v27, join({slice(withVersion(marked, 27), 0, kFromV28), slice(marked, kFromV28 + 8, kFromV29),
                                          slice(marked, kGatedEnd, marked.size())})));
    EXPECT_EQ(v27.environmentValues[1], 0);
    EXPECT_EQ(v27.environmentFlags[2], 1);
    EXPECT_STREQ(v27.environmentTexts[2], "third");
    EXPECT_EQ(v27.mpegCompressionRatio, 4);
    EXPECT_EQ(v27.reservedValues2[2], 0);
    EXPECT_EQ(v27.exportOption, 0);

    // Version 15: tracksState keeps its default too.
    Configuration v15;
    // Version 15 loses the 1097 bytes of version 19 and also the 4 bytes of tracksState.
    ASSERT_TRUE(readFromMemory(v15, join({slice(withVersion(marked, 15), 0, kHeader), slice(marked, kGatedEnd, kTracksState),
                                          slice(marked, kTracksState + 4, marked.size())})));
    // The sample stored 1, so 0 can only be the default. The later autoSaveMinutes shows that the
    // fields behind the second gap still line up.
    EXPECT_EQ(v15.tracksState, 0);
    EXPECT_EQ(v15.targetsState, sample.targetsState);
    EXPECT_EQ(v15.userPrefs.autoSaveMinutes, 9);
}

// Some out-of-range values are replaced while the read still succeeds: mode 6 becomes 1, font size
// 0 becomes 8 and a negative monitor width becomes 15. Other values make the whole read fail; the
// damaged-files test has those, with mode 7 among them.
TEST(Configuration, ValuesRepairedOnReading)
{
    Configuration sample = sampleConfiguration();
    sample.viewing = 0x313131;
    sample.uiFontSize = 0x5a5a5a;
    Bytes bytes = writeToMemory(sample);
    // currentMode is stored 8 bytes after the start of viewing, which holds the marker.
    size_t mode = findInt(bytes, 0x313131) + 8;
    size_t font = findInt(bytes, 0x5a5a5a);
    // Counted from the font size: 4 bytes for itself, then 4 + 4 + 1 + 2 + 4 = 15 bytes of
    // preferences up to the back colour, then 12 for its three floats. That puts the width at font
    // + 31.
    size_t monitorWidth = font + 4 + 4 + 4 + 1 + 2 + 4 + 12;

    Bytes modeSix = bytes;
    put<int32_t>(modeSix, mode, 6);
    put<int32_t>(modeSix, font, 0);
    put<float>(modeSix, monitorWidth, -2.0f);
    Configuration c;
    ASSERT_TRUE(readFromMemory(c, modeSix));
    EXPECT_EQ(c.currentMode, 1);
    EXPECT_EQ(c.uiFontSize, 8);
    EXPECT_FLOAT_EQ(c.userPrefs.monitorWidth, 15.0f);

    // A stored case-folder length of 300 leaves the folder and goes on with the field after its
    // 300 bytes.
    Configuration empty = sampleConfiguration();
    // With an empty folder only its int32 length is stored, directly in front of the font size, so
    // the length sits 4 bytes before the marker.
    empty.caseFolder.clear();
    empty.uiFontSize = 0x5a5a5a;
    Bytes noFolder = writeToMemory(empty);
    size_t length = findInt(noFolder, 0x5a5a5a) - 4;
    ASSERT_EQ(get<int32_t>(noFolder, length), 0);
    put<int32_t>(noFolder, length, 300);
    // Supplies the 300 characters that the patched length announces, so the entry is too long but
    // not short.
    noFolder.insert(noFolder.begin() + static_cast<std::ptrdiff_t>(length + 4), 300, 'f');
    Configuration kept("/mine/");
    ASSERT_TRUE(readFromMemory(kept, noFolder));
    EXPECT_EQ(kept.caseFolder, "/mine/SupportFiles/Case");
    EXPECT_EQ(kept.uiFontSize, 0x5a5a5a);

    // A length past the end of the file is a short file.
    Bytes cut(noFolder.begin(), noFolder.begin() + static_cast<std::ptrdiff_t>(length + 4 + 299));
    EXPECT_FALSE(readFromMemory(kept, cut));
}

TEST(Configuration, WhatALongDataRootWritesReadsBack)
{
    // A data root of 250 characters makes a case folder longer than the reader takes.
    for (size_t rootLength : {200u, 242u, 243u, 250u, 400u}) {
        SCOPED_TRACE(rootLength);
        const std::string root = "/" + std::string(rootLength - 2, 'd') + "/";
        Configuration written(root);
        written.uiFontSize = 14;
        written.userPrefs.autoSaveMinutes = 17;
        written.defImport = 3;
        std::strcpy(written.printOptions.font, "Helvetica");
        const Bytes bytes = writeToMemory(written);
        // Has the same root as the writer, so the folder matches whether it came from the bytes or
        // was left at its default. The fields set above show whether the reader stayed in step
        // behind it.
        Configuration read(root);
        ASSERT_TRUE(readFromMemory(read, bytes));
        EXPECT_EQ(read.caseFolder, written.caseFolder);
        EXPECT_EQ(read.uiFontSize, 14);
        EXPECT_EQ(read.userPrefs.autoSaveMinutes, 17);
        EXPECT_EQ(read.defImport, 3);
        EXPECT_STREQ(read.printOptions.font, "Helvetica");
        EXPECT_EQ(writeToMemory(read), bytes);
    }
}

TEST(Configuration, DamagedFilesAreRefusedAndDefaultsApply)
{
    Configuration sample = sampleConfiguration();
    sample.viewing = 0x313131;
    sample.uiFontSize = 0x5a5a5a;
    Bytes good = writeToMemory(sample);
    size_t mode = findInt(good, 0x313131) + 8;
    size_t prefs = findInt(good, 0x5a5a5a) + 4;
    // The render options start 35 bytes into the preferences' position, that is, right behind the
    // preferences block.
    size_t render = prefs + 35;

    // For kinds 0 to 2, at is the offset to patch and value the new content, held as a double so
    // that one column serves integers and floats. For kind 3, at is the length to keep and value
    // is not used.
    struct Case {
        const char* what;
        size_t at;
        int kind;  // 0 int32, 1 int16, 2 float, 3 truncate
        double value;
    } cases[] = {
        {"entry type", 0, 0, 1021},
        {"version 7", 4, 1, 7},
        {"version 32", 4, 1, 32},
        {"current mode 7", mode, 0, 7},
        {"current mode -1", mode, 0, -1},
        {"diag level 4", prefs, 0, 4},
        {"back colour 1.5", prefs + 4 + 4 + 1 + 2 + 4, 2, 1.5},
        {"human nature 2", render, 0, 2},
        {"vehicle nature -1", render + 4, 0, -1},
        {"empty", 0, 3, 0},
        {"header only", 6, 3, 0},
        {"short", 1000, 3, 0},
        {"last byte missing", good.size() - 1, 3, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one thing is wrong with the file.
        Bytes bad = good;
        if (c.kind == 0)
            put<int32_t>(bad, c.at, static_cast<int32_t>(c.value));
        else if (c.kind == 1)
            put<int16_t>(bad, c.at, static_cast<int16_t>(c.value));
        else if (c.kind == 2)
            put<float>(bad, c.at, static_cast<float>(c.value));
        else
            bad.resize(c.at);
        std::string path = dir.file("qel.cfg");
        writeBytes(path, bad);

        // Created anew in each round, so that a count of one means one message for this file.
        MessageRecorder recorder;
        Configuration loaded("/r/");
        EXPECT_FALSE(loadConfigurationOrDefaults(loaded, path)) << c.what;
        ASSERT_EQ(recorder.shown().size(), 1u) << c.what;
        EXPECT_EQ(recorder.lastText(), "Configuration information corrupt! Reverting to defaults.");
        EXPECT_EQ(loaded.currentMode, 1) << c.what;
        EXPECT_EQ(loaded.keyResultsSource, 0) << c.what;
        EXPECT_EQ(loaded.uiFontSize, 10) << c.what;
        EXPECT_EQ(loaded.unitSystem, 0) << c.what;
        EXPECT_FLOAT_EQ(loaded.userPrefs.backColor[0], 0.07f) << c.what;
        // The value 3 is the one a reset gives; a newly built configuration has 4. It shows that
        // the defaults were applied again after the refused read.
        EXPECT_EQ(loaded.editorViewerLayout, 3) << c.what;
    }

    // A missing file reverts silently.
    MessageRecorder recorder;
    Configuration missing;
    EXPECT_FALSE(loadConfigurationOrDefaults(missing, dir.file("none.cfg")));
    EXPECT_TRUE(recorder.shown().empty());
    EXPECT_EQ(missing.currentMode, 1);
}

// A reset is not a return to the constructed state: the case folder, the reserved choice, the
// reserved folder and the reserved values stay, while the other fields checked here go back to
// defaults.
TEST(Configuration, ResetKeepsTheCaseFolderAndReservedValues)
{
    Configuration c = sampleConfiguration();
    c.reservedChoice = 5;
    std::strcpy(c.reservedFolder, "/reserved/");
    c.reservedValues[3] = 4;
    c.runtimeValues[0] = 9;
    c.setDefaults();
    EXPECT_EQ(c.caseFolder, "/cases/mine");
    EXPECT_EQ(c.reservedChoice, 5);
    EXPECT_STREQ(c.reservedFolder, "/reserved/");
    EXPECT_EQ(c.reservedValues[3], 4);
    EXPECT_EQ(c.runtimeValues[0], 0);
    EXPECT_EQ(c.editorViewerLayout, 3);
    EXPECT_EQ(c.currentMode, 0);
    EXPECT_EQ(c.unitSystem, 0);
    EXPECT_EQ(c.defaultLocation.name[0], '\0');
    EXPECT_EQ(c.printOptions.portrait, 1);
    EXPECT_EQ(c.environmentTexts[2][0], '\0');
}

TEST(Configuration, SettersBoundTheirTexts)
{
    Configuration c("/d/");
    std::string longText(300, 'x');
    // Both sides are char pointers, so EXPECT_EQ compares addresses: the setter returns its
    // argument even when it refuses the text. The next check shows that a folder that is too long
    // is dropped, not shortened.
    EXPECT_EQ(c.setCaseFolder(longText.c_str()), longText.c_str());
    EXPECT_EQ(c.caseFolder, "/d/SupportFiles/Case");
    EXPECT_EQ(c.setCaseFolder(nullptr), nullptr);
    c.setCaseFolder(std::string(259, 'y').c_str());
    EXPECT_EQ(c.caseFolder.size(), 259u);
    // Unlike the case folder, these texts are cut to 200 characters and kept.
    c.setExportOutputFolder(longText);
    EXPECT_EQ(std::strlen(c.exportOutputFolder), 200u);
    c.setEnvironmentText1(longText);
    EXPECT_EQ(std::strlen(c.environmentTexts[0]), 200u);
    c.setDateStyle(1);
    EXPECT_EQ(c.getDateStyle(), 1);
}

namespace {
// The reloader is a plain function without a capture, so it reports through these two variables.
// The test must clear the count before use.
int g_reloads = 0;
int16_t g_reloadedSystem = -1;
void countReload(int16_t system)
{
    ++g_reloads;
    g_reloadedSystem = system;
}
}  // namespace

TEST(Configuration, UnitSystemReloadsOnlyWhenItChanges)
{
    setUnitSystemReloader(countReload);
    g_reloads = 0;
    Configuration c;
    // A new configuration already has system 0, so this is no change and must not call the
    // reloader.
    c.setUnitSystem(0);
    EXPECT_EQ(g_reloads, 0);
    c.setUnitSystem(2);
    EXPECT_EQ(g_reloads, 1);
    EXPECT_EQ(g_reloadedSystem, 2);
    c.setUnitSystem(2);
    EXPECT_EQ(g_reloads, 1);
    setUnitSystemReloader(nullptr);
}

TEST(Configuration, ChangingTheUnitSystemReloadsTheShippedUnits)
{
    IsolatedHome home;
    MessageRecorder recorder;
    Resources table;
    ASSERT_EQ(table.startUp(), kStartUpOk) << recorder.lastText();
    // The table is a local object, so the shared pointer has to be cleared before the test
    // returns; otherwise it would point at a destroyed table.
    setTheResources(&table);
    int length = table.unitTypeIndex("UNIT_LENGTH");
    ASSERT_GE(length, 0);
    EXPECT_EQ(table.displayUnitName(length), "ft");
    Configuration& configuration = *theConfiguration();
    configuration.setUnitSystem(1);
    EXPECT_EQ(table.displayUnitName(length), "m");
    // Reading a file applies its unit system the same way.
    Configuration si;
    si.unitSystem = 1;
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(si.write(file));
    // Loads the bytes just written as the file's new content, so that reading starts at the
    // beginning.
    file.openMemory(file.memory());
    // Back to feet first, so that the metre seen after the read can only be the work of the read.
    configuration.setUnitSystem(0);
    EXPECT_EQ(table.displayUnitName(length), "ft");
    ASSERT_TRUE(configuration.read(file));
    EXPECT_EQ(table.displayUnitName(length), "m");
    setTheResources(nullptr);
}

TEST(Configuration, DisplaySwitchesDriveTheSceneFields)
{
    // Open Inventor must be initialised before global fields can be created. The fields have to
    // exist before the setters run, since a switch without its field only stores its flag.
    SoDB::init();
    auto* targets = static_cast<SoSFInt32*>(SoDB::createGlobalField("showTargets", SoSFInt32::getClassTypeId()));
    auto* skid = static_cast<SoSFInt32*>(SoDB::createGlobalField("showOverlaySkidmarks", SoSFInt32::getClassTypeId()));
    ASSERT_TRUE(targets && skid);
    // Neither of the two values the setter writes, so the first check cannot pass on a leftover.
    // Off is written as -1 and on as 0, while the configuration's own flag is 0 and 1.
    targets->setValue(5);
    Configuration c;
    EXPECT_EQ(c.setShowTargets(0), 0);
    EXPECT_EQ(targets->getValue(), -1);
    EXPECT_EQ(c.targetsState, 0);
    c.setShowTargets(1);
    EXPECT_EQ(targets->getValue(), 0);
    c.setSkidmarks(1);
    EXPECT_EQ(skid->getValue(), 0);
    EXPECT_EQ(c.skidmarksState, 1);
    // No "showOverlayTracks" field: only the flag is stored.
    EXPECT_EQ(c.setTracks(1), 1);
    EXPECT_EQ(c.tracksState, 1);
}

TEST(Configuration, AFailedSaveLeavesThePreviousFile)
{
    TempDir dir;
    std::string path = dir.file("qel.cfg");
    Configuration c = sampleConfiguration();
    ASSERT_TRUE(saveConfiguration(c, path));
    Bytes before = fileBytes(path);

    MessageRecorder recorder;
    EXPECT_FALSE(saveConfiguration(c, dir.file("missing/qel.cfg")));
    ASSERT_EQ(recorder.shown().size(), 1u);
    EXPECT_EQ(recorder.lastText(), "ErConfigFileNotFoundMsg");
    EXPECT_EQ(fileBytes(path), before);
}

TEST(Configuration, ASuccessfulReadIsLoggedInTenLines)
{
    IsolatedHome home;
    std::filesystem::create_directories(platform::systemRootFolder());
    writeTextFile(platform::mapWindowsPath("C:\\veldra.ini"), "[Debug]\nLogFile=1\n");
    // The settings are re-read only on request, so the ini file has to be in place before this
    // call.
    reloadDebugLogSettings();
    ASSERT_FALSE(debugLogPath().empty());
    std::filesystem::create_directories(std::filesystem::path(debugLogPath()).parent_path());

    Configuration sample = sampleConfiguration();
    Bytes bytes = writeToMemory(sample);
    // Reads the sample once and returns what that read logged. Removing the log afterwards keeps
    // the lines of one call out of the next, so that the count of ten holds for both.
    auto loggedLines = [&] {
        Configuration c;
        EXPECT_TRUE(readFromMemory(c, bytes));
        std::ifstream log(debugLogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        std::filesystem::remove(debugLogPath());
        return lines;
    };
    std::vector<std::string> lines = loggedLines();
    {
        // The values keep their point under a user's decimal-comma locale.
        CommaDecimalLocale comma;
        // If the locale could not be made active, the comma checks are left out and the rest of
        // the test still runs.
        if (comma.active()) {
            std::vector<std::string> commaLines = loggedLines();
            ASSERT_EQ(commaLines.size(), 10u);
            EXPECT_NE(commaLines[0].find("TORVEXVehTrajDef=0.001000"), std::string::npos) << commaLines[0];
            EXPECT_NE(commaLines[3].find("gridSize=60.000000...gridSnapOn=0...pointSnapOn=0...playbackInterval=0.050000"), std::string::npos) << commaLines[3];
        }
    }
    // Done before the remaining checks, so that a failing ASSERT below cannot leave logging
    // switched on for later tests.
    std::filesystem::remove(platform::mapWindowsPath("C:\\veldra.ini"));
    reloadDebugLogSettings();

    ASSERT_EQ(lines.size(), 10u);
    // The search text begins at " - " because a time stamp that changes from run to run stands in
    // front of it.
    EXPECT_NE(lines[0].find(" - Configuration::entryType=1020...version=31...bUseTorvexIntervals=1...TORVEXVehTrajDef=0.001000"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[2].find("newUnitType=1"), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find("UserPrefs::diagLevel=2...coordSystem=1"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("UserPrefs::(2)"), std::string::npos);
    EXPECT_NE(lines[8].find("PrintOptions::portrait=0"), std::string::npos) << lines[8];
    EXPECT_NE(lines[9].find("font=Courier...file=out.prn"), std::string::npos) << lines[9];
}
