// The main view's event objects window and the event object it selects: the window is shown
// beside the view in Event mode while the case has events, and picking in it (or clicking an
// object in the scene) makes an object the one the event set-up commands act on.
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRAView.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/api/EventObjectsWindow.h"
#include "app/commands/ObjectCommands.h"
#include "foundation/widgets/WindowFit.h"
#include "app/api/PositionVelocityWindow.h"
#include "app/commands/SetupCommands.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/KeyResultsWindow.h"

#include <QSlider>
#include <QWidget>

void CVELDRAView::updateEventObjectsWindow()
{
    CalcManager* list = events();
    if (mode_ != Mode::Event || !list || list->count() == 0) {
        destroyEventObjectsWindow();
        return;
    }
    if (!eventObjectsWindow_) {
        // A program without the event management dialogs has no such window.
        eventObjectsWindow_ = dialogs().ask(&EventObjectsTreeDialog::eventObjectsTree, this);
        if (!eventObjectsWindow_) {
            eventObjectsTreeOpen = false;
            return;
        }
        // Beside the view: at its top right corner, over the scene's edge.
        if (QWidget* window = eventObjectsWindow_->widget()) {
            window->adjustSize();
            const QPoint corner = mapToGlobal(QPoint(width(), 0));
            const int margin = fontMetrics().height();
            window->move(corner.x() - window->width() - margin, corner.y() + margin);
            fitWindowToScreen(window);
        }
    } else {
        eventObjectsWindow_->refreshTree();
    }
    if (QWidget* window = eventObjectsWindow_->widget()) {
        window->show();
        window->raise();
    }
    eventObjectsTreeOpen = true;
}

void CVELDRAView::destroyEventObjectsWindow()
{
    if (!eventObjectsWindow_)
        return;
    EventObjectsWindow* window = eventObjectsWindow_;
    eventObjectsWindow_ = nullptr;
    eventObjectsTreeOpen = false;
    if (QWidget* widget = window->widget()) {
        widget->hide();
        delete widget;
    }
}

void CVELDRAView::setSelectedObject(int32_t id, bool isHuman)
{
    selectedObjectId = id;
    selectedIsHuman = isHuman;
    if (objectCommands_)
        objectCommands_->setSelectedObject(id, isHuman);
    if (CalcNode* event = currentEvent())
        event->selectedObjectId = id;
}

bool CVELDRAView::isEventTreeSelectionHuman() const
{
    return eventObjectsWindow_ && eventObjectsTreeOpen && eventObjectsWindow_->selectionIsHuman();
}

void CVELDRAView::hidePositionVelocityWindow()
{
    if (positionVelocityWindow && positionVelocityWindow->isVisible()) {
        positionVelocityWindow->hideAndReset();
        clearSelection();
    }
}

void CVELDRAView::positionWindowFollowsSelection()
{
    clearSelection();
    if (positionVelocityWindow && positionVelocityWindow->isVisible() &&
        positionVelocityWindow->objectId() != selectedObjectId && setupCommands_)
        setupCommands_->OnEventsetupPositionvelocity();
}

void CVELDRAView::GetRidofKeyResultsDlg()
{
    auto hideAll = [](CalcNode& event) {
        auto hide = [](CaDataNode* node) {
            if (KeyResultsWindow* window = node ? node->keyResultsWindow() : nullptr; window && window->isShown())
                window->setShown(false);
        };
        for (int32_t i = 0; i < event.vehicleData.count(); ++i)
            hide(event.vehicleData.vehicleAt(i));
        for (int32_t i = 0; i < event.humanData.count(); ++i)
            hide(event.humanData.humanAt(i));
    };
    // The current event's, and those Show Key Results opened for the trajectory windows of
    // Playback mode.
    if (CalcManager* list = events()) {
        for (int32_t i = 0; i < list->count(); ++i)
            if (CalcNode* event = list->eventAt(i))
                hideAll(*event);
    } else if (CalcNode* event = currentEvent()) {
        hideAll(*event);
    }
}

void CVELDRAView::resetPlaybackAfterObjectChange()
{
    playbackState_.playState = 0;
    setPlaybackButtons(0, 0, 0, 0, 1, 0);
    goToTime(0.0f);
    if (frame_ && frame_->toolBar())
        frame_->toolBar()->timeSlider()->setValue(0);
    // In Event mode the time fields and the slider's range are the event's.
    if (mode_ == Mode::Event)
        setEventTimeFields(currentEvent());
    else
        updateTimeSlider();
}
