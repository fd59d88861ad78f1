#include "model/TireManager.h"

#include "foundation/MessageBox.h"
#include "model/TireNode.h"
#include "model/WriteFailure.h"

TireManager::TireManager()
{
    setIdBase(kKindBaseTI);
}

TireManager::~TireManager()
{
    deleteAll();
}

TireNode* TireManager::tireAt(int32_t index) const
{
    return static_cast<TireNode*>(nodeAt(index));
}

bool TireManager::readSection(CBinFile& file, int32_t offset, bool fromDatabase)
{
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset)) {
            showMessageKey("ErFileRead");
            return false;
        }
    } catch (const CFileException&) {
        return false;
    }
    for (int32_t i = 0; i < directory.count; ++i) {
        std::unique_ptr<TireNode> node(new TireNode(false));
        if (node->read(file, directory.entries[static_cast<size_t>(i)].offset, fromDatabase) < 1)
            return false;
        int32_t id = node->id();
        addNode(std::move(node), id);
    }
    return true;
}

void TireManager::readHeaders(CBinFile& file, int32_t offset)
{
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset))
            return;
    } catch (const CFileException&) {
        return;
    }
    // The file's version is read once, not again at the front of the file for each tire (when
    // it cannot be read, each tire's read fails as it did).
    int32_t version = 0;
    try {
        version = TireNode::fileVersion(file);
    } catch (const CFileException&) {
        version = 0;
    }
    for (int32_t i = 0; i < directory.count; ++i) {
        std::unique_ptr<TireNode> node(new TireNode(true));
        const int32_t at = directory.entries[static_cast<size_t>(i)].offset;
        if (version > 0)
            node->readHeader(file, at, version);
        else
            node->readHeader(file, at);
        int32_t id = node->id();
        addNode(std::move(node), id);
    }
}

bool TireManager::writeSection(CBinFile& file) const
{
    try {
        SectionDirectory directory(count());
        directory.tag = kSectionTag;
        directory.write(file, false);
        for (const auto& node : nodes()) {
            directory.addEntry(static_cast<int32_t>(file.tell()), node->getName());
            // A tire that could not be written has said why; the save ends with it.
            if (!static_cast<const TireNode&>(*node).write(file))
                return false;
        }
        directory.write(file, true);
        return true;
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return false;
    }
}

bool TireManager::readSection(CBinFile& file, int32_t offset, bool database, CaseFile& /*container*/)
{
    return readSection(file, offset, database);
}

bool TireManager::writeSection(CBinFile& file, CaseFile& /*container*/)
{
    return writeSection(file);
}

void registerTireSection()
{
    registerCaseSection(CaseSection::Tires, [](bool) { return std::make_unique<TireManager>(); });
}

TireNode* TireManager::findByDescription(const VeTireDescription& key) const
{
    for (const auto& node : nodes()) {
        auto* tire = static_cast<TireNode*>(node.get());
        if (tire->description().matches(key))
            return tire;
    }
    return nullptr;
}
