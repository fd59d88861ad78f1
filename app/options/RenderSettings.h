#pragma once
// The render options of the settings applied to a viewer of the program: draw style, the light
// model that stands for the headlight's shading setting, anti-aliasing passes.
#include <cstdint>

class SoLightModel;
class SoQtViewer;
struct RenderOptions;

// Anti-aliasing of a render area: smoothing off and the given number of passes (1 or less:
// one pass, no anti-aliasing).
void applyAntialiasing(SoQtViewer* viewer, int16_t passes);

// The viewer's still draw style for a shading type: 0 as is (Phong), 1 no texture (flat),
// 2 lines (wireframe), 3 hidden lines; another value leaves the style.
void applyShadingType(SoQtViewer* viewer, int32_t shadingType);

// Everything the render dialog's OK applies to the main view: anti-aliasing, the light model
// (base colour for flat shading, Phong otherwise), the draw style, and a redraw. Either
// pointer may be null.
void applyRenderOptions(SoQtViewer* viewer, SoLightModel* lightModel, const RenderOptions& options);
