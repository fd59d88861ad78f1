#include "events/setup/PlacingLayer.h"

#include "app/api/ShellServices.h"
#include "calc/CalcNode.h"
#include "events/setup/CPayloadDlg.h"
#include "events/setup/CPositionVelocityDlg.h"

namespace {

constexpr const char* kPlacingLayerName = "events/setup/placing";

}  // namespace

PlacingLayer::PlacingLayer(ShellServices& shell) : shell_(shell) {}

PlacingLayer::~PlacingLayer()
{
    if (window_) {
        if (shell_.positionVelocityWindow() == window_.data())
            shell_.setPositionVelocityWindow(nullptr);
        delete window_.data();
    }
}

void PlacingLayer::caseClosing()
{
    if (window_)
        window_->hideAndReset();
}

PositionVelocityWindow* PlacingLayer::positionVelocity(QWidget* parent, CalcNode& event, int32_t objectId,
                                                       bool /*isHuman*/, int position)
{
    const bool created = !window_;
    if (created) {
        QWidget* view = shell_.viewWindow();
        window_ = new CPositionVelocityDlg(shell_, parent ? parent : view);
        shell_.setPositionVelocityWindow(window_.data());
        // At the top right corner of the view.
        window_->adjustSize();
        if (view) {
            const QPoint corner = view->mapToGlobal(QPoint(view->width(), 0));
            window_->move(corner.x() - window_->width() - 30, corner.y());
        }
        window_->keepOnScreen();
    }
    event.selectedObjectId = objectId;
    window_->displayPosVelDlg(position, objectId, -1);
    return window_.data();
}

bool PlacingLayer::payload(QWidget* parent, CaPayloadData* payload)
{
    CalcNode* event = shell_.currentEvent();
    CaVeDataNode* vehicle = nullptr;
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

CPositionVelocityDlg* PlacingLayer::window() const
{
    return window_.data();
}

void installPlacingDialogs()
{
    addProgramDialogLayer(kPlacingLayerName,
                          [](ShellServices& shell) { return std::make_unique<PlacingLayer>(shell); });
}

void removePlacingDialogs()
{
    removeProgramDialogLayer(kPlacingLayerName);
}
