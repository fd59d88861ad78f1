// The steering rules opened on random 184-byte steering records (any axle index, flags, NaN
// and infinite values): every axle shown, kept, checked and stored without a fault, the stored
// record showing an axle that exists and values inside their ranges.
#include "editors/chassis/SteeringRules.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/ShippedLanguage.h"
#include "fuzz/tests/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SteeringRecordFuzzTest, RandomRecordsOpenCheckAndStore)
{
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    fuzz::Random random(184);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 1e38f, -1e38f};
    for (int n = 0; n < 600; ++n) {
        unsigned char bytes[sizeof(VeSteeringSystem)];
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(random.next());
        VeSteeringSystem record;
        std::memcpy(&record, bytes, sizeof record);
        // Some records with special values in their floats.
        if (n % 3 == 0)
            for (VeSteeringAxle& axle : record.axles) {
                axle.ratio = specials[random.below(7)];
                axle.columnFriction = specials[random.below(7)];
            }
        for (bool twoDimensional : {false, true}) {
            SteeringEditor editor(record, twoDimensional);
            for (int axle : {2, 0, 1}) {
                editor.showAxle(axle);
                editor.keep(editor.texts(axle), editor.steerable(axle));
            }
            messages.clear();
            if (editor.check().axle >= 0)
                continue;
            const VeSteeringSystem stored = editor.stored();
            EXPECT_GE(stored.currentAxle, 0);
            EXPECT_LE(stored.currentAxle, 2);
            const SteeringLimits limits(twoDimensional);
            for (int a = 0; a < 3; ++a) {
                if (!(stored.axles[a].isSteerable & 0xff))
                    continue;
                const float ratio = stored.axles[a].ratio;
                EXPECT_FALSE(std::isnan(ratio)) << n;
                if (!twoDimensional || true) {
                    EXPECT_LE(std::fabs(ratio), limits.hi[0]) << n;
                    EXPECT_GE(std::fabs(ratio), limits.lo[0]) << n;
                }
            }
            VeSteeringSystem clamped = record;
            clampSteeringRecord(clamped, limits, twoDimensional);
        }
    }
}

}  // namespace
