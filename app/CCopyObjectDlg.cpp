#include "app/CCopyObjectDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CCopyObjectDlg::CCopyObjectDlg(int modeValue, const std::string& proposedName,
                               std::function<std::string(const std::string&)> refusal, QWidget* parent)
    : QDialog(parent), refusal_(std::move(refusal))
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setObjectName(QString::number(IDD));
    const bool human = modeValue == 1;
    setWindowTitle(QString::fromStdString(languageText(human ? "CopyHumanTitle" : "CopyVehicleTitle")));
    auto* label = withControlId(
        new QLabel(QString::fromStdString(languageText(human ? "HumanName" : "VehicleName") + " : "), this),
        IDC_NAME_LABEL);
    name_ = withControlId(new QLineEdit(this), IDC_NAME);
    if (!proposedName.empty())
        name_->setText(QString::fromStdString(proposedName));
    name_->setMinimumWidth(260);
    label->setBuddy(name_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(label, name_);
    form->addRow(buttons);
    name_->selectAll();
    name_->setFocus();
}

void CCopyObjectDlg::accept()
{
    const std::string typed = name_->text().toStdString();
    const std::string refused = refusal_ ? refusal_(typed) : std::string();
    if (!refused.empty()) {
        showMessageKey(refused);
        name_->setFocus();
        name_->selectAll();
        return;
    }
    newName = typed;
    QDialog::accept();
}
