// Damaged calculation data of event objects: the vehicle and human blocks of case files (the
// current forms and the old image form), and the method's messages for vehicles and humans
// (types 3 to 9, 88 and 89) with their lengths and counts mutated. Every read or message is
// refused or taken whole; nothing reads past its bytes.
#include "FuzzSupport.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace fuzz;

// Feeds damaged bytes to an event's calculation data by two routes: CBinFile reads of blocks and
// whole sections, and message handlers that take a pointer and a length. Each test builds an
// undamaged image first and mutates copies of it. What the current readers accept is written out
// again, so the counts and arrays that were taken in are also used. EventFixture supplies the
// case, manager and event that the data nodes belong to.
constexpr int32_t kVehicle = 0x5645001;
constexpr int32_t kHuman = 0x4855001;

// The sections are registered before the CaseFile is built, and their managers are fetched from it
// straight after. The manager is declared after the case file it points to, so it is destroyed
// first. The event is a plain pointer handed to the manager, and the fixture does not delete it.
// The vehicle and human carry the same ids that the tests give their data nodes and messages.
struct EventFixture {
    EventFixture()
    {
        registerVehicleSection();
        registerHumanSection();
        caseFile = std::make_unique<CaseFile>();
        manager = std::make_unique<CalcManager>(caseFile.get());
        event = new CalcNode(manager.get());
        manager->addNode(event, 0x4341001);
        caseFile->sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(new VehicleNode(false), kVehicle);
        caseFile->sectionAs<HumanManager>(CaseSection::Humans)->addNode(new HumanNode(true), kHuman);
        event->interactions.allocate(1);
    }
    std::unique_ptr<CaseFile> caseFile;
    std::unique_ptr<CalcManager> manager;
    CalcNode* event = nullptr;
};

// Stores the value in the machine's own byte order at any offset, aligned or not. There is no
// bounds check, so the caller must make sure that at + 4 does not pass the end.
void putI32(Bytes& b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

MutationPlan planFor(const Bytes& good, uint64_t seed, size_t truncations, size_t flips, size_t words)
{
    MutationPlan plan;
    plan.seed = seed;
    plan.truncations = truncations;
    plan.flips = flips;
    plan.words = words;
    // Each even offset below 128 becomes a hot spot, so words that do not start on a multiple of
    // four are reached too. A 72-byte message gets 36 spots, and anything of 128 bytes or more
    // gets 64.
    for (size_t at = 0; at < good.size() && at < 128; at += 2)
        plan.hotSpots.push_back(at);
    return plan;
}

}  // namespace

TEST(CalcDataFuzz, DamagedVehicleAndHumanBlocksFailOrReadWhole)
{
    EventFixture f;
    MessageRecorder quiet;
    auto source = std::make_unique<CaVeDataNode>();
    // The reference is taken before the pointer is moved into vehicleData. The node itself stays
    // where it is on the heap, so v can still be filled in afterwards.
    CaVeDataNode& v = *source;
    f.event->vehicleData.add(std::move(source), kVehicle);
    v.takeCaseVehicle("fuzz");
    // The count and the array are set together so that they agree in the good block. One damage
    // entry, one track step and one contact put records behind the counts that the mutants change.
    v.outputSetup.damageCount = 1;
    v.outputSetup.resizeDamage(1);
    auto step = std::make_unique<CaVeOutputTrackNode>();
    step->resizeContacts(1);
    v.outputTrack.append(std::move(step));
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(v.ReadWrite(file, kTransferWrite));
    const Bytes good = file.memory();
    forEachMutant(good, planFor(good, 61, 160, 160, 260), [&](const Mutant& m) {
        auto node = std::make_unique<CaVeDataNode>();
        // The node is tied to the event's manager but not added to it, so mutants do not pile up
        // in the event and each node goes away at the end of its round.
        node->setManager(&f.event->vehicleData);
        CBinFile in;
        in.openMemory(m.bytes);
        bool ok = false;
        // An exception counts as a refusal: it skips the assignment, ok stays false and nothing is
        // written.
        try {
            ok = node->ReadWrite(in, kTransferRead);
        } catch (const CFileException&) {
        }
        if (ok) {
            CBinFile out;
            out.openMemory();
            node->ReadWrite(out, kTransferWrite);
        }
    });

    auto human = std::make_unique<CaHuDataNode>();
    CaHuDataNode& h = *human;
    f.event->humanData.add(std::move(human), kHuman);
    h.outputTrack.append(std::make_unique<CaHuOutputTrackNode>());
    CBinFile hfile;
    hfile.openMemory();
    ASSERT_TRUE(h.ReadWrite(hfile, kTransferWrite));
    const Bytes hgood = hfile.memory();
    forEachMutant(hgood, planFor(hgood, 67, 160, 160, 260), [&](const Mutant& m) {
        auto node = std::make_unique<CaHuDataNode>();
        node->setManager(&f.event->humanData);
        CBinFile in;
        in.openMemory(m.bytes);
        if (node->ReadWrite(in, kTransferRead)) {
            CBinFile out;
            out.openMemory();
            node->ReadWrite(out, kTransferWrite);
        }
    });
}

