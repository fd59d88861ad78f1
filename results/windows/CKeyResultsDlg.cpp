/*
 * Shows the results of one vehicle or human of an event as a two-column table in a small tool
 * window. buildTable lays out the rows from the variable list and notes each variable's row;
 * updateValues then finds the output step at the playback time and puts the values into those
 * rows. A reconstruction has no steps: its rows come from flags and its values from one record.
 * The installer at the end registers a factory that makes and places these windows, and the
 * calculation data reaches them through a handle that survives the window.
 */
#include "results/windows/CKeyResultsDlg.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PlVariableList.h"
#include "calc/records/ResultRecords.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/WindowFit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"
#include "results/KeyResultsRules.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultsHost.h"
#include "results/windows/QtText.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <cstdio>
#include <cstring>

// Hooks set from outside; both are tested before use, so an empty one switches its feature off.
std::function<bool(QWidget*, CalcNode&, int32_t, PlVariableList&)> CKeyResultsDlg::selectVariables;
std::function<void(bool)> CKeyResultsDlg::keyResultsShown;
// Shared by all these windows: while a variable selection is open over one of them, updateValues
// returns at once in each.
bool CKeyResultsDlg::selectionInProgress_ = false;

namespace {

// Gives "text (unit)". A null entry gives an empty string, and an entry without a unit keeps the
// brackets empty.
std::string keyResultsEntryText(const ResourceNode* entry)
{
    if (!entry)
        return std::string();
    return entry->text + " (" + entry->unitName().value_or(std::string()) + ")";
}

}  // namespace

// The Result cell of a variable. Playback sets its value at every step, often faster than the
// screen is drawn: the text is written from the value and the variable's format only when
// something reads it (the table painting the cell, a copy), and only once per value.
class KeyResultValueItem : public QTableWidgetItem {
public:
    // The type number differs from that of the plain items setCell makes, so the two kinds of cell
    // can be told apart.
    KeyResultValueItem() : QTableWidgetItem(QTableWidgetItem::UserType + 1)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Takes the value shown with the printf format (without its "%"); true when the text changes.
    bool setValue(float value, const std::string* format)
    {
        // The bits are compared, not the numbers. A NaN is unequal to itself and would otherwise
        // count as a change at every step, while 0.0 and -0.0 are equal as numbers but print
        // differently.
        bool changed = !hasValue_ || std::memcmp(&value, &value_, sizeof value) != 0;
        // A language entry's format is written once, when the entry is read: it is compared
        // only when the variable's entry is another.
        if (format != formatSource_) {
            formatSource_ = format;
            // A null format means plain "f", so the value is written with "%f".
            const std::string& wanted = format ? *format : kDefaultFormat;
            if (wanted != format_) {
                setFormat(wanted);
                changed = true;
            }
        }
        if (!changed)
            return false;
        value_ = value;
        hasValue_ = true;
        // Only marks the text as out of date; data() writes it when it is next asked for.
        written_ = false;
        return true;
    }

    // Display and edit text come from the value once one is set; other roles, such as the
    // alignment, are left to the base class. The text is cached in mutable members because the
    // function is const.
    QVariant data(int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && hasValue_) {
            if (!written_) {
                text_ = valueText();
                written_ = true;
            }
            return text_;
        }
        return QTableWidgetItem::data(role);
    }

    void setData(int role, const QVariant& value) override
    {
        // A text set from outside replaces the value.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            hasValue_ = false;
        QTableWidgetItem::setData(role, value);
    }

private:
    // The stored format lacks its percent sign: "10.2f" becomes "%10.2f". direct_ is worked out
    // here once, so valueText need not check the format for each value.
    void setFormat(const std::string& format)
    {
        format_ = format;
        printfFormat_ = "%" + format;
        direct_ = formatMatches(printfFormat_, {format_detail::ArgClass::Floating});
    }

    // What formatText writes for the value; a format of one floating conversion goes to
    // snprintf straight, without formatText's checks and copies.
    QString valueText() const
    {
        if (direct_) {
            char small[128];
            const int n = std::snprintf(small, sizeof small, printfFormat_.c_str(), double(value_));
            // snprintf returns the length without the closing zero, so n must stay below 128. The
            // largest float in "%f" takes 46 characters and fits; a format such as "%200.2f" does
            // not and is left to formatText, as is a failed conversion.
            if (n >= 0 && n < int(sizeof small))
                return QString::fromUtf8(small, n);
        }
        return qtText(formatText(printfFormat_, value_));
    }

    static const std::string kDefaultFormat;
    float value_ = 0.0f;
    bool hasValue_ = false;
    // Null here goes with the default format below. A first value without a format therefore finds
    // nothing to change and uses "%f" as it stands.
    const std::string* formatSource_ = nullptr;
    std::string format_ = kDefaultFormat;
    std::string printfFormat_ = "%" + kDefaultFormat;
    bool direct_ = true;
    mutable bool written_ = false;
    mutable QString text_;
};

