#pragma once
// A language table for tests, read from the text of a small language file with a few unit
// types and display units, and installed as the process table for the test's lifetime.
#include "foundation/Resources.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

class TestLanguageTable {
public:
    // unitsText: lines "UNIT_TYPE displayunit" (UNIT_NONE alone: no unit).
    explicit TestLanguageTable(const std::string& languageText,
                               const std::string& unitsText = "UNIT_NONE\nUNIT_LENGTH\tin\nUNIT_ANGLE\tdeg\n")
        : previous_(theResources())
    {
        write("language.rsc", languageText);
        write("units.us", unitsText);
        table.setUnitTypes({"UNIT_NONE", "UNIT_LENGTH", "UNIT_ANGLE"});
        if (!table.loadLanguageFile(dir_.file("language.rsc")) || !table.loadUnitsFile(dir_.file("units.us")))
            throw std::runtime_error("test language table does not load");
        table.computeConversionFactors();
        setTheResources(&table);
    }
    ~TestLanguageTable() { setTheResources(previous_); }

    ResourceNode& entry(const std::string& label) const
    {
        ResourceNode* node = table.findNode(label);
        if (!node)
            throw std::runtime_error("no entry " + label);
        return *node;
    }

    // Error entries for the given keys and texts, as language-file text.
    static std::string errorEntries(const std::map<std::string, std::string>& texts)
    {
        std::string text;
        for (const auto& [key, message] : texts)
            text += "Error\t" + key + "\tE\n\t\"" + message + "\"\n";
        return text;
    }

    Resources table;

private:
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream out(dir_.file(name), std::ios::binary);
        out << text;
    }
    TempDir dir_;
    Resources* previous_;
};
