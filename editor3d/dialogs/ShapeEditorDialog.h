#pragma once
// The modeless dialogs that show and set the placement and size of the edited box, cone,
// cylinder or sphere, or the text and height of a 3-D text: one family. Each has the position
// (X, Y, Z) and angle (Roll, Pitch, Yaw) fields, the transform-space choice and (shapes) the
// "Bind to" choice, both shown without effect, its size fields (or the text and its height), and
// Apply. Enter applies, Esc does nothing and there is no close box: the editor shows and hides
// the dialog. Captions, units, formats and limits follow the program's mode (human, vehicle,
// environment) at every activation; the rules are in editor3d/ShapeDialogRules.h.
//
// The tool controller makes one per kind on first use (makeObjectDialog) and drives it through
// ShapeObjectDialog, which owns the window.
#include "editor3d/EditorToolController.h"
#include "editor3d/ShapeDialogRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editor3d {

class Editor;

class ShapeEditorDialog : public CQelDialog {
    Q_OBJECT
public:
    enum { IDC_APPLY = 1010, IDC_TEXT = 1007 };

    ShapeEditorDialog(ShapeMember member, Editor* editor, QWidget* parent);

    ShapeMember member() const { return member_; }
    // Positions in program axes, internal units; angles in radians.
    void setTranslation(float x, float y, float z);
    void setRotation(float yaw, float pitch, float roll);
    void getPlacement(float& x, float& y, float& z, float& roll, float& pitch, float& yaw) const;
    // The sizes of the edited shape (the text and its height) into the fields.
    void objectToDialog();
    // The placement into the edited object.
    void applyPlacement();
    // Apply: the fields read, checked, converted and written into the object; false when a field
    // was refused (nothing changed).
    bool apply();
    // The captions rebuilt for the program's mode.
    void refreshLabels();

    QLineEdit* edit(ShapeField field) const;
    QLineEdit* textEdit() const { return text_; }
    QPushButton* applyButton() const { return apply_; }
    QComboBox* transformSpace() const { return space_; }

protected:
    // Enter applies and keeps the dialog; Esc does nothing.
    void accept() override;
    void reject() override {}
    void changeEvent(QEvent* event) override;

private:
    // The field's entry for the mode; null when the language table lacks it.
    ResourceNode* entry(ShapeField field, int mode) const;
    void writeField(ShapeField field, int mode, bool invalidMode, bool byApply);
    int modeForUse(bool& invalid) const;

    ShapeMember member_;
    Editor* editor_;
    ShapeValues values_;
    ShapePlacement placement_;
    std::map<ShapeField, QLineEdit*> edits_;
    std::map<ShapeField, QLabel*> captions_;
    QLineEdit* text_ = nullptr;
    QComboBox* space_ = nullptr;
    std::vector<QRadioButton*> bind_;
    QPushButton* apply_ = nullptr;
};

// The object dialog as the tool controller drives it; owns the window (deleted with it unless
// the window went first with its parent).
class ShapeObjectDialog : public ObjectDialog {
public:
    ShapeObjectDialog(ShapeMember member, Editor* editor, QWidget* parent);
    ~ShapeObjectDialog() override;

    void setTranslation(float x, float y, float z) override;
    void setRotation(float yaw, float pitch, float roll) override;
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) override;
    void objectToDialog() override;
    void applyPlacement() override;
    void showDialog() override;
    void hideDialog() override;
    bool isDialogShown() const override;

    ShapeEditorDialog* window() const { return dialog_; }

private:
    QPointer<ShapeEditorDialog> dialog_;
};

// The dialog member of an object kind (box, cone, cylinder, sphere, text); false for others.
bool shapeMemberOfKind(DialogKind kind, ShapeMember& member);

}  // namespace editor3d
