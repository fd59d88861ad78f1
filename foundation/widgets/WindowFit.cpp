/*
 * Puts top-level windows where they and their frames lie within a screen's work area.
 * placeWindowBeside picks a left edge from the anchor's frame, moves the window there and hands
 * over to fitWindowToScreen, which shrinks and shifts it as needed. Both measure through
 * outerFrame, so a window not shown yet counts with a title bar's height above it.
 */
#include "foundation/widgets/WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

const QScreen* screenFor(const QRect& place, const QWidget* reference)
{
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen && reference)
        screen = reference->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

// The window's frame: as the window manager drew it once the window is shown, else its inside
// with a title bar's height above it (a window's position is that of its frame: the manager puts
// the frame where the window was moved to).
QRect outerFrame(const QWidget* window)
{
    if (window->isVisible() && window->frameGeometry() != window->geometry())
        return window->frameGeometry();
    return QRect(window->pos(), QSize(window->width(), window->height() + windowTitleBarHeight(window)));
}

}  // namespace

int windowTitleBarHeight(const QWidget* window)
{
    if (!window)
        return 0;
    const int framed = window->geometry().top() - window->frameGeometry().top();
    if (window->isVisible() && framed > 0)
        return framed;
    return std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                    window->fontMetrics().height() + 8);
}

void fitWindowToScreen(QWidget* window)
{
    if (!window)
        return;
    const QRect frame = outerFrame(window);
    const QSize borders = frame.size() - window->size();
    const QScreen* screen = screenFor(frame, window->parentWidget());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    // The borders come off again because resize takes the inside size. At least 1 pixel stays,
    // even where the borders are larger than the area.
    const QSize inside(std::max(1, width - borders.width()), std::max(1, height - borders.height()));
    if (inside != window->size())
        window->resize(inside);
    // QRect's right() is the last pixel inside, hence the + 1: an area of 0 to 1919 and a width of
    // 500 allow left edges 0 to 1420. width is at most the area's, so clamp's bounds are in order.
    const QPoint place(std::clamp(frame.left(), area.left(), area.right() + 1 - width),
                       std::clamp(frame.top(), area.top(), area.bottom() + 1 - height));
    if (place != window->pos())
        window->move(place);
}

void placeWindowBeside(QWidget* window, const QWidget* anchor, int gap, BesideSide side)
{
    if (!window)
        return;
    if (!anchor || !anchor->isVisible()) {
        fitWindowToScreen(window);
        return;
    }
    const QRect other = anchor->frameGeometry();
    const QScreen* screen = screenFor(other, anchor);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int width = outerFrame(window).width();
    const int leftOf = other.left() - gap - width;
    const int rightOf = other.right() + 1 + gap;
    const bool leftFits = area.isEmpty() || leftOf >= area.left();
    const bool rightFits = area.isEmpty() || rightOf + width <= area.right() + 1;
    int left = 0;
    // With an area from 0 to 1919, an anchor from 300 to 899, a gap of 8 and a width of 400,
    // leftOf is -108 and does not fit, so the window goes to 908.
    if (side == BesideSide::Left)
        left = leftFits ? leftOf : rightFits ? rightOf : area.left();
    else
        left = rightFits ? rightOf : leftFits ? leftOf : area.right() + 1 - width;
    window->move(left, other.top());
    fitWindowToScreen(window);
}
