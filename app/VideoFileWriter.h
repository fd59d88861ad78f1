#pragma once
// The main frame's video writer: records the frames the Video Creator renders through the results
// subsystem's recorder, shows each failure once, and makes the MPEG file of a finished recording on
// a worker thread (finishing the one encoded while recording, or converting the AVI file), one at a
// time, reporting the end by a queued signal.
#include "app/PlaybackServices.h"
#include "results/VideoRecording.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

class VideoFileWriter : public QObject, public VideoWriter {
    Q_OBJECT
public:
    explicit VideoFileWriter(QObject* parent = nullptr);
    ~VideoFileWriter() override;

    // option is ignored: the compressor comes from the compression options, never from a dialog.
    int open(const std::string& path, int width, int height, int framesPerSecond, int option) override;
    void setRenderedFrame(const uint8_t* rgb, int width, int height, int bytesPerLine) override;
    void addFrame() override;
    bool frameFailed() const override { return frameFailed_; }
    void close() override;
    void convertToMpeg() override;
    std::string extension() const override { return recorder_.extension(); }
    bool mpegOutput() const override { return !recorder_.isAviFormat(); }

    // The recorder whose options and format the settings set (the options dialog uses it too).
    VideoRecorder& recorder() { return recorder_; }
    bool conversionRunning() const;

Q_SIGNALS:
    // A conversion ended: the MPEG file is whole (ok) or the message was shown.
    void conversionFinished(bool ok, const QString& mpegPath);

private:
    void startConversion(const std::string& aviPath, std::unique_ptr<MpegWhileRecording> whileRecording);
    void onConversionDone(bool ok, const QString& mpegPath, const QString& message);

    VideoRecorder recorder_;
    bool frameFailed_ = false;
    bool lastRecordingWhole_ = false;
    std::thread worker_;
    bool converting_ = false;
    std::string pendingConversion_;  // a recording waiting for the running conversion to end
    std::unique_ptr<MpegWhileRecording> pendingWhileRecording_;  // its MPEG file encoded while recording
};
