// Video files on the X server, driven with clicks and keys sent through it (the suite runs at
// QT_SCALE_FACTOR 1 and 1.5): the video dialog (New, Open refusing a long name, Save As copying the
// default recording, speed, size, compressor choice), the MPEG compression dialog, and a recording
// made by Play through the playback controller and replayed over a frame widget with Play, Pause,
// Reverse to the start and End.
#include "platform/AtomicFile.h"
#include "app/CVideoWndPlay.h"
#include "app/VideoFileWriter.h"
#include "app/tests/PlaybackFakes.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "platform/tests/TempDir.h"
#include "results/VideoRecording.h"
#include "results/windows/VideoOptionsDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

std::string videoScaleName()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

void saveVideoPicture(QWidget* window, const std::string& name)
{
    window->grab().save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + videoScaleName())));
}

// The shipped language table, installed for the test's life.
class VideoLanguageTable {
public:
    VideoLanguageTable()
    {
        const std::string sys = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/";
        std::vector<std::string> names;
        std::vector<int32_t> values;
        table_.parseEnumHeader(sys + "units.h", names, values);
        table_.setUnitTypes(names);
        loaded = table_.loadLanguageFile(sys + "language.rsc");
        previous_ = theResources();
        setTheResources(&table_);
    }
    ~VideoLanguageTable() { setTheResources(previous_); }
    bool loaded = false;

private:
    Resources table_;
    Resources* previous_ = nullptr;
};

// Runs the action once a modal dialog of that class is up (called from inside its own loop).
template <typename Dialog>
void whenModalVideoDialog(std::function<void(Dialog*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

void clickControl(XServerInput& input, QWidget* widget)
{
    input.click(widget, widget->rect().center());
    input.sync();
}

// A frame whose colour says its number: red grows with it, the left half green, the right blue.
std::vector<uint8_t> numberedFrame(int width, int height, int number)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(std::min(255, number * 6));
            p[1] = x < width / 2 ? 200 : 0;
            p[2] = x < width / 2 ? 0 : 200;
        }
    return rgb;
}

// The Video Creator as the recording sees it: each rendered frame shows the playback time.
class RenderingCreator : public playtest::FakeCreator {
public:
    explicit RenderingCreator(PlaybackState& state) : state_(state) {}
    void renderFrameToWriter(VideoWriter& writer, int width, int height) override
    {
        const auto rgb = numberedFrame(width, height, int(std::lround(state_.currentTime / 0.05f)));
        writer.setRenderedFrame(rgb.data(), width, height, width * 3);
        ++rendered;
    }

private:
    PlaybackState& state_;
};

}  // namespace

