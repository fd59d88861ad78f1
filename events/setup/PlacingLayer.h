#pragma once
// The layer that brings the position and velocity window (one per view, kept while the view
// lives, hidden when the case goes) and the payload dialog.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EventSetupDialogs.h"

#include <QPointer>

class CPositionVelocityDlg;
class ShellServices;

class PlacingLayer : public DialogLayer, public PositionVelocityDialog, public PayloadDialog {
public:
    explicit PlacingLayer(ShellServices& shell);
    ~PlacingLayer() override;

    // The window shows objects of the case that goes: it is hidden and lets go of their kits.
    void caseClosing() override;

    PositionVelocityWindow* positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId, bool isHuman,
                                             int position) override;
    bool payload(QWidget* parent, CaPayloadData* payload) override;

    CPositionVelocityDlg* window() const;

private:
    ShellServices& shell_;
    QPointer<CPositionVelocityDlg> window_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installPlacingDialogs();
void removePlacingDialogs();
