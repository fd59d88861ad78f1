#pragma once
// F1 over every control of every window the program opens. A sweep watches the program's
// windows as they are shown (a modal dialog inside its own event loop, a modeless window beside
// the main one) and, for each, goes through its tabs and every control with a resource id that
// can have the focus: it writes the control's row of the control table (page, id, kind, the
// language key of its label, the entries of its value) and presses F1 over it, then checks that
// the help window opened the page of the control's dialog or property page at a section that
// names the control's label. It then presses the window's buttons that open further dialogs
// (not OK, Cancel, Apply, nor those that print, delete or close) and closes the window as Cancel
// does. Menus that pop up are answered by the test (the wheel menu's entries, in turn).
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace helptest {

// One control as the help's control table holds it.
struct ControlRow {
    std::string page;
    int id = -1;
    std::string kind;   // edit, combo, check, radio, button, slider, grid, list, tree, tabs, text, ...
    std::string label;  // "key:<language key>", "field:<entry>[#component]", "text:<literal>", or "-"
    std::vector<std::string> entries;  // the language entries of its value ("Key", "Key#1")
    std::string shownLabel;  // the label as the window shows it
    int order = 0;           // where the window has it (the order of its page's sections)
};

class DialogSweep : public QObject {
    Q_OBJECT
public:
    DialogSweep();
    ~DialogSweep() override;

    // The rows of every control swept, by page and id (a control met again keeps its first row).
    const std::map<std::string, std::map<int, ControlRow>>& rows() const { return rows_; }
    // What went wrong, one line each ("CBrakeAssemblyDlg control 1234 (Lag): ...").
    const std::vector<std::string>& failures() const { return failures_; }
    // The pages of the windows swept (the windows' own and their property pages').
    const std::set<std::string>& pages() const { return pages_; }
    // The windows' class names, as they were shown.
    const std::vector<std::string>& windowsShown() const { return windowsShown_; }
    int windowCount() const { return windowCount_; }
    // Buttons pressed so far (each button of a page is pressed once).
    int pressCount() const { return pressCount_; }
    // The buttons may be pressed again (the window shows another state now).
    void forgetPresses() { buttonsPressed_.clear(); }
    // Windows being swept now (a sweep of a modal dialog runs inside its event loop).
    bool busy() const { return active_ > 0 || !pending_.empty(); }

    // The next menu that pops up: its action of the index is triggered (the entries are counted
    // into menuSize); -1 closes it untouched.
    int menuChoice = -1;
    int menuSize = 0;
    std::vector<std::string> menuTexts;
    // Buttons of these texts (without "&" and "...") are never pressed.
    std::set<std::string> leaveButtons;
    // False: the windows' buttons are not pressed (only F1 over the controls).
    bool pressButtons = true;
    // Runs before a window is swept (a test readies what it shows).
    std::function<void(QWidget*)> beforeSweep;
    // Runs after a window was swept; true: it closed the window its own way (OK with a choice),
    // else the sweep closes it as Cancel does.
    std::function<bool(QWidget*)> finish;

    // F1 over every control of a window that stays open (the main window).
    void sweepControlsOf(QWidget* window);

    // Runs events until no window is being swept (or the bound in ms has passed).
    bool settle(int boundMs = 60000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sweepWindow(QWidget* window);
    void sweepShownControls(QWidget* window, std::set<QWidget*>& tabsDone);
    void sweepControl(QWidget* window, QWidget* control);
    void pressButtonsOf(QWidget* window);
    void closeWindow(QWidget* window);
    // A container of a page of its own was shown: its row of the table (id 0, kind "window").
    void notePage(const std::string& page);
    void answerMenu(QMenu* menu);
    // A failure once (a window opened again fails alike).
    void fail(const std::string& text)
    {
        if (failed_.insert(text).second)
            failures_.push_back(text);
    }

    std::map<std::string, std::map<int, ControlRow>> rows_;
    std::vector<std::string> failures_;
    std::set<std::string> failed_;
    std::set<std::string> pages_;
    std::set<std::string> buttonsPressed_;
    std::vector<std::string> windowsShown_;
    std::vector<QPointer<QWidget>> pending_;
    int windowCount_ = 0;
    int pressCount_ = 0;
    // While the controls a button brought up are swept: the button, whose section theirs follow.
    int shownBy_ = -1;
    int shownCount_ = 0;
    int active_ = 0;
};

// The label a control shows: its own text (buttons, check boxes, group boxes), its caption's (an
// edit, a list), the accessible name, or the caption of the box it moves with (a slider); without
// mnemonic marks and closing colon. Empty when it shows none.
std::string shownLabelOf(const QWidget* control);
// The kind of a control as the control table names it.
std::string controlKindOf(const QWidget* control);

// Reads and writes the control table (resources-src/help/controls.txt): rows by page and id.
std::map<std::string, std::map<int, ControlRow>> readControlTable(const std::string& path);
// Writes the table with the rows given merged into it (the union of the rows; a control's labels
// and entries joined).
bool writeControlTable(const std::string& path, const std::map<std::string, std::map<int, ControlRow>>& rows);

}  // namespace helptest
