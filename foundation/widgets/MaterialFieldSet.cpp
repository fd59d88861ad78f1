/*
 * Keeps a group of material numbers in step between a program's float array, working values in
 * display units, and rows of caption, slider and edit box. The usual path is addRow for each
 * field, then load and show, and after editing read, checkRanges and store. All the per-field
 * vectors share the index of the field table. Values the user leaves alone return to the program
 * exactly as they came. Two free functions prepare a graph's titles and the file request for
 * materials.
 */
#include "foundation/widgets/MaterialFieldSet.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "foundation/widgets/GraphPlot.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

// The edit and slider slots start null, so the later loops skip a field whose row was never added.
MaterialFieldSet::MaterialFieldSet(const Field* fields, int count, Reader reader)
    : fields_(fields, fields + count),
      entries_(size_t(count), nullptr),
      working_(size_t(count), 0.0),
      shownTexts_(size_t(count)),
      edits_(size_t(count), nullptr),
      sliders_(size_t(count), nullptr),
      reader_(std::move(reader))
{
    for (int i = 0; i < count; ++i) {
        const ResourceNode* node = theResources() ? theResources()->findNode(fields[i].key) : nullptr;
        if (!node)
            showMessage(formatText("Unable to find resource for \"%s\"!", fields[i].key));
        // A missing entry is reported but still stored as null, which keeps the indices aligned;
        // entriesMissing tells the caller about it.
        entries_[size_t(i)] = node;
    }
    if (!reader_)
        reader_ = [](QLineEdit* edit, const ResourceNode& entry, double& value) {
            return takeFieldNumber(edit, QString::fromStdString(entry.realName()), value);
        };
}

bool MaterialFieldSet::entriesMissing() const
{
    for (const ResourceNode* node : entries_)
        if (!node)
            return true;
    return false;
}

void MaterialFieldSet::addRow(QGridLayout* grid, int i)
{
    const Field& f = fields_[size_t(i)];
    const ResourceNode* node = entries_[size_t(i)];
    auto* label = withControlId(new QLabel(node ? fieldCaption(*node) : QString()), f.label);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* s = withControlId(new CQelSlider, f.slider);
    s->setOrientation(Qt::Horizontal);
    auto* e = withControlId(new QLineEdit, f.edit);
    connectCaption(label, e);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(s, row, 1);
    grid->addWidget(e, row, 2);
    // Without a resource entry there is no scale or format, so the slider stays unattached and
    // show, read and checkRanges pass over the row.
    if (node)
        s->attachEdit(e, sliderScaleForField(*node), fieldFormat(*node));
    edits_[size_t(i)] = e;
    sliders_[size_t(i)] = s;
}

// Expects at least count() floats. Both the converted and the original value are remembered, for
// programValue to compare against.
void MaterialFieldSet::load(const float* programValues)
{
    loadedWorking_.assign(size_t(count()), 0);
    loadedProgram_.assign(size_t(count()), 0);
    for (int i = 0; i < count(); ++i) {
        const ResourceNode* node = entries_[size_t(i)];
        working_[size_t(i)] = node ? node->convert(programValues[i], 1) : programValues[i];
        loadedWorking_[size_t(i)] = working_[size_t(i)];
        loadedProgram_[size_t(i)] = programValues[i];
    }
}

float MaterialFieldSet::programValue(int i) const
{
    // An exact match means the value was not changed, so the original float is returned rather
    // than one converted there and back, which could differ in its last digits. The size test
    // covers a call before any load.
    if (size_t(i) < loadedWorking_.size() && working_[size_t(i)] == loadedWorking_[size_t(i)])
        return loadedProgram_[size_t(i)];
    const ResourceNode* node = entries_[size_t(i)];
    const float value = static_cast<float>(working_[size_t(i)]);
    return node ? node->convert(value, 0) : value;
}

void MaterialFieldSet::store(float* programValues) const
{
    for (int i = 0; i < count(); ++i)
        programValues[i] = programValue(i);
}

