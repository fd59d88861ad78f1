#pragma once
// The progress window of long operations run on the GUI thread: a caption with the percentage
// done and a bar. While it runs the window chain it belongs to is disabled, so the user cannot
// start other work. The invisible form (invisibleMode set before begin) only blocks input to
// the main window while the GUI thread waits for another process.
//
// From begin to the end of the run, user input (keys, clicks, the wheel, a close request from
// the window manager) aimed at a blocked window is dropped, never queued: pumpMessages lets the
// window system deliver what is waiting, so the bar is painted at each step, and the end of the
// run drains what is still queued before the windows are enabled again.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWnd {
public:
    enum { IDC_CANCEL = 10, IDC_TEXT = 11, IDC_BAR = 12 };

    ProgressWnd();
    ~ProgressWnd();
    ProgressWnd(const ProgressWnd&) = delete;
    ProgressWnd& operator=(const ProgressWnd&) = delete;

    // Before the window exists only stores the values; afterwards lays the window out for them.
    void layoutControls(int lines, int minWidth);
    // Creates the window when needed and disables the chain of enabled ancestors; 1 ok, 0 failed.
    // A null title keeps the stored one; a null parent means the application's main window.
    int begin(const char* title, bool smoothBar, bool withCancelButton, QWidget* parent);
    void setProgress(int lower, int upper, int step);
    // Shows the window, updates the caption and the bar; answers the bar's previous position.
    int setPos(int position);
    // Delivers what is waiting (the progress window's paint among it) and drops the input
    // aimed at blocked windows; timers are not run.
    void pumpMessages();

    // The caption percentage of a position in lower..upper, limited to 0..100.
    static int percentFor(int lower, int upper, int position);

    bool invisibleMode = false;

    QWidget* window() const { return window_.data(); }
    QWidget* disabledAncestor() const { return disabledAncestor_.data(); }
    bool running() const { return running_; }
    int shownPercent() const { return shownPercent_; }
    const std::string& title() const { return title_; }

    // Whether a user-input event for the widget is dropped while the run lasts.
    bool blocksInputTo(const QWidget* widget) const;

private:
    class InputBlocker;
    void create(bool smoothBar, bool withCancelButton, QWidget* parent);
    void showWindow();
    void destroyWindow();

    std::string title_ = "Progress";
    std::string cancelText_ = " Cancel ";
    int textLines_ = 2;
    int minWidth_ = 390;
    int lower_ = 0, upper_ = 100, step_ = 1;
    int position_ = 0;
    int shownPercent_ = 0;
    bool running_ = false;
    QPointer<QWidget> window_;
    QPointer<QWidget> disabledAncestor_;
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* button_ = nullptr;
    std::unique_ptr<InputBlocker> blocker_;
};

// The application's main window as the progress window and dialogs see it: the widget set by
// the shell, else the active window. Null in a program without windows.
QWidget* mainWindow();
void setMainWindow(QWidget* window);