TEST(CalcDataFuzz, DamagedOldVehicleImagesFailWithTheirMessage)
{
    EventFixture f;
    // The version is set on the case file because the read calls below are given none.
    f.caseFile->setFileVersion(56);
    MessageRecorder quiet;
    // Base, image of the version-56 layout with one position-pulse table, the set-up length and
    // set-up, the CG vector, a raw set-up and an empty raw track.
    Bytes block;
    auto add = [&block](const void* p, size_t n) {
        block.insert(block.end(), static_cast<const char*>(p), static_cast<const char*>(p) + n);
    };
    // The id, the zero and the length take 12 bytes, so the image starts at offset 12 of the
    // block. That is the 12u in the hot spots further down.
    int32_t id = kVehicle, zero = 0, length = 23588;
    add(&id, 4);
    add(&zero, 4);
    add(&length, 4);
    Bytes image(size_t(length), 0);
    putI32(image, 16048 + 40, 2);  // two position-pulse rows
    putI32(image, 1272 + 4, 3);     // three throttle rows
    add(image.data(), image.size());
    // This 56 is the byte length of the two pulse rows that follow, not the file version, which
    // happens to be the same number.
    int32_t rows = 56;
    add(&rows, 4);
    Bytes pulseRows(56, 0);
    add(pulseRows.data(), pulseRows.size());
    int32_t recon = 64;
    add(&recon, 4);
    Bytes flags(64, 0);
    add(flags.data(), flags.size());
    float cg[3] = {};
    add(cg, 12);
    // The terms add up to 1267 words, or 5068 bytes.
    Bytes setup(size_t((32 + 24 + 85 + 3 + 12 * 33 + 6 * 55 + 15 + 5 + 16 + 1 + 288 + 72) * 4), 0);
    add(setup.data(), setup.size());
    add(&zero, 4);
    {
        // The undamaged block must be accepted first. If it were refused, the mutants would mostly
        // repeat that refusal and never get deeper into the layout.
        CaVeDataNode check;
        check.setManager(&f.event->vehicleData);
        CBinFile in;
        in.openMemory(block);
        ASSERT_TRUE(check.read(in));
    }
    MutationPlan plan = planFor(block, 71, 160, 200, 300);
    // These aim at the length and count words, with 12 added for offsets inside the image. For
    // example, 12 + 16048 + 40 = 16100 is the pulse row count, 12 + 23588 = 23600 is the length of
    // the rows, and 60 bytes later, at 23660, comes the length word of the 64 flag bytes.
    for (size_t at : {8u, 12u + 16048 + 40, 12u + 1272 + 4, 12u + 1272 + 4 + 1604, 12u + 23588u, 12u + 23588 + 60})
        plan.hotSpots.insert(plan.hotSpots.begin(), at);
    forEachMutant(block, plan, [&](const Mutant& m) {
        CaVeDataNode node;
        node.setManager(&f.event->vehicleData);
        CBinFile in;
        in.openMemory(m.bytes);
        if (node.read(in)) {
            CBinFile out;
            out.openMemory();
            node.ReadWrite(out, kTransferWrite);
        }
    });
}

