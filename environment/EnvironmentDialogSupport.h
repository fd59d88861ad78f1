#pragma once
// What the environment dialogs share: language entries looked up once with the message for a
// missing one, numeric boxes read and checked against their entries, and the file dialog seam.
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"
#include "foundation/widgets/FileChooser.h"

#include <QLineEdit>
#include <QString>

#include <cstdlib>
#include <functional>
#include <string>

namespace envdlg {

// The entry of a label; a missing one shows "Unable to find resource for "label"!" and is null.
inline ResourceNode* entryOrComplain(const std::string& label)
{
    ResourceNode* node = theResources() ? theResources()->findNode(label) : nullptr;
    if (!node)
        showMessage(formatText("Unable to find resource for \"%s\"!", label.c_str()));
    return node;
}

inline QString text(const std::string& label)
{
    return QString::fromStdString(languageText(label));
}

// The box's text as a number in display units; false (after the message naming the field) when
// it holds no number.
inline bool readNumber(QLineEdit* edit, const ResourceNode& entry, double& value)
{
    const std::string typed = edit->text().trimmed().toStdString();
    char* end = nullptr;
    value = std::strtod(typed.c_str(), &end);
    if (typed.empty() || (end && *end != '\0')) {
        showMessage(languageText("ErFieldNotANumber") + " " + languageText(entry.label) + ": \"" + typed + "\"");
        edit->setFocus();
        return false;
    }
    return true;
}

// Reads a box, checks it against its entry's valid range when asked, and gives the value in
// program units. A failure has shown its message and focused the box.
inline bool readChecked(QLineEdit* edit, const ResourceNode* entry, bool check, float& programValue)
{
    if (!entry)
        return true;  // the page said the entry is missing when it opened; the value stays
    double value = 0;
    if (!readNumber(edit, *entry, value))
        return false;
    if (check && checkFieldRange(value, *entry)) {
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    programValue = entry->convert(static_cast<float>(value), 0);
    return true;
}

// A file dialog: the chosen path, or empty after Cancel. Tests drive the real dialog.
using FileRequest = ::FileRequest;
inline std::string chooseFile(QWidget* parent, const FileRequest& request)
{
    return ::chooseFile(parent, request);
}

}  // namespace envdlg
