#pragma once
// Material text files (".matl") in the material folders: read into and written from a
// MaterialProperties record. Each item stands on a line of its own after a 40-character label
// column; the writer writes exactly that column, so every file it writes reads back.
#include "model/records/MaterialProperties.h"

#include <string>

class MaterialFile {
public:
    // Read a file of the kind into material. False with a message in errorText (truncated to
    // errorSize and always terminated); the record is then unchanged.
    static bool readCombinedFile(MaterialProperties& material, const std::string& path, char* errorText, int errorSize);
    static bool readEnvironmentFile(MaterialProperties& material, const std::string& path, char* errorText,
                                    int errorSize);
    static bool readHumanVehicleFile(MaterialProperties& material, const std::string& path, char* errorText,
                                     int errorSize);

    // Write a file of the kind; the previous file is replaced only by a complete new one.
    // False when the file cannot be written.
    static bool writeCombinedFile(const MaterialProperties& material, const std::string& path);
    static bool writeEnvironmentFile(const MaterialProperties& material, const std::string& path);
    static bool writeHumanFile(const MaterialProperties& material, const std::string& path);
    static bool writeVehicleFile(const MaterialProperties& material, const std::string& path);
};
