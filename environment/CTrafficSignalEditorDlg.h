#pragma once
// The traffic signal editor: name, type, layout, orientation, position and aim of one signal of
// the environment, with a preview of the head. Clicking a light in the preview shows it in the
// light properties panel; Test plays one pass of the sequence in the preview ("Next" jumps to
// the next light change). The editor works on its own copy of the signal; Apply (and Enter)
// copies it into the environment's table and rebuilds the signal's object in the scene. It keeps
// the signal's id, not the record: the table moves its records when it grows and the case may be
// replaced, so the record and its head are looked up at each use (SignalSource). A modeless tool
// panel; Esc in the preview switches it between viewing and picking, elsewhere (like the close
// box) it closes the editor with its light panel.
#include "environment/SignalRules.h"
#include "model/records/SignalTable.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class CSignalLightPropertiesDlg;
class PickableSignalKit;
class QFrame;
class ResourceNode;
class SoPath;
class SoQtExaminerViewer;
class SoSelection;

class CTrafficSignalEditorDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 545, IDC_X_LABEL = 4365, IDC_Y_LABEL = 4366, IDC_Z_LABEL = 4367, IDC_X = 4370, IDC_Y = 4371,
        IDC_Z = 4372, IDC_AZIMUTH_LABEL = 4368, IDC_ZENITH_LABEL = 4369, IDC_AZIMUTH = 4373, IDC_ZENITH = 4374,
        IDC_NAME_LABEL = 4376, IDC_NAME = 4378, IDC_TYPE_LABEL = 4358, IDC_TYPE = 4359, IDC_LAYOUT_LABEL = 4360,
        IDC_LAYOUT = 4361, IDC_ORIENTATION_LABEL = 4364, IDC_ORIENTATION = 4362, IDC_SEQUENCE_LABEL = 4380,
        IDC_SEQUENCE = 4382, IDC_APPLY = 4079, IDC_TEST = 4080, IDC_PREVIEW = 4357
    };
    explicit CTrafficSignalEditorDlg(QWidget* parent = nullptr);
    ~CTrafficSignalEditorDlg() override;

    // The light properties panel the editor keeps in step (may be null).
    void setLightPanel(CSignalLightPropertiesDlg* panel) { panel_ = panel; }
    // Where the stored signal and its head in the scene are, looked up at each use: the
    // environment's signal table (null: none) and the head that carries a signal's id (null:
    // none in the scene).
    struct SignalSource {
        std::function<TrafficSignalTable*()> table;
        std::function<PickableSignalKit*(int32_t signalId)> head;
    };
    void setSignalSource(SignalSource source) { source_ = std::move(source); }
    // Called after Apply placed the object (the 3-D editor leaves its creation mode).
    std::function<void()> endCreateMode;

    // Attaches the stored signal, a signal of the source's table: the editor keeps its id and
    // works on a copy of it from now on (the same signal again changes nothing).
    void SetGlobalPtr(const TrafficSignal* stored);
    void setTranslation(float x, float y, float z);
    void setRotation(float first, float second, float third);
    void getPlacement(float& x, float& y, float& z, float& azimuth, float& zenith, float& third) const;
    void applyPlacement();

    void refreshPreview();
    // Apply: false when a check refused or the signal is no longer in the table (nothing
    // changed).
    bool onApply();
    void OnOK() { onApply(); }

    // The test mode.
    void startTest();
    void stopTest();
    void nextTransition();
    bool testRunning() const { return testRunning_; }
    float testTime() const { return testTime_; }
    // Advances the test by the time since the last tick (the timer's work).
    void tick();

    // For the panel, the preview and tests.
    TrafficSignal* working() const { return working_.get(); }
    int32_t storedId() const { return storedId_; }
    // The stored signal and its head as the source has them now (null: gone, or none).
    TrafficSignal* stored() const;
    PickableSignalKit* realKit() const;
    int currentLight() const { return currentLight_; }
    SoQtExaminerViewer* viewer() const { return viewer_; }
    PickableSignalKit* previewKit() const { return previewKit_; }
    // The state each light of the preview shows now.
    int previewLightState(int light) const;
    // A pick in the preview (the selection callback's work).
    void onPreviewSelect(const SoPath* path);
    static int pickedLightNumber(const SoPath* path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createViewer();
    void buildPreviewScene();
    void showLights();
    void refreshControls();
    void fillLayoutCombo();
    bool validateEdits();
    bool checkDuplicateName(const std::string& name);
    void onTypeChanged(int entry);
    void onLayoutChanged(int entry);
    void onOrientationChanged(int entry);
    void commonEnding();
    void updateTest();
    void showDisplayValues();

    SignalSource source_;
    int32_t storedId_ = -1;
    std::unique_ptr<TrafficSignal> working_;
    CSignalLightPropertiesDlg* panel_ = nullptr;
    SoQtExaminerViewer* viewer_ = nullptr;
    QFrame* previewFrame_ = nullptr;
    SoSelection* previewRoot_ = nullptr;
    PickableSignalKit* previewKit_ = nullptr;
    // The state each preview lamp shows (-1: not set since the preview was built).
    std::array<int, kSignalLightSlots> shownStates_{};
    const ResourceNode* coordEntry_ = nullptr;
    const ResourceNode* angleEntry_ = nullptr;
    const ResourceNode* sequenceEntry_ = nullptr;
    // Display values of the boxes.
    float x_ = 0, y_ = 0, z_ = 0, azimuth_ = 0, zenith_ = 0, sequence_ = 0;
    // Program units: x, y, z, azimuth, zenith and a third angle that stays 0.
    float placement_[6] = {};
    int currentLight_ = 0;
    bool initialised_ = false;
    bool applying_ = false;
    bool testRunning_ = false;
    float testTime_ = 0;
    QTimer testTimer_;
    QElapsedTimer lastTick_;
};
