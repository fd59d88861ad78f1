// The event as the process link sees it: what it streams to a method and how it stores what the
// method sends back. Storing runs on the link's receive thread; nothing here touches a window:
// what the user should see is posted through the link's UI and applied on the GUI thread.
#include "calc/CalcNode.h"

#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "calc/ProcessRecordSender.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <climits>
#include <cstring>

// Rebuilds the mesh before sending because SendDataToPhysics streams the stored environMesh.
// Without an environment that mesh goes out as it stands.
bool CalcNode::sendEventRecords(PhysicsProcess& process)
{
    // The terrain mesh goes with the event's own records: built from the environment's kit,
    // which holds every object shown.
    if (EnvironmentModel* env = environment())
        buildEnvironMesh(*env);
    ProcessRecordSender sender(process);
    return SendDataToPhysics(sender);
}

std::vector<int32_t> CalcNode::vehicleIds() const
{
    // The clamp keeps the range inside the fixed id array whatever the count says; a negative
    // count gives an empty list.
    return std::vector<int32_t>(info.vehicleIds, info.vehicleIds + std::clamp(info.numVehicles, 0, CALC_INFO::kMaxVehicles));
}

std::vector<int32_t> CalcNode::humanIds() const
{
    return std::vector<int32_t>(info.humanIds, info.humanIds + std::clamp(info.numHumans, 0, CALC_INFO::kMaxHumans));
}

// Sends up to two parts, each led by its own opcode: the event's copy of the vehicle, then its
// calculation data. A part that does not exist is skipped and still counts as success; false means
// that a send failed, and nothing further is sent after that.
bool CalcNode::sendVehicle(PhysicsProcess& process, int32_t vehicleId)
{
    ProcessRecordSender sender(process);
    if (VehicleNode* copy = getVehicleNodeCopy(vehicleId)) {
        if (!process.SendOpcode(PhysicsOpcode::VEHICLE) || !copy->sendToProcess(sender))
            return false;
    }
    auto* node =
        static_cast<CaVeDataNode*>(vehicleData.getNode(vehicleId, "CalcVeh, PhysicsProcess::SendDataToProcess"));
    if (!node)
        return true;
    return process.SendOpcode(PhysicsOpcode::CALCVEH) && node->SendDataToPhysics(sender);
}

// Works like sendVehicle, except that the human itself comes from the case's manager rather than
// from a copy held by the event.
bool CalcNode::sendHuman(PhysicsProcess& process, int32_t humanId)
{
    ProcessRecordSender sender(process);
    HumanManager* humans = caseHumans();
    if (auto* human = humans ? static_cast<HumanNode*>(humans->getNode(humanId, "Hum, PhysicsProcess::SendDataToProcess"))
                             : nullptr) {
        if (!process.SendOpcode(PhysicsOpcode::HUMAN) || !human->sendToProcess(sender))
            return false;
    }
    auto* node = static_cast<CaHuDataNode*>(humanData.getNode(humanId, "CaHum, PhysicsProcess::SendDataToProcess"));
    if (!node)
        return true;
    return process.SendOpcode(PhysicsOpcode::CALCHUM) && node->SendDataToPhysics(sender);
}

bool CalcNode::sendEnvironment(PhysicsProcess& process)
{
    EnvironmentModel* env = environment();
    // An event without an environment has nothing to send, which must not read as a link failure.
    if (!env)
        return true;
    ProcessRecordSender sender(process);
    return env->sendToProcess(sender);
}

bool CalcNode::sendCalcSettings(PhysicsProcess& process)
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::sendCalcSettings(process);
}

