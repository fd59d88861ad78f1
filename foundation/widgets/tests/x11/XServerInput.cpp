/*
 * Sends made-up clicks, wheel notches, keys and close requests to this program's windows over a
 * second X connection, and plays a foreign client that owns the clipboard. Input events are
 * addressed to the top-level window that holds the widget, with positions converted to device
 * pixels, and then flushed; sync() adds a round trip for callers that must know the server has
 * handled them. A null connection marks a failed connect, and the public input calls then do
 * nothing. The clipboard owner has a connection and a thread of its own, which its destructor must
 * stop before it frees what they share.
 */
#include "XServerInput.h"

#include <QScrollArea>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

XServerInput::XServerInput()
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns an object even on failure, which must be released too. connection_
    // then stays null, and connected() answers false.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the screen that the display name selects: for ":0.1" screenNumber is 1 and the loop
    // steps once.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    connection_ = c;
}

XServerInput::~XServerInput()
{
    if (connection_)
        xcb_disconnect(connection_);
}

void XServerInput::sync()
{
    if (!connection_)
        return;
    // The server handles the requests of one connection in order, so the reply to this one shows
    // that everything sent before is done. The answer itself is of no interest.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Only queues the event: the caller checks the connection first and flushes afterwards, so that a
// press and its release leave together.
void XServerInput::sendButton(QWidget* widget, QPoint pos, bool press, uint8_t button, uint16_t modifiers)
{
    QWidget* top = widget->window();
    // The X server counts device pixels: with a scale factor (QT_SCALE_FACTOR) a widget's
    // coordinates are that many times smaller.
    const qreal ratio = top->windowHandle() ? top->windowHandle()->devicePixelRatio() : 1.0;
    // Relative to the top-level window, because the event is addressed to that window and not to
    // the widget. At a ratio of 1.5 the point (10, 20) becomes (15, 30).
    const QPoint local = widget->mapTo(top, pos) * ratio;
    const QPoint global = widget->mapToGlobal(pos) * ratio;
    xcb_button_press_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = static_cast<uint8_t>(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE);
    event.detail = button;
    event.time = XCB_CURRENT_TIME;
    event.root = root_;
    event.event = static_cast<xcb_window_t>(top->winId());
    event.child = XCB_NONE;
    event.root_x = static_cast<int16_t>(global.x());
    event.root_y = static_cast<int16_t>(global.y());
    event.event_x = static_cast<int16_t>(local.x());
    event.event_y = static_cast<int16_t>(local.y());
    // X reports the buttons as they were just before the event, so button 1 counts as held at its
    // release but not at its press. A Shift+click sends state 1, then 1 | 256 = 257.
    event.state = static_cast<uint16_t>(modifiers | (press || button != 1 ? 0 : XCB_BUTTON_MASK_1));
    event.same_screen = 1;
    xcb_send_event(connection_, 0, event.event, press ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                   reinterpret_cast<const char*>(&event));
}

void XServerInput::click(QWidget* widget, QPoint pos, uint16_t modifiers)
{
    if (!connection_)
        return;
    // A control of a scroll area is scrolled into sight first, as the user would before clicking
    // (the input sent before must have landed: a click still on its way would land where the
    // scroll has moved another control).
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            // The widget's rectangle as the viewport sees it; a widget that is only partly inside
            // is scrolled as well.
            const QRect place(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            if (!area->viewport()->rect().contains(place))
                area->ensureWidgetVisible(widget, 0, 0);
            // Only the innermost scroll area is scrolled. The click's position is computed after
            // this loop, so it follows the widget to its new place.
            break;
        }
    sendButton(widget, pos, true, 1, modifiers);
    sendButton(widget, pos, false, 1, modifiers);
    xcb_flush(connection_);
}

void XServerInput::wheel(QWidget* widget, QPoint pos, bool up)
{
    if (!connection_)
        return;
    // The X server reports one notch of the wheel as a press and release of button 4 (up) or 5.
    sendButton(widget, pos, true, up ? 4 : 5);
    // The release must name the same button as the press. sendButton() adds no held-button bit for
    // buttons 4 and 5.
    sendButton(widget, pos, false, up ? 4 : 5);
    xcb_flush(connection_);
}

// Answers 0 when the key map can't be read or holds no such keysym; X keycodes start at 8, so 0 is
// free for this. shifted is only ever set to true, so the caller must start it at false.
uint8_t XServerInput::keycodeOf(uint32_t keysym, bool* shifted)
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const uint8_t first = setup->min_keycode;
    // Both ends count: 8 to 255 gives 248 codes.
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr);
    if (!reply)
        return 0;
    // The table lies inside the reply, so the reply is freed only after both searches. Each key
    // has perCode entries in a row, the plain keysym first and the shifted one second.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    uint8_t code = 0;
    // Searches the plain level of all keys before any shifted level, so a keysym that can be typed
    // without Shift goes without it. With 7 entries for each key and codes from 8, key 38 has its
    // plain keysym at index 30 * 7 = 210 and its shifted one at 211.
    for (int k = 0; k < count && !code; ++k)
        if (perCode > 0 && syms[k * perCode] == keysym)
            code = static_cast<uint8_t>(first + k);
    // A keysym of the shifted level (an upper-case letter, most punctuation) is its key with Shift.
    for (int k = 0; k < count && !code && perCode > 1; ++k) {
        if (syms[k * perCode + 1] == keysym) {
            code = static_cast<uint8_t>(first + k);
            if (shifted)
                *shifted = true;
        }
    }
    free(reply);
    return code;
}

