#pragma once
// The "Video" dialog (type, compressor, size and speed of Video Creator recordings, and the video
// file the Video Creator replays: a new recording, under a name the user gives or the default one,
// a file opened for replay, a copy of the recording saved elsewhere), the MPEG compression dialog
// it opens, and the compressor choice listing the encoders this machine has.
#include "foundation/widgets/CQelDialog.h"
#include "results/VideoRecording.h"

#include <functional>
#include <string>

class Configuration;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class ResourceNode;

// What the video dialog works on; the Video Creator window fills it.
struct VideoOptionsContext {
    Configuration* configuration = nullptr;  // the settings the dialog reads and writes
    VideoRecorder* writer = nullptr;         // the main frame's writer: extension, compression options
    std::string moviesFolder;
    std::string* currentVideoFile = nullptr;  // the main view's current video file
    // The file recordings go to when the user named one with New (empty: the default recording).
    std::string* recordingFile = nullptr;
    float playbackInterval = 0.0333f;         // the rate of the compressor test
    std::string temporaryFolder;              // where the compressor test writes (empty: the system's)
    // Puts the current video file into the Video Creator's source list (Open or New, then OK).
    std::function<void()> applyVideoFile;
    // Fits the Video Creator's viewer frame to the recording size, when the window is open.
    std::function<void(int width, int height)> fitFrame;
    // Asks for a file to open (open) or a name to save under; answers the path, empty when the user
    // cancelled. Empty function: the toolkit's file dialog.
    std::function<std::string(bool open, const QString& filter, const QString& folder, const QString& suffix)>
        chooseFile;
};

class CVideoOptionsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 534,
        IDC_COMPRESSOR = 1001,
        IDC_FILE_GROUP = 1186,
        IDC_SIZE = 4082,
        IDC_AVI = 4208,
        IDC_MPEG = 4209,
        IDC_FRAMES = 4210,
        IDC_TYPE_LABEL = 4211,
        IDC_FILE_LABEL = 4212,
        IDC_FILE_NAME = 4213,
        IDC_NEW = 4214,
        IDC_OPEN = 4215,
        IDC_SAVE_AS = 4216,
        IDC_COMPRESSOR_LABEL = 4217,
        IDC_SELECT = 4218,
        IDC_SIZE_LABEL = 4219,
        IDC_SPEED_LABEL = 4220,
        IDC_FORMAT_GROUP = 4221,
        IDC_SPEED_SLIDER = 4223,
        IDC_SPEED_TEXT = 4224,
    };

    // allowRecordingSettings false (the Video Creator replays a recorded file): only the file
    // controls are enabled.
    CVideoOptionsDlg(VideoOptionsContext& context, bool allowRecordingSettings, QWidget* parent = nullptr);

    // Without the language entry "VideoRecordingSpeed" the dialog says so and is cancelled at once.
    int exec() override;

    // The speed shown by the slider, and its label text.
    int speed() const;
    std::string speedText(int speed) const;
    const std::string& filePath() const { return filePath_; }
    bool fileChanged() const { return fileChanged_; }

protected:
    bool onOk() override;

private:
    void onTypeChanged();
    void onSpeedMoved();
    void onNew();
    void onOpen();
    void onSaveAs();
    void onSelect();
    std::string askForFile(bool open, const QString& filter, const QString& suffix);
    std::string defaultRecording() const;
    QRadioButton* radio(int id) const;

    VideoOptionsContext& context_;
    const ResourceNode* speedEntry_ = nullptr;
    bool allowRecordingSettings_;
    bool fileChanged_ = false;
    std::string filePath_;
    // The file New named for the recordings (empty: the default recording), kept on OK.
    bool recordingNamed_ = false;
    std::string recordingFile_;
};

class MPEGCompressionDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 535, IDC_RATIO_LABEL = 4226, IDC_RATIO_SLIDER = 4227, IDC_RATIO = 4228 };

    // ratio: the configuration's MPEG compression ratio, written back on OK.
    MPEGCompressionDlg(int32_t& ratio, QWidget* parent = nullptr);
    // Without the language entry "VideoMpegCompRatio" the dialog says so and is cancelled at once.
    int exec() override;
    // The ratio as the dialog shows it, in the entry's format.
    static std::string ratioText(int32_t ratio);

protected:
    bool onOk() override;

private:
    int32_t& stored_;
    float ratio_ = 0.0f;
    const ResourceNode* entry_ = nullptr;
};

// The compressor choice for AVI recordings: the encoders found on this machine (full frames
// first), the key-frame interval and the quality.
class CompressorChoiceDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDC_CODEC_LABEL = 4301, IDC_CODEC = 4302, IDC_KEYFRAME_LABEL = 4303, IDC_KEYFRAME = 4304,
           IDC_QUALITY_LABEL = 4305, IDC_QUALITY = 4306 };

    CompressorChoiceDlg(const CompressionOptions& current, QWidget* parent = nullptr);
    CompressionOptions options() const;
    const std::vector<video::Codec>& codecs() const { return codecs_; }

private:
    std::vector<video::Codec> codecs_;
};
