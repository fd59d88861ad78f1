/*
 * Ties rows of caption, slider and edit box to floats held elsewhere, in program units. add()
 * builds a row and keeps the pointer to its value, load() fills the widgets and remembers each
 * text with the exact value behind it, and the reading and storing methods compare against that
 * memory. load() therefore has to run before them, and the floats must outlive the use of the
 * rows.
 */
#include "editors/chassis/dialogs/SliderRows.h"

#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

namespace {

// Null without loaded resources or for an unknown key; callers then skip the slider setup and the
// unit conversion.
const ResourceNode* entryOf(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

const SliderRow& SliderRows::add(QGridLayout* grid, int line, const std::string& key, float* value, int editId,
                                 int sliderId, int labelId)
{
    SliderRow row;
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
    // The entry supplies the slider's scale and the number format, so without one the slider and
    // the box stay unlinked.
    if (const ResourceNode* entry = entryOf(key))
        row.slider->attachEdit(row.edit, sliderScaleForField(*entry), fieldFormat(*entry));
    rows_.push_back(row);
    // The reference points into rows_, so a later add() can invalidate it when the vector grows.
    return rows_.back();
}

void SliderRows::load()
{
    DialogFields fields;
    for (const SliderRow& row : rows_)
        fields.add(row.key, row.edit, row.value, row.label);
    fields.load();
    for (SliderRow& row : rows_) {
        // Trimmed before it is remembered, because the later comparisons trim the box's text too.
        row.edit->setText(row.edit->text().trimmed());
        row.loadedText = row.edit->text().toStdString();
        row.loadedValue = *row.value;
        // convert with 1 gives display units for the slider; with 0, as in typedValue(), it goes
        // back to program units.
        if (const ResourceNode* entry = entryOf(row.key))
            setupFieldSlider(*entry, row.slider, entry->convert(*row.value, 1));
    }
}

bool SliderRows::store()
{
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        order.push_back(i);
    return store(order);
}

bool SliderRows::store(const std::vector<int>& checkOrder)
{
    DialogFields fields;
    for (int index : checkOrder) {
        const SliderRow& row = rows_.at(static_cast<size_t>(index));
        // Disabled rows are left out of both the check and the store. An index outside the rows
        // makes at() throw.
        if (row.edit->isEnabled())
            fields.add(row.key, row.edit, row.value, row.label);
    }
    if (!fields.store())
        return false;
    // Storing has just replaced each value by its rounded text: 0.4567 shown as 0.46 would become
    // 0.46. Unchanged rows get their exact value back.
    for (SliderRow& row : rows_)
        if (row.edit->isEnabled() && row.edit->text().trimmed().toStdString() == row.loadedText)
            *row.value = row.loadedValue;
    return true;
}

float SliderRows::typedValue(int index) const
{
    const SliderRow& r = row(index);
    // strtod takes the leading number, so "12abc" counts as 12 and a text without one as 0.
    const auto typed = static_cast<float>(std::strtod(r.edit->text().trimmed().toLatin1().constData(), nullptr));
    if (r.edit->text().trimmed().toStdString() == r.loadedText)
        return r.loadedValue;
    const ResourceNode* entry = entryOf(r.key);
    return entry ? entry->convert(typed, 0) : typed;
}

bool SliderRows::readValue(int index, float& value) const
{
    const SliderRow& r = row(index);
    // An unchanged row answers with its exact value without parsing the text.
    if (!changed(index)) {
        value = r.loadedValue;
        return true;
    }
    double typed = 0;
    if (!readFieldNumber(r.edit->text(), typed))
        return false;
    const ResourceNode* entry = entryOf(r.key);
    value = entry ? entry->convert(static_cast<float>(typed), 0) : static_cast<float>(typed);
    return true;
}

bool SliderRows::changed(int index) const
{
    const SliderRow& r = row(index);
    return r.edit->text().trimmed().toStdString() != r.loadedText;
}

void SliderRows::setEnabled(int index, bool enabled)
{
    const SliderRow& r = row(index);
    r.label->setEnabled(enabled);
    r.slider->setEnabled(enabled);
    // store() looks at the edit box's state to decide whether the row takes part.
    r.edit->setEnabled(enabled);
}
