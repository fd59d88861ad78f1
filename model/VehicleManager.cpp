/*
 * Keeps the vehicles of a case or database and moves them to and from their file section. A
 * section starts with a directory of names and offsets, and reading walks its entries, builds one
 * node for each and hands it to the base list. The case version picks the record format: the raw
 * image, the raw image plus a versioned record, or the versioned record alone. A full read stops
 * at the first bad entry, while a header listing puts a marked node in its place and goes on.
 */
#include "model/VehicleManager.h"

#include "foundation/AppServices.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "model/VehicleNode.h"
#include "model/WriteFailure.h"

#include <cstring>

VehicleManager::VehicleManager()
{
    setIdBase(kKindBaseVE);
}

VehicleManager::~VehicleManager()
{
    // Called here, while the object is still a VehicleManager, so virtual calls made during the
    // deletion would still reach this class.
    deleteAll();
}

std::string VehicleManager::getName(int32_t id) const
{
    QelNode* node = getNode(id, "VehicleManager::getName");
    return node ? node->getName() : std::string();
}

VehicleNode* VehicleManager::vehicleAt(int32_t index) const
{
    // The cast is unchecked. It holds because the read methods add only VehicleNode objects; a
    // node of another type must not be added through the base.
    return static_cast<VehicleNode*>(nodeAt(index));
}

VehicleNode* VehicleManager::findVehicle(int32_t id) const
{
    return static_cast<VehicleNode*>(findNode(id));
}

VehicleNode* VehicleManager::findByDescription(const VeDescription& key) const
{
    for (const auto& node : nodes()) {
        auto* vehicle = static_cast<VehicleNode*>(node.get());
        const VeDescription& d = vehicle->info.description;
        // The comparisons are bounded by the field sizes, as a text that fills its field may have
        // no terminator.
        if (d.Type == key.Type && std::strncmp(d.Year, key.Year, sizeof d.Year) == 0 &&
            std::strncmp(d.Make, key.Make, sizeof d.Make) == 0 && std::strncmp(d.Model, key.Model, sizeof d.Model) == 0 &&
            std::strncmp(d.Style, key.Style, sizeof d.Style) == 0)
            return vehicle;
    }
    return nullptr;
}

bool VehicleManager::readSection(CBinFile& file, int32_t offset, bool database, int32_t caseVersion)
{
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset)) {
            showMessageKey("ErVehBadFileReadMsg");
            return false;
        }
        for (int32_t i = 0; i < directory.count; ++i) {
            showLoadProgressText("PaneTextVehicleObjectRead", i, directory.count);
            const int32_t entryOffset = directory.entries[static_cast<size_t>(i)].offset;
            std::unique_ptr<VehicleNode> node(new VehicleNode(false));
            bool ok;
            if (caseVersion >= 88) {
                // The entry offset is passed on for a database only; a case file passes 0.
                ok = node->ReadWrite(file, true, database ? entryOffset : 0, database, false);
            } else if (caseVersion >= 86) {
                // The raw image followed by the versioned record that superseded it.
                ok = node->readLegacy(file, entryOffset, false, caseVersion) && node->ReadWrite(file, true, 0, false, false);
            } else {
                ok = node->readLegacy(file, entryOffset, false, caseVersion);
            }
            if (!ok) {
                showMessageKey("ErVehBadFileReadMsg");
                return false;
            }
            // Taken before the move: within one call the argument order is unspecified, and node
            // could already be empty when its id is asked for.
            const int32_t id = node->id();
            addNode(std::move(node), id);
        }
    } catch (const CFileException&) {
        showMessageKey("ErVehBadFileReadMsg");
        return false;
    }
    return true;
}

// Unlike readSection this shows no message. An unreadable directory leaves the list unchanged, and
// a file exception ends the listing but keeps the nodes already added.
void VehicleManager::readHeaders(CBinFile& file, int32_t offset, int32_t fileVersion)
{
    SectionDirectory directory;
    try {
        if (!directory.readAt(file, offset))
            return;
        for (int32_t i = 0; i < directory.count; ++i) {
            const int32_t entryOffset = directory.entries[static_cast<size_t>(i)].offset;
            std::unique_ptr<VehicleNode> node(new VehicleNode(true));
            // Each header is read at its own entry, so one damaged record does not shift the rest.
            bool ok = fileVersion < 88 ? node->readHeaderLegacy(file, entryOffset, fileVersion)
                                       : node->ReadWrite(file, true, entryOffset, true, true);
            if (!ok) {
                logDebugLine(formatText("VehicleManager::readHeaders: entry %d of %d at offset %d could not be read",
                                        i, directory.count, entryOffset));
                // What the failed read left is not trusted; the directory still names the entry.
                node.reset(new VehicleNode(true));
                const SectionDirectory::Entry& entry = directory.entries[static_cast<size_t>(i)];
                // strnlen bounds the copy, since an entry name that fills its field has no
                // terminator.
                node->setName(std::string(entry.name, strnlen(entry.name, sizeof entry.name)).c_str());
                node->recordOffset = entryOffset;
                node->headerUnreadable = true;
            }
            const int32_t id = node->id();
            addNode(std::move(node), id);
        }
    } catch (const CFileException&) {
        return;
    }
}

bool VehicleManager::writeSection(CBinFile& file)
{
    try {
        SectionDirectory directory(count());
        directory.tag = kSectionTag;
        // The offsets are not known yet, so this first write only takes up the directory's room;
        // the second one, after the loop, carries the filled entries.
        directory.write(file, false);
        for (const auto& node : nodes()) {
            auto& vehicle = static_cast<VehicleNode&>(*node);
            // The position must be taken before the vehicle is written, because it is the start of
            // its record.
            directory.addEntry(static_cast<int32_t>(file.tell()), vehicle.getName());
            // This failure returns without a message; only a file exception shows one.
            if (!vehicle.ReadWrite(file, false))
                return false;
        }
        directory.write(file, true);
        return true;
    } catch (const CFileException& e) {
        showWriteFailure(e);
        return false;
    }
}

bool VehicleManager::readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container)
{
    // The container contributes only its file version, which selects the record layout.
    return readSection(file, offset, database, container.fileVersion());
}

bool VehicleManager::writeSection(CBinFile& file, CaseFile& /*container*/)
{
    return writeSection(file);
}

void registerVehicleSection()
{
    // The factory ignores its argument and makes a new, empty manager on each call.
    registerCaseSection(CaseSection::Vehicles, [](bool) { return std::make_unique<VehicleManager>(); });
}
