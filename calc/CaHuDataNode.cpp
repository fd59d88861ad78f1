/*
 * Keeps the calculation data of one human in an event, and the event's list of such humans. The
 * position table goes out to the method as one message; the set-up, contact flags and output steps
 * come back through the list's handlers, which find the node by object id and change it only once
 * the payload has parsed. Steps are appended under the list's track lock, and the two pass methods
 * take the same lock to turn them into animation keys on the position-0 kit. Contact flags are
 * checked against the count held in the set-up, so the set-up has to come before them.
 */
#include "calc/CaHuDataNode.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/KeyResultsWindow.h"
#include "calc/PlVariableList.h"
#include "foundation/CaseFile.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "kits/scene/HumanKit.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/records/RecordSender.h"

#include <cstring>

namespace {

// Searches the event list that the node's own event stands in. An event outside such a list can
// only answer for itself, so a different id gives null there, as does a node without an event.
CalcNode* eventById(const CaHuDataNode& node, int32_t eventId, const char* callerTag)
{
    CalcNode* own = node.event();
    if (own && own->manager())
        return own->manager()->getEvent(eventId, callerTag);
    return own && own->id() == eventId ? own : nullptr;
}

// Serves both as the size of the table in the message and as the byte count a newer file must
// state, so a change to the layout of HumanPositions changes both.
constexpr int32_t kTableBytes = int32_t(sizeof(HumanPositions));
constexpr int32_t kOldRecord = 76;
constexpr int32_t kOldTableBytes = kNumEventPositions * HumanPositions::kSegments * kOldRecord;

}  // namespace

CaHuDataNode::CaHuDataNode() = default;

// The window closes while the node's members still exist. Releasing the kits then gives back the
// references that setHumanKit took.
CaHuDataNode::~CaHuDataNode()
{
    closeKeyResultsWindow();
    for (int p = 0; p < 8; ++p)
        releaseHumanKit(p);
}

std::string CaHuDataNode::getName() const
{
    CalcNode* own = event();
    HumanManager* humans = own ? own->caseHumans() : nullptr;
    HumanNode* human = humans ? humans->findHuman(id()) : nullptr;
    return human ? human->getName() : std::string();
}

HumanNode* CaHuDataNode::getHumanNode() const
{
    CalcNode* own = event();
    HumanManager* humans = own ? own->caseHumans() : nullptr;
    return humans ? static_cast<HumanNode*>(humans->getNode(id(), "CaHuDataNode::getHumanNode")) : nullptr;
}

HumanKit* CaHuDataNode::getHumanKit(int position) const
{
    return position >= 0 && position < 8 ? kits_[size_t(position)] : nullptr;
}

// Holds one reference per filled position. A null kit empties the position, and a position outside
// 0 to 7 is ignored.
void CaHuDataNode::setHumanKit(int position, HumanKit* kit)
{
    if (position < 0 || position >= 8)
        return;
    // The new kit is referenced before the old one is let go, so setting the kit that is already
    // there cannot drop its count to zero in between.
    if (kit)
        kit->ref();
    if (kits_[size_t(position)])
        kits_[size_t(position)]->unref();
    kits_[size_t(position)] = kit;
}

void CaHuDataNode::releaseHumanKit(int position)
{
    setHumanKit(position, nullptr);
}

// Answers 8, one past the last position, for a null or unknown kit; check for it before using the
// result as an index.
int CaHuDataNode::findKitPosition(const HumanKit* kit) const
{
    for (int p = 0; p < 8; ++p)
        if (kit && kits_[size_t(p)] == kit)
            return p;
    return 8;
}

void CaHuDataNode::passAllSteps()
{
    HumanKit* kit = kits_[0];
    if (!kit)
        return;
    // The loop below appends from step 0 again, so keys of an earlier pass have to go first.
    kit->clearAnimation();
    // Starts without a mutex and takes the list's lock only when the node stands in a list. It is
    // then held to the end of the method, so onOutputTrackStep cannot append while the loop walks
    // the track.
    std::unique_lock<std::mutex> lock;
    if (manager())
        lock = std::unique_lock<std::mutex>(manager()->trackLock());
    for (int32_t i = 0; i < outputTrack.count(); ++i) {
        CaHuOutputTrackNode* step = outputTrack.stepAt(i);
        kit->appendAnimationKey(step->time, *step);
        // The mark lets a later passNewSteps leave this step out.
        step->delivered = 1;
    }
}