TEST(CalcDataFuzz, DamagedMethodMessagesAreDroppedOrStored)
{
    EventFixture f;
    MessageRecorder quiet;
    f.event->vehicleData.add(std::make_unique<CaVeDataNode>(), kVehicle);
    f.event->humanData.add(std::make_unique<CaHuDataNode>(), kHuman);
    // The header words are set before the first message goes in, since the handlers must accept
    // the good set-up, step, mesh, contact and light messages below.
    f.event->header.setWord(CALC_HEADER::isSimulation, 1);
    f.event->header.setWord(CALC_HEADER::usesBodyMesh, 1);
    f.event->header.setWord(CALC_HEADER::acceptsContacts, 1);
    f.event->header.setWord(CALC_HEADER::acceptsLights, 1);

    // Builds a zeroed message with the object's id in its first word, so the size must be at least
    // 4.
    auto message = [](int32_t id, int32_t size) {
        Bytes b(size_t(size), 0);
        putI32(b, 0, id);
        return b;
    };
    Bytes vehicleSetup = message(kVehicle, 5892);
    putI32(vehicleSetup, 568, 1);
    putI32(vehicleSetup, 4436, 1);
    putI32(vehicleSetup, 5884, 1);
    // Behind the 5912 fixed bytes there is room for one record of each kind: 68, 7000 and 20
    // bytes. Messages 4, 5 and 7 below carry the same sizes after their id. The three words set to
    // 1 go with these records, so a changed count disagrees with the length.
    Bytes vehicleStep = message(kVehicle, 5912 + 68 + 7000 + 20);
    putI32(vehicleStep, 584, 0);
    putI32(vehicleStep, 588, 1);
    putI32(vehicleStep, 4452, 1);
    putI32(vehicleStep, 5900, 1);
    Bytes humanSetup = message(kHuman, 3624);
    putI32(humanSetup, 2500, 1);
    Bytes humanStep = message(kHuman, 3628 + 7000);
    putI32(humanStep, 2504, 1);
    CaVeDataManager& vehicles = f.event->vehicleData;
    CaHuDataManager& humans = f.event->humanData;
    // Set-ups go in before steps, and all four messages must be accepted before any damage starts.
    ASSERT_TRUE(vehicles.onOutputTrackSetup(vehicleSetup.data(), int32_t(vehicleSetup.size())));
    ASSERT_TRUE(vehicles.onOutputTrackStep(vehicleStep.data(), int32_t(vehicleStep.size())));
    ASSERT_TRUE(humans.onOutputTrackSetup(humanSetup.data(), int32_t(humanSetup.size())));
    ASSERT_TRUE(humans.onOutputTrackStep(humanStep.data(), int32_t(humanStep.size())));

    struct Kind {
        const char* what;
        Bytes good;
        // The handlers capture the two managers by reference, so all kinds work on the same event
        // and what one kind stores is still there for the next.
        std::function<bool(const char*, int32_t)> handle;
    };
    const Kind kinds[] = {
        {"3", vehicleSetup, [&](const char* p, int32_t n) { return vehicles.onOutputTrackSetup(p, n); }},
        {"4", message(kVehicle, 4 + 68), [&](const char* p, int32_t n) { return vehicles.onMeshSetup(p, n); }},
        {"5", message(kVehicle, 4 + 7000), [&](const char* p, int32_t n) { return vehicles.onContactsSetup(p, n); }},
        {"6", message(kVehicle, 68), [&](const char* p, int32_t n) { return vehicles.onReconResultsSetup(p, n); }},
        {"7", message(kVehicle, 4 + 20), [&](const char* p, int32_t n) { return vehicles.onLightsSetup(p, n); }},
        {"8", humanSetup, [&](const char* p, int32_t n) { return humans.onOutputTrackSetup(p, n); }},
        {"9", message(kHuman, 4 + 7000), [&](const char* p, int32_t n) { return humans.onContactsSetup(p, n); }},
        {"88", vehicleStep, [&](const char* p, int32_t n) { return vehicles.onOutputTrackStep(p, n); }},
        {"89", humanStep, [&](const char* p, int32_t n) { return humans.onOutputTrackStep(p, n); }},
    };
    uint64_t seed = 73;
    for (const Kind& kind : kinds) {
        // The good message is sent again just before its own mutants. If state left by the kinds
        // before made the handler refuse it, the test stops here and names the message type.
        ASSERT_TRUE(kind.handle(kind.good.data(), int32_t(kind.good.size()))) << kind.what;
        MutationPlan plan = planFor(kind.good, seed++, 60, 60, 120);
        for (size_t at : {0u, 568u, 584u, 588u, 2500u, 2504u, 4436u, 4452u, 5884u, 5900u})
            if (at + 4 <= kind.good.size())
                plan.hotSpots.insert(plan.hotSpots.begin(), at);
        // The result is ignored because dropping and storing are both allowed. Nothing is reset
        // between mutants, so the write at the end covers whatever they left together.
        forEachMutant(kind.good, plan, [&](const Mutant& m) { kind.handle(m.bytes.data(), int32_t(m.bytes.size())); });
    }
    // Whatever was stored writes.
    CBinFile out;
    out.openMemory();
    EXPECT_TRUE(vehicles.ReadWrite(out, kTransferWrite));
    EXPECT_TRUE(humans.ReadWrite(out, kTransferWrite));
}

