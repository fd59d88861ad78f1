#pragma once
// Profile (INI) files with the semantics of the classic profile calls:
// sections and keys compare without regard to case, values are trimmed of blanks,
// a missing file, section or key gives the default.
#include <string>

namespace platform {

// The value of the key, cut to at most maxChars characters; the default when absent.
std::string getProfileString(const std::string& path, const std::string& section, const std::string& key,
                             const std::string& defaultValue, size_t maxChars);

// The leading decimal integer of the value (0 when it has none); the default when absent.
int getProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);

// Sets the key, creating the file and the section when needed and keeping every other line.
// Returns false when the file cannot be written. The file is replaced atomically.
bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace platform
