#include "calc/CaDataNode.h"

#include "calc/KeyResultsWindow.h"
#include "calc/PlVariableList.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "platform/ApplicationProfile.h"
#include "platform/ProfileFile.h"

#include <cstring>

namespace {

KeyResultsWindowFactory* g_windowFactory = nullptr;

// A placement value this large (or none stored) leaves the window where it opens.
constexpr int32_t kNoPlacement = 32766;

}  // namespace

KeyResultsWindowFactory* setKeyResultsWindowFactory(KeyResultsWindowFactory* factory)
{
    KeyResultsWindowFactory* previous = g_windowFactory;
    g_windowFactory = factory;
    return previous;
}

KeyResultsWindowFactory* keyResultsWindowFactory()
{
    return g_windowFactory;
}

// ---- CaDataNode -------------------------------------------------------------------------------

CaDataNode::CaDataNode() : variableList_(std::make_unique<PlVariableList>(10, 5, 0)) {}

CaDataNode::~CaDataNode()
{
    // The placement of a window still open is kept for the next one.
    if (window_)
        saveKeyResultsWindowPos();
}

CalcNode* CaDataNode::event() const
{
    return manager_ ? manager_->event() : nullptr;
}

void CaDataNode::replaceVariableList(std::unique_ptr<PlVariableList> list)
{
    variableList_ = list ? std::move(list) : std::make_unique<PlVariableList>(10, 5, 0);
    if (window_)
        window_->setVariableList(variableList_.get());
}

void CaDataNode::copyVariablesFrom(const PlVariableList& other)
{
    variableList_->removeAll();
    for (const PlVariableElement& element : other.elements())
        variableList_->appendElement(element);
    variableList_->noNames = other.noNames;
}

void CaDataNode::setReconKeyResults(std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record)
{
    if (window_) {
        window_->setReconRecord(record.get());
        window_->buildTable();
        window_->updateValues(-1.0f);
    }
    reconKeyResults_ = std::move(record);
}

void CaDataNode::receiveReconKeyResults(std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record)
{
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pendingRecon_ = std::move(record);
    hasPendingRecon_ = true;
}

bool CaDataNode::applyReceived()
{
    std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        if (!hasPendingRecon_)
            return false;
        record = std::move(pendingRecon_);
        hasPendingRecon_ = false;
    }
    setReconKeyResults(std::move(record));
    return true;
}

void CaDataNode::setKeyResultsWindow(std::unique_ptr<KeyResultsWindow> window)
{
    window_ = std::move(window);
}

void CaDataNode::closeKeyResultsWindow()
{
    if (!window_)
        return;
    saveKeyResultsWindowPos();
    window_.reset();
}

void CaDataNode::updateKeyResultsWindow(float time)
{
    if (!window_)
        return;
    if (time == -1.0f)
        window_->buildTable();
    window_->updateValues(time);
}

std::string CaDataNode::keyResultsProfileSection() const
{
    return formatText("KeyResults-ID%d", id());
}

void CaDataNode::captureKeyResultsWindowPos()
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (window_ && window_->geometry(x, y, w, h)) {
        posX = x;
        posY = y;
        posW = w;
        posH = h;
    }
}

void CaDataNode::saveKeyResultsWindowPos()
{
    int32_t x = 0, y = 0, w = 0, h = 0;
    if (!window_ || !window_->geometry(x, y, w, h))
        return;
    captureKeyResultsWindowPos();
    const std::string path = platform::applicationProfilePath();
    if (path.empty())
        return;
    const std::string section = keyResultsProfileSection();
    platform::writeProfileString(path, section, "PosX", std::to_string(posX));
    platform::writeProfileString(path, section, "PosY", std::to_string(posY));
    platform::writeProfileString(path, section, "PosW", std::to_string(posW));
    platform::writeProfileString(path, section, "PosH", std::to_string(posH));
}

void CaDataNode::restoreKeyResultsWindowPos()
{
    const std::string path = platform::applicationProfilePath();
    const std::string section = keyResultsProfileSection();
    posX = platform::getProfileInt(path, section, "PosX", kNoPlacement);
    posY = platform::getProfileInt(path, section, "PosY", kNoPlacement);
    posW = platform::getProfileInt(path, section, "PosW", kNoPlacement);
    posH = platform::getProfileInt(path, section, "PosH", kNoPlacement);
    if (window_ && posX < kNoPlacement && posY < kNoPlacement && posW < kNoPlacement && posH < kNoPlacement)
        window_->moveTo(posX, posY, posW, posH);
}

void CaDataNode::loadKeyResultsFile(int kind, CalcNode* event)
{
    const std::string path = Resources::keyResultsPath(kind);
    CBinFile file;
    if (path.empty() || !file.open(path, CBinFile::modeRead))
        return;
    PlVariableList loaded(10, 5, 0);
    bool ok = false;
    try {
        ok = loaded.ReadWriteIndices(file, kTransferRead, event, this);
    } catch (const CFileException&) {
        ok = false;
    }
    if (ok)
        copyVariablesFrom(loaded);
}

