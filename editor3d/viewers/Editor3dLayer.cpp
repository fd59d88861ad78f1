#include "editor3d/viewers/Editor3dLayer.h"

#include "app/api/ShellServices.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "editor3d/viewers/Editor3dSession.h"
#include "model/EnvironmentModel.h"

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
    return std::make_unique<editor3d::Editor3dSession>(parent, std::move(services));
}

void installEditor3dDialogs()
{
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<Editor3dLayer>(shell); });
}

void removeEditor3dDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
