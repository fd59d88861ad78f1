#pragma once
// The light properties panel of the traffic signal editor: one state (primary or secondary) of
// one light: active, shape, colour, start and duration in the sequence, flashing and its cycle,
// shroud and louvers. Every change is applied at once into the editor's working copy, and the
// editor then stores the signal and rebuilds its object. Modeless; Enter applies.
#include "model/records/SignalTable.h"

#include <QDialog>

#include <memory>

class CTrafficSignalEditorDlg;
class ResourceNode;

class CSignalLightPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 548, IDC_STATE_LABEL = 4402, IDC_STATE = 4401, IDC_ACTIVE = 4081, IDC_SHAPE_LABEL = 4393,
        IDC_SHAPE = 4394, IDC_COLOR_LABEL = 4403, IDC_COLOR = 4404, IDC_START_LABEL = 4395, IDC_START = 4396,
        IDC_DURATION_LABEL = 4397, IDC_DURATION = 4398, IDC_FLASHER = 4405, IDC_FLASHING = 4080,
        IDC_CYCLE_LABEL = 4399, IDC_CYCLE = 4400, IDC_SHROUD = 4082, IDC_LOUVERS = 4083, IDC_APPLY = 4363
    };
    explicit CSignalLightPropertiesDlg(QWidget* parent = nullptr);
    ~CSignalLightPropertiesDlg() override;

    // The signal whose lights the panel edits (the editor's working copy) and the editor told
    // after every apply; a null owner keeps the one set before.
    void setSignal(TrafficSignal* source, CTrafficSignalEditorDlg* owner);
    void selectLight(int light);
    int getLightIndex() const { return light_; }
    int getStateIndex() const { return state_; }
    // Stores the shown values; false when a time was refused.
    bool applyChanges();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void loadLight();
    void enableControls();
    bool checkTimes(float& start, float& duration, float& cycle);
    SignalLightState* shownState();
    void onStateChanged(int entry);
    void onActive(bool checked);

    TrafficSignal* source_ = nullptr;
    std::unique_ptr<TrafficSignal> working_;
    CTrafficSignalEditorDlg* owner_ = nullptr;
    int light_ = 0;
    int state_ = 0;
    const ResourceNode* startEntry_ = nullptr;
    const ResourceNode* durationEntry_ = nullptr;
    const ResourceNode* cycleEntry_ = nullptr;
    bool loading_ = false;
};
