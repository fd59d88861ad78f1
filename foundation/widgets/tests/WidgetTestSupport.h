#pragma once
// Shared helpers of the widget tests: the offscreen application and modal-dialog drivers.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs the action on the next modal widget as soon as its event loop runs.
inline void whenModalShows(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal)
            action(modal);
    });
}

inline void processEvents()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents();
}

#include "foundation/tests/TestLanguageTable.h"
