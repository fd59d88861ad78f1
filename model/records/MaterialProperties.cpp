/*
 * Fills a contact material with one of four default sets, copies it and moves it through a file.
 * Names pass through setName, except when read from a file, which cuts them to kNameLimit and ends
 * them.
 */
#include "model/records/MaterialProperties.h"

#include "foundation/CBinFile.h"

#include <algorithm>
#include <cstring>

MaterialProperties::MaterialProperties()
{
    initHuman();
}

void MaterialProperties::init(const char* text, const float (&values)[kValueCount])
{
    // setName writes no further than the end mark, so this clears the bytes behind it.
    std::memset(name, 0, sizeof name);
    setName(text);
    std::copy(std::begin(values), std::end(values), std::begin(value));
}

void MaterialProperties::initCombined()
{
    // Against the vehicle set, value[1] and value[8] are halved (982.8 to 491.4, 740 to 370) and
    // value[7] is doubled.
    init("Default Combined Material", {0, 491.4f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 5.0f, 370.0f, 4.0f, 0.5f, -999.9f});
}

void MaterialProperties::initHuman()
{
    init("Default Human Material", {0, 982.8f, -18.0f, -3.4f, 0.5f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f});
}

void MaterialProperties::initVehicle()
{
    init("Default Vehicle Material",
         {0, 982.8f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f});
}

void MaterialProperties::initAsphalt()
{
    init("Asphalt", {5000.0f, 50000.0f, 1000.0f, 1000.0f, 0, 1.0f, 1000000.0f, 0, 0, 0, 0, 0});
}

MaterialProperties& MaterialProperties::operator=(const MaterialProperties& other)
{
    if (this != &other) {
        // The length is bounded so that a name filling its array without an end mark is not read
        // past it.
        setName(std::string(other.name, strnlen(other.name, sizeof other.name)));
        std::copy(std::begin(other.value), std::end(other.value), std::begin(value));
    }
    return *this;
}

void MaterialProperties::setName(const std::string& text)
{
    size_t n = std::min(text.size(), kNameLimit);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
}

bool MaterialProperties::transfer(CBinFile& file, int direction)
{
    int16_t version = 1;  // the value read is not checked
    if (!file.transferValue(version, direction))
        return false;
    if (!file.transferString(name, 31, direction))
        return false;
    // A failure here leaves the name and the earlier values already replaced when reading.
    for (float& v : value)
        if (!file.transferValue(v, direction))
            return false;
    return true;
}
