// ObjectCommands on the environment of Environment mode: making and editing it, and the click on its
// origin sphere, which opens the image tool.
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/ObjectPicking.h"

namespace {

// What the environment information dialog needs of the view and the document around it.
EnvironmentInfoServices environmentServicesOf(CVELDRAView& view, EnvironmentModel* model)
{
    // Each service is filled in only when its source exists, so the dialog must cope with missing
    // ones. The functions capture plain viewer and model pointers and may be called only while
    // both are alive; the callers here build the services just for the dialog call.
    EnvironmentInfoServices services;
    if (view.document())
        services.locations = &view.document()->locations();
    if (SoQtExaminerViewer* viewer = view.viewer()) {
        const SbColor& background = viewer->getBackgroundColor();
        for (int i = 0; i < 3; ++i)
            services.viewerBackground[i] = background[i];
        services.setViewerBackground = [viewer](const float rgb[3]) {
            viewer->setBackgroundColor(SbColor(rgb[0], rgb[1], rgb[2]));
        };
    }
    if (model) {
        // This is the state at the moment the services are built; it does not follow changes made
        // in the dialog.
        services.hasGeometry = model->info().geometryFile.enabled != 0;
        services.exportScene = [model](const std::string& path) {
            // The written file carries the pixels of its textures, not references to them.
            model->embedTextures();
            return model->exportScene(path.c_str());
        };
    }
    return services;
}

// The information record's bytes as the case file holds them.
std::vector<char> environmentInfoBytes(EnInfo& info)
{
    // The record is written to memory with the writer of the case file, so two results can be
    // compared byte for byte to see whether a stored field has changed.
    CBinFile file;
    file.openMemory();
    info.write(file);
    return file.takeMemory();
}

}  // namespace

