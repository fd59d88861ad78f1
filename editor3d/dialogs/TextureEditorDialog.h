#pragma once
// The texture editor (3-D Edit > Material Texture): an image of the texture folder, the mapping,
// repeat or clamp at the edges, and the texture's translation, rotation and repeat (or, with a
// plane mapping, the length one copy covers), each with a slider. A small viewer shows a tilted
// cube with the texture as it is set; the selected objects take it only on Accept, and None
// takes the image away. Modeless; Enter and Esc hide it without applying. One is made for every
// Material Texture command, with the objects selected then. The rules are in
// editor3d/TextureDialogRules.h.
#include "editor3d/TextureDialogRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class SoCube;
class SoQtExaminerViewer;
class SoSeparator;

namespace editor3d {

class Editor;

class TextureEditorDialog : public CQelDialog, public TextureEditorTarget {
    Q_OBJECT
public:
    enum {
        IDC_LIST_CAPTION = 3206, IDC_LIST = 3216, IDC_PREVIEW = 3205, IDC_TRANSLATE_X_SLIDER = 2473,
        IDC_TRANSLATE_Y_SLIDER = 2474, IDC_ROTATE_SLIDER = 2475, IDC_REPEAT_X_SLIDER = 2476,
        IDC_REPEAT_Y_SLIDER = 2477, IDC_TRANSLATE_X = 1001, IDC_TRANSLATE_Y = 1002, IDC_ROTATE = 1003,
        IDC_REPEAT_X = 1004, IDC_REPEAT_Y = 1005, IDC_MAPPING_CAPTION = 3214, IDC_MAPPING = 1000,
        IDC_OPTIONS_CAPTION = 3215, IDC_OPTIONS = 3199, IDC_ACCEPT = 1049, IDC_NONE = 1010
    };

    // Works on the editor's texture template; the editor's template function follows the
    // dialog's. Without an editor it works on nodes of its own.
    TextureEditorDialog(Editor* editor, QWidget* parent);
    ~TextureEditorDialog() override;

    // A numeric entry of the language file was missing: the dialog was given up.
    bool cancelled() const { return cancelled_; }

    // TextureEditorTarget: the editor's hand-over.
    void setPreviewSize(float size) override;
    void edit(PickableShapeKit* kit, SoTexture2* texture, SoTexture2Transform* transform) override;

    TextureEditing& editing() { return *editing_; }
    QListWidget* list() const { return list_; }
    QLineEdit* edit(TextureField field) const { return edits_[static_cast<size_t>(field)]; }
    QSlider* slider(TextureField field) const { return sliders_[static_cast<size_t>(field)]; }
    QLabel* caption(TextureField field) const { return captions_[static_cast<size_t>(field)]; }
    QComboBox* mappingList() const { return mapping_; }
    QComboBox* optionList() const { return options_; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* noneButton() const { return none_; }
    // The preview's viewer (null where there is no OpenGL, as under the offscreen platform).
    SoQtExaminerViewer* previewViewer() const { return viewer_; }
    // The folder whose files the list shows.
    const std::string& textureFolder() const { return folder_; }

    // Enter: the fields must hold numbers; then the dialog hides, applying nothing.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool lookUpEntries();
    void fillList();
    void buildPreview();
    void writeField(TextureField field, float value);
    void resetRepeatControls();
    void updateRepeatCaptions();
    void showMappingOfFunction();
    void showOptionOfTexture();
    void textureChosen();
    void mappingChosen(int index);
    void optionChosen(int index);
    void noneChosen();
    void sliderMoved(TextureField field, int position);
    void fieldChanged(TextureField field);
    bool fieldsHoldNumbers();

    Editor* editor_;
    std::unique_ptr<TextureEditing> editing_;
    bool cancelled_ = false;
    std::string folder_;
    std::vector<std::string> names_;
    std::array<std::string, kTextureFieldCount> formats_;
    std::array<QLabel*, kTextureFieldCount> captions_{};
    std::array<QSlider*, kTextureFieldCount> sliders_{};
    std::array<QLineEdit*, kTextureFieldCount> edits_{};
    QLabel* listCaption_ = nullptr;
    QLabel* mappingCaption_ = nullptr;
    QLabel* optionsCaption_ = nullptr;
    QListWidget* list_ = nullptr;
    QFrame* previewFrame_ = nullptr;
    QComboBox* mapping_ = nullptr;
    QComboBox* options_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* none_ = nullptr;
    SoQtExaminerViewer* viewer_ = nullptr;
    SoSeparator* previewScene_ = nullptr;
    SoCube* cube_ = nullptr;
    // Set while the dialog writes a field itself: the slider follows, nothing is applied.
    bool writing_ = false;
};

}  // namespace editor3d
