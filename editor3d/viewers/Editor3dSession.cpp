#include "editor3d/viewers/Editor3dSession.h"

#include "editor3d/Editor.h"
#include "editor3d/ObjectFiles.h"
#include "foundation/MessageBox.h"
#include "editor3d/dialogs/MaterialColorEditor.h"
#include "editor3d/dialogs/TextureEditorDialog.h"
#include "editor3d/viewers/FourView.h"
#include "editor3d/viewers/ObjectDialogs.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "model/EnvironmentScene.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

namespace editor3d {

Editor3dSession::Editor3dSession(QWidget* parent, Editor3dServices services)
    : parent_(parent), services_(std::move(services))
{
    ObjectDialogContext context;
    context.parent = parent;
    context.signalHead = services_.signalHead;
    context.attributes = services_.attributes;
    attributes_ = makeAttributesPanel(context);
    panel_ = dynamic_cast<QWidget*>(attributes_.get());
    panelIsWidget_ = panel_ != nullptr;
    fourView_ = new FourView(parent);
    fourView_->hide();
    editor_ = std::make_unique<Editor>(*fourView_, *this, *attributes_);
    attributes_->attachEditor(editor_.get());
    fourView_->attachEditor(editor_.get());
}

Editor3dSession::~Editor3dSession()
{
    stopEditing();
    if (fourView_)
        fourView_->detachEditor();
    delete textureEditor_.data();
    editor_.reset();
    delete materialEditor_.data();
    delete fourView_.data();
    // A panel its parent window took with it is not deleted twice.
    if (panelIsWidget_ && !panel_)
        (void)attributes_.release();
}

void Editor3dSession::stopEditing()
{
    if (!editing_)
        return;
    editing_ = false;
    setEditorOpenSource(nullptr);
    setEditedObjectsSource(nullptr);
}

void Editor3dSession::open(SoSeparator* environmentScene, const float background[3])
{
    if (background)
        fourView_->setBackground(background);
    editor_->loadSceneObjects(environmentScene);
    editing_ = true;
    setEditorOpenSource([] { return true; });
    Editor* editor = editor_.get();
    setEditedObjectsSource([editor]() -> SoGroup* { return editor->root(ViewerSlot::Perspective); });
    swapEditorPanels(true);
    showObjectAttributes();
    fourView_->layoutViewers();
    fourView_->show();
    fourView_->raise();
    // Every viewer opens on the whole scene.
    fourView_->viewAllViewers();
    fourView_->render();
}

bool Editor3dSession::hasSelection() const
{
    return editor_->selectionCount() > 0;
}

bool Editor3dSession::selectionIsGroupOrLight() const
{
    PickableShapeKit* current = editor_->currentObject();
    return current && (current->isGroup() || current->isLight());
}

void Editor3dSession::setManipulatorMode(int mode)
{
    editor_->setManipulatorMode(mode);
}

void Editor3dSession::endTool()
{
    EditorToolController& controller = editor_->toolController();
    if (PickableSurfaceKit* surface = controller.currentSurfaceKit()) {
        surface->removeVertexManips();
        editor_->endCreateMode();
    }
    editor_->setEditMode(0);
}

void Editor3dSession::startShapeTool(int kind, int editMode, const char* typeText, TrafficSignal* signal)
{
    InsertCommand command;
    if (!insertCommandOfMode(editMode, command) || kind < 0 || kind >= kDialogKindCount)
        return;
    editor_->startTool(static_cast<DialogKind>(kind), command, signal);
    if (typeText)
        editor_->attributes().setTypeWord(typeText);
}

void Editor3dSession::selectCurrentObject()
{
    editor_->selectCurrentObject();
}

void Editor3dSession::releaseCurrentObject()
{
    editor_->deselectAll();
}

SoSeparator* Editor3dSession::buildEditedScene()
{
    SoSeparator* scene = editor_->buildEditedScene();
    // The scene given back is the environment's from now on: the editor no longer edits it.
    stopEditing();
    return scene;
}

void Editor3dSession::hideWindows()
{
    editor_->toolController().hideAllDialogs();
    hideMaterialEditor();
    closeTextureEditor();
    if (panel_)
        panel_->hide();
    if (fourView_)
        fourView_->hide();
}

void Editor3dSession::deleteSelection()
{
    editor_->deleteSelection();
}

void Editor3dSession::openMaterialEditor()
{
    if (!materialEditor_)
        materialEditor_ = new MaterialColorEditor(parent_ ? parent_->window() : nullptr);
    materialEditor_->detachAll();
    if (!editor_->editMaterialOfSelection(materialEditor_)) {
        materialEditor_->detachAll();
        return;
    }
    materialEditor_->show();
    materialEditor_->raise();
}

void Editor3dSession::hideMaterialEditor()
{
    if (!materialEditor_)
        return;
    materialEditor_->detachAll();
    materialEditor_->hide();
}

QWidget* Editor3dSession::materialEditor() const
{
    return materialEditor_;
}

void Editor3dSession::openTextureEditor()
{
    // A new editor for every command, with the objects selected now.
    closeTextureEditor();
    QWidget* owner = parent_ ? parent_->window() : nullptr;
    auto* dialog = new TextureEditorDialog(editor_.get(), owner);
    if (dialog->cancelled()) {
        delete dialog;
        return;
    }
    textureEditor_ = dialog;
    // The selection handed over before the window shows: the preview's first frame is the
    // selection's texture (or none), not the texture the editor showed last.
    editor_->editTextureOfSelection(*dialog);
    dialog->adjustSize();
    if (owner)
        dialog->move(owner->geometry().center() - dialog->rect().center());
    dialog->show();
    dialog->raise();
}

void Editor3dSession::closeTextureEditor()
{
    if (!textureEditor_)
        return;
    // Closed from the editor's selection callbacks too: deleted once they are done.
    TextureEditorDialog* dialog = textureEditor_;
    textureEditor_ = nullptr;
    dialog->hide();
    dialog->deleteLater();
}

FourView& Editor3dSession::fourView() const
{
    return *fourView_;
}

TextureEditorDialog* Editor3dSession::textureEditor() const
{
    return textureEditor_;
}

void Editor3dSession::showObjectAttributes()
{
    if (!panel_)
        return;
    panel_->show();
    panel_->raise();
}

bool Editor3dSession::clipboardHasObject() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kObjectMimeType));
}

void Editor3dSession::copy()
{
    const std::string text = editor_->copyObject();
    if (text.empty())
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kObjectMimeType), QByteArray(text.data(), static_cast<int>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void Editor3dSession::cut()
{
    const std::string text = editor_->cutObject();
    if (text.empty())
        return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kObjectMimeType), QByteArray(text.data(), static_cast<int>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void Editor3dSession::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QString::fromLatin1(kObjectMimeType)))
        return;
    const QByteArray bytes = data->data(QString::fromLatin1(kObjectMimeType));
    std::string problem;
    if (editor_->pasteObjects(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), problem) == 0)
        showMessage(problem, MsgButtons::Ok, MsgIcon::Error);
}

std::unique_ptr<ObjectDialog> Editor3dSession::makeObjectDialog(DialogKind kind)
{
    ObjectDialogContext context;
    context.parent = parent_;
    context.editor = editor_.get();
    context.signalHead = services_.signalHead;
    return editor3d::makeObjectDialog(kind, context);
}

void Editor3dSession::setStatusText(const std::string& text)
{
    if (services_.setStatusText)
        services_.setStatusText(text);
}

TrafficSignalTable* Editor3dSession::signalTable() const
{
    return services_.signalTable ? services_.signalTable() : nullptr;
}

}  // namespace editor3d