// Describes a wheel for the caller by its place in the event's vehicle list. The case's vehicle is
// preferred for the name and tires, with the event's own data as the fallback when the case no
// longer finds it. On false both outputs are left untouched.
bool CalcNode::vehiclePlace(int slot, int axle, int side, std::string& vehicleName, int& tiresAtWheel) const
{
    CaVeDataNode* node = vehicleData.vehicleAt(slot);
    if (!node)
        return false;
    VehicleManager* vehicles = caseVehicles();
    const VehicleNode* vehicle = vehicles ? vehicles->findVehicle(node->id()) : nullptr;
    vehicleName = vehicle ? vehicle->getName() : node->getName();
    const VehicleNode& wheels = vehicle ? *vehicle : node->getVehicleNode();
    // Axles run from 0 to 2 and sides from 0 to 1. A place outside that reports 0 tires, yet the
    // call still returns true because the vehicle was found.
    tiresAtWheel = axle >= 0 && axle < 3 && side >= 0 && side < 2 ? wheels.wheels[axle][side].numTires : 0;
    return true;
}

void CalcNode::postToUi()
{
    // Only the event id is posted; the results wait in the data nodes until applyReceivedResults
    // runs. Without a UI they wait for the next refreshAfterStep, takeResults or runBrokeOff.
    if (linkUi_)
        linkUi_->postResultsReceived(id());
}

