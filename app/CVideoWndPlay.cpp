/*
 * Plays a video file as a series of decoded images paced by a timer. Opening a file takes its
 * frame count, lays a child widget over the frame widget if one is set and shows frame 0. Each
 * timer tick then decodes one more frame into image_, which the child paints through a reference.
 * position_ runs from 0 up to length_, and a position equal to length_ means the replay has run
 * out.
 */
#include "app/CVideoWndPlay.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Paints the player's current frame stretched over its whole area.
class ReplaySurface : public QWidget {
public:
    ReplaySurface(const QImage& image, QWidget* parent) : QWidget(parent), image_(image)
    {
        setObjectName(QStringLiteral("videoReplaySurface"));
        // Qt does not erase the background of an opaque widget, so both branches of paintEvent()
        // must cover the whole rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (image_.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    // Refers to the player's own image, so a new frame needs only update() here. The player must
    // outlive this widget.
    const QImage& image_;
};

// Saturates instead of wrapping: 3000000000 becomes 2147483647, and a negative value becomes 0.
int clampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, 0, INT_MAX));
}

}  // namespace

CVideoWndPlay::CVideoWndPlay(QObject* parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { onTick(); });
}

CVideoWndPlay::~CVideoWndPlay()
{
    // The surface belongs to the frame widget, not to the player, so it must be deleted here
    // before image_ goes away.
    close();
}

void CVideoWndPlay::setFrameWidget(QWidget* frame)
{
    if (frame_)
        frame_->removeEventFilter(this);
    // The QPointer is already null if the old frame took the surface down with it, and deleting
    // null does nothing.
    delete surface_.data();
    frame_ = frame;
    if (frame_)
        frame_->installEventFilter(this);
    if (frame_ && reader_.isOpen()) {
        surface_ = new ReplaySurface(image_, frame_);
        placeSurface();
        surface_->show();
    }
}

bool CVideoWndPlay::open(const std::string& path)
{
    close();
    if (!reader_.open(path) || reader_.frameCount() <= 0) {
        // Must run before closeFile(), since isOpen() tells a file without frames from one that
        // failed to open.
        const std::string reason = reader_.isOpen() ? std::string("The file holds no frames.") : reader_.error();
        reader_.closeFile();
        showMessage(formatText(languageText("ErVideoCannotPlay"), path.c_str(), reason.c_str()), MsgButtons::Ok,
                    MsgIcon::Error);
        return false;
    }
    length_ = reader_.frameCount();
    if (frame_) {
        surface_ = new ReplaySurface(image_, frame_);
        placeSurface();
        surface_->show();
    }
    showFrame(0);
    return true;
}

void CVideoWndPlay::close()
{
    timer_.stop();
    delete surface_.data();
    reader_.closeFile();
    image_ = QImage();
    position_ = length_ = 0;
}

void CVideoWndPlay::getVideoSize(int& width, int& height) const
{
    width = reader_.isOpen() ? reader_.width() : 0;
    height = reader_.isOpen() ? reader_.height() : 0;
}

QWidget* CVideoWndPlay::surface() const
{
    return surface_.data();
}

void CVideoWndPlay::placeSurface()
{
    if (surface_ && frame_) {
        surface_->setGeometry(frame_->rect());
        surface_->raise();
    }
}

bool CVideoWndPlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_ && event->type() == QEvent::Resize)
        placeSurface();
    return QObject::eventFilter(watched, event);
}

void CVideoWndPlay::showFrame(int64_t index)
{
    if (!reader_.isOpen() || length_ <= 0)
        return;
    index = std::clamp<int64_t>(index, 0, length_ - 1);
    video::Frame frame;
    // Plain playback reads on from the reader's place; a jump or a failed sequential read goes
    // through readFrame() instead.
    const bool next = reader_.nextIndex() == index && reader_.readNext(frame);
    if (!next && !reader_.readFrame(index, frame)) {
        // Damaged data inside the file: the replay stops at the last frame it could show.
        timer_.stop();
        return;
    }
    // The QImage only wraps the buffer of the local frame, so copy() is needed to keep the pixels.
    // The row length is given because rows are packed: width 5 takes 15 bytes, not a padded 16.
    image_ = QImage(frame.rgb.data(), frame.width, frame.height, frame.width * 3, QImage::Format_RGB888).copy();
    position_ = index;
    if (surface_)
        surface_->update();
}

void CVideoWndPlay::onTick()
{
    if (position_ + 1 >= length_) {
        // The last frame stays shown; the position then equals the length, which ends the replay.
        timer_.stop();
        position_ = length_;
        return;
    }
    showFrame(position_ + 1);
}

bool CVideoWndPlay::hasWindow() const
{
    return reader_.isOpen();
}

void CVideoWndPlay::destroyWindow()
{
    close();
}

void CVideoWndPlay::play(const std::string& path)
{
    if (!open(path))
        return;
    resume();
}

void CVideoWndPlay::pause()
{
    timer_.stop();
}

void CVideoWndPlay::resume()
{
    if (!reader_.isOpen())
        return;
    if (position_ >= length_)
        showFrame(0);
    // At 25 frames per second the interval is 40 ms. The lower limit of 1 keeps very high rates
    // from rounding to 0, which would fire on every pass of the event loop.
    const double fps = reader_.framesPerSecond() > 0 ? reader_.framesPerSecond() : 30.0;
    timer_.start(std::max(1, int(std::lround(1000.0 / fps))));
}

void CVideoWndPlay::stop()
{
    timer_.stop();
}

void CVideoWndPlay::rewind()
{
    timer_.stop();
    showFrame(0);
}

void CVideoWndPlay::step(int frames)
{
    timer_.stop();
    if (!reader_.isOpen())
        return;
    if (frames == -1) {
        // Back by a hundredth of the video per step, at least one frame, never before the start.
        const int64_t back = std::max<int64_t>(1, length_ / 100);
        // After the end position_ equals length_, so it is first brought back to the last frame:
        // with 250 frames, 249 less a step of 2 shows 247.
        const int64_t from = std::min(position_, length_ - 1);
        showFrame(from <= back ? 0 : from - back);
        return;
    }
    showFrame(frames);
}

int CVideoWndPlay::position() const
{
    return clampToInt(position_);
}

int CVideoWndPlay::length() const
{
    return clampToInt(length_);
}
