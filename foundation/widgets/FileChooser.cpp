#include "foundation/widgets/FileChooser.h"

#include <QFileDialog>

std::string chooseFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, QString::fromStdString(request.title), QString::fromStdString(request.folder),
                       QString::fromStdString(request.filters));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.currentName.empty())
        dialog.selectFile(QString::fromStdString(request.currentName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return dialog.selectedFiles().first().toStdString();
}
