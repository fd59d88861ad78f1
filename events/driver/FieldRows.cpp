/*
 * Builds grid rows for numeric entries and moves their values between program units and display
 * units. add creates the widgets and returns the index the other methods take. show converts to
 * display units and writes text and slider; read and readNumbers take the text back, through the
 * checks in WheelRules, and convert it to program units. A row keeps its key, not its entry, so
 * the entry is looked up again at each use, and a key without one falls back to the plain number.
 */
#include "events/driver/FieldRows.h"

#include "events/driver/WheelRules.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const ResourceNode* rowEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

// The label goes into the given column, the slider into the next and the edit into the one after.
// The edit keeps column + 2 even without a slider, so a second row on the same line has to start
// at least three columns further on.
int FieldRows::add(QGridLayout* grid, int line, const std::string& key, int editId, bool withSlider, int column,
                   const QString& prefix)
{
    Row row;
    row.key = key;
    row.prefix = prefix;
    row.label = new QLabel;
    // The caption is there from the start, so the window is laid out at its final size.
    const ResourceNode* captionEntry = rowEntry(key);
    QString caption = captionEntry ? fieldCaption(*captionEntry) : QString::fromStdString(key) + QStringLiteral(" :");
    if (!prefix.isEmpty())
        caption = prefix + QLatin1Char(' ') + caption;
    row.label->setText(caption);
    row.edit = withControlId(new QLineEdit, editId);
    row.edit->setMinimumWidth(row.edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000")));
    grid->addWidget(row.label, line, column);
    if (withSlider) {
        row.slider = new CQelSlider;
        row.slider->setOrientation(Qt::Horizontal);
        row.slider->setMinimumWidth(80);
        grid->addWidget(row.slider, line, column + 1);
        if (const ResourceNode* entry = rowEntry(key))
            row.slider->attachEdit(row.edit, sliderScaleForField(*entry), fieldFormat(*entry));
    }
    grid->addWidget(row.edit, line, column + 2);
    row.label->setBuddy(row.edit);
    rows_.push_back(row);
    return count() - 1;
}

void FieldRows::show(int index, float programValue)
{
    Row& row = rows_.at(index);
    const ResourceNode* entry = rowEntry(row.key);
    if (!entry) {
        row.edit->setText(QString::number(programValue));
        return;
    }
    // The caption takes its mnemonic once the page sits in its window.
    if (!row.mnemonic) {
        row.mnemonic = true;
        connectCaption(row.label, row.edit);
    }
    const double display = entry->convert(programValue, 1);
    if (row.slider) {
        // The old guard is put back instead of 0, so a call made while the guard is already set
        // leaves it set for its caller. setupFieldSlider runs after that, on the display value
        // computed above.
        const int guard = sliderEditGuard;
        sliderEditGuard = 1;  // the text written below does not move the slider set up here
        row.edit->setText(fieldText(*entry, programValue).trimmed());
        sliderEditGuard = guard;
        setupFieldSlider(*entry, row.slider, display);
    } else {
        row.edit->setText(fieldText(*entry, programValue).trimmed());
    }
}

bool FieldRows::read(std::vector<float>& programValues, int* failedRow) const
{
    std::vector<std::string> keys, texts, names;
    for (const Row& row : rows_) {
        keys.push_back(row.key);
        texts.push_back(row.edit->text().toStdString());
        names.push_back(plainCaption(row.label->text()).toStdString());
    }
    // The check shows its own message, so a failure only has to move the focus. programValues is
    // left untouched until all rows have passed.
    const driver::FieldRowResult result = driver::checkFieldRows(keys, texts, names);
    if (failedRow)
        *failedRow = result.failedRow;
    if (!result.ok()) {
        focusRow(result.failedRow);
        return false;
    }
    programValues.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ResourceNode* entry = rowEntry(rows_[i].key);
        const float display = static_cast<float>(result.values[i]);
        programValues[i] = entry ? entry->convert(display, 0) : display;
    }
    return true;
}

// Stops at the first text that is no number. By then programValues has been resized and the rows
// before it written, so use the vector only after true.
bool FieldRows::readNumbers(std::vector<float>& programValues) const
{
    programValues.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        double value = 0;
        if (!driver::readFieldNumber(rows_[i].edit->text().toStdString(), value)) {
            // The same message as a full check: only this row's text is looked at.
            driver::checkFieldRows({rows_[i].key}, {rows_[i].edit->text().toStdString()},
                                   {plainCaption(rows_[i].label->text()).toStdString()});
            focusRow(static_cast<int>(i));
            return false;
        }
        const ResourceNode* entry = rowEntry(rows_[i].key);
        programValues[i] = entry ? entry->convert(static_cast<float>(value), 0) : static_cast<float>(value);
    }
    return true;
}

void FieldRows::setRowEnabled(int index, bool enabled)
{
    const Row& row = rows_.at(index);
    row.label->setEnabled(enabled);
    row.edit->setEnabled(enabled);
    if (row.slider)
        row.slider->setEnabled(enabled);
}

void FieldRows::focusRow(int index) const
{
    // An index out of range is ignored here, whereas show and setRowEnabled go through at(), which
    // throws.
    if (index < 0 || index >= count())
        return;
    QLineEdit* edit = rows_[index].edit;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
