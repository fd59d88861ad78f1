#pragma once
// Input sent through the X server to a window of this process, on a connection of its own, as
// a user's clicks and keys arrive: the events wait in the program's connection until its event
// loop reads them. Nothing moves the shared pointer or the focus, so tests running beside each
// other on the same server do not disturb one another.
#include <QDeadlineTimer>
#include <QPoint>
#include <QThread>
#include <cstdint>

class QWidget;
struct xcb_connection_t;

class XServerInput {
public:
    XServerInput();
    ~XServerInput();
    XServerInput(const XServerInput&) = delete;
    XServerInput& operator=(const XServerInput&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // A left click at a point of the widget (its own coordinates), with the modifier keys of the
    // X state mask held (kShift, kControl), as a Ctrl+click or Shift+click in a list. A control of
    // a scroll area is scrolled into sight first.
    void click(QWidget* widget, QPoint pos, uint16_t modifiers = 0);
    // One notch of the mouse wheel at a point of the widget, away from the user (up) or towards.
    void wheel(QWidget* widget, QPoint pos, bool up);
    // A key press and release for the keysym (a Latin-1 character such as 'a', 'A' or '5', or a
    // function key such as 0xffc2 for F5) sent to the window that holds the widget, with the
    // modifier keys of the X state mask held (kShift, kControl); a keysym of a key's shifted level
    // goes with Shift.
    void typeKey(QWidget* widget, uint32_t keysym, uint16_t modifiers = 0);
    static constexpr uint16_t kShift = 1;
    static constexpr uint16_t kControl = 4;
    // Keysyms of keys that are no characters.
    static constexpr uint32_t kKeyTab = 0xff09;
    static constexpr uint32_t kKeyReturn = 0xff0d;
    static constexpr uint32_t kKeyEscape = 0xff1b;
    static constexpr uint32_t kKeyHome = 0xff50;
    static constexpr uint32_t kKeyRight = 0xff53;
    static constexpr uint32_t kKeyEnd = 0xff57;
    static constexpr uint32_t kKeyF1 = 0xffbe;
    static constexpr uint32_t kKeyF5 = 0xffc2;
    static constexpr uint32_t kKeyF6 = 0xffc3;
    static constexpr uint32_t kKeyF8 = 0xffc5;
    // The window manager's close request (its close button) for the widget's window.
    void requestClose(QWidget* widget);
    // Returns once the server has handled everything sent: the events are then on their way.
    void sync();

private:
    uint8_t keycodeOf(uint32_t keysym, bool* shifted = nullptr);
    void sendButton(QWidget* widget, QPoint pos, bool press, uint8_t button = 1, uint16_t modifiers = 0);
    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};

// Runs the pump until the condition holds; the bound only ends a test that already failed, so
// it is generous for a loaded machine.
template <typename Pump, typename Condition>
bool pumpUntil(Pump pump, Condition condition, int boundMs = 30000)
{
    QDeadlineTimer deadline(boundMs);
    while (!condition() && !deadline.hasExpired()) {
        pump();
        QThread::msleep(1);
    }
    return condition();
}

// Another X client that owns the clipboard with a text, as a spreadsheet does after a copy: the
// program must fetch the text through the X server. It answers requests until it is destroyed.
class XClipboardOwner {
public:
    explicit XClipboardOwner(const char* text);
    ~XClipboardOwner();
    XClipboardOwner(const XClipboardOwner&) = delete;
    XClipboardOwner& operator=(const XClipboardOwner&) = delete;
    bool owns() const { return owns_; }

private:
    struct State;
    State* state_;
    bool owns_ = false;
};