const std::string KeyResultValueItem::kDefaultFormat = "f";

// The event's manager supplies the name for the node's id; an event without a manager falls back
// on the node's own name.
std::string CKeyResultsDlg::keyResultsObjectName() const
{
    return event_.manager() ? event_.manager()->getObjectName(node_.id()) : node_.getName();
}

CKeyResultsDlg::CKeyResultsDlg(CalcNode& event, CaDataNode& node, bool vehicle, float time, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint), event_(event), node_(node),
      vehicle_(vehicle), time_(time)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setObjectName(QStringLiteral("KeyResults%1").arg(node.id()));
    // Closing must not delete the object, because its handle owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    select_ = new QPushButton(qtText(languageText("VarSelectBtn")), this);
    select_->setObjectName(QStringLiteral("SelectVariable"));
    // With auto-default on, Enter would press the focused button. Off, the key goes on to
    // keyPressEvent, which swallows it.
    select_->setAutoDefault(false);
    connect(select_, &QPushButton::clicked, this, [this] { OnSelectVariable(); });
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("KeyResultsGrid"));
    table_->setColumnCount(2);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(true);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QFontMetrics metrics(font());
    // A reconstruction lists fewer rows: the window is lower.
    const int height = metrics.height() * 22;
    // The size follows the font. At a line height of 16 pixels the window is 352 high, and 200 for
    // a reconstruction.
    resize(metrics.averageCharWidth() * 46, isReconstruction() ? int(height * 0.57) : height);
    setWindowTitle(qtText(languageText("KeyResultsTitle") + "-" + keyResultsObjectName()));
    // The cast holds only for vehicle nodes. Starting from the node's own flags lets
    // setReconResultsSetup recognise an unchanged set.
    if (vehicle_)
        std::copy(std::begin(static_cast<CaVeDataNode&>(node_).reconSetup.flags),
                  std::end(static_cast<CaVeDataNode&>(node_).reconSetup.flags), reconFlags_);
    // At the right edge of the window it is made over.
    if (parent) {
        const QRect area = parent->geometry();
        // With the parent's right edge at 1919 and a width of 460, the window starts at x = 1420.
        // The factory places it again before showing it.
        move(area.right() - width() - 39, area.top());
    }
}

CKeyResultsDlg::~CKeyResultsDlg() = default;

bool CKeyResultsDlg::isReconstruction() const
{
    return isReconstructionMethod(event_);
}

// Keeps the pointer without owning the list and leaves the table as it is. The list must outlive
// its use here, and buildTable has to run before its variables get rows.
void CKeyResultsDlg::setVariableList(PlVariableList* list)
{
    variables_ = list;
}

// The record is not copied, so it must stay valid as long as values are filled from it. Null
// leaves the value cells unwritten.
void CKeyResultsDlg::setReconRecord(const RPT_RECON_KEY_RESULTS_DATA* record)
{
    reconRecord_ = record;
}

void CKeyResultsDlg::setReconResultsSetup(const int32_t flags[16])
{
    // The same flags would give the same rows, so the table is not rebuilt.
    if (std::equal(flags, flags + 16, reconFlags_))
        return;
    std::copy(flags, flags + 16, reconFlags_);
    // The flags choose the rows: a reconstruction's table is laid out again with their names.
    if (isReconstruction()) {
        buildTable();
        fillReconValues();
    }
}

// Creates the cell on first use and hands it to the table. Result cells of variables do not come
// through here; valueItem makes those.
void CKeyResultsDlg::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = table_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row, column, item);
    }
    // An unchanged value is not set again (every set repaints the cell).
    if (item->text() != text)
        item->setText(text);
}

