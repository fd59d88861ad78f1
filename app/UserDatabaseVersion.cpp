#include "app/UserDatabaseVersion.h"

#include "foundation/CaseFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 150;

void tellMoved(const std::string& newPath)
{
    const char* key = "WrUserDBMoved";
    if (theResources() && theResources()->hasLabel(key)) {
        showMessage(formatText(languageText(key), newPath));
        return;
    }
    showMessage("Unable to find resource translation for \"WrUserDBMoved\"!");
    showMessage(formatText("For file compatibility, your user.db file has been renamed to %s.", newPath));
}

}  // namespace

std::string freeOldUserDatabaseName(const std::string& databaseFolder, int version)
{
    std::error_code ec;
    std::string path = databaseFolder + "user-v" + std::to_string(version) + ".db";
    if (!fs::exists(path, ec))
        return path;
    for (int counter = 1; counter <= kNameTries; ++counter) {
        path = databaseFolder + "user-v" + std::to_string(version) + "-" + std::to_string(counter) + ".db";
        if (!fs::exists(path, ec))
            return path;
    }
    return std::string();
}

std::string checkUserDatabaseVersion(const std::string& databaseFolder)
{
    const std::string userDb = databaseFolder + "user.DB";
    std::ifstream in(userDb, std::ios::binary);
    if (!in)
        return std::string();
    char text[CaseFile::kTextBlock] = {};
    in.read(text, sizeof text);
    if (in.gcount() != static_cast<std::streamsize>(sizeof text))
        return std::string();
    in.close();
    const int version = CaseFile::parseVersion(text, sizeof text);
    if (version <= 0 || version >= CaseFile::kNewestVersion)
        return std::string();

    const std::string target = freeOldUserDatabaseName(databaseFolder, version);
    if (target.empty())
        return std::string();
    std::error_code ec;
    if (!fs::copy_file(userDb, target, fs::copy_options::none, ec))
        return std::string();
    fs::remove(userDb, ec);
    tellMoved(target);
    return target;
}
