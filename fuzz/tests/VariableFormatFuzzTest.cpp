// Damaged export format files and key-results list files (both the indices block of an
// output-variable list): read unbound, bound to a vehicle of an event and skipped, they either
// fail or give at most as many variables as the block holds, never more than the bytes allow.
#include "FuzzSupport.h"

#include "platform/tests/TempDir.h"
#include "results/VariableExport.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace fuzz;
using resultstest::FixtureCase;

TEST(VariableFormatFuzz, FormatAndKeyResultsListFiles)
{
    ShippedLanguage language;
    FixtureCase c;
    TempDir dir;
    PlVariableList format;
    for (VariableIdentity identity : {VariableIdentity {0, 1}, VariableIdentity {4, 2, 1, 0, 42},
                                      VariableIdentity {2, 4, 16}, VariableIdentity {10, 8, 3, 7},
                                      VariableIdentity {9, 0, 1, 2, 1, 0, 0, 6}})
        format.appendElement(PlVariableElement(nullptr, nullptr, identity));
    const std::string path = dir.file("format.qxp");
    std::string error;
    ASSERT_TRUE(varexport::writeFormatFile(path, format, error)) << error;
    const Bytes good = fileBytes(path);
    MutationPlan plan;
    plan.insertions = 200;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        const int64_t most = int64_t(m.bytes.size()) / 16;
        PlVariableList unbound;
        if (varexport::readFormatFile(path, unbound, nullptr, nullptr))
            EXPECT_LE(unbound.count(), most) << m.what;
        PlVariableList bound;
        if (varexport::readFormatFile(path, bound, c.event, c.vehicle)) {
            EXPECT_LE(bound.count(), most) << m.what;
            for (const PlVariableElement& e : bound.elements())
                (void)e.valueAt(0.5f);
        }
        CBinFile file;
        ASSERT_TRUE(file.open(path, CBinFile::modeRead));
        int32_t skipped = 0;
        try {
            skipped = PlVariableList::skip(file);
        } catch (const std::exception&) {
            skipped = 0;
        }
        EXPECT_GE(skipped, 0) << m.what;
        EXPECT_LE(skipped, most) << m.what;
    });
}

}  // namespace
