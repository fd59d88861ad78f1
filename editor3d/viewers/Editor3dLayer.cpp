#include "editor3d/viewers/Editor3dLayer.h"

#include "app/api/ShellServices.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "editor3d/dialogs/ViewerOptionsDialog.h"
#include "editor3d/viewers/Editor3dSession.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/FileChooser.h"
#include "model/EnvironmentModel.h"
#include "model/OverlayList.h"

#include <unistd.h>

#include <string>

namespace {

const char kLayerName[] = "editor3d";

}  // namespace

std::unique_ptr<EditorSession> Editor3dLayer::createEditor(QWidget* parent)
{
    ShellServices* shell = &shell_;
    editor3d::Editor3dServices services;
    services.setStatusText = [shell](const std::string& text) { shell->setStatusText(text); };
    services.signalTable = [shell]() -> TrafficSignalTable* {
        EnvironmentModel* environment = shell->caseEnvironment();
        return environment ? &environment->info().signals : nullptr;
    };
    services.signalHead = [shell, parent](const SignalHeadRequest& request) {
        return shell->dialogs().ask(&SignalHeadDialog::signalHead, shell->mainWindow() ? shell->mainWindow() : parent,
                                    request);
    };
    services.attributes.overlays = [shell]() -> OverlayList* {
        EnvironmentModel* environment = shell->caseEnvironment();
        return environment ? &environment->overlays() : nullptr;
    };
    services.attributes.editMaterial = [shell](QWidget* owner, MaterialProperties& material) {
        return shell->dialogs().ask(&TerrainMaterialDialog::terrainMaterial, owner, material);
    };
    services.attributes.convertDrawing = [shell](const std::string& drawing) {
        // A scene file of this run's own, so that a failed translation never loads an older one.
        const std::string output =
            folderPath(DP_TEMP) + "Editor drawing " + std::to_string(static_cast<long>(::getpid())) + ".iv";
        return shell->convertDrawing(drawing, output) ? output : std::string();
    };
    services.attributes.chooseFile = [shell](QWidget*, bool save, const std::string& folder) {
        FileRequest request;
        request.folder = folder;
        request.save = save;
        if (save) {
            request.filters = "QEL Files (*.q3d)";
            request.defaultSuffix = "q3d";
        } else {
            request.filters = "QEL Files (*.q3d);;Inventor Files (*.iv);;VRML Files (*.wrl);;DXF Files (*.dxf)";
        }
        return shell->chooseFile(request);
    };
    services.attributes.libraryFolder = folderPath(DP_ENVIRONLIBRARY);
    return std::make_unique<editor3d::Editor3dSession>(parent, std::move(services));
}

bool Editor3dLayer::editorViewerOptions(QWidget* parent)
{
    return editor3d::runViewerOptionsDialog(parent ? parent : shell_.mainWindow());
}

void installEditor3dDialogs()
{
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<Editor3dLayer>(shell); });
}

void removeEditor3dDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
