#pragma once
// The damage studio's output variables: the two catalogues the user picks from (time histories and
// per-impulse values), the picked variables bound to every vehicle of an event (one slot per pick,
// one element per vehicle in it), the way forces and crush vectors are drawn, and the variable box
// that shows the current vehicle's values at the playback time.
//
// The event keeps all of it in its stored form (calc/DamageStudioLists, the one reader of the
// bytes); the manager binds that form to the event's vehicles, their collision-impulse tables and
// the language entries of the labels, and writes what the user changes back into it. A stored
// label the language file does not hold is kept as it is (shown empty), and slot counts that do
// not fit the event bind no slot and are written back untouched.
#include "calc/DamageStudioLists.h"
#include "calc/records/OutputTracks.h"
#include "calc/PlVariableList.h"
#include "damage/DSImpulseData.h"
#include "kits/display/AnnotationKit.h"

#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CalcNode;
class CaVeDataNode;
class RPT_COLLISION_VEH;
class ResourceNode;

// One output variable: what it is (its code), the vehicle it belongs to and how it is shown.
class DSPlVarElement {
public:
    // What a variable is; the value of each at a time is worked out by describe.
    enum Code : int32_t {
        TrackVariable = 0,
        Time = 1,
        ImpulseNumber = 2,
        DeltaVTotal = 3,
        DeltaVx = 4,
        DeltaVy = 5,
        DeltaVz = 6,
        DamageEnergy = 7,
        Impulse = 8,
        ImpulseCentreX = 9,
        PdofAzimuth = 12,
        PdofZenith = 13,
        ForceTotal = 14,
        ForceX = 15,
        MomentX = 18,
        Cdc = 21,
        DamageWidth = 22,
        WidthOffset = 23,
        DamageHeight = 24,
        HeightOffset = 25,
        MaxCrush = 26,
    };
    static constexpr size_t kLabelLength = 30;

    DSPlVarElement() = default;
    DSPlVarElement(const DSPlVarElement& other) = default;
    // Copies every field; the language entry is looked up again by label.
    DSPlVarElement& operator=(const DSPlVarElement& other);
    virtual ~DSPlVarElement() = default;

    // Code, label and the track variable's indices; the label is kept only when the language file
    // holds it.
    void init(int32_t code, const std::string& label, const int16_t indices[8]);
    // Makes this element the copy of a catalogue element for one vehicle of the event: its
    // collision-impulse table, its calculation data and, for a track variable, its output track.
    void bindToVehicle(const DSPlVarElement& source, int32_t objectId, CalcNode* event);
    // The label's display text; null without a language entry.
    const std::string* getDisplayName() const;
    // Caption, value and number of decimals at time t (seconds of the event); decimals is -1 for
    // the impulse number and the deformation code, which are no measures.
    void describe(double t, std::string& caption, std::string& value, int& decimals) const;

    // The stored form, and an element from it (its language entry looked up, bound to nothing).
    DamageStudioLists::Element stored() const;
    static DSPlVarElement fromStored(const DamageStudioLists::Element& stored);
    // Binds an element read from the stored form: the impulse table and the vehicle of its
    // object id (a track variable also to its output track).
    void bindStored(CalcNode* event, const RPT_COLLISION_VEH* table);

    int32_t code = 0;
    int32_t objectId = 0;
    PlVariableElement trackVariable;
    int32_t selected = 0;
    int32_t offered = 1;
    std::string label;
    const ResourceNode* resourceNode = nullptr;
    const RPT_COLLISION_VEH* impulseTable = nullptr;
    CaVeDataNode* vehicleData = nullptr;
    // The ids stored for the track variable's event and vehicle (-1 when none).
    int32_t trackEventId = -1;
    int32_t trackVehicleId = -1;

    // Shares the impulse quantities of its vehicle with the other elements of that vehicle.
    void shareImpulseData(std::shared_ptr<const dsimpulse::ImpulseData> data) { impulseData_ = std::move(data); }
    const dsimpulse::ImpulseData* impulseData() const;

private:
    void lookUpLabel();
    double quantity(const dsimpulse::ImpulseData& data, double t, int i) const;

    mutable std::shared_ptr<const dsimpulse::ImpulseData> impulseData_;
    int32_t eventId_ = 0;  // the event bound to (its id places the vehicle's box)
};

class DSPlVarListMgr : public AnnotationLineSource {
public:
    static constexpr int kTimeHistoryEntries = DamageStudioLists::kTimeHistoryEntries;
    static constexpr int kPerImpulseEntries = DamageStudioLists::kPerImpulseEntries;

    // Both catalogues filled, the defaults of a fresh list.
    DSPlVarListMgr();
    ~DSPlVarListMgr() override = default;
    // Copies the mode, colours, display modes, slots and both catalogues; not the event, the
    // stored form or the box position.
    DSPlVarListMgr& operator=(const DSPlVarListMgr& other);
    DSPlVarListMgr(const DSPlVarListMgr& other) = delete;