void XServerInput::typeKey(QWidget* widget, uint32_t keysym, uint16_t modifiers)
{
    if (!connection_)
        return;
    bool shifted = false;
    const uint8_t code = keycodeOf(keysym, &shifted);
    // A keysym that the key map lacks sends nothing, and the caller isn't told.
    if (!code)
        return;
    // The event names only the window; Qt passes the key on to the widget that has the focus
    // there. A test must therefore focus the widget first.
    QWidget* top = widget->window();
    for (bool press : {true, false}) {
        xcb_key_press_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = static_cast<uint8_t>(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE);
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = root_;
        event.event = static_cast<xcb_window_t>(top->winId());
        event.child = XCB_NONE;
        event.same_screen = 1;
        // Shift is only a bit of the state, with no key event of its own. An 'A' with kControl
        // gives 4 | 1 = 5 on both press and release.
        event.state = static_cast<uint16_t>(modifiers | (shifted ? XCB_MOD_MASK_SHIFT : 0));
        xcb_send_event(connection_, 0, event.event, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection_);
}

void XServerInput::requestClose(QWidget* widget)
{
    if (!connection_)
        return;
    // Asks the server for the number of a name and waits for the reply; the 0 lets the server
    // create the atom if it doesn't exist yet. A failed request gives XCB_ATOM_NONE.
    auto atom = [this](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    };
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(widget->window()->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it has selected.
    xcb_send_event(connection_, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

#include <atomic>
#include <string>
#include <thread>

// Shared by the constructing thread and the server thread without a lock: the text and the atoms
// are written before the thread starts and only read afterwards.
struct XClipboardOwner::State {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, targets = 0, utf8 = 0, textPlain = 0, textPlainUtf8 = 0, wakeUp = 0;
    std::string text;
    std::thread server;

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    // Handles one paste request. The data is stored in a property of the requestor's window before
    // the notification goes out, because the notification is its signal to read the property.
    void answer(const xcb_selection_request_event_t* request)
    {
        xcb_selection_notify_event_t notify;
        std::memset(&notify, 0, sizeof notify);
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        // A requestor may name no property; the target's atom then serves as the property.
        notify.property = request->property ? request->property : request->target;
        if (request->target == targets) {
            // The count of 5 in the call below must match this list, and each target named here
            // needs its case in the branch that follows.
            const xcb_atom_t offered[] = {targets, utf8, textPlainUtf8, textPlain, XCB_ATOM_STRING};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, XCB_ATOM_ATOM, 32, 5,
                                offered);
        } else if (request->target == utf8 || request->target == textPlainUtf8 || request->target == textPlain ||
                   request->target == XCB_ATOM_STRING) {
            // The same bytes answer each text target, with no conversion. The length leaves out
            // the terminating null.
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, notify.property, request->target, 8,
                                static_cast<uint32_t>(text.size()), text.data());
        } else {
            // No property in the notification tells the requestor that this target is refused.
            notify.property = XCB_NONE;
        }
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }

    void serve()
    {
        // Blocks until an event comes; a null result means that the connection has broken, and it
        // ends the thread.
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            // The top bit marks events sent by a client. The wake-up message arrives as 33 | 128 =
            // 161 and must compare as 33.
            const uint8_t type = event->response_type & 0x7f;
            bool stop = false;
            if (type == XCB_SELECTION_REQUEST)
                answer(reinterpret_cast<xcb_selection_request_event_t*>(event));
            else if (type == XCB_CLIENT_MESSAGE && reinterpret_cast<xcb_client_message_event_t*>(event)->type == wakeUp)
                stop = true;
            // Freed before the loop is left, so the event that stops it doesn't leak.
            free(event);
            if (stop)
                break;
        }
    }
};

XClipboardOwner::XClipboardOwner(const char* text) : state_(new State)
{
    State& s = *state_;
    s.text = text;
    int screenNumber = 0;
    s.c = xcb_connect(nullptr, &screenNumber);
    // owns_ stays false and no thread starts; the destructor releases the failed connection.
    if (xcb_connection_has_error(s.c))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(s.c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    s.window = xcb_generate_id(s.c);
    // The window is never mapped. It exists because a selection needs an owner window, and it is
    // also where the destructor sends its wake-up.
    xcb_create_window(s.c, XCB_COPY_FROM_PARENT, s.window, it.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      it.data->root_visual, 0, nullptr);
    s.clipboard = s.atom("CLIPBOARD");
    s.targets = s.atom("TARGETS");
    s.utf8 = s.atom("UTF8_STRING");
    s.textPlain = s.atom("text/plain");
    s.textPlainUtf8 = s.atom("text/plain;charset=utf-8");
    s.wakeUp = s.atom("VELDRA_TEST_STOP");
    xcb_set_selection_owner(s.c, s.window, s.clipboard, XCB_CURRENT_TIME);
    // Taking the selection has no reply of its own, so the owner is asked for to learn whether it
    // worked.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(s.c, xcb_get_selection_owner(s.c, s.clipboard), nullptr);
    owns_ = owner && owner->owner == s.window;
    free(owner);
    // Started last, since the thread reads the atoms and the text at once. It runs even when the
    // selection wasn't won, so callers check owns(). The reference stays good because the state is
    // on the heap and is deleted only after the join.
    s.server = std::thread([&s] { s.serve(); });
}

XClipboardOwner::~XClipboardOwner()
{
    State& s = *state_;
    // False when the connection failed in the constructor, as no thread was started then.
    if (s.server.joinable()) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = s.window;
        event.type = s.wakeUp;
        // The thread is blocked waiting for an event, so only an event can wake it. This one
        // returns to the same connection, which created the window.
        xcb_send_event(s.c, 0, s.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(s.c);
        // The thread must be finished before the disconnect and the delete below, because it uses
        // both the connection and the state.
        s.server.join();
    }
    if (s.c)
        xcb_disconnect(s.c);
    delete state_;
}
