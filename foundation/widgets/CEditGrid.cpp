#include "foundation/widgets/CEditGrid.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/LanguageLookup.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

int CEditWnd::replaceFlag = 0;

namespace {

QString trimmedLeft(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

double cNumber(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    return std::strtod(bytes.constData(), nullptr);
}

bool isNavigationArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Keys that move between the rows while the editor is open (it keeps Left, Right, Home, End).
bool isRowMove(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

std::string languageTextOr(const char* key, const char* fallback)
{
    std::string text;
    return findLanguageText(key, text) ? text : std::string(fallback);
}

// A pasted text as a message shows it: control characters as blanks, at most 40 characters.
std::string shownText(const std::string& text)
{
    std::string shown;
    for (char c : text)
        shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    if (shown.size() > 40)
        shown = shown.substr(0, 37) + "...";
    return shown;
}

// The field width of a printf format ("%8.3f" gives 8); 0 without one.
int formatFieldWidth(const QString& format)
{
    int i = format.indexOf(QLatin1Char('%'));
    if (i < 0)
        return 0;
    ++i;
    while (i < format.size() && QStringLiteral("-+ #0").contains(format[i]))
        ++i;
    int width = 0;
    while (i < format.size() && format[i].isDigit())
        width = width * 10 + format[i++].digitValue();
    return width;
}

bool isPasteKey(QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) ||
           (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_V);
}

// Whether a column format shows texts ("%s", "%-20s") rather than numbers. A column without a
// format shows numbers (its values are printed with "%f").
bool isTextFormat(const QString& format)
{
    const int percent = format.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return false;
    int i = percent + 1;
    while (i < format.size() && QStringLiteral("-+ #0123456789.").contains(format[i]))
        ++i;
    return i < format.size() && format[i] == QLatin1Char('s');
}

// A cell of the grid. Its alignment is not stored in it but asked of the grid each time the
// cell is shown, so that all cells of a column sit alike however their text arrived.
class GridCell : public QTableWidgetItem {
public:
    GridCell() : QTableWidgetItem(UserType) {}
    QTableWidgetItem* clone() const override { return new GridCell(*this); }
    QVariant data(int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            if (const auto* grid = qobject_cast<const CEditGrid*>(tableWidget()))
                return static_cast<int>(grid->cellAlignment(row(), column()));
        return QTableWidgetItem::data(role);
    }
};

// Draws a cell's text without the blanks a printf width puts around it ("   2.500", " 7.2500"
// in a text column), so that every text of a column starts or ends where its alignment says.
// The cell keeps its text as written.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale).trimmed();
    }

protected:
    // A read-only column (a value worked out from the others) is drawn on the window colour, as
    // a read-only field is, so that nobody tries to type into it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* grid = qobject_cast<const CEditGrid*>(parent());
        if (grid && index.row() >= grid->fixedRows() && grid->options.readOnlyColumns.count(index.column()))
            option->backgroundBrush = option->palette.brush(QPalette::Window);
    }
};

bool isPasteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isPasteDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a pasted value: blanks around an optional sign, digits with at most one decimal point
// ("2", "-1.5", "3.", ".5") and an optional exponent ("1e-3"). Anything else ("1,5", "abc",
// "0x10", "inf", a number too large for a double) is no pastable number. A scan instead of a
// regular expression: a paste of ten thousand rows reads fifty thousand values.
bool readPastedNumber(const char* text, size_t size, double& value)
{
    if (size >= 400)
        return false;
    size_t i = 0;
    while (i < size && isPasteSpace(text[i]))
        ++i;
    const size_t start = i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < size && isPasteDigit(text[i]))
        ++i, ++digits;
    if (i < size && text[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < size && isPasteDigit(text[i]))
            ++i, ++fraction;
        // A point needs a digit on one side at least.
        if (digits == 0 && fraction == 0)
            return false;
    } else if (digits == 0) {
        return false;
    }
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < size && isPasteDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    const size_t end = i;
    while (i < size && isPasteSpace(text[i]))
        ++i;
    if (i != size)
        return false;
    char number[400];
    std::memcpy(number, text + start, end - start);
    number[end - start] = '\0';
    value = std::strtod(number, nullptr);
    // A number too large for a double would be stored as "inf".
    return std::isfinite(value);
}

// A value's text without the blanks, tabs and carriage returns around it.
std::pair<size_t, size_t> trimmedPart(const std::string& text, size_t begin, size_t end)
{
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return {begin, end};
}

// A column's printf format made ready for many values. A format of one floating conversion is
// handed to snprintf as it stands, which writes what formatNumber writes for it; any other
// format goes through formatNumber.
class PreparedCellFormat {
public:
    explicit PreparedCellFormat(std::string format)
        : format_(std::move(format)), direct_(formatMatches(format_, {format_detail::ArgClass::Floating}))
    {
    }

