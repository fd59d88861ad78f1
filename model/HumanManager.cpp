/*
 * Keeps a list of HumanNode objects and moves them to and from a section of a binary file. A
 * section starts with a directory of offsets; reading walks that directory, builds a node per
 * entry and adds it under the id found in its record. Writing runs the other way, noting the file
 * position before a node writes itself. The function near the end registers a factory for this
 * manager under the humans section.
 */
#include "model/HumanManager.h"

#include "foundation/AppServices.h"
#include "foundation/MessageBox.h"
#include "model/HumanNode.h"
#include "model/WriteFailure.h"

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
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset)) {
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
        // A result of 0 means refused data and -1 a file exception; both end the loop, and the
        // unfinished node is freed by its unique_ptr.
        if (node->read(file, directory.entries[static_cast<size_t>(i)].offset, caseVersion) <= 0) {
            showMessageKey("ErHumBadFileReadMsg");
            return false;
        }
        // The id is fetched before the move, because node is empty once its ownership has gone to
        // addNode.
        int32_t id = node->id();
        addNode(std::move(node), id);
    }
    return true;
}

void HumanManager::readHeaders(CBinFile& file, int32_t caseVersion, int32_t offset)
{
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset))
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
        SectionDirectory directory(count());
        directory.tag = kSectionTag;
        // Goes out ahead of the nodes, so that they start behind it; the second write, after the
        // loop, carries the filled entries.
        directory.write(file, false);
        for (const auto& node : nodes()) {
            directory.addEntry(static_cast<int32_t>(file.tell()), node->getName());
            static_cast<const HumanNode&>(*node).write(file);
        }
        directory.write(file, true);
        return true;
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return false;
    }
}

bool HumanManager::readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container)
{
    // The database flag becomes the light argument, so humans of a database are read without scene
    // parts.
    return readSection(file, offset, database, container.fileVersion());
}

bool HumanManager::writeSection(CBinFile& file, CaseFile& /*container*/)
{
    return writeSection(file);
}

void registerHumanSection()
{
    registerCaseSection(CaseSection::Humans, [](bool) { return std::make_unique<HumanManager>(); });
}

bool HumanManager::isPedestrian(int32_t id) const
{
    auto* human = static_cast<HumanNode*>(getNode(id, nullptr));
    return human && human->isPedestrian();
}
