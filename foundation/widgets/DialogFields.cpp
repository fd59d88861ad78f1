#include "foundation/widgets/DialogFields.h"

#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <cstdlib>

namespace {

const ResourceNode* entryOf(const std::string& label)
{
    return theResources() ? theResources()->findNode(label) : nullptr;
}

// The number a field holds; false when the text is no number at all.
bool readNumber(const QString& text, double& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    value = std::strtod(bytes.constData(), &end);
    return end != bytes.constData() && *end == '\0';
}

void focusField(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace

QString fieldCaption(const ResourceNode& entry)
{
    const std::optional<std::string> unit = entry.unitName();
    const std::string text = entry.realName();
    if (!unit || unit->empty() || *unit == "*")
        return QString::fromStdString(text + " :");
    return QString::fromStdString(text + " (" + *unit + ") :");
}

QString fieldText(const ResourceNode& entry, float programValue)
{
    return QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(programValue, 1)));
}

void setupFieldSlider(const ResourceNode& entry, QSlider* slider, double value)
{
    const FieldSliderRange range = fieldSliderRange(entry, value);
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(range.minimum);
    slider->setValue(range.position);
}

void DialogFields::add(const std::string& entryLabel, QLineEdit* edit, float* value, QLabel* caption)
{
    fields_.push_back({entryLabel, edit, caption, value, -1});
}

void DialogFields::addCoordinate(const std::string& entryLabel, int component, QLineEdit* edit, float* value,
                                 QLabel* caption)
{
    fields_.push_back({entryLabel, edit, caption, value, component});
}

void DialogFields::load()
{
    for (const Field& f : fields_) {
        const ResourceNode* entry = entryOf(f.entryLabel);
        if (!entry) {
            if (f.caption)
                f.caption->setText(QString::fromStdString(languageText(f.entryLabel)));
            if (f.edit && f.value)
                f.edit->setText(QString::number(*f.value));
            continue;
        }
        if (f.caption) {
            QString caption = fieldCaption(*entry);
            if (f.component >= 0 && f.component < entry->componentCount())
                caption = QString::fromStdString(entry->componentNames[f.component]) + QLatin1Char(' ') + caption;
            f.caption->setText(caption);
        }
        if (f.edit && f.value)
            f.edit->setText(fieldText(*entry, *f.value));
    }
}

bool DialogFields::store()
{
    std::vector<double> values(fields_.size(), 0.0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (!f.edit || !f.value)
            continue;
        if (!readNumber(f.edit->text(), values[i])) {
            showMessageKey("ErFieldNotANumber", MsgButtons::Ok, MsgIcon::Error);
            focusField(f.edit);
            return false;
        }
        const ResourceNode* entry = entryOf(f.entryLabel);
        if (!entry)
            continue;
        const int refused = f.component >= 0 ? checkCoordRange(values[i], *entry, f.component)
                                              : checkFieldRange(values[i], *entry);
        if (refused) {
            focusField(f.edit);
            return false;
        }
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (!f.edit || !f.value)
            continue;
        const ResourceNode* entry = entryOf(f.entryLabel);
        *f.value = entry ? entry->convert(static_cast<float>(values[i]), 0) : static_cast<float>(values[i]);
    }
    return true;
}