    QString text(double value) const
    {
        if (direct_) {
            char small[128];
            const int n = std::snprintf(small, sizeof small, format_.c_str(), value);
            if (n >= 0 && n < static_cast<int>(sizeof small))
                return QString::fromUtf8(small, n);
        }
        return QString::fromStdString(formatNumber(format_, value));
    }

private:
    std::string format_;
    bool direct_;
};

}  // namespace

// ---------------------------------------------------------------- the in-cell editor

CEditWnd::CEditWnd(CEditGrid* grid) : QLineEdit(grid->viewport()), grid_(grid)
{
    setFrame(false);
    hide();
}

void CEditWnd::refuse(QChar character, const QRect& near)
{
    QApplication::beep();
    // The bell is off on most desktops: say briefly what can be typed, by the cell.
    const std::string reason =
        character == QLatin1Char(',')
            ? languageTextOr("GridKeyUseDecimalPoint", "Numbers are written with a decimal point (.), not a comma.")
            : languageTextOr("GridKeyRefused", "Only digits, a minus sign at the start and one decimal point can be typed here.");
    QWidget* anchor = isVisible() ? static_cast<QWidget*>(this) : grid_->viewport();
    const QRect area = isVisible() ? rect() : near;
    QToolTip::showText(anchor->mapToGlobal(area.bottomLeft()), QString::fromStdString(reason), anchor, area);
    Q_EMIT refused();
}

void CEditWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    replaceFlag = 1;
}

void CEditWnd::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!grid_)
        return;  // the grid is going away
    // Focus leaving the grid altogether (to OK, another control) keeps what was typed.
    QWidget* next = QApplication::focusWidget();
    if (isVisible() && next != grid_ && !(next && grid_->isAncestorOf(next)))
        grid_->commitEdit();
}

void CEditWnd::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Keys the grid handles even while the editor has the focus.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || isPasteKey(event) ||
        (key == Qt::Key_Delete && (grid_->rowSel() != grid_->row() || grid_->colSel() != grid_->col())) ||
        (isNavigationArrow(key) && grid_->options.arrowKeysMoveCell) ||
        (isRowMove(key) && !grid_->options.arrowKeysMoveCell)) {
        if (!grid_->handleGridKey(event))
            event->ignore();  // on to the dialog (Ctrl+Tab turns a property sheet's page)
        return;
    }
    if (key == Qt::Key_Escape) {
        // Escape drops what was typed; the cell keeps its value.
        grid_->cancelEdit();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() & Qt::ControlModifier) {
        grid_->setFocus(Qt::OtherFocusReason);
        QApplication::beep();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter commits and goes on to the dialog (its default button).
        grid_->commitEdit();
        event->ignore();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty() || key == Qt::Key_Delete || !text[0].isPrint() ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        if (key == Qt::Key_Backspace)
            replaceFlag = 0;
        QLineEdit::keyPressEvent(event);  // caret and editing keys
        return;
    }
    const QChar c = text[0];
    if (c.isDigit()) {
        replaceFlag = 0;
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (c == QLatin1Char('-') || c == QLatin1Char('.')) {
        if (replaceFlag) {
            setText(QString(c));
            setCursorPosition(1);
            replaceFlag = 0;
            return;
        }
        // Judged on the text the key would leave: typed over a selection, the selected characters
        // go (so "-" typed over the whole of "-15.9" is a new minus sign, not a second one).
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        QString remaining = this->text();
        if (hasSelectedText())
            remaining.remove(selectionStart(), selectedText().size());
        const bool accepted = !remaining.contains(c) && (c != QLatin1Char('-') || start == 0);
        if (accepted) {
            QLineEdit::keyPressEvent(event);
            return;
        }
    }
    refuse(c);
}

// ---------------------------------------------------------------- the grid

CEditGrid::CEditGrid(QWidget* parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setAccessibleName(QString::fromStdString(languageTextOr("GridAccessibleName", "Table")));
    // The heading rows live in the header, which stays in view and resizes the columns.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Cells the view makes on its own are grid cells too.
    setItemPrototype(new GridCell);
    setItemDelegate(new GridCellDelegate(this));
    editor_ = new CEditWnd(this);
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { beginEdit(); });
}

CEditGrid::~CEditGrid()
{
    // The editor goes first, while the grid can still answer its focus change.
    killFocus_ = nullptr;
    editor_->grid_ = nullptr;
    delete editor_;
}

