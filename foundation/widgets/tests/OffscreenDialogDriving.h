#pragma once
// Helpers of the dialog tests on the offscreen platform: an action run once the next modal
// dialog of a type shows, buttons pressed now or once the present slot has returned, and text
// typed over an edit's own.
#include <QApplication>
#include <QLineEdit>
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace offscreendialog {

// Runs the action on the next modal dialog of the type once it is shown.
template <typename T>
void whenShown(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

// Where a click takes the button: a push button's middle, a check box's or radio button's box
// (the middle of a wide one lies beside its text, where a click does nothing).
inline QPoint clickPoint(QAbstractButton* button)
{
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        return QPoint(6, button->height() / 2);
    return button->rect().center();
}

// A click on the dialog's button of the control id.
inline void press(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button));
}

// A click that opens a dialog of its own, sent once the present timer's slot has returned.
inline void pressLater(QWidget* dialog, int id)
{
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    QMetaObject::invokeMethod(
        button, [button] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button)); },
        Qt::QueuedConnection);
}

// The text typed over all of the edit's own.
inline void retype(QWidget* dialog, int id, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace offscreendialog
