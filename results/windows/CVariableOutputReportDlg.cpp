/*
 * Shows output variables of one event as a table and lets the user choose, graph and edit them
 * through three dialogs. The window keeps the variables in one list; fillGrid sets up the table
 * from it, and the model passes the table's cells to the view when Qt asks for them. Choosing and
 * editing both change the list and therefore end in fillGrid. For copying, the view only signals
 * the key press, and the window turns the selected block into text for the clipboard.
 */
#include "results/windows/CVariableOutputReportDlg.h"
#include "results/PlayPrevNode.h"

#include "calc/CaDataNode.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "results/PlaybackManager.h"
#include "results/VariableValues.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/CVariableOutputEditDlg.h"
#include "results/windows/CVariableOutputGraphDlg.h"
#include "results/windows/QtText.h"
#include "results/windows/ResultWindowHost.h"
#include "foundation/widgets/ControlIds.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// The table counts its header as a row, the view does not, hence the 1 taken off. A valid parent
// means a cell, and cells have no children here, so it gets 0.
int VariableOutputModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.rowCount() - 1;
}

int VariableOutputModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant VariableOutputModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The view's row 0 is the table's row 1, as row 0 holds the titles that headerData returns.
    if (role == Qt::DisplayRole)
        return qtText(table_.cell(index.row() + 1, index.column()));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

