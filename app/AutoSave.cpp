#include "app/AutoSave.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool endsWith(const std::string& text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

}  // namespace

std::vector<std::string> findAutoSaveFiles(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (startsWith(name, kAutoSavePrefix) && endsWith(name, kAutoSaveExtension))
            found.push_back(it->path().string());
    }
    return found;
}

void deleteAutoSaveFiles(const std::string& folder)
{
    for (const std::string& path : findAutoSaveFiles(folder)) {
        std::error_code ec;
        fs::remove(path, ec);
    }
}
