// Damaged damage-studio variable lists as an event block may hold them (versions out of range,
// slot and vehicle counts that disagree or are huge, labels without terminator or unknown, codes
// beyond the catalogues) read through the event's one reader and bound to an event of two vehicles
// as the damage studio opens them; the variable box then formats every line. Nothing crashes; a
// list read is written back as it was read, and one that binds no slot shows no line.
#include "FuzzSupport.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "calc/DamageStudioLists.h"
#include "calc/records/OutputTracks.h"
#include "damage/DSPlVarListMgr.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/QelManager.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace fuzz;

Bytes listBytes(DamageStudioLists& lists)
{
    CBinFile out;
    out.openMemory();
    EXPECT_TRUE(lists.ReadWrite(out, kTransferWrite, 7));
    return out.memory();
}

}  // namespace

TEST(DamageStudioListsFuzz, DamagedListsAreReadBoundAndShownOrRefused)
{
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    CalcNode event;
    const int32_t ids[2] = {kKindBaseVE + 1, kKindBaseVE + 2};
    event.info.numVehicles = 2;
    for (int v = 0; v < 2; ++v) {
        event.info.vehicleIds[v] = ids[v];
        event.vehicleData.add(event.vehicleData.createNode(), ids[v]);
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 0.01f;
        event.vehicleData.vehicleAt(v)->outputTrack.append(std::move(step));
    }
    event.setCollisionSlots(std::make_unique<std::array<RPT_COLLISION_VEH, kResultObjectSlots>>());

    // Sound lists: every code of the time-history catalogue picked once.
    DSPlVarListMgr lists;
    lists.bind(&event);
    dsvariables::OptionsChoice choice;
    choice.pdofDisplay = 2;
    for (int32_t n = 0; n < lists.getListSize(); n += 3)
        choice.picked.push_back(n);
    dsvariables::applyOptions(lists, choice);
    lists.storePosition(SbVec3f(0.5f, 0.5f, 0));
    const Bytes good = listBytes(event.getDamageStudioVarLists());

    MutationPlan plan;
    plan.seed = 100;
    // The version, the list mode, the three counts, the first element's code, label length and label.
    plan.hotSpots = {0, 2, 10, 14, 18, 24, 28, 32};
    int read = 0, refused = 0, unbound = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        CBinFile in;
        in.openMemory(m.bytes);
        DamageStudioLists stored;
        bool ok = false;
        try {
            ok = stored.ReadWrite(in, kTransferRead, 0);
        } catch (const CFileException&) {
            ok = false;
        }
        if (!ok) {
            ++refused;
            return;
        }
        ++read;
        const int64_t end = in.tell();
        event.getDamageStudioVarLists() = stored;
        DSPlVarListMgr shown;
        shown.bind(&event);
        shown.listMode = stored.listMode == 1 ? 1 : 0;
        if (!shown.slotsBound()) {
            ++unbound;
            EXPECT_EQ(shown.lineCount(), 0) << m.what;
        }
        for (int32_t v = 0; v < 2; ++v)
            for (int line = 0; line < shown.lineCount(); ++line) {
                std::string caption, value;
                shown.formatLine(ids[v], 0.01f, line, caption, value);
            }
        // Written back as it was read when nothing was changed: the bytes read again give the
        // same lists (a stream that was absent is written whole).
        if (end > 0) {
            shown.listMode = stored.listMode;
            shown.store();
            const Bytes again = listBytes(event.getDamageStudioVarLists());
            CBinFile back;
            back.openMemory(again);
            DamageStudioLists reread;
            ASSERT_TRUE(reread.ReadWrite(back, kTransferRead, 0)) << m.what;
            EXPECT_EQ(listBytes(reread), again) << m.what;
            EXPECT_EQ(reread.slots.size(), stored.slots.size()) << m.what;
            EXPECT_EQ(reread.slotCount, stored.slotCount) << m.what;
        }
    });
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(unbound, 0);
}