TEST(VideoFilesX11, TheVideoDialogDrivenWithClicksAndKeys)
{
    VideoLanguageTable language;
    ASSERT_TRUE(language.loaded);
    MessageRecorder messages;
    XServerInput input;
    ASSERT_TRUE(input.connected());
    TempDir movies;

    Configuration config;
    config.videoFormat = 0;
    config.videoCompressorIndex = 3;
    config.videoFrameRate = 60.0f;
    VideoRecorder writer;
    std::string currentFile;
    int applied = 0;
    std::pair<int, int> fitted;
    std::deque<std::string> answers;
    std::vector<bool> asked;  // true: an open dialog
    VideoOptionsContext context;
    context.configuration = &config;
    context.writer = &writer;
    context.moviesFolder = movies.path();
    context.currentVideoFile = &currentFile;
    context.temporaryFolder = movies.path();
    context.applyVideoFile = [&] { ++applied; };
    context.fitFrame = [&](int w, int h) { fitted = {w, h}; };
    context.chooseFile = [&](bool open, const QString&, const QString& folder, const QString&) {
        EXPECT_EQ(folder.toStdString(), movies.path());
        asked.push_back(open);
        std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    };

    CVideoOptionsDlg dialog(context, true);
    ASSERT_TRUE(showAndWait(&dialog));
    auto* speedText = dialog.control<QLabel>(CVideoOptionsDlg::IDC_SPEED_TEXT);
    EXPECT_EQ(speedText->text().toStdString(), "60 frames/s ( 2.0 x slow motion)");
    EXPECT_EQ(dialog.control<QComboBox>(CVideoOptionsDlg::IDC_SIZE)->currentIndex(), 3);
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_COMPRESSOR)->text().toStdString(),
              "Full Frames(Uncompressed)");
    EXPECT_TRUE(dialog.control<QRadioButton>(CVideoOptionsDlg::IDC_AVI)->isChecked());
    EXPECT_FALSE(dialog.control(CVideoOptionsDlg::IDC_MPEG)->isEnabled());
    EXPECT_FALSE(dialog.control(CVideoOptionsDlg::IDC_FRAMES)->isEnabled());
    saveVideoPicture(&dialog, "video-options-open");

    // Widened, the dialog gives the compressor text the room; Select... keeps its own width and
    // stays at the right end of the row.
    {
        auto* select = dialog.control<QPushButton>(CVideoOptionsDlg::IDC_SELECT);
        auto* compressor = dialog.control(CVideoOptionsDlg::IDC_COMPRESSOR);
        const int compressorWidth = compressor->width();
        dialog.resize(dialog.width() + 300, dialog.height());
        ASSERT_TRUE(pumpUntil([] { QApplication::processEvents(); },
                              [&] { return compressor->width() >= compressorWidth + 250; }, 5000))
            << compressor->width() << " from " << compressorWidth;
        EXPECT_EQ(select->width(), select->sizeHint().width());
        EXPECT_GT(select->x(), compressor->geometry().right());
        saveVideoPicture(&dialog, "video-options-wide");
        dialog.resize(dialog.width() - 300, dialog.height());
        QApplication::processEvents();
    }

    // Open: a name of 31 characters is refused and the file dialog asked again.
    const std::string longName = movies.file(std::string(27, 'x') + ".avi");
    const std::string good = movies.file("Crash test.avi");
    answers = {longName, good};
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_OPEN));
    ASSERT_TRUE(apptest::waitFor([&] { return asked.size() == 2; }));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), languageText("ErNameTooLong"));
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_FILE_NAME)->text().toStdString(), "Crash test.avi");
    EXPECT_EQ(dialog.filePath(), good);

    // The speed slider with the keyboard: End goes to 300, Home to 1, Right one up.
    auto* slider = dialog.control<QSlider>(CVideoOptionsDlg::IDC_SPEED_SLIDER);
    clickControl(input, slider);
    ASSERT_TRUE(apptest::waitFor([&] { return slider->hasFocus(); }));
    input.typeKey(slider, XServerInput::kKeyEnd);
    ASSERT_TRUE(apptest::waitFor([&] { return slider->value() == 300; }));
    EXPECT_EQ(speedText->text().toStdString(), "300 frames/s (10.0 x slow motion)");
    input.typeKey(slider, XServerInput::kKeyHome);
    ASSERT_TRUE(apptest::waitFor([&] { return slider->value() == 1; }));
    for (int i = 0; i < 29; ++i)
        input.typeKey(slider, XServerInput::kKeyRight);
    ASSERT_TRUE(apptest::waitFor([&] { return slider->value() == 30; }));
    EXPECT_EQ(speedText->text().toStdString(), "30 frames/s (real time)");

    // Save As without a default recording says so; with one, the copy replaces the target whole.
    messages.clear();
    answers = {movies.file("Copy.avi")};
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_SAVE_AS));
    ASSERT_TRUE(apptest::waitFor([&] { return messages.shown().size() == 1; }));
    EXPECT_NE(messages.lastText().find("There is no default recording"), std::string::npos) << messages.lastText();
    EXPECT_FALSE(std::filesystem::exists(movies.file("Copy.avi")));
    {
        VideoRecorder recorder;
        ASSERT_TRUE(recorder.open(movies.file("Default.avi"), 64, 48, 30));
        const auto rgb = numberedFrame(64, 48, 1);
        recorder.setRenderedFrame(rgb.data(), 64, 48, 64 * 3);
        ASSERT_TRUE(recorder.addFrame());
        ASSERT_TRUE(recorder.close());
    }
    EXPECT_EQ(std::filesystem::status(movies.file("Default.avi")).permissions(), std::filesystem::perms(platform::newFileMode()))
        << "a recording is as readable as a plainly written file";
    std::ofstream(movies.file("Copy.avi")) << "older copy";
    std::filesystem::permissions(movies.file("Copy.avi"), std::filesystem::perms(0640));
    answers = {movies.file("Copy.avi")};
    const size_t asks = asked.size();
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_SAVE_AS));
    ASSERT_TRUE(apptest::waitFor([&] { return asked.size() == asks + 1; }));
    EXPECT_EQ(std::filesystem::file_size(movies.file("Copy.avi")), std::filesystem::file_size(movies.file("Default.avi")));
    EXPECT_EQ(std::filesystem::status(movies.file("Copy.avi")).permissions(), std::filesystem::perms(0640))
        << "the copy keeps the mode of the file it replaced";
    EXPECT_EQ(dialog.filePath(), good) << "Save As changes neither the name shown nor the file chosen";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(movies.path()), {}), 2);

    // Select... with AVI: the compressor choice lists the encoders; Motion JPEG is kept at once.
    whenModalVideoDialog<CompressorChoiceDlg>([&](CompressorChoiceDlg* choice) {
        saveVideoPicture(choice, "video-compressor-choice");
        auto* codec = choice->control<QComboBox>(CompressorChoiceDlg::IDC_CODEC);
        const auto& codecs = choice->codecs();
        const int mjpeg = int(std::find(codecs.begin(), codecs.end(), video::Codec::MotionJpeg) - codecs.begin());
        choice->activateWindow();
        QTest::qWaitForWindowActive(choice, 30000);
        codec->setFocus();
        apptest::waitFor([&] { return codec->hasFocus(); });
        input.typeKey(codec, XServerInput::kKeyHome);
        apptest::waitFor([&] { return codec->currentIndex() == 0; });
        for (int i = 0; i < mjpeg; ++i) {
            input.typeKey(codec, 0xff54);  // Down
            apptest::waitFor([&] { return codec->currentIndex() == i + 1; });
        }
        EXPECT_FALSE(choice->control(CompressorChoiceDlg::IDC_QUALITY)->isEnabled() == (mjpeg == 0));
        clickControl(input, choice->control(kIdOk));
    });
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_SELECT));
    ASSERT_TRUE(apptest::waitFor(
        [&] { return dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_COMPRESSOR)->text() == "Motion JPEG"; }));
    EXPECT_STREQ(config.m_AviCompressionName, "Motion JPEG");
    EXPECT_EQ(std::memcmp(config.aviCompressionOptions + 4, "MJPG", 4), 0);
    EXPECT_EQ(writer.compressOptions().codec(), video::Codec::MotionJpeg);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(movies.path()), {}), 2)
        << "the compressor test leaves no file";

    // The size list with the keyboard, then OK.
    auto* size = dialog.control<QComboBox>(CVideoOptionsDlg::IDC_SIZE);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000));
    size->setFocus();
    ASSERT_TRUE(apptest::waitFor([&] { return size->hasFocus(); }));
    input.typeKey(size, XServerInput::kKeyEnd);
    ASSERT_TRUE(apptest::waitFor([&] { return size->currentIndex() == 5; }));
    saveVideoPicture(&dialog, "video-options-changed");
    clickControl(input, dialog.control(kIdOk));
    ASSERT_TRUE(apptest::waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(config.videoFrameRate, 30.0f);
    EXPECT_EQ(config.videoCompressorIndex, 5);
    EXPECT_EQ(config.videoFormat, 0);
    EXPECT_EQ(currentFile, good);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(fitted, std::make_pair(1920, 1080));
}

