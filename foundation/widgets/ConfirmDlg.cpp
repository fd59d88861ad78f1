/*
 * Puts an OK/Cancel question to the user and keeps the wish not to be asked again in a profile
 * file. The stored int is read first; only when it is 0 does the dialog run, and after OK the flag
 * that accept() took from the check box is written back.
 */
#include "foundation/widgets/ConfirmDlg.h"

#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDlg::ConfirmDlg(const std::string& title, const std::string& message, QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(QString::fromStdString(title));
    message_ = withControlId(new QLabel(QString::fromStdString(message)), IDC_MESSAGE);
    message_->setWordWrap(true);
    dontShow_ = withControlId(new QCheckBox(QString::fromStdString(languageText("DontBugMeAnyMore"))), IDC_DONT_SHOW);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(dontShow_);
    layout->addWidget(buttons);
}

// The OK button is connected to this slot, so the box is read before the base class ends exec().
void ConfirmDlg::accept()
{
    dontShowAgain = dontShow_->isChecked() ? 1 : 0;
    QDialog::accept();
}

bool confirmUnlessSwitchedOff(const std::string& profilePath, const std::string& section, const std::string& key,
                              const std::string& title, const std::string& message, QWidget* parent)
{
    if (platform::getProfileInt(profilePath, section, key, 0) != 0)
        return true;
    ConfirmDlg dlg(title, message, parent);
    // Leaving here on Cancel means that a ticked box is not stored and the question comes up again
    // next time.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    platform::writeProfileString(profilePath, section, key, std::to_string(dlg.dontShowAgain));
    return true;
}