void MaterialFieldSet::show()
{
    for (int i = 0; i < count(); ++i) {
        const ResourceNode* node = entries_[size_t(i)];
        if (!node || !edits_[size_t(i)])
            continue;
        // Blocked so that setting the text does not set off the edit's listeners; the slider is
        // positioned separately below.
        const QSignalBlocker quiet(edits_[size_t(i)]);
        edits_[size_t(i)]->setText(
            QString::fromStdString(formatNumber(fieldFormat(*node), working_[size_t(i)])).trimmed());
        // Read back from the box, so that read compares with what it really holds.
        shownTexts_[size_t(i)] = edits_[size_t(i)]->text();
        setupFieldSlider(*node, sliders_[size_t(i)], working_[size_t(i)]);
    }
}

// Stops at the first box its reader rejects; fields before it have already taken their new values.
bool MaterialFieldSet::read()
{
    for (int i = 0; i < count(); ++i) {
        const ResourceNode* node = entries_[size_t(i)];
        if (!node || !edits_[size_t(i)])
            continue;
        // Untouched text is not parsed, because it may hold fewer digits than the value: 0.12346
        // shown as 0.123 stays 0.12346.
        if (edits_[size_t(i)]->text() == shownTexts_[size_t(i)])
            continue;
        double value = 0;
        if (!reader_(edits_[size_t(i)], *node, value))
            return false;
        // Fields not marked wide are rounded to float precision, as the program's own values are.
        working_[size_t(i)] = fields_[size_t(i)].wide ? value : static_cast<float>(value);
    }
    return true;
}

// Tests the working values, not the texts, so read has to succeed first. checkFieldRange returns
// true for a value it rejects; the first such box gets the focus with its text selected for
// retyping.
bool MaterialFieldSet::checkRanges()
{
    for (int i = 0; i < count(); ++i) {
        const ResourceNode* node = entries_[size_t(i)];
        if (node && edits_[size_t(i)] && checkFieldRange(working_[size_t(i)], *node)) {
            edits_[size_t(i)]->setFocus();
            edits_[size_t(i)]->selectAll();
            return false;
        }
    }
    return true;
}

bool MaterialFieldSet::checkName(QLineEdit* nameBox, size_t limit)
{
    // The limit counts UTF-8 bytes, not characters, so an accented letter takes two or more; a
    // name of exactly the limit passes.
    if (nameBox->text().toStdString().size() <= limit)
        return true;
    showMessageKey("ErNameTooLong");
    nameBox->setFocus();
    return false;
}

void setupMaterialGraph(GraphPlot& graph, const std::string& titleKey, const std::string& xTitleKey,
                        const ResourceNode* deflection, const std::string& yTitleKey, const ResourceNode* force)
{
    // The unit follows the title without a space, and an entry that is null or has no unit adds
    // nothing.
    const auto unit = [](const ResourceNode* entry) {
        return entry && entry->unitName() ? "(" + *entry->unitName() + ")" : std::string();
    };
    graph.setTitle(languageText(titleKey));
    graph.setXAxisTitle(languageText(xTitleKey) + unit(deflection));
    graph.setYAxisTitle(languageText(yTitleKey) + unit(force));
    // The entry's format lacks the percent sign: "10.3f" becomes "%10.3f". Without an entry the
    // graph keeps the label format it had.
    if (deflection)
        graph.xLabelFormat = "%" + deflection->format;
    if (force)
        graph.yLabelFormat = "%" + force->format;
}

// Only fills in the request; showing a dialog and reading or writing the file are left to the
// caller.
FileRequest materialFileRequest(const std::string& title, const std::string& folder, bool save)
{
    FileRequest request;
    request.title = title;
    request.folder = folder;
    request.filters = "Qel Material Files (*.matl);;All Files (*)";
    request.defaultSuffix = "matl";
    request.save = save;
    return request;
}
