#pragma once
// The object attributes panel beside the 3-D editor: the current object's type word, surface
// type, overlay, material, friction factor and water depth, with the Group, UnGroup, Load and
// Save buttons. Modeless, no close box: Enter applies and Esc does nothing, so the panel closes
// only with the editor. The editor, the tool controller and the kits write into it through
// EditorAttributes; the rules are in editor3d/ObjectAttributesRules.h.
#include "editor3d/EditorHost.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/MaterialProperties.h"

#include <functional>
#include <string>

class OverlayList;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editor3d {

class Editor;

// What the panel needs of the program.
struct AttributesServices {
    // The environment's overlays (null without an environment).
    std::function<OverlayList*()> overlays;
    // The terrain material dialog on a record; true on OK.
    std::function<bool(QWidget*, MaterialProperties&)> editMaterial;
    // A drawing translated into a scene file of its own; the scene's path, or empty (the
    // reason has been shown).
    std::function<std::string(const std::string&)> convertDrawing;
    // The open (save false) or save file dialog; the path chosen or empty.
    std::function<std::string(QWidget*, bool save, const std::string& folder)> chooseFile;
    // The folder the file dialogs start in.
    std::string libraryFolder;
};

class ObjectAttributesDialog : public CQelDialog, public EditorAttributes {
    Q_OBJECT
public:
    enum {
        IDC_NAME = 1434, IDC_TYPE = 1435, IDC_OVERLAY = 1039, IDC_MATERIAL = 1436, IDC_FRICTION = 1437,
        IDC_STATIC = 1014, IDC_DYNAMIC = 1015, IDC_DEPTH = 1439, IDC_MATERIAL_EDIT = 1438, IDC_APPLY = 1010,
        IDC_GROUP = 1785, IDC_UNGROUP = 1011, IDC_LOAD = 1049, IDC_SAVE = 1452
    };

    ObjectAttributesDialog(AttributesServices services, QWidget* parent);


    // ObjectAttributesView
    void selectOverlay(const std::string& name) override;
    void showSurfaceType(int type) override;
    void showSurfaceRecord(const MaterialProperties& record) override;
    void showFriction(float friction) override;
    void showWaterDepth(float depth) override;
    void showStaticWater(int staticFlag) override;

    // EditorAttributes
    void setTypeWord(const std::string& word) override;
    std::string typeWord() const override;
    void setSelectionCount(int count) override;
    void setGroupEnabled(bool on) override;
    void setUngroupEnabled(bool on) override;
    void setOverlayListEnabled(bool on) override;
    std::string chosenOverlay() const override;
    int chosenSurfaceType() const override;
    void attachEditor(Editor* editor) override { editor_ = editor; }

    // The buttons' work.
    void apply();
    void typeChanged();
    void editMaterial();
    void group();
    void ungroup();
    void load();
    void save();

protected:
    void accept() override { apply(); }
    void reject() override {}

private:
    PickableShapeKit* currentKit() const;
    void fillOverlays();
    void enableWater(bool on);

    AttributesServices services_;
    Editor* editor_ = nullptr;
    MaterialProperties ownRecord_;
    float friction_ = 1;
    float waterDepth_ = 0;
    int staticWater_ = 1;
    // Set while the panel shows an object's type (no change of the object follows).
    bool showingType_ = false;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* overlay_ = nullptr;
    QLineEdit* material_ = nullptr;
    QLineEdit* friction_Edit_ = nullptr;
    QRadioButton* static_ = nullptr;
    QRadioButton* dynamic_ = nullptr;
    QLineEdit* depth_ = nullptr;
    QWidget* depthLabel_ = nullptr;
    QPushButton* groupButton_ = nullptr;
    QPushButton* ungroupButton_ = nullptr;
};

}  // namespace editor3d