void CEditGrid::setRows(int rows)
{
    const int old = rowCount();
    setRowCount(std::max(rows, 0));
    if (old < rowCount() && columnCount() > 0) {
        // Ten thousand new rows for a paste are fifty thousand cells: each is made as
        // styleFixedCells leaves it and put in without a change signal of its own.
        // Copies of two made cells share their data until a cell is written.
        QuietCellWrite quiet(*this, old, 0, rowCount() - 1, columnCount() - 1);
        const std::unique_ptr<QTableWidgetItem> fixed(newCell(true));
        const std::unique_ptr<QTableWidgetItem> normal(newCell(false));
        for (int r = old; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                setItem(r, c, (r < fixedRows_ || c < fixedCols_ ? fixed : normal)->clone());
    }
    styleFixedCells();
    hideFixedRows();
    startOnFirstDataRow();
}

void CEditGrid::setCols(int cols)
{
    const int old = columnCount();
    setColumnCount(std::max(cols, 0));
    for (int r = 0; r < rowCount(); ++r)
        for (int c = old; c < columnCount(); ++c)
            setTextMatrix(r, c, QString());
    styleFixedCells();
    hideFixedRows();
    startOnFirstDataRow();
}

void CEditGrid::hideFixedRows()
{
    for (int r = 0; r < rowCount(); ++r)
        setRowHidden(r, r < fixedRows_);
    horizontalHeader()->setVisible(fixedRows_ > 0);
    for (int c = 0; c < columnCount(); ++c)
        updateHeadings(c);
}

void CEditGrid::updateHeadings(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    QStringList lines;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r) {
        const QString text = textMatrix(r, column).trimmed();
        if (!text.isEmpty())
            lines << text;
    }
    QTableWidgetItem* heading = horizontalHeaderItem(column);
    if (!heading) {
        heading = new QTableWidgetItem;
        setHorizontalHeaderItem(column, heading);
    }
    heading->setText(lines.join(QLatin1Char('\n')));
    if (isVisible())
        setColumnWidth(column, std::max(columnWidth(column), contentWidth(column)));
}

void CEditGrid::startOnFirstDataRow()
{
    // A grid nobody has placed yet starts on row 1, so that a paste or a typed value before
    // the first click never lands in the heading row (the view would take the top-left cell).
    if (currentIndex().isValid() || rowCount() < 2 || columnCount() < 1)
        return;
    setCurrentCell(1, std::min(fixedCols_, columnCount() - 1));
}

void CEditGrid::setFixedRows(int rows)
{
    fixedRows_ = std::max(rows, 0);
    styleFixedCells();
    hideFixedRows();
}

void CEditGrid::setFixedCols(int cols)
{
    fixedCols_ = std::max(cols, 0);
    styleFixedCells();
}

void CEditGrid::styleFixedCells()
{
    const QBrush fixed = palette().button();
    const QBrush normal = palette().base();
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it)
                continue;
            // Only what differs is set: every set is a change signal and a repaint request.
            const bool isFixed = r < fixedRows_ || c < fixedCols_;
            const QBrush& brush = isFixed ? fixed : normal;
            if (it->data(Qt::BackgroundRole) != QVariant(brush))
                it->setBackground(brush);
            const Qt::ItemFlags flags = isFixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (it->flags() != flags)
                it->setFlags(flags);
        }
    }
}

QTableWidgetItem* CEditGrid::newCell(bool isFixed) const
{
    auto* it = new GridCell;
    it->setFlags(isFixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setBackground(isFixed ? palette().button() : palette().base());
    it->setText(QString());
    return it;
}

Qt::Alignment CEditGrid::cellAlignment(int row, int column) const
{
    if (row >= 0 && row < fixedRows_)
        return Qt::AlignCenter;
    return Qt::AlignVCenter | (isTextFormat(columnFormat(column)) ? Qt::AlignLeft : Qt::AlignRight);
}

CEditGrid::QuietCellWrite::QuietCellWrite(CEditGrid& grid, int top, int left, int bottom, int right)
    : grid_(grid), top_(top), left_(left), bottom_(bottom), right_(right), blocker_(grid.model())
{
}

CEditGrid::QuietCellWrite::~QuietCellWrite()
{
    blocker_.unblock();
    QAbstractItemModel* model = grid_.model();
    const QModelIndex topLeft = model->index(top_, left_);
    const QModelIndex bottomRight = model->index(bottom_, right_);
    // One change for the block: the view repaints once and listeners hear of the change.
    if (topLeft.isValid() && bottomRight.isValid())
        Q_EMIT model->dataChanged(topLeft, bottomRight);
    grid_.viewport()->update();
}

int CEditGrid::rowSel() const
{
    const auto ranges = selectedRanges();
    const int r = currentRow();
    for (const QTableWidgetSelectionRange& range : ranges) {
        if (r >= range.topRow() && r <= range.bottomRow() && currentColumn() >= range.leftColumn() &&
            currentColumn() <= range.rightColumn())
            return r == range.topRow() ? range.bottomRow() : range.topRow();
    }
    return r;
}

int CEditGrid::colSel() const
{
    const auto ranges = selectedRanges();
    const int c = currentColumn();
    for (const QTableWidgetSelectionRange& range : ranges) {
        if (c >= range.leftColumn() && c <= range.rightColumn() && currentRow() >= range.topRow() &&
            currentRow() <= range.bottomRow())
            return c == range.leftColumn() ? range.rightColumn() : range.leftColumn();
    }
    return c;
}

GridTextSnapshot::GridTextSnapshot(const CEditGrid& grid) : rows_(grid.rows()), cols_(grid.cols())
{
    const size_t cells = size_t(std::max(rows_, 0)) * size_t(std::max(cols_, 0));
    texts_.resize(cells);
    present_.assign(cells, false);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (const QTableWidgetItem* it = grid.item(r, c)) {
                const size_t at = size_t(r) * size_t(cols_) + size_t(c);
                texts_[at] = it->text().toStdString();
                present_[at] = true;
            }
}

const std::string& GridTextSnapshot::text(int row, int column) const
{
    static const std::string none;
    if (row < 0 || column < 0 || row >= rows_ || column >= cols_)
        return none;
    return texts_[size_t(row) * size_t(cols_) + size_t(column)];
}

bool GridTextSnapshot::holds(int row, int column, const std::string& text) const
{
    if (row < 0 || column < 0 || row >= rows_ || column >= cols_)
        return false;
    const size_t at = size_t(row) * size_t(cols_) + size_t(column);
    return present_[at] && texts_[at] == text;
}

void GridTextSnapshot::setText(int row, int column, std::string text)
{
    if (row < 0 || column < 0 || row >= rows_ || column >= cols_)
        return;
    const size_t at = size_t(row) * size_t(cols_) + size_t(column);
    texts_[at] = std::move(text);
    present_[at] = true;
}

void GridTextSnapshot::write(CEditGrid& grid, int row, int column, std::string text)
{
    if (holds(row, column, text))
        return;
    grid.setTextMatrix(row, column, text);
    setText(row, column, std::move(text));
}

QString CEditGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void CEditGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = newCell(row < fixedRows_ || col < fixedCols_);
        setItem(row, col, it);
    }
    it->setText(text);
    if (row < fixedRows_)
        updateHeadings(col);
}

