#pragma once
// The light editor's rules without windows: the light's direction as azimuth and zenith and
// back, the orientation that aims a light, which controls each light type enables, the caption
// of a one-value entry, the slider of a field (scale, position, value) and the program-wide flag
// that keeps a slider and its field from updating each other in a loop.
#include <Inventor/SbLinear.h>

#include <string>

class SoLight;

namespace editor3d {

// The light types of the editor: 0 directional, 1 point, 2 spot.
enum class LightType { Directional = 0, Point = 1, Spot = 2 };
// The type of a light node (directional for null or another class).
LightType lightTypeOf(const SoLight* light);

// The direction a light with these angles shines (radians): azimuth from +x towards +y, zenith
// below the horizontal plane: (cos z cos a, cos z sin a, -sin z).
SbVec3f lightDirection(float azimuth, float zenith);
// The azimuth and zenith of the direction an orientation (roll about x, then pitch about y, then
// yaw about z) gives the light's own (0, 0, -1).
void lightAnglesOfOrientation(float yaw, float pitch, float roll, float& azimuth, float& zenith);
// The orientation that aims a light along azimuth and zenith: roll 0, pitch zenith - pi/2, yaw
// azimuth.
void lightOrientationOf(float azimuth, float zenith, float& roll, float& pitch, float& yaw);

// What the light's settings enable: the type radios, the intensity, the drop-off and cone, the
// direction fields.
struct LightControlsEnabled {
    bool types = false;
    bool intensity = false;
    bool spot = false;
    bool direction = false;
};
LightControlsEnabled lightControlsEnabled(bool on, LightType type);

// The caption of a one-value entry: text + " (" + unit + ") : ", or text + " : " without a unit
// ("*").
std::string lightValueCaption(const std::string& text, const std::string& unit);

// A field's slider: 10 to the number of decimals of the format word ("10.2f" gives 100); the
// position of a value (truncated toward zero) and the value of a position.
int sliderScaleOfFormat(const std::string& formatWord);
int sliderPositionOf(double value, int scale);
double sliderValueOf(int position, int scale);

// The one flag of the program set while a slider writes its field (the field's change then
// leaves the slider alone). Set for one update by SliderUpdate.
bool sliderUpdating();
class SliderUpdate {
public:
    SliderUpdate();
    ~SliderUpdate();
    SliderUpdate(const SliderUpdate&) = delete;
    SliderUpdate& operator=(const SliderUpdate&) = delete;

private:
    bool previous_;
};

}  // namespace editor3d