void CaDataNode::showKeyResultsWindow(CalcNode* event, float time)
{
    if (window_) {
        window_->setVariableList(variableList_.get());
        window_->buildTable();
        window_->updateValues(time);
        return;
    }
    KeyResultsWindowFactory* factory = keyResultsWindowFactory();
    if (!factory || !event)
        return;
    window_ = factory->create(*event, *this, isVehicle(), time);
    if (!window_)
        return;
    window_->setVariableList(variableList_.get());
    restoreKeyResultsWindowPos();
    if (reconKeyResults_) {
        window_->setReconRecord(reconKeyResults_.get());
        window_->buildTable();
        window_->updateValues(-1.0f);
    }
}

bool CaDataNode::ReadWrite(CBinFile& file, int direction)
{
    int16_t version = 1;
    int32_t objectId = id();
    int32_t hasRecon = reconKeyResults_ ? 1 : 0;
    if (!file.transferValue(version, direction) || !file.transferValue(objectId, direction) ||
        !file.transferValue(hasRecon, direction))
        return false;
    if (!isReading(direction))
        return !reconKeyResults_ || reconKeyResults_->ReadWrite(file, direction) == 1;
    setId(objectId);
    if (hasRecon == 0)
        return true;
    auto record = std::make_unique<RPT_RECON_KEY_RESULTS_DATA>();
    if (record->ReadWrite(file, direction) != 1)
        return false;
    record->objectId = objectId;
    setReconKeyResults(std::move(record));
    return true;
}

bool CaDataNode::read(CBinFile& file)
{
    int32_t objectId = 0, hasRecon = 0;
    if (!file.transferValue(objectId, kTransferRead) || !file.transferValue(hasRecon, kTransferRead))
        return false;
    setId(objectId);
    if (hasRecon == 0) {
        setReconKeyResults(nullptr);
        return true;
    }
    auto record = std::make_unique<RPT_RECON_KEY_RESULTS_DATA>();
    if (!file.transfer(record.get(), int32_t(sizeof *record), kTransferRead))
        return false;
    record->objectId = objectId;
    setReconKeyResults(std::move(record));
    return true;
}

// ---- CaDataManager ----------------------------------------------------------------------------

CaDataManager::~CaDataManager()
{
    removeAllNodes();
}

int32_t CaDataManager::add(std::unique_ptr<CaDataNode> node, int32_t id)
{
    node->setManager(this);
    addNode(std::move(node), id);
    return count() - 1;
}

void CaDataManager::removeAllNodes()
{
    while (count() > 0)
        removeNode(idAt(0));
}

void CaDataManager::setReconKeyResults(int32_t id, std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record)
{
    CaDataNode* node = static_cast<CaDataNode*>(getNode(id, "CaDataManager::setReconKeyResults"));
    if (node)
        node->setReconKeyResults(std::move(record));
}

void CaDataManager::openKeyResultsWindows(float time, CalcNode* event, bool reload)
{
    for (int32_t i = 0; i < count(); ++i)
        dataAt(i)->openKeyResultsWindow(time, event, reload);
}

void CaDataManager::updateKeyResultsWindows(float time)
{
    for (int32_t i = 0; i < count(); ++i)
        dataAt(i)->updateKeyResultsWindow(time);
}

bool CaDataManager::ReadWrite(CBinFile& file, int direction)
{
    int16_t version = 1;
    int32_t n = count();
    if (!file.transferValue(version, direction) || !file.transferValue(n, direction))
        return false;
    if (!isReading(direction)) {
        for (int32_t i = 0; i < count(); ++i)
            if (!dataAt(i)->ReadWrite(file, direction))
                return false;
        return true;
    }
    // A node takes at least 10 bytes: a count the file cannot hold is damaged.
    if (n < 0 || int64_t(n) * 10 > file.bytesLeft())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CaDataNode> node = createNode();
        node->setManager(this);
        if (!node->ReadWrite(file, direction))
            return false;
        const int32_t objectId = node->id();
        add(std::move(node), objectId);
    }
    return true;
}

bool CaDataManager::ReadWriteVariableLists(CBinFile& file, int direction, CalcNode* loadingEvent)
{
    int16_t version = 1;
    int32_t n = count();
    if (!file.transferValue(version, direction) || !file.transferValue(n, direction))
        return false;
    for (int32_t i = 0; i < count(); ++i) {
        int16_t listVersion = 1;
        if (!file.transferValue(listVersion, direction))
            return false;
        CaDataNode* node = dataAt(i);
        if (!node->variableList()->ReadWrite(file, direction, loadingEvent))
            return false;
    }
    return true;
}

bool CaDataManager::read(CBinFile& file)
{
    int16_t n = 0;
    if (!file.transferValue(n, kTransferRead))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CaDataNode> node = createNode();
        if (!node) {
            showMessageKey("ErOutOfMemory", MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        node->setManager(this);
        if (!node->read(file))
            return false;
        const int32_t objectId = node->id();
        add(std::move(node), objectId);
    }
    return true;
}

bool CaDataManager::readVariableLists(CBinFile& file, CalcNode* loadingEvent)
{
    bool result = true;
    for (int32_t i = 0; i < count(); ++i)
        result = dataAt(i)->variableList()->read(file, loadingEvent);
    return result;
}
