#include "events/methods/EventInfoRules.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "foundation/QelManager.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kMethodChars = 30;
constexpr size_t kTitleChars = 30;
constexpr size_t kEventNameChars = 120;

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool beginsIgnoringCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && equalIgnoringCase(text.substr(0, start.size()), start);
}

int countSelected(const std::vector<bool>& selection)
{
    return int(std::count(selection.begin(), selection.end(), true));
}

int indexOfId(const std::vector<ListedObject>& list, int32_t id)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return int(i);
    return -1;
}

}  // namespace

ObjectKind objectKindOf(int32_t id)
{
    if (isIdOfKind(id, kKindBaseHU))
        return ObjectKind::Human;
    if (isIdOfKind(id, kKindBaseVE))
        return ObjectKind::Vehicle;
    return ObjectKind::Unknown;
}

EventInfoRules::EventInfoRules(EventInfoMode mode, CalcNode& event, std::vector<ListedObject> humans,
                               std::vector<ListedObject> vehicles, const CalcManager* events)
    : mode_(mode), event_(event), humans_(std::move(humans)), vehicles_(std::move(vehicles)), events_(events)
{
    humanSelected_.assign(humans_.size(), false);
    vehicleSelected_.assign(vehicles_.size(), false);
}

bool EventInfoRules::open(std::vector<std::string> methods, const std::string& remembered)
{
    if (humans_.empty() && vehicles_.empty())
        return false;
    methods_ = std::move(methods);
    methodIndex_ = methods_.empty() ? -1 : 0;
    status_ = "Select any Human or Vehicle";
    CALC_INFO& info = event_.info;

    if (mode_ == EventInfoMode::ExistingEvent) {
        if (info.numOthers == 0)
            info.numOthers = std::clamp(info.numHumans, 0, kMaxHumans) + std::clamp(info.numVehicles, 0, kMaxVehicles);
        const int count = std::clamp(info.numOthers, 0, kMaxObjects);
        for (int i = 0; i < count; ++i) {
            const int32_t id = info.otherIds[i];
            const ObjectKind kind = objectKindOf(id);
            eventList_.push_back({id, nameOf(id)});
            clickOrder_.push_back({id, kind});
            if (kind == ObjectKind::Vehicle) {
                if (int at = indexOfId(vehicles_, id); at >= 0)
                    vehicleSelected_[size_t(at)] = true;
            } else if (kind == ObjectKind::Human) {
                if (int at = indexOfId(humans_, id); at >= 0)
                    humanSelected_[size_t(at)] = true;
            }
        }
    }
    humanCount_ = std::clamp(info.numHumans, 0, kMaxHumans);
    vehicleCount_ = std::clamp(info.numVehicles, 0, kMaxVehicles);

    if (mode_ == EventInfoMode::ExistingEvent) {
        // The method is the event's: the first listed method that begins with its name.
        const std::string method(event_.calcMethodName, strnlen(event_.calcMethodName, sizeof event_.calcMethodName));
        methodIndex_ = -1;
        for (size_t i = 0; i < methods_.size() && !method.empty(); ++i) {
            if (beginsIgnoringCase(methods_[i], method)) {
                methodIndex_ = int(i);
                break;
            }
        }
    } else {
        if (vehicles_.size() == 1 && humans_.empty())
            changeSelection(ObjectKind::Vehicle, {true});
        for (size_t i = 0; i < methods_.size() && !remembered.empty(); ++i) {
            if (equalIgnoringCase(methods_[i], remembered)) {
                methodIndex_ = int(i);
                break;
            }
        }
    }
    name_ = findUntitledName();
    nameEdited_ = false;

    if (mode_ == EventInfoMode::ExistingEvent) {
        name_ = titleOfEvent(event_);
        countAtOpening_ = int(eventList_.size());
        for (const ListedObject& item : eventList_)
            idsAtOpening_.push_back(item.id);
    }
    return true;
}

std::string EventInfoRules::methodText() const
{
    return methodIndex_ >= 0 && methodIndex_ < int(methods_.size()) ? methods_[size_t(methodIndex_)] : std::string();
}

void EventInfoRules::nameEdited(const std::string& text)
{
    name_ = text;
    nameEdited_ = true;
}

void EventInfoRules::selectMethod(int index)
{
    if (mode_ != EventInfoMode::NewEvent || index < 0 || index >= int(methods_.size()))
        return;
    methodIndex_ = index;
    const std::string method = methodText();
    copyRecordText(event_.calcMethodName, method.substr(0, kMethodChars).c_str(), sizeof event_.calcMethodName);
    status_ = "Calculation Method " + method + " Selected";
    if (!nameEdited_)
        name_ = findUntitledName();
}

