/*
 * Builds and runs the caption, slider and edit box rows of the brake dialogs. add creates the
 * widgets, load fills them from the bound floats through show, and store writes changed rows back.
 * The text that show remembers links the two directions: store compares against it to tell an
 * edited row from an untouched one.
 */
#include "editors/brake/dialogs/BrakeFieldRows.h"

#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Null when the resources are not loaded, so callers must test the result.
const ResourceNode* brakeRowEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

// The row keeps the pointer to the value, so the float must stay in place as long as the rows are
// used. The box stays unfilled until load or show.
int BrakeFieldRows::add(QGridLayout* grid, int line, const std::string& key, float* value, int editId, int sliderId,
                        int labelId)
{
    BrakeFieldRow row;
    row.key = key;
    row.value = value;
    row.label = withControlId(new QLabel, labelId);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.slider = withControlId(new CQelSlider, sliderId);
    row.slider->setOrientation(Qt::Horizontal);
    row.slider->setTickPosition(QSlider::NoTicks);
    row.slider->setMinimumWidth(row.slider->fontMetrics().averageCharWidth() * 18);
    row.edit = withControlId(new QLineEdit, editId);
    row.edit->setAlignment(Qt::AlignRight);
    row.edit->setMinimumWidth(row.edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00")));
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.slider, line, 1);
    grid->addWidget(row.edit, line, 2);
    grid->setColumnStretch(1, 1);
    // Without a language entry there is no scale or format, so the slider is left unattached and
    // show falls back to a plain number.
    if (const ResourceNode* entry = brakeRowEntry(key))
        row.slider->attachEdit(row.edit, sliderScaleForField(*entry), fieldFormat(*entry));
    rows_.push_back(row);
    return count() - 1;
}

void BrakeFieldRows::load()
{
    DialogFields fields;
    for (const BrakeFieldRow& row : rows_)
        fields.add(row.key, row.edit, row.value, row.label);
    fields.load();
    // show runs after the general load so that undefined values get their wording and each row's
    // text is remembered.
    for (int i = 0; i < count(); ++i)
        show(i, *rows_[static_cast<size_t>(i)].value);
}

void BrakeFieldRows::show(int index, float programValue)
{
    BrakeFieldRow& row = rows_.at(static_cast<size_t>(index));
    const ResourceNode* entry = brakeRowEntry(row.key);
    if (!brakeResultDefined(programValue)) {
        row.edit->setText(QString::fromStdString(languageText("BrakeUndefinedValue")));
    } else if (entry) {
        const float shown = entry->convert(programValue, 1);
        row.edit->setText(fieldText(*entry, programValue).trimmed());
        // The slider's range from the entry, its position from the value held inside it.
        setupFieldSlider(*entry, row.slider, shown);
    } else {
        row.edit->setText(QString::number(programValue));
    }
    // The text is read back last, after the slider has been set, so whatever the box then holds
    // counts as unedited.
    row.shown = row.edit->text();
}

void BrakeFieldRows::setEnabled(int index, bool enabled)
{
    const BrakeFieldRow& r = row(index);
    r.label->setEnabled(enabled);
    r.slider->setEnabled(enabled);
    r.edit->setEnabled(enabled);
}

bool BrakeFieldRows::store(const std::vector<int>& order)
{
    // The vector gets its full size first because the fields keep pointers into it; growing it
    // later would move the floats.
    std::vector<float> read(order.size(), 0.0f);
    DialogFields fields;
    for (size_t i = 0; i < order.size(); ++i) {
        const BrakeFieldRow& r = row(order[i]);
        fields.add(r.key, r.edit, &read[i], r.label);
    }
    if (!fields.store())
        return false;
    // Values are written only after the whole set was accepted, so a refused box leaves the record
    // copy unchanged.
    for (size_t i = 0; i < order.size(); ++i) {
        const BrakeFieldRow& r = row(order[i]);
        // A value of 1.23456 shown as 1.23 keeps its full digits if the text was not touched.
        if (r.edit->text().trimmed() != r.shown.trimmed())
            *r.value = read[i];
    }
    return true;
}