QString CEditGrid::columnFormat(int column) const
{
    // A friction-multiplier column shows its values as column 3 does.
    if (textMatrix(0, column).contains(QLatin1String("Friction Multiplier")))
        column = 3;
    if (column >= 0 && column < static_cast<int>(columnFormats.size()))
        return QString::fromStdString(columnFormats[column]);
    return QString();
}

QString CEditGrid::formatCellValue(const QString& format, double value) const
{
    std::string f = format.isEmpty() ? std::string("%f") : format.toStdString();
    return QString::fromStdString(formatNumber(f, value));
}

// ------------------------------------------------ editing

void CEditGrid::placeEditor()
{
    if (editRow_ < 0 || editCol_ < 0)
        return;
    QRect cell = visualItemRect(item(editRow_, editCol_));
    editor_->setGeometry(cell);
}

void CEditGrid::openEditor(const QString& text)
{
    editRow_ = currentRow();
    editCol_ = currentColumn();
    editor_->setText(text);
    placeEditor();
    editor_->setEnabled(editingEnabled_);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->deselect();
    editor_->setCursorPosition(text.size());
}

void CEditGrid::beginEditWithKey(QChar character)
{
    if (!editingEnabled_ || options.withoutEditor)
        return;
    const int r = currentRow(), c = currentColumn();
    if (r < fixedRows_ || c < fixedCols_ || options.readOnlyColumns.count(c) || (c == 1 && !column1Editable))
        return;
    // The first character obeys the editor's rules too: a letter does not open a cell.
    if (!character.isDigit() && character != QLatin1Char('-') && character != QLatin1Char('.')) {
        editor_->refuse(character, visualRect(model()->index(r, c)));
        return;
    }
    openEditor(QString(character));
}

void CEditGrid::beginEdit()
{
    if (killFocus_)
        killFocus_();
    if (!editingEnabled_ || options.withoutEditor)
        return;
    const int r = currentRow(), c = currentColumn();
    if (r < fixedRows_ || c < fixedCols_ || options.readOnlyColumns.count(c) || (c == 1 && !column1Editable))
        return;
    const QString heading = textMatrix(0, c);
    if (heading.contains(QLatin1String("Option")) || heading.contains(QLatin1String("Version")))
        return;
    openEditor(trimmedLeft(textMatrix(r, c)));
}

void CEditGrid::commitEdit()
{
    const int r = editor_->isVisible() ? editRow_ : currentRow();
    const int c = editor_->isVisible() ? editCol_ : currentColumn();
    if (options.readOnlyColumns.count(c)) {
        editor_->hide();
        return;
    }
    if (editor_->isVisible()) {
        const QString text = trimmedLeft(editor_->text());
        const QString format = columnFormat(c);
        QString stored;
        if (text.isEmpty())
            stored.clear();
        else if (isTextFormat(format))
            stored = text;
        else
            stored = formatCellValue(format, cNumber(text));
        setTextMatrix(r, c, stored);
        editor_->hide();
        if (hasFocus() || editor_->hasFocus())
            setFocus(Qt::OtherFocusReason);
    }
    cellCommitted(r, c);
}

void CEditGrid::endEdit()
{
    if (!editor_->isVisible())
        return;
    setTextMatrix(editRow_, editCol_, editor_->text());
    editor_->hide();
}

void CEditGrid::enableEditing()
{
    editor_->setEnabled(true);
    editingEnabled_ = true;
}

void CEditGrid::disableEditing()
{
    editor_->setEnabled(false);
    editingEnabled_ = false;
}