std::string EventInfoRules::findUntitledName() const
{
    const std::string base = languageText("UntitledEvent");
    const std::string method = methodText();
    std::string candidate = base;
    for (int n = 0; n < 1000; ++n) {
        candidate = n == 0 ? base : formatText("%s (%d)", base, n);
        const std::string full = method + ", " + candidate;
        bool taken = false;
        if (events_) {
            for (const auto& node : events_->nodes()) {
                if (node->getName() == full) {
                    taken = true;
                    break;
                }
            }
        }
        if (!taken)
            break;
    }
    return candidate;
}

std::optional<std::string> EventInfoRules::changeSelection(ObjectKind kind, const std::vector<bool>& selected)
{
    std::vector<bool>& current = kind == ObjectKind::Human ? humanSelected_ : vehicleSelected_;
    if (kind == ObjectKind::Unknown || selected.size() != current.size())
        return std::nullopt;
    int added = 0;
    int removed = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        added += selected[i] && !current[i] ? 1 : 0;
        removed += !selected[i] && current[i] ? 1 : 0;
    }
    if (added == 0 && removed == 0)
        return std::nullopt;
    if (added > 0) {
        const int limit = kind == ObjectKind::Human ? kMaxHumans : kMaxVehicles;
        if (countSelected(selected) > limit)
            return std::string(kind == ObjectKind::Human ? "ErEventTooManyHumans" : "ErEventTooManyVehicles");
        if (int(eventList_.size()) + added - removed > kMaxObjects)
            return std::string("ErEventTooManyObjects");
    }
    const std::vector<bool> before = current;
    current = selected;
    if (mode_ == EventInfoMode::NewEvent)
        registerNewModeChange(kind, before, selected);
    else
        registerExistingModeChange(kind, before, selected);
    return std::nullopt;
}

void EventInfoRules::registerNewModeChange(ObjectKind kind, const std::vector<bool>& before,
                                           const std::vector<bool>& after)
{
    const std::vector<ListedObject>& list = kind == ObjectKind::Human ? humans_ : vehicles_;
    (kind == ObjectKind::Human ? humanCount_ : vehicleCount_) = countSelected(after);
    writeKindList(kind);
    for (size_t i = 0; i < after.size(); ++i) {
        if (!before[i] || after[i])
            continue;
        const int32_t id = list[i].id;
        if (int at = indexOfEventObject(id); at >= 0)
            eventList_.erase(eventList_.begin() + at);
        toggleClickOrder(id, kind);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] || !after[i])
            continue;
        const int32_t id = list[i].id;
        if (indexOfEventObject(id) < 0)
            eventList_.push_back(list[i]);
        toggleClickOrder(id, kind);
    }
    newModeStatus(kind);
}

void EventInfoRules::registerExistingModeChange(ObjectKind kind, const std::vector<bool>& before,
                                                const std::vector<bool>& after)
{
    const std::vector<ListedObject>& list = kind == ObjectKind::Human ? humans_ : vehicles_;
    for (size_t i = 0; i < after.size(); ++i) {
        if (!before[i] || after[i])
            continue;
        const int at = indexOfEventObject(list[i].id);
        if (at < 0)
            continue;
        pendingInsert_ = pendingInsert_ == -1 ? at : kSeveralRemoved;
        eventList_.erase(eventList_.begin() + at);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] || !after[i])
            continue;
        if (pendingInsert_ >= 0 && pendingInsert_ <= 998) {
            eventList_.insert(eventList_.begin() + std::min(size_t(pendingInsert_), eventList_.size()), list[i]);
            pendingInsert_ = -1;
        } else {
            eventList_.push_back(list[i]);
        }
    }
    if (int(eventList_.size()) == countAtOpening_)
        pendingInsert_ = -1;
}

void EventInfoRules::writeKindList(ObjectKind kind)
{
    CALC_INFO& info = event_.info;
    const bool human = kind == ObjectKind::Human;
    const std::vector<ListedObject>& list = human ? humans_ : vehicles_;
    const std::vector<bool>& selected = human ? humanSelected_ : vehicleSelected_;
    int32_t* ids = human ? info.humanIds : info.vehicleIds;
    const int capacity = human ? kMaxHumans : kMaxVehicles;
    int n = 0;
    for (size_t i = 0; i < list.size() && n < capacity; ++i)
        if (selected[i])
            ids[n++] = list[i].id;
    (human ? info.numHumans : info.numVehicles) = n;
}

void EventInfoRules::toggleClickOrder(int32_t id, ObjectKind kind)
{
    auto it = std::find_if(clickOrder_.begin(), clickOrder_.end(), [id](const ClickedObject& c) { return c.id == id; });
    if (it != clickOrder_.end())
        clickOrder_.erase(it);
    else
        clickOrder_.push_back({id, kind});
}

void EventInfoRules::newModeStatus(ObjectKind clicked)
{
    if (clicked == ObjectKind::Human) {
        status_ = formatText("%d", humanCount_) + " Humans ";
        if (vehicleCount_ > 0)
            status_ += formatText("%d", vehicleCount_) + " Vehicles ";
        status_ += "Selected";
    } else {
        status_.clear();
        if (humanCount_ > 0)
            status_ = formatText("%d", humanCount_) + " Humans ";
        status_ += formatText("%d", vehicleCount_) + " Vehicles Selected";
    }
}