namespace {

template <typename Block>
std::unique_ptr<Block> blockOf(const char* payload, int32_t length, int32_t type)
{
    // The payload must match the record's size exactly, since it is copied byte for byte into the
    // structure. A null, short or long payload is logged and yields null, so the callers keep the
    // block they already had.
    if (!payload || length != int32_t(sizeof(Block))) {
        logDebugLine(formatText("Result message %d of %d bytes dropped", type, length));
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    std::memcpy(static_cast<void*>(block.get()), payload, sizeof(Block));
    return block;
}

}  // namespace

// Routes each message to the part of the event that stores it. Types with their own case return
// from the switch; what remains is tried as a section of the messages report, and a type that is
// no section either is ignored without a log line.
void CalcNode::storeMessage(int32_t type, const char* payload, int32_t length)
{
    switch (type) {
    case int32_t(MessageType::CALC_HEADER):
        receiveCalcHeader(payload, length);
        return;
    case int32_t(MessageType::VEH_OUTPUTTRACK_SETUP):
        vehicleData.onOutputTrackSetup(payload, length);
        return;
    case int32_t(MessageType::VEH_MESH_SETUP):
        vehicleData.onMeshSetup(payload, length);
        return;
    case int32_t(MessageType::VEH_CONTACTS_SETUP):
        vehicleData.onContactsSetup(payload, length);
        return;
    case int32_t(MessageType::VEH_RECON_RESULTS_SETUP):
        // The window is notified only when the handler reports that it took the results.
        if (vehicleData.onReconResultsSetup(payload, length))
            postToUi();
        return;
    case int32_t(MessageType::VEH_LIGHTS_SETUP):
        vehicleData.onLightsSetup(payload, length);
        return;
    case int32_t(MessageType::HUM_OUTPUTTRACK_SETUP):
        humanData.onOutputTrackSetup(payload, length);
        return;
    case int32_t(MessageType::HUM_CONTACTS_SETUP):
        humanData.onContactsSetup(payload, length);
        return;
    case int32_t(MessageType::VEH_OUTPUTTRACK):
        vehicleData.onOutputTrackStep(payload, length);
        return;
    case int32_t(MessageType::HUM_OUTPUTTRACK):
        humanData.onOutputTrackStep(payload, length);
        return;
    case int32_t(MessageType::RPT_DAMAGE_PROFILE_DATA):
        if (auto block = blockOf<RPT_DAMAGE_PROFILE_DATA>(payload, length, type))
            setDamageProfile(std::move(block));
        return;
    case int32_t(MessageType::RPT_MOMENTUM_DIAGRAM_DAMAGE):
        if (auto block = blockOf<RPT_MOMENTUM_DIAGRAM_DAMAGE>(payload, length, type))
            setMomentumDamage(std::move(block));
        return;
    case int32_t(MessageType::RPT_MOMENTUM_DIAGRAM_SCENE):
        if (auto block = blockOf<RPT_MOMENTUM_DIAGRAM_SCENE>(payload, length, type))
            setMomentumScene(std::move(block));
        return;
    case int32_t(MessageType::RPT_SITE_DRAWING):
        if (auto block = blockOf<RPT_SITE_DRAWING>(payload, length, type))
            setSiteDrawing(std::move(block));
        return;
    case int32_t(MessageType::RPT_RECON_KEY_RESULTS_DATA):
        if (auto record = blockOf<RPT_RECON_KEY_RESULTS_DATA>(payload, length, type)) {
            receiveReconKeyResults(*record);
            // Posted after the record is stored, so that the GUI thread finds it when it reacts.
            postToUi();
        }
        return;
    case int32_t(MessageType::AUTO_CONNECT_STRUCT):
        receiveAutoConnect(payload, length);
        return;
    case int32_t(MessageType::RPT_COLLISION_VEH):
        storeCollisionCount(payload, length);
        return;
    case int32_t(MessageType::RPT_COLLISION_IMPULSE):
        storeCollisionImpulse(payload, length);
        return;
    default:
        break;
    }
    const int section = MsgReport::sectionOfType(type);
    if (section >= 0) {
        std::vector<std::string> notes;
        // The report hands back its remarks as text. They are logged and posted rather than shown,
        // because this runs on the receive thread.
        report.receiveSection(section, payload, length, &notes);
        hasResults = 1;
        for (const std::string& note : notes) {
            logDebugLine(note);
            if (linkUi_)
                linkUi_->postMessage(note);
        }
    }
}

bool CalcNode::applyReceivedResults()
{
    bool changed = false;
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        changed = vehicleData.vehicleAt(i)->applyReceived() || changed;
    for (int32_t i = 0; i < humanData.count(); ++i)
        changed = humanData.humanAt(i)->applyReceived() || changed;
    return changed;
}

// Passes the steps received so far on to the objects' animation; unlike applyReceivedResults it
// leaves the event's state flags and the key results alone.
void CalcNode::updateToCurrentStep()
{
    for (int32_t i = 0; i < vehicleData.count(); ++i)
        vehicleData.vehicleAt(i)->appendNewAnimationSteps(id());
    for (int32_t i = 0; i < humanData.count(); ++i)
        humanData.humanAt(i)->passNewSteps();
}

void CalcNode::refreshAfterStep()
{
    // Set after each step, so the event reads as calculated while the method is still running;
    // runBrokeOff takes this back if the run ends early.
    calculated = 1;
    hasResults = 1;
    clearDirty();
    applyReceivedResults();
}

void CalcNode::noteRefusedStep(const std::string& why)
{
    // Tested before the count goes up, since a count of zero is what identifies the first refusal.
    if (refusedSteps_ == 0)
        firstRefusal_ = why;
    // The count stops at its maximum because overflowing a signed integer is undefined.
    if (refusedSteps_ < INT32_MAX)
        ++refusedSteps_;
}

// Once at the run's end: how many steps were refused and why, and the event, whose results lack
// them, marked with that instead of reading "Calculated".
void CalcNode::reportRefusedSteps()
{
    // With no refusals there is neither a message nor a dirty mark, so the event keeps its
    // calculated state.
    if (refusedSteps_ == 0)
        return;
    const std::string text = formatText(languageText("ErMethodStepsRefused"), refusedSteps_, firstRefusal_);
    logDebugLine(text);
    if (linkUi_)
        linkUi_->postMessage(text);
    else
        showMessage(text, MsgButtons::Ok, MsgIcon::Warning);
    markDirty(formatText(languageText("DirtyStepsRefused"), refusedSteps_));
    // Cleared after both texts have used the values, so that the next run counts from zero and a
    // second call reports nothing.
    refusedSteps_ = 0;
    firstRefusal_.clear();
}

// The normal end of a run: results still waiting are installed first, then any refused steps are
// reported and mark the event dirty.
void CalcNode::takeResults()
{
    applyReceivedResults();
    reportRefusedSteps();
}

// The early end of a run. Results that did arrive are still installed and hasResults is left as it
// was, but the event no longer counts as calculated.
void CalcNode::runBrokeOff()
{
    applyReceivedResults();
    calculated = 0;
    // The refusals are said as well; the event's mark is that the run ended early.
    reportRefusedSteps();
    // Must come after reportRefusedSteps, which sets a dirty reason of its own when steps were
    // refused.
    markDirty(languageText("DirtyCalculationIncomplete"));
}
