#pragma once
// The vehicle menu: a column of buttons, each opening one editor of the vehicle as a whole
// (inertias, the reference point, contact surfaces, restraints, connections, drag, torsion,
// handling, lights), the body colour (the menu ends with OK and the view opens its colour editor)
// and the geometry file popup (New, Open..., Save As...). The menu hides while an editor runs and
// closes afterwards; what follows an accepted editor is VehicleMenuRules'.
#include "editors/vehicle/VehicleMenuRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <map>
#include <string>

class QMenu;
class QPushButton;
class VehicleNode;

// What the menu's window needs of the program beyond the rules' host.
class VehicleMenuWindowHost : public VehicleMenuHost {
public:
    // Whether the command's editor is in the program (a button without one is disabled).
    virtual bool available(VehicleMenuCommand command) const = 0;
    virtual std::string statusText() const = 0;
    // A geometry file chosen in the file dialog (save: named to write), starting in the vehicle
    // images folder with the name given; empty after Cancel.
    virtual std::string chooseGeometryFile(bool save, const std::string& currentName) = 0;
    // The vehicle images folder, ending with a separator.
    virtual std::string imagesFolder() const = 0;
};

class CVehCGDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 343, IDM_GEOMETRY = 367, ID_NEW = 32918, ID_OPEN = 32915, ID_SAVE_AS = 32917, ID_SAVE = 32916 };

    CVehCGDlg(VehicleNode& vehicle, VehicleMenuWindowHost& host, QWidget* parent = nullptr);

    QPushButton* button(VehicleMenuCommand command) const;
    // The geometry file popup (shown by "Geometry File...").
    QMenu* geometryMenu() const { return geometryMenu_; }

private:
    void runCommand(VehicleMenuCommand command);
    void showGeometryMenu();
    void geometryNew();
    void geometryOpen();
    void geometrySaveAs();

    VehicleNode& vehicle_;
    VehicleMenuWindowHost& host_;
    VehicleMenuRules rules_;
    std::map<VehicleMenuCommand, QPushButton*> buttons_;
    QMenu* geometryMenu_ = nullptr;
};
