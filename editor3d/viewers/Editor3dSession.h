#pragma once
// One run of the 3-D editor in the main view's window, as the view's commands drive it
// (EditorSession): the four viewers (FourView) over the editor core (Editor), its attributes
// panel and object dialogs. While it is open the environment asks it whether it edits the
// environment and for its objects (model/EnvironmentScene.h); once it has given the edited scene
// back it edits nothing any more.
#include "app/api/EditorSession.h"
#include "editor3d/EditorHost.h"
#include "editor3d/EditorToolController.h"
#include "editor3d/dialogs/ObjectAttributesDialog.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QWidget;
class TrafficSignalTable;
struct SignalHeadRequest;

namespace editor3d {

class Editor;
class FourView;
class MaterialColorEditor;
class TextureEditorDialog;

// What the session needs of the program (the folder's layer builds it over the shell).
struct Editor3dServices {
    std::function<void(const std::string&)> setStatusText;
    std::function<TrafficSignalTable*()> signalTable;
    // The environment's signal editor as the dialog of signal heads (null: none).
    std::function<bool(const SignalHeadRequest&)> signalHead;
    // What the attributes panel needs.
    AttributesServices attributes;
};

class Editor3dSession : public EditorSession, public EditorHost {
public:
    Editor3dSession(QWidget* parent, Editor3dServices services);
    ~Editor3dSession() override;

    // EditorSession
    void open(SoSeparator* environmentScene, const float background[3]) override;
    bool hasSelection() const override;
    bool selectionIsGroupOrLight() const override;
    bool clipboardHasObject() const override;
    void setManipulatorMode(int mode) override;
    void endTool() override;
    void startShapeTool(int kind, int editMode, const char* typeText, TrafficSignal* signal) override;
    void selectCurrentObject() override;
    void openMaterialEditor() override;
    void openTextureEditor() override;
    void showObjectAttributes() override;
    void swapPanels(bool attributes) override { swapEditorPanels(attributes); }
    void releaseCurrentObject() override;
    SoSeparator* buildEditedScene() override;
    void hideWindows() override;
    void deleteSelection() override;
    void copy() override;
    void cut() override;
    void paste() override;

    // EditorHost
    std::unique_ptr<ObjectDialog> makeObjectDialog(DialogKind kind) override;
    void setStatusText(const std::string& text) override;
    void swapEditorPanels(bool first) override { firstPanelShown_ = first; }
    TrafficSignalTable* signalTable() const override;
    void hideMaterialEditor() override;
    void closeTextureEditor() override;

    // The material colour editor (null before the first Material Color).
    QWidget* materialEditor() const;
    // The texture editor of the last Material Texture (null when none is open).
    TextureEditorDialog* textureEditor() const;

    Editor& editor() const { return *editor_; }
    FourView& fourView() const;
    EditorAttributes& attributes() const { return *attributes_; }
    // The side panel shown: the attributes (true) or the signal lights.
    bool firstPanelShown() const { return firstPanelShown_; }
    // The editor is editing the environment (between open and the edited scene given back).
    bool editing() const { return editing_; }

private:
    void stopEditing();

    QWidget* parent_;
    Editor3dServices services_;
    std::unique_ptr<EditorAttributes> attributes_;
    // The panel's window (gone when its parent window went first).
    QPointer<QWidget> panel_;
    bool panelIsWidget_ = false;
    QPointer<MaterialColorEditor> materialEditor_;
    QPointer<TextureEditorDialog> textureEditor_;
    QPointer<FourView> fourView_;
    std::unique_ptr<Editor> editor_;
    bool editing_ = false;
    bool firstPanelShown_ = true;
};

}  // namespace editor3d
