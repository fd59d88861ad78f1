#pragma once
// Replays a recorded video inside the Video Creator window: the decoded frames are painted over
// the window's viewer frame (a widget the window hands over), stretched to it, and follow the
// playback toolbar's play, pause, resume, rewind, step back and end. Positions and lengths count
// frames, 64-bit inside.
#include "app/PlaybackServices.h"
#include "platform/video/VideoFile.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class CVideoWndPlay : public QObject, public VideoReplayPlayer {
    Q_OBJECT
public:
    explicit CVideoWndPlay(QObject* parent = nullptr);
    ~CVideoWndPlay() override;

    // The widget the video is painted over (the Video Creator's viewer frame); none: nothing is
    // shown, the positions still move.
    void setFrameWidget(QWidget* frame);
    // Opens the file stopped at its first frame. A file that cannot be played is named in a
    // message and leaves the player empty.
    bool open(const std::string& path) override;
    void close() override;
    bool isOpen() const { return reader_.isOpen(); }
    // The video's own size; 0 and 0 when nothing is open.
    void getVideoSize(int& width, int& height) const;
    void videoSize(int& width, int& height) const override { getVideoSize(width, height); }
    void stop() override;
    bool running() const { return timer_.isActive(); }
    int64_t framePosition() const { return position_; }
    int64_t frameCount() const { return length_; }
    // The widget painting the video over the frame, while a file is open.
    QWidget* surface() const;
    const QImage& currentImage() const { return image_; }

    bool hasWindow() const override;
    void destroyWindow() override;
    void play(const std::string& path) override;
    void pause() override;
    void resume() override;
    void rewind() override;
    void step(int frames) override;
    int position() const override;
    int length() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFrame(int64_t index);
    void onTick();
    void placeSurface();

    video::Reader reader_;
    QPointer<QWidget> frame_;
    QPointer<QWidget> surface_;
    QTimer timer_;
    QImage image_;
    int64_t position_ = 0;
    int64_t length_ = 0;
};
