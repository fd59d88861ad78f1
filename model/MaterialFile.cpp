#include "model/MaterialFile.h"

#include "foundation/PlainNumbers.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>

namespace {

enum class Kind { Combined, Environment, HumanVehicle };

constexpr int kItemCount = 14;      // version, name, twelve values
constexpr size_t kLabelWidth = 40;  // the label column every item line begins with
constexpr int kSkippedLines = 5;
constexpr int kSkipLineLimit = 134;

// What the error message names as the expected item.
const char* const kCombinedItems[kItemCount] = {
    "File Version", "Name",       "Force Const", "Force Linear", "Force Quad", "Force Cubic", "Rate Damping",
    "Friction",     "Force Max",  "Defl Max",    "Force Unload", "Max Dx",     "Edge Const",  "Other2"};
const char* const kHumanVehicleItems[kItemCount] = {
    "File Version", "Name",      "Force Const", "Force Linear", "Force Quad", "Force Cubic", "Rate Damping",
    "Friction",     "Force Max", "Defl Max",    "Force Unload", "Max Dx",     "Other1",      "Other2"};
const char* const kEnvironmentItems[kItemCount] = {
    "File Version", "Name",         "Force Const", "Force Linear", "Force Quad",    "Force Cubic", "Rate Damping",
    "Friction",     "Force Unload", "Bekker Const", "Kphi",        "Kc",          "Pcnt Moisture", "Pcnt Clay"};

struct Row {
    const char* label;
    const char* unit;
};

const Row kCombinedRows[kItemCount] = {
    {"File Version", ""},          {"Material Name  (30 chars, max)", ""}, {"Force Const", "lb"},
    {"Force Linear Coef", "lb/in"}, {"Force Quadratic Coef", "lb/in^2"},   {"Force Cubic Coef", "lb/in^3"},
    {"Viscous Damping Coef", "lb-sec/in"}, {"Friction Coef", "n/a"},       {"Force Maximum", "lb"},
    {"Deflection Max", "in"},      {"Unloading Slope", "lb/in"},           {"Max Penetration/Timestep", "in"},
    {"Edge Const", "n/a"},         {"Other2", "n/a"}};
const Row kHumanVehicleRows[kItemCount] = {
    {"File Version", ""},          {"Material Name  (30 chars, max)", ""}, {"Force Const", "lb"},
    {"Force Linear Coef", "lb/in"}, {"Force Quadratic Coef", "lb/in^2"},   {"Force Cubic Coef", "lb/in^3"},
    {"Viscous Damping Coef", "lb-sec/in"}, {"Friction Coef", "n/a"},       {"Force Maximum", "lb"},
    {"Deflection Max", "in"},      {"Unloading Slope", "lb/in"},           {"Max Penetration/Timestep", "in"},
    {"Other1", "n/a"},             {"Other2", "n/a"}};
const Row kEnvironmentRows[kItemCount] = {
    {"File Version", ""},          {"Material Name  (30 chars, max)", ""}, {"Force Const", "lb"},
    {"Force Linear Coef", "lb/in"}, {"Force Quadratic Coef", "lb/in^2"},   {"Force Cubic Coef", "lb/in^3"},
    {"Viscous Damping Coef", "lb-sec/in"}, {"Friction Coef", "n/a"},       {"Unloading Force", "lb"},
    {"Bekker Const", "in"},        {"Kphi", "lb/in"},                      {"Kc", "in"},
    {"Percentage Moisture", "n/a"}, {"Percentage Clay", "n/a"}};

void setError(char* errorText, int errorSize, const std::string& text)
{
    if (errorText && errorSize > 0)
        std::snprintf(errorText, static_cast<size_t>(errorSize), "%s", text.c_str());
}

// One physical line without its line end; false at the end of the file.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool readFile(Kind kind, MaterialProperties& material, const std::string& path, char* errorText, int errorSize)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        setError(errorText, errorSize, "Unable to open material file: " + path + " for reading.");
        return false;
    }
    char skipped[kSkipLineLimit];
    for (int i = 0; i < kSkippedLines; ++i)
        if (!std::fgets(skipped, sizeof skipped, file))
            break;

    const char* const* items = kind == Kind::Combined      ? kCombinedItems
                               : kind == Kind::Environment ? kEnvironmentItems
                                                           : kHumanVehicleItems;
    const bool skipComments = kind != Kind::Combined;
    MaterialProperties read;
    read = material;
    std::string line;
    for (int item = 0; item < kItemCount; ++item) {
        bool haveLine = readLine(file, line);
        while (haveLine && skipComments && !line.empty() && (line[0] == '#' || line[0] == '\'' || line[0] == '/'))
            haveLine = readLine(file, line);
        std::string label = haveLine ? line.substr(0, kLabelWidth) : std::string();
        // The name is the rest of the line and may be empty; a number needs text after the label.
        bool ok = haveLine && (item == 1 ? line.size() >= kLabelWidth : line.size() > kLabelWidth);
        if (ok) {
            const char* rest = line.c_str() + kLabelWidth;
            if (item == 1) {
                rest += std::strspn(rest, " \t");
                read.setName(rest);
            } else {
                // Material files always write a point, whatever the process locale is.
                char* end = nullptr;
                float v = plainStrtof(rest, &end);
                ok = end != rest;
                if (ok && item >= 2)
                    read.value[item - 2] = v;
            }
        }
        if (!ok) {
            std::fclose(file);
            setError(errorText, errorSize,
                     std::string("Error encountered reading material file.\nExpected ") + items[item] + ", got " + label);
            return false;
        }
    }
    std::fclose(file);
    material = read;
    return true;
}