// Lays out all rows again and must run after each change to the variable list or the flags. Value
// cells are not made here: updateValues adds them when it has values, so a rebuild is followed by
// an update. The scroll position is kept across the rebuild.
void CKeyResultsDlg::buildTable()
{
    const int top = table_->verticalScrollBar()->value();
    // clearContents deletes the items these pointers refer to, so they are dropped first;
    // valueItem would otherwise hand out deleted cells.
    valueItems_.clear();
    table_->clearContents();
    table_->setRowCount(0);
    if (isReconstruction()) {
        // The variables of a reconstruction are fixed by its flags, so there is nothing to select.
        select_->setEnabled(false);
        buildReconTable();
    } else {
        select_->setEnabled(true);
        std::vector<int> groups;
        if (variables_)
            for (const PlVariableElement& element : variables_->elements())
                groups.push_back(element.identity.group());
        const std::vector<KeyResultsRow> rows = keyResultsRows(groups);
        // Maps a variable's index in the list to its table row. updateValues relies on it, as
        // heading and group rows lie in between.
        variableRows_ = keyResultsVariableRows(rows);
        table_->setRowCount(int(rows.size()));
        const char* const* groupNames = vehicle_ ? getVeOutputGroupNames() : getHuOutputGroupNames();
        const int groupCount = vehicle_ ? ve_out::kGroupCount : hu_out::kGroupCount;
        QFont groupFont = table_->font();
        // Three quarters of the table's font, but at least 4 points: 9 gives 6.75. A font sized in
        // pixels reports -1 and so gets 4.
        groupFont.setPointSizeF(std::max(4.0, groupFont.pointSizeF() * 0.75));
        const int rowHeight = table_->verticalHeader()->defaultSectionSize();
        for (size_t r = 0; r < rows.size(); ++r) {
            const KeyResultsRow& row = rows[r];
            const int at = int(r);
            table_->setRowHeight(at, rowHeight);
            switch (row.kind) {
            case KeyResultsRow::Kind::Header:
                setCell(at, 0, qtText(languageText("KeyResultsVariableHeading")));
                setCell(at, 1, qtText(languageText("KeyResultsResultHeading")));
                for (int c = 0; c < 2; ++c) {
                    QFont bold = table_->font();
                    bold.setBold(true);
                    table_->item(at, c)->setFont(bold);
                    table_->item(at, c)->setBackground(palette().button());
                }
                break;
            case KeyResultsRow::Kind::Group: {
                // A group number outside the table of names shows empty brackets and does not read
                // past the array.
                const std::string name =
                    row.group >= 0 && row.group < groupCount ? languageText(groupNames[row.group]) : std::string();
                setCell(at, 0, qtText("(" + name + ")"));
                QTableWidgetItem* cell = table_->item(at, 0);
                cell->setForeground(QColor(0, 0, 255));
                cell->setFont(groupFont);
                table_->setRowHeight(at, rowHeight * 2);
                break;
            }
            case KeyResultsRow::Kind::Variable: {
                const PlVariableElement& element = variables_->at(row.variable);
                // The full name comes first, then the label's text, then nothing. The name is cut
                // before the unit is added, so a long name cannot push the unit out.
                std::string text = element.fullName.value_or(element.label ? element.label->text : std::string());
                text = text.substr(0, 140) + " (" +
                       (element.label ? element.label->unitName().value_or(std::string()) : std::string()) + ")";
                setCell(at, 0, qtText(text));
                break;
            }
            case KeyResultsRow::Kind::Empty: break;
            }
        }
    }
    layoutColumns();
    // Restored last, because the scroll range is only right once the rows exist again.
    table_->verticalScrollBar()->setValue(top);
}

void CKeyResultsDlg::buildReconTable()
{
    valueFormat_.clear();
    // One heading row and room for the 16 flags.
    table_->setRowCount(17);
    setCell(0, 0, qtText(languageText("KeyResultsVariableHeading")));
    setCell(0, 1, qtText(languageText("KeyResultsResultHeading")));
    const std::vector<int> shown = reconResultRows(reconFlags_);
    int row = 1;
    for (int index : shown) {
        const ResourceNode* entry = theResources() ? theResources()->findNode(kReconKeyResultKeys[size_t(index)]) : nullptr;
        setCell(row++, 0, qtText(keyResultsEntryText(entry)));
        // The first shown entry that has a format sets it for the whole column; fillReconValues
        // uses it for each value except the one at index 15.
        if (valueFormat_.empty() && entry)
            valueFormat_ = entry->format;
    }
}

