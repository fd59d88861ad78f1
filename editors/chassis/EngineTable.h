#pragma once
// The engine's two power curves (wide-open and closed throttle) as the drivetrain dialog's table
// shows them and what it stores, and the dialog's working copy of the whole drivetrain.
//
// A curve row is engine speed, power and torque in program units; the torque is the power over
// the speed and is never typed. A row is shown with the power its torque gives at its speed,
// unless the stored power already agrees with it (then kept as stored) or the speed is 0 (no
// torque tells the power there). A stored row gets torque = power / speed, 0 at speed 0 (never
// infinite or not a number); a row whose speed and power are those of a row the curve held
// keeps that row's torque, so an unchanged table is stored with its bytes.
#include "foundation/TableRecordCopy.h"
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

namespace engine {

enum Column { Speed = 0, Power = 1, Torque = 2 };
enum Curve { WideOpen = 0, Closed = 1 };

// The language entries of the three columns, speed first.
const std::vector<std::string>& columnKeys();
// The characters of a name the record keeps (its field holds 32 with the terminator; a file
// written by the program holds at most 29).
constexpr size_t kNameLength = 29;

// The torque of a row: power / speed, 0 at speed 0.
float torqueOf(float speed, float power);
// The used rows of a curve as the table shows them (speed, power, torque).
TableRows shownRows(const VeEngineCurve& curve);
// Rows of speed and power (a third value is ignored) written into the curve from its first row
// on, each with its torque; rows after them keep what they held; tableLen the number written.
void storeRows(const TableRows& rows, VeEngineCurve& curve);

// The name as the record holds it, up to its terminator.
std::string nameOf(const VeEngineData& engine);
// The first kNameLength characters of a text written into the name, the rest of the field zero.
void setName(VeEngineData& engine, const std::string& name);

}  // namespace engine

// The drivetrain dialog's working copy: the engine's curves, name, idle speed, the inertia and
// the three parts the sub-dialogs edit. Only the dialog's OK hands it to the vehicle.
class DrivetrainEdit {
public:
    explicit DrivetrainEdit(const VeDrivetrain& record);

    VeDrivetrain& work() { return work_; }
    const VeDrivetrain& work() const { return work_; }
    // The curve the table shows.
    int currentCurve() const { return curve_; }
    VeEngineCurve& shownCurve() { return work_.engine.table[curve_]; }
    // The rows the table shows of the current curve.
    TableRows shownRows() const { return engine::shownRows(work_.engine.table[curve_]); }
    // Checked rows of the table stored into the current curve.
    void storeShownRows(const TableRows& rows) { engine::storeRows(rows, work_.engine.table[curve_]); }
    // Another curve shown (the caller stored the table first).
    void showCurve(int curve);
    // What OK writes besides the table: the shown curve (a value from a file that shows the same
    // curve is kept) and the name.
    void finish(const std::string& name);

private:
    VeDrivetrain work_;
    int curve_ = engine::WideOpen;
};
