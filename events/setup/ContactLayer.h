#pragma once
// The contacts, belts, airbags, crush stiffness zone and show-path dialogs in the program: the
// layer that opens them for the current event.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventSetupDialogs.h"

class ShellServices;

class ContactLayer : public DialogLayer,
                     public ContactsDialog,
                     public AirbagsDialog,
                     public BeltsDialog,
                     public CrushStiffnessDialog,
                     public ShowPathDialog {
public:
    explicit ContactLayer(ShellServices& shell) : shell_(shell) {}

    // 1 when OK changed the table (then taken back into the event's), 2 for Cancel or an OK that
    // changed nothing, 0 when the dialog could not be shown.
    int contacts(QWidget* parent, CaContactData& contacts, int32_t selectedId, bool isHuman) override;
    // True when OK changed the event's record (the caller then marks the event).
    bool airbags(QWidget* parent, CalcNode& event, int32_t selectedId) override;
    bool belts(QWidget* parent, CalcNode& event, int32_t selectedId) override;
    // True on OK, which wrote the nine coefficients into the record.
    bool crushStiffness(QWidget* parent, CrushStiffness which, VehicleDamageData& record, int side) override;
    // True when OK changed the options (the caller then stores and marks them).
    bool showPath(QWidget* parent, ShowPathOptions& options) override;

private:
    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installContactDialogs();
void removeContactDialogs();