// Walks the same list of shown rows as buildReconTable, starting below the heading. Both must use
// the same flags, or values would stand beside the wrong names.
void CKeyResultsDlg::fillReconValues()
{
    if (!reconRecord_)
        return;
    // Without a format from the entries, "%10.2f" is used, which sets 12.5 right-aligned in ten
    // characters as 12.50.
    const std::string format = "%" + (valueFormat_.empty() ? std::string("10.2f") : valueFormat_);
    int row = 1;
    for (int index : reconResultRows(reconFlags_)) {
        const float value = reconResultValue(*reconRecord_, index);
        std::string text;
        // This value is printed as a whole number without unit conversion: 3.0 gives "3".
        if (index == 15) {
            text = formatText("%d", int(value));
        } else {
            const ResourceNode* entry =
                theResources() ? theResources()->findNode(kReconKeyResultKeys[size_t(index)]) : nullptr;
            text = formatText(format, entry ? entry->convert(value, 1) : value);
        }
        setCell(row++, 1, qtText(text));
    }
}

// Shows the values at the given time; -1 keeps the time last shown, for a refresh after a rebuild.
// A reconstruction ignores the time. If the track has no step for it, the cells keep their former
// values.
void CKeyResultsDlg::updateValues(float time)
{
    if (selectionInProgress_)
        return;
    if (isReconstruction()) {
        fillReconValues();
        return;
    }
    if (time != -1.0f)
        time_ = time;
    if (!variables_ || variables_->isEmpty()) {
        layoutColumns();
        return;
    }
    const CaVeOutputTrackNode* vehicleStep = nullptr;
    const CaHuOutputTrackNode* humanStep = nullptr;
    // Declared outside the branches so that the lock lasts until the function returns. The step
    // found below points into the track, which must not change while its values are read.
    std::unique_lock<std::mutex> lock;
    if (vehicle_) {
        auto& data = static_cast<CaVeDataNode&>(node_);
        if (data.manager())
            lock = std::unique_lock<std::mutex>(data.manager()->trackLock());
        vehicleStep = data.outputTrack.findStepAtTime(time_);
        if (!vehicleStep)
            return;
    } else {
        auto& data = static_cast<CaHuDataNode&>(node_);
        if (data.manager())
            lock = std::unique_lock<std::mutex>(data.manager()->trackLock());
        humanStep = data.outputTrack.findStepAtTime(time_);
        if (!humanStep)
            return;
    }
    const Configuration* settings = theConfiguration();
    // The correction applies only to vehicles in simulation events, and only when the
    // configuration asks for it.
    const bool totalMassBasis = vehicle_ && settings && settings->totalMassDimensions == 1 && isSimulationMethod(event_);
    float offsets[3] = {0, 0, 0};
    float earthOffsets[3] = {0, 0, 0};
    if (totalMassBasis) {
        resultsHost().cgBasisOffsets(static_cast<CaVeDataNode&>(node_).getVehicleNode(), event_.gravity(), offsets);
        // The offsets are needed twice: as they are along the body axes, and turned to earth axes
        // with three values of this step. The turned copy belongs to one step, so it is worked out
        // on each update.
        std::copy(offsets, offsets + 3, earthOffsets);
        resultsHost().bodyToEarth(earthOffsets, vehicleStep->kinematic[3], vehicleStep->kinematic[4],
                                  vehicleStep->kinematic[5]);
    }
    bool changed = false;
    // Bounded by both sizes, since the list may have grown after the last buildTable. With 12
    // variables and 10 mapped rows, only the first 10 are filled.
    for (int32_t i = 0; i < variables_->count() && size_t(i) < variableRows_.size(); ++i) {
        const PlVariableElement& element = variables_->at(i);
        float value = vehicle_ ? element.valueInStep(*vehicleStep) : element.valueInHumanStep(*humanStep);
        // Group 0 takes the earth-axis offsets, the other groups the body-axis ones. The
        // correction is added before the unit conversion below, so both parts are converted
        // together.
        if (totalMassBasis)
            value += cgBasisCorrection(element.identity.v, element.identity.group() == 0 ? earthOffsets : offsets);
        const float shown = element.label ? element.label->convert(value, 1) : value;
        if (valueItem(i) && valueItems_[size_t(i)]->setValue(shown, element.displayFormat()))
            changed = true;
    }
    // The cells are written when they are drawn: the table is drawn once for all of them.
    if (changed && table_->isVisible())
        table_->viewport()->update();
    // The rows and the window's size set the columns (buildTable and resizing lay them out):
    // a new time changes neither.
}

