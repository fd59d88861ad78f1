#pragma once
// The shipped language file, units and US display units for tests: loaded into a table, or
// installed with a configuration of defaults as the process's own while a test runs.
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

#include <string>
#include <vector>

namespace testsupport {

// Reads the source tree's units header, language file and US units into table.
inline bool loadShippedTables(Resources& table)
{
    table.setRootFolder(std::string(VELDRA_SOURCE_ROOT) + "/resources/");
    std::vector<std::string> names;
    std::vector<int32_t> values;
    if (!table.parseEnumHeader(table.sysFolder() + "units.h", names, values))
        return false;
    table.setUnitTypes(names);
    if (!table.loadLanguageFile(table.sysFolder() + "language.rsc") ||
        !table.loadUnitsFile(table.sysFolder() + "units.us"))
        return false;
    return table.computeConversionFactors();
}

class ShippedLanguage {
public:
    ShippedLanguage() : previous_(theResources()), previousConfiguration_(theConfiguration())
    {
        loadShippedTables(table);
        setTheResources(&table);
        setTheConfiguration(&configuration);
    }
    ~ShippedLanguage()
    {
        setTheResources(previous_);
        setTheConfiguration(previousConfiguration_);
    }
    ShippedLanguage(const ShippedLanguage&) = delete;
    ShippedLanguage& operator=(const ShippedLanguage&) = delete;

    Resources table;
    Configuration configuration;

private:
    Resources* previous_;
    Configuration* previousConfiguration_;
};

}  // namespace testsupport
