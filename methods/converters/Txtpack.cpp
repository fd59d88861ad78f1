// txtpack: the library builder of the databases. It turns one readable text source of a
// database object (the form of resources-src/generic-db.txt) into the library file the basic
// database build reads:
//   txtpack <source> <output>
// The output's extension names the kind: ".hbin" a human, ".tbin" a tire, ".vbin" a vehicle
// (whose source may also describe the tires it stands on). A vehicle library file is a head and
// the vehicle's raw image of the newest version.
//
// Beside the output it writes the listing file <output>.LST: its first line holds the result
// code, 0 when the library file was written, else an error code above 5000 (the program shows
// it as the language message "ErPhys<code>"); the lines after it say what happened. The exit
// status is 0 on success and 1 on any failure, since an exit status carries only 0 to 255.
#include "foundation/AppServices.h"
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/DatabaseDescription.h"
#include "model/HumanNode.h"
#include "model/TireNode.h"
#include "model/VehicleLibraryFile.h"
#include "model/VehicleNode.h"
#include "platform/ParentWatch.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The result codes of the listing file.
constexpr int kDone = 0;
constexpr int kBadArguments = 5701;
constexpr int kSourceUnreadable = 5702;
constexpr int kSourceMalformed = 5703;
constexpr int kWrongObjects = 5704;
constexpr int kOutputUnwritable = 5705;

struct Failure : std::runtime_error {
    Failure(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::vector<DescriptionBlock> blocksOf(const std::vector<DescriptionBlock>& blocks, const std::string& kind)
{
    std::vector<DescriptionBlock> found;
    for (const DescriptionBlock& b : blocks)
        if (b.kind == kind)
            found.push_back(b);
    return found;
}

const DescriptionBlock& theOnly(const std::vector<DescriptionBlock>& blocks, const std::string& kind)
{
    static std::vector<DescriptionBlock> found;
    found = blocksOf(blocks, kind);
    if (found.size() != 1)
        throw Failure(kWrongObjects, "the source describes " + std::to_string(found.size()) + " " + kind +
                                         " objects; a library file holds exactly one");
    return found.front();
}

void writeLibrary(const std::string& source, const std::string& output, std::vector<std::string>& listing)
{
    std::ifstream in(source);
    if (!in)
        throw Failure(kSourceUnreadable, "cannot open the source " + source);
    std::vector<DescriptionBlock> blocks;
    try {
        blocks = readDatabaseDescription(in);
    } catch (const std::exception& e) {
        throw Failure(kSourceMalformed, e.what());
    }
    const std::string kind = lowerExtension(output);
    CBinFile file;
    auto open = [&] {
        if (!file.open(output, CBinFile::modeCreate))
            throw Failure(kOutputUnwritable, "cannot write " + output);
    };
    try {
        if (kind == ".hbin") {
            std::unique_ptr<HumanNode> human = makeDescribedHuman(theOnly(blocks, "human"));
            open();
            human->write(file);
            listing.push_back("human " + human->getName());
        } else if (kind == ".tbin") {
            std::unique_ptr<TireNode> tire = makeDescribedTire(theOnly(blocks, "tire"));
            open();
            if (!tire->write(file))
                throw Failure(kOutputUnwritable, "cannot write " + output);
            listing.push_back("tire " + tire->getName());
        } else if (kind == ".vbin") {
            std::map<std::string, VeTireInfo> tires;
            for (const DescriptionBlock& b : blocksOf(blocks, "tire"))
                tires[b.text("name")] = *makeDescribedTire(b)->record();
            std::unique_ptr<VehicleNode> vehicle = makeDescribedVehicle(theOnly(blocks, "vehicle"), tires, describedBrakeFigures);
            const std::vector<char> image = vehicleLibraryImage(*vehicle);
            const VehicleLibraryHead head =
                makeVehicleLibraryHead(CaseFile::kNewestVersion, vehicle->getName(), static_cast<int32_t>(image.size()));
            open();
            file.writeChecked(&head, sizeof head);
            file.writeChecked(image.data(), static_cast<int32_t>(image.size()));
            listing.push_back("vehicle " + vehicle->getName());
        } else {
            throw Failure(kBadArguments, "the output " + output + " names no library kind (.hbin, .tbin, .vbin)");
        }
        file.close();
    } catch (const Failure&) {
        throw;
    } catch (const CFileException& e) {
        throw Failure(kOutputUnwritable, std::string("cannot write ") + output + ": " + e.what());
    } catch (const std::exception& e) {
        throw Failure(kSourceMalformed, e.what());
    }
}

bool writeListing(const std::string& path, int code, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::trunc);
    out << code << "\n";
    for (const std::string& line : lines)
        out << line << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    // Started by the program: ends when the program ends, however it ends.
    platform::endWithParent(SIGTERM);
    if (argc != 3) {
        std::fprintf(stderr, "usage: txtpack <source> <output>\n");
        return 1;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    const std::string listing = output + ".LST";
    std::vector<std::string> lines {"source " + source, "output " + output};
    int code = kDone;
    try {
        // Handling summaries are worked out with the gravity of a case, weights in pounds.
        ScopedGravity gravity;
        writeLibrary(source, output, lines);
        lines.push_back("library file written");
    } catch (const Failure& failure) {
        code = failure.code;
        lines.push_back(std::string("error: ") + failure.what());
    } catch (const std::exception& e) {
        code = kSourceMalformed;
        lines.push_back(std::string("error: ") + e.what());
    }
    if (code != kDone) {
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
    }
    if (!writeListing(listing, code, lines) && code == kDone)
        code = kOutputUnwritable;
    if (code != kDone)
        std::fprintf(stderr, "txtpack: %s: %s\n", source.c_str(), lines.back().c_str());
    return code == kDone ? 0 : 1;
}
