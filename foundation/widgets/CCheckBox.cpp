/*
 * Makes a check box inside a given parent and mirrors the user's clicks on it into state as 1 or
 * 0.
 */
#include "foundation/widgets/CCheckBox.h"

#include "foundation/MessageBox.h"
#include "foundation/widgets/ControlIds.h"

CCheckBox::~CCheckBox()
{
    // The QPointer is null once the parent has deleted the box, so nothing is deleted twice.
    delete box_.data();
}

void CCheckBox::createInDialog(QWidget* parent)
{
    delete box_.data();
    if (!parent) {
        showMessage("Failed to create Check Box");
        return;
    }
    box_ = withControlId(new QCheckBox(QStringLiteral("Apply To All Segments"), parent), IDC_APPLY_ALL);
    box_->setGeometry(13, 1, 200 - 13, 17 - 1);
    box_->setChecked(false);
    box_->show();
    connect(box_.data(), &QCheckBox::clicked, this, [this](bool checked) {
        state = checked ? 1 : 0;
        showMessage("Checked");
    });
}
