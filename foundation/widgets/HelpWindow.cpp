/*
 * Shows help pages in a window of their own beside the window they explain, rewriting each HTML
 * page's quantities into display units as it is loaded. A page arrives through showPage,
 * showContents, a followed link or the history buttons; all of these end in the browser's
 * loadResource for the text and in sourceShown for the title. The buttons, the return key and the
 * shortcuts share one search routine, which continues from the browser's text cursor, so its place
 * on the page is the only search state kept.
 */
#include "foundation/widgets/HelpWindow.h"

#include "foundation/HelpPageUnits.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/WindowFit.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope is otherwise local to its file.
const char* const kHelpContentsPage = "contents.html";

namespace {

// Falls back to the built-in English both when no language table is loaded and when the table
// lacks the key, so the window always has captions.
QString helpText(const char* key, const char* fallback)
{
    const Resources* table = theResources();
    return QString::fromStdString(table && table->hasLabel(key) ? table->getText(key) : std::string(fallback));
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(true);
    // Links with a scheme other than file or qrc are not handed to the system's browser.
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Only local HTML is rewritten; images, style sheets and the like take the base class's way.
    if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
        QFile file(name.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return QVariant();
        const std::string page = file.readAll().toStdString();
        // The bytes are decoded as UTF-8 here, so the page files have to be stored in that
        // encoding.
        return QString::fromStdString(helpPageInDisplayUnits(page));
    }
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // Closing hides the window; it is kept for the owner's next request and goes with it.
    setWindowTitle(helpText("HelpWindowTitle", "Help"));
    // Two rows, the page's moves and the search in it, so that the window can stand narrow
    // beside a wide dialog.
    auto* layout = new QVBoxLayout(this);
    auto* moves = new QHBoxLayout;
    auto* search = new QHBoxLayout;
    // Buttons appear in a row in the order of these calls, since each one is appended to its bar.
    auto tool = [this](QHBoxLayout* bar, int id, const char* key, const char* fallback) {
        auto* button = withControlId(new QToolButton(this), id);
        button->setText(helpText(key, fallback));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
        return button;
    };
    back_ = tool(moves, IDC_BACK, "HelpBack", "Back");
    forward_ = tool(moves, IDC_FORWARD, "HelpForward", "Forward");
    contents_ = tool(moves, IDC_CONTENTS, "HelpContents", "Contents");
    moves->addStretch(1);
    auto* findLabel = new QLabel(helpText("HelpFindLabel", "Find in page:"), this);
    findBox_ = withControlId(new QLineEdit(this), IDC_FIND);
    // This minimum also enters the window's minimumSizeHint, below which placeBeside does not
    // narrow the window unless the screen itself is smaller.
    findBox_->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
    findLabel->setBuddy(findBox_);
    search->addWidget(findLabel);
    search->addWidget(findBox_, 1);
    QToolButton* next = tool(search, IDC_FIND_NEXT, "HelpFindNext", "Next");
    QToolButton* previous = tool(search, IDC_FIND_PREVIOUS, "HelpFindPrevious", "Previous");
    findStatus_ = withControlId(new QLabel(this), IDC_FIND_STATUS);
    search->addWidget(findStatus_);
    layout->addLayout(moves);
    layout->addLayout(search);
    browser_ = withControlId(new HelpBrowser(this), IDC_PAGE);
    layout->addWidget(browser_, 1);

    // There is no history yet; from here on the browser's availability signals switch the two
    // buttons.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { sourceShown(); });
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { find(findBox_->text()); });
    // textEdited fires for the user's typing only, and a "Not found" no longer applies once the
    // text has changed.
    connect(findBox_, &QLineEdit::textEdited, this, [this] { findStatus_->clear(); });
    connect(next, &QToolButton::clicked, this, [this] { find(findBox_->text()); });
    connect(previous, &QToolButton::clicked, this, [this] { find(findBox_->text(), true); });
    // Shortcuts with this window as parent work whichever of its controls has the focus.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        findBox_->setFocus(Qt::ShortcutFocusReason);
        findBox_->selectAll();
    });
    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, [this] { find(findBox_->text()); });
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousKey, &QShortcut::activated, this, [this] { find(findBox_->text(), true); });
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, browser_, &QTextBrowser::backward);
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, browser_, &QTextBrowser::forward);

    // This is the preferred size, which placeBeside takes as its upper limit and may reduce, so it
    // has to be set first.
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 84, metrics.height() * 34);
    placeBeside(owner);
}

