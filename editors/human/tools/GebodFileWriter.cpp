// Writes the body-data file from its readable tables (resources-src/body-data):
//   veldra_gebod_file <table folder> <body-data file>
#include "editors/human/GebodDataFile.h"
#include "editors/human/GebodSourceTables.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

// Reads and formats everything in memory before touching the disk, then writes a sibling file and
// renames it over the target. A failure while reading or formatting therefore leaves the existing
// target as it was. Exit status is 2 for a wrong argument count, 1 for any reported failure.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <table folder> <body-data file>\n", argv[0]);
        return 2;
    }
    try {
        const GebodSource source = readGebodSource(argv[1]);
        const std::string text = formatGebodFile(source.tables, source.heading, source.notes);
        const std::string part = std::string(argv[2]) + ".part";
        {
            // Binary mode keeps the line ends exactly as formatted on every platform.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << text;
            // Closing flushes the buffer, so the test below also catches a write that fails only
            // then, such as on a full disk.
            out.close();
            if (!out) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], part.c_str());
                return 1;
            }
        }
        if (std::rename(part.c_str(), argv[2]) != 0) {
            std::fprintf(stderr, "%s: cannot replace %s\n", argv[0], argv[2]);
            std::remove(part.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
