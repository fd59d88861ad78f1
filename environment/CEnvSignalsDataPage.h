#pragma once
// The traffic signals page of the environment information dialog: the signals of the working
// record's table, whether each is in use and repeats, and when it starts (a fixed time, or
// following another signal with an overlap). Signals of the anchor's type selected with Ctrl or
// Shift form a group that a store writes together with the anchor (the signal last clicked
// without those keys).
#include "environment/CEnvInfoPages.h"

#include <vector>

class QListWidget;

class CEnvSignalsDataPage : public CEnvInfoPage {
    Q_OBJECT
public:
    enum {
        IDD = 546, IDC_LIST_LABEL = 4375, IDC_LIST = 4377, IDC_TYPE_LABEL = 4406, IDC_TYPE = 4407,
        IDC_LAYOUT_LABEL = 4408, IDC_LAYOUT = 4409, IDC_ACTIVE = 4385, IDC_IN_USE = 4411, IDC_TIMING_LABEL = 4379,
        IDC_START_RADIO = 4381, IDC_START = 4384, IDC_FOLLOW_RADIO = 4383, IDC_FOLLOW = 4082,
        IDC_OVERLAP_LABEL = 4386, IDC_OVERLAP = 4387, IDC_REPEATING = 4388
    };
    CEnvSignalsDataPage(EnInfo& working, QWidget* parent = nullptr);
    // Checks the value the timing mode uses and stores the controls into the anchor and its group.
    bool validate(EnInfo& working) override;

    int anchor() const { return anchor_; }
    const std::vector<int>& group() const { return group_; }
    // The follow combo's signals, entry by entry.
    const std::vector<int>& followMap() const { return followMap_; }

private:
    void fillSignalList();
    void showTypeAndLayout(int index);
    void loadSignal(int index);
    void enableControls();
    void onTimingRadio();
    void fillFollowCombo();
    void readFollowCombo();
    void updateFollowStart();
    void onSelectionChanged();
    bool readControls(float& start, float& overlap, bool checkStart, bool checkOverlap);
    bool checkAndStore();
    std::vector<int> selectedRows() const;
    void checkSequenceLengths();

    TrafficSignalTable& table_;
    const ResourceNode* startEntry_ = nullptr;
    const ResourceNode* overlapEntry_ = nullptr;
    int shown_ = 0;
    int anchor_ = -1;
    int isActive_ = 0;
    int repeating_ = 0;
    int timingMode_ = 0;
    int followIndex_ = -1;
    std::vector<int> followMap_;
    std::vector<int> group_;
    bool updating_ = false;
};
