#pragma once
// What a human figure reads from the human it shows. The human object implements it; the
// figure keeps a pointer, so the human must outlive every figure built from it.
#include "model/records/HuRecords.h"

class SoTranslation;

class HumanKitSource {
public:
    virtual ~HumanKitSource() = default;
    // Segment record 0..14; null when the human holds no segment records.
    virtual const HuSegment* humanSegment(int segment) const = 0;
    // The shared joint translation of slot 0..27; null when the human has no scene parts.
    virtual SoTranslation* humanJointTranslation(int slot) const = 0;
};
