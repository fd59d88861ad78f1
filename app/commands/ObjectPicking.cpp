#include "app/commands/ObjectPicking.h"

#include "app/CVELDRAView.h"
#include "app/GlobalFieldAccess.h"
#include "app/commands/ObjectCommands.h"

#include <Inventor/SoPath.h>
#include <Inventor/misc/SoTempPath.h>
#include <Inventor/nodes/SoSelection.h>

namespace {

void selectionCallback(void* data, SoPath* path)
{
    auto* commands = static_cast<ObjectCommands*>(data);
    switch (commands->installedPickCallback()) {
    case ObjectCommands::PickCallback::Human:
        commands->onClickHumCG(path);
        break;
    case ObjectCommands::PickCallback::Vehicle:
        commands->onClickVehCG(path);
        break;
    case ObjectCommands::PickCallback::Environment:
        commands->onClickOriginSphere(path);
        break;
    case ObjectCommands::PickCallback::Event:
        commands->onClickEventObject(path);
        break;
    case ObjectCommands::PickCallback::None:
        break;
    }
}

// A copy of a picked path that is a full path in its own right, so that its length and
// tail reach the parts hidden inside kits (a plain path is not a full path, and treating
// it as one is undefined).
class FullPathCopy {
public:
    explicit FullPathCopy(const SoPath* path) : copy_(new SoTempPath(16))
    {
        copy_->ref();
        if (path)
            static_cast<SoPath&>(*copy_) = *path;
    }
    ~FullPathCopy() { copy_->unref(); }
    FullPathCopy(const FullPathCopy&) = delete;
    FullPathCopy& operator=(const FullPathCopy&) = delete;

    int length() const { return copy_->getLength(); }
    SoNode* node(int index) const { return copy_->getNode(index); }

private:
    SoTempPath* copy_;
};

}  // namespace

SoNode* nodeOfType(const SoPath* path, SoType type, bool fromTail)
{
    if (!path)
        return nullptr;
    const FullPathCopy full(path);
    const int length = full.length();
    for (int k = 0; k < length; ++k) {
        SoNode* node = full.node(fromTail ? length - 1 - k : k);
        if (node && node->isOfType(type))
            return node;
    }
    return nullptr;
}

SoNode* clickedPart(const SoPath* path, std::initializer_list<const char*> kitTypes)
{
    if (!path)
        return nullptr;
    const FullPathCopy full(path);
    for (int k = full.length() - 1; k >= 0; --k) {
        SoNode* node = full.node(k);
        if (!node)
            continue;
        if (node->getName().getLength() > 0)
            return node;
        for (const char* typeName : kitTypes) {
            const SoType type = SoType::fromName(typeName);
            if (type != SoType::badType() && node->isOfType(type))
                return node;
        }
    }
    return nullptr;
}

ObjectCommands::~ObjectCommands()
{
    // Coin fails on removing a callback it never had: only the one added is removed.
    if (callbackRoot_)
        callbackRoot_->removeSelectionCallback(selectionCallback, this);
}

void ObjectCommands::setEditPickSwitches()
{
    setGlobalInt("pickVehicleBodySwitch", 0);
    setGlobalInt("pickHumanBodySwitch", 0);
    setGlobalInt("pickSphereSwitch", -1);
    setGlobalInt("drawSphereSwitch", 0);
}

void ObjectCommands::setEventPickSwitches()
{
    setGlobalInt("pickVehicleBodySwitch", 1);
    setGlobalInt("pickHumanBodySwitch", 1);
    setGlobalInt("pickSphereSwitch", 0);
    setGlobalInt("drawSphereSwitch", -1);
    setGlobalInt("drawHumanJointSwitch", -1);
}

void ObjectCommands::installPickCallback(PickCallback callback)
{
    // One callback on the selection root dispatches on installed_; it is added once and
    // only moved when the root changes.
    SoSelection* root = view_.selectionRoot();
    if (root != callbackRoot_) {
        if (callbackRoot_)
            callbackRoot_->removeSelectionCallback(selectionCallback, this);
        callbackRoot_ = root;
        if (callbackRoot_)
            callbackRoot_->addSelectionCallback(selectionCallback, this);
    }
    installed_ = callback;
}