TEST(VideoFilesX11, StoredSettingsOpenAsTheyStandAndNewReplacesTheFile)
{
    VideoLanguageTable language;
    ASSERT_TRUE(language.loaded);
    MessageRecorder messages;
    XServerInput input;
    TempDir movies;
    Configuration config;
    config.videoFormat = 1;
    config.videoCompressorIndex = 7;
    config.videoFrameRate = 15.0f;
    config.mpegCompressionRatio = 20;
    VideoRecorder writer;
    std::string currentFile = "/somewhere/Earlier.avi";
    int applied = 0;
    VideoOptionsContext context;
    context.configuration = &config;
    context.writer = &writer;
    context.moviesFolder = movies.path();
    context.currentVideoFile = &currentFile;
    context.applyVideoFile = [&] { ++applied; };

    CVideoOptionsDlg dialog(context, true);
    ASSERT_TRUE(showAndWait(&dialog));
    EXPECT_TRUE(dialog.control<QRadioButton>(CVideoOptionsDlg::IDC_MPEG)->isChecked());
    EXPECT_FALSE(dialog.control(CVideoOptionsDlg::IDC_MPEG)->isEnabled());
    EXPECT_EQ(dialog.control<QComboBox>(CVideoOptionsDlg::IDC_SIZE)->currentIndex(), -1);
    EXPECT_EQ(dialog.control<QLabel>(CVideoOptionsDlg::IDC_SPEED_TEXT)->text().toStdString(),
              "15 frames/s ( 0.5 x slow motion)");
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_COMPRESSOR)->text().toStdString(), "20");
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_FILE_NAME)->text().toStdString(), "Earlier.avi");

    // Select... with MPEG checked: the compression dialog refuses a ratio out of range.
    whenModalVideoDialog<MPEGCompressionDlg>([&](MPEGCompressionDlg* mpeg) {
        auto* edit = mpeg->control<QLineEdit>(MPEGCompressionDlg::IDC_RATIO);
        EXPECT_EQ(mpeg->control<QSlider>(MPEGCompressionDlg::IDC_RATIO_SLIDER)->value(), 20);
        saveVideoPicture(mpeg, "video-mpeg-compression");
        edit->setFocus();
        apptest::waitFor([&] { return edit->hasFocus(); });
        edit->selectAll();
        for (char c : std::string("150"))
            input.typeKey(edit, uint32_t(c));
        apptest::waitFor([&] { return edit->text() == "150"; });
        clickControl(input, mpeg->control(kIdOk));
        apptest::waitFor([&] { return !messages.shown().empty(); });
        EXPECT_TRUE(mpeg->isVisible());
        edit->selectAll();
        for (char c : std::string("25"))
            input.typeKey(edit, uint32_t(c));
        apptest::waitFor([&] { return edit->text() == "25"; });
        EXPECT_EQ(mpeg->control<QSlider>(MPEGCompressionDlg::IDC_RATIO_SLIDER)->value(), 25);
        clickControl(input, mpeg->control(kIdOk));
    });
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_SELECT));
    ASSERT_TRUE(apptest::waitFor([&] { return config.mpegCompressionRatio == 25; }));
    EXPECT_EQ(messages.shown().size(), 1u) << "the range message";
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_COMPRESSOR)->text().toStdString(), "25");

    // New asks for the name of the next recordings (a save dialog in the movies folder).
    std::string recordingFile;
    context.recordingFile = &recordingFile;
    std::vector<std::string> asked;
    context.chooseFile = [&](bool open, const QString&, const QString& folder, const QString& suffix) {
        asked.push_back(std::string(open ? "open " : "save ") + folder.toStdString() + " " + suffix.toStdString());
        return movies.file("Crash one.avi");
    };
    clickControl(input, dialog.control(CVideoOptionsDlg::IDC_NEW));
    ASSERT_TRUE(apptest::waitFor([&] { return dialog.fileChanged(); }));
    EXPECT_EQ(asked, std::vector<std::string> {"save " + movies.path() + " avi"});
    EXPECT_EQ(dialog.control<QLineEdit>(CVideoOptionsDlg::IDC_FILE_NAME)->text().toStdString(), "Crash one.avi");
    EXPECT_EQ(recordingFile, "") << "kept only on OK";
    clickControl(input, dialog.control(kIdOk));
    ASSERT_TRUE(apptest::waitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(config.videoFormat, 1);
    EXPECT_EQ(config.videoCompressorIndex, 0);
    EXPECT_EQ(config.videoFrameRate, 15.0f);
    EXPECT_EQ(currentFile, "");
    EXPECT_EQ(recordingFile, movies.file("Crash one.avi"));
    EXPECT_EQ(applied, 1);
    // The next recording goes there, with the extension of the writer's type.
    EXPECT_EQ(recordingTarget(movies.path(), recordingFile, ".mp4"), movies.file("Crash one.mp4"));
    EXPECT_EQ(recordingTarget(movies.path() + "/", "", ".avi"), movies.file("Default.avi"));

    // Replaying a recorded file: only the file controls are enabled.
    CVideoOptionsDlg replaying(context, false);
    for (int id : {int(CVideoOptionsDlg::IDC_AVI), int(CVideoOptionsDlg::IDC_SELECT), int(CVideoOptionsDlg::IDC_SIZE),
                   int(CVideoOptionsDlg::IDC_SPEED_SLIDER), int(CVideoOptionsDlg::IDC_COMPRESSOR)})
        EXPECT_FALSE(replaying.control(id)->isEnabled()) << id;
    for (int id : {int(CVideoOptionsDlg::IDC_NEW), int(CVideoOptionsDlg::IDC_OPEN), int(CVideoOptionsDlg::IDC_SAVE_AS)})
        EXPECT_TRUE(replaying.control(id)->isEnabled()) << id;
}

