#pragma once
// What the vehicle editor's dialogs share: language entries looked up with the message for a
// missing one, numbers shown in an entry's display units and format, and a box's text read as a
// number.
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QLineEdit>
#include <QString>

#include <cstdlib>
#include <string>

namespace vehicledlg {

// The entry of a label; a missing one shows "Unable to find resource for "label"!" and is null.
inline const ResourceNode* entryOrComplain(const std::string& label)
{
    const ResourceNode* node = theResources() ? theResources()->findNode(label) : nullptr;
    if (!node)
        showMessage(formatText("Unable to find resource for \"%s\"!", label.c_str()));
    return node;
}

inline QString text(const std::string& label)
{
    return QString::fromStdString(languageText(label));
}

// A value in display units as its box shows it: the entry's format, without its padding.
inline QString displayText(const ResourceNode& entry, double displayValue)
{
    return QString::fromStdString(formatNumber(fieldFormat(entry), displayValue)).trimmed();
}
// A value in program units as its box shows it.
inline QString programText(const ResourceNode& entry, float programValue)
{
    return displayText(entry, entry.convert(programValue, 1));
}

// The box's whole text as a number; false when it holds none.
inline bool parseNumber(const QString& text, double& value)
{
    const std::string typed = text.trimmed().toStdString();
    char* end = nullptr;
    value = std::strtod(typed.c_str(), &end);
    return !typed.empty() && end && *end == '\0';
}

// The box's text as a number in display units; false (after the message naming the field, the
// focus in the box) when it holds none.
inline bool readNumber(QLineEdit* edit, const ResourceNode& entry, double& value)
{
    if (parseNumber(edit->text(), value))
        return true;
    showMessage(formatText(languageText("ErFieldNotANumber"), languageText(entry.label),
                           edit->text().trimmed().toStdString()));
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace vehicledlg
