// Damaged messages reports, output steps and tracks: report streams and step payloads as a
// method sends them, and the blocks the program writes into case files, mutated and read back.
// A read succeeds or fails cleanly; what was read writes again.
#include "FuzzSupport.h"

#include "calc/PlVariableList.h"
#include "calc/CalcNode.h"
#include "calc/records/MsgReport.h"
#include "calc/records/OutputTracks.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace fuzz;

class Writer {
public:
    Writer& i32(int32_t v) { return raw(&v, 4); }
    Writer& f32(float v) { return raw(&v, 4); }
    Writer& raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
        return *this;
    }
    Writer& text(const std::string& t) { return raw(t.data(), t.size()); }
    Writer& end() { return raw("\x0f\x0f", 2); }
    Writer& string(const std::string& t)
    {
        i32(int32_t(t.size() + 1));
        text(t);
        bytes.push_back('\0');
        return *this;
    }
    Bytes bytes;
};

// A report stream with every record kind.
Bytes reportStream()
{
    Writer w;
    w.i32(65).i32(5).text("hello").end();
    w.i32(68).i32(12).i32(1).i32(4).text("%5d\n").end();
    w.i32(69).f32(2.5f).i32(3).i32(6).text("%8.2f\n").end();
    w.i32(64);
    w.i32(70).i32(2).i32(2).i32(0).i32(3);
    w.i32(1010101).i32(0).i32(0).string("cell");
    w.i32(1010103).i32(0).i32(1).i32(7);
    w.i32(1010104).i32(1).i32(1).f32(1.5f);
    w.i32(2);
    w.i32(0).i32(0).i32(8).i32(8).i32(314).i32(315).string("Name\n(%s)").string("%s");
    w.i32(1).i32(1).i32(10).i32(10).i32(316).i32(316).string("Value").string("%.2f %s");
    w.end();
    return w.bytes;
}

template <typename T, typename Read, typename Write>
void fuzzBlock(const Bytes& good, uint64_t seed, Read read, Write write, size_t truncations = 200, size_t flips = 200,
               size_t words = 300)
{
    MessageRecorder quiet;
    MutationPlan plan;
    plan.seed = seed;
    plan.truncations = truncations;
    plan.flips = flips;
    plan.words = words;
    for (size_t at = 0; at < good.size() && at < 96; at += 2)
        plan.hotSpots.push_back(at);
    forEachMutant(good, plan, [&](const Mutant& m) {
        T value;
        CBinFile in;
        in.openMemory(m.bytes);
        bool ok = false;
        try {
            ok = read(value, in);
        } catch (const CFileException&) {
            ok = false;
        }
        if (ok) {
            CBinFile out;
            out.openMemory();
            write(value, out);
        }
    });
}

}  // namespace

TEST(OutputAndReportFuzz, DamagedReportStreamsStopCleanly)
{
    const Bytes good = reportStream();
    MsgList reference;
    ASSERT_EQ(appendReportStream(reference, good.data(), int32_t(good.size())), kReportDone);
    ASSERT_EQ(reference.size(), 4u);
    MutationPlan plan;
    plan.seed = 17;
    plan.truncations = good.size();
    plan.flips = 600;
    plan.words = 800;
    for (size_t at = 0; at < good.size(); at += 4)
        plan.hotSpots.push_back(at);
    forEachMutant(good, plan, [&](const Mutant& m) {
        MsgList list;
        appendReportStream(list, m.bytes.data(), int32_t(m.bytes.size()));
        // Whatever was built renders and writes.
        (void)getMsgListText(list);
        CBinFile out;
        out.openMemory();
        writeMsgList(list, out);
    });
}

TEST(OutputAndReportFuzz, DamagedReportBlocksFailOrReadWhole)
{
    MsgReport report(1, 2, 3);
    const Bytes stream = reportStream();
    report.receiveSection(0, stream.data(), int32_t(stream.size()));
    report.receiveSection(13, stream.data(), int32_t(stream.size()));
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(report.ReadWrite(file, kTransferWrite, 99));
    fuzzBlock<MsgReport>(
        file.memory(), 23, [](MsgReport& r, CBinFile& in) { return r.ReadWrite(in, kTransferRead, 99); },
        [](MsgReport& r, CBinFile& out) { r.ReadWrite(out, kTransferWrite, 99); });
    // The raw layout of old events, read from the same bytes after the block's own words.
    fuzzBlock<MsgReport>(
        Bytes(file.memory().begin() + 2, file.memory().end()), 29,
        [](MsgReport& r, CBinFile& in) { return r.readRaw(in, 50); },
        [](MsgReport& r, CBinFile& out) { r.ReadWrite(out, kTransferWrite, 99); }, 100, 150, 150);
}

