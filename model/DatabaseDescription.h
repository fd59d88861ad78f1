#pragma once
// The readable description of database objects (the form of resources-src/generic-db.txt):
// blocks that begin with "tire", "human" or "vehicle" and end with "end", one "key = value" per
// line, "#" starting a comment. Each block becomes a full object from a few dimensions. The
// generic database writer and the library builder (txtpack) share it. Every failure throws
// std::runtime_error naming the line.
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <functional>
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
    // A list of numbers separated by blanks (no length limit); empty when the key is not given.
    std::vector<float> numbers(const std::string& key) const;
};

struct VeBrakes;
// A wheel brake's figures from its designer data, as the brake editors' torque model gives them
// (at the case's temperature, wheel speed 0, no stroke): the torque ratio, the push-out pressure
// and the brake and actuation factors. The database tools pass that model; the described vehicle
// stores what it gives, so that a brake dialog opened on it shows the same figures.
struct DescribedBrakeFigures {
    float torque = 0;
    float pushOut = 0;
    float brakeFactor = 0;
    float actuationFactor = 0;
};
using DescribedBrakeModel = std::function<DescribedBrakeFigures(const VeBrakes&)>;

// The blocks of a description, in their order.
std::vector<DescriptionBlock> readDatabaseDescription(std::istream& in);
std::vector<DescriptionBlock> readDatabaseDescription(const std::string& path);

std::unique_ptr<TireNode> makeDescribedTire(const DescriptionBlock& block);
std::unique_ptr<HumanNode> makeDescribedHuman(const DescriptionBlock& block);
// tires: the tires described before, by name; brakes: the brake torque model.
std::unique_ptr<VehicleNode> makeDescribedVehicle(const DescriptionBlock& block,
                                                  const std::map<std::string, VeTireInfo>& tires,
                                                  const DescribedBrakeModel& brakes);
