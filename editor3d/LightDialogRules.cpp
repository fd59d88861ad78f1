/*
 * Converts between a light's orientation and its azimuth and zenith, classifies light nodes, and
 * maps field values to slider positions and back. The calculations keep no state. The one shared
 * value is a flag that a SliderUpdate raises for its lifetime and sliderUpdating reports, so a
 * field's change can tell that a slider caused it.
 */
#include "editor3d/LightDialogRules.h"

#include "editor3d/ShapeDialogRules.h"
#include "foundation/NumericChecks.h"

#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSpotLight.h>

#include <cmath>

namespace editor3d {

namespace {

bool sliderFlag = false;

}  // namespace

LightType lightTypeOf(const SoLight* light)
{
    if (light && light->isOfType(SoSpotLight::getClassTypeId()))
        return LightType::Spot;
    if (light && light->isOfType(SoPointLight::getClassTypeId()))
        return LightType::Point;
    return LightType::Directional;
}

SbVec3f lightDirection(float azimuth, float zenith)
{
    return SbVec3f(std::cos(zenith) * std::cos(azimuth), std::cos(zenith) * std::sin(azimuth), -std::sin(zenith));
}

void lightAnglesOfOrientation(float yaw, float pitch, float roll, float& azimuth, float& zenith)
{
    SbVec3f d;
    orientationOf(roll, pitch, yaw).multVec(SbVec3f(0, 0, -1), d);
    // Straight down, zenith is pi/2 and no horizontal part remains, so the yaw cannot be recovered
    // from the direction.
    azimuth = std::atan2(d[1], d[0]);
    zenith = -std::atan2(d[2], std::sqrt(d[0] * d[0] + d[1] * d[1]));
}

void lightOrientationOf(float azimuth, float zenith, float& roll, float& pitch, float& yaw)
{
    roll = 0;
    // At zenith pi/2 the pitch is 0 and the light keeps its own -z; at zenith 0 the pitch of -pi/2
    // swings it level to +x, ready for the yaw.
    pitch = zenith - static_cast<float>(M_PI / 2);
    yaw = azimuth;
}

LightControlsEnabled lightControlsEnabled(bool on, LightType type)
{
    LightControlsEnabled enabled;
    enabled.types = on;
    enabled.intensity = on;
    enabled.spot = on && type == LightType::Spot;
    enabled.direction = on && (type == LightType::Spot || type == LightType::Directional);
    return enabled;
}

std::string lightValueCaption(const std::string& text, const std::string& unit)
{
    if (unit.empty() || unit == "*")
        return text + " : ";
    return text + " (" + unit + ") : ";
}

int sliderScaleOfFormat(const std::string& formatWord)
{
    return sliderScaleForFormat(formatWord);
}

int sliderPositionOf(double value, int scale)
{
    // Truncation can lose a step: 0.29 at scale 100 multiplies to just under 29 and gives 28.
    return clampToInt(value * scale);
}

double sliderValueOf(int position, int scale)
{
    return scale != 0 ? static_cast<double>(position) / scale : static_cast<double>(position);
}

bool sliderUpdating()
{
    return sliderFlag;
}

SliderUpdate::SliderUpdate() : previous_(sliderFlag)
{
    sliderFlag = true;
}

SliderUpdate::~SliderUpdate()
{
    // Restoring the saved value instead of false keeps the flag up when an inner update ends
    // inside an outer one.
    sliderFlag = previous_;
}

}  // namespace editor3d
