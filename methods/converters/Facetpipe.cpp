// Facetpipe: an OBJ mesh on standard input becomes scene text on standard output.
#include "methods/converters/ObjReader.h"
#include "platform/ParentWatch.h"

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // Started by the program: ends when the program ends, however it ends.
    platform::endWithParent(SIGTERM);
    (void)argv;
    if (argc > 1) {
        std::cerr << "usage: Facetpipe < mesh.obj > scene.iv\n";
        return 2;
    }
    try {
        ObjReadResult result = readObj(std::cin);
        if (result.skippedElements > 0)
            std::cerr << "Facetpipe: skipped " << result.skippedElements << " unreadable elements\n";
        writeInventorText(std::cout, result.groups);
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "Facetpipe: cannot read the mesh: " << e.what() << "\n";
    }
    return 1;
}