TEST(OutputAndReportFuzz, DamagedStepPayloadsAreRefusedOrParsed)
{
    VehicleStepWireRules rules;
    rules.damageValues = rules.contactValues = rules.lightValues = true;
    rules.maxContacts = 2;
    Bytes vehicle(size_t(output_wire::kVehicleStepFixed + 68 + 7000 + 20), 0);
    auto put = [](Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    put(vehicle, 584, 0);
    put(vehicle, 588, 1);
    put(vehicle, 4452, 1);
    put(vehicle, 5900, 1);
    CaVeOutputTrackNode check;
    std::string why;
    ASSERT_TRUE(parseVehicleStep(vehicle.data(), int32_t(vehicle.size()), rules, check, why)) << why;
    MutationPlan plan;
    plan.seed = 31;
    plan.truncations = 120;
    plan.flips = 100;
    plan.words = 200;
    for (size_t at : {584u, 588u, 4452u, 5900u, 0u, 4u})
        plan.hotSpots.push_back(at);
    // Under the rules of every kind of method (values of each group taken or not), a step that is
    // taken is saved in a form that reads back whole and writes the same bytes again: its counts
    // are those of the values it holds.
    VehicleStepWireRules none;
    VehicleStepWireRules simulation;
    simulation.damageValues = simulation.lightValues = true;
    simulation.maxContacts = 2;
    // The fixed part alone, with counts the values of which it does not carry (a method that
    // sends a count its header gives no place to: 65,536 contacts, damage marked absent).
    Bytes countsOnly(vehicle.begin(), vehicle.begin() + output_wire::kVehicleStepFixed);
    put(countsOnly, 584, 1);
    put(countsOnly, 588, 5);
    put(countsOnly, 4452, 65536);
    put(countsOnly, 5900, 3);
    ASSERT_TRUE(parseVehicleStep(countsOnly.data(), int32_t(countsOnly.size()), none, check, why)) << why;
    for (const Bytes* base : {&vehicle, &countsOnly}) {
        forEachMutant(*base, plan, [&](const Mutant& m) {
            std::string reason;
            for (const VehicleStepWireRules* taken : {&rules, &none, &simulation}) {
                CaVeOutputTrackNode step;
                if (!parseVehicleStep(m.bytes.data(), int32_t(m.bytes.size()), *taken, step, reason))
                    continue;
                CBinFile out;
                out.openMemory();
                ASSERT_TRUE(step.ReadWrite(out, kTransferWrite)) << m.what;
                ASSERT_LE(out.memory().size(), m.bytes.size() + 512) << m.what;
                CBinFile in;
                in.openMemory(out.memory());
                CaVeOutputTrackNode back;
                ASSERT_TRUE(back.ReadWrite(in, kTransferRead)) << m.what;
                CBinFile again;
                again.openMemory();
                back.ReadWrite(again, kTransferWrite);
                EXPECT_EQ(again.memory(), out.memory()) << m.what;
            }
            CaVeOutputTrackSetup setup;
            parseVehicleSetup(m.bytes.data(), int32_t(std::min<size_t>(m.bytes.size(), 5892)), 2, setup, reason);
            std::vector<int32_t> flags;
            parseSetupFlags(m.bytes.data(), int32_t(m.bytes.size()), setup.contactCount, 1750, flags, reason);
        });
    }

    Bytes human(size_t(output_wire::kHumanStepFixed + 7000), 0);
    put(human, 2504, 1);
    ASSERT_TRUE(parseHumanStep(human.data(), int32_t(human.size()), 1, *std::make_unique<CaHuOutputTrackNode>(), why));
    plan.hotSpots = {2504, 0, 4};
    forEachMutant(human, plan, [&](const Mutant& m) {
        CaHuOutputTrackNode step;
        std::string reason;
        parseHumanStep(m.bytes.data(), int32_t(m.bytes.size()), 1, step, reason);
        CaHuOutputTrackSetup setup;
        parseHumanSetup(m.bytes.data(), int32_t(std::min<size_t>(m.bytes.size(), 3624)), 1, setup, reason);
    });
}

TEST(OutputAndReportFuzz, DamagedTrackBlocksFailOrReadWhole)
{
    CaVeOutputTrackManager vehicles;
    for (int i = 0; i < 2; ++i) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 0.1f * float(i);
        step->resizeDamage(1);
        step->resizeLights(2);
        step->resizeContacts(1);
        vehicles.append(std::move(step));
    }
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(vehicles.ReadWrite(file, kTransferWrite));
    fuzzBlock<CaVeOutputTrackManager>(
        file.memory(), 37, [](CaVeOutputTrackManager& t, CBinFile& in) { return t.ReadWrite(in, kTransferRead); },
        [](CaVeOutputTrackManager& t, CBinFile& out) { t.ReadWrite(out, kTransferWrite); }, 150, 150, 250);
    fuzzBlock<CaVeOutputTrackManager>(
        Bytes(file.memory().begin() + 2, file.memory().end()), 41,
        [](CaVeOutputTrackManager& t, CBinFile& in) { return t.readRaw(in); },
        [](CaVeOutputTrackManager& t, CBinFile& out) { t.ReadWrite(out, kTransferWrite); }, 80, 80, 120);

    CaHuOutputTrackManager humans;
    auto step = std::make_unique<CaHuOutputTrackNode>();
    step->resizeContacts(1);
    humans.append(std::move(step));
    CBinFile hfile;
    hfile.openMemory();
    ASSERT_TRUE(humans.ReadWrite(hfile, kTransferWrite));
    fuzzBlock<CaHuOutputTrackManager>(
        hfile.memory(), 43, [](CaHuOutputTrackManager& t, CBinFile& in) { return t.ReadWrite(in, kTransferRead); },
        [](CaHuOutputTrackManager& t, CBinFile& out) { t.ReadWrite(out, kTransferWrite); }, 150, 150, 250);

    CaVeOutputTrackSetup setup;
    setup.damageCount = 2;
    setup.resizeDamage(2);
    setup.contactCount = 1;
    setup.resizeContacts(1);
    setup.lightCount = 1;
    setup.resizeLights(1);
    CBinFile sfile;
    sfile.openMemory();
    ASSERT_TRUE(setup.ReadWrite(sfile, kTransferWrite));
    fuzzBlock<CaVeOutputTrackSetup>(
        sfile.memory(), 47, [](CaVeOutputTrackSetup& s, CBinFile& in) { return s.ReadWrite(in, kTransferRead); },
        [](CaVeOutputTrackSetup& s, CBinFile& out) { s.ReadWrite(out, kTransferWrite); }, 150, 150, 250);
}

TEST(OutputAndReportFuzz, DamagedVariableListsFailOrRead)
{
    CalcNode event;
    auto node = std::make_unique<CaVeDataNode>();
    CaVeDataNode& vehicle = *node;
    event.vehicleData.add(std::move(node), 0x5645001);
    std::fill(std::begin(vehicle.outputSetup.kinematic), std::end(vehicle.outputSetup.kinematic), 1);
    PlVariableList list;
    list.noNames = 1;
    for (int i = 0; i < 6; ++i)
        list.addVariable(&event, &vehicle, {0, i});
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(list.ReadWrite(file, kTransferWrite, nullptr));
    fuzzBlock<PlVariableList>(
        file.memory(), 53, [&](PlVariableList& l, CBinFile& in) { return l.ReadWrite(in, kTransferRead, &event); },
        [](PlVariableList& l, CBinFile& out) { l.ReadWrite(out, kTransferWrite, nullptr); });
    fuzzBlock<PlVariableList>(
        file.memory(), 59, [&](PlVariableList& l, CBinFile& in) { return l.read(in, &event); },
        [](PlVariableList& l, CBinFile& out) { l.ReadWrite(out, kTransferWrite, nullptr); }, 100, 100, 150);
}
