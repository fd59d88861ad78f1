#pragma once
// The modeless dialog of a light object: its position, its direction as azimuth and zenith,
// whether it is on, its type (point, directional, spot), its intensity and, for a spot light,
// its drop-off rate and cone, each with a slider; "Color..." opens a colour editor that
// recolours the light at once. Enter applies, Esc does nothing, no close box; the captions follow
// the program's mode at every activation. The rules are in editor3d/LightDialogRules.h.
#include "editor3d/EditorToolController.h"
#include "editor3d/LightDialogRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QColorDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class ResourceNode;
class SoLight;

namespace editor3d {

class Editor;

class LightEditorDialog : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDC_ON = 3191, IDC_POINT = 3184, IDC_DIRECTIONAL = 3183, IDC_SPOT = 3185, IDC_INTENSITY_SLIDER = 2473,
        IDC_DROPOFF_SLIDER = 2474, IDC_CONE_SLIDER = 2475, IDC_INTENSITY = 3189, IDC_DROPOFF = 3190, IDC_CONE = 1009,
        IDC_X = 3308, IDC_Y = 3309, IDC_Z = 3310, IDC_AZIMUTH = 3311, IDC_ZENITH = 3312, IDC_SPACE = 3366,
        IDC_COLOR = 1011, IDC_APPLY = 1010
    };
    // The fields: X, Y, Z, Azimuth, Zenith, Intensity, Drop-off, Cone.
    enum Field { X, Y, Z, Azimuth, Zenith, Intensity, DropOff, Cone, FieldCount };

    LightEditorDialog(Editor* editor, QWidget* parent);

    void setTranslation(float x, float y, float z);
    void setRotation(float yaw, float pitch, float roll);
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) const;
    void objectToDialog();
    void applyPlacement();
    // Apply: false when a field was refused (nothing changed).
    bool apply();
    void refreshLabels();

    QLineEdit* edit(Field field) const { return edits_[field]; }
    QSlider* slider(Field field) const;
    QCheckBox* onBox() const { return on_; }
    QRadioButton* typeRadio(LightType type) const { return types_[static_cast<int>(type)]; }
    QColorDialog* colorEditor() const { return colors_; }

protected:
    void accept() override { apply(); }
    void reject() override {}
    void changeEvent(QEvent* event) override;

private:
    SoLight* watchedLight() const;
    const ResourceNode* entry(Field field, int mode) const;
    int component(Field field) const;
    void writeField(Field field, int mode, bool invalid, bool zeroShown);
    void enableControls(bool on);
    void lightOn();
    void chooseType(LightType type);
    void openColors();
    void sliderMoved(Field field, int position);
    void fieldEdited(Field field);

    Editor* editor_;
    std::array<QLineEdit*, FieldCount> edits_{};
    std::array<QLabel*, FieldCount> captions_{};
    std::array<QSlider*, 3> sliders_{};
    std::array<QRadioButton*, 3> types_{};
    QLabel* typeCaption_ = nullptr;
    QCheckBox* on_ = nullptr;
    QComboBox* space_ = nullptr;
    QPointer<QColorDialog> colors_;
    std::array<float, FieldCount> display_{};
    float x_ = 0, y_ = 0, z_ = 0, azimuth_ = 0, zenith_ = 0;
    float intensity_ = 0.75f, dropOff_ = 0, cutOff_ = 0.785398f;
    bool applying_ = false;
    bool refreshAllowed_ = true;
    bool onSync_ = true;
};

// The object dialog as the tool controller drives it; owns the window.
class LightObjectDialog : public ObjectDialog {
public:
    LightObjectDialog(Editor* editor, QWidget* parent);
    ~LightObjectDialog() override;

    void setTranslation(float x, float y, float z) override;
    void setRotation(float yaw, float pitch, float roll) override;
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) override;
    void objectToDialog() override;
    void applyPlacement() override;
    void showDialog() override;
    void hideDialog() override;
    bool isDialogShown() const override;

    LightEditorDialog* window() const { return dialog_; }

private:
    QPointer<LightEditorDialog> dialog_;
};

}  // namespace editor3d
