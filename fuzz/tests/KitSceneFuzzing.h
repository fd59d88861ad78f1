// Shared run for damaged scene texts naming our kits and engines: every mutant that reads is
// evaluated at several times, its delayed sensors run, bounded and written again.
#pragma once

#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "kits/runtime/tests/SceneText.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace fuzz {

inline std::string writeSceneText(SoNode* root)
{
    return sceneText(root);
}

// Reads the undamaged text (expecting `goodChildren` children), then every mutant of `plan`.
// `work`, when given, is done on every mutant that reads and on its copy, before time moves.
// Returns how many mutants read at all.
inline int fuzzKitSceneText(const std::string& good, int goodChildren, const MutationPlan& plan,
                            const std::function<void(SoSeparator*)>& work = nullptr)
{
    initKitClasses();
    createGlobalFields();
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    EXPECT_NE(time, nullptr);
    if (!time)
        return 0;
    QuietCoinErrors quiet;
    {
        SoInput in;
        in.setBuffer(good.data(), good.size());
        SoSeparator* whole = SoDB::readAll(&in);
        EXPECT_NE(whole, nullptr);
        if (whole) {
            whole->ref();
            EXPECT_EQ(whole->getNumChildren(), goodChildren);
            whole->unref();
        }
    }
    int read = 0;
    forEachMutant(Bytes(good.begin(), good.end()), plan, [&](const Mutant& m) {
        SCOPED_TRACE(m.what);
        SoInput in;
        in.setBuffer(m.bytes.data(), m.bytes.size());
        SoSeparator* root = SoDB::readAll(&in);
        if (!root)
            return;
        ++read;
        root->ref();
        if (work) {
            work(root);
            if (SoNode* copy = root->copy()) {
                copy->ref();
                work(static_cast<SoSeparator*>(copy));
                copy->unref();
            }
        }
        for (float t : {-1.0f, 0.0f, 2.5f, 1e30f}) {
            time->setValue(t);
            SoDB::getSensorManager()->processDelayQueue(FALSE);
            SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
            box.apply(root);
            writeSceneText(root);
        }
        root->unref();
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    });
    return read;
}

} // namespace fuzz
