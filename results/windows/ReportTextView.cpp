#include "results/windows/ReportTextView.h"

#include "results/ReportScroll.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

ReportTextView::ReportTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ReportText"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(palette);
    viewport()->setBackgroundRole(QPalette::Base);
    lines_ << QString();
    updateScrollBars();
}

QFont ReportTextView::reportFont() const
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(std::max(1, int(fontSize_ * 1.5)));
    font.setWeight(QFont::Normal);
    return font;
}

void ReportTextView::setText(const QString& text)
{
    if (text == text_ && !lines_.isEmpty())
        return;
    text_ = text;
    // Line count: the line feeds plus one.
    lines_ = text_.split(QLatin1Char('\n'));
    for (QString& line : lines_)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    measure();
}

void ReportTextView::setReportFontSize(int size)
{
    if (size == fontSize_)
        return;
    fontSize_ = size;
    measure();
}

void ReportTextView::measure()
{
    const QFontMetrics metrics(reportFont());
    int width = 0;
    for (const QString& line : lines_)
        width = std::max(width, metrics.horizontalAdvance(line));
    textWidth_ = width;
    textHeight_ = metrics.lineSpacing() * lines_.size();
    updateScrollBars();
    viewport()->update();
}

void ReportTextView::updateScrollBars()
{
    const QSize visible = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const ReportScrollBar hb = setupReportScrollBar(visible.width(), textWidth_, hPage_, hPos_, hPos_);
    const ReportScrollBar vb = setupReportScrollBar(visible.height(), textHeight_, vPage_, vPos_, vPos_);
    hPage_ = hb.page;
    hPos_ = hb.position;
    vPage_ = vb.page;
    vPos_ = vb.position;
    settingBars_ = true;
    for (auto [bar, state] : {std::pair<QScrollBar*, ReportScrollBar> {h, hb}, {v, vb}}) {
        bar->setEnabled(state.enabled());
        bar->setRange(0, state.enabled() ? state.maximum - state.page + 1 : 0);
        bar->setPageStep(std::max(1, state.page));
        bar->setSingleStep(kReportLineStep);
        bar->setValue(state.position);
    }
    settingBars_ = false;
    if (hb.delta != 0 || vb.delta != 0)
        viewport()->update();
}

void ReportTextView::scrollContentsBy(int, int)
{
    // The bars moved (thumb, arrows, clicks in the trough): the position follows within the text.
    if (settingBars_)
        return;
    const int dh = reportScrollDelta(ReportScrollCode::ThumbTrack, hPos_, hPage_, textWidth_,
                                     horizontalScrollBar()->value());
    const int dv = reportScrollDelta(ReportScrollCode::ThumbTrack, vPos_, vPage_, textHeight_,
                                     verticalScrollBar()->value());
    hPos_ += dh;
    vPos_ += dv;
    if (dh != 0 || dv != 0)
        viewport()->update();
}

void ReportTextView::scrollVertically(int code)
{
    const int d = reportScrollDelta(ReportScrollCode(code), vPos_, vPage_, textHeight_, vPos_);
    if (d == 0)
        return;
    vPos_ += d;
    settingBars_ = true;
    verticalScrollBar()->setValue(vPos_);
    settingBars_ = false;
    viewport()->update();
}

void ReportTextView::scrollHorizontally(int code)
{
    const int d = reportScrollDelta(ReportScrollCode(code), hPos_, hPage_, textWidth_, hPos_);
    if (d == 0)
        return;
    hPos_ += d;
    settingBars_ = true;
    horizontalScrollBar()->setValue(hPos_);
    settingBars_ = false;
    viewport()->update();
}

void ReportTextView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    const bool sideways = angle.x() != 0 && angle.y() == 0;
    if (sideways || vPage_ <= 0) {
        // Nothing to scroll down: the wheel goes on to the window.
        event->ignore();
        return;
    }
    const ReportWheelSteps steps = reportWheelSteps(QApplication::wheelScrollLines(), angle.y());
    for (int i = 0; i < steps.steps; ++i)
        scrollVertically(int(steps.pages ? (steps.up ? ReportScrollCode::PageUp : ReportScrollCode::PageDown)
                                         : (steps.up ? ReportScrollCode::LineUp : ReportScrollCode::LineDown)));
    event->accept();
}

void ReportTextView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up: scrollVertically(int(ReportScrollCode::LineUp)); break;
    case Qt::Key_Down: scrollVertically(int(ReportScrollCode::LineDown)); break;
    case Qt::Key_PageUp: scrollVertically(int(ReportScrollCode::PageUp)); break;
    case Qt::Key_PageDown: scrollVertically(int(ReportScrollCode::PageDown)); break;
    case Qt::Key_Left: scrollHorizontally(int(ReportScrollCode::LineUp)); break;
    case Qt::Key_Right: scrollHorizontally(int(ReportScrollCode::LineDown)); break;
    case Qt::Key_Home:
        vPos_ = 0;
        settingBars_ = true;
        verticalScrollBar()->setValue(0);
        settingBars_ = false;
        viewport()->update();
        break;
    case Qt::Key_End: {
        const int d = reportScrollDelta(ReportScrollCode::ThumbPosition, vPos_, vPage_, textHeight_, textHeight_);
        vPos_ += d;
        settingBars_ = true;
        verticalScrollBar()->setValue(vPos_);
        settingBars_ = false;
        viewport()->update();
        break;
    }
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void ReportTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportTextView::paintText(QPainter& painter) const
{
    painter.setFont(reportFont());
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    const int spacing = metrics.lineSpacing();
    const int height = viewport()->height();
    // Only the lines in view are drawn.
    const int first = std::max(0, vPos_ / std::max(1, spacing));
    for (int i = first; i < lines_.size(); ++i) {
        const int top = i * spacing - vPos_;
        if (top > height)
            break;
        painter.drawText(-hPos_, top + metrics.ascent(), lines_[i]);
    }
}

void ReportTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    paintText(painter);
}

QImage ReportTextView::picture() const
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintText(painter);
    return image;
}
