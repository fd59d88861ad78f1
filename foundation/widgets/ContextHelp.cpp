/*
 * Turns a help request for a window into an HTML page and an anchor, and shows them in a help
 * window owned by that window. The request starts at the focused widget: a walk up its parents
 * finds a control id, a second walk finds the container whose page the topic map names for that
 * id, and showHelpPage opens the file at the id. The topic map, the status sink and the folder
 * override are shared by the whole program, each in a function-local static created on first use.
 */
#include "foundation/widgets/ContextHelp.h"

#include "foundation/PathMgr.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/HelpWindow.h"

#include <QDateTime>
#include <QFileInfo>
#include <QShortcut>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <unordered_map>

const char* const kNoContextHelpText = "No help is available for this item.";

namespace {

const char* const kHelpPageProperty = "veldraHelpPage";
const char* const kHelpWindowName = "contextHelpWindow";

ContextHelpStatusSink& statusSink()
{
    static ContextHelpStatusSink sink;
    return sink;
}

std::string& helpFolderOverride()
{
    static std::string folder;
    return folder;
}

// The topic map of the help folder, read again when the folder or its map changed.
class TopicMap {
public:
    // The reference points into the cached map, or to one shared empty list for an unknown topic.
    // A later call may re-read the file and clear the map, so don't hold on to the result.
    const std::vector<std::string>& pagesOf(int topic)
    {
        refresh();
        static const std::vector<std::string> none;
        auto it = pages_.find(topic);
        return it == pages_.end() ? none : it->second;
    }

private:
    void refresh()
    {
        const std::string file = helpFolder() + "topics.map";
        const QFileInfo info(QString::fromStdString(file));
        // Modification time and size are folded into one number to notice an edited map. A missing
        // file gives -1, so it leaves an empty map and is not parsed again until the file appears
        // or the folder changes.
        const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() ^ info.size() : -1;
        if (file == file_ && stamp == stamp_)
            return;
        file_ = file;
        stamp_ = stamp;
        pages_.clear();
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            char* end = nullptr;
            const long topic = std::strtol(line.c_str(), &end, 10);
            // The number must end exactly at the tab. "67353", a tab and a page name pass, and
            // 67353 - 65536 makes it control 1817; "67353x" before the tab stops strtol early and
            // the line is skipped.
            if (end != line.c_str() + tab || topic <= 0)
                continue;
            std::string page = line.substr(tab + 1);
            // A map saved with Windows line ends leaves '\r' after getline, which would otherwise
            // become part of the page's file name.
            while (!page.empty() && (page.back() == '\r' || page.back() == ' '))
                page.pop_back();
            // Lines that repeat a topic add to its list, since one control id can have sections on
            // several pages.
            if (!page.empty())
                pages_[static_cast<int>(topic)].push_back(page);
        }
    }

    std::string file_;
    qint64 stamp_ = -2;
    std::unordered_map<int, std::vector<std::string>> pages_;
};

TopicMap& topicMap()
{
    static TopicMap map;
    return map;
}

bool hasPage(const std::string& page)
{
    return !page.empty() && QFileInfo(QString::fromStdString(helpPageFile(page))).isFile();
}

// The class name of a widget as the program spells it: the most derived class, without its
// namespace.
std::string className(const QWidget* widget)
{
    // Dereferencing makes typeid give the class of the object itself rather than QWidget, so the
    // pointer must not be null.
    const char* mangled = typeid(*widget).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

HelpWindow* helpWindowFor(QWidget* window)
{
    // Reuses the window's help window, so repeated requests change its page instead of opening
    // more windows.
    if (HelpWindow* existing = contextHelpWindowOf(window))
        return existing;
    auto* help = new HelpWindow(window);
    help->setObjectName(kHelpWindowName);
    return help;
}

void raiseHelp(HelpWindow* help)
{
    help->show();
    help->raise();
    help->activateWindow();
}

}  // namespace

std::string helpFolder()
{
    if (!helpFolderOverride().empty())
        return helpFolderOverride();
    folderPath(DP_EXEROOT);  // the table initialised, so the data root is known
    return thePathMgr().dataRoot() + "SupportFiles/Help/";
}

int contextHelpTopic(const QWidget* window)
{
    if (!window)
        return 0;
    // Stops before the window itself, so a numeric object name on the window is not taken for a
    // control id.
    for (const QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget()) {
        const int id = controlId(w);
        if (id >= 0)
            return kContextHelpTopicBase + id;
    }
    return 0;
}

