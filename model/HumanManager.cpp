#include "model/HumanManager.h"

#include "foundation/AppServices.h"
#include "foundation/MessageBox.h"
#include "model/HumanNode.h"
#include "model/HumanSectionDirectory.h"

HumanManager::HumanManager()
{
    setIdBase(kKindBaseHU);
}

HumanManager::~HumanManager()
{
    deleteAll();
}

HumanNode* HumanManager::humanAt(int32_t index) const
{
    return static_cast<HumanNode*>(nodeAt(index));
}

HumanNode* HumanManager::findHuman(int32_t id) const
{
    return static_cast<HumanNode*>(findNode(id));
}

bool HumanManager::readSection(CBinFile& file, int32_t offset, bool light, int32_t caseVersion)
{
    ListSectionDirectory directory;
    try {
        file.seek(offset, CBinFile::begin);
        if (!directory.read(file)) {
            showMessageKey("ErHumBadFileReadMsg");
            return false;
        }
    } catch (const CFileException&) {
        showMessageKey("ErHumBadFileReadMsg");
        return false;
    }
    for (int32_t i = 0; i < directory.count; ++i) {
        showLoadProgressText("PaneTextHumanObjectRead", i, directory.count);
        std::unique_ptr<HumanNode> node(new HumanNode(light, false));
        if (node->read(file, directory.entries[static_cast<size_t>(i)].offset, caseVersion) <= 0) {
            showMessageKey("ErHumBadFileReadMsg");
            return false;
        }
        int32_t id = node->id();
        addNode(std::move(node), id);
    }
    return true;
}

void HumanManager::readHeaders(CBinFile& file, int32_t caseVersion, int32_t offset)
{
    ListSectionDirectory directory;
    try {
        file.seek(offset, CBinFile::begin);
        if (!directory.read(file))
            return;
    } catch (const CFileException&) {
        return;
    }
    for (int32_t i = 0; i < directory.count; ++i) {
        std::unique_ptr<HumanNode> node(new HumanNode(true, true));
        node->readHeader(file, caseVersion, directory.entries[static_cast<size_t>(i)].offset);
        int32_t id = node->id();
        addNode(std::move(node), id);
    }
}

bool HumanManager::writeSection(CBinFile& file) const
{
    try {
        ListSectionDirectory directory(count());
        directory.tag = kSectionTag;
        directory.write(file, false);
        for (const auto& node : nodes()) {
            directory.addEntry(static_cast<int32_t>(file.tell()), node->getName());
            static_cast<const HumanNode&>(*node).write(file);
        }
        directory.write(file, true);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool HumanManager::isPedestrian(int32_t id) const
{
    auto* human = static_cast<HumanNode*>(getNode(id, nullptr));
    return human && human->isPedestrian();
}
