#include "damage/kits/DamageStudioKits.h"

#include "damage/kits/CrushVectorKits.h"
#include "damage/kits/DamageStudioBoxKit.h"
#include "damage/kits/DamageStudioPhotoKit.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "kits/runtime/KitClassRegistration.h"
#include "kits/scene/KitClasses.h"

void registerDamageStudioKits()
{
    setKitClassRegistration("DamageStudioViewKit", &registerClassOnce<DamageStudioViewKit>);
    setKitClassRegistration("DamageStudioSceneKit", &registerClassOnce<DamageStudioSceneKit>);
    setKitClassRegistration("DamageStudioBoxKit", &registerClassOnce<DamageStudioBoxKit>);
    setKitClassRegistration("DamageStudioClippingKit", &registerClassOnce<DamageStudioClippingKit>);
    setKitClassRegistration("DamageStudioPhotoKit", &registerClassOnce<DamageStudioPhotoKit>);
    setKitClassRegistration("CDCKit", &registerClassOnce<CDCKit>);
    setKitClassRegistration("PDOFKit", &registerClassOnce<PDOFKit>);
}
