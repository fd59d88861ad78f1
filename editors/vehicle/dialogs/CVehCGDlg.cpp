/*
 * Builds the vehicle menu from the table of menu entries and carries out the chosen command
 * through VehicleMenuRules. Ordinary commands go through runCommand, which asks for a refusal
 * first and then runs the editor with the menu hidden. The geometry file has a popup of its own,
 * whose actions ask the host for a path and hand it to the rules. The body colour alone ends the
 * menu as accepted; the other ways out shown here end in reject, so a rejected result does not
 * mean that nothing was changed.
 */
#include "editors/vehicle/dialogs/CVehCGDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "model/VehicleNode.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

CVehCGDlg::CVehCGDlg(VehicleNode& vehicle, VehicleMenuWindowHost& host, QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle), host_(host), rules_(vehicle, host)
{
    withControlId(this, IDD);
    setWindowTitle(vehicledlg::text("VehicleSprungMassLabel"));
    auto* column = new QVBoxLayout(this);
    // One button for each entry, in table order; buttons_ keeps them by command for later lookup.
    for (const VehicleMenuEntry& entry : vehicleMenuEntries()) {
        auto* button = withControlId(new QPushButton(vehicledlg::text(entry.captionKey)), entry.buttonId);
        button->setAutoDefault(false);
        column->addWidget(button);
        buttons_[entry.command] = button;
        const VehicleMenuCommand command = entry.command;
        switch (command) {
        case VehicleMenuCommand::Color:
            // No editor is opened from here: the accepted result is what tells the caller that the
            // colour was chosen.
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
            break;
        case VehicleMenuCommand::GeometryFile:
            connect(button, &QPushButton::clicked, this, [this] { showGeometryMenu(); });
            break;
        default:
            // A command whose editor the program has not got is no choice.
            button->setEnabled(host_.available(command));
            connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
            break;
        }
    }
    auto* cancel = withControlId(new QPushButton(QStringLiteral("Cancel")), kIdCancel);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel);

    geometryMenu_ = new QMenu(this);
    withControlId(geometryMenu_, IDM_GEOMETRY);
    // A null function marks an item that is listed but cannot be chosen.
    struct Item {
        int id;
        const char* text;
        void (CVehCGDlg::*run)();
    } items[] = {{ID_NEW, "New", &CVehCGDlg::geometryNew},
                 {ID_OPEN, "Open...", &CVehCGDlg::geometryOpen},
                 {ID_SAVE_AS, "Save As...", &CVehCGDlg::geometrySaveAs},
                 {ID_SAVE, "Save", nullptr}};
    for (const Item& item : items) {
        QAction* action = geometryMenu_->addAction(QString::fromLatin1(item.text));
        // The id becomes the object name, so New can be found in the menu as "32918".
        action->setObjectName(QString::number(item.id));
        if (!item.run) {
            action->setEnabled(false);  // the body is saved with its vehicle
            continue;
        }
        // Copied out of the loop's item because items is a local array, gone by the time the
        // action is triggered.
        const auto run = item.run;
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
    }
}

// Gives null for a command that has no entry in the menu.
QPushButton* CVehCGDlg::button(VehicleMenuCommand command) const
{
    const auto found = buttons_.find(command);
    return found == buttons_.end() ? nullptr : found->second;
}

// The refusal is tested while the menu is still visible, so its message appears over it. The menu
// closes in either case, whatever the editor's outcome.
void CVehCGDlg::runCommand(VehicleMenuCommand command)
{
    const std::string refusal = VehicleMenuRules::refusalKey(vehicle_, command);
    if (!refusal.empty()) {
        showMessageKey(refusal);
        reject();
        return;
    }
    hide();
    rules_.run(command);
    reject();
}

void CVehCGDlg::showGeometryMenu()
{
    // Never null here, because only a click on that very button leads to this call.
    QPushButton* geometry = button(VehicleMenuCommand::GeometryFile);
    // At the button's right-top corner; dismissing it leaves the menu open.
    geometryMenu_->popup(geometry->mapToGlobal(geometry->rect().topRight()));
}

// No file is asked for, so there is no status text to set and no need to hide the menu first.
void CVehCGDlg::geometryNew()
{
    rules_.newGeometry();
    reject();
}

// Asks for a file until one is taken or the user cancels. The loop is left only by break, so the
// status text is restored and the view redrawn on each way out, Cancel included.
void CVehCGDlg::geometryOpen()
{
    const std::string saved = host_.statusText();
    host_.setStatusText("File Open Dialog");
    hide();
    // The present file name is offered in each round; a name refused in one round is not carried
    // into the next. The length is bounded because the array may lack a terminating zero.
    const std::string current(vehicle_.info.description.ImageFilename,
                              strnlen(vehicle_.info.description.ImageFilename, sizeof vehicle_.info.description.ImageFilename));
    for (;;) {
        const std::string path = host_.chooseGeometryFile(false, current);
        if (path.empty())
            break;
        const VehicleMenuRules::OpenResult result = rules_.openGeometry(path, host_.imagesFolder());
        if (result == VehicleMenuRules::OpenResult::NameTooLong) {
            showMessageKey("ErNameTooLong");
            continue;
        }
        // The rules kept the present geometry, so the user may choose another file, without a
        // message.
        if (result == VehicleMenuRules::OpenResult::Kept)
            continue;
        // A failed copy is reported with its target path but is not asked again: the loop ends as
        // it does after success.
        if (result == VehicleMenuRules::OpenResult::CopyFailed)
            showMessage(languageText("ErFileWrite") + "\n" + host_.imagesFolder() + geometryFileName(path));
        break;
    }
    host_.setStatusText(saved);
    host_.redraw();
    reject();
}

// Works like geometryOpen, but only a name that is too long asks again, and the view is not
// redrawn afterwards.
void CVehCGDlg::geometrySaveAs()
{
    const std::string saved = host_.statusText();
    host_.setStatusText("Vehicle Geometry File Save As Dialog");
    hide();
    const std::string current(vehicle_.info.description.ImageFilename,
                              strnlen(vehicle_.info.description.ImageFilename, sizeof vehicle_.info.description.ImageFilename));
    for (;;) {
        const std::string path = host_.chooseGeometryFile(true, current);
        if (path.empty())
            break;
        if (rules_.saveGeometryAs(path) == VehicleMenuRules::SaveResult::NameTooLong) {
            showMessageKey("ErNameTooLong");
            continue;
        }
        break;
    }
    host_.setStatusText(saved);
    reject();
}
