#include "foundation/widgets/CQelDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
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

QFormLayout* CQelDialog::makeFormWithOkCancel()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    return form;
}
