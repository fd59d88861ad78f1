// VELDRA: the interactive program. Makes the Qt application, brings in the subsystems' dialogs,
// runs the start-up and the event loop, and ends with the start-up's failure status or the loop's.
#include "app/CVELDRAApp.h"
#include "app/ProgramLayers.h"
#include "platform/Environment.h"
#include "platform/LargeBlocks.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    platform::keepFreedHeapMemory();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELDRA"));
    // Qt switches the process to the user's locale; numbers are read and written with a point.
    std::setlocale(LC_NUMERIC, "C");

    // The dialog layers of the subsystems beyond the shell.
    installProgramLayers();

    CVELDRAApp::Options options;
    options.unattended = platform::getEnv("VELDRA_UNATTENDED").value_or("") == "1";
    CVELDRAApp app(options);
    std::vector<std::string> arguments;
    const QStringList qtArguments = QApplication::arguments();
    for (int i = 1; i < qtArguments.size(); ++i)
        arguments.push_back(qtArguments[i].toStdString());
    if (!app.initInstance(arguments))
        return app.exitCode();
    return app.exitInstance(QApplication::exec());
}
