#pragma once
// The human editor's dialogs in the program: making a human from body data, and the information
// of a human. The only file of the folder that knows the shell.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/HumanEditorDialogs.h"

#include <string>

class ShellServices;

class HumanEditorLayer : public DialogLayer, public HumanBodyDataDialog, public HumanInfoDialog {
public:
    explicit HumanEditorLayer(ShellServices& shell) : shell_(shell) {}

    // A new human, or one the generator made: on OK the request's human (or the edited one)
    // holds the generated body and the information; the input-form choices go to the profile.
    bool humanBodyData(QWidget* parent, HumanBodyDataRequest& request) override;
    // A database human's information, edited on the copy.
    bool humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent) override;

    // Tests point the profile and the body-data file elsewhere (empty: the program's own).
    std::string profilePath;
    std::string dataFile;

private:
    std::string profile() const;

    ShellServices& shell_;
};

void installHumanEditorDialogs();
void removeHumanEditorDialogs();
