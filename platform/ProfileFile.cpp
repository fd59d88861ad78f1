#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace platform {

namespace {

std::string trim(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "[name]" gives name; other lines give nothing.
std::optional<std::string> sectionName(const std::string& line)
{
    std::string t = trim(line);
    if (t.size() >= 2 && t.front() == '[') {
        auto close = t.find(']');
        if (close != std::string::npos)
            return trim(t.substr(1, close - 1));
    }
    return std::nullopt;
}

// "key=value" gives key and value; other lines give nothing.
bool keyValue(const std::string& line, std::string& key, std::string& value)
{
    auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty() && key[0] != ';';
}

std::optional<std::string> lookup(const std::string& path, const std::string& section, const std::string& key)
{
    bool inSection = false;
    for (const std::string& line : readLines(path)) {
        if (auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        std::string k, v;
        if (inSection && keyValue(line, k, v) && sameName(k, key)) {
            // A value in matching quotes loses them, as the profile calls do.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string getProfileString(const std::string& path, const std::string& section, const std::string& key,
                             const std::string& defaultValue, size_t maxChars)
{
    std::string value = lookup(path, section, key).value_or(defaultValue);
    if (value.size() > maxChars)
        value.resize(maxChars);
    return value;
}

int getProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue)
{
    auto value = lookup(path, section, key);
    if (!value)
        return defaultValue;
    return static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
}

bool writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value)
{
    std::vector<std::string> lines = readLines(path);
    bool inSection = false;
    bool sectionSeen = false;
    size_t insertAt = lines.size();
    bool written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (auto name = sectionName(lines[i])) {
            if (inSection)
                break;  // insertAt already stands after the section's last line
            inSection = sameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            if (inSection)
                insertAt = i + 1;
            continue;
        }
        std::string k, v;
        if (inSection) {
            if (keyValue(lines[i], k, v) && sameName(k, key)) {
                lines[i] = k + "=" + value;
                written = true;
            } else if (!trim(lines[i]).empty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!written) {
        if (!sectionSeen) {
            lines.push_back("[" + section + "]");
            insertAt = lines.size();
        }
        lines.insert(lines.begin() + static_cast<long>(insertAt), key + "=" + value);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return writeFileAtomically(path, text.data(), text.size());
}

}  // namespace platform
