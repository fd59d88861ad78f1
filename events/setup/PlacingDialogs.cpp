/*
 * Adds two dialogs to a chain of dialog factories and passes questions about other kinds to the
 * factory beneath. The position and velocity window is made on first use and then reused, and the
 * view holds a second, plain pointer to it that has to be kept in step. The payload dialog is
 * modal and made afresh for each call.
 */
#include "events/setup/PlacingDialogs.h"

#include "app/CVELDRAView.h"
#include "calc/CalcNode.h"
#include "events/setup/CPayloadDlg.h"
#include "events/setup/CPositionVelocityDlg.h"

#include <algorithm>

namespace {

constexpr const char* kLayerName = "events/setup/placing";

}  // namespace

PlacingDialogs::PlacingDialogs(CVELDRAView& view, std::unique_ptr<DialogFactory> beneath)
    : ForwardingDialogFactory(std::move(beneath)), view_(view)
{
}

PlacingDialogs::~PlacingDialogs()
{
    // The QPointer is null if a parent widget has already destroyed the window, so it is not
    // deleted twice.
    if (window_) {
        // Clears the view's pointer before the delete so that it does not dangle, but only if it
        // still names this window.
        if (view_.positionVelocityWindow == window_.data())
            view_.positionVelocityWindow = nullptr;
        delete window_.data();
    }
}

bool PlacingDialogs::provides(DialogKind dialog) const
{
    return dialog == DialogKind::PositionVelocity || dialog == DialogKind::Payload ||
           ForwardingDialogFactory::provides(dialog);
}

PositionVelocityWindow* PlacingDialogs::positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId,
                                                         bool /*isHuman*/, int position)
{
    // Also true after an earlier window was destroyed together with its parent, in which case a
    // new one is made and placed.
    const bool created = !window_;
    if (created) {
        window_ = new CPositionVelocityDlg(view_, parent ? parent : &view_);
        view_.positionVelocityWindow = window_.data();
        // At the top right corner of the view.
        window_->adjustSize();
        const QPoint corner = view_.mapToGlobal(QPoint(view_.width(), 0));
        window_->move(corner.x() - window_->width() - 30, corner.y());
        window_->keepOnScreen();
    }
    event.selectedObjectId = objectId;
    window_->displayPosVelDlg(position, objectId, -1);
    return window_.data();
}

bool PlacingDialogs::payload(QWidget* parent, CaPayloadData* payload)
{
    CalcNode* event = view_.currentEvent();
    CaVeDataNode* vehicle = nullptr;
    // Finds the vehicle by the address of its payload record, so the caller must pass the record
    // inside the current event. A copy matches nothing, and the dialog then gets a null vehicle.
    if (event && payload)
        for (int32_t i = 0; i < event->vehicleData.count() && !vehicle; ++i)
            if (&event->vehicleData.vehicleAt(i)->records.payload == payload)
                vehicle = event->vehicleData.vehicleAt(i);
    // A human has no payload: nothing to edit.
    if (!payload)
        return false;
    CPayloadDlg dialog(event, vehicle, parent);
    return dialog.exec() == QDialog::Accepted;
}

void installPlacingDialogs()
{
    addProgramDialogLayer(kLayerName, [](CVELDRAView& view, std::unique_ptr<DialogFactory> beneath) {
        return std::make_unique<PlacingDialogs>(view, std::move(beneath));
    });
}

void removePlacingDialogs()
{
    removeProgramDialogLayer(kLayerName);
}

CPositionVelocityDlg* PlacingDialogs::window() const
{
    return window_.data();
}
