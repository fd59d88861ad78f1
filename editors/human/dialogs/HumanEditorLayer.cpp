#include "editors/human/dialogs/HumanEditorLayer.h"

#include "app/api/ProfilePath.h"
#include "app/api/ShellServices.h"
#include "editors/human/dialogs/CHuInfoDlg.h"
#include "editors/human/dialogs/HuGebodDlg.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"

namespace {
constexpr const char* kLayerName = "editors/human";
}  // namespace

std::string HumanEditorLayer::profile() const
{
    return profilePath.empty() ? applicationProfilePath() : profilePath;
}

bool HumanEditorLayer::humanBodyData(QWidget* parent, HumanBodyDataRequest& request)
{
    HumanNode* target = request.edited ? request.edited : request.human.get();
    if (!target)
        return false;
    HuGebodDlg::Setup setup;
    setup.info = request.info ? *request.info : target->info;
    setup.editable = request.newHuman || request.notInCalculatedEvent;
    setup.keepOptions = !request.newHuman;
    setup.choices = readGebodChoices(profile());
    setup.humans = shell_.caseHumans();
    setup.humanId = request.newHuman ? 0 : request.id;
    setup.dataFile = dataFile;
    HuGebodDlg dialog(setup, *target, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (request.info)
        *request.info = target->info;
    writeGebodChoices(profile(), dialog.form().choices());
    return true;
}

bool HumanEditorLayer::humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent)
{
    CHuInfoDlg dialog(info, theVdbCatalog(), shell_.caseHumans(), id, notInCalculatedEvent, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    info = dialog.info();
    return true;
}

void installHumanEditorDialogs()
{
    addProgramDialogLayer(kLayerName, [](ShellServices& shell) { return std::make_unique<HumanEditorLayer>(shell); });
}

void removeHumanEditorDialogs()
{
    removeProgramDialogLayer(kLayerName);
}
