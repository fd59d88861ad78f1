#pragma once
// The user settings kept in "qel.cfg". Minimal form: the members the start-up needs.
#include <cstdint>
#include <string>

class Configuration {
public:
    // dataRoot: the root folder of the language resources (ends with a separator).
    explicit Configuration(const std::string& dataRoot = std::string());

    std::string caseFolder;
    int16_t unitSystem = 0;  // 0 US, 1 SI, 2 custom
};

// The one configuration of the process; null before start-up.
Configuration* theConfiguration();
void setTheConfiguration(Configuration* configuration);