std::string helpPageName(const QWidget* widget)
{
    if (!widget)
        return std::string();
    const QVariant given = widget->property(kHelpPageProperty);
    // markHelpPage without a name stores the bool true. That marks the widget as a container but
    // is no string, so the page is still named after the class.
    if (given.type() == QVariant::String && !given.toString().isEmpty())
        return given.toString().toStdString();
    return className(widget);
}

bool isHelpPageContainer(const QWidget* widget)
{
    return widget && (widget->isWindow() || widget->inherits("CQelPropertyPage") ||
                      widget->property(kHelpPageProperty).isValid());
}

void markHelpPage(QWidget* widget, const char* name)
{
    if (name && *name)
        widget->setProperty(kHelpPageProperty, QString::fromLatin1(name));
    else
        widget->setProperty(kHelpPageProperty, true);
}

std::string helpPageFile(const std::string& page)
{
    return helpFolder() + page + ".html";
}

const std::vector<std::string>& helpPagesOfTopic(int topic)
{
    return topicMap().pagesOf(topic);
}

ContextHelpTarget contextHelpTargetOf(const QWidget* control)
{
    ContextHelpTarget target;
    if (!control)
        return target;
    // The control: the widget or the nearest of its parents in its window that has an id.
    int id = -1;
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (controlId(w) >= 0) {
            id = controlId(w);
            break;
        }
        if (w->isWindow())
            break;
    }
    // Without an id there is no topic to look up, and the walk below can only find a page to open
    // at its top.
    const std::vector<std::string>* pages = id >= 0 ? &helpPagesOfTopic(kContextHelpTopicBase + id) : nullptr;
    std::string firstPage;
    // A mapped page wins even when a nearer container also has a page. If a property page has a
    // file but only its dialog is listed for the topic, the dialog's page opens at the control;
    // the property page is merely remembered as the fallback, with controlId left at -1.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (isHelpPageContainer(w)) {
            const std::string page = helpPageName(w);
            if (pages && std::find(pages->begin(), pages->end(), page) != pages->end() && hasPage(page)) {
                target.page = page;
                target.controlId = id;
                return target;
            }
            if (firstPage.empty() && hasPage(page))
                firstPage = page;
        }
        if (w->isWindow())
            break;
    }
    target.page = firstPage;
    return target;
}

ContextHelpTarget contextHelpTarget(const QWidget* window)
{
    if (!window)
        return ContextHelpTarget();
    const QWidget* focus = window->focusWidget();
    // With no focused widget the window stands in for the control, which normally leads to the top
    // of the window's own page.
    return contextHelpTargetOf(focus && window->isAncestorOf(focus) ? focus : window);
}

bool showHelpPage(QWidget* window, const std::string& page, int controlId)
{
    if (!window || !hasPage(page))
        return false;
    HelpWindow* help = helpWindowFor(window);
    help->showPage(QString::fromStdString(helpPageFile(page)),
                   controlId >= 0 ? QString::number(controlId) : QString());
    raiseHelp(help);
    return true;
}

void showHelpContents(QWidget* window)
{
    if (!window)
        return;
    HelpWindow* help = helpWindowFor(window);
    help->showContents();
    raiseHelp(help);
}

bool showContextHelp(QWidget* window)
{
    const ContextHelpTarget target = contextHelpTarget(window);
    // A null window or an empty page name makes showHelpPage return false, so both cases end in
    // the status text.
    if (!showHelpPage(window, target.page, target.controlId) && statusSink())
        statusSink()(kNoContextHelpText);
    return true;
}

HelpWindow* contextHelpWindowOf(const QWidget* window)
{
    // Searching direct children only keeps the help window of a nested dialog from being taken for
    // this window's.
    return window ? window->findChild<HelpWindow*>(QLatin1String(kHelpWindowName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void installContextHelpKey(QWidget* window)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    // The shortcut is a child of the window, and the window is also the context of the connection,
    // so the captured pointer is not used after the window is gone.
    QObject::connect(key, &QShortcut::activated, window, [window] { showContextHelp(window); });
}

ContextHelpStatusSink setContextHelpStatusSink(ContextHelpStatusSink sink)
{
    // The moved-from function is in an unspecified state until the next line assigns the new sink.
    ContextHelpStatusSink previous = std::move(statusSink());
    statusSink() = std::move(sink);
    return previous;
}

std::string setContextHelpFolder(const std::string& folder)
{
    std::string previous = helpFolderOverride();
    helpFolderOverride() = folder;
    return previous;
}
