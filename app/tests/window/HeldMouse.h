#pragma once
// Mouse input for window tests, sent through the X server as the mouse sends it.
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace windowtest {

// Button presses, pointer moves with button 1 held and releases, sent through the X server as
// the mouse sends them, at a point of a widget (its own coordinates).
class HeldMouse {
public:
    HeldMouse()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
    }
    ~HeldMouse()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    HeldMouse(const HeldMouse&) = delete;
    HeldMouse& operator=(const HeldMouse&) = delete;

    void press(QWidget* widget, QPoint at) { button(widget, at, true); }
    void release(QWidget* widget, QPoint at) { button(widget, at, false); }
    void moveHeld(QWidget* widget, QPoint at)
    {
        if (!connection_)
            return;
        xcb_motion_notify_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_MOTION_NOTIFY;
        fill(event, widget, at);
        event.state = XCB_BUTTON_MASK_1;
        xcb_send_event(connection_, 0, event.event, XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_POINTER_MOTION,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }
    void sync()
    {
        if (connection_)
            free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    template <typename Event>
    void fill(Event& event, QWidget* widget, QPoint at)
    {
        QWidget* top = widget->window();
        const qreal ratio = top->windowHandle() ? top->windowHandle()->devicePixelRatio() : 1.0;
        const QPoint local = widget->mapTo(top, at) * ratio;
        const QPoint global = widget->mapToGlobal(at) * ratio;
        event.time = XCB_CURRENT_TIME;
        event.root = root_;
        event.event = static_cast<xcb_window_t>(top->winId());
        event.child = XCB_NONE;
        event.root_x = static_cast<int16_t>(global.x());
        event.root_y = static_cast<int16_t>(global.y());
        event.event_x = static_cast<int16_t>(local.x());
        event.event_y = static_cast<int16_t>(local.y());
        event.same_screen = 1;
    }
    void button(QWidget* widget, QPoint at, bool down)
    {
        if (!connection_)
            return;
        xcb_button_press_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = static_cast<uint8_t>(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE);
        event.detail = 1;
        fill(event, widget, at);
        event.state = static_cast<uint16_t>(down ? 0 : XCB_BUTTON_MASK_1);
        xcb_send_event(connection_, 0, event.event, down ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};

}  // namespace windowtest
