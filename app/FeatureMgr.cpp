/*
 * Turns a dotted four-number version into the version and service-pack texts, with the constructor
 * feeding in the built-in one.
 */
#include "app/FeatureMgr.h"

#include <cstdio>
#include <sstream>

#ifndef VELDRA_FILE_VERSION
#define VELDRA_FILE_VERSION ""
#endif

FeatureMgr::FeatureMgr()
{
    applyVersion(VELDRA_FILE_VERSION);
}

bool FeatureMgr::applyVersion(const std::string& fourNumbers)
{
    int numbers[4] = {};
    std::istringstream in(fourNumbers);
    for (int i = 0; i < 4; ++i) {
        long value = -1;
        if (!(in >> value) || value < 0 || value > 65535)
            return false;
        numbers[i] = static_cast<int>(value);
        if (i < 3 && in.get() != '.')
            return false;
    }
    if (in.peek() != std::char_traits<char>::eof())
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%d.%02d", numbers[0], numbers[1]);
    versionText_ = text;
    std::snprintf(text, sizeof text, "Service Pack %d", numbers[2]);
    servicePackText_ = text;
    return true;
}
