#pragma once
// Reading the number of an edit of the restraint dialogs: a text that is not a number gets the
// message naming the field and the focus; a value outside the entry's valid range gets the range
// check's message and the focus. A text the user left as it was shown gives the value shown, so
// that display units do not wear down the stored value.
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QLineEdit>
#include <cstdlib>
#include <string>

namespace contacts {

inline bool readRestraintNumber(QLineEdit* edit, const ResourceNode* entry, const QString& shownText, float shownValue,
                                float& value)
{
    if (edit->text() == shownText) {
        value = shownValue;
        return true;
    }
    const std::string typed = edit->text().trimmed().toStdString();
    char* end = nullptr;
    const double number = std::strtod(typed.c_str(), &end);
    if (typed.empty() || (end && *end != '\0')) {
        showMessage(formatText(languageText("ErFieldNotANumber"), entry ? entry->realName() : std::string(),
                               typed.substr(0, 40)),
                    MsgButtons::Ok, MsgIcon::Error);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    if (entry && checkFieldRange(number, *entry)) {
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

inline QString restraintText(const ResourceNode* entry, float displayValue)
{
    return entry ? QString::fromStdString(formatNumber(fieldFormat(*entry), displayValue)).trimmed()
                 : QString::number(double(displayValue));
}

}  // namespace contacts
