#pragma once
// The common part of every result window: a modeless window tied to its node of the case's
// result-window list. It registers in its list of open windows when it opens, keeps its node's
// place and title current, tells the view when it becomes active (taking the title of its kind
// and its event's name first when the event was renamed), and on closing leaves its list, drops
// its title and removes its node.
//
// The windows of the kinds (text and graphic reports, trajectory, variable output, damage
// windows, the Video Creator) derive from it and fill body(). Until a kind brings its own window,
// the base serves it as it is: the report type, the event, and for a text kind the text of the
// event's report section.
#include "results/ResultWindowKinds.h"
#include "results/windows/ResultWindowRegistry.h"

#include <QDialog>
#include <string>

class CalcNode;
class PlayPrevNode;
class QPlainTextEdit;
class QVBoxLayout;
class ResultWindowHost;

class CResultWindow : public QDialog, public PrintableResultWindow {
    Q_OBJECT
public:
    // Made for the node, titled, and shown. A restored window (restoring set) goes to its node's
    // rectangle; a new one takes its place from the system and writes it into the node.
    CResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                  const std::string& title, bool restoring);
    ~CResultWindow() override;

    PlayPrevNode& node() const { return node_; }
    ResultWindowPlace place() const { return place_; }

    // ---- PrintableResultWindow
    int kind() const override { return place_.kind; }
    CalcNode* reportEvent() const override { return event_; }
    int32_t windowId() const override { return nodeId_; }
    std::string name() const override { return title_; }
    void setName(const std::string& title) override;
    QWidget* widget() const override { return const_cast<CResultWindow*>(this); }
    void activate() override;
    void closeWindow() override;

protected:
    // A kind's own window: registered and titled, without the common content and not yet shown;
    // it builds its content and then calls openWindow.
    struct OwnContent {};
    CResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                  const std::string& title, OwnContent);
    // Places the window (a restored one at its node's rectangle, else at the default size), shows
    // it and writes its place into the node. A restored place is first fitted to its screen.
    void openWindow(bool restoring, QSize defaultSize);
    // The place moved and shrunk so that the window with its title bar lies in the work area of
    // the screen it is on.
    QRect fittedToScreen(const QRect& place) const;
    ResultWindowHost& host() const { return host_; }
    CalcNode* event() const { return event_; }
    const std::string& title() const { return title_; }
    bool hasLeft() const { return left_; }
    // Carries out a retitle the event's rename asked for (the window's kind text, "-", the
    // event's name).
    void renewTitleIfAsked();
    // The layout below which a kind's window puts its own content.
    QVBoxLayout* body() const { return body_; }
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void storePlace();
    void leave();

private:

    ResultWindowHost& host_;
    PlayPrevNode& node_;
    int32_t nodeId_;
    CalcNode* event_;
    ResultWindowPlace place_;
    std::string title_;
    QVBoxLayout* body_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    bool left_ = false;
};

// The maker the application installs for a kind whose own window is still to come: a
// CResultWindow registered in the host's lists.
bool makeBasicResultWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                           const std::string& title, bool restoring);
