#include "foundation/Resources.h"

namespace {
Resources* g_resources = nullptr;
}

Resources* theResources()
{
    return g_resources;
}

void setTheResources(Resources* table)
{
    g_resources = table;
}

std::string languageText(const std::string& label)
{
    return g_resources ? g_resources->getText(label) : label;
}
