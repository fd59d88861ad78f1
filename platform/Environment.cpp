#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> getEnv(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void setEnv(const std::string& name, const std::string& value, bool overwrite)
{
    ::setenv(name.c_str(), value.c_str(), overwrite ? 1 : 0);
}

void unsetEnv(const std::string& name)
{
    ::unsetenv(name.c_str());
}

}  // namespace platform