TEST(VideoFilesX11, ARecordingMadeByPlayIsReplayedOverTheFrame)
{
    VideoLanguageTable language;
    ASSERT_TRUE(language.loaded);
    MessageRecorder messages;
    TempDir movies;

    // Recording: Play through the controller with the real writer, 40 steps of 0.05 s.
    VideoFileWriter writer;
    {
        PlaybackState state;
        playtest::FakeHost host {state};
        host.mode = Mode::Playback;
        host.sliderMaxTime = 2.0f;
        host.displayStep = 0.05f;
        playtest::FakeTimers timers;
        RenderingCreator creator(state);
        creator.source = 0;
        creator.destination = 1;
        PlaybackController controller(state, host, timers);
        VideoServices services;
        services.creator = &creator;
        services.writer = &writer;
        controller.setVideo(services);
        controller.moviesFolder = movies.path();
        controller.frameWidth = 320;
        controller.frameHeight = 240;
        controller.play();
        timers.advance(10000);
        EXPECT_EQ(state.recordingActive, 0);
        ASSERT_EQ(creator.sources.size(), 2u);
        EXPECT_EQ(creator.path, movies.file("Default.avi"));
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const std::string recorded = movies.file("Default.avi");
    video::Reader probe;
    ASSERT_TRUE(probe.open(recorded)) << probe.error();
    const int64_t frames = probe.frameCount();
    EXPECT_GE(frames, 40);
    probe.closeFile();

    // Replay over a frame widget of another size, through the controller's commands.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new QWidget;
    frame->setMinimumSize(480, 300);
    layout->addWidget(frame);
    ASSERT_TRUE(showAndWait(&window, false));
    CVideoWndPlay player;
    player.setFrameWidget(frame);

    PlaybackState state;
    playtest::FakeHost host {state};
    host.mode = Mode::Playback;
    playtest::FakeTimers timers;
    playtest::FakeCreator creator;
    creator.source = 1;
    creator.destination = 0;
    creator.path = recorded;
    PlaybackController controller(state, host, timers);
    VideoServices services;
    services.creator = &creator;
    services.player = &player;
    controller.setVideo(services);

    controller.play();
    ASSERT_TRUE(player.hasWindow());
    ASSERT_NE(player.surface(), nullptr);
    EXPECT_EQ(player.surface()->size(), frame->size()) << "the video covers the whole frame";
    EXPECT_EQ(player.length(), int(frames));
    ASSERT_TRUE(apptest::waitFor([&] { return player.position() >= 10; }));
    controller.pause();
    const int paused = player.position();
    QTest::qWait(200);
    EXPECT_EQ(player.position(), paused) << "Pause holds the frame";
    player.surface()->repaint();
    saveVideoPicture(&window, "video-replay-paused");
    controller.play();  // resumes
    ASSERT_TRUE(apptest::waitFor([&] { return player.position() == player.length(); }));
    timers.advance(100);
    EXPECT_FALSE(timers.isRunning(PlaybackTimers::kReplayWatch)) << "the watch sees the end";

    // The last frame shows the last rendered picture (red of its number), stretched over the frame.
    controller.end();
    EXPECT_EQ(player.position(), player.length() - 1);
    player.surface()->repaint();
    const QImage last = player.surface()->grab().toImage();
    const QColor lastLeft = last.pixelColor(last.width() / 4, last.height() / 2);
    const QColor lastRight = last.pixelColor(last.width() * 3 / 4, last.height() / 2);
    EXPECT_NEAR(lastLeft.green(), 200, 12);
    EXPECT_NEAR(lastRight.blue(), 200, 12);
    EXPECT_NEAR(lastLeft.red(), std::min(255, int(frames - 1) * 6), 12);
    saveVideoPicture(&window, "video-replay-end");

    // Reverse: a hundredth of the length per tick, at least one frame, down to the start.
    controller.reverse();
    int ticks = 0;
    while (timers.isRunning(PlaybackTimers::kReplayBack) && ticks < 1000) {
        timers.advance(20);
        ++ticks;
    }
    EXPECT_EQ(player.position(), 0);
    EXPECT_GE(ticks, int(frames) - 1);
    EXPECT_LE(ticks, int(frames) + 1);
    player.surface()->repaint();
    const QImage first = player.surface()->grab().toImage();
    EXPECT_NEAR(first.pixelColor(first.width() / 4, first.height() / 2).red(), 0, 12);
    saveVideoPicture(&window, "video-replay-start");

    // A file that cannot be played is named in a message; the player stays empty.
    std::ofstream(movies.file("Broken.avi")) << "RIFF....AVI LIST but nothing else";
    messages.clear();
    player.play(movies.file("Broken.avi"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Broken.avi"), std::string::npos) << messages.lastText();
    EXPECT_FALSE(player.hasWindow());
    EXPECT_EQ(player.surface(), nullptr);
    EXPECT_EQ(player.length(), 0);
}