QVariant VariableOutputModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return qtText(table_.cell(0, section));
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void VariableOutputView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C is tested by itself as well, so it works even where the platform's copy shortcut is
    // another key. Accepting and returning keeps the base class from doing its own copy.
    if (event->matches(QKeySequence::Copy) ||
        ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_C)) {
        Q_EMIT copyRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

CVariableOutputReportDlg::CVariableOutputReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event,
                                                   ResultWindowPlace place, const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, restoring), host_(host), event_(event)
{
    // The base's stretch gives way to the table.
    if (body()->count() > 0) {
        // takeAt hands the item over to the caller, so it has to be deleted here. Only a spacer is
        // removed; any other last item stays.
        QLayoutItem* last = body()->itemAt(body()->count() - 1);
        if (last && last->spacerItem())
            delete body()->takeAt(body()->count() - 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* select = withControlId(new QPushButton(qtText(languageText("VarSelectBtn"))), IDC_SELECT);
    auto* graph = withControlId(new QPushButton(qtText(languageText("GraphBtn"))), IDC_GRAPH);
    auto* edit = withControlId(new QPushButton(qtText(languageText("EditBtn"))), IDC_EDIT);
    for (QPushButton* b : {select, graph, edit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    body()->addLayout(buttons);
    view_ = withControlId(new VariableOutputView(this), IDC_GRID);
    view_->setAccessibleName(qtText(languageText("VariableOutput")));
    // The model reads table_ through a reference. table_ is declared before model_, so it is
    // destroyed after it; keep that order in the class.
    model_ = std::make_unique<VariableOutputModel>(table_);
    view_->setModel(model_.get());
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setDefaultSectionSize(fontMetrics().averageCharWidth() * 16);
    body()->addWidget(view_, 1);
    connect(select, &QPushButton::clicked, this, [this] { onSelect(); });
    connect(graph, &QPushButton::clicked, this, [this] { onGraph(); });
    connect(edit, &QPushButton::clicked, this, [this] { onEdit(); });
    connect(view_, &VariableOutputView::copyRequested, this, [this] { copySelectionToClipboard(); });

    selection_ = std::make_unique<CPlVariableSelectionDlg>(CPlVariableSelectionDlg::Mode::Window, event_, this);
    selection_->profilePath = host_.profilePath();
    // Lets the selection dialog mark the case as modified; onSelect itself does not do so.
    selection_->markModified = [this] { host_.markCaseModified(); };
    if (event_) {
        variables_ = event_->variableList;
        const Configuration* settings = theConfiguration();
        // With this setting the key-results variables replace the event's saved choice in the
        // window. The event's own list stays as it is until a selection is accepted.
        if (settings && settings->copyKeyResultsToVariableOutput) {
            // The key-results variables of the event's vehicles, then its humans: 20 objects at most.
            variables_.removeAll();
            int objects = 0;
            // The limit counts objects, not variables, and is shared: 15 vehicles leave room for 5
            // humans. A null node is not counted, but one without a variable list is.
            auto take = [&](CaDataNode* node) {
                if (objects >= 20 || !node)
                    return;
                ++objects;
                if (const PlVariableList* list = node->variableList())
                    for (const PlVariableElement& e : list->elements())
                        variables_.appendElement(e);
            };
            for (int32_t i = 0; i < event_->vehicleData.count(); ++i)
                take(event_->vehicleData.dataAt(i));
            for (int32_t i = 0; i < event_->humanData.count(); ++i)
                take(event_->humanData.dataAt(i));
        }
    }
    // Set after the list is final, so the selection dialog starts from what the window shows.
    selection_->windowList = variables_;
    const QFontMetrics metrics(font());
    // The default size is for a new window, or for a restored one whose node has no positive
    // width.
    if (!restoring || node.width <= 0)
        resize(metrics.averageCharWidth() * 100, metrics.height() * 30);
    fillGrid();
}

// Defined here because the header only forward-declares the selection dialog, and its unique_ptr
// needs the complete type to delete it.
CVariableOutputReportDlg::~CVariableOutputReportDlg() = default;

void CVariableOutputReportDlg::fillGrid()
{
    PlaybackManager* manager = host_.playbackManager();
    const float interval = manager ? manager->playbackInterval() : 0.0f;
    // The table is set up before the model's reset, since the reset makes the view ask for the row
    // and column counts again. Without a playback manager the interval passed is 0.
    table_.setup(event_, variables_, interval);
    model_->reset();
    view_->horizontalHeader()->setMinimumHeight(view_->fontMetrics().height() * 4 + 8);
}

std::string CVariableOutputReportDlg::selectionText() const
{
    const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    QModelIndex current = view_->currentIndex();
    if (selected.isEmpty() && !current.isValid())
        return std::string();
    // The block is the smallest rectangle around the current cell and all selected ones. With the
    // current cell at row 2, column 1 and a selection reaching row 4, column 3, it spans rows 2 to
    // 4 and columns 1 to 3.
    int top = current.isValid() ? current.row() : selected.first().row();
    int bottom = top, left = current.isValid() ? current.column() : selected.first().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // Back to the table's numbering, where the header is row 0: the view's rows 2 to 4 are passed
    // as 3 to 5.
    return table_.copyText(top + 1, bottom + 1, left, right);
}

void CVariableOutputReportDlg::copySelectionToClipboard()
{
    const std::string text = selectionText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        showMessage("Unable to access clipboard.", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    clipboard->setText(qtText(text));
}

void CVariableOutputReportDlg::onSelect()
{
    // A last object of 0 means none is remembered yet, so the host's selected object is used. The
    // remembered object and group change only when the dialog is accepted.
    selection_->currentObject = lastObject_ ? lastObject_ : host_.selectedObjectId();
    selection_->currentGroup = lastGroup_;
    if (selection_->exec() != QDialog::Accepted)
        return;
    variables_ = selection_->windowList;
    lastObject_ = selection_->currentObject;
    lastGroup_ = selection_->currentGroup;
    // The event keeps the choice, so the window shows it again when the case is opened.
    if (event_)
        event_->variableList = variables_;
    fillGrid();
}

void CVariableOutputReportDlg::onGraph()
{
    // The graph refers to variables_ itself, not to a copy; exec returns only once the dialog is
    // closed, so the list outlives its use.
    CVariableOutputGraphDlg graph(variables_, event_, host_.playbackManager() ? host_.playbackManager()->playbackInterval()
                                                                             : 0.0f,
                                  this);
    graph.exec();
}

void CVariableOutputReportDlg::onEdit()
{
    // The editor keeps a reference to this list, so it needs a name and must be declared before
    // the editor.
    const PlVariableList editable = varout::editableVariables(variables_);
    if (editable.isEmpty()) {
        showMessageKey("ErPlNoEditableVOItems", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    PlaybackManager* manager = host_.playbackManager();
    CVariableOutputEditDlg editor(editable, manager ? manager->playbackInterval() : 0.0f, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Matched by name and object, because positions can differ: if the second of three variables
    // cannot be edited, the editor's second is the window's third. There is no break, so window
    // entries with the same name and object all take the edited values.
    for (PlVariableElement& element : variables_.elements())
        for (const PlVariableElement& edited : editor.edited().elements())
            if (varout::displayName(element) == varout::displayName(edited) && element.object == edited.object)
                element = edited;
    host_.markCaseModified();
    fillGrid();
}

// The new window's pointer is not kept here, and the result is true whatever the event; with a
// null event the window starts with an empty variable list.
bool makeVariableOutputWindow(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                              const std::string& title, bool restoring)
{
    new CVariableOutputReportDlg(host, node, event, place, title, restoring);
    return true;
}
