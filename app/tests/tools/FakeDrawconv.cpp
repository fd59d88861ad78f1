// Stands in for the drawing translator in the tests of its launch:
//   fake_drawconv <drawing> <output>
// It writes the arguments it got, one per line, to <output>.args and a small scene to <output>.
// FAKE_DRAWCONV_MODE=fail ends with status 3 and no scene; =silent ends with 0 and no scene;
// =slow waits until it is killed; =bridge does as drawconv does with a DWG drawing: a file in a
// folder of its own under TMPDIR and a child that runs on (its process id written to
// <output>.child, the folder to <output>.folder), then waits until it is killed.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string output = argv[2];
    {
        std::ofstream args(output + ".args");
        for (int i = 1; i < argc; ++i)
            args << argv[i] << "\n";
    }
    const char* mode = std::getenv("FAKE_DRAWCONV_MODE");
    const std::string m = mode ? mode : "";
    if (m == "fail")
        return 3;
    if (m == "silent")
        return 0;
    if (m == "bridge") {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/drawconv-dwg-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return 4;
        std::ofstream(folder + "/drawing.dxf") << "0\nEOF\n";
        std::ofstream(output + ".folder") << folder;
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::ofstream(output + ".child") << child;
    }
    if (m == "slow" || m == "bridge")
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream scene(output);
    scene << "#Inventor V2.1 ascii\n\nSeparator { Cube { width 10 } }\n";
    return 0;
}
