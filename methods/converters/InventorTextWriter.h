#pragma once
// Plain geometry gathered by a converter and written as scene text (the ASCII scene format
// that the environment import reads). One group becomes one named separator with its own
// coordinates, a face set for its faces and a line set for its lines.
#include <array>
#include <ostream>
#include <string>
#include <vector>

struct ConverterGroup {
    std::string name;
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<int>> faces;  // indices into points, at least three each
    std::vector<std::vector<int>> lines;  // indices into points, at least two each
    bool empty() const { return faces.empty() && lines.empty(); }
};

// True when the scene reader takes the coordinate as a finite number of its own (single)
// precision: a NaN, an infinity or a value beyond that range would reach the program as an
// infinity or a NaN.
bool isSceneCoordinate(double value);
// True when every point of the groups that a face or line uses is made of scene coordinates.
bool groupsHaveSceneCoordinates(const std::vector<ConverterGroup>& groups);

// A name the scene reader accepts: letters, digits and '_' only, not starting with a digit.
std::string sceneSafeName(const std::string& name);

// Writes the header line and one separator holding every non-empty group.
void writeInventorText(std::ostream& out, const std::vector<ConverterGroup>& groups);
