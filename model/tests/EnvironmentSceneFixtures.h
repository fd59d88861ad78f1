#pragma once
// Small scenes for the environment tests: pickable objects made of given triangles, and a
// sender that keeps every message.
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/records/RecordSender.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using Triangle = std::array<std::array<float, 3>, 3>;

// A pickable object of the surface type whose shape is the triangles, corners in order.
inline PickableShapeKit* makePickable(int surfaceType, const std::vector<Triangle>& triangles,
                                      const char* materialName = "Asphalt")
{
    initKitClasses();
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(surfaceType);
    kit->poName = materialName;
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    auto* faces = new SoIndexedFaceSet;
    int n = 0;
    std::vector<int32_t> index;
    for (const Triangle& t : triangles) {
        for (const auto& p : t) {
            coords->point.set1Value(n, p[0], p[1], p[2]);
            index.push_back(n++);
        }
        index.push_back(-1);
    }
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
    object->setPart("shape", faces);
    return kit;
}

// z points down: a triangle in the plane z with corners wound so that its normal faces up
// (negative z) when `up` is true.
inline Triangle flatTriangle(float x, float y, float z, float size = 10.0f, bool up = true)
{
    if (up)
        return Triangle{{{x, y, z}, {x, y + size, z}, {x + size, y, z}}};
    return Triangle{{{x, y, z}, {x + size, y, z}, {x, y + size, z}}};
}

class RecordingSender : public RecordSender {
public:
    struct Message {
        int32_t type;
        std::vector<char> bytes;
    };
    std::vector<Message> messages;
    int failAt = -1;  // index of the send that fails, -1 none

    bool send(int32_t messageType, const void* bytes, int32_t size) override
    {
        if (static_cast<int>(messages.size()) == failAt)
            return false;
        const char* b = static_cast<const char*>(bytes);
        messages.push_back({messageType, std::vector<char>(b, b + size)});
        return true;
    }
    std::vector<int32_t> types() const
    {
        std::vector<int32_t> t;
        for (const Message& m : messages)
            t.push_back(m.type);
        return t;
    }
};

template <class T>
T readAt(const std::vector<char>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