void CaHuDataNode::passNewSteps()
{
    // Without a kit at position 0 nothing is marked, so the steps wait until a kit has been set.
    HumanKit* kit = kits_[0];
    if (!kit)
        return;
    std::unique_lock<std::mutex> lock;
    if (manager())
        lock = std::unique_lock<std::mutex>(manager()->trackLock());
    // With ten steps of which the first seven are delivered, this passes steps 7 to 9.
    for (int32_t i = outputTrack.firstUndelivered(); i < outputTrack.count(); ++i) {
        CaHuOutputTrackNode* step = outputTrack.stepAt(i);
        kit->appendAnimationKey(step->time, *step);
        step->delivered = 1;
    }
}

bool CaHuDataNode::SendDataToPhysics(RecordSender& sender) const
{
    // The message is the 4-byte object id followed directly by the table as it lies in memory.
    std::vector<char> message(4 + size_t(kTableBytes));
    const int32_t objectId = id();
    std::memcpy(message.data(), &objectId, 4);
    std::memcpy(message.data() + 4, &positions, size_t(kTableBytes));
    return sender.send(MessageType::CALCHUM_DATA, message.data(), int32_t(message.size()));
}

void CaHuDataNode::openKeyResultsWindow(float time, CalcNode* event, bool reload)
{
    // Without a configuration the source counts as 0, and no file is loaded even when a reload is
    // asked for.
    const Configuration* config = theConfiguration();
    const int32_t source = config ? config->keyResultsSource : 0;
    if (reload && (source == 1 || source == 2))
        loadKeyResultsFile(source == 1 ? 1 : 3, event);
    // As for vehicles: without chosen variables a simulation's window shows the recorded
    // kinematics of the first segment.
    if (event && event->header.word(CALC_HEADER::isSimulation) && variableList() && variableList()->count() == 0)
        for (int v = 0; v < 22; ++v)
            variableList()->addVariable(event, this, VariableIdentity {0, 0, v});
    showKeyResultsWindow(event, time);
}

// Points the key results at another event. With rebuild the list is replaced by rebound copies of
// its elements; without it the elements stay and only their event changes.
void CaHuDataNode::FineTuneKeyResults(int32_t eventId, bool rebuild)
{
    PlVariableList* list = variableList();
    if (rebuild) {
        CalcNode* event = eventById(*this, eventId, nullptr);
        auto fresh = std::make_unique<PlVariableList>(10, 5, 0);
        // The flag is carried over before the loop because bindToTrack is told there whether names
        // are wanted.
        fresh->noNames = list->noNames;
        for (const PlVariableElement& old : list->elements()) {
            // The copy still refers to the former event and object, so both are replaced before it
            // is bound to the track.
            PlVariableElement e = old;
            e.event = event;
            e.object = this;
            e.bindToTrack(fresh->noNames == 0);
            fresh->appendElement(e);
        }
        // The swap waits until the loop has finished reading the old list.
        replaceVariableList(std::move(fresh));
        return;
    }
    for (PlVariableElement& e : list->elements())
        e.event = eventById(*this, eventId, "CaHuDataNode::FineTuneKeyResults");
}

void CaHuDataNode::refreshKeyResultsWindow()
{
    if (keyResultsWindow())
        keyResultsWindow()->buildTable();
}

void CaHuDataNode::setKeyResultsTitle()
{
    if (!keyResultsWindow())
        return;
    CalcNode* own = event();
    keyResultsWindow()->setTitle(std::string("Key Results") + "-" + (own ? own->getName() : std::string()));
}

