/*
 * Sets the starting values of the fixed environment records and moves the terrain, sky and physics
 * ones to or from a case file. One transfer body serves both directions, so the order of its calls
 * is the file format. Each stored form begins with an int16 version, preset to the current number:
 * a write stores it, a read replaces it, and the version tests that follow then go by the file's
 * own number. The first call that fails ends the transfer with 0, and fields already read keep
 * their new values.
 */
#include "model/records/EnRecords.h"

#include "foundation/CBinFile.h"
#include "foundation/RecordIo.h"

#include <cstring>

namespace {

constexpr int32_t kFileTypeCount = 18;
// The environment file types 0 to 7 hold 3-D geometry, the others images.
constexpr int32_t kLastGeometryType = 7;

void set3(float* v, float a, float b, float c)
{
    v[0] = a;
    v[1] = b;
    v[2] = c;
}


}  // namespace

EnFileRef::EnFileRef(int32_t type)
{
    // Must come before setTypeIndex, whose two fields the clearing would otherwise wipe.
    std::memset(this, 0, sizeof(*this));
    setTypeIndex(type);
}

void EnFileRef::setTypeIndex(int32_t type)
{
    // Type 18 becomes 0 and so counts as geometry; type 8 stays 8 and counts as an image.
    typeIndex = type >= 0 && type < kFileTypeCount ? type : 0;
    geometry = typeIndex <= kLastGeometryType ? 1 : 0;
}

EnLegacySky::EnLegacySky()
{
    std::memset(this, 0, sizeof(*this));
    ambientIntensity = 0.6f;
    set3(skyColor, 0.07f, 0.54f, 0.84f);
    set3(secondColor, 0.5f, 0.5f, 0.5f);
    visibility = 60000.0f;
}

EnCalcData::EnCalcData()
{
    std::memset(this, 0, sizeof(*this));
    airPressure = 14.695316f;
    airTemperature = 68.0f;
    gravity = 386.4f;
}

EnTerrain::EnTerrain()
{
    std::memset(this, 0, sizeof(*this));
    scale = 1.0f;
    aerialBounds[0] = -1200;
    aerialBounds[1] = -1200;
    aerialBounds[2] = 1200;
    aerialBounds[3] = 1200;
    defaultSurfaceType = 2;
}

int EnTerrain::transfer(CBinFile& file, int direction)
{
    int16_t version = 5;
    // The bounds are stored as x min, x max, y min, y max, while memory holds both minimums first,
    // hence the index order 0, 2, 1, 3.
    if (!file.transferValue(version, direction) || !file.transferValue(type, direction) ||
        !file.transferString(mapPath, sizeof(mapPath), direction) ||
        !file.transferString(mapText, sizeof(mapText), direction) ||
        !transferAll(file, direction, mapUseAsDefault, flipX, scale) ||
        !file.transferString(aerialPath, sizeof(aerialPath), direction) ||
        !file.transferString(aerialText, sizeof(aerialText), direction) ||
        !transferAll(file, direction, aerialUseAsDefault, aerialBounds[0], aerialBounds[2], aerialBounds[1],
                     aerialBounds[3], defaultSurfaceType))
        return 0;
    // The arrays are interleaved in the file, and the fifth round has no valuesA because that
    // array holds four.
    for (int i = 0; i < 5; ++i) {
        if (i < 4 && !file.transferValue(valuesA[i], direction))
            return 0;
        if (!file.transferValue(valuesB[i], direction) || !file.transferString(texts[i], sizeof(texts[i]), direction))
            return 0;
    }
    // The tail is stored in the order its entries joined the format, not by index. A version 3
    // file gives tail[0], tail[2] and tail[3]; tail[1] and aerialOrigin keep the values they had
    // before the read.
    if (!transferAll(file, direction, tail[0], tail[2]))
        return 0;
    if (version >= 2 && !file.transferValue(tail[3], direction))
        return 0;
    if (version >= 4 && !file.transferValue(tail[1], direction))
        return 0;
    if (version >= 5 && !transferAll(file, direction, aerialOrigin[0], aerialOrigin[1], aerialOrigin[2]))
        return 0;
    return 1;
}

EnSky::EnSky()
{
    std::memset(this, 0, sizeof(*this));
    set3(skyColor, 0.07f, 0.54f, 0.84f);
    ambientIntensity = 0.4f;
    visibility = 1200.0f;
}

int EnSky::transfer(CBinFile& file, int direction)
{
    int16_t version = 2;
    if (!file.transferValue(version, direction) || !file.transfer(color1, 12, direction) ||
        !file.transfer(skyColor, 12, direction) || !file.transfer(color3, 12, direction) ||
        !file.transfer(color4, 12, direction) || !transferAll(file, direction, value48, ambientIntensity, useImage) ||
        !file.transferString(imagePath, sizeof(imagePath), direction) ||
        !file.transferString(imageText, sizeof(imageText), direction) ||
        !transferAll(file, direction, useAsDefault, useSkyDome, values472[0], values472[1], values472[2],
                     domeRotation, fogType, visibility) ||
        !file.transfer(color5, 12, direction) || !file.transfer(color6, 12, direction) ||
        !file.transfer(color7, 12, direction) || !file.transfer(color8, 12, direction) ||
        !file.transferValue(value544, direction))
        return 0;
    for (int i = 0; i < 5; ++i)
        if (!transferAll(file, direction, valuesA[i], valuesB[i]) ||
            !file.transferString(texts[i], sizeof(texts[i]), direction))
            return 0;
    // After reading a version 1 file this field keeps its earlier value.
    if (version >= 2 && !file.transferValue(value1596, direction))
        return 0;
    return 1;
}

void EnSky::copyFrom(const EnSky& other)
{
    // The whole image is copied at once, so this record's own imageText is set aside first and put
    // back afterwards.
    char keptText[sizeof(imageText)];
    std::memcpy(keptText, imageText, sizeof(keptText));
    std::memcpy(static_cast<void*>(this), &other, sizeof(*this));
    std::memcpy(imageText, keptText, sizeof(keptText));
}

EnPhysical::EnPhysical()
{
    northAngle = 0;
    windSpeed = 0;
    windAngle = 0;
    airPressure = 14.695316f;
    airTemperature = 68.0f;
    gravity = 386.4f;
}

int EnPhysical::transfer(CBinFile& file, int direction)
{
    // The number read selects nothing here; the same six floats follow whatever it is.
    int16_t version = 1;
    return file.transferValue(version, direction) &&
                   transferAll(file, direction, northAngle, windSpeed, windAngle, airPressure, airTemperature, gravity)
               ? 1
               : 0;
}
