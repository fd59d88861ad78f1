#include "app/AutoSave.h"

#include "app/CVELDRADoc.h"
#include "foundation/Resources.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"

#include <algorithm>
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

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string withoutTmp(const std::string& path)
{
    return endsWith(path, kAutoSaveExtension) ? path.substr(0, path.size() - std::strlen(kAutoSaveExtension)) : path;
}

// "_mm-dd-yy_HH-MM-SS.qel": the part a backup adds to its auto-save file's base.
bool isBackupStamp(const std::string& text)
{
    static const char pattern[] = "_99-99-99_99-99-99.qel";
    if (text.size() != sizeof pattern - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    }
    return true;
}

constexpr const char* kRecoverySection = "Recovery";

void rememberAutoSavedFolder(const std::string& autoSaveFile, const std::string& casePath)
{
    const std::string profile = platform::applicationProfilePath();
    if (profile.empty())
        return;
    const std::string caseFolder = casePath.empty() ? std::string() : fs::path(casePath).parent_path().string();
    std::error_code ec;
    fs::create_directories(fs::path(profile).parent_path(), ec);
    platform::writeProfileString(profile, kRecoverySection, "AutoSaveFile", fs::path(autoSaveFile).filename().string());
    platform::writeProfileString(profile, kRecoverySection, "CaseFolder", caseFolder);
}

}  // namespace

std::string autoSavedCaseFolder(const std::string& autoSaveFile)
{
    const std::string profile = platform::applicationProfilePath();
    if (profile.empty())
        return std::string();
    const std::string noted = platform::getProfileString(profile, kRecoverySection, "AutoSaveFile", "", 4096);
    if (noted.empty() || noted != fs::path(autoSaveFile).filename().string())
        return std::string();
    const std::string folder = platform::getProfileString(profile, kRecoverySection, "CaseFolder", "", 4096);
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec) ? folder : std::string();
}

std::string autoSaveCaseName(const std::string& casePath)
{
    if (casePath.empty())
        return "Untitled";
    return replaceAll(fs::path(casePath).filename().string(), ".qel", "");
}

std::string autoSavePath(const std::string& folder, const std::string& casePath)
{
    return folder + kAutoSavePrefix + autoSaveCaseName(casePath) + kAutoSaveExtension;
}

std::string backupPath(const std::string& autoSaveFile, const std::tm& local)
{
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "_%m-%d-%y_%H-%M-%S", &local);
    return withoutTmp(autoSaveFile) + stamp + ".qel";
}

bool isBackupOf(const std::string& fileName, const std::string& autoSaveFile)
{
    const std::string base = fs::path(withoutTmp(autoSaveFile)).filename().string();
    return startsWith(fileName, base.c_str()) && isBackupStamp(fileName.substr(base.size()));
}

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

void deleteAutoSaveFiles(const std::string& folder, const std::string& keep)
{
    for (const std::string& path : findAutoSaveFiles(folder)) {
        std::error_code ec;
        if (!keep.empty() && fs::equivalent(path, keep, ec))
            continue;
        fs::remove(path, ec);
    }
}

std::string rotateBackups(const std::string& autoSaveFile, int keep, const std::tm& local)
{
    const fs::path folder = fs::path(autoSaveFile).parent_path();
    struct Backup {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Backup> backups;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || !isBackupOf(it->path().filename().string(), autoSaveFile))
            continue;
        fs::file_time_type written = fs::last_write_time(it->path(), fileError);
        if (!fileError)
            backups.push_back({it->path(), written});
    }
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) { return a.written > b.written; });
    if (keep >= 0 && backups.size() > static_cast<size_t>(keep) && keep > 0) {
        const fs::file_time_type cut = backups[static_cast<size_t>(keep) - 1].written;
        for (const Backup& backup : backups) {
            if (backup.written < cut) {
                std::error_code removeError;
                fs::remove(backup.path, removeError);
            }
        }
    }
    const std::string target = backupPath(autoSaveFile, local);
    std::error_code copyError;
    fs::copy_file(autoSaveFile, target, fs::copy_options::overwrite_existing, copyError);
    return target;
}

std::string autoSaveCase(CVELDRADoc& document, const std::string& folder, const std::tm& local)
{
    if (document.modified() == 0)
        return std::string();
    DocumentHost& host = document.host();
    const std::string savedStatus = host.statusText();
    host.setStatusText(languageText("PaneTextAutoSave"));

    CaseFile& file = document.caseFile();
    const std::string casePath = file.path();
    const std::string caseTitle = file.title();
    const std::string target = autoSavePath(folder, casePath);
    // The new copy first, with the case's title (a recovered case keeps it); only then the older
    // auto-save files go.
    if (document.saveCaseTo(target, caseTitle)) {
        deleteAutoSaveFiles(folder, target);
        rememberAutoSavedFolder(target, casePath);
    }
    std::error_code ec;
    if (fs::exists(target, ec))
        rotateBackups(target, kBackupsKept, local);

    file.setPath(casePath);
    file.setTitle(caseTitle);
    document.setModified(1);
    host.setStatusText(savedStatus);
    return target;
}

std::string recoveredCaseName(const std::string& autoSaveFile)
{
    std::string name = fs::path(autoSaveFile).filename().string();
    if (name.find(kAutoSavePrefix) != std::string::npos)
        name = name.substr(std::strlen(kAutoSavePrefix));
    name = replaceAll(name, kAutoSaveExtension, ".qel");
    if (name.find(kRecoveredCasePrefix) == std::string::npos)
        name = kRecoveredCasePrefix + name;
    if (!endsWith(name, ".qel"))
        name += ".qel";
    return name;
}
