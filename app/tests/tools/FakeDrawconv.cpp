// Stands in for the drawing translator in the tests of its launch:
//   fake_drawconv <drawing> <output>
// It writes the arguments it got, one per line, to <output>.args and a small scene to <output>.
// FAKE_DRAWCONV_MODE=fail ends with status 3 and no scene; =silent ends with 0 and no scene;
// =slow waits until it is killed.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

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
    if (m == "slow")
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream scene(output);
    scene << "#Inventor V2.1 ascii\n\nSeparator { Cube { width 10 } }\n";
    return 0;
}
