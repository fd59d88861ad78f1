#include "foundation/widgets/CQelDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

CQelDialog::CQelDialog(QWidget* parent) : QDialog(parent) {}

void CQelDialog::accept()
{
    if (!fields_.store())
        return;
    if (!onOk())
        return;
    QDialog::accept();
}

QDialogButtonBox* CQelDialog::makeOkCancel()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    setControlId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}
