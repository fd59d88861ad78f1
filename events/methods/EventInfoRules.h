#pragma once
// The rules of the event information dialog (CEventInfoDlg), apart from its widgets. A new event
// gets a name (an untitled one until the user types), a method and the humans and vehicles the
// user picks, in the order picked; an existing event keeps its method and may have its name
// changed and its objects replaced position by position. The dialog renders what the rules hold
// (the two lists' selections, the event list, the name and the status line) and hands them every
// change the user makes; OK checks with checkOk, then writes with write.
//
// The event list is kept by object id: a human and a vehicle of one name are two items, and
// removing one leaves the other. An event holds at most 20 humans, 20 vehicles and 40 objects: a
// selection beyond that is refused with a message (the CALC_INFO id lists have no more room).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CalcManager;
class CalcNode;

// One item of the humans, vehicles or event list: the object's id and the name shown.
struct ListedObject {
    int32_t id = 0;
    std::string name;
};

enum class ObjectKind { Human, Vehicle, Unknown };

// An object's kind by its id: the human list owns ids of the human kind, the vehicle list those
// of the vehicle kind.
ObjectKind objectKindOf(int32_t id);

// One object of the click order: picked by the user (new event) or listed by the event (existing).
struct ClickedObject {
    int32_t id = 0;
    ObjectKind kind = ObjectKind::Unknown;
};

enum class EventInfoMode { NewEvent = 0, ExistingEvent = 1 };

// A position of the event list whose object changed: the id it had when the dialog opened and
// the id it holds now.
struct ReplacedObject {
    int position = 0;
    int32_t oldId = 0;
    int32_t newId = 0;
};

class EventInfoRules {
public:
    static constexpr int kMaxHumans = 20;
    static constexpr int kMaxVehicles = 20;
    static constexpr int kMaxObjects = 40;
    // The pending insert position when more than one object was removed.
    static constexpr int kSeveralRemoved = 1000;

    // humans and vehicles: the case's lists in list order; events: the case's events (the
    // untitled name and the name check compare with them; may be null).
    EventInfoRules(EventInfoMode mode, CalcNode& event, std::vector<ListedObject> humans,
                   std::vector<ListedObject> vehicles, const CalcManager* events);

    // Opening, after the method list was filled (methods: sorted names; remembered: the
    // profile's last method, new mode only). False when the case holds no human and no vehicle:
    // the dialog then ends at once with OK, having set nothing.
    bool open(std::vector<std::string> methods, const std::string& remembered);

    EventInfoMode mode() const { return mode_; }
    const std::vector<ListedObject>& humans() const { return humans_; }
    const std::vector<ListedObject>& vehicles() const { return vehicles_; }
    const std::vector<bool>& humanSelection() const { return humanSelected_; }
    const std::vector<bool>& vehicleSelection() const { return vehicleSelected_; }
    const std::vector<ListedObject>& eventObjects() const { return eventList_; }
    const std::vector<ClickedObject>& clickOrder() const { return clickOrder_; }
    const std::vector<std::string>& methods() const { return methods_; }
    int methodIndex() const { return methodIndex_; }
    std::string methodText() const;
    bool methodListEnabled() const { return mode_ == EventInfoMode::NewEvent; }
    const std::string& nameText() const { return name_; }
    const std::string& statusText() const { return status_; }
    int humanCount() const { return humanCount_; }
    int vehicleCount() const { return vehicleCount_; }
    int pendingInsertPosition() const { return pendingInsert_; }
    int countAtOpening() const { return countAtOpening_; }
    const std::vector<int32_t>& idsAtOpening() const { return idsAtOpening_; }

    // The user typed in the name field (the dialog's own writes do not count).
    void nameEdited(const std::string& text);
    bool isNameEdited() const { return nameEdited_; }
    // The method chosen in the drop-down list (new mode only).
    void selectMethod(int index);
    // A change of one list's selection: every position's selected state after the change. The
    // items newly selected join the event (in list order), those deselected leave it. A change
    // beyond the event's capacity is refused: the language key of the message, and the
    // selection stays as it was.
    std::optional<std::string> changeSelection(ObjectKind kind, const std::vector<bool>& selected);

    // The untitled name for the method shown (the base text, else "base (n)").
    std::string findUntitledName() const;

    // OK's checks before anything is written, on the name field's text and the method shown:
    // what refuses it, with its status line, beep and message key.
    struct Refusal {
        std::string status;
        bool beep = false;
        std::string messageKey;
    };
    std::optional<Refusal> checkOk(const std::string& nameText);
    // The event name OK composes: the method (at most 30 characters), ", " and the name field's
    // text, cut to 120 characters in all.
    // The title an existing event shows: its record's title, or for an event of a case that kept
    // none, its name without the method's name in front.
    static std::string titleOfEvent(const CalcNode& event);
    static std::string composeEventName(const std::string& method, const std::string& nameText);
    // The positions whose object changed since opening (existing mode).
    std::vector<ReplacedObject> replacedObjects() const;
    // OK's writes: method, names, method program path (methodsFolder ends with a separator), the
    // counts and id lists in click order.
    void write(const std::string& nameText, const std::string& methodsFolder);

private:
    void registerNewModeChange(ObjectKind kind, const std::vector<bool>& before, const std::vector<bool>& after);
    void registerExistingModeChange(ObjectKind kind, const std::vector<bool>& before, const std::vector<bool>& after);
    void writeKindList(ObjectKind kind);
    void toggleClickOrder(int32_t id, ObjectKind kind);
    void newModeStatus(ObjectKind clicked);
    std::string nameOf(int32_t id) const;
    int indexOfEventObject(int32_t id) const;

    EventInfoMode mode_;
    CalcNode& event_;
    std::vector<ListedObject> humans_;
    std::vector<ListedObject> vehicles_;
    const CalcManager* events_;
    std::vector<bool> humanSelected_;
    std::vector<bool> vehicleSelected_;
    std::vector<ListedObject> eventList_;
    std::vector<ClickedObject> clickOrder_;
    std::vector<std::string> methods_;
    int methodIndex_ = -1;
    std::string name_;
    bool nameEdited_ = false;
    std::string status_;
    int humanCount_ = 0;
    int vehicleCount_ = 0;
    int countAtOpening_ = 0;
    std::vector<int32_t> idsAtOpening_;
    int pendingInsert_ = -1;
};
