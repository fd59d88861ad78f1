#pragma once
// The modeless dialog of a drawn surface. Its pick mode chooses what the fields edit: the whole
// surface (Object: position and angles), a face picked in the views (Face: "Rev Nrml" turns it
// over), or a vertex (Vertex: Apply moves the picked vertex to the typed point or, while a face
// is drawn, places the face's next vertex). "Add" opens the surface's last face again for more
// vertices, "End" closes the face being drawn. Positions are typed in the global frame or in the
// surface's own (local) coordinates. Enter applies, Esc does nothing, no close box; the captions
// follow the program's mode at every activation. The rules are in editor3d/SurfaceDialogRules.h.
#include "editor3d/EditorToolController.h"
#include "editor3d/ShapeDialogRules.h"
#include "editor3d/SurfaceDialogRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ResourceNode;

namespace editor3d {

class Editor;

class SurfaceEditorDialog : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDC_X = 3320, IDC_Y = 3321, IDC_Z = 3322, IDC_ROLL = 3323, IDC_PITCH = 3324, IDC_YAW = 3325,
        IDC_PICK_CAPTION = 3193, IDC_PICK_OBJECT = 3194, IDC_PICK_FACE = 3195, IDC_PICK_VERTEX = 1016,
        IDC_BIND_CAPTION = 3167, IDC_BIND_OBJECT = 1017, IDC_BIND_FACE = 1018, IDC_BIND_VERTEX = 1019,
        IDC_SPACE = 3368, IDC_ADD = 3197, IDC_END = 3196, IDC_REVERSE = 1010, IDC_APPLY = 1011
    };
    // The fields: X, Y, Z, Roll, Pitch, Yaw.
    enum Field { X, Y, Z, Roll, Pitch, Yaw, FieldCount };

    SurfaceEditorDialog(Editor* editor, QWidget* parent);

    // Positions in program axes, internal units; angles in radians.
    void setTranslation(float x, float y, float z);
    void setRotation(float yaw, float pitch, float roll);
    void getPlacement(float& x, float& y, float& z, float& roll, float& pitch, float& yaw) const;
    // Apply: false when nothing was applied (the face pick mode, a field refused).
    bool apply();
    void refreshLabels();

    // What the tool controller and the view's commands call.
    void setEditedVertex(int index) { editedVertex_ = index; }
    int editedVertex() const { return editedVertex_; }
    bool globalFrame() const { return globalFrame_; }
    void enableEnd(bool on);
    void enableAddButton(bool on);
    // The surface was selected: all three pick modes available, Object chosen.
    void resetPickMode();

    SurfacePickMode pickMode() const;
    QLineEdit* edit(Field field) const { return edits_[field]; }
    QLabel* caption(Field field) const { return captions_[field]; }
    QRadioButton* pickRadio(SurfacePickMode mode) const { return pick_[static_cast<int>(mode)]; }
    QComboBox* transformSpace() const { return space_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* endButton() const { return end_; }
    QPushButton* reverseButton() const { return reverse_; }
    QPushButton* applyButton() const { return apply_; }

protected:
    void accept() override { apply(); }
    void reject() override {}
    void changeEvent(QEvent* event) override;

private:
    ResourceNode* entry(Field field, int mode) const;
    int modeForUse(bool& invalid) const;
    void writeField(Field field, int mode);
    void choosePickMode(SurfacePickMode mode);
    void addPoints();
    void endFace();
    void reverseNormal();
    void enableGroup(int first, bool on);

    Editor* editor_;
    std::array<QLineEdit*, FieldCount> edits_{};
    std::array<QLabel*, FieldCount> captions_{};
    std::array<QRadioButton*, 3> pick_{};
    std::array<QRadioButton*, 3> bind_{};
    QLabel* pickCaption_ = nullptr;
    QLabel* bindCaption_ = nullptr;
    QComboBox* space_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* reverse_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::array<float, FieldCount> display_{};
    ShapePlacement placement_;
    int editedVertex_ = -1;
    bool globalFrame_ = true;
};

// The object dialog as the tool controller drives it; owns the window.
class SurfaceObjectDialog : public ObjectDialog {
public:
    SurfaceObjectDialog(Editor* editor, QWidget* parent);
    ~SurfaceObjectDialog() override;

    void setTranslation(float x, float y, float z) override;
    void setRotation(float yaw, float pitch, float roll) override;
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) override;
    void showDialog() override;
    void hideDialog() override;
    bool isDialogShown() const override;
    void setEditedVertex(int index) override;
    bool globalFrame() const override;
    void enableEnd(bool on) override;
    void enableAdd(bool on) override;
    void resetPickMode() override;

    SurfaceEditorDialog* window() const { return dialog_; }

private:
    QPointer<SurfaceEditorDialog> dialog_;
};

}  // namespace editor3d