// Makes sure the variable's value cell exists, creating it on first use, and returns false if the
// variable has no row in the table. The index must lie within variableRows_, which the loop in
// updateValues ensures.
bool CKeyResultsDlg::valueItem(int32_t variable)
{
    if (size_t(variable) < valueItems_.size() && valueItems_[size_t(variable)])
        return true;
    const int row = variableRows_[size_t(variable)];
    if (row < 0 || row >= table_->rowCount())
        return false;
    // New places are filled with null, because an earlier variable without a row may have left its
    // place unset.
    if (valueItems_.size() <= size_t(variable))
        valueItems_.resize(size_t(variable) + 1, nullptr);
    if (!valueItems_[size_t(variable)]) {
        auto* item = new KeyResultValueItem;
        // The table owns the item from here on; valueItems_ only refers to it.
        table_->setItem(row, 1, item);
        valueItems_[size_t(variable)] = item;
    }
    return true;
}

// Splits the width between the columns from the window size, the total row height and the width
// given in the language table. It must run again after the rows or the size change.
void CKeyResultsDlg::layoutColumns()
{
    const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    int content = 0;
    for (int r = 0; r < table_->rowCount(); ++r)
        content += table_->rowHeight(r);
    const QSize area = table_->viewport()->size();
    const int columnTwo = keyResultsColumnTwoWidth(languageText("KeyResultsColumnTwoWidth"));
    // The table shows its bars always: the first column takes what the second leaves.
    const KeyResultsColumns columns =
        keyResultsColumns(area.width() + 2 * scrollBarWidth, area.height(), content, scrollBarWidth, 0,
                          int(columnTwo * logicalDpiX() / 96.0));
    table_->setColumnWidth(0, columns.first);
    table_->setColumnWidth(1, columns.second);
}

void CKeyResultsDlg::setTitle(const std::string& title)
{
    setWindowTitle(qtText(title));
}

// Reports the area without the window frame, which is what moveTo sets, so a stored position comes
// back without drifting by the title bar. The base class is named because this overload hides its
// geometry().
bool CKeyResultsDlg::geometry(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    const QRect frame = QDialog::geometry();
    x = frame.x();
    y = frame.y();
    width = frame.width();
    height = frame.height();
    return true;
}

void CKeyResultsDlg::moveTo(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // At least 80 by 80, so a stored size of zero cannot make the window impossible to grasp.
    setGeometry(x, y, std::max(width, 80), std::max(height, 80));
}

void CKeyResultsDlg::setShown(bool shown)
{
    setVisible(shown);
}

// Gives the window its first place from its index among the event's windows. Without a parent it
// stays where it is.
void CKeyResultsDlg::placeAmongOthers(int index, const QWidget* keepClear)
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    QWidget* area = owner;
    if (auto* frame = qobject_cast<QMainWindow*>(owner); frame && frame->centralWidget())
        area = frame->centralWidget();
    QRect view(area->mapToGlobal(QPoint(0, 0)), area->size());
    // The part of the view on its screen: a main window larger than the screen keeps them seen.
    if (const QScreen* screen = area->screen(); screen && screen->availableGeometry().intersects(view))
        view = view.intersected(screen->availableGeometry());
    // The frame the window manager adds is not known before the window is shown: a title bar's
    // height is kept free above each window.
    const int titleBar = fontMetrics().height() + 12;
    const int gap = 8;
    // The windows line up to the left of a window at the view's right edge when there is room
    // for one of them there.
    if (keepClear && keepClear->isVisible()) {
        const QRect other = keepClear->frameGeometry();
        // With the view starting at 0, the other window at 1200 and a width of 460, 1200 - 8 - 460
        // = 732 leaves room, so the view ends at 1199. If there is no room, the full view is used.
        if (other.intersects(view) && other.left() - gap - width() >= view.left())
            view.setRight(other.left() - 1);
    }
    // QRect's right and bottom are the last pixels inside, so 1 is added to pass the edges just
    // beyond: a view 1600 wide from 0 ends at 1599 and passes 1600.
    const KeyResultsPlace place = keyResultsFirstPlace(index, width(), height() + titleBar, view.left(), view.top(),
                                                       view.right() + 1, view.bottom() + 1, gap);
    move(place.x, place.y);
    fitWindowToScreen(this);
}

