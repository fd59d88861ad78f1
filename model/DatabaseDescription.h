#pragma once
// The readable description of database objects (the form of resources-src/generic-db.txt):
// blocks that begin with "tire", "human" or "vehicle" and end with "end", one "key = value" per
// line, "#" starting a comment. Each block becomes a full object from a few dimensions. The
// generic database writer and the library builder (txtpack) share it. Every failure throws
// std::runtime_error naming the line.
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HumanNode;
class TireNode;
class VehicleNode;

struct DescriptionBlock {
    std::string kind;
    int line = 0;
    std::map<std::string, std::string> values;

    // The value of a key (at most 30 characters).
    std::string text(const std::string& key) const;
    float number(const std::string& key) const;
    float number(const std::string& key, float fallback) const;
    int32_t integer(const std::string& key, int32_t fallback) const;
};

// The blocks of a description, in their order.
std::vector<DescriptionBlock> readDatabaseDescription(std::istream& in);
std::vector<DescriptionBlock> readDatabaseDescription(const std::string& path);

std::unique_ptr<TireNode> makeDescribedTire(const DescriptionBlock& block);
std::unique_ptr<HumanNode> makeDescribedHuman(const DescriptionBlock& block);
// tires: the tires described before, by name.
std::unique_ptr<VehicleNode> makeDescribedVehicle(const DescriptionBlock& block,
                                                  const std::map<std::string, VeTireInfo>& tires);
