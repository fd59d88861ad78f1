// Damaged resource files: the enumeration headers, the language file and the units files of the
// shipped root folder, mutated copies written into a temporary root and loaded from there.
#include "FuzzSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "platform/Files.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace fuzz;

const std::string kShippedSys = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/";

class ResourcesFuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = temp.path() + "/";
        sys = root + "SupportFiles/sys/";
        platform::makeDirectories(sys);
        for (const char* name : {"units.h", "ErrorRet.h", "language.rsc", "units.us", "units.si", "units.custom"})
            writeBytes(sys + name, fileBytes(kShippedSys + name));
    }

    // A table of the temporary root with the good unit types and error codes; false when the
    // enumeration headers there do not parse.
    bool prepare(Resources& table)
    {
        table.setRootFolder(root);
        std::vector<std::string> names;
        std::vector<int32_t> values;
        if (!table.parseEnumHeader(sys + "units.h", names, values))
            return false;
        table.setUnitTypes(names);
        names.clear();
        values.clear();
        if (!table.parseEnumHeader(sys + "ErrorRet.h", names, values))
            return false;
        table.setErrorCodes(names, values);
        return true;
    }

    // Every conversion of the table, as the dialogs ask for them.
    static void convertEverything(const Resources& table)
    {
        for (int type = 0; type < table.unitTypeCount(); ++type) {
            try {
                table.convertUnits(type, 1.5f, 1);
                table.convertUnits(type, 1.5f, 0);
            } catch (const std::invalid_argument&) {
            }
            table.displayUnitName(type);
            table.conversionFactorOf(type);
        }
    }

    MessageRecorder messages;
    TempDir temp;
    std::string root;
    std::string sys;
};

TEST_F(ResourcesFuzzTest, EnumerationHeaders)
{
    uint64_t seed = 61;
    for (const char* name : {"units.h", "ErrorRet.h"}) {
        const Bytes good = fileBytes(kShippedSys + name);
        ASSERT_FALSE(good.empty()) << name;
        MutationPlan plan;
        plan.seed = seed++;
        plan.truncations = 300;
        plan.flips = 300;
        plan.words = 300;
        plan.insertions = 300;
        forEachMutant(good, plan, [&](const Mutant& m) {
            writeBytes(sys + name, m.bytes);
            Resources table;
            std::vector<std::string> names;
            std::vector<int32_t> values;
            if (table.parseEnumHeader(sys + name, names, values)) {
                ASSERT_EQ(names.size(), values.size()) << name << " " << m.what;
            }
        });
        writeBytes(sys + name, good);
    }
}

TEST_F(ResourcesFuzzTest, LanguageFile)
{
    const Bytes good = fileBytes(kShippedSys + "language.rsc");
    ASSERT_FALSE(good.empty());
    {
        Resources table;
        ASSERT_TRUE(prepare(table));
        ASSERT_TRUE(table.loadLanguageFile()) << messages.lastText();
    }
    MutationPlan plan;
    plan.seed = 63;
    plan.truncations = 120;
    plan.flips = 120;
    plan.words = 120;
    plan.insertions = 150;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(sys + "language.rsc", m.bytes);
        Resources table;
        ASSERT_TRUE(prepare(table));
        messages.clear();
        if (!table.loadLanguageFile()) {
            // A load error names the file and shows no control character of the file's bytes.
            ASSERT_EQ(messages.shown().size(), 1u) << m.what;
            EXPECT_EQ(messages.lastText().rfind("Error in file 'language.rsc':", 0), 0u) << m.what << ": " << messages.lastText();
            for (char c : messages.lastText())
                ASSERT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20)
                    << m.what << ": " << static_cast<int>(c) << " in " << messages.lastText();
            return;
        }
        // What loaded is looked up and converted with.
        for (const auto& entry : table.entries()) {
            ResourceNode* found = nullptr;
            table.findNode(entry->label, found);
            if (entry->hasUnit())
                entry->convert(2.0f, 1);
        }
        table.loadUnitsFile(sys + "units.us");
        table.computeConversionFactors();
        convertEverything(table);
    });
}

TEST_F(ResourcesFuzzTest, UnitsFiles)
{
    Resources table;
    ASSERT_TRUE(prepare(table));
    ASSERT_TRUE(table.loadLanguageFile()) << messages.lastText();
    uint64_t seed = 64;
    for (const char* name : {"units.us", "units.si", "units.custom"}) {
        const Bytes good = fileBytes(kShippedSys + name);
        ASSERT_FALSE(good.empty()) << name;
        ASSERT_TRUE(table.loadUnitsFile(sys + name)) << name << ": " << messages.lastText();
        MutationPlan plan;
        plan.seed = seed++;
        plan.truncations = 250;
        plan.flips = 250;
        plan.words = 250;
        plan.insertions = 300;
        forEachMutant(good, plan, [&](const Mutant& m) {
            writeBytes(sys + "units.mutant", m.bytes);
            table.loadUnitsFile(sys + "units.mutant");
            table.computeConversionFactors();
            convertEverything(table);
        });
    }
}

}  // namespace