// Checks the window against the rectangle around all screens and moves it only when
// keyResultsReturnPlace gives a new place, as it may for a position from a larger desktop.
void CKeyResultsDlg::ensureOnScreen()
{
    QRect screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens = screens.united(screen->geometry());
    const QRect client = QDialog::geometry();
    const auto place =
        keyResultsReturnPlace(client.x(), client.y(), client.width(), client.height(), screens.right() + 1,
                              screens.bottom() + 1);
    if (place)
        setGeometry(place->x, place->y, place->width, place->height);
}

// The list, flags or name may have changed while the window was hidden, so everything is made
// afresh. The rows must exist before updateValues, which then shows the last time used.
void CKeyResultsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    buildTable();
    setWindowTitle(qtText(languageText("KeyResultsTitle") + "-" + keyResultsObjectName()));
    ensureOnScreen();
    updateValues(-1.0f);
}

void CKeyResultsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    const QFontMetrics metrics(font());
    const int buttonHeight = metrics.height() + 10;
    const int buttonWidth = std::max(100, metrics.horizontalAdvance(select_->text()) + 24);
    // Centred at the top: a 100-pixel button in a 460-pixel window starts at x = 180.
    select_->setGeometry(w / 2 - buttonWidth / 2, 7, buttonWidth, buttonHeight);
    const int top = 7 + buttonHeight + 8;
    // The table takes the rest but leaves one pixel at the sides and the bottom, where the
    // object's colour from paintEvent shows as a border. With a height of 352 and a button of 26,
    // it starts at 41 and is 310 high.
    table_->setGeometry(1, top, w - 2, h - top - 1);
    layoutColumns();
}

void CKeyResultsDlg::closeEvent(QCloseEvent* event)
{
    // The close box hides the window and switches Show Key Results off; the object stays with
    // its calculation data.
    node_.captureKeyResultsWindowPos();
    if (keyResultsShown)
        keyResultsShown(false);
    // Ignoring the event stops Qt's own closing, so the window is hidden by hand. The position was
    // captured first, while the window was still shown.
    event->ignore();
    hide();
}

void CKeyResultsDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape and Enter do not close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key ends its handling here; QDialog would reject the dialog on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QColor CKeyResultsDlg::objectColour() const
{
    if (vehicle_) {
        const float* c = static_cast<CaVeDataNode&>(node_).getVehicleNode().vehicleInfo().headerVector;
        // The colour parts run from 0 to 1, so 0.5 becomes 127.
        return QColor(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255));
    }
    // A human's first body segment colour; a human no longer in the case paints nothing. The
    // quiet lookup: a missing human must not raise a message on every paint.
    HumanManager* humans = event_.caseHumans();
    auto* human = humans ? dynamic_cast<HumanNode*>(humans->findNode(node_.id())) : nullptr;
    if (!human)
        return QColor();
    // A human without segments is painted grey, unlike a missing one, whose invalid colour makes
    // paintEvent fill nothing.
    if (!human->segments)
        return QColor(155, 155, 155);
    const Vector3& c = human->segments[0].color;
    // Human colours are limited to 0 to 1 first, because QColor accepts only 0 to 255: 1.2 gives
    // 255.
    const auto channel = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return QColor(channel(c.x), channel(c.y), channel(c.z));
}

void CKeyResultsDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (const QColor colour = objectColour(); colour.isValid())
        painter.fillRect(rect(), colour);
    QDialog::paintEvent(event);
}

// The user works on a copy, so a cancelled selection leaves the node's list as it was. Without a
// hook or a list the button does nothing.
void CKeyResultsDlg::OnSelectVariable()
{
    if (!selectVariables || !variables_)
        return;
    // Set around the selection only, as playback may call updateValues while it is open.
    selectionInProgress_ = true;
    PlVariableList copy(*variables_);
    const bool accepted = selectVariables(this, event_, node_.id(), copy);
    selectionInProgress_ = false;
    if (!accepted)
        return;
    // The factory took variables_ from this node, so the accepted list reaches the table through
    // the node, and the rows are rebuilt before the values are filled.
    node_.copyVariablesFrom(copy);
    buildTable();
    updateValues(-1.0f);
}

