/*
 * Binds edit boxes to float variables and carries numbers between them in the units shown to the
 * user. Fields are registered first; load() then fills captions and boxes and remembers the text
 * and value of each box, and store() uses that memory to tell which boxes were left alone. The
 * resource node found under a field's label supplies its caption, unit, format, conversion and
 * limits; a field without a node is handled as a plain number. The free functions do the parsing,
 * caption and slider work and can be used without a DialogFields.
 */
#include "foundation/widgets/DialogFields.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Null both while no resources are loaded and when the label is unknown; load() and store() treat
// the two cases alike.
const ResourceNode* entryOf(const std::string& label)
{
    return theResources() ? theResources()->findNode(label) : nullptr;
}

void focusField(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// The mnemonic letter of a text ("&OK" gives 'o'); a null character when it has none.
QChar mnemonicOf(const QString& text)
{
    // A doubled "&&" is a literal ampersand and is stepped over as a pair, and a single '&' at the
    // very end marks nothing.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// The mnemonic letters already used by the labels, buttons, group boxes and tabs of a window.
QString usedMnemonics(const QWidget* window)
{
    QString used;
    auto add = [&used](const QString& text) {
        const QChar c = mnemonicOf(text);
        if (!c.isNull())
            used += c;
    };
    // findChildren searches at every depth, so letters on hidden tab pages count as used too.
    for (const QLabel* label : window->findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        add(button->text());
    for (const QGroupBox* box : window->findChildren<QGroupBox*>())
        add(box->title());
    for (const QTabBar* bar : window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            add(bar->tabText(i));
    return used;
}

QString fieldName(const DialogFields::Field& f, const ResourceNode* entry)
{
    if (f.caption)
        return plainCaption(f.caption->text());
    return QString::fromStdString(entry ? entry->realName() : f.entryLabel);
}

}  // namespace

bool readFieldNumber(const QString& text, double& value)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    char* end = nullptr;
    const double read = std::strtod(bytes.constData(), &end);
    // The whole trimmed text has to be a number: "12.5" passes, "12.5 mm" stops at the space and
    // is refused, and an empty box fails because nothing was read. On failure value keeps what it
    // had.
    if (end == bytes.constData() || *end != '\0')
        return false;
    value = read;
    return true;
}

bool takeFieldNumber(QLineEdit* edit, const QString& fieldName, double& value)
{
    // A null edit counts as success and leaves value as it was, so callers can pass an optional
    // box.
    if (!edit || readFieldNumber(edit->text(), value))
        return true;
    showMessage(formatText(languageText("ErFieldNotANumber"), fieldName.toStdString(),
                           edit->text().trimmed().left(40).toStdString()),
                MsgButtons::Ok, MsgIcon::Error);
    focusField(edit);
    return false;
}

QString plainCaption(const QString& caption)
{
    QString plain;
    // Drops mnemonic marks and the closing colon: "&Wheel && hub :" becomes "Wheel & hub".
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    plain = plain.trimmed();
    if (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    return plain.trimmed();
}

void showAsReadOnly(QLineEdit* edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette palette = edit->palette();
    // Paints the box in the window's background colour, in each colour group, so the look stays
    // the same when the window loses activation or the box is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    edit->setPalette(palette);
}

void connectCaption(QLabel* caption, QWidget* edit)
{
    if (!caption || !edit)
        return;
    // The buddy link is what makes the caption's mnemonic move the focus to the edit.
    caption->setBuddy(edit);
    const QString text = caption->text();
    edit->setAccessibleName(plainCaption(text));
    if (!mnemonicOf(text).isNull())
        return;
    // Read afresh for each caption, so letters given to earlier captions of the same window are
    // already taken.
    const QString used = usedMnemonics(caption->window());
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The first free letter that starts a word, else any free letter.
    int pick = -1;
    // The second pass runs only if no word start was free. For "Width :" with 'w' in use, the
    // first pass finds nothing and the second takes 'i', giving "W&idth :". Only ASCII letters
    // qualify.
    for (int pass = 0; pass < 2 && pick < 0; ++pass) {
        for (int i = 0; i < escaped.size(); ++i) {
            const QChar c = escaped[i];
            const bool wordStart = i == 0 || !escaped[i - 1].isLetterOrNumber();
            if (c.isLetter() && c.unicode() < 128 && (pass == 1 || wordStart) && !used.contains(c.toLower())) {
                pick = i;
                break;
            }
        }
    }
    if (pick >= 0)
        caption->setText(escaped.insert(pick, QLatin1Char('&')));
}

QString fieldCaption(const ResourceNode& entry)
{
    const std::optional<std::string> unit = entry.unitName();
    const std::string text = entry.realName();
    // An empty unit or "*" counts as no unit: "Mass" then gives "Mass :", whereas with "kg" it
    // gives "Mass (kg) :".
    if (!unit || unit->empty() || *unit == "*")
        return QString::fromStdString(text + " :");
    return QString::fromStdString(text + " (" + *unit + ") :");
}

QString fieldText(const ResourceNode& entry, float programValue)
{
    // Here 1 as the second argument of convert goes from the program's unit to the shown one;
    // store() passes 0 for the way back.
    return QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(programValue, 1)));
}

void setupFieldSlider(const ResourceNode& entry, QSlider* slider, double value)
{
    const FieldSliderRange range = fieldSliderRange(entry, value);
    slider->setRange(range.minimum, range.maximum);
    // A slider signals valueChanged only on a real change. Going through the minimum first makes
    // the last call signal even if the slider already stood at that position, unless the position
    // is the minimum itself. The range comes first because setValue clamps to it.
    slider->setValue(range.minimum);
    slider->setValue(range.position);
}

void DialogFields::add(const std::string& entryLabel, QLineEdit* edit, float* value, QLabel* caption)
{
    // The pointers are kept, not the number, so edit, caption and value must outlive the last
    // load() or store(). Component -1 marks a field that is no coordinate.
    fields_.push_back({entryLabel, edit, caption, value, -1});
}

void DialogFields::addCoordinate(const std::string& entryLabel, int component, QLineEdit* edit, float* value,
                                 QLabel* caption, bool magnitude)
{
    // With magnitude set, only the range check ignores the sign: -5 is checked as 5 but stored as
    // -5.
    fields_.push_back({entryLabel, edit, caption, value, component, magnitude});
}

void DialogFields::load()
{
    for (Field& f : fields_) {
        const ResourceNode* entry = entryOf(f.entryLabel);
        if (!entry) {
            if (f.caption) {
                f.caption->setText(QString::fromStdString(languageText(f.entryLabel)));
                connectCaption(f.caption, f.edit);
            }
            if (f.edit && f.value) {
                f.edit->setText(QString::number(*f.value));
                f.loadedText = f.edit->text();
                f.loadedValue = *f.value;
                f.loaded = true;
            }
            continue;
        }
        if (f.caption) {
            QString caption = fieldCaption(*entry);
            if (f.component >= 0 && f.component < entry->componentCount())
                caption = QString::fromStdString(entry->componentNames[f.component]) + QLatin1Char(' ') + caption;
            f.caption->setText(caption);
            connectCaption(f.caption, f.edit);
        }
        if (f.edit && f.value) {
            // The format's width pads on the left: the box shows the number alone.
            f.edit->setText(fieldText(*entry, *f.value).trimmed());
            f.edit->setModified(false);
            // Read back from the box rather than kept from the formatter, because a QLineEdit may
            // cut the text to its maximum length and the later comparison must match what is
            // shown.
            f.loadedText = f.edit->text();
            f.loadedValue = *f.value;
            f.loaded = true;
        }
    }
}

namespace {

// Whether the box still shows what load() wrote for the value the field still holds.
bool untouchedField(const DialogFields::Field& f)
{
    // A box the user typed in is read as typed, even when its text is again the one shown.
    return f.loaded && f.edit && f.value && !f.edit->isModified() && f.edit->text() == f.loadedText &&
           std::memcmp(f.value, &f.loadedValue, sizeof f.loadedValue) == 0;
}

}  // namespace

// Works in two passes: the first reads and checks all fields, the second writes. A refused field
// therefore returns false with the variables unchanged, and the focus goes to the box at fault.
bool DialogFields::store()
{
    std::vector<double> values(fields_.size(), 0.0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (!f.edit || !f.value)
            continue;
        const ResourceNode* entry = entryOf(f.entryLabel);
        if (!readFieldNumber(f.edit->text(), values[i])) {
            // The message names the field and shows what was typed.
            showMessage(formatText(languageText("ErFieldNotANumber"), fieldName(f, entry).toStdString(),
                                   f.edit->text().trimmed().left(40).toStdString()),
                        MsgButtons::Ok, MsgIcon::Error);
            focusField(f.edit);
            return false;
        }
        if (!entry)
            continue;
        // A value the user cannot change (its box disabled or read-only) never blocks OK.
        if (untouchedField(f) && (!f.edit->isEnabled() || f.edit->isReadOnly()))
            continue;
        // An untouched box is checked by its exact value, not by its rounded text. With two
        // decimals 2.996 shows as 3.00; under an upper limit of 2.998 the text would be refused
        // although the value is allowed.
        if (untouchedField(f) && std::isfinite(*f.value))
            values[i] = entry->convert(*f.value, 1);
        const double checked = f.magnitude ? std::fabs(values[i]) : values[i];
        const int refused = f.component >= 0 ? checkCoordRange(checked, *entry, f.component)
                                              : checkFieldRange(checked, *entry);
        if (refused) {
            focusField(f.edit);
            return false;
        }
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (!f.edit || !f.value)
            continue;
        // Skipping untouched boxes keeps rounding out of the data: 2.996 shown as 3.00 stays 2.996
        // after OK. If the variable was changed elsewhere since load(), the box no longer counts
        // as untouched and its text is written. The comparison is bitwise, so an unchanged NaN
        // also counts as untouched.
        if (untouchedField(f))
            continue;
        const ResourceNode* entry = entryOf(f.entryLabel);
        *f.value = entry ? entry->convert(static_cast<float>(values[i]), 0) : static_cast<float>(values[i]);
    }
    return true;
}
