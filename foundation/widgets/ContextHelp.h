#pragma once
// F1 in the program's windows. A help request names a topic: 65536 plus the resource id of the
// control that has the focus (the focused widget, or the nearest of its parents inside the
// window that has an id). The help folder (SupportFiles/Help/ of the data root) holds one page
// per dialog, window and property page, "<page>.html", named after the class of the dialog
// (CBrakeAssemblyDlg.html), each control's section anchored by its id; its topic map,
// "topics.map", lists for every topic the pages that have a section for it ("67353<TAB>
// CBrakeAssemblyDlg"). A control id may be used by several dialogs: the request opens the page
// of the nearest container of the control (its property page, then its dialog) that the map
// names for the topic, at the control's section; a control without a section opens the page of
// its nearest container that has one, at its top; where no container has a page the status bar
// says "No help is available for this item.". The pages open in a help window that belongs to
// the window (HelpWindow.h).
// CQelDialog and CQelPropertySheet send F1 here; any other window can with installContextHelpKey.
#include <functional>
#include <string>
#include <vector>

class HelpWindow;
class QWidget;

constexpr int kContextHelpTopicBase = 65536;

// The status text of a request without a page.
extern const char* const kNoContextHelpText;

// The topic of a help request in the window: 65536 + the id of the control under the focus;
// 0 when no control with an id inside the window has the focus.
int contextHelpTopic(const QWidget* window);

// Where a help request leads: the page (empty: none) and the control whose section it opens at
// (-1: the page's top).
struct ContextHelpTarget {
    std::string page;
    int controlId = -1;
};
// The target of a request in the window (for the control under the focus).
ContextHelpTarget contextHelpTarget(const QWidget* window);
// The target of a request over the control (or any widget) of a window.
ContextHelpTarget contextHelpTargetOf(const QWidget* control);

// The help page of a container: its class name (CBrakeAssemblyDlg), or the name it was given.
std::string helpPageName(const QWidget* widget);
// Containers with pages of their own: windows, property pages and the widgets marked here (the
// pages of a dialog's tab control); name: a page name other than the class's.
bool isHelpPageContainer(const QWidget* widget);
void markHelpPage(QWidget* widget, const char* name = nullptr);

// The file of a page, whether it exists or not.
std::string helpPageFile(const std::string& page);
// The pages the topic map names for a topic.
const std::vector<std::string>& helpPagesOfTopic(int topic);

// Answers the help request of the window: the page when there is one, else the status text.
// Always true (the request is handled either way).
bool showContextHelp(QWidget* window);
// The page at the section of the control (-1: at its top) in the window's help window; false
// when the page does not exist.
bool showHelpPage(QWidget* window, const std::string& page, int controlId = -1);
// The contents page in the window's help window.
void showHelpContents(QWidget* window);
// The help window that shows the window's pages, or null while none is open.
HelpWindow* contextHelpWindowOf(const QWidget* window);

// Makes F1 in the window (any of its controls) a help request.
void installContextHelpKey(QWidget* window);

// Where the status text goes: the program sends it to its main window's status bar. Without a
// sink the text goes nowhere. Returns the sink installed before.
using ContextHelpStatusSink = std::function<void(const std::string&)>;
ContextHelpStatusSink setContextHelpStatusSink(ContextHelpStatusSink sink);
// A folder (ending with '/') to take the pages from instead of the data root's; empty: the
// data root's again. Returns the folder set before.
std::string setContextHelpFolder(const std::string& folder);
// The folder the pages come from now (ends with '/').
std::string helpFolder();
