#pragma once
// Helpers of the tests on the xcb platform: windows shown and waited for, pixels read back
// from the X server, screenshots for a person to look at.
#include "XServerInput.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>

// Shows the window at a place of its own and waits until the X server shows it; with activate,
// also until it has the input focus.
inline bool showAndWait(QWidget* window, bool activate = true)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window, 30000))
        return false;
    if (!activate)
        return true;
    window->activateWindow();
    window->raise();
    return QTest::qWaitForWindowActive(window, 30000);
}

// The pixels of a part of a window as the X server holds them (not a fresh rendering).
inline QImage screenPixels(QWidget* widget, QRect rect = QRect())
{
    if (rect.isNull())
        rect = widget->rect();
    QWidget* top = widget->window();
    const QPoint origin = widget->mapTo(top, rect.topLeft());
    QScreen* screen = top->windowHandle() ? top->windowHandle()->screen() : QGuiApplication::primaryScreen();
    return screen->grabWindow(top->winId(), origin.x(), origin.y(), rect.width(), rect.height()).toImage();
}

// What the X server shows of a 3-D view's drawing area (in device pixels): where the picture
// differs from the view's background, and whether the four corners show the background (not
// black, nor stale pieces of other windows). A view drawn into only a part of its area at a
// scale factor puts its picture off the middle.
struct ShownPicture {
    QImage image;
    QRect drawn;
    bool cornersAreBackground = false;
    // The middle of what is drawn, as shares of the width and height from the top left.
    QPointF drawnMiddle() const
    {
        return image.isNull() || drawn.isEmpty() ? QPointF(-1, -1)
                                                 : QPointF((drawn.left() + drawn.right() + 1) / 2.0 / image.width(),
                                                           (drawn.top() + drawn.bottom() + 1) / 2.0 / image.height());
    }
};
inline ShownPicture shownPicture(QWidget* area, const QColor& background, int tolerance = 16)
{
    ShownPicture shown;
    shown.image = screenPixels(area).convertToFormat(QImage::Format_RGB32);
    if (shown.image.isNull())
        return shown;
    const auto isBackground = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - background.red()) <= tolerance &&
               std::abs(qGreen(pixel) - background.green()) <= tolerance &&
               std::abs(qBlue(pixel) - background.blue()) <= tolerance;
    };
    for (int y = 0; y < shown.image.height(); ++y)
        for (int x = 0; x < shown.image.width(); ++x)
            if (!isBackground(shown.image.pixel(x, y)))
                shown.drawn |= QRect(x, y, 1, 1);
    const int w = shown.image.width(), h = shown.image.height();
    shown.cornersAreBackground = w > 8 && h > 8 && isBackground(shown.image.pixel(3, 3)) &&
                                 isBackground(shown.image.pixel(w - 4, 3)) && isBackground(shown.image.pixel(3, h - 4)) &&
                                 isBackground(shown.image.pixel(w - 4, h - 4));
    return shown;
}

// Saves a screenshot of the window as the X server shows it into the build tree's folder
// "screenshots", named with the font DPI of the run; answers the file.
inline QString saveScreenshot(QWidget* window, const QString& name)
{
    QDir dir(QStringLiteral(VELDRA_BUILD_ROOT "/screenshots"));
    dir.mkpath(QStringLiteral("."));
    const QString dpi = qEnvironmentVariable("QT_FONT_DPI", QStringLiteral("96"));
    const QString file = dir.filePath(name + QStringLiteral("-") + dpi + QStringLiteral("dpi.png"));
    window->repaint();  // paints and flushes to the X server now, also after a resize
    screenPixels(window).save(file);
    return file;
}

// Counts the X events of one type that reach this program for a window, when the program
// reads them (that is, while its event loop or a pump runs).
class XEventCounter : public QAbstractNativeEventFilter {
public:
    XEventCounter(uint8_t type, QWidget* window) : type_(type), window_(static_cast<uint32_t>(window->winId()))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XEventCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type != type_)
            return false;
        uint32_t window = 0;
        if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE)
            window = reinterpret_cast<xcb_button_press_event_t*>(event)->event;
        else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
            window = reinterpret_cast<xcb_key_press_event_t*>(event)->event;
        else if (type == XCB_CLIENT_MESSAGE)
            window = reinterpret_cast<xcb_client_message_event_t*>(event)->window;
        if (window == window_)
            ++count;
        return false;
    }
    int count = 0;

private:
    uint8_t type_;
    uint32_t window_;
};
