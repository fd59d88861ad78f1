/*
 * Shows output variables as an editable grid over time and turns the cells back into variables on
 * OK. The constructor works out the row times once; filling and reading both index that list, so a
 * value goes back to the time it was taken from. onOk checks the whole grid before it builds its
 * result, which goes into a separate list for the caller to fetch after the dialog was accepted.
 */
#include "results/windows/CVariableOutputEditDlg.h"

#include "calc/CalcNode.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "results/VariableValues.h"
#include "results/windows/QtText.h"

#include <QVBoxLayout>
#include <algorithm>

// The variables are held by reference and read again in onOk, so the caller's list must outlive
// the dialog.
CVariableOutputEditDlg::CVariableOutputEditDlg(const PlVariableList& variables, float interval, QWidget* parent)
    : CQelDialog(parent), variables_(variables)
{
    withControlId(this, IDD);
    // The first variable that has an event sets the end time for all rows; if none has one, the
    // end is 0.
    for (const PlVariableElement& e : variables_.elements())
        if (e.event) {
            event_ = e.event;
            break;
        }
    const float end = event_ ? event_->getEndTime() : 0.0f;
    rows_ = varout::editorRows(end, interval);
    auto* layout = new QVBoxLayout(this);
    grid_ = withControlId(new CEditGrid(this), IDC_GRID);
    grid_->columnFormats.push_back("%s");
    for (const PlVariableElement& e : variables_.elements())
        grid_->columnFormats.push_back(varout::valueFormat(e));
    grid_->setCols(variables_.count() + 1);
    grid_->setRows(rows_.gridRows);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->options.readOnlyColumns.insert(0);
    setWindowTitle(qtText(languageText("CaVarEditTitle") + " : " + (event_ ? event_->getName() : std::string())));
    const varout::TimeDisplay time = varout::timeDisplay();
    grid_->setTextMatrix(0, 0, "Time");
    for (int32_t i = 0; i < variables_.count(); ++i) {
        const PlVariableElement& e = variables_.at(i);
        grid_->setTextMatrix(0, i + 1, varout::displayName(e) + " (" + varout::unitName(e) + ")");
    }
    // Row j stands for times[j - 1] and column i + 1 for variable i: row 3, column 2 shows
    // variable 1 at times[2].
    for (int j = 1; j <= rows_.dataRows; ++j) {
        const float t = rows_.times[size_t(j - 1)];
        // Only the label is held to the end time: with an end of 0.95, a row time of 1.0 would be
        // labelled 0.95 while valueAt still gets 1.0.
        grid_->setTextMatrix(j, 0, formatText(time.format, std::min(t, end)));
        for (int32_t i = 0; i < variables_.count(); ++i) {
            const PlVariableElement& e = variables_.at(i);
            grid_->setTextMatrix(j, i + 1, varout::NumberFormat(varout::valueFormat(e))(
                                               varout::convert(e, e.valueAt(t), 1)));
        }
    }
    grid_->fitColumnWidths();
    layout->addWidget(grid_, 1);
    layout->addWidget(makeOkCancel());
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 90, metrics.height() * 24);
}

bool CVariableOutputEditDlg::onOk()
{
    // An edit still open in a cell is ended first, because the loops below read the grid's text.
    grid_->endEdit();
    // Every cell is read first: a refused one changes nothing.
    std::vector<std::vector<float>> values(size_t(variables_.count()));
    for (int32_t i = 0; i < variables_.count(); ++i) {
        for (int j = 1; j <= rows_.dataRows; ++j) {
            const std::string text = grid_->textMatrix(j, i + 1).toStdString();
            float v = 0.0f;
            if (!varout::parseEditorCell(text, v)) {
                showMessage(formatText(languageText("ErVarOutCellNotANumber"), j, i + 1, text), MsgButtons::Ok,
                            MsgIcon::Error);
                grid_->setRowCol(j, i + 1);
                grid_->setFocus();
                return false;
            }
            // The last argument 0 reverses the conversion made with 1 when the grid was filled.
            values[size_t(i)].push_back(varout::convert(variables_.at(i), v, 0));
        }
    }
    // Emptied first, so that another run would not append a second set.
    edited_.removeAll();
    for (int32_t i = 0; i < variables_.count(); ++i) {
        PlVariableElement element = variables_.at(i);
        for (int j = 1; j <= rows_.dataRows; ++j)
            element.setValueAt(rows_.times[size_t(j - 1)], values[size_t(i)][size_t(j - 1)]);
        edited_.appendElement(element);
    }
    return true;
}
