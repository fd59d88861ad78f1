#pragma once
// The 3-D object editor (editor3d/).
#include <memory>

class EditorSession;
class QWidget;

// 3-D Edit > Launch: the editor over the view's window; null while there is none.
class EditorDialog {
public:
    virtual ~EditorDialog() = default;
    virtual std::unique_ptr<EditorSession> createEditor(QWidget* parent) = 0;
};

// 3-D Edit > Viewer.
class EditorViewerOptionsDialog {
public:
    virtual ~EditorViewerOptionsDialog() = default;
    virtual bool editorViewerOptions(QWidget* parent) = 0;
};
