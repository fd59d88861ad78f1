#include "foundation/Configuration.h"

namespace {
Configuration* g_configuration = nullptr;
}

Configuration::Configuration(const std::string& dataRoot) : caseFolder(dataRoot + "SupportFiles/Case") {}

Configuration* theConfiguration()
{
    return g_configuration;
}

void setTheConfiguration(Configuration* configuration)
{
    g_configuration = configuration;
}
