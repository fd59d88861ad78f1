// A case whose vehicle carries a collision pulse stored by the editor (with tables of the other
// kinds, factors and options), accelerometers and mesh regions: saved, opened again and saved
// once more, it gives the same bytes and the same records.
#include "events/setup/CColPulseDlg.h"
#include "events/setup/tests/PulseTestCase.h"
#include "foundation/MessageBox.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace pulsetest;

namespace {

// Reads the whole file unformatted, in binary mode so that no line-end translation hides a
// difference. A file that cannot be opened gives an empty string.
std::string bytesOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares bit patterns, not float values: 0.0 and -0.0 count as different. The fixed image is
// checked first, then the table of each kind, so a change in a kind that is not the selected one
// is found too.
bool sameTables(const CaCollisionPulse& a, const CaCollisionPulse& b)
{
    const CaCollisionPulseImage ia = a.image(), ib = b.image();
    if (std::memcmp(&ia, &ib, sizeof ia) != 0)
        return false;
    for (int k = 0; k < CaCollisionPulse::kNumKinds; ++k)
        if (a.tableImage(k) != b.tableImage(k))
            return false;
    return true;
}

}  // namespace

TEST(PulseCaseRoundTrip, ACaseWithPulsesSavedAndReopenedIsByteExact)
{
    PulseCase c;
    MessageRecorder messages;
    CaseFile first;
    ASSERT_TRUE(first.load(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel", false))
        << messages.lastText();
    auto* events = first.sectionAs<CalcManager>(CaseSection::Events);
    CalcNode* event = events->getCurrentNode();
    ASSERT_NE(event, nullptr);
    ASSERT_GE(event->vehicleData.count(), 2);
    // Sets the four words at acceptsPulse + 0, 4, 8 and 12.
    for (int k = 0; k < 4; ++k)
        event->header.setWord(CALC_HEADER::acceptsPulse + 4 * k, 1);
    // A reference into the loaded case, so everything set through it below is what saveAs writes.
    CaVeDataNode& car = *event->vehicleData.vehicleAt(0);

    // Other kinds' tables, factors and options as an earlier session left them.
    CaCollisionPulse& pulse = car.records.pulse;
    pulse.allocTable(CaCollisionPulse::position, 3);
    // Row 2, for example, becomes 0.04 followed by 3.0, -2.0, 0.25, 0, 0, 0.1.
    for (int r = 0; r < 3; ++r)
        pulse.table(0)[size_t(r)] = PulseRow{0.02f * float(r), {1.5f * float(r), -2.0f, 0.25f, 0, 0, 0.1f}};
    pulse.allocTable(CaCollisionPulse::impulse, 1);
    pulse.table(3)[0] = PulseRow{0.0f, {100, 200, -300, 4, 5, 6}};
    const float factors[6] = {1.25f, 0.5f, 2, 1, 1, 0.75f};
    std::memcpy(pulse.factors, factors, sizeof factors);
    pulse.pulseThreshold = 2.0f;
    pulse.pulseStartTime = 0.05f;
    pulse.pulseImpulseCenter[0] = 12.5f;
    pulse.pulseImpulseCenter[2] = -4.0f;
    pulse.pulseType = CaCollisionPulse::acceleration;

    // The acceleration table typed into the editor and stored with OK.
    PulseEditorContext context = c.context(*event, car.id(), "Car");
    CColPulseDlg dialog(pulse, context);
    const char* rows[3][7] = {{"0", "0", "0", "0", "0", "0", "0"},
                              {"0.01", "-45.5", "3.25", "0", "0", "0", "1"},
                              {"0.02", "-12", "0.5", "-0.125", "0", "0", "0"}};
    // Grid row 0 is skipped: rows[1][1], "-45.5", goes to grid row 2, column 1.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 7; ++col)
            dialog.grid().setTextMatrix(r + 1, col, rows[r][col]);
    dialog.accept();
    ASSERT_EQ(dialog.result(), int(QDialog::Accepted)) << messages.lastText();
    // The edited pulse is taken back from the dialog and replaces the case's own. The position
    // count of 3 checked below shows that storing one kind kept another kind's table.
    pulse.assignWhole(dialog.pulse());
    ASSERT_EQ(pulse.count(CaCollisionPulse::acceleration), 3);
    ASSERT_EQ(pulse.count(CaCollisionPulse::position), 3);

    CaAccelerometerData& accelerometers = car.records.accelerometers;
    accelerometers.selected = 2;
    accelerometers.devices[2].used = 1;
    accelerometers.devices[2].location[0] = 12.5f;
    accelerometers.devices[2].location[1] = -3.25f;
    accelerometers.devices[2].switchedOn = 1;
    CaAdvancedMeshOptions& mesh = car.records.advancedMesh;
    mesh.superTess.on = 1;
    mesh.superTess.centerX = 30;
    mesh.superTess.radius = 40;
    mesh.superTess.fifth = 2.5f;

    TempDir dir;
    ASSERT_TRUE(first.saveAs(dir.file("a.qel"), "a")) << messages.lastText();
    CaseFile second;
    ASSERT_TRUE(second.load(dir.file("a.qel"), false)) << messages.lastText();
    CalcNode* back = second.sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(back, nullptr);
    // Found by id, not by place in the list, so the comparison is with the same vehicle.
    const CaVeDataNode* carBack = back->vehicleData.findVehicle(car.id());
    ASSERT_NE(carBack, nullptr);
    EXPECT_TRUE(sameTables(carBack->records.pulse, pulse));
    // Compared with the stored value, not the typed text. Unlike the check above, a failure here
    // prints both numbers.
    EXPECT_FLOAT_EQ(carBack->records.pulse.table(2)[1].values[0], pulse.table(2)[1].values[0]);
    // Whole records are compared, so fields this test never set must also come back unchanged.
    EXPECT_EQ(std::memcmp(&carBack->records.accelerometers, &accelerometers, sizeof accelerometers), 0);
    EXPECT_EQ(std::memcmp(&carBack->records.advancedMesh, &mesh, sizeof mesh), 0);
    // The second argument is "a" again although the file is b.qel, so it cannot itself make the
    // two files differ.
    ASSERT_TRUE(second.saveAs(dir.file("b.qel"), "a")) << messages.lastText();
    const std::string a = bytesOfFile(dir.file("a.qel")), b = bytesOfFile(dir.file("b.qel"));
    // Two unreadable files would both be empty and compare equal; this rules that out.
    EXPECT_FALSE(a.empty());
    // A plain bool check keeps a failure from printing both files in full.
    EXPECT_TRUE(a == b) << "saved again after reopening";
}
