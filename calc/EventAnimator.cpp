#include "calc/EventAnimator.h"

#include "calc/CalcManager.h"
#include "foundation/MessageBox.h"
#include "kits/runtime/KitHost.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kEventMode = 4;
}

EventAnimator::EventAnimator(int32_t mode, int32_t count, const int32_t* ids, CalcManager* events)
    : events_(events), mode_(mode)
{
    const int32_t kept = ids ? std::clamp(count, 0, int32_t(kMaxEvents)) : 0;
    for (int32_t i = 0; i < kept; ++i) {
        if (!events_ || !events_->ownsId(ids[i]))
        {
            char text[64];
            std::snprintf(text, sizeof text, "Bad event id[%d]=0x%lx", i,
                          static_cast<unsigned long>(static_cast<uint32_t>(ids[i])));
            showMessage(text);
        }
        ids_.push_back(ids[i]);
    }
}

void EventAnimator::setTime(float t, AnimatorRenderArea* area)
{
    if (ids_.empty()) {
        showMessage("Animation with no events");
        return;
    }
    SoDB::writelock();
    SoField* time = SoDB::getGlobalField("time");
    if (time && time->isOfType(SoSFFloat::getClassTypeId()))
        static_cast<SoSFFloat*>(time)->setValue(t);
    SoDB::writeunlock();
    if (area) {
        if (SoGLRenderAction* action = area->glRenderAction())
            action->invalidateState();
    }
    // Every engine connected to "time" evaluates before the picture is drawn.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    if (area)
        area->render();
    if (kitHost().viewMode() == kEventMode && events_)
        events_->updateKeyResults(t);
}
