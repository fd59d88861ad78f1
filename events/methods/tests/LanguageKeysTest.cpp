// Every language key event management names is in the shipped language file, and the texts used
// as printf formats take what the code passes.
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(EventLanguageKeys, ShippedFileHoldsEveryKey)
{
    Resources table;
    ASSERT_TRUE(testsupport::loadShippedTables(table));
    for (const char* key :
         {"UntitledEvent", "ErNoCalcSelected", "ErIllegalCalcName", "ErEventTooManyHumans", "ErEventTooManyVehicles",
          "ErEventTooManyObjects", "ErEventNoObjects", "ErEIDlgSwitchHumanLocation", "ErEIDlgSwitchHumanEllipsoid",
          "ErEIDlgSwitchObjectTypeOVRH", "ErEIDlgSwitchVehNumAxles", "ErEIDlgSwitchVehDrvAxle",
          "ErEIDlgSwitchVehEngineRO", "ErEIDlgSwitchVehEngineOR", "ErEIDlgSwitchVehDriverRO",
          "ErEIDlgSwitchVehDriverOR", "ErEIDlgSwitchVehFrontConnection", "ErEIDlgSwitchVehRearConnection",
          "ErEIDlgSwitchVehBeltRestraints", "ErEIDlgSwitchVehAirbagRestraints", "ErEIDlgSwitchVehContactSurfaces",
          "DirtyEventInfo", "DirtyEventSimulationControls", "OpSimTitle", "CopyEventTitle", "CopyEventString",
          "ErSameEventName", "ErNoNodeExists", "OpSimHuCollision", "OpSimVeCollision", "OpSimCurbImpact",
          "OpSimVeSeparation", "OpSimVeTrajectory", "OpSimOutputTime", "OpSimMaxTime", "OpSimLinearVel",
          "OpSimAngularVel", "OpSimMaxBisections", "OpSimVelConvergance", "OpSimVelChange", "OpSimAccelChange"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    using format_detail::ArgClass;
    EXPECT_TRUE(formatMatches(table.getText("ErNoCalcMethod"), {ArgClass::Text}));
    EXPECT_TRUE(formatMatches(table.getText("EventUnknownObject"), {ArgClass::Integer}));
    EXPECT_TRUE(formatMatches(table.getText("ErNoNodeExists"), {ArgClass::Integer}));
    // The slider of every simulation-control row needs a format ending in its decimals and a letter.
    for (const char* key : {"OpSimHuCollision", "OpSimMaxBisections", "OpSimAccelChange"}) {
        const ResourceNode* entry = table.findNode(key);
        ASSERT_NE(entry, nullptr) << key;
        ASSERT_GE(entry->format.size(), 2u) << key;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(entry->format[entry->format.size() - 2]))) << key;
    }
}

}  // namespace
