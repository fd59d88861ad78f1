#pragma once
// One QApplication on the offscreen platform for every widget test of a test program, registered
// as a GoogleTest environment: OffscreenApplication::install("name", options) at namespace scope.
#include <QApplication>
#include <QFont>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

struct OffscreenOptions {
    // The desktop font of the xcb platform here (the offscreen platform's own is larger).
    bool desktopFont = false;
    // Run once the application stands (scene-graph classes, say).
    std::function<void()> afterStart;
};

class OffscreenApplication : public ::testing::Environment {
public:
    OffscreenApplication(std::string programName, OffscreenOptions options)
        : name_(std::move(programName)), options_(std::move(options))
    {
    }

    static ::testing::Environment* install(const char* programName, OffscreenOptions options = {})
    {
        return ::testing::AddGlobalTestEnvironment(new OffscreenApplication(programName, std::move(options)));
    }

    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        argv_[0] = name_.data();
        app_ = new QApplication(argc_, argv_);
        QApplication::setApplicationDisplayName(QStringLiteral("VELDRA"));
        // Numbers are read and written with a decimal point whatever the user's locale.
        std::setlocale(LC_NUMERIC, "C");
        if (options_.desktopFont)
            QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
        if (options_.afterStart)
            options_.afterStart();
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    std::string name_;
    OffscreenOptions options_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QApplication* app_ = nullptr;
};

}  // namespace testsupport
