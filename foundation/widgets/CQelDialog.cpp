#include "foundation/widgets/CQelDialog.h"

#include "foundation/widgets/ContextHelp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <QPushButton>
#include <QShowEvent>

CQelDialog::CQelDialog(QWidget* parent) : QDialog(parent)
{
    installContextHelpKey(this);
}

void CQelDialog::accept()
{
    if (!fields_.store())
        return;
    if (!onOk())
        return;
    QDialog::accept();
}

int CQelDialog::titleWidth() const
{
    // A window manager draws the title in a bar beside the window's icon and its three buttons,
    // each about as wide as the bar is high.
    const QFontMetrics metrics(font());
    return windowTitle().isEmpty() ? 0 : metrics.horizontalAdvance(windowTitle()) + 8 * metrics.height();
}

void CQelDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // Wide enough for the whole title (a menu of buttons would cut it off).
    if (const int wanted = titleWidth(); wanted > minimumWidth()) {
        setMinimumWidth(wanted);
        if (width() < wanted)
            resize(wanted, height());
    }
    auto* box = findChild<QDialogButtonBox*>();
    if (!box)
        return;
    // The dialog's controls in the order of the focus chain, without the OK and Cancel row.
    QList<QWidget*> controls;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && !box->isAncestorOf(w) && w != box)
            controls.append(w);
    if (controls.isEmpty())
        return;
    QWidget* last = controls.last();
    for (QAbstractButton* button : box->buttons()) {
        setTabOrder(last, button);
        last = button;
    }
    QWidget* focus = focusWidget();
    if (!focus || focus == box || box->isAncestorOf(focus)) {
        for (QWidget* control : controls) {
            if (control->isEnabled()) {
                control->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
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
