#include "app/CFileSaveAs.h"

#include "foundation/MessageBox.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

std::string saveAsCheckedPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path;
    if (!path.empty() && path.back() == '.')
        return path + "qel";
    return path + ".qel";
}

CFileSaveAs::CFileSaveAs(const std::string& title, QWidget* parent) : QFileDialog(parent), caseTitle(title)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Save As"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("Case files (*.qel)"));
    setDefaultSuffix(QStringLiteral("qel"));
    setSizeGripEnabled(true);

    titleEdit_ = withControlId(new QLineEdit(QString::fromStdString(title), this), IDC_CASE_TITLE);
    titleEdit_->setMaxLength(120);
    auto* label = new QLabel(QStringLiteral("Case Title : "), this);
    label->setBuddy(titleEdit_);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(titleEdit_, row, 1, 1, grid->columnCount() - 1);
    }
}

void CFileSaveAs::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
        std::error_code ec;
        const std::string checked = saveAsCheckedPath(files.first().toStdString());
        if (std::filesystem::exists(checked, ec) &&
            showMessageKey("WrMeFileExists", MsgButtons::YesNo, MsgIcon::Warning) != MsgAnswer::Yes)
            return;
    }
    QFileDialog::accept();
}

void CFileSaveAs::done(int result)
{
    caseTitle = titleEdit_->text().toStdString();
    QFileDialog::done(result);
}
