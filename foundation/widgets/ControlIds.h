#pragma once
// Controls are known by their resource id: the id, as decimal text, is the control's
// objectName, so code that says "control 3431" finds it the same way and tests can reach
// every control of a dialog by id.
#include <QString>
#include <QWidget>

// Gives the widget its resource id and returns it, for use in construction chains.
template <typename W>
W* withControlId(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

inline void setControlId(QWidget* widget, int id)
{
    widget->setObjectName(QString::number(id));
}

// The resource id of a control; -1 when it has none.
inline int controlId(const QObject* widget)
{
    bool ok = false;
    int id = widget->objectName().toInt(&ok);
    return ok ? id : -1;
}

// The control with the id among the dialog's descendants; null when there is none or it is
// of another type.
template <typename W = QWidget>
W* findControl(const QWidget* dialog, int id)
{
    return dialog->findChild<W*>(QString::number(id));
}

// Resource ids the framework gives the standard buttons of every dialog.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
