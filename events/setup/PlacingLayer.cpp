#include "events/setup/PlacingLayer.h"

#include "app/api/ShellServices.h"
#include "calc/CalcNode.h"
#include "events/setup/CPayloadDlg.h"
#include "events/setup/CPositionVelocityDlg.h"
#include "foundation/widgets/WindowFit.h"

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
    }
    event.selectedObjectId = objectId;
    window_->displayPosVelDlg(position, objectId, -1);
    if (created) {
        // Beside the event objects window it follows (at the top right corner of the view
        // without one), at its final size, whole on the screen. (Not adjustSize, which keeps a
        // window within two thirds of the screen and would cut the fields.)
        window_->resize(window_->sizeHint().expandedTo(window_->size()));
        if (QWidget* objects = shell_.eventObjectsWidget(); objects && objects->isVisible()) {
            placeWindowBeside(window_.data(), objects, 8);
        } else if (QWidget* view = shell_.viewWindow()) {
            const QPoint corner = view->mapToGlobal(QPoint(view->width(), 0));
            window_->move(corner.x() - window_->width() - 30, corner.y());
            fitWindowToScreen(window_.data());
        }
    }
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
