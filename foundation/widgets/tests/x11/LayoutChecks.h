#pragma once
// Layout checks of a window as the screen shows it: every control shows all of its text and no
// two controls overlap. Shared by the toolkit's and the application's X server tests.
#include "foundation/widgets/CEditGrid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The controls a person reads or uses.
inline std::vector<QWidget*> controlsOf(QWidget* window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<CEditGrid*>(w))
            controls.push_back(w);
    }
    return controls;
}

inline QRect inWindow(QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Every control shows all of its text, and no two controls overlap.
inline void expectNothingClippedOrOverlapping(QWidget* window)
{
    const std::vector<QWidget*> controls = controlsOf(window);
    for (QWidget* w : controls) {
        const std::string name = w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << name << " " << label->text().toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << name;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->parentWidget() && qobject_cast<CEditGrid*>(edit->parentWidget()->parentWidget()))
                continue;  // the grid's own editor
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 8) << name;
            EXPECT_GE(edit->height(), edit->fontMetrics().height()) << name;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->parentWidget() && qobject_cast<QTabBar*>(button->parentWidget()))
                continue;
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))))
                << name;
        }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || a->window() != b->window())
                continue;
            EXPECT_FALSE(inWindow(a).intersects(inWindow(b)))
                << a->metaObject()->className() << " " << a->objectName().toStdString() << " and "
                << b->metaObject()->className() << " " << b->objectName().toStdString();
        }
}
