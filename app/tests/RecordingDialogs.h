/*
 * Adds the object dialogs to the recording layer and writes them to the same log, so a test sees
 * both kinds of call in one sequence. The object dialogs do not consult the edit hook or the
 * answers map: each logs a line through note() or record(), then answers from its callback, from
 * one of the two accept flags, or with Cancel. Callbacks receive the caller's record by reference
 * and can fill it in before accepting. lines() joins the stored name and detail again for
 * comparison.
 */
#pragma once
// The recording dialog layer with the object dialogs: every object dialog answers Cancel unless
// the test scripted it, and each call is recorded with its arguments ("cgExtent front",
// "brakeAssembly 0 0"); lines() gives the calls as such lines.
#include "app/api/dialogs/BrakeDialogs.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "app/api/dialogs/HumanEditorDialogs.h"
#include "app/api/dialogs/ShellDialogs.h"
#include "app/api/dialogs/VehicleEditorDialogs.h"
#include "app/tests/RecordingDialogLayer.h"
#include "calc/CalcNode.h"
#include "model/records/EnInfo.h"
#include "model/records/VeChassis.h"

#include <functional>
#include <string>
#include <vector>

// run() is private in the base, so the overrides here cannot call it and log through note() or
// record() instead. Callbacks and flags have to be set before the command under test opens the
// dialog.
class RecordingDialogs : public apptest::RecordingDialogLayer,
                         public HumanBodyDataDialog,
                         public HumanInfoDialog,
                         public VehicleInfoDialog,
                         public EnvironmentInfoDialog,
                         public EventInfoDialog,
                         public CopyEventDialog,
                         public CopyObjectNameDialog,
                         public PickObjectFromFileDialog,
                         public HumanSegmentDialog,
                         public VehicleCGDialog,
                         public CgExtentDialog,
                         public WheelDialog,
                         public DrivetrainDialog,
                         public BrakeSystemPressureDialog,
                         public SteeringSystemDialog,
                         public AirbagDialog,
                         public BeltRestraintsDialog,
                         public InterVehicleConnectionDialog,
                         public BrakeAssemblyDialog,
                         public BrakeAssembly2DDialog,
                         public ImageToolDialog {
public:
    // Answers of the object dialogs; none set: Cancel.
    std::function<bool(HumanBodyDataRequest&)> onHumanBodyData;
    // Sees only the info record; whether the human is in a calculated event reaches the log but
    // not the callback.
    std::function<bool(HuInfo&)> onHumanInfo;
    std::function<bool(VehicleInfoRequest&)> onVehicleInfo;
    // The two flags are terrain and sky, in that order, and are references, so the callback can
    // answer them too.
    std::function<bool(EnInfo&, bool&, bool&)> onEnvironmentInfo;
    std::function<bool(CalcNode&)> onEventInfo;
    // Writes the chosen name into its argument. Returning true is not enough for an OK, as the
    // caller's refusal check still has to pass.
    std::function<bool(std::string&)> onCopyObjectName;
    std::function<bool(PickedObject&)> onPickObject;
    // The click editors' answer.
    bool clickEditorsAccept = false;
    // The brake assembly answers OK.
    bool brakeAccept = false;

    // Every call as "dialog detail".
    std::vector<std::string> lines() const
    {
        // Reverses the split made by note(): "cgExtent" and "front" give "cgExtent front". A call
        // without detail gives the bare name with no trailing space.
        std::vector<std::string> result;
        for (const Call& call : calls)
            result.push_back(call.detail.empty() ? call.dialog : call.dialog + " " + call.detail);
        return result;
    }

    // ---- Objects
    bool humanBodyData(QWidget*, HumanBodyDataRequest& request) override
    {
        // Logged before the callback is asked, so a cancelled dialog leaves an entry as well.
        note(std::string("humanBodyData ") + (request.newHuman ? "new" : "edit"));
        return onHumanBodyData && onHumanBodyData(request);
    }
    bool humanInfo(QWidget*, HuInfo& info, int32_t, bool notInCalculatedEvent) override
    {
        note(std::string("humanInfo ") + (notInCalculatedEvent ? "free" : "calculated"));
        return onHumanInfo && onHumanInfo(info);
    }
    bool vehicleInfo(QWidget*, VehicleInfoRequest& request) override
    {
        note(std::string("vehicleInfo ") + (request.edit ? "edit" : "new"));
        return onVehicleInfo && onVehicleInfo(request);
    }
    bool environmentInfo(QWidget*, EnInfo& info, bool newEnvironment, bool& terrain, bool& sky,
                         const EnvironmentInfoServices&) override
    {
        note(std::string("environmentInfo ") + (newEnvironment ? "new" : "edit"));
        return onEnvironmentInfo && onEnvironmentInfo(info, terrain, sky);
    }
    bool eventInfo(QWidget*, HumanManager&, VehicleManager&, CalcNode& event, bool edit) override
    {
        note(std::string("eventInfo ") + (edit ? "edit" : "new"));
        return onEventInfo && onEventInfo(event);
    }
    bool copyEvent(QWidget*, CalcManager&) override { return record("copyEvent"); }
    bool copyObjectName(QWidget*, int modeValue, const std::string& proposed, std::string& name,
                        const std::function<std::string(const std::string&)>& refusal) override
    {
        // The proposed name may contain spaces, since note() splits only at the first one: mode 1
        // with "Blue sedan" is stored as "copyObjectName" and "1 Blue sedan".
        note("copyObjectName " + std::to_string(modeValue) + " " + proposed);
        // The callback is given name, not proposed, so it starts from whatever the caller left
        // there.
        if (!onCopyObjectName || !onCopyObjectName(name))
            return false;
        // An empty text from refusal means the name is accepted. A refused name ends as Cancel
        // without asking again, and name still holds the refused text.
        return refusal(name).empty();
    }
    bool pickObjectFromFile(QWidget*, int modeIndex, PickedObject& picked) override
    {
        note("pickObjectFromFile " + std::to_string(modeIndex));
        return onPickObject && onPickObject(picked);
    }
    bool humanSegment(QWidget*, int segment) override
    {
        // record() returns false, so the flag decides. The call has to stand left of ||; on the
        // right it would be skipped when the flag is true and nothing would be logged.
        return record("humanSegment " + std::to_string(segment)) || clickEditorsAccept;
    }
    // Cancels even when clickEditorsAccept is set.
    bool vehicleCG(QWidget*, const std::string& name) override { return record("vehicleCG " + name); }
    bool cgExtent(QWidget*, CgExtent which, VehicleNode&) override
    {
        // Indexed by the enumerator's value, so the order must follow CgExtent from 0, and a new
        // enumerator needs an entry here or the index runs past the end.
        static const char* const names[] = {"front", "back", "leftside", "rightside", "top", "bottom"};
        return record(std::string("cgExtent ") + names[static_cast<int>(which)]) || clickEditorsAccept;
    }
    bool wheel(QWidget*, const std::string& wheelId) override
    {
        return record("wheel " + wheelId) || clickEditorsAccept;
    }
    bool drivetrain(QWidget*, VeDrivetrain&) override { return record("drivetrain"); }
    bool brakeSystemPressure(QWidget*, VeBrakeSystem&) override { return record("brakeSystemPressure"); }
    bool steeringSystem(QWidget*, VeSteeringSystem&) override { return record("steeringSystem"); }
    bool airbag(QWidget*, VeAirbags&) override { return record("airbag"); }
    bool beltRestraints(QWidget*, VeBeltRestraints&) override { return record("beltRestraints"); }
    bool interVehicleConnection(QWidget*, VeConnection&) override { return record("interVehicleConnection"); }
    // An accepted brake changes the wheel's time lag (an OK that changes nothing marks nothing).
    bool brakeAssembly(QWidget*, VeBrakes& brakes, VehicleNode&, int axle, int side) override
    {
        // Recorded first for the same reason as in humanSegment. Axle 0, side 1 gives
        // "brakeAssembly 0 1".
        const bool accepted = record("brakeAssembly " + std::to_string(axle) + " " + std::to_string(side)) || brakeAccept;
        if (accepted)
            brakes.lag += 1;
        return accepted;
    }
    bool brakeAssembly2D(QWidget*, VeBrakes& brakes, VehicleNode&, int axle, int side) override
    {
        // Shares brakeAccept with brakeAssembly; only the name in the log tells the two apart.
        const bool accepted =
            record("brakeAssembly2D " + std::to_string(axle) + " " + std::to_string(side)) || brakeAccept;
        if (accepted)
            brakes.lag += 1;
        return accepted;
    }
    void imageTool(QWidget*) override { record("imageTool"); }

private:
    void note(const std::string& line)
    {
        // Only the first space separates, so "brakeAssembly 0 0" becomes "brakeAssembly" and "0
        // 0".
        const size_t space = line.find(' ');
        // Without a space the whole line is the name. The npos test is needed because npos + 1
        // wraps to 0 and would copy the whole line into the detail too.
        calls.push_back({line.substr(0, space), space == std::string::npos ? std::string() : line.substr(space + 1)});
    }
    // The false it returns is Cancel, so an override can return it as it stands or combine it with
    // a flag.
    bool record(const std::string& line)
    {
        note(line);
        return false;
    }
};