void CEditGrid::onEnterCell()
{
    if (killFocus_)
        killFocus_();
    cellEntered(currentRow(), currentColumn());
    onScroll();
}

void CEditGrid::onScroll()
{
    endEdit();
}

void CEditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Leaving a cell stores what was typed there before the view moves or scrolls.
    if (editor_->isVisible())
        commitEdit();
    QTableWidget::currentChanged(current, previous);
    if (current.isValid())
        onEnterCell();
}

void CEditGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    onScroll();
}

void CEditGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    if (editor_->isVisible())
        placeEditor();
}

// ------------------------------------------------ keys and focus

bool CEditGrid::tabMove(bool backward)
{
    int r = rowSel(), c = colSel();
    if (r < 0 || c < 0)
        return false;
    const int firstRow = std::min(fixedRows_, rowCount() - 1);
    if (backward) {
        if (--c < fixedCols_) {
            c = columnCount() - 1;
            if (--r < firstRow)
                return false;  // before the first cell: Shift+Tab leaves the grid
        }
    } else {
        if (++c > columnCount() - 1) {
            c = fixedCols_;
            if (++r > rowCount() - 1)
                return false;  // after the last cell: Tab leaves the grid
        }
    }
    r = std::max(r, firstRow);
    setCurrentCell(r, c, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool CEditGrid::insideTabWidget() const
{
    for (const QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QTabWidget*>(w))
            return true;
    return false;
}

void CEditGrid::leaveGrid(bool forward)
{
    if (editor_->isVisible())
        commitEdit();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    QTableWidget::focusNextPrevChild(forward);
}

void CEditGrid::cancelEdit()
{
    if (!editor_->isVisible())
        return;
    // Hidden first, so taking the focus back stores nothing.
    editor_->hide();
    setFocus(Qt::OtherFocusReason);
}

void CEditGrid::clearSelectedCells()
{
    const int r0 = std::min(row(), rowSel()), r1 = std::max(row(), rowSel());
    const int c0 = std::min(col(), colSel()), c1 = std::max(col(), colSel());
    if (r0 == r1 && c0 == c1)
        return;
    for (int r = std::max(r0, fixedRows_); r <= r1; ++r)
        for (int c = std::max(c0, fixedCols_); c <= c1; ++c)
            setTextMatrix(r, c, QString());
    editor_->clear();
}

void CEditGrid::moveByArrow(int key)
{
    int r = currentRow(), c = currentColumn();
    switch (key) {
    case Qt::Key_Left:
        if (c > 0)
            --c;
        break;
    case Qt::Key_Up:
        if (r > 1)
            --r;
        break;
    case Qt::Key_Right:
        if (c < columnCount() - 1)
            ++c;
        break;
    case Qt::Key_Down:
        if (r < rowCount() - 1)
            ++r;
        break;
    default:
        return;
    }
    setCurrentCell(r, c, QItemSelectionModel::ClearAndSelect);
}

bool CEditGrid::navigate(QKeyEvent* event)
{
    const int key = event->key();
    if (options.arrowKeysMoveCell && isNavigationArrow(key)) {
        moveByArrow(key);
        return true;
    }
    if (!isNavigationArrow(key) && key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_PageUp &&
        key != Qt::Key_PageDown)
        return false;
    const int firstRow = fixedRows_, lastRow = rowCount() - 1;
    const int firstCol = fixedCols_, lastCol = columnCount() - 1;
    int r = currentRow(), c = currentColumn();
    if (r < 0 || c < 0 || lastRow < firstRow || lastCol < firstCol)
        return true;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int rowHeight = std::max(1, this->rowHeight(std::clamp(r, firstRow, lastRow)));
    const int page = std::max(1, viewport()->height() / rowHeight - 1);
    switch (key) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Home:
        c = firstCol;
        if (ctrl)
            r = firstRow;
        break;
    case Qt::Key_End:
        c = lastCol;
        if (ctrl)
            r = lastRow;
        break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    }
    r = std::clamp(r, firstRow, lastRow);
    c = std::clamp(c, firstCol, lastCol);
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift extends the selection from its other corner.
        const int anchorRow = std::clamp(rowSel(), firstRow, lastRow);
        const int anchorCol = std::clamp(colSel(), firstCol, lastCol);
        selectionModel()->setCurrentIndex(model()->index(r, c), QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(model()->index(std::min(r, anchorRow), std::min(c, anchorCol)),
                                                model()->index(std::max(r, anchorRow), std::max(c, anchorCol))),
                                 QItemSelectionModel::ClearAndSelect);
    } else {
        setCurrentCell(r, c, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

bool CEditGrid::handleGridKey(QKeyEvent* event)
{
    const int key = event->key();
    if (isPasteKey(event)) {
        paste();
        return true;
    }
    if (key == Qt::Key_Delete) {
        clearSelectedCells();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool backward = key == Qt::Key_Backtab || event->modifiers() & Qt::ShiftModifier;
        if (event->modifiers() & Qt::ControlModifier) {
            // Ctrl+Tab leaves the grid at once; a property sheet takes it to turn the page.
            if (insideTabWidget())
                return false;
            leaveGrid(!backward);
            return true;
        }
        if (!tabMove(backward))
            leaveGrid(!backward);
        return true;
    }
    return navigate(event);
}

void CEditGrid::keyPressEvent(QKeyEvent* event)
{
    if (handleGridKey(event))
        return;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter stores an open edit and goes on to the dialog's default button.
        if (editor_->isVisible())
            commitEdit();
        event->ignore();
        return;
    }
    if (key == Qt::Key_Escape && editor_->isVisible()) {
        cancelEdit();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (editor_->isVisible())
            QApplication::sendEvent(editor_, event);
        else
            beginEditWithKey(text[0]);
        return;
    }
    // Escape without an edit and every other key go on to the dialog.
    event->ignore();
}

void CEditGrid::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

bool CEditGrid::focusNextPrevChild(bool next)
{
    // Tab is the grid's own key (handled in keyPressEvent); the focus leaves by leaveGrid.
    Q_UNUSED(next);
    return false;
}

void CEditGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid() && (index.row() < fixedRows_ || index.column() < fixedCols_))
        return;  // headings are not cells to edit
    QTableWidget::mousePressEvent(event);
}

void CEditGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    commitEdit();
}

void CEditGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    QWidget* next = QApplication::focusWidget();
    if (next && next->parentWidget() == viewport())
        return;  // into the editor
    if (killFocus_)
        killFocus_();
}

// ------------------------------------------------ rows

void CEditGrid::copyRow(int source, int target)
{
    for (int c = 1; c < columnCount(); ++c)
        setTextMatrix(target, c, textMatrix(source, c));
}

void CEditGrid::insertRow(int row, int end)
{
    for (int r = std::min(end, rowCount() - 1); r > row + 1; --r)
        for (int c = 0; c < columnCount(); ++c)
            setTextMatrix(r, c, textMatrix(r - 1, c));
    for (int c = fixedCols_; c < columnCount(); ++c)
        setTextMatrix(row + 1, c, QString());
}

void CEditGrid::fillRowFromCell()
{
    commitEdit();
    const int r = rowSel(), c = colSel();
    const QString value = textMatrix(r, c);
    for (int k = 1; k < columnCount(); ++k)
        if (k != c)
            setTextMatrix(r, k, value);
}

int CEditGrid::countFilledRows() const
{
    int count = 0;
    for (int r = fixedRows_; r <= rowCount() - 2; ++r) {
        for (int c = fixedCols_; c < columnCount(); ++c) {
            if (!textMatrix(r, c).trimmed().isEmpty()) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void CEditGrid::compactAndSortRows()
{
    const int rows = rowCount(), cols = columnCount();
    auto blank = [&](int r) {
        for (int c = 0; c < cols; ++c)
            if (!textMatrix(r, c).trimmed().isEmpty())
                return false;
        return true;
    };
    // Close the gaps: each blank row takes the next non-blank row below it.
    for (int r = 1; r <= rows - 2; ++r) {
        if (!blank(r))
            continue;
        for (int below = r + 1; below < rows; ++below) {
            if (blank(below))
                continue;
            for (int c = 0; c < cols; ++c) {
                setTextMatrix(r, c, textMatrix(below, c));
                setTextMatrix(below, c, QString());
            }
            break;
        }
    }
    struct Row {
        std::vector<QString> texts;
        double key;
    };
    std::vector<Row> table;
    for (int r = 1; r < rows; ++r) {
        if (textMatrix(r, 0).trimmed().isEmpty())
            continue;
        Row row;
        for (int c = 0; c < cols; ++c)
            row.texts.push_back(textMatrix(r, c));
        row.key = cNumber(textMatrix(r, 0).trimmed());
        table.push_back(row);
    }
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            if (table[i].key > table[j].key)
                std::swap(table[i], table[j]);
    int r = 1;
    for (const Row& row : table) {
        for (int c = 0; c < cols; ++c) {
            const QString format = c < static_cast<int>(columnFormats.size()) ? QString::fromStdString(columnFormats[c])
                                                                              : QString();
            const QString text = row.texts[c];
            if (format == QLatin1String("%s") || text.trimmed().isEmpty())
                setTextMatrix(r, c, text);
            else
                setTextMatrix(r, c, formatCellValue(format, cNumber(text.trimmed())));
        }
        ++r;
    }
    for (; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            setTextMatrix(r, c, QString());
}

int CEditGrid::findDuplicateValue(int column, int& firstRow, int& secondRow) const
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each value is read once and the values sorted, so that ten thousand rows take no hundred
    // million comparisons. The pair reported is the first row that has an equal value further
    // down, and the first such row below it. A value that is no number (NaN) equals nothing.
    std::vector<std::pair<double, int>> values;
    for (int r = 1; r < rowCount(); ++r) {
        const QString text = textMatrix(r, column).trimmed();
        if (text.isEmpty())
            continue;
        const double number = cNumber(text);
        if (!std::isnan(number))
            values.emplace_back(number, r);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; });
    int found = 0;
    for (size_t i = 0; i + 1 < values.size();) {
        size_t end = i + 1;
        while (end < values.size() && values[end].first == values[i].first)
            ++end;
        // Rows of equal values stay in row order: the group's first two rows are its pair.
        if (end - i >= 2 && (!found || values[i].second < firstRow)) {
            firstRow = values[i].second;
            secondRow = values[i + 1].second;
            found = 1;
        }
        i = end;
    }
    QApplication::restoreOverrideCursor();
    return found;
}

// ------------------------------------------------ layout

void CEditGrid::setEqualColumnWidths(int totalWidth)
{
    if (columnCount() < 1)
        return;
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, std::max(totalWidth / columnCount(), contentWidth(c)));
}

int CEditGrid::contentWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    const QFontMetrics cellFont(font());
    const QFontMetrics headingFont(horizontalHeader()->font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 6;
    int width = 0;
    if (const QTableWidgetItem* heading = horizontalHeaderItem(column))
        for (const QString& line : heading->text().split(QLatin1Char('\n')))
            width = std::max(width, headingFont.horizontalAdvance(line));
    const QString format = columnFormat(column);
    if (!format.isEmpty() && !isTextFormat(format)) {
        // A value of the format's width, written in its widest digits, with a sign.
        const int characters = std::max(formatFieldWidth(format), formatCellValue(format, -1.0).size());
        width = std::max(width, cellFont.horizontalAdvance(QString(characters, QLatin1Char('0'))));
    }
    for (int r = fixedRows_; r < std::min(rowCount(), fixedRows_ + 200); ++r)
        width = std::max(width, cellFont.horizontalAdvance(textMatrix(r, column)));
    return width + margin;
}

void CEditGrid::fitColumnWidths()
{
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 8);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, std::max(columnWidth(c), contentWidth(c)));
}

