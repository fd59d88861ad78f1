/*
 * Asks for one name and hands it out through name(): the constructor builds the box, and onOk()
 * moves its text into name_ after a length test, so name() stays empty until OK succeeds.
 */
#include "editors/human/dialogs/CHuEllipNameDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "model/records/MaterialProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CHuEllipNameDlg::CHuEllipNameDlg(QWidget* parent) : CQelDialog(parent)
{
    withControlId(this, IDD);
    setWindowTitle(QString::fromStdString(languageText("HumanEllipsNewTitle")));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QString::fromStdString(languageText("HumanEllipsNewPrompt")));
    edit_ = withControlId(new QLineEdit, IDC_NAME);
    connectCaption(prompt, edit_);
    layout->addWidget(prompt);
    layout->addWidget(edit_);
    layout->addWidget(makeOkCancel());
    edit_->setFocus();
}

bool CHuEllipNameDlg::onOk()
{
    const std::string typed = edit_->text().toStdString();
    // The limit counts UTF-8 bytes, not letters: é takes two. On refusal name_ keeps its former
    // value and the text is selected for retyping.
    if (typed.size() > MaterialProperties::kNameLimit) {
        showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        edit_->setFocus();
        edit_->selectAll();
        return false;
    }
    name_ = typed;
    return true;
}
