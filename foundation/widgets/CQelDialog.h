#pragma once
// The base of the program's dialogs: controls found by resource id, numeric fields bound to
// language entries, OK that checks them before the dialog's own OK step, and F1 that asks for the
// help of the control with the focus (ContextHelp.h).
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QDialog>
#include <QDialogButtonBox>

class QFormLayout;

class CQelDialog : public QDialog {
    Q_OBJECT
public:
    explicit CQelDialog(QWidget* parent = nullptr);

    template <typename W = QWidget>
    W* control(int id) const
    {
        return findControl<W>(this, id);
    }
    DialogFields& fields() { return fields_; }

    // Stores the numeric fields (the first one out of range keeps the dialog open with the
    // focus on it), then runs onOk; closes only when both agree.
    void accept() override;

protected:
    // The dialog's own OK step after the fields are stored; false keeps the dialog open.
    virtual bool onOk() { return true; }
    // At the first show the OK and Cancel row comes last in the Tab order, the focus starts on
    // the first control rather than on OK (where Space would close the dialog), and the window
    // is made wide enough for its title.
    void showEvent(QShowEvent* event) override;
    // OK (id 1) and Cancel (id 2) buttons wired to accept and reject.
    QDialogButtonBox* makeOkCancel();
    // The usual layout of a dialog of fields: a form (caption and edit per row) on top and the
    // OK and Cancel row at the bottom, where it stays when the dialog grows. Answers the form.
    QFormLayout* makeFormWithOkCancel();

    // The width the window's title needs in a window manager's title bar.
    int titleWidth() const;

private:
    DialogFields fields_;
    bool shown_ = false;
};