void CEditGrid::showEvent(QShowEvent* event)
{
    fitColumnWidths();
    QTableWidget::showEvent(event);
}

void CEditGrid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitColumnWidths();
}

float CEditGrid::fontWidthMultiplier() const
{
    return fontWidthMultiplierFor(logicalDpiX());
}

float CEditGrid::fontWidthMultiplierFor(int dpi)
{
    if (dpi < 120)
        return 1.0f;
    const bool large = dpi >= 144;
    std::string text;
    if (findLanguageText(large ? "LargeFontWidthMultiplier" : "MediumFontWidthMultiplier", text)) {
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (end != text.c_str())
            return static_cast<float>(value);
    }
    return large ? 1.40f : 1.15f;
}

// ------------------------------------------------ paste

bool CEditGrid::isPastableNumber(const std::string& text)
{
    double value = 0;
    return readPastedNumber(text.data(), text.size(), value);
}

void CEditGrid::paste()
{
    pasteText(QApplication::clipboard()->text().toStdString());
}

void CEditGrid::pasteText(const std::string& clipboard)
{
    // Lines at line feeds (a final one adds no line); a carriage return before it is dropped.
    // The values are kept as places in the text (first and one past last character): line j
    // holds values lineStarts[j] to lineStarts[j + 1] - 1.
    std::vector<std::pair<size_t, size_t>> values;
    std::vector<size_t> lineStarts;
    size_t pos = 0;
    while (pos < clipboard.size()) {
        const size_t eol = clipboard.find('\n', pos);
        size_t lineEnd = eol == std::string::npos ? clipboard.size() : eol;
        if (lineEnd > pos && clipboard[lineEnd - 1] == '\r')
            --lineEnd;
        lineStarts.push_back(values.size());
        size_t start = pos;
        for (;;) {
            const size_t tab = clipboard.find('\t', start);
            if (tab == std::string::npos || tab >= lineEnd) {
                values.emplace_back(start, lineEnd);
                break;
            }
            values.emplace_back(start, tab);
            start = tab + 1;
        }
        if (eol == std::string::npos)
            break;
        pos = eol + 1;
    }
    lineStarts.push_back(values.size());
    const int count = static_cast<int>(lineStarts.size()) - 1;
    auto lineSize = [&lineStarts](int j) { return static_cast<int>(lineStarts[j + 1] - lineStarts[j]); };
    auto value = [&](int j, int k) { return values[lineStarts[j] + static_cast<size_t>(k)]; };
    const int n = count == 0 ? 0 : lineSize(0);
    int usable = columnCount() - fixedCols_;
    if (options.pasteColumnLimit > 0)
        usable = std::min(usable, options.pasteColumnLimit);
    if (!column1Editable)
        usable = 1;

    if (count > rowCount() - 1 && growHook_)
        growHook_->growTableForPaste(*this, clipboard);

    struct Failure {
        const char* key;
        const char* fallback;
        int a, b;
    };
    std::vector<Failure> failures;
    if (count >= 2 && n > usable)
        failures.push_back({"ErPasteTooManyCols",
                            "Unable to paste data from clipboard - reason: too many columns to be pasted.", n, usable});
    if (count >= 2 && n < usable)
        failures.push_back({"ErPasteTooFewCols",
                            "Unable to paste data from clipboard - reason: too few columns to be pasted.", n, usable});
    // Every line must have as many values as the first, or values would land in wrong columns.
    for (int j = 0; j < count; ++j) {
        int k = lineSize(j);
        if (k > n) {
            failures.push_back({"ErPasteTooManyCols",
                                "Unable to paste data from clipboard - reason: too many columns to be pasted.", k, n});
            break;
        }
        if (k < n) {
            failures.push_back({"ErPasteTooFewCols",
                                "Unable to paste data from clipboard - reason: too few columns to be pasted.", k, n});
            break;
        }
    }
    if (count > rowCount() - 1)
        failures.push_back({"ErPasteTooManyRows",
                            "Unable to paste data from clipboard - reason: too many rows to be pasted.", count,
                            rowCount() - 1});
    // Room to the right of the current cell: the usable columns start after the fixed ones.
    const int room = fixedCols_ + usable - col();
    if (count == 1 && n > room)
        failures.push_back({"ErPasteTooMuchData",
                            "Unable to paste data from clipboard - reason: too many columns to be pasted beyond current "
                            "position.",
                            n, room});
    if (count > rowCount() - row())
        failures.push_back({"ErPasteTooMuchData",
                            "Unable to paste data from clipboard - reason: too many rows to be pasted beyond current "
                            "position.",
                            count, rowCount() - row()});
    if (count == 0 || row() < 0 || col() < 0)
        return;
    if (!failures.empty()) {
        const Failure& f = failures.back();
        std::string text;
        if (findLanguageText(f.key, text))
            showMessage(formatText(text, f.a, f.b));
        else
            showMessage(f.fallback);
        return;
    }

    const int r0 = row(), c0 = col();
    // Every value must be a number written with a decimal point, or nothing is pasted: a comma
    // decimal or a word would otherwise become a wrong number without a word said. A blank
    // value (NaN here) leaves its cell empty, as an empty edit does.
    std::vector<double> numbers(static_cast<size_t>(count) * static_cast<size_t>(n));
    for (int j = 0; j < count; ++j) {
        for (int k = 0; k < n; ++k) {
            const auto [begin, end] = trimmedPart(clipboard, value(j, k).first, value(j, k).second);
            double& number = numbers[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(k)];
            if (begin == end) {
                number = std::nan("");
                continue;
            }
            if (readPastedNumber(clipboard.data() + begin, end - begin, number))
                continue;
            const int cellRow = count == 1 ? r0 : r0 + j;
            const int cellCol = count == 1 ? c0 + k : fixedCols_ + k;
            std::string text;
            if (!findLanguageText("ErPasteNotANumber", text))
                text = "Unable to paste data from clipboard - reason: row %d, column %d holds '%s', which is not a "
                       "number written with a decimal point.";
            showMessage(formatText(text, cellRow, cellCol + 1, shownText(clipboard.substr(begin, end - begin))));
            return;
        }
    }

    // Each column's format is made ready once; a text column takes the numbers as "%7.4f".
    std::vector<std::unique_ptr<PreparedCellFormat>> formats(static_cast<size_t>(std::max(columnCount(), 0)));
    auto formatted = [this, &formats, &numbers, n](int column, int j, int k) {
        const double number = numbers[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(k)];
        if (std::isnan(number))
            return QString();
        if (column < 0 || column >= static_cast<int>(formats.size()))
            return formatCellValue(QString(), number);
        std::unique_ptr<PreparedCellFormat>& format = formats[static_cast<size_t>(column)];
        if (!format) {
            std::string text = column < static_cast<int>(columnFormats.size()) ? columnFormats[column] : std::string();
            if (text.find("%s") != std::string::npos)
                text = "%7.4f";
            format = std::make_unique<PreparedCellFormat>(text.empty() ? std::string("%f") : text);
        }
        return format->text(number);
    };
    if (count == 1) {
        // The first value goes to the editor over the current cell, the rest to the cells after it.
        if (!editor_->isVisible())
            openEditor(QString());
        editor_->setText(trimmedLeft(formatted(c0, 0, 0)));
        for (int k = 1; k < n; ++k)
            setTextMatrix(r0, c0 + k, formatted(c0 + k, 0, k));
        return;
    }
    // The cells are written without a change signal each (a heading row keeps its own path,
    // which updates the header).
    std::unique_ptr<QuietCellWrite> quiet;
    if (r0 >= fixedRows_)
        quiet = std::make_unique<QuietCellWrite>(*this, r0, fixedCols_, r0 + count - 1, fixedCols_ + n - 1);
    for (int j = 0; j < count; ++j) {
        for (int k = 0; k < n; ++k) {
            const int c = fixedCols_ + k;
            const QString text = formatted(c, j, k);
            setTextMatrix(r0 + j, c, text);
            if (j == 0 && c == c0 && editor_->isVisible() && editRow_ == r0 && editCol_ == c0)
                editor_->setText(trimmedLeft(text));
        }
    }
}
