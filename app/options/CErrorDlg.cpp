/*
 * Collects appended text in a read-only editor and scrolls it with a separate bar that counts in
 * lines. appendText moves the text and the bar together, while a bar moved by the user goes
 * through onScrollBar and errorConsoleFirstLine to scrollTextTo. The editor's document holds the
 * state, and the line count is read from it at each use.
 */
#include "app/options/CErrorDlg.h"

#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

// With 200 lines and a limit of 200, position 100 gives 100 - 10 = 90 and position 5 gives -5;
// scrollTextTo raises a negative result to 0. Multiplying as double keeps a large product from
// overflowing int.
int errorConsoleFirstLine(int lineCount, int position, int limit)
{
    if (limit <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(lineCount) * position / limit) - 10;
}

CErrorDlg::CErrorDlg(QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(QStringLiteral("QEL Error Console"));
    auto* layout = new QVBoxLayout(this);
    auto* textRow = new QHBoxLayout;
    edit_ = withControlId(new QTextEdit, IDC_TEXT);
    edit_->setReadOnly(true);
    edit_->setUndoRedoEnabled(false);
    edit_->setLineWrapMode(QTextEdit::NoWrap);
    edit_->setAcceptRichText(false);
    // The console's own scroll bar drives the text.
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setAccessibleName(windowTitle());
    edit_->setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 70, fontMetrics().lineSpacing() * 16);
    bar_ = withControlId(new QScrollBar(Qt::Vertical), IDC_SCROLL);
    bar_->setRange(0, 0);
    bar_->setSingleStep(20);
    textRow->addWidget(edit_, 1);
    textRow->addWidget(bar_);
    layout->addLayout(textRow, 1);

    auto* buttons = new QHBoxLayout;
    auto* copy = withControlId(new QPushButton(tr("&Copy")), IDC_COPY);
    auto* clear = withControlId(new QPushButton(tr("C&lear")), IDC_CLEAR);
    auto* cancel = withControlId(new QPushButton(tr("Cancel")), kIdCancel);
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(clear);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &CErrorDlg::copyAll);
    connect(clear, &QPushButton::clicked, this, &CErrorDlg::clearAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(bar_, &QScrollBar::valueChanged, this, &CErrorDlg::onScrollBar);
}

QString CErrorDlg::text() const
{
    return edit_->toPlainText();
}

int CErrorDlg::lineCount() const
{
    return edit_->document()->blockCount();
}

int CErrorDlg::firstVisibleLine() const
{
    const QTextCursor top = edit_->cursorForPosition(QPoint(0, 0));
    return top.blockNumber();
}

// Lines count from 0 and are clamped to the existing blocks; wrapping is off, so one block is one
// line. The block's top in the document layout becomes the value of the editor's own scroll bar,
// which still scrolls although it is hidden.
void CErrorDlg::scrollTextTo(int line)
{
    QTextDocument* document = edit_->document();
    const QTextBlock block = document->findBlockByNumber(std::max(0, std::min(line, document->blockCount() - 1)));
    const qreal top = document->documentLayout()->blockBoundingRect(block).top();
    edit_->verticalScrollBar()->setValue(static_cast<int>(top));
}

void CErrorDlg::appendText(const QString& text)
{
    // A separate cursor inserts at the end wherever the user's own cursor stands.
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    const int lines = lineCount();
    scrollTextTo(lines - 10);
    // Unblocked, the new range and value would emit valueChanged and scroll the text a second time
    // through onScrollBar.
    const QSignalBlocker quiet(bar_);
    bar_->setRange(0, lines);
    bar_->setPageStep(lines / 10);
    bar_->setValue(lines);
}

void CErrorDlg::onScrollBar(int position)
{
    scrollTextTo(errorConsoleFirstLine(lineCount(), position, bar_->maximum()));
}

void CErrorDlg::copyAll()
{
    edit_->selectAll();
    // selectedText separates lines by U+2029, so these are turned into ordinary line breaks for
    // the clipboard.
    QApplication::clipboard()->setText(edit_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void CErrorDlg::clearAll()
{
    edit_->selectAll();
    // textCursor returns a copy, but removing through it changes the editor's document.
    edit_->textCursor().removeSelectedText();
}