// ---- the factory

namespace {

// What the calculation data owns: the dialog lives over the main window and goes with it when
// the main window goes first, so the data holds it through a guarded pointer.
class KeyResultsWindowHandle : public KeyResultsWindow {
public:
    explicit KeyResultsWindowHandle(CKeyResultsDlg* dialog) : dialog_(dialog) {}
    // The guarded pointer is null if the parent window has already deleted the dialog, and
    // deleting null does nothing. The calls below test it for the same reason and then have no
    // effect.
    ~KeyResultsWindowHandle() override { delete dialog_.data(); }
    void setVariableList(PlVariableList* list) override
    {
        if (dialog_)
            dialog_->setVariableList(list);
    }
    void setReconRecord(const RPT_RECON_KEY_RESULTS_DATA* record) override
    {
        if (dialog_)
            dialog_->setReconRecord(record);
    }
    void setReconResultsSetup(const int32_t flags[16]) override
    {
        if (dialog_)
            dialog_->setReconResultsSetup(flags);
    }
    void buildTable() override
    {
        if (dialog_)
            dialog_->buildTable();
    }
    void updateValues(float time) override
    {
        if (dialog_)
            dialog_->updateValues(time);
    }
    void setTitle(const std::string& title) override
    {
        if (dialog_)
            dialog_->setTitle(title);
    }
    bool geometry(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const override
    {
        // False when the dialog is gone; the four results are then left untouched.
        return dialog_ && dialog_->geometry(x, y, width, height);
    }
    void moveTo(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        if (dialog_)
            dialog_->moveTo(x, y, width, height);
    }
    bool exists() const override { return !dialog_.isNull(); }
    bool isShown() const override { return dialog_ && dialog_->isVisible(); }
    void setShown(bool shown) override
    {
        if (dialog_)
            dialog_->setShown(shown);
    }

private:
    QPointer<CKeyResultsDlg> dialog_;
};

}  // namespace

class KeyResultsWindowsInstaller::Factory : public KeyResultsWindowFactory {
public:
    Factory(std::function<QWidget*()> parent, std::function<QWidget*()> keepClear)
        : parent_(std::move(parent)), keepClear_(std::move(keepClear))
    {
    }
    // Makes, places and shows a window and returns the handle that owns it. The list is set before
    // show(), because showEvent builds the table from it.
    std::unique_ptr<KeyResultsWindow> create(CalcNode& event, CaDataNode& node, bool vehicle, float time) override
    {
        auto* dialog = new CKeyResultsDlg(event, node, vehicle, time, parent_ ? parent_() : nullptr);
        dialog->setVariableList(node.variableList());
        // Vehicles first, then humans, each beside the one before.
        int index = 0;
        for (int32_t i = 0; i < event.vehicleData.count(); ++i, ++index)
            if (event.vehicleData.vehicleAt(i) == &node)
                break;
        // For a human the count starts again after all vehicles: with two vehicles, the second
        // human gets index 3.
        if (!vehicle) {
            index = event.vehicleData.count();
            for (int32_t i = 0; i < event.humanData.count(); ++i, ++index)
                if (event.humanData.humanAt(i) == &node)
                    break;
        }
        dialog->placeAmongOthers(index, keepClear_ ? keepClear_() : nullptr);
        dialog->show();
        return std::make_unique<KeyResultsWindowHandle>(dialog);
    }

private:
    // Both are called for each new window, so they give the widgets as they are at that moment and
    // not when the installer was made.
    std::function<QWidget*()> parent_;
    std::function<QWidget*()> keepClear_;
};

KeyResultsWindowsInstaller::KeyResultsWindowsInstaller(std::function<QWidget*()> parent,
                                                       std::function<QWidget*()> keepClear)
    : factory_(std::make_unique<Factory>(std::move(parent), std::move(keepClear)))
{
    // The factory is registered by plain pointer and stays owned by the installer, which must live
    // as long as windows are to be created through it.
    previous_ = setKeyResultsWindowFactory(factory_.get());
}

KeyResultsWindowsInstaller::~KeyResultsWindowsInstaller()
{
    // Puts the former factory back only if this one is still registered, so a factory set later is
    // not displaced. It runs before factory_ is destroyed, so no pointer to it is left registered.
    if (keyResultsWindowFactory() == factory_.get())
        setKeyResultsWindowFactory(previous_);
}
