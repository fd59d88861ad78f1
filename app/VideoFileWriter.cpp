#include "app/VideoFileWriter.h"

#include "foundation/MessageBox.h"

#include <QMetaObject>

VideoFileWriter::VideoFileWriter(QObject* parent) : QObject(parent) {}

VideoFileWriter::~VideoFileWriter()
{
    // A conversion under way finishes into its own file; its report has nobody left to reach.
    if (worker_.joinable())
        worker_.join();
    recorder_.abandon();
}

int VideoFileWriter::open(const std::string& path, int width, int height, int framesPerSecond, int)
{
    frameFailed_ = false;
    lastRecordingWhole_ = false;
    if (!recorder_.open(path, width, height, framesPerSecond)) {
        showMessage(recorder_.error(), MsgButtons::Ok, MsgIcon::Error);
        return 0;
    }
    return 1;
}

void VideoFileWriter::setRenderedFrame(const uint8_t* rgb, int width, int height, int bytesPerLine)
{
    recorder_.setRenderedFrame(rgb, width, height, bytesPerLine);
}

void VideoFileWriter::addFrame()
{
    if (frameFailed_ || !recorder_.isOpen())
        return;
    if (!recorder_.addFrame()) {
        frameFailed_ = true;
        showMessage(recorder_.error(), MsgButtons::Ok, MsgIcon::Error);
    }
}

void VideoFileWriter::close()
{
    if (!recorder_.isOpen())
        return;
    const bool hadFrames = recorder_.framesWritten() > 0;
    if (!recorder_.close()) {
        showMessage(recorder_.error(), MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    lastRecordingWhole_ = hadFrames;
}

void VideoFileWriter::convertToMpeg()
{
    // Only a recording that was closed whole is converted: after a failure the file at the path is
    // an older recording.
    if (recorder_.isAviFormat() || !lastRecordingWhole_)
        return;
    lastRecordingWhole_ = false;
    if (converting_) {
        pendingConversion_ = recorder_.path();
        pendingWhileRecording_ = recorder_.takeMpegWhileRecording();
        return;
    }
    startConversion(recorder_.path(), recorder_.takeMpegWhileRecording());
}

bool VideoFileWriter::conversionRunning() const
{
    return converting_;
}

void VideoFileWriter::startConversion(const std::string& aviPath, std::unique_ptr<MpegWhileRecording> whileRecording)
{
    if (worker_.joinable())
        worker_.join();
    converting_ = true;
    // The MPEG file encoded while recording is finished, else the AVI file is converted.
    worker_ = std::thread([this, aviPath, live = std::shared_ptr<MpegWhileRecording>(std::move(whileRecording))] {
        std::string message;
        const std::string mpegPath = mpegPathFor(aviPath);
        const bool ok = live ? live->finish(message) : convertRecordingToMpeg(aviPath, mpegPath, message);
        QMetaObject::invokeMethod(
            this,
            [this, ok, mpegPath, message] {
                onConversionDone(ok, QString::fromStdString(mpegPath), QString::fromStdString(message));
            },
            Qt::QueuedConnection);
    });
}

void VideoFileWriter::onConversionDone(bool ok, const QString& mpegPath, const QString& message)
{
    if (worker_.joinable())
        worker_.join();
    converting_ = false;
    if (!ok)
        showMessage(message.toStdString(), MsgButtons::Ok, MsgIcon::Error);
    Q_EMIT conversionFinished(ok, mpegPath);
    if (!pendingConversion_.empty()) {
        const std::string next = pendingConversion_;
        pendingConversion_.clear();
        startConversion(next, std::move(pendingWhileRecording_));
    }
}
