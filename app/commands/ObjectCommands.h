#pragma once
// The main view's commands on the objects of the current mode: Add New and Add Previous, Object
// Information, Copy, Cut, Paste and Delete, the choice of another object in the toolbar's object
// combo, and the clicks in the view (the pick callbacks each mode installs). The dialogs of the
// editors and of the event set-up are reached through the view's dialog registry.
//
// One file per object kind: ObjectCommandsHuman, ObjectCommandsVehicle, ObjectCommandsEnvironment,
// ObjectCommandsEvent and ObjectCommandsResults (the result windows of Playback mode) hold what a
// command does to that kind; ObjectCommands.cpp holds the commands that choose the kind by mode;
// ObjectPicking the clicks' callback and what a picked path holds.
#include "app/FrameRules.h"

#include <cstdint>
#include <string>

class CVELDRAView;
class CalcNode;
class HumanNode;
class QelManager;
class QelNode;
class SoNode;
class SoPath;
class SoSelection;
class VehicleNode;

class ObjectCommands {
public:
    // Which click callback the scene root runs.
    enum class PickCallback { None, Human, Vehicle, Environment, Event };

    explicit ObjectCommands(CVELDRAView& view);
    ~ObjectCommands();

    // Registers the handlers of the commands with the view.
    void registerCommands();

    void OnModeAddNew();
    void OnModeAddPrevious();
    void OnModeEditinformation();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();
    void OnSelchangeItemInToolBarComboBox();

    // The per-object calculation data of an event; false (after "ErHuExistsMsg", with the
    // event's calculation data removed) when two of its humans share a seat of one vehicle.
    bool UpdateGlobalData(CalcNode& event);
    // After the event dialog: UpdateGlobalData for the event (true without one).
    bool UpdateDataonEditNode(CalcNode* event);
    // The brake assembly of one wheel of the current vehicle ("1l" .. "3r"); after its OK the
    // brakes are copied back, and the answer is true only when the vehicle's brakes changed.
    bool callBrakes(const std::string& wheelId);

    // ---- Clicks
    void installPickCallback(PickCallback callback);
    PickCallback installedPickCallback() const { return installed_; }
    // The clicks the callbacks receive (tests give them synthetic paths).
    void onClickHumCG(const SoPath* path);
    void onClickVehCG(const SoPath* path);
    void onClickOriginSphere(const SoPath* path);
    void onClickEventObject(const SoPath* path);
    // The id of the event object picked last and whether it is a human.
    int32_t selectedObjectId() const { return selectedObjectId_; }
    bool selectedIsHuman() const { return selectedIsHuman_; }
    void setSelectedObject(int32_t id, bool isHuman)
    {
        selectedObjectId_ = id;
        selectedIsHuman_ = isHuman;
    }

    // The pick switches of the editing modes and of the event and playback modes.
    static void setEditPickSwitches();
    static void setEventPickSwitches();

    // The segment number of the human segment clicked last.
    int currentSegment() const { return currentSegment_; }
    // Makes the result window of the kind for the event with the title (its node listed in the
    // case, the window in the toolbar's list and made current); false when none could be made.
    bool openResultWindow(int kind, CalcNode* event, const std::string& title);

private:
    void addNewHuman();
    void addNewVehicle();
    void addNewEnvironment();
    void addNewEvent();
    // A result window of the kind, event and name the new-window dialog gives, with its node.
    void addNewResultWindow();
    void addPrevious(int modeIndex);
    void editHuman(int32_t id);
    void editVehicle(int32_t id);
    void editEnvironment();
    void editEvent(int32_t id);
    // The new-window dialog in edit mode: the window's name.
    void editResultWindow(int32_t id, int index);
    void copyHuman();
    void copyVehicle();
    void copyEvent();
    void deleteHuman(int32_t id);
    void deleteVehicle(int32_t id);
    void deleteEventObject(int32_t id);
    // The playback variable lists drop what refers to objects and events that are gone.
    void validatePlaybackVariableLists();
    // The selected object of the combo and the name of its copy from the copy dialog (the
    // document marked modified); null when there is none or the dialog was cancelled.
    QelNode* askCopyName(QelManager* objects, int modeValue, const char* statusText, const char* callerTag,
                         std::string& name);
    // Removes the object and its combo entry; the first remaining entry becomes current (its id,
    // 0 when none is left).
    int32_t removeAndShowFirst(QelManager& objects, int32_t id);

    // The single-object scene: the kit alone in the object scene, the callback installed.
    void showSingleObject(SoNode* kit, PickCallback callback);
    // Colours and posture of a human's kit from its records (segment colour (0.8, 1.0, 0.9)).
    void refreshHumanKit(HumanNode& human);
    // The selected entry's id of the object combo; false when nothing is selected.
    bool selectedComboId(int32_t& id, int& index) const;
    void replaceComboEntry(int index, const std::string& text, int32_t id);
    void endOfCommand();

    CVELDRAView& view_;
    PickCallback installed_ = PickCallback::None;
    SoSelection* callbackRoot_ = nullptr;  // the root holding the callback, if any
    int32_t selectedObjectId_ = 0;
    bool selectedIsHuman_ = false;
    int currentSegment_ = 0;
    bool addingOrDeleting_ = false;
};
