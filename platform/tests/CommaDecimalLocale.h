#pragma once
// Numbers written with a decimal comma, as under a user's German locale. The locale is compiled
// into a temporary folder; active() is false where the system cannot build it.
#include "platform/tests/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        std::string command = "localedef -i de_DE -f UTF-8 " + dir_.file("de_DE.UTF-8") + " >/dev/null 2>&1";
        (void)std::system(command.c_str());
        ::setenv("LOCPATH", dir_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool active() const { return active_; }

private:
    TempDir dir_;
    bool active_ = false;
};
