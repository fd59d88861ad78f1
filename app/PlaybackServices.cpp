#include "app/PlaybackServices.h"

#include "platform/PathMapping.h"

#include <QProcess>
#include <QStringList>

std::vector<std::string> clipshowArguments(const std::string& videoPath)
{
    return {"Video Creator", videoPath, "800", "600", "16"};
}

bool launchClipshow(const std::string& folder, const std::string& videoPath)
{
    // The player gets the video's path as one argument of its own: no shell reads it, so quotes,
    // blanks or command characters in the path stay part of the name.
    const std::string program = platform::withTrailingSeparator(folder) + "clipshow";
    QStringList arguments;
    for (const std::string& argument : clipshowArguments(videoPath))
        arguments << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), arguments);
}