void HelpWindow::placeBeside(QWidget* owner)
{
    if (!owner)
        return;
    // Beside the owner, on the side where the screen has more room, narrowed to that room (down
    // to 50 characters or what its rows need) so that the page hides as little of the dialog as
    // it can, and whole on the screen.
    const QFontMetrics metrics(font());
    const int gap = metrics.averageCharWidth();
    const QRect frame = owner->frameGeometry();
    QRect place(frame.topRight() + QPoint(gap, 0), size());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // Free widths on either side of the owner. With a screen from 0 to 1919, an owner from 100
        // to 899 and a gap of 7, right is 1013 and left is 93.
        const int right = room.right() - frame.right() - gap;
        const int left = frame.left() - room.left() - gap;
        const int least = std::max(minimumSizeHint().width(), metrics.averageCharWidth() * 50);
        // The preferred width shrinks to the roomier side, but not below least, and the screen's
        // width caps everything. Preferring 588 with 400 free and a least of 350 gives 400; with
        // only 200 free it gives 350, and the window then overlaps the owner.
        const int width = std::min(std::max(std::min(size().width(), std::max(right, left)), least), room.width());
        place.setWidth(width);
        place.setHeight(std::min(place.height(), room.height()));
        // The right side is kept whenever the window fits there, even if the left has more room.
        if (right < width && left > right)
            place.moveRight(frame.left() - gap);
        if (place.right() > room.right())
            place.moveRight(room.right());
        if (place.bottom() > room.bottom())
            place.moveBottom(room.bottom());
        // The top left corner is clamped last and so wins: 350 wide with 200 free on the left
        // would start off the screen, and is moved right over part of the owner instead.
        place.moveTopLeft(QPoint(std::max(place.left(), room.left()), std::max(place.top(), room.top())));
    }
    resize(place.size());
    move(place.topLeft());
    fitWindowToScreen(this);  // with the window manager's frame and title bar
}

void HelpWindow::showPage(const QString& file, const QString& anchor)
{
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // The comparison includes the fragment, so the same file at another section takes the
    // setSource branch.
    if (browser_->source() == url) {
        // The same page again: read anew (the unit system may have changed since) at the section.
        browser_->reload();
        if (!anchor.isEmpty())
            browser_->scrollToAnchor(anchor);
    } else {
        browser_->setSource(url);
    }
    sourceShown();
}

void HelpWindow::showContents()
{
    // The two parts are joined without a separator, so the folder has to end with one.
    showPage(QString::fromStdString(helpFolder() + kHelpContentsPage));
}

void HelpWindow::sourceShown()
{
    // Pages without a title element get the general caption instead of keeping the previous page's
    // title.
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? helpText("HelpWindowTitle", "Help") : title);
    findStatus_->clear();
}

QString HelpWindow::pageFile() const
{
    return browser_->source().toLocalFile();
}

QString HelpWindow::anchor() const
{
    return browser_->source().fragment();
}

// Walks the document's text blocks and their fragments until a character format carries the anchor
// name, then returns the whole text of that block, not just the marked fragment.
QString HelpWindow::sectionHeading(const QString& anchor) const
{
    if (anchor.isEmpty())
        return QString();
    const QTextDocument* document = browser_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block.text().trimmed();
        }
    }
    return QString();
}

// A hit becomes the browser's selection, which is where the next call goes on from. No flag asks
// for case sensitivity, so upper and lower case match alike.
bool HelpWindow::find(const QString& text, bool backward)
{
    findStatus_->clear();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(text, flags))
        return true;
    // Round once: from the other end of the page.
    QTextCursor cursor = browser_->textCursor();
    // A backward search restarts from the end, a forward one from the start. If the second try
    // misses too, the cursor stays there and any earlier selection is gone.
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    if (browser_->find(text, flags))
        return true;
    findStatus_->setText(helpText("HelpNotFound", "Not found"));
    return false;
}

// Escape arrives here when the focused control has not used it itself; with a modifier held it is
// passed on like any other key.
void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
