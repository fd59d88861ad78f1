/*
 * Checks the free functions behind the environment dialogs as plain value-in, value-out calls,
 * with no window involved: dates, change detection, stored paths and file types, site locations,
 * configuration defaults and the terrain force-deflection curve. Most tests walk a table of cases
 * and stream the case's text into the expectation, so a failure names its row. Each test builds
 * its own records, and within a test the steps often build on one another: the location database
 * and the configuration carry their changes from one call to the next. Out parameters are often
 * seeded with a value the function would not produce, which shows whether it wrote them.
 */
#include "environment/EnvironmentRules.h"

#include "foundation/Configuration.h"
#include "model/LocationDatabase.h"
#include "model/MaterialCurve.h"
#include "model/records/EnInfo.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

// Style 1 means day first and style 0 month first. Display and storage do not mirror each other
// exactly: 06/21/2010 is shown as 21/06/2010, but typing that back stores 6/21/2010, because the
// swapped form is rebuilt without the leading zero.
TEST(EnvironmentDate, ShownInTheUsersOrderAndStoredMonthFirst)
{
    struct Case {
        const char* stored;
        int style;
        const char* shown;
    };
    // Display pads day and month to two digits and turns a dash into a slash, so 1-5-2010 becomes
    // 01/05/2010. A two-digit year passes through without a century being added.
    const Case cases[] = {
        {"06/21/2010", 1, "21/06/2010"},
        {"06/21/2010", 0, "06/21/2010"},
        {"6/5/2010", 0, "06/05/2010"},
        {"1-5-2010", 0, "01/05/2010"},
        {"12/17/26", 0, "12/17/26"},
        // Too short or unreadable: shown as stored, never read past its end.
        {"6/5", 0, "6/5"},
        {"", 0, ""},
        {"1/", 1, "1/"},
        {"abc", 0, "abc"},
        {"06/xx/2010", 1, "06/xx/2010"},
        {"1/2/3/4", 0, "1/2/3/4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateForDisplay(c.stored, c.style), c.shown) << c.stored << " style " << c.style;

    // Storing: day first typed is turned month first; month first is kept as typed.
    EXPECT_EQ(dateForStorage("21/06/2010", 1), "6/21/2010");
    // With month first there is nothing to swap, so the text keeps its leading zeros, unlike the
    // swapped date above.
    EXPECT_EQ(dateForStorage("06/21/2010", 0), "06/21/2010");
    EXPECT_EQ(dateForStorage("21-06-2010", 1), "21-06-2010") << "only / separates a typed date";
    EXPECT_EQ(dateForStorage("21/06", 1), "21/06");
}

// Terrain and background are flagged separately, and a field counts only when the current mode
// uses it. Anyone adding a field to the record should add a row here for the flag it raises.
TEST(EnvironmentChanges, TerrainAndBackgroundFlags)
{
    struct Case {
        const char* what;
        void (*edit)(EnInfo&);
        bool terrain, background;
    };
    // The starting record is in map mode (type 1), so a new aerial path raises no flag, while
    // changing the type itself does, in either direction.
    const Case cases[] = {
        {"nothing", [](EnInfo&) {}, false, false},
        {"map path", [](EnInfo& w) { std::strcpy(w.terrain.mapPath, "/x/b.dxf"); }, true, false},
        {"map flip", [](EnInfo& w) { w.terrain.flipX = 1; }, true, false},
        {"map scale", [](EnInfo& w) { w.terrain.scale = 2; }, true, false},
        {"map surface type", [](EnInfo& w) { w.terrain.defaultSurfaceType = 3; }, true, false},
        {"aerial path unused in map mode", [](EnInfo& w) { std::strcpy(w.terrain.aerialPath, "p.bmp"); }, false, false},
        {"type to photo", [](EnInfo& w) { w.terrain.type = 2; }, true, false},
        {"type to none", [](EnInfo& w) { w.terrain.type = 0; }, true, false},
        {"sky image", [](EnInfo& w) { std::strcpy(w.sky.imagePath, "sky.bmp"); }, false, true},
        {"use image", [](EnInfo& w) { w.sky.useImage = 1; }, false, true},
        {"dome rotation without dome", [](EnInfo& w) { w.sky.domeRotation = 1; }, false, false},
    };
    for (const Case& c : cases) {
        // A fresh pair per row keeps one edit from leaking into the next; the working copy is
        // taken after the base values are set, so the edit is the sole difference.
        EnInfo original;
        original.terrain.type = 1;
        std::strcpy(original.terrain.mapPath, "/x/a.dxf");
        EnInfo working = original;
        c.edit(working);
        bool terrain = false, background = false;
        detectEnvironmentChanges(working, original, terrain, background);
        EXPECT_EQ(terrain, c.terrain) << c.what;
        EXPECT_EQ(background, c.background) << c.what;
        // A flag already set stays set.
        bool set = true, alsoSet = true;
        // Comparing a record with itself finds no difference, so flags passed in as true show
        // whether the function clears them. Callers can therefore gather changes over several
        // calls.
        detectEnvironmentChanges(original, original, set, alsoSet);
        EXPECT_TRUE(set && alsoSet);
    }
    // Counterpart of the last table row: the same field, domeRotation, now raises the background
    // flag because useSkyDome is 1 on both sides.
    EnInfo original;
    original.sky.useSkyDome = 1;
    EnInfo working = original;
    working.sky.domeRotation = 0.5f;
    bool terrain = false, background = false;
    detectEnvironmentChanges(working, original, terrain, background);
    EXPECT_TRUE(background) << "the dome's rotation counts while the dome is used";
}

TEST(EnvironmentPaths, SplitJoinAndFileTypes)
{
    // The folder is seeded because a bare file name must leave it as it was; only the name is
    // written then.
    std::string folder = "kept", name;
    splitStoredPath("site.dxf", folder, name);
    EXPECT_EQ(folder, "kept") << "a bare name leaves the folder";
    EXPECT_EQ(name, "site.dxf");
    splitStoredPath("C:\\data\\maps\\site.dxf", folder, name);
    EXPECT_EQ(folder, "C:\\data\\maps");
    EXPECT_EQ(name, "site.dxf");
    splitStoredPath("/home/a/site.dxf", folder, name);
    EXPECT_EQ(folder, "/home/a");
    // The separator is taken from the folder text and not from the platform running the test, so a
    // path stored with backslashes stays in that form. A folder already ending in one gets no
    // second, and an empty folder adds none.
    EXPECT_EQ(joinStoredPath("C:\\data\\maps", "b.q3d"), "C:\\data\\maps\\b.q3d") << "stored paths keep \\";
    EXPECT_EQ(joinStoredPath("C:\\data\\", "b.q3d"), "C:\\data\\b.q3d");
    EXPECT_EQ(joinStoredPath("/home/a", "b.q3d"), "/home/a/b.q3d");
    EXPECT_EQ(joinStoredPath("", "b.q3d"), "b.q3d");

    struct Case {
        const char* name;
        bool dxf, dwg, q3d, map, image;
    };
    // The extension test ignores letter case and also accepts site.dxf.bak, so it is not a strict
    // comparison of the ending. A .iv scene counts as a terrain map without being one of the three
    // named kinds, and .png is not among the accepted images.
    const Case cases[] = {
        {"site.dxf", true, false, false, true, false},
        {"site.dxf.bak", true, false, false, true, false},
        {"SITE.DWG", false, true, false, true, false},
        {"scene.q3d", false, false, true, true, false},
        {"scene.iv", false, false, false, true, false},
        {"photo.JPEG", false, false, false, false, true},
        {"photo.png", false, false, false, false, false},
        {"notes.txt", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDxfName(c.name), c.dxf) << c.name;
        EXPECT_EQ(isDwgName(c.name), c.dwg) << c.name;
        EXPECT_EQ(isQ3dName(c.name), c.q3d) << c.name;
        EXPECT_EQ(isTerrainMapName(c.name), c.map) << c.name;
        EXPECT_EQ(isImageName(c.name), c.image) << c.name;
    }
    // The filter that fits the current name comes first, so the file dialog opens on it; an empty
    // name puts *.q3d first. For the dialog string, the semicolons between patterns become spaces
    // and filters are joined by two semicolons.
    EXPECT_EQ(terrainMapFilters("site.dxf").front().second, "*.dxf");
    EXPECT_EQ(terrainMapFilters("x.wrl")[1].second, "*.iv");
    EXPECT_EQ(terrainMapFilters("").front().second, "*.q3d");
    EXPECT_EQ(imageFilters("a.jpg").front().second, "*.jpg;*.jpeg");
    EXPECT_EQ(imageFilters("a.gif")[1].second, "*.bmp");
    EXPECT_EQ(imageFilters("").back().first, "All Files");
    EXPECT_EQ(filterString(imageFilters("a.jpg")).substr(0, 32), "JPEG Images (*.jpg *.jpeg);;BMP ");

    TempDir dir;
    std::ofstream(dir.file("site.dxf")) << "0\nEOF\n";
    std::ofstream(dir.file("notes.txt")) << "x";
    // None of these names but the last two exist on disk or need to: the 35-character name is
    // refused for its length before its existence is looked at. An empty result means the file is
    // accepted.
    EXPECT_EQ(chosenFileRefusal(dir.path(), std::string(31, 'a') + ".dxf", false), "ErNameTooLong");
    EXPECT_EQ(chosenFileRefusal(dir.path(), "", false), "ErNoFileSpecified");
    EXPECT_EQ(chosenFileRefusal(dir.path(), "gone.dxf", false), "ErFileDoesNotExist");
    EXPECT_EQ(chosenFileRefusal(dir.path(), "notes.txt", false), "ErEnInfoUnsupportedFileType");
    EXPECT_EQ(chosenFileRefusal(dir.path(), "site.dxf", false), "");
    // The same existing file is refused once the last argument is true, so the accepted types
    // depend on that flag.
    EXPECT_EQ(chosenFileRefusal(dir.path(), "site.dxf", true), "ErEnInfoUnsupportedFileType");
}

TEST(EnvironmentLocation, AnglesOfLatitudeAndLongitude)
{
    // Radians per degree, cut to nine decimals; the rounding it brings is far below the tolerances
    // used here.
    constexpr double kRad = 0.017453292;
    struct Case {
        const char* text;
        int kind;
        bool readable;
        double degrees;
    };
    // Kind 1 is latitude and kind 2 longitude. The text is degrees.minutes.seconds with a
    // direction letter: 40.26.30 is 40 + 26/60 + 30/3600 = 40.441667. S and E negate, so west is
    // positive, and a leading minus combined with S cancels out. Minutes and seconds must stay
    // below 60, yet 120 degrees of latitude is still readable, as is empty text, which gives 0.
    const Case cases[] = {
        {"40.26.30N", 1, true, 40.441667},
        {"40.26.30S", 1, true, -40.441667},
        {"-40.26.30N", 1, true, -40.441667},
        {"-40.26.30S", 1, true, 40.441667},
        {"83.0.0W", 2, true, 83.0},
        {"83.0.0E", 2, true, -83.0},
        {"", 1, true, 0},
        {"120.0.0N", 1, true, 120.0},
        {"40.60.0N", 1, false, 0},
        {"40.0.60N", 1, false, 0},
        {"181.0.0", 2, false, 0},
        // Read as the sun computation reads it: direction letters in either case.
        {"40.26.30n", 1, true, 40.441667},
        {"40.26.30E", 1, false, 0},
        {"83.0.0N", 2, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(angleReadable(c.text, c.kind), c.readable) << c.text;
        // An unreadable row carries 0 degrees merely as a filler, so its parsed value is not
        // compared.
        if (c.readable)
            EXPECT_NEAR(parseAngle(c.text, c.kind), c.degrees * kRad, 2e-6) << c.text;
    }
    EXPECT_NEAR(parseAngle("40.26.30N", 1), 0.705840, 1e-6);
    EXPECT_NEAR(parseAngle("83.0.0W", 2), 1.448623, 1e-6);
}

TEST(EnvironmentLocation, DatabaseUpdateAndTheOwnLocationKept)
{
    const auto place = [](const char* name, const char* latitude) {
        EnLoc l;
        l.setName(name);
        l.setLatitude(latitude);
        return l;
    };
    // Three records, one with a blank name: it keeps its place in the database but is left out of
    // the list built from it, so list positions and database indexes differ.
    CMyArr database;
    database.add(place("Toledo", "41.39.0N"));
    database.add(place("  ", "0"));
    database.add(place("akron", "41.5.0N"));
    // An update looks for the record by name. Toledo is found and overwritten in place, leaving
    // the count at 3; Dayton is not found and is appended at index 3.
    updateLocationDatabase(database, place("Toledo", "41.40.0N"));
    ASSERT_EQ(database.size(), 3u);
    EXPECT_STREQ(database.at(0)->latitude, "41.40.0N") << "the listed record takes the edit";
    updateLocationDatabase(database, place("Dayton", "39.45.0N"));
    ASSERT_EQ(database.size(), 4u);
    EXPECT_STREQ(database.at(3)->name, "Dayton");

    // Seeded with -2, a value that is neither a list position nor the -1 for no selection, so an
    // unwritten result shows up.
    int selected = -2;
    // The list is sorted without regard to letter case, akron, Dayton, Toledo, and the chosen
    // position refers to that sorted list.
    auto items = locationItems(database, place("TOLEDO", ""), selected);
    ASSERT_EQ(items.size(), 3u) << "blank names are not listed";
    EXPECT_EQ(items[0].name, "akron") << "sorted as read";
    EXPECT_EQ(items[static_cast<size_t>(selected)].name, "Toledo") << "letter case ignored";
    // A location the database lacks is listed and chosen, not replaced by the first entry.
    items = locationItems(database, place("Lima", "40.44.0N"), selected);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(items[0].name, "Lima");
    // The index -1 marks an entry that has no record behind it, so code that goes back to the
    // database must test for it first.
    EXPECT_EQ(items[0].databaseIndex, -1);
    // An unnamed location selects nothing of the list.
    items = locationItems(database, place("", "51.29.54N"), selected);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_EQ(selected, -1);
    CMyArr empty;
    EXPECT_TRUE(locationItems(empty, EnLoc(), selected).empty());
    EXPECT_EQ(selected, -1);
}

TEST(EnvironmentConfiguration, NewEnvironmentsTakeAndLeaveTheDefaults)
{
    Configuration configuration;
    configuration.defaultTerrainType() = 1;
    configuration.useTerrainMapDefault() = 1;
    std::strcpy(configuration.terrainMapDefaultPath(), "/maps/site.dxf");
    configuration.defaultUseSkyDome() = 1;
    // The record starts with its own defaults; the checks below hold only if the call copies the
    // configured values over them.
    EnInfo info;
    takeConfigurationDefaults(info, configuration);
    EXPECT_EQ(info.terrain.type, 1);
    EXPECT_STREQ(info.terrain.mapPath, "/maps/site.dxf");
    EXPECT_EQ(info.sky.useSkyDome, 1);

    info.terrain.type = 2;
    info.terrain.mapUseAsDefault = 0;
    info.terrain.aerialUseAsDefault = 1;
    std::strcpy(info.terrain.aerialPath, "/photos/a.bmp");
    // The flag tells a new environment (true) from an edited one (false). The terrain type is
    // stored in both cases, the default files only for a new one.
    storeConfigurationDefaults(info, false, configuration);
    EXPECT_EQ(configuration.defaultTerrainType(), 2);
    EXPECT_EQ(configuration.useTerrainMapDefault(), 1) << "editing leaves the file defaults";
    // A cleared use-as-default switch turns the default off but keeps the old map path, whereas a
    // set one stores both the switch and the aerial path.
    storeConfigurationDefaults(info, true, configuration);
    EXPECT_EQ(configuration.useTerrainMapDefault(), 0);
    EXPECT_STREQ(configuration.terrainMapDefaultPath(), "/maps/site.dxf") << "the path is left";
    EXPECT_EQ(configuration.useAerialPhotoDefault(), 1);
    EXPECT_STREQ(configuration.aerialPhotoDefaultPath(), "/photos/a.bmp");

    // Wind speed goes to the calculation data, but the north angle goes to a field of the record
    // itself, so the two are checked in different places.
    info.physical.windSpeed = 12;
    info.physical.northAngle = 0.5f;
    copyPhysicalToCalculation(info);
    EXPECT_EQ(info.calcData.windSpeed, 12);
    EXPECT_EQ(info.northAngle, 0.5f);
}

TEST(TerrainMaterialCurve, DefaultMaterialAndRefusals)
{
    // The default environment material in program units.
    TerrainMaterialCurve curve = terrainMaterialCurve(5000, 50000, 1000, 1000, 1000000, 10000);
    // The loading force is 5000 + 50000x + 1000x² + 1000x³. At x = 0.1 that is 5000 + 5000 + 10 +
    // 1 = 10011, just over the maximum of 10000, while at 0.099 it is about 9961. Unloading falls
    // with slope 1000000 from there, reaching zero force about 0.01 further left, at 0.090.
    ASSERT_TRUE(curve.accepted);
    EXPECT_NEAR(curve.crossing, 0.100, 0.0005);
    EXPECT_LT(materialLoadingForce(5000, 50000, 1000, 1000, 0.099f), 10000.0f);
    EXPECT_NEAR(curve.unloadStart, 0.090, 0.0005);
    EXPECT_EQ(curve.x[0], 0);
    EXPECT_EQ(curve.force[0], 5000);
    // The plotted points divide the way to the crossing into ten equal steps, so index 10 is the
    // crossing and index 1 lies at 0.010.
    EXPECT_NEAR(curve.x[10], 0.100, 0.0005);
    EXPECT_NEAR(curve.force[10], 10011, 10);
    EXPECT_NEAR(curve.x[1], 0.010, 0.0001);

    struct Case {
        const char* what;
        float c, k1, k2, k3, u;
        const char* refusal;
    };
    // The first three rows give no upward crossing: the force starts at or above the maximum, or
    // with F = x reaches just 500 at the search limit. The fourth crosses at 0.1, but a slope of
    // 10 needs 1000 to unload 10000, ending far below zero.
    const Case cases[] = {
        {"constant above the maximum", 10001, 1, 0, 0, 1000, "ErMatBadFmax"},
        {"constant equal to the maximum", 10000, 1, 0, 0, 1000, "ErMatBadFmax"},
        {"stays below up to 500", 0, 1, 0, 0, 1000, "ErMatBadFmax"},
        {"unloading ends left of zero", 5000, 50000, 1000, 1000, 10, "ErMatBadUnloadSlope"},
        {"no unloading slope", 5000, 50000, 1000, 1000, 0, "ErMatBadUnloadSlope"},
    };
    for (const Case& c : cases) {
        const TerrainMaterialCurve refused = terrainMaterialCurve(c.c, c.k1, c.k2, c.k3, c.u, 10000);
        EXPECT_FALSE(refused.accepted) << c.what;
        EXPECT_STREQ(refused.refusalKey, c.refusal) << c.what;
    }
    // Rising, falling below and rising again: the last upward crossing counts.
    // F - 10000 = 100 (x - 1)(x - 2)(x - 3): up at 1, down at 2, up again at 3.
    const TerrainMaterialCurve twice = terrainMaterialCurve(9400, 1100, -600, 100, 1e9f, 10000);
    // The steep unloading slope of 1e9 keeps the unloading check from refusing this curve, so the
    // choice of crossing is what gets tested.
    ASSERT_TRUE(twice.accepted);
    EXPECT_NEAR(twice.crossing, 3.0, 0.01);
}