std::string EventInfoRules::nameOf(int32_t id) const
{
    const ObjectKind kind = objectKindOf(id);
    if (kind == ObjectKind::Vehicle)
        if (int at = indexOfId(vehicles_, id); at >= 0)
            return vehicles_[size_t(at)].name;
    if (kind == ObjectKind::Human)
        if (int at = indexOfId(humans_, id); at >= 0)
            return humans_[size_t(at)].name;
    // No list holds the id: the event lists it by its id.
    return formatText(languageText("EventUnknownObject"), id);
}

int EventInfoRules::indexOfEventObject(int32_t id) const
{
    return indexOfId(eventList_, id);
}

std::optional<EventInfoRules::Refusal> EventInfoRules::checkOk(const std::string& nameText)
{
    const bool blank = std::all_of(nameText.begin(), nameText.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) {
        status_ = "No Event Name Given or Selected";
        return Refusal {status_, true, {}};
    }
    status_ = nameText;
    if (eventList_.empty()) {
        status_ = "No Items Selected to Add";
        return Refusal {status_, true, {}};
    }
    const std::string method = methodText();
    if (method.empty())
        return Refusal {status_, false, "ErNoCalcSelected"};
    if (events_ && !events_->isNameAvailable(composeEventName(method, nameText), event_.id())) {
        status_ = "This Event Name already exists";
        return Refusal {status_, true, "ErIllegalCalcName"};
    }
    return std::nullopt;
}

std::string EventInfoRules::titleOfEvent(const CalcNode& event)
{
    const CALC_INFO& info = event.info;
    std::string title(info.eventTitle, strnlen(info.eventTitle, sizeof info.eventTitle));
    if (!title.empty())
        return title;
    // A case that kept no title has the event's name only: the title is what follows the
    // method's name and its comma, or the whole name when it does not begin so.
    std::string name(event.eventName, strnlen(event.eventName, sizeof event.eventName));
    const std::string method(event.calcMethodName, strnlen(event.calcMethodName, sizeof event.calcMethodName));
    if (!method.empty() && name.compare(0, method.size() + 2, method + ", ") == 0)
        name = name.substr(method.size() + 2);
    return name.substr(0, kTitleChars);
}

std::string EventInfoRules::composeEventName(const std::string& method, const std::string& nameText)
{
    std::string name = method.substr(0, kMethodChars);
    if (name.size() < 118)
        name += ", ";
    name += nameText;
    return name.substr(0, kEventNameChars);
}

std::vector<ReplacedObject> EventInfoRules::replacedObjects() const
{
    std::vector<ReplacedObject> replaced;
    for (size_t i = 0; i < eventList_.size() && i < idsAtOpening_.size(); ++i)
        if (eventList_[i].id != idsAtOpening_[i])
            replaced.push_back({int(i), idsAtOpening_[i], eventList_[i].id});
    return replaced;
}

void EventInfoRules::write(const std::string& nameText, const std::string& methodsFolder)
{
    CALC_INFO& info = event_.info;
    const std::string method = methodText().substr(0, kMethodChars);
    copyRecordText(event_.calcMethodName, method.c_str(), sizeof event_.calcMethodName);
    copyRecordText(event_.eventName, composeEventName(method, nameText).c_str(), sizeof event_.eventName);
    copyRecordText(info.eventTitle, nameText.substr(0, kTitleChars).c_str(), sizeof info.eventTitle);
    copyRecordText(event_.methodPath, (methodsFolder + method).c_str(), sizeof event_.methodPath);
    if (vehicleCount_ == 0) {
        std::fill(std::begin(info.vehicleIds), std::end(info.vehicleIds), 0);
        info.numVehicles = 0;
    }
    if (humanCount_ == 0) {
        std::fill(std::begin(info.humanIds), std::end(info.humanIds), 0);
        info.numHumans = 0;
    }
    if (mode_ == EventInfoMode::NewEvent) {
        info.numHumans = humanCount_;
        info.numVehicles = vehicleCount_;
        info.numOthers = int32_t(eventList_.size());
    }
    int humans = 0;
    int vehicles = 0;
    int objects = 0;
    for (const ClickedObject& c : clickOrder_) {
        if (c.kind == ObjectKind::Human && humans < kMaxHumans)
            info.humanIds[humans++] = c.id;
        if (c.kind == ObjectKind::Vehicle && vehicles < kMaxVehicles)
            info.vehicleIds[vehicles++] = c.id;
        if (objects < kMaxObjects)
            info.otherIds[objects++] = c.id;
    }
    if (info.numOthers == 0)
        info.numOthers = int32_t(eventList_.size());
}
