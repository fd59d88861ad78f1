#pragma once
// Options > Render: how humans, vehicles and the scene are drawn. The dialog edits the render
// options of the settings; OK stores them (every field checked first) and applies them at once
// to the main viewer and, through the caller's hook, to every result window.
#include "foundation/widgets/CQelDialog.h"

#include <functional>
#include <string>

class QRadioButton;
class SoLightModel;
class SoQtViewer;

class CRenderDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 158,
        IDC_HUMAN_ACTUAL = 1319, IDC_HUMAN_SIMPLE = 1320,
        IDC_VEH_ACTUAL = 1322, IDC_VEH_SIMPLE = 1323,
        IDC_PHONG = 1325, IDC_FLAT = 1326, IDC_WIREFRAME = 1327, IDC_HIDDEN = 1328,
        IDC_OBJECT_SPACE = 1022, IDC_SCREEN_SPACE = 1023,
        IDC_LIGHTS_ON = 1330, IDC_FACES_ONLY = 3609,
        IDC_RENDER_SLIDER = 1332, IDC_RENDER_EDIT = 1335, IDC_RENDER_LABEL = 2267,
        IDC_TEXTURE_SLIDER = 1333, IDC_TEXTURE_EDIT = 1336, IDC_TEXTURE_LABEL = 2268,
        IDC_ANTIALIAS_SLIDER = 1334, IDC_ANTIALIAS_EDIT = 1337, IDC_ANTIALIAS_LABEL = 2269,
    };

    // viewer and lightModel: the main view's (may be null); profilePath: the application profile
    // that keeps "Render"/"ShowFacesOnly".
    CRenderDlg(SoQtViewer* viewer, SoLightModel* lightModel, const std::string& profilePath,
               QWidget* parent = nullptr);

    // Applies the render options to the render area of every result window (run after OK).
    std::function<void()> applyToResultWindows;

    // The working values: anti-aliasing, render quality (ten times the stored value) and texture
    // quality, in program units.
    float antiAliasing() const { return antiAliasing_; }
    float renderQuality() const { return renderQuality_; }
    float textureQuality() const { return textureQuality_; }

protected:
    bool onOk() override;

private:
    void applyShadingRule();
    QRadioButton* radio(int id) const;

    SoQtViewer* viewer_;
    SoLightModel* lightModel_;
    std::string profilePath_;
    float antiAliasing_ = 0.0f;
    float renderQuality_ = 0.0f;
    float textureQuality_ = 0.0f;
};
