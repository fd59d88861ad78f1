#pragma once
// Scene graph set-up for the engine tests: the engine classes registered once, and a holder
// that keeps a reference for the test's lifetime.
#include "kits/runtime/BeltEngine.h"
#include "kits/runtime/BodyMeshEngine.h"
#include "kits/runtime/BoolToSwitchEngine.h"
#include "kits/runtime/IntegerIntervalEngine.h"
#include "kits/runtime/KitClassRegistration.h"
#include "kits/runtime/RotationInverterEngine.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/runtime/ValuePickerEngine.h"

#include <Inventor/SoDB.h>

#include <cstdlib>

inline void initEngineClasses()
{
    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    registerClassOnce<TransformIntervalEngine>();
    registerClassOnce<IntegerIntervalEngine>();
    registerClassOnce<BeltEngine>();
    registerClassOnce<ValuePickerEngine>();
    registerClassOnce<BodyMeshEngine>();
    registerClassOnce<RotationInverterEngine>();
    registerClassOnce<BoolToSwitchEngine>();
}

template <typename T>
class Held {
public:
    Held() : object_(new T) { object_->ref(); }
    ~Held() { object_->unref(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return object_; }
    T* get() const { return object_; }

private:
    T* object_;
};
