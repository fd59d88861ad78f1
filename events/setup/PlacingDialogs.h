#pragma once
// The layer of the program's dialog factory that brings the position and velocity window (one
// per view, kept while the view lives) and the payload dialog.
#include "app/ForwardingDialogFactory.h"

#include <QPointer>
#include <memory>

class CPositionVelocityDlg;
class CVELDRAView;

class PlacingDialogs : public ForwardingDialogFactory {
public:
    PlacingDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath);
    ~PlacingDialogs() override;

    bool provides(DialogKind dialog) const override;
    PositionVelocityWindow* positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId, bool isHuman,
                                             int position) override;
    bool payload(QWidget* parent, CaPayloadData* payload) override;

    CPositionVelocityDlg* window() const;

private:
    CVELDRAView& view_;
    QPointer<CPositionVelocityDlg> window_;
};

// Adds the layer to the program's dialog factory (the program calls it once at start-up).
void installPlacingDialogs();
void removePlacingDialogs();
