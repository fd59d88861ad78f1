#pragma once
// The dialogs of the human editor (editors/human): making a human and the editors a click on a
// segment of the shown human opens.
#include "model/HumanNode.h"

#include <cstdint>
#include <memory>

class QWidget;
struct HuInfo;

// What the human body-data generator works on.
struct HumanBodyDataRequest {
    HuInfo* info = nullptr;            // the working information record
    std::unique_ptr<HumanNode> human;  // the human it fills; it may put another in its place
    HumanNode* edited = nullptr;       // editing: the case's human (the dialog works on it)
    bool newHuman = true;
    int32_t id = 0;
    bool notInCalculatedEvent = true;
};

// The body-data generator (human information when a human is made or was made by it). It may
// replace the human it is given: after OK `human` is the one to keep (none: it could not make
// one).
class HumanBodyDataDialog {
public:
    virtual ~HumanBodyDataDialog() = default;
    virtual bool humanBodyData(QWidget* parent, HumanBodyDataRequest& request) = 0;
};

// The human information of a human not made by the body-data generator; edits the copy.
class HumanInfoDialog {
public:
    virtual ~HumanInfoDialog() = default;
    virtual bool humanInfo(QWidget* parent, HuInfo& info, int32_t id, bool notInCalculatedEvent) = 0;
};

// The editors of a segment of the shown human (a click on its centre of gravity).
class HumanSegmentDialog {
public:
    virtual ~HumanSegmentDialog() = default;
    virtual bool humanSegment(QWidget* parent, int segment) = 0;
};
