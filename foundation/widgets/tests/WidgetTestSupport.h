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

#include "foundation/Resources.h"

#include <map>
#include <string>

// A language table of a few texts, installed as the process table for the test's lifetime.
class TestLanguage : public Resources {
public:
    explicit TestLanguage(std::map<std::string, std::string> texts) : texts_(std::move(texts)), previous_(theResources())
    {
        setTheResources(this);
    }
    ~TestLanguage() override { setTheResources(previous_); }
    std::string getText(const std::string& label) const override
    {
        auto it = texts_.find(label);
        return it == texts_.end() ? "!!!ERROR!!!! Translation Not found for '" + label + "'" : it->second;
    }

private:
    std::map<std::string, std::string> texts_;
    Resources* previous_;
};
