// ObjectCommands on the result windows of Playback mode: adding one with its node, opening the window
// of a report kind, renaming one.
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/api/DialogRegistry.h"

// Creates and renames the result windows of Playback mode. The dialog returns a kind, an event and
// a title, and openResultWindow turns them into a node owned by the playback manager, a window, a
// title entry and a combo entry, all tied together by the node's id. It can also be called
// directly without the dialog and undoes its node when no window can be made.
void ObjectCommands::addNewResultWindow()
{
    view_.refreshTimeStep();
    view_.refreshOutputIntervalBox();
    PlaybackManager* manager = view_.playbackManager();
    CalcManager* events = view_.events();
    if (!manager)
        return;
    PreviewWindowRequest request;
    request.damageStudioAvailable = resultsHost().damageStudioAvailable();
    if (!view_.dialogs().ask(&PreviewWindowDialog::previewWindow, view_.frame(), events, view_.resultWindowTitles,
                             request))
        return;
    // A negative kind or event id means that the dialog ended with OK but without a usable choice.
    if (request.kind < 0 || request.eventId < 0)
        return;
    view_.document()->setModified(1);
    CalcNode* event = events ? events->getEvent(request.eventId, "CVELDRAView::OnModeAddNew") : nullptr;
    openResultWindow(request.kind, event, request.title);
}

// Returns true only when node and window both exist. The steps that can fail come first, so that a
// failure leaves no title or combo entry behind.
bool ObjectCommands::openResultWindow(int kind, CalcNode* event, const std::string& title)
{
    PlaybackManager* manager = view_.playbackManager();
    if (!manager || !event)
        return false;
    // The kind and the event together decide whether a window has a place, and in which list;
    // without a place nothing is created.
    const std::optional<ResultWindowPlace> place = newWindowPlace(kind, event);
    if (!place)
        return false;
    // The event's data for this list must exist before the window is made from the event.
    if (place->list == ResultList::DamageStudio)
        event->ensureDamageStudioData();
    auto node = std::make_unique<PreviewNode>(manager, kind, event->id());
    node->setName(title);
    // The manager owns the node after the move, and this pointer stays valid until the node is
    // removed. An id of 0 means it was not taken.
    PlayPrevNode* added = node.get();
    const int32_t id = manager->addResultNode(std::move(node));
    if (id == 0)
        return false;
    ResultWindowRequest make;
    make.node = added;
    make.event = event;
    make.place = *place;
    make.title = title;
    if (!resultWindowMakers().make(make)) {
        // No window of that kind can be made: no node stays behind without one.
        manager->removeNode(id);
        return false;
    }
    // The title is taken once the window exists.
    view_.resultWindowTitles.add(title);
    // Windows of these three lists are played over time, so the slider is enabled and starts at 0.
    if (place->list == ResultList::Trajectory || place->list == ResultList::DamageProfile ||
        place->list == ResultList::DamageStudio) {
        view_.setPlaybackButtons(0, 0, 0, 0, 1, 1);
        if (QSlider* slider = view_.frame()->toolBar()->timeSlider()) {
            slider->setEnabled(true);
            slider->setValue(0);
        }
        view_.updateTimeSlider();
    }
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
    combo->addItem(qs(title), id);
    // The new entry is the last one. Its item data holds the node's id, by which the window is
    // then selected.
    combo->setCurrentIndex(combo->count() - 1);
    view_.selectResultWindow(id);
    return true;
}

// Renames a result window and keeps combo entry, node and window on the same text. The playback
// kind itself cannot be renamed.
void ObjectCommands::editResultWindow(int32_t id, int index)
{
    PlaybackManager* manager = view_.playbackManager();
    PlayPrevNode* node = manager ? manager->resultNode(id) : nullptr;
    if (!node || node->kind() == kindNumber(ResultWindowKind::Playback))
        return;
    // The entry's text is "<report type>-<name>": only the name is edited.
    const std::string text = view_.frame()->toolBar()->objectCombo()->itemText(index).toStdString();
    // The split is at the first dash, so the name may contain more of them: "Table-Run-2" gives
    // the prefix "Table-" and the name "Run-2". Without a dash the whole text is the name and the
    // prefix is empty.
    const size_t dash = text.find('-');
    const std::string prefix = dash == std::string::npos ? std::string() : text.substr(0, dash + 1);
    PreviewWindowRequest request;
    request.editNode = node;
    request.name = dash == std::string::npos ? text : text.substr(dash + 1);
    if (!view_.dialogs().ask(&PreviewWindowDialog::previewWindow, view_.frame(), view_.events(),
                             view_.resultWindowTitles, request))
        return;
    // The limit of 120 characters covers prefix and name together: after a prefix of 6 characters,
    // 114 are left for the name.
    const std::string entry = (prefix + request.name).substr(0, 120);
    replaceComboEntry(index, entry, id);
    node->setName(entry);
    view_.setCurrentWindowKind(view_.activateResultWindow(id, entry, 1));
    view_.document()->setModified(1);
    view_.updateTimeSlider();
}
