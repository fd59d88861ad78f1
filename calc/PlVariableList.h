#pragma once
// Output-variable lists: ordered lists of single output variables, each bound to an event, an
// object of the event and the place of its value in the object's output steps. The key-results
// windows, variable output tables, graphs and the variable export read values through them at
// any time, interpolated between the steps; the lists are stored in case files, key-results
// table files and export files.
#include "calc/records/OutputTracks.h"
#include "foundation/CBinFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CalcNode;
class CaDataNode;
class ResourceNode;

// A variable's name, absent until given; its copies share one string (the elements of many
// lists name the same variables, and reading a case copies each name into every element).
class SharedName {
public:
    SharedName() = default;
    SharedName(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedName& operator=(std::string text)
    {
        text_ = std::make_shared<const std::string>(std::move(text));
        return *this;
    }
    explicit operator bool() const { return text_ != nullptr; }
    bool has_value() const { return text_ != nullptr; }
    const std::string& operator*() const { return *text_; }
    const std::string* operator->() const { return text_.get(); }
    std::string value_or(const std::string& otherwise) const { return text_ ? *text_ : otherwise; }
    void reset() { text_.reset(); }
    // A name of a string kept for the program's life: its copies share it without counting.
    static SharedName lasting(const std::string& kept)
    {
        SharedName name;
        name.text_ = std::shared_ptr<const std::string>(std::shared_ptr<const std::string>(), &kept);
        return name;
    }

private:
    std::shared_ptr<const std::string> text_;
};

class PlVariableElement {
public:
    PlVariableElement() = default;
    PlVariableElement(CalcNode* event_, CaDataNode* object_, const VariableIdentity& identity_)
        : identity(identity_), event(event_), object(object_)
    {
    }

    // Same event, same object, same identity.
    bool operator==(const PlVariableElement& other) const;

    // Works out which step group and index hold the variable, its label entry, unit and format,
    // and (with names, while it has none) its full and place names.
    void bindToTrack(bool withNames);
    // The value at time t, interpolated between the steps; 0 for an empty track.
    float valueAt(float t) const;
    // Writes the value into the step nearest to t (the current one when both are as near).
    void setValueAt(float t, float value);
    float valueInHumanStep(const CaHuOutputTrackNode& step) const;
    float valueInStep(const CaVeOutputTrackNode& step) const;
    // The contact array index of a contact variable; -1 when no contact of the event matches.
    int32_t contactIndex() const;
    bool isFlagOne() const;
    // The names of a contact variable: surfaces, ellipsoids and the second object, each cut to
    // ten characters.
    void findContactKeyResName();

    int32_t objectId() const;
    int32_t groupOfStep() const { return isVehicle ? vehicleGroup : humanGroup; }
    const std::string* displayFormat() const;

    VariableIdentity identity;
    CalcNode* event = nullptr;
    CaDataNode* object = nullptr;
    bool isVehicle = false;
    bool pedestrian = false;
    bool added = false;
    int32_t humanGroup = -1;
    int32_t vehicleGroup = -1;
    int32_t index = -1;
    const ResourceNode* label = nullptr;
    SharedName fullName;
    SharedName placeName;
    int32_t unitType = 0;

private:
    // The value of the element in the step at that index of its object's track.
    float valueOfStep(int32_t step) const;
    float timeOfStep(int32_t step) const;
    int32_t stepCount() const;
    int32_t interpolationIndex(float t) const;
    float* valueSlot(int32_t step) const;
};

class PlVariableList {
public:
    // The three numbers are not used (callers pass 10, 5, 0).
    PlVariableList(int32_t = 10, int32_t = 5, int32_t = 0) {}
    PlVariableList(const PlVariableList& other) = default;
    PlVariableList& operator=(const PlVariableList& other) = default;
    void copy(const PlVariableList& other) { *this = other; }

    int32_t count() const { return static_cast<int32_t>(elements_.size()); }
    bool isEmpty() const { return elements_.empty(); }
    PlVariableElement& at(int32_t index) { return elements_.at(size_t(index)); }
    const PlVariableElement& at(int32_t index) const { return elements_.at(size_t(index)); }
    const std::vector<PlVariableElement>& elements() const { return elements_; }
    std::vector<PlVariableElement>& elements() { return elements_; }
    void removeAll() { elements_.clear(); }
    // Appends a copy of the element as it is.
    void appendElement(const PlVariableElement& element) { elements_.push_back(element); }

    int32_t noNames = 0;

    // Adds the variable when the object's set-up records it; false otherwise.
    bool addVariable(CalcNode* event, CaDataNode* object, const VariableIdentity& identity);
    // Adds it without asking the set-up.
    void appendBound(CalcNode* event, CaDataNode* object, const VariableIdentity& identity);
    static bool isRecordedFor(CalcNode* event, CaDataNode* object, const VariableIdentity& identity);
    static int isBeltOrBagRangeRecorded(CalcNode* event, CaDataNode* object, const VariableIdentity& identity,
                                        int levelsGiven);
    bool removeAt(int32_t index);
    bool removeVariable(CalcNode* event, CaDataNode* object, const VariableIdentity& identity);
    bool removeAllOf(CalcNode* event, CaDataNode* object);

    // Current layout (version 3, tag "Vl"): per element event id, object id, identity. Reading
    // binds each element to the event being read (its objects looked up by id).
    bool ReadWrite(CBinFile& file, int direction, CalcNode* loadingEvent);
    // Indices-only layout (key-results table files, export): per element the identity. Reading
    // offers each to addVariable for the event and object when both are given.
    bool ReadWriteIndices(CBinFile& file, int direction, CalcNode* event, CaDataNode* object);
    // Reads a list of the indices-only layout without keeping it: its element count (0 when the
    // tag does not match).
    static int32_t skip(CBinFile& file);
    // The old layout of case files before version 58.
    bool read(CBinFile& file, CalcNode* loadingEvent);

private:
    std::vector<PlVariableElement> elements_;
};
