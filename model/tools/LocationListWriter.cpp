// Writes the shipped location list "EnvLocation.LDB" from its readable form
// (resources-src/locations.txt: name, latitude, longitude and GMT offset, tab separated; lines
// starting with "#" are comments):
//   veldra_location_list <locations.txt> <EnvLocation.LDB>
#include "model/LocationDatabase.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <locations.txt> <EnvLocation.LDB>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    CMyArr list;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 4 || fields[0].empty()) {
            std::fprintf(stderr, "%s:%d: four fields expected\n", argv[1], number);
            return 1;
        }
        EnLoc location {};
        location.setName(fields[0]);
        location.setLatitude(fields[1]);
        location.setLongitude(fields[2]);
        try {
            location.gmtOffset = std::stof(fields[3]);
        } catch (const std::exception&) {
            std::fprintf(stderr, "%s:%d: the GMT offset is no number\n", argv[1], number);
            return 1;
        }
        list.add(location);
    }
    if (!writeLocationDatabase(list, argv[2])) {
        std::fprintf(stderr, "%s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
