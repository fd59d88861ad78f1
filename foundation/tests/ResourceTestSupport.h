#pragma once
// Helpers of the language-table tests: files written into temporary folders, environment
// variables restored after a test, and a gravity for the special conversions.
#include "foundation/AppServices.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <map>
#include <optional>
#include <string>

inline void writeTextFile(const std::string& path, const std::string& text)
{
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos)
        platform::makeDirectories(path.substr(0, slash));
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Sets variables for the life of the guard and puts the old values back afterwards.
class EnvGuard {
public:
    ~EnvGuard()
    {
        for (auto& [name, value] : saved_) {
            if (value)
                platform::setEnv(name, *value);
            else
                platform::unsetEnv(name);
        }
    }
    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        platform::setEnv(name, value);
    }
    void unset(const std::string& name)
    {
        remember(name);
        platform::unsetEnv(name);
    }

private:
    void remember(const std::string& name)
    {
        if (!saved_.count(name))
            saved_[name] = platform::getEnv(name);
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// Points the user's folders at a temporary home, so no profile file or common documents
// folder of the machine takes part.
class IsolatedHome {
public:
    IsolatedHome()
    {
        env.set("HOME", home.path());
        env.unset("XDG_CONFIG_HOME");
        env.unset("XDG_DATA_HOME");
        env.unset("XDG_STATE_HOME");
    }
    TempDir home;
    EnvGuard env;
};

using FixedGravity = ScopedGravity;
