#include "editor3d/dialogs/ViewerOptionsDialog.h"

#include "editor3d/ObjectAttributesRules.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace editor3d {

ViewerOptionsDialog::ViewerOptionsDialog(QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(QString::fromStdString(languageText("3dEdViewerOptionsTitle")));
    caption_ = withControlId(new QLabel(QString::fromStdString(languageText("3dEdViewerOptionsShowViewers") + " : ")),
                             IDC_CAPTION);
    list_ = withControlId(new QComboBox, IDC_LIST);
    for (const char* key : viewerOptionKeys())
        list_->addItem(QString::fromStdString(languageText(key)));
    const int stored = theConfiguration() ? theConfiguration()->editorViewerLayout : -1;
    list_->setCurrentIndex(viewerRowForLayout(stored));
    caption_->setBuddy(list_);

    auto* row = new QHBoxLayout;
    row->addWidget(caption_);
    row->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(row);
    whole->addWidget(buttons);
}

void ViewerOptionsDialog::accept()
{
    if (Configuration* configuration = theConfiguration())
        configuration->editorViewerLayout = viewerLayoutForRow(list_->currentIndex(), configuration->editorViewerLayout);
    QDialog::accept();
}

bool runViewerOptionsDialog(QWidget* parent)
{
    ViewerOptionsDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace editor3d