void CaHuDataNode::dropUnrecordedKeyResults()
{
    PlVariableList* list = variableList();
    if (!keyResultsWindow() || !list)
        return;
    // Runs backwards because a removal shifts the later elements down: taking out index 3 of 5
    // moves element 4 to 3, and that one has already been checked.
    for (int32_t i = list->count() - 1; i >= 0; --i) {
        const PlVariableElement& e = list->at(i);
        // Contact variables are tested by their contact index, the others by their identity.
        const bool recorded = e.identity.group() == hu_out::kGroupContact
                                  ? outputSetup.contactFlagIsSet(e.contactIndex())
                                  : outputSetup.isRecorded(e.identity);
        if (!recorded)
            list->removeAt(i);
    }
}

void CaHuDataNode::addSegmentKinematics(CalcNode* event)
{
    if (!variableList())
        return;
    for (int v = 0; v < 22; ++v)
        variableList()->addVariable(event, this, VariableIdentity{0, 0, v});
}

// The kits are not copied; this node keeps those it has. The recon results are duplicated so that
// each node owns its own, and are left alone when the other node has none.
void CaHuDataNode::copyData(const CaHuDataNode& other)
{
    setId(other.id());
    positions = other.positions;
    outputSetup = other.outputSetup;
    outputTrack.copyFrom(other.outputTrack);
    copyVariablesFrom(*other.variableList());
    if (other.reconKeyResults())
        setReconKeyResults(std::make_unique<RPT_RECON_KEY_RESULTS_DATA>(*other.reconKeyResults()));
}

bool CaHuDataNode::ReadWrite(CBinFile& file, int direction)
{
    int16_t version = 1;
    // The order of these calls is the order in the file: version, base data, positions, set-up,
    // then the track. The first failure ends the transfer.
    if (!file.transferValue(version, direction) || !CaDataNode::ReadWrite(file, direction) ||
        positions.ReadWrite(file, direction) != 1 || !outputSetup.ReadWrite(file, direction))
        return false;
    // Steps already held are dropped, so that those read do not join them.
    if (isReading(direction))
        outputTrack.deleteAll();
    return outputTrack.ReadWrite(file, direction);
}

