#include "app/BusyAnimation.h"

#include "app/CommandIds.h"
#include "foundation/widgets/ControlIds.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kFrames = 12;
constexpr int kFrameMs = 80;
}  // namespace

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent)
{
    setControlId(this, cmd::BusyAnimation);
    setFixedSize(sizeHint());
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
}

void BusyAnimation::start()
{
    if (!timer_.isActive())
        timer_.start();
}

void BusyAnimation::stop()
{
    timer_.stop();
    frame_ = 0;
    update();
}

void BusyAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0 - 2.0;
    // Twelve spokes; while running the bright one goes round.
    for (int i = 0; i < kFrames; ++i) {
        int age = isRunning() ? (frame_ - i + kFrames) % kFrames : kFrames - 1;
        int shade = isRunning() ? 60 + age * 15 : 190;
        painter.setPen(QPen(QColor(shade, shade, shade), 2, Qt::SolidLine, Qt::RoundCap));
        const double angle = i * 2.0 * M_PI / kFrames;
        QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * radius * 0.45, centre + direction * radius);
    }
}