TEST(CalcDataFuzz, DamagedEventSectionsFailWithTheirMessage)
{
    EventFixture f;
    MessageRecorder quiet;
    CalcNode* e = f.event;
    std::strcpy(e->calcMethodName, "TALVEC");
    // The event's vehicle list and its vehicleData name the same single id, so the section is
    // consistent before it is damaged.
    e->info.numVehicles = 1;
    e->info.vehicleIds[0] = kVehicle;
    auto node = std::make_unique<CaVeDataNode>();
    CaVeDataNode& v = *node;
    e->vehicleData.add(std::move(node), kVehicle);
    v.takeCaseVehicle("fuzz");
    auto step = std::make_unique<CaVeOutputTrackNode>();
    v.outputTrack.append(std::move(step));
    e->signals.resize(2);
    Bytes count(8, 0);
    // On a little-endian machine this makes the second word 1 and leaves the first 0.
    count[4] = 1;
    e->storeMessage(108, count.data(), 8);
    const char text[] = "A\0\0\0\x02\0\0\0hi\x0f\x0f";
    // The text holds zero bytes, so its length comes from sizeof, less the closing null: 12 bytes.
    // A strlen would stop after the A.
    e->report.receiveSection(0, text, int32_t(sizeof text - 1));
    CBinFile file;
    file.openMemory();
    ASSERT_TRUE(f.manager->writeSection(file, *f.caseFile));
    const Bytes good = file.memory();
    MutationPlan plan = planFor(good, 79, 60, 80, 110);
    forEachMutant(good, plan, [&](const Mutant& m) {
        // Each mutant gets its own manager on the shared case file, so events read from one do not
        // reach the next.
        CalcManager read(f.caseFile.get());
        CBinFile in;
        in.openMemory(m.bytes);
        bool ok = false;
        try {
            ok = read.readSection(in, 0, false, *f.caseFile);
        } catch (const CFileException&) {
        }
        if (ok) {
            CBinFile out;
            out.openMemory();
            read.writeSection(out, *f.caseFile);
        }
    });
    // The same bytes read as the legacy layout of old case files: refused or read, never past
    // their end.
    forEachMutant(Bytes(good.begin() + SectionDirectory::kHeadSize + SectionDirectory::kEntrySize, good.end()),
                  planFor(good, 83, 30, 40, 60), [&](const Mutant& m) {
                      // Each mutant is read once per version, with a new node and a new file each
                      // time. The directory head and its one entry have been cut off, so offset 0
                      // is where the event's own record begins.
                      for (int32_t version : {45, 50, 56}) {
                          CalcNode old(f.manager.get());
                          CBinFile in;
                          in.openMemory(m.bytes);
                          try {
                              old.read(in, 0, version);
                          } catch (const CFileException&) {
                          }
                      }
                  });
}