// Asks before replacing a loaded environment, edits a fresh model in the dialog, and on OK turns
// the terrain and sky choices into file entries before the holder takes the model. The file
// entries have to be set first, because the scene is built from the holder's model afterwards.
void ObjectCommands::addNewEnvironment()
{
    EnvironmentHolder* holder = environmentHolderOf(view_);
    if (!holder || !holder->isFull())
        return;
    EnvironmentModel* current = holder->model();
    // A model that is present but not marked as loaded is replaced without a question.
    if (current && current->loadedFlag()) {
        // The built-in English text is used when there are no resources or they lack this label.
        const std::string question = theResources() && theResources()->hasLabel("ErEnvironExists")
                                         ? languageText("ErEnvironExists")
                                         : std::string("Environment already exists, would you like to overwrite it?");
        if (showMessage(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
    }
    // The new environment is edited on its own; the old one stays in the case until OK, so
    // Cancel leaves it exactly as it was.
    auto model = std::make_unique<EnvironmentModel>();
    EnInfo& info = model->info();
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(info.date, sizeof info.date, "%m/%d/%y", &local);
    // A new environment is applied as a whole, so after the dialog the terrain type and sky
    // settings decide and these two flags are not looked at.
    bool terrainChanged = true;
    bool skyChanged = true;
    StatusText status(view_, "Environment Information Dialog");
    const bool accepted = view_.dialogs().ask(&EnvironmentInfoDialog::environmentInfo, view_.frame(), info, true,
                                              terrainChanged, skyChanged, environmentServicesOf(view_, model.get()));
    if (accepted) {
        view_.document()->setModified(1);
        markAllEventsDirty(view_.events(), "DirtyEnvironmentInfo");
        if (view_.viewer())
            view_.viewer()->setAutoClipping(FALSE);
        model->setLoadedFlag(1);
        // Type 1 takes its shape from the map file, type 2 lays the aerial image on the backdrop;
        // other types set no file here.
        if (info.terrain.type == 1) {
            info.geometryFile.changed = 1;
            info.geometryFile.enabled = 1;
            copyText(info.geometryFile.path, sizeof info.geometryFile.path, info.terrain.mapPath);
        } else if (info.terrain.type == 2) {
            info.textureFile.changed = 1;
            copyText(info.textureFile.path, sizeof info.textureFile.path, info.terrain.aerialPath);
            model->overlays().setBackdropVisible(1);
        }
        // The image becomes a background file only when no sky dome is in use. With a dome, or
        // without an image, the background file is switched off.
        if (info.sky.useImage && info.sky.useSkyDome == 0) {
            info.backgroundFile.changed = 1;
            info.backgroundFile.enabled = 1;
            copyText(info.backgroundFile.path, sizeof info.backgroundFile.path, info.sky.imagePath);
        } else {
            info.backgroundFile.enabled = 0;
        }
        // Flip and scale belong to a geometry file. Terrain of type 2 with flipX 1 and scale 2.5
        // still gives 0 and 1.0.
        const bool geometry = info.terrain.type == 1;
        const int flip = geometry ? info.terrain.flipX : 0;
        const float scale = geometry ? info.terrain.scale : 1.0f;
        // The holder takes the model, so the local pointer must not be used below. Flip and scale
        // were copied out beforehand.
        holder->setModel(std::move(model));
        installPickCallback(PickCallback::Environment);
        view_.setEnvironmentScene(flip, scale, true);
        if (holder->model())
            holder->model()->applyFogAndSky();
    }
    // This part runs after Cancel too, and then lists the environment the case already had.
    // Clearing the combo first keeps it to a single entry.
    EnvironmentModel* shown = holder->model();
    if (shown && shown->loadedFlag()) {
        view_.frame()->toolBar()->objectCombo()->clear();
        view_.frame()->addObjectComboItem(shown->info().name, 0);
    }
}

// Unlike adding, this edits the record of the case's own model in place. Whether anything changed
// is therefore judged against a copy of its bytes taken beforehand.
void ObjectCommands::editEnvironment()
{
    EnvironmentModel* model = view_.environmentModel();
    if (!model)
        return;
    EnInfo& info = model->info();
    bool terrainChanged = false;
    bool skyChanged = false;
    StatusText status(view_, "Environment Information Dialog");
    // The copy must be made before the dialog writes to the record. It catches edits that neither
    // the terrain nor the sky flag reports.
    const std::vector<char> before = environmentInfoBytes(info);
    // An OK that changed nothing leaves the case and its events as they were.
    if (view_.dialogs().ask(&EnvironmentInfoDialog::environmentInfo, view_.frame(), info, false, terrainChanged,
                            skyChanged, environmentServicesOf(view_, model)) &&
        (terrainChanged || skyChanged || environmentInfoBytes(info) != before)) {
        view_.document()->setModified(1);
        if (CalcManager* events = view_.events(); events && !events->isEmpty()) {
            // The mesh mark is set for any accepted change, not just for a change of terrain.
            events->markEnvironMeshDirty();
            markAllEventsDirty(events, "DirtyEnvironmentInfo");
        }
        if (terrainChanged) {
            // Type 0 switches both files off, type 1 uses the map file, and every other value is
            // treated as an aerial image.
            if (info.terrain.type == 0) {
                info.geometryFile.enabled = 0;
                info.textureFile.enabled = 0;
            } else if (info.terrain.type == 1) {
                info.geometryFile.changed = 1;
                info.geometryFile.enabled = 1;
                copyText(info.geometryFile.path, sizeof info.geometryFile.path, info.terrain.mapPath);
            } else {
                info.textureFile.changed = 1;
                copyText(info.textureFile.path, sizeof info.textureFile.path, info.terrain.aerialPath);
                model->overlays().setBackdropVisible(1);
            }
        }
        if (skyChanged) {
            if (info.sky.useImage && info.sky.useSkyDome == 0) {
                info.backgroundFile.changed = 1;
                info.backgroundFile.enabled = 1;
                copyText(info.backgroundFile.path, sizeof info.backgroundFile.path, info.sky.imagePath);
            } else {
                info.backgroundFile.enabled = 0;
            }
        }
        // An edit that shows only in the bytes passes false here, the same as the branch for
        // Cancel or an unchanged OK.
        view_.applyEnvironmentChanges(terrainChanged || skyChanged);
    } else {
        view_.applyEnvironmentChanges(false);
    }
    // The entry is rebuilt in each case, as the dialog may have changed the name in the record.
    view_.frame()->toolBar()->objectCombo()->clear();
    view_.frame()->addObjectComboItem(info.name, 0);
}

// Reacts only when the picked path runs through the origin sphere of an environment kit; a click
// elsewhere on the environment ends at one of the first two checks.
void ObjectCommands::onClickOriginSphere(const SoPath* path)
{
    EnvironmentKit* kit = static_cast<EnvironmentKit*>(nodeOfType(path, EnvironmentKit::getClassTypeId()));
    // The catalog is asked first whether this kind of kit has such a part at all; a negative
    // number means that it does not.
    if (!kit || kit->getNodekitCatalog()->getPartNumber("ekOriginSphere") < 0)
        return;
    // FALSE keeps getPart from creating the sphere, so a kit without one gives null instead of
    // gaining a part through a click.
    SoNode* sphere = kit->getPart("ekOriginSphere", FALSE);
    if (!sphere || !path->containsNode(sphere))
        return;
    // The selection is cleared even when there is no texture image and the tool does not open.
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
    EnvironmentModel* model = view_.environmentModel();
    if (model && model->info().textureFile.path[0] != '\0') {
        view_.dialogs().ask(&ImageToolDialog::imageTool, view_.frame());
        // The callback is installed again once the dialog has closed, whatever its answer was.
        installPickCallback(PickCallback::Environment);
    }
}