// Reads the raw form, whose position table depends on the case's file version. Without a case file
// the newest version is assumed.
bool CaHuDataNode::read(CBinFile& file)
{
    if (!CaDataNode::read(file))
        return false;
    CalcNode* own = event();
    const CaseFile* caseFile = own ? own->caseFile() : nullptr;
    const int32_t caseVersion = caseFile ? caseFile->fileVersion() : CaseFile::kNewestVersion;
    auto damaged = [] {
        showMessageKey("ErHumCalcBadFileReadMsg", MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    int32_t n = 0;
    // The stored byte count must equal the expected table size exactly before the table is read.
    if (!file.transferValue(n, kTransferRead))
        return damaged();
    if (caseVersion > 78) {
        if (n != kTableBytes || !file.transfer(&positions, kTableBytes, kTransferRead))
            return damaged();
    } else {
        // Old records are shorter than the current ones, so the table goes through a buffer first.
        // Record 2, for example, starts at byte 152 there.
        std::vector<char> old(static_cast<size_t>(kOldTableBytes));
        if (n != kOldTableBytes || !file.transfer(old.data(), kOldTableBytes, kTransferRead))
            return damaged();
        // Each old 76-byte record becomes the first 76 bytes of the current one (its padding
        // bytes not copied); the last word marks a converted record.
        for (int i = 0; i < kNumEventPositions * HumanPositions::kSegments; ++i) {
            const char* from = old.data() + size_t(i) * kOldRecord;
            PosVel& to = positions.positions[i];
            char* bytes = reinterpret_cast<char*>(&to);
            // The four copies cover byte 0, bytes 4 to 27, byte 28 and bytes 32 to 75. Bytes 1 to
            // 3 and 29 to 31 keep what the current record held.
            bytes[0] = from[0];
            std::memcpy(bytes + 4, from + 4, 24);
            bytes[28] = from[28];
            std::memcpy(bytes + 32, from + 32, 44);
            to.flag76 = 1;
        }
    }
    return readRawSetup(outputSetup, file) && outputTrack.readRaw(file);
}

// ---- the list -----------------------------------------------------------------------------

CaHuDataManager::CaHuDataManager(CalcNode* event) : CaDataManager(event)
{
    setIdBase(kKindBaseHU);
}

CaHuDataManager::~CaHuDataManager()
{
    removeAllNodes();
}

// The casts in humanAt and findHuman rely on the list holding only this node type.
std::unique_ptr<CaDataNode> CaHuDataManager::createNode()
{
    return std::make_unique<CaHuDataNode>();
}

void CaHuDataManager::copyFrom(const CaHuDataManager& other)
{
    // The copies are added to whatever the list already holds.
    for (int32_t i = 0; i < other.count(); ++i) {
        auto node = std::make_unique<CaHuDataNode>();
        node->setManager(this);
        node->copyData(*other.humanAt(i));
        // Taken before the move, because the order in which arguments are evaluated would not
        // guarantee a valid pointer.
        const int32_t objectId = node->id();
        add(std::move(node), objectId);
    }
}

void CaHuDataManager::FineTuneKeyResults(int32_t eventId, bool rebuild)
{
    for (int32_t i = 0; i < count(); ++i)
        humanAt(i)->FineTuneKeyResults(eventId, rebuild);
}

void CaHuDataManager::addSegmentKinematics(CalcNode* event)
{
    for (int32_t i = 0; i < count(); ++i)
        humanAt(i)->addSegmentKinematics(event);
}

bool CaHuDataManager::isHumanId(int32_t id) const
{
    HumanManager* humans = event() ? event()->caseHumans() : nullptr;
    return humans && humans->ownsId(id);
}

bool CaHuDataManager::onOutputTrackSetup(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaHuDataNode* node = findHuman(objectId);
    if (!node)
        return false;
    // Parsing works on a copy, so a refused message leaves the node's set-up as it was, and fields
    // the parser does not write keep their present values.
    CaHuOutputTrackSetup setup = node->outputSetup;
    std::string why;
    const int32_t maxContacts = event() ? event()->interactions.count() : 0;
    if (!parseHumanSetup(payload, length, maxContacts, setup, why)) {
        logDebugLine(formatText("Message %d for object %d dropped: %s", 8, objectId, why));
        return false;
    }
    node->outputSetup = std::move(setup);
    return true;
}

bool CaHuDataManager::onContactsSetup(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaHuDataNode* node = findHuman(objectId);
    if (!node)
        return false;
    std::string why;
    std::vector<int32_t> flags;
    // The expected number of flags follows from the contact count of the last accepted set-up.
    if (!parseSetupFlags(payload, length, node->outputSetup.contactCount, hu_out::kContactPer, flags, why)) {
        logDebugLine(formatText("Message %d for object %d dropped: %s", 9, objectId, why));
        return false;
    }
    node->outputSetup.contacts = std::move(flags);
    return true;
}

bool CaHuDataManager::onOutputTrackStep(const char* payload, int32_t length)
{
    const int32_t objectId = payloadObjectId(payload, length);
    CaHuDataNode* node = findHuman(objectId);
    if (!node)
        return false;
    auto step = std::make_unique<CaHuOutputTrackNode>();
    std::string why;
    const int32_t maxContacts = event() ? event()->interactions.count() : 0;
    if (!parseHumanStep(payload, length, maxContacts, *step, why)) {
        logDebugLine(formatText("Message %d for object %d dropped: %s", 89, objectId, why));
        // A refused step is also noted on the event, whereas refused set-ups are only logged.
        if (CalcNode* own = event())
            own->noteRefusedStep(why);
        return false;
    }
    {
        // Parsing is finished by now, so the lock covers just the append.
        std::lock_guard<std::mutex> lock(trackLock());
        node->outputTrack.append(std::move(step));
    }
    if (CalcNode* own = event())
        own->report.setEndTime(node->outputTrack.endTime());
    return true;
}
