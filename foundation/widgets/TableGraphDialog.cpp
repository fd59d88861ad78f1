#include "foundation/widgets/TableGraphDialog.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TableGraphDialog::TableGraphDialog(const Setup& setup, QWidget* parent)
    : CQelDialog(parent), setup_(setup), copy_(setup.columnKeys)
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    const QFontMetrics metrics = fontMetrics();
    for (int id : setup_.graphIds) {
        auto* area = withControlId(new QWidget, id);
        area->setAutoFillBackground(true);
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, Qt::white);
        area->setPalette(palette);
        area->setMinimumSize(metrics.averageCharWidth() * 56, metrics.height() * 14);
        area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        left->addWidget(area, 1);
        graphs_.push_back(std::make_unique<GraphPlot>());
        graphs_.back()->smoothing = 0;
        graphs_.back()->setWindow(area);
    }
    auto* print = withControlId(new QPushButton(QStringLiteral("&Print ...")), setup_.printId);
    print->setAutoDefault(false);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(print);
    printRow->addStretch(1);
    left->addLayout(printRow);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    tableColumn_ = right;
    grid_ = withControlId(new CEditGrid, setup_.gridId);
    const int columns = static_cast<int>(setup_.columnKeys.size());
    grid_->setFixedRows(1);
    grid_->setFixedCols(setup_.fixedKeyColumn ? 1 : 0);
    grid_->setCols(columns);
    grid_->setRows(setup_.recordRows + 2);
    for (int c = 0; c < columns; ++c) {
        grid_->columnFormats.push_back(copy_.format(c));
        if (c < static_cast<int>(setup_.headings.size()))
            grid_->setTextMatrix(0, c, setup_.headings[static_cast<size_t>(c)]);
    }
    grid_->setAccessibleName(QStringLiteral("Table"));
    grid_->fitColumnWidths();
    int width = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
    for (int c = 0; c < columns; ++c)
        width += grid_->columnWidth(c);
    grid_->setMinimumWidth(width + grid_->frameWidth() * 2 + metrics.averageCharWidth() * 3);
    // Room for a dozen rows before the table scrolls.
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * (std::min(grid_->rows(), 12) + 1) +
                            grid_->frameWidth() * 2);
    right->addWidget(grid_, 1);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("&Apply")), setup_.applyId);
    applyButton->setAutoDefault(false);
    right->addWidget(applyButton);
    body->addLayout(right);
    layout->addLayout(body, 1);
    layout->addWidget(makeOkCancel());

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(print, &QPushButton::clicked, this, [this] { printGraphs(); });
}

TableGraphDialog::~TableGraphDialog() = default;

void TableGraphDialog::showRows(const TableRows& rows)
{
    const std::vector<std::vector<std::string>> texts = copy_.cellTexts(rows);
    const int columns = copy_.columns();
    // One change for the whole table, not one per cell.
    CEditGrid::QuietCellWrite quiet(*grid_, 1, 0, grid_->rows() - 1, columns - 1);
    for (int r = 1; r < grid_->rows(); ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t i = static_cast<size_t>(r - 1);
            grid_->setTextMatrix(r, c, i < texts.size() && c < static_cast<int>(texts[i].size())
                                           ? texts[i][static_cast<size_t>(c)]
                                           : std::string());
        }
    shown_.assign(static_cast<size_t>(grid_->rows()), std::vector<QString>(static_cast<size_t>(columns)));
    for (int r = 1; r < grid_->rows(); ++r)
        for (int c = 0; c < columns; ++c)
            shown_[static_cast<size_t>(r)][static_cast<size_t>(c)] = grid_->textMatrix(r, c);
}

bool TableGraphDialog::tableAsShown() const
{
    if (static_cast<int>(shown_.size()) != grid_->rows())
        return false;
    for (int r = 1; r < grid_->rows(); ++r)
        for (int c = 0; c < copy_.columns(); ++c)
            if (grid_->textMatrix(r, c) != shown_[static_cast<size_t>(r)][static_cast<size_t>(c)])
                return false;
    return true;
}

bool TableGraphDialog::checkAndStore()
{
    grid_->commitEdit();
    if (setup_.keepUnchangedTable && tableAsShown())
        return true;
    const int lastRow = grid_->rows() - 1;
    const GridCellText cells = cellTextOf(*grid_);
    const TableFault fault =
        copy_.check(cells, {setup_.duplicateKeys && !setup_.fixedKeyColumn, lastRow, setup_.checkedColumns});
    if (fault.kind != TableFault::None) {
        if (fault.kind == TableFault::CellRange)
            grid_->setRowCol(fault.row, fault.column);
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const TableRows rows = copy_.sortedRows(cells, lastRow);
    if (static_cast<int>(rows.size()) > setup_.recordRows) {
        showMessage(formatText(languageText("ErTableRowsMax"), setup_.recordRows), MsgButtons::Ok, MsgIcon::Error);
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!checkBeforeStore())
        return false;
    showRows(rows);
    storeRows(rows);
    return true;
}

bool TableGraphDialog::apply()
{
    if (!checkAndStore())
        return false;
    for (auto& g : graphs_)
        g->clear();
    setUpGraphs();
    for (auto& g : graphs_)
        if (g->window())
            g->window()->update();
    return true;
}

bool TableGraphDialog::onOk()
{
    return checkAndStore();
}

void TableGraphDialog::printGraphs()
{
    for (auto& g : graphs_)
        g->print();
}
