#pragma once
// The Video Creator window: several calculated events played together in one 3-D scene. Above,
// the viewer of the playback scene; below, the input/output group (window name, source and
// destination of the playback) and the table of the case's trajectory windows, in which the
// analyst ticks the events to play and sets each one's time shift Dt, start Ts and end Te.
// Apply writes the times into the events and rebuilds the sync table and the scene. Escape
// switches the viewer between viewing and selecting; closing asks first and gives every event
// of the case its own times back.
#include "app/PlaybackServices.h"
#include "results/windows/CSyncTableGrid.h"
#include "results/VideoCreatorRules.h"
#include "results/windows/CResultWindow.h"

#include <functional>
#include <memory>

class AnnotationKit;
class AnnotationViewer;
class CameraKit;
class PlaybackNode;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportSceneFrame;
class SoSelection;
class SoSeparator;

class CPlayBackDlg : public CResultWindow, public VideoCreatorWindow, public SyncTableEvents {
    Q_OBJECT
public:
    // The controls' resource ids (F1 opens the help page at the control's section).
    enum {
        IDC_APPLY = 1,
        IDC_TABLE = 1155,
        IDC_DESTINATION = 2988,
        IDC_WINDOW_NAME = 2991,
        IDC_SOURCE = 2994,
        IDC_AUDIT_TRAIL = 2995,
        IDC_KEY_RESULTS = 2998,
        IDC_TRAFFIC_SIGNALS = 2999,
        IDC_PLAY = 3000,
        IDC_PAUSE = 3001,
        IDC_VIDEO_SETUP = 4079,
    };

    CPlayBackDlg(ResultWindowHost& host, PlaybackNode& node, ResultWindowPlace place, const std::string& title,
                 bool restoring);
    ~CPlayBackDlg() override;

    // The open Video Creator window, or none (one is open at a time).
    static CPlayBackDlg* current();

    PlaybackNode& playbackNode() const;
    CSyncTableGrid* grid() const { return grid_; }
    ReportSceneFrame* sceneFrame() const { return frame_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* auditButton() const { return audit_; }
    QPushButton* keyResultsButton() const { return keyResults_; }
    QPushButton* trafficSignalsButton() const { return signals_; }
    // The window's own Play and Pause (the main window's commands; enabled as its buttons are,
    // Play also where only Rewind is, to play again from the start).
    QPushButton* playButton() const { return play_; }
    QPushButton* pauseButton() const { return pause_; }
    const std::vector<TrajectoryRow>& rows() const { return rows_; }
    // The on-screen box of the variables Key Results chose, in the scene after the camera kit
    // (made by the first apply; null once the window has closed).
    AnnotationKit* keyResultsBox() const { return keyResultsBox_; }

    // Lists the case's trajectory windows (the row flags stay as they are) and applies.
    void fillTrajSimTable();
    // Writes each row's times into its event, the list into the node, rebuilds the sync table
    // and the scene; the case is not marked modified.
    void apply();
    // The largest Te of the ticked rows (0 when none).
    float maxPlaybackTime() const;
    // The scene offscreen at a size, as the writer gets it (RGB).
    QImage renderFrame(int width, int height) const;

    // ---- VideoCreatorWindow
    int videoSource() const override;
    int videoDestination() const override;
    std::string recordedVideoPath() const override { return recordedVideoPath_; }
    void setRecordedVideoPath(const std::string& path) override { recordedVideoPath_ = path; }
    int sourceCount() const override;
    void addSource(const std::string& text) override;
    void prepareScene() override { apply(); }
    void hideViewer() override;
    void renderFrameToWriter(VideoWriter& writer, int width, int height) override;
    void releaseRecordingRoot() override {}
    void recordingFrameSize(int& width, int& height) const override;
    void playbackButtonsChanged() override;

    // ---- the input / output group: source, destination, video set-up, recording information
    QComboBox* sourceList() const { return source_; }
    QComboBox* destinationList() const { return destination_; }
    QPushButton* videoSetupButton() const { return videoSetup_; }
    // The area the replayed video is shown in, in place of the viewer.
    QWidget* replayFrame() const { return replayFrame_; }
    // The value shown for the format (0), compressor (1), recording size (2) and speed (3).
    QString recordingInfo(int index) const;
    // The window name, then the current video file or else the default recording when it exists.
    void fillSourceList();
    void onSourceChange();
    void onDestinationChange();
    void showRecordingInfo();
    // The video dialog; on OK the source is taken again.
    void onVideoSetup();
    // The movies folder, "Default" and the writer's extension.
    std::string defaultVideoPath() const;

    // ---- SyncTableEvents (the table's time rules)
    bool eventEndTime(int32_t eventId, float& endTime) override;
    void setEventStartTime(int32_t, float) override {}
    void setEventEndTime(int32_t, float) override {}
    void rowCheckChanged(int row, bool checked) override;

    // ---- PrintableResultWindow
    QImage printPicture() override;
    SoQtRenderArea* renderArea() const override;
    void rebuildScene() override { apply(); }
    SceneKit* ownSceneKit() const override;
    // The document closing its windows: no question.
    void closeWindow() override;
    // "Close the Video Creator?": true for Yes.
    bool queryClose() override;

    // Opens the audit trail of the window's sync table (modal); the button is disabled meanwhile.
    std::function<void(CPlayBackDlg&)> openAuditTrail;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildVideoControls(QGridLayout* layout, int line);
    // Lets go of the replay when the window closes; the playback buttons saved for it come back.
    void releaseVideo();
    void restoreSavedButtons();
    void fitViewer();
    void onApplyClicked();
    void onNameEdited(const QString& text);
    // The event ids of the ticked rows, in table order.
    std::vector<int32_t> tickedEventIds() const;
    // Key Results: the variables of the played vehicles and humans for the on-screen box.
    void onKeyResults();
    // Traffic Signals: where in the signals' cycles the playback starts.
    void onTrafficSignals();
    // Enabled while the environment has an active signal.
    void refreshSignalsButton();
    // Puts the key-results box after the camera kit (made the first time) and binds it to the
    // viewer's drawing area, the camera kit and the case's playback variable lists.
    void bindKeyResultsBox();
    // Unbinds the box and takes it out of the scene: the lists and the viewer may go before it.
    void releaseKeyResultsBox();

    ReportSceneFrame* frame_ = nullptr;
    QWidget* frameHolder_ = nullptr;
    SoSelection* selectionRoot_ = nullptr;
    CSyncTableGrid* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* destination_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* keyResults_ = nullptr;
    QPushButton* signals_ = nullptr;
    QPushButton* audit_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* pause_ = nullptr;
    std::vector<TrajectoryRow> rows_;
    std::string recordedVideoPath_;
    bool forcedClose_ = false;
    QPushButton* videoSetup_ = nullptr;
    QLabel* recordingInfo_[4] = {};
    QWidget* replayFrame_ = nullptr;
    // The playback buttons as they were before a recorded file became the source.
    int savedButtons_[6] = {};
    bool buttonsSaved_ = false;
    AnnotationKit* keyResultsBox_ = nullptr;
    SoSeparator* keyResultsParent_ = nullptr;
    std::unique_ptr<AnnotationViewer> keyResultsArea_;
};

// Installs the window's maker for the Video Creator kind and the sync-table builder that reads
// the table's row flags; made runs after each window is made.
void installVideoCreatorMaker(ResultWindowHost& host, const std::function<void()>& made);
