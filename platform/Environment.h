#pragma once
// Process environment variables.
#include <optional>
#include <string>

namespace platform {

// The value of a variable, or nothing when it is not defined.
std::optional<std::string> getEnv(const std::string& name);

// Defines a variable; with overwrite false an existing value is kept.
void setEnv(const std::string& name, const std::string& value, bool overwrite = true);

void unsetEnv(const std::string& name);

}  // namespace platform
