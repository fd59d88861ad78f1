/*
 * Supplies the surface type rows with the controls each type allows, and passes the panel's
 * numbers through their language entries for range checks, unit conversion and text. Each number
 * function looks its entry up again through entryNode and has a fallback for a missing one, so no
 * call has to come first. The viewer functions map between list rows and stored layouts, both
 * valid from 0 to 4.
 */
#include "editor3d/ObjectAttributesRules.h"

#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

namespace editor3d {

const char kFrictionEntry[] = "EdFrictionValue";
const char kWaterDepthEntry[] = "EdWaterDepth";

const std::array<SurfaceTypeChoice, 7>& surfaceTypeChoices()
{
    static const std::array<SurfaceTypeChoice, 7> choices{{{"Human", 0},
                                                           {"Vehicle", 1},
                                                           {"Road", 2},
                                                           {"Friction Zone", 3},
                                                           {"Curb", 4},
                                                           {"Water", 5},
                                                           {"Other", 6}}};
    return choices;
}

int surfaceTypeRow(int type)
{
    const auto& choices = surfaceTypeChoices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].type == type)
            return static_cast<int>(i);
    // This is Road's position in the list, not its type value; the two are equal only while the
    // list keeps its order.
    return 2;
}

bool waterControlsEnabled(int type)
{
    return type == 5;
}

bool frictionEnabled(int type)
{
    return type != 6;
}

namespace {

// Null when there are no resources or no such entry, so callers test the result before using it.
const ResourceNode* entryNode(const char* entry)
{
    Resources* resources = theResources();
    return resources ? resources->findNode(entry) : nullptr;
}

}  // namespace

bool attributeOutOfRange(const char* entry, double displayValue)
{
    const ResourceNode* node = entryNode(entry);
    // Without an entry there are no limits to check, and the value is accepted.
    return node && checkFieldRange(displayValue, *node) != 0;
}

float attributeToDisplay(const char* entry, float internal)
{
    const ResourceNode* node = entryNode(entry);
    // The second argument picks the direction: 1 towards display units, 0 towards internal ones.
    return node ? node->convert(internal, 1) : internal;
}

float attributeToInternal(const char* entry, float display)
{
    const ResourceNode* node = entryNode(entry);
    return node ? node->convert(display, 0) : display;
}

std::string attributeText(const char* entry, float display)
{
    const ResourceNode* node = entryNode(entry);
    const std::string format = node ? lowerCaseFormat(node->format) : std::string("%.2f");
    return formatNumber(format, display);
}

const std::array<const char*, 5>& viewerOptionKeys()
{
    static const std::array<const char*, 5> keys{
        {"3dEdViewerXZ", "3dEdViewerYZ", "3dEdViewerXY", "3dEdViewerPerspective", "3dEdViewerAll"}};
    return keys;
}

int viewerLayoutForRow(int row, int stored)
{
    return row >= 0 && row <= 4 ? row : stored;
}

int viewerRowForLayout(int stored)
{
    // An unknown layout survives an untouched list: a stored 7 shows as row -1, and
    // viewerLayoutForRow(-1, 7) gives 7 back.
    return stored >= 0 && stored <= 4 ? stored : -1;
}

}  // namespace editor3d
