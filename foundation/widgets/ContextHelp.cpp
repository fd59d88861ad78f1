#include "foundation/widgets/ContextHelp.h"

#include "foundation/PathMgr.h"
#include "foundation/widgets/ControlIds.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

const char* const kNoContextHelpText = "No help is available for this item.";

namespace {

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

const char* const kHelpWindowName = "contextHelpWindow";

std::string helpFolder()
{
    if (!helpFolderOverride().empty())
        return helpFolderOverride();
    folderPath(DP_EXEROOT);  // the table initialised, so the data root is known
    return thePathMgr().dataRoot() + "SupportFiles/Help/";
}

// The window's help window, made on first use: a tool window of the dialog, so a modal dialog
// does not block it, and it goes with the dialog.
QTextBrowser* helpBrowserOf(QWidget* window)
{
    if (QWidget* existing = contextHelpWindowOf(window))
        return existing->findChild<QTextBrowser*>();
    auto* help = new QWidget(window, Qt::Window);
    help->setObjectName(kHelpWindowName);
    help->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(help);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser;
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser);
    const QFontMetrics metrics(help->font());
    help->resize(metrics.averageCharWidth() * 80, metrics.height() * 30);
    // Beside the dialog where the screen has room, so the page does not hide the dialog.
    QRect place(window->frameGeometry().topRight() + QPoint(metrics.averageCharWidth(), 0), help->size());
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.right() > room.right())
            place.moveRight(room.right());
        if (place.bottom() > room.bottom())
            place.moveBottom(room.bottom());
        place.moveTopLeft(QPoint(std::max(place.left(), room.left()), std::max(place.top(), room.top())));
    }
    help->move(place.topLeft());
    return browser;
}

}  // namespace

int contextHelpTopic(const QWidget* window)
{
    if (!window)
        return 0;
    for (const QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget()) {
        const int id = controlId(w);
        if (id >= 0)
            return kContextHelpTopicBase + id;
    }
    return 0;
}

std::string contextHelpPage(int topic)
{
    return helpFolder() + std::to_string(topic) + ".html";
}

bool showContextHelp(QWidget* window)
{
    const int topic = contextHelpTopic(window);
    const QString page = topic ? QString::fromStdString(contextHelpPage(topic)) : QString();
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        if (statusSink())
            statusSink()(kNoContextHelpText);
        return true;
    }
    QTextBrowser* browser = helpBrowserOf(window);
    browser->setSource(QUrl::fromLocalFile(page));
    QWidget* help = browser->window();
    const QString title = browser->documentTitle();
    help->setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    help->show();
    help->raise();
    help->activateWindow();
    return true;
}

QWidget* contextHelpWindowOf(const QWidget* window)
{
    return window ? window->findChild<QWidget*>(QLatin1String(kHelpWindowName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void installContextHelpKey(QWidget* window)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [window] { showContextHelp(window); });
}

ContextHelpStatusSink setContextHelpStatusSink(ContextHelpStatusSink sink)
{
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