std::string column(const Row& row)
{
    std::string text = row.label;
    text.resize(std::max<size_t>(text.size() + 1, 26), ' ');
    text += row.unit;
    text.resize(kLabelWidth - 3, ' ');
    return text + "   ";
}

bool writeFile(const Row (&rows)[kItemCount], const MaterialProperties& material, const std::string& path)
{
    std::string text = "\n\n\n";
    text += "Parameter Name\t\t\t  pgm units\t   data\n";
    text += "==========================+============+=====================================\n";
    for (int item = 0; item < kItemCount; ++item) {
        text += column(rows[item]);
        if (item == 1) {
            text.append(material.name, strnlen(material.name, MaterialProperties::kNameLimit));
        } else {
            double v = item == 0 ? 4.0 : static_cast<double>(material.value[item - 2]);
            text += plainFormat("%f", v);
        }
        text += '\n';
    }
    return platform::writeFileAtomically(path, text.data(), text.size());
}

}  // namespace

bool MaterialFile::readCombinedFile(MaterialProperties& material, const std::string& path, char* errorText, int errorSize)
{
    return readFile(Kind::Combined, material, path, errorText, errorSize);
}

bool MaterialFile::readEnvironmentFile(MaterialProperties& material, const std::string& path, char* errorText,
                                       int errorSize)
{
    return readFile(Kind::Environment, material, path, errorText, errorSize);
}

bool MaterialFile::readHumanVehicleFile(MaterialProperties& material, const std::string& path, char* errorText,
                                        int errorSize)
{
    return readFile(Kind::HumanVehicle, material, path, errorText, errorSize);
}

bool MaterialFile::writeCombinedFile(const MaterialProperties& material, const std::string& path)
{
    return writeFile(kCombinedRows, material, path);
}

bool MaterialFile::writeEnvironmentFile(const MaterialProperties& material, const std::string& path)
{
    return writeFile(kEnvironmentRows, material, path);
}

bool MaterialFile::writeHumanFile(const MaterialProperties& material, const std::string& path)
{
    return writeFile(kHumanVehicleRows, material, path);
}

bool MaterialFile::writeVehicleFile(const MaterialProperties& material, const std::string& path)
{
    return writeFile(kHumanVehicleRows, material, path);
}
