#pragma once
// F1 in the program's dialogs. A help request names a topic: 65536 plus the resource id of the
// control that has the focus (the focused widget, or the nearest of its parents inside the
// dialog that has an id). The page of a topic is "<topic>.html" in the help folder
// (SupportFiles/Help/ of the data root). A page that exists is shown in a help window that
// belongs to the dialog; otherwise the status bar says "No help is available for this item.".
// CQelDialog and CQelPropertySheet send F1 here; any other window can with installContextHelpKey.
#include <functional>
#include <string>

class QWidget;

constexpr int kContextHelpTopicBase = 65536;

// The status text of a request without a page.
extern const char* const kNoContextHelpText;

// The topic of a help request in the window: 65536 + the id of the control under the focus;
// 0 when no control with an id inside the window has the focus.
int contextHelpTopic(const QWidget* window);
// The file of a topic's page, whether it exists or not.
std::string contextHelpPage(int topic);
// Answers the help request of the window: the page when there is one, else the status text.
// Always true (the request is handled either way).
bool showContextHelp(QWidget* window);
// The help window that shows the window's pages, or null while none is open.
QWidget* contextHelpWindowOf(const QWidget* window);

// Makes F1 in the window (any of its controls) a help request.
void installContextHelpKey(QWidget* window);

// Where the status text goes: the program sends it to its main window's status bar. Without a
// sink the text goes nowhere. Returns the sink installed before.
using ContextHelpStatusSink = std::function<void(const std::string&)>;
ContextHelpStatusSink setContextHelpStatusSink(ContextHelpStatusSink sink);
// A folder (ending with '/') to take the pages from instead of the data root's; empty: the
// data root's again. Returns the folder set before.
std::string setContextHelpFolder(const std::string& folder);