    // (Re)sets codes, labels and indices of both catalogues; flags stay.
    void initElements();
    // The event whose vehicles the slots are bound to; its vehicle count (null: nothing).
    void setEvent(CalcNode* event);
    CalcNode* event() const { return event_; }

    // The event and its stored lists: the manager takes what they hold (the slots bound only when
    // their counts fit the event) and writes what changes back into them.
    void bind(CalcNode* event);
    // Writes the manager into the stored lists it was bound to (the slots once made anew).
    void store();
    DamageStudioLists* storedLists() const { return stored_; }

    void allocSlots(int32_t n);
    void clearSelection();
    // Picks catalogue element listIndex of the active catalogue into a slot, bound to every
    // vehicle of the event; nothing for a slot beyond the slot count.
    void selectVariable(int32_t listIndex, int32_t slot);
    // The element of the slot for the vehicle with that id; null when none.
    DSPlVarElement* findSlotElement(int32_t objectId, int32_t slot);
    int32_t getListSize() const { return listMode == 1 ? kTimeHistoryEntries : kPerImpulseEntries; }
    DSPlVarElement* getListElement(int32_t n);
    int32_t countSelected() const;

    int32_t slotCount() const { return slotCount_; }
    int32_t vehicleCount() const { return vehicleCount_; }
    int32_t slotElementCount() const { return int32_t(slots_.size()); }
    const std::vector<DSPlVarElement>& slotElements() const { return slots_; }
    // False when the stored slot counts did not fit the event: no slot is shown.
    bool slotsBound() const { return slotsBound_; }

    void getPdofColor(float rgb[3]) const;
    void setPdofColor(const float rgb[3]);
    void getCrushColor(float rgb[3]) const;
    void setCrushColor(const float rgb[3]);
    void getBoxPosition(float xyz[3], int32_t& set) const;
    void setBoxPosition(const float xyz[3], int32_t set);

    int32_t listMode = 1;
    int32_t pdofDisplay = 0;
    int32_t vectorDisplay = 0;

    // ---- the variable box's lines: the picked variables of one vehicle
    int lineCount() const override;
    void formatLine(int objectKey, float time, int line, std::string& caption, std::string& value) override;
    bool storedPosition(SbVec3f& position) const override;
    void storePosition(const SbVec3f& position) override;

private:
    DSPlVarElement* catalogue(int mode) { return mode == 1 ? timeHistory_ : perImpulse_; }
    // The impulse quantities of the event's vehicle at position v (null beyond the event).
    std::shared_ptr<const dsimpulse::ImpulseData> vehicleImpulses(int32_t v);

    DSPlVarElement timeHistory_[kTimeHistoryEntries];
    DSPlVarElement perImpulse_[kPerImpulseEntries];
    std::vector<DSPlVarElement> slots_;
    int32_t vehicleCount_ = 0;
    int32_t slotCount_ = 0;
    bool slotsBound_ = true;
    // The slots were made anew since binding: they are written back.
    bool slotsChanged_ = false;
    CalcNode* event_ = nullptr;
    DamageStudioLists* stored_ = nullptr;
    std::vector<std::shared_ptr<const dsimpulse::ImpulseData>> impulses_;
    float pdofColor_[3] = {1, 0, 0};
    float crushColor_[3] = {0, 1, 0};
    float boxPosition_[3] = {0, 0, 0};
    int32_t boxPositionSet_ = 0;
};

namespace dsvariables {

// One catalogue entry: code, label and the track variable's indices.
struct CatalogueEntry {
    int32_t code;
    const char* label;
    int16_t indices[8];
};
// The time-history catalogue (34 entries) and the per-impulse catalogue (25), in list order.
const CatalogueEntry* timeHistoryCatalogue();
const CatalogueEntry* perImpulseCatalogue();
// What the options dialog offers: the offered elements of the active catalogue, each with its
// catalogue index, display name (empty without a language entry) and whether it is picked.
struct OfferedVariable {
    int32_t index;
    std::string name;
    bool picked;
};
std::vector<OfferedVariable> offeredVariables(DSPlVarListMgr& lists);

// What OK of the options dialog keeps: the display modes, the colours and the picks (catalogue
// indices in list order). The selection is cleared; with picks, the slots are made anew and
// filled in that order; without, the slots stay as they were (the box then shows nothing). The
// lists are written back into the event's stored form.
struct OptionsChoice {
    int32_t pdofDisplay = 0;
    int32_t vectorDisplay = 0;
    float pdofColor[3] = {1, 0, 0};
    float crushColor[3] = {0, 1, 0};
    std::vector<int32_t> picked;
};
void applyOptions(DSPlVarListMgr& lists, const OptionsChoice& choice);

// The decimals a number format shows: the digit after its first ".", else 2.
int decimalsOfFormat(const std::string& format);

}  // namespace dsvariables
