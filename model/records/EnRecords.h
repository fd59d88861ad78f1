#pragma once
// The fixed parts of the environment information record. Each is the exact little-endian
// image that the case file stores raw or field by field.
#include <cstddef>
#include <cstdint>

// A file the environment was built from (terrain geometry, background image, ground texture).
struct EnFileRef {
    char path[200];
    int32_t typeIndex;   // index into the environment file-type table, 0 to 17
    int32_t changed;     // set when the file must be loaded again
    int32_t geometry;    // the type holds 3-D geometry (1) or an image (0)
    uint8_t enabled;
    char text[203];

    explicit EnFileRef(int32_t type = 0);
    // Stores the type (anything outside 0 to 17 as 0) and its geometry flag.
    void setTypeIndex(int32_t type);
};
static_assert(sizeof(EnFileRef) == 416, "file reference image");
static_assert(offsetof(EnFileRef, typeIndex) == 200, "file reference image");
static_assert(offsetof(EnFileRef, enabled) == 212, "file reference image");
static_assert(offsetof(EnFileRef, text) == 213, "file reference image");

// Sky and fog values of files before the terrain and sky records existed.
struct EnLegacySky {
    int32_t fogType;
    float ambientIntensity;
    int32_t unused[3];
    float skyColor[3];
    float secondColor[3];
    float visibility;

    EnLegacySky();
};
static_assert(sizeof(EnLegacySky) == 48, "legacy sky image");

// The record sent to a calculation method as the environment's physics.
struct EnCalcData {
    float windSpeed;
    float windAngle;
    float airPressure;
    float airTemperature;
    float gravity;
    int32_t totalPatches;
    int32_t zonePatches;
    int32_t roadPatches;
    int32_t curbPatches;
    int32_t waterPatches;
    char extra[124];  // zero; a text in the files of one old version

    EnCalcData();
};
static_assert(sizeof(EnCalcData) == 164, "calculation data image");
static_assert(offsetof(EnCalcData, totalPatches) == 20, "calculation data image");
static_assert(offsetof(EnCalcData, extra) == 40, "calculation data image");

struct EnTerrain {
    int32_t type;  // 0 none, 1 terrain map, 2 aerial photo
    char mapPath[201];
    char mapText[201];
    char pad0[2];
    int32_t mapUseAsDefault;
    int32_t flipX;
    float scale;
    float aerialOrigin[3];
    char aerialPath[201];
    char aerialText[201];
    char pad1[2];
    int32_t aerialUseAsDefault;
    float aerialBounds[4];  // x min, y min, x max, y max
    int32_t defaultSurfaceType;
    int32_t valuesA[4];
    int32_t valuesB[5];
    char texts[5][201];
    char pad2[3];
    int32_t tail[4];  // the first two are shown by the terrain page

    EnTerrain();
    // The stored form, int16 version 5 when written; 1 success, 0 failure.
    int transfer(class CBinFile& file, int direction);
};
static_assert(sizeof(EnTerrain) == 1920, "terrain image");
static_assert(offsetof(EnTerrain, mapUseAsDefault) == 408, "terrain image");
static_assert(offsetof(EnTerrain, aerialOrigin) == 420, "terrain image");
static_assert(offsetof(EnTerrain, aerialPath) == 432, "terrain image");
static_assert(offsetof(EnTerrain, aerialUseAsDefault) == 836, "terrain image");
static_assert(offsetof(EnTerrain, defaultSurfaceType) == 856, "terrain image");
static_assert(offsetof(EnTerrain, valuesB) == 876, "terrain image");
static_assert(offsetof(EnTerrain, texts) == 896, "terrain image");
static_assert(offsetof(EnTerrain, tail) == 1904, "terrain image");

struct EnSky {
    float color1[3];
    float skyColor[3];  // fog, ambient and event background colour
    float color3[3];
    float color4[3];
    int32_t value48;
    float ambientIntensity;
    int32_t useImage;
    char imagePath[201];
    char imageText[201];  // stored, not copied with the record
    char pad0[2];
    int32_t useAsDefault;
    int32_t useSkyDome;
    int32_t values472[3];
    float domeRotation;  // degrees
    int32_t fogType;     // 0 none, 1 haze, 2 fog, 3 smoke
    float visibility;
    float color5[3];
    float color6[3];
    float color7[3];
    float color8[3];
    int32_t value544;
    int32_t valuesA[5];
    int32_t valuesB[5];
    char texts[5][201];
    char pad1[3];
    int32_t value1596;

    EnSky();
    // The stored form, int16 version 2 when written; 1 success, 0 failure.
    int transfer(class CBinFile& file, int direction);
    // Every field but the second sky text.
    void copyFrom(const EnSky& other);
};
static_assert(sizeof(EnSky) == 1600, "sky image");
static_assert(offsetof(EnSky, value48) == 48, "sky image");
static_assert(offsetof(EnSky, imagePath) == 60, "sky image");
static_assert(offsetof(EnSky, imageText) == 261, "sky image");
static_assert(offsetof(EnSky, useAsDefault) == 464, "sky image");
static_assert(offsetof(EnSky, domeRotation) == 484, "sky image");
static_assert(offsetof(EnSky, visibility) == 492, "sky image");
static_assert(offsetof(EnSky, color5) == 496, "sky image");
static_assert(offsetof(EnSky, value544) == 544, "sky image");
static_assert(offsetof(EnSky, texts) == 588, "sky image");
static_assert(offsetof(EnSky, value1596) == 1596, "sky image");

struct EnPhysical {
    float northAngle;
    float windSpeed;
    float windAngle;
    float airPressure;
    float airTemperature;
    float gravity;

    EnPhysical();
    // int16 version 1 and the six floats; 1 success, 0 failure.
    int transfer(class CBinFile& file, int direction);
};
static_assert(sizeof(EnPhysical) == 24, "physical data image");

// One triangle of a road, zone, curb or water object, as stored and sent.
struct EnSurfacePatch {
    float corners[3][3];
    float normal[3];
    int32_t surfaceType;  // 2 road, 3 zone, 4 curb, 5 water
    int32_t staticWater;
    float waterDepth;
    float one;
    int32_t zero;
    char material[80];
};
static_assert(sizeof(EnSurfacePatch) == 148, "surface patch image");
static_assert(offsetof(EnSurfacePatch, material) == 68, "surface patch image");
