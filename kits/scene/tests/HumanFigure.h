#pragma once
// A human for the figure's tests and pictures: an adult of about 69 inches with its own segment
// records and joint translation nodes, filled the way the human object fills them (each joint's
// position relative to the segment's centre of gravity; the joint at the segment's own upper
// end negated, so it reads as joint-to-centre). Scene axes: x forward, y to the right, z down.
#include "kits/scene/HumanKitSource.h"

#include <Inventor/nodes/SoTranslation.h>

class HumanFigure : public HumanKitSource {
public:
    // One joint of a segment's list: the joint number and its place relative to the segment's CG.
    struct JointAt {
        int joint;
        float x, y, z;
    };

    // Proportions only: without `filled` every record keeps its defaults and every translation 0.
    explicit HumanFigure(bool filled = true)
    {
        for (SoTranslation*& t : translations) {
            t = new SoTranslation;
            t->ref();
        }
        if (filled)
            fill();
    }
    ~HumanFigure() override
    {
        for (SoTranslation* t : translations)
            t->unref();
    }
    HumanFigure(const HumanFigure&) = delete;
    HumanFigure& operator=(const HumanFigure&) = delete;

    const HuSegment* humanSegment(int s) const override { return s >= 0 && s < 15 ? &segments[s] : nullptr; }
    SoTranslation* humanJointTranslation(int slot) const override
    {
        return slot >= 0 && slot < 28 ? translations[slot] : nullptr;
    }

    // Writes a joint's place into the translation of its (segment, joint) pair.
    void setJoint(int segment, const JointAt& at)
    {
        const int slot = humanJointTranslationSlot(segment, at.joint);
        if (slot < 0)
            return;
        const float sign = segment == at.joint ? -1.0f : 1.0f;
        translations[slot]->translation.setValue(sign * at.x, sign * at.y, sign * at.z);
    }

    void setBody(int segment, float r, float g, float b, float ax, float ay, float az, float cx = 0, float cy = 0,
                 float cz = 0)
    {
        HuSegment& s = segments[segment];
        s.color = Vector3(r, g, b);
        s.ellipsoids.count = 1;
        s.ellipsoids.ellipsoid[0].coordinates = Vector3(cx, cy, cz);
        s.ellipsoids.ellipsoid[0].semiAxes = Vector3(ax, ay, az);
        s.ellipsoids.ellipsoid[0].principalAxes = Vector3(0, 0, 0);
    }

    HuSegment segments[15];
    SoTranslation* translations[28];

private:
    void fill()
    {
        // Joints of each segment, relative to its centre of gravity (inches).
        const struct {
            int segment;
            JointAt at;
        } joints[] = {
            {0, {1, 0, 0, -3.0f}},   {0, {5, 0, 3.5f, 2.0f}},  {0, {8, 0, -3.5f, 2.0f}},
            {1, {1, 0, 0, 3.0f}},    {1, {2, 0, 0, -3.0f}},    {2, {2, 0, 0, 5.5f}},
            {2, {3, 0, 0, -6.5f}},   {2, {11, 0, 7.5f, -5.0f}}, {2, {13, 0, -7.5f, -5.0f}},
            {3, {3, 0, 0, 2.0f}},    {3, {4, 0, 0, -2.0f}},    {4, {4, 0, 0, 4.5f}},
            {5, {5, 0, 0, -8.0f}},   {5, {6, 0, 0, 8.0f}},     {6, {6, 0, 0, -8.5f}},
            {6, {7, 0, 0, 8.5f}},    {7, {7, 2.0f, 0, -3.0f}}, {8, {8, 0, 0, -8.0f}},
            {8, {9, 0, 0, 8.0f}},    {9, {9, 0, 0, -8.5f}},    {9, {10, 0, 0, 8.5f}},
            {10, {10, 2.0f, 0, -3.0f}}, {11, {11, 0, 0, -5.5f}}, {11, {12, 0, 0, 5.5f}},
            {12, {12, 0, 0, -6.5f}}, {13, {13, 0, 0, -5.5f}},  {13, {14, 0, 0, 5.5f}},
            {14, {14, 0, 0, -6.5f}}};
        for (const auto& j : joints)
            setJoint(j.segment, j.at);

        // Body shapes (semi-axes) and colours: skin, a blue shirt, grey trousers, dark shoes.
        setBody(0, 0.35f, 0.38f, 0.45f, 4.0f, 6.5f, 4.0f);
        setBody(1, 0.20f, 0.35f, 0.75f, 3.8f, 6.0f, 3.8f);
        setBody(2, 0.20f, 0.35f, 0.75f, 4.8f, 7.5f, 7.0f);
        setBody(3, 0.90f, 0.70f, 0.55f, 1.9f, 1.9f, 2.6f);
        setBody(4, 0.90f, 0.70f, 0.55f, 4.0f, 3.2f, 4.8f);
        for (int s : {5, 8})
            setBody(s, 0.35f, 0.38f, 0.45f, 3.0f, 3.0f, 9.0f);
        for (int s : {6, 9})
            setBody(s, 0.35f, 0.38f, 0.45f, 2.2f, 2.2f, 9.0f);
        // The foot lies along its local z: the posture's pitch of a quarter turn puts it forward.
        for (int s : {7, 10})
            setBody(s, 0.15f, 0.12f, 0.10f, 1.4f, 1.8f, 4.8f);
        for (int s : {11, 13})
            setBody(s, 0.20f, 0.35f, 0.75f, 1.9f, 1.9f, 6.5f);
        for (int s : {12, 14})
            setBody(s, 0.90f, 0.70f, 0.55f, 1.6f, 1.6f, 7.5f);
    }
};
