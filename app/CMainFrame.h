#pragma once
// The main window: menus, the two-row toolbar (CMainToolBar) with the busy animation, the
// status bar with its four panes, and the hosted view. The frame keeps the current mode's index
// and value, restores and stores its placement in the application's profile, guards its close
// through the view, and writes the user settings file when it is destroyed. Every command
// action carries its command id; the view runs the commands and answers their states.
#include "app/AppProfile.h"
#include "app/CommandState.h"
#include "app/FrameRules.h"
#include "app/WindowPlacement.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

class CMainToolBar;
class FrameClient;
class QAction;
class QLabel;
class QMenu;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // profilePath: the application's profile file (empty: none is read or written).
    explicit CMainFrame(const std::string& profilePath, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void setClient(FrameClient* client) { client_ = client; }
    FrameClient* client() const { return client_; }

    // ---- Mode
    int modeIndex() const { return modeIndex_; }
    int modeValue() const { return modeValue_; }
    void setModeIndex(int index) { modeIndex_ = index; }
    void setModeValue(int value) { modeValue_ = value; }

    // ---- Status bar
    // Pane 0; nothing while the window closes.
    void setStatusText(const std::string& text);
    std::string getStatusText() const;
    QLabel* statusPane(StatusPane pane) const;
    // Refreshes the texts of the four panes after pane 0.
    void refreshStatusPanes(const EventStateView& eventState);

    // ---- Toolbar
    CMainToolBar* toolBar() const { return toolBar_; }
    // Adds the text with its data to the object combo box and selects it.
    void addObjectComboItem(const std::string& text, int itemData);
    void startBusyAnimation();
    void stopBusyAnimation();

    // ---- Commands
    QAction* action(int command) const;
    // Asks the client for the state of every command and applies it.
    void refreshCommandStates();
    // Replaces the File menu's texts with the language texts.
    void setFileMenuTexts();
    QMenu* menu(const std::string& title) const;

    // ---- Recent files
    RecentFileList& recentFiles() { return recentFiles_; }
    void addRecentFile(const std::string& path);
    // Fired by a recent-file entry.
    std::function<void(const std::string& path)> openRecentFile;

    bool closing() const { return closing_ != 0; }
    // The placement as it will be stored (also used by tests).
    StoredPlacement currentPlacement() const;
    // Places the window from the profile (the first activation does this once).
    void restorePlacement();
    // Writes the placement and the toolbar state to the profile.
    void storePlacement();
    // The height of the title bar above the window's inside.
    int titleBarHeight() const;
    // Moves the window so that its title bar lies on a screen.
    void keepTitleBarOnScreen();
    const std::string& profilePath() const { return profilePath_; }

    // Writes the user settings file "qel.cfg" once (at the accepted close, else at destruction).
    bool writeSettingsFile();

    // The size rule of the key-results windows (public for the tests).
    void applySizeChange(KeyResultsSizeTracker::SizeType type);

    // Gives a modeless window of the program the main window's keys: the commands' shortcuts
    // (not the editing keys, which the window's own fields and tables use) and Alt with a menu's
    // letter, which opens that menu of the main window. Done for each such window as it is
    // first shown; modal dialogs keep only their own keys.
    void shareShortcutsWith(QWidget* window);

Q_SIGNALS:
    // The close was accepted (File > Exit or the window's close box): the program ends.
    void closeAccepted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildStatusBar();
    void fillMenu(QMenu* menu, const std::vector<struct MenuEntry>& entries);
    void rebuildRecentFileMenu();
    void runCommand(int command);
    void onMenuAboutToShow(QMenu* menu);

    std::string profilePath_;
    FrameClient* client_ = nullptr;
    int modeIndex_ = 1;
    int modeValue_ = 2;
    int closing_ = 0;
    // The status text of a help request went where it goes now before this frame was made.
    std::function<void(const std::string&)> previousHelpStatus_;
    int firstActivation_ = 1;
    bool settingsWritten_ = false;
    KeyResultsSizeTracker sizeTracker_;
    CMainToolBar* toolBar_ = nullptr;
    std::map<int, QAction*> actions_;
    std::map<StatusPane, QLabel*> panes_;
    QLabel* messagePane_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* restraintsMenu_ = nullptr;
    QMenu* manipulatorsMenu_ = nullptr;
    QAction* recentAnchor_ = nullptr;
    std::vector<QAction*> recentActions_;
    RecentFileList recentFiles_;
    QTimer stateTimer_;
};
