/*
 * Keeps a chain of dependent pick lists in step with a tire catalogue and turns the picks into a
 * catalogue key. Each list is queried with the texts chosen above it, so filling runs from
 * manufacturer down to database and sets each index before the next query. open() must come first,
 * since it builds the type list that the later calls rely on. choose() then refills what lies
 * below a pick, and applySelection() hands the chosen texts back to the catalogue and loads the
 * tire.
 */
#include "editors/tire/TireChoice.h"

#include "model/VdbCatalog.h"

#include <strings.h>

#include <cstdio>

namespace {

// Slots in lists_ and index_, in the order of the List enum after Type.
constexpr int kManufacturer = 0;
constexpr int kModel = 1;
constexpr int kSize = 2;
constexpr int kDatabase = 3;

// Type gives -1, Manufacturer 0 and Database 3. The -1 is no valid slot, so callers handle Type
// first; fillBelow() uses it to start at slot 0.
int slotOf(TireChoice::List list)
{
    return static_cast<int>(list) - 1;
}

// The first item that begins with the text, ignoring case; else the first item (-1: none).
int itemStartingWith(const std::vector<std::string>& items, const char* text)
{
    // An empty text has length 0 and so matches the first item.
    const size_t length = std::string(text).size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].size() >= length && strncasecmp(items[i].c_str(), text, length) == 0)
            return static_cast<int>(i);
    return items.empty() ? -1 : 0;
}

int itemEqualTo(const std::vector<std::string>& items, const char* text)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return items.empty() ? -1 : 0;
}

void copyKeyText(char* target, size_t size, const std::string& text)
{
    // At most 30 characters are copied, fewer if the target is smaller; snprintf ends the text
    // with a null either way.
    std::snprintf(target, size, "%.30s", text.c_str());
}

}  // namespace

bool isUserDatabaseName(const std::string& fileName)
{
    // The whole name must match, so a name with a folder in front does not count.
    return strcasecmp(fileName.c_str(), "user.DB") == 0;
}

const std::vector<std::string>& TireChoice::items(List list) const
{
    // Static, so that the returned reference stays valid after the call.
    static const std::vector<std::string> none;
    return list == List::Type ? none : lists_[slotOf(list)];
}

int TireChoice::chosen(List list) const
{
    return list == List::Type ? typeIndex_ : index_[slotOf(list)];
}

std::string TireChoice::textOf(List list) const
{
    const int slot = slotOf(list);
    const int index = index_[slot];
    // An index of -1 (empty list) gives an empty text, which then goes into the key and the
    // queries below. Not for List::Type, which has no slot.
    return index >= 0 && index < static_cast<int>(lists_[slot].size()) ? lists_[slot][static_cast<size_t>(index)]
                                                                          : std::string();
}

int32_t TireChoice::category() const
{
    if (typeIndex_ >= 0 && typeIndex_ < static_cast<int>(types_.size()))
        return types_[static_cast<size_t>(typeIndex_)].category;
    return fallbackCategory_;
}

VeTireDescription TireChoice::key() const
{
    VeTireDescription d;
    d.category = category();
    copyKeyText(d.manufacturer, sizeof d.manufacturer, manufacturer());
    copyKeyText(d.model, sizeof d.model, model());
    copyKeyText(d.sizeDesignation, sizeof d.sizeDesignation, size());
    return d;
}

bool TireChoice::deleteAllowed() const
{
    return isUserDatabaseName(database());
}

void TireChoice::open(const VdbCatalog* catalog, const VeTireInfo& tire, const std::string& unknownText)
{
    types_.clear();
    for (auto& list : lists_)
        list.clear();
    typeIndex_ = -1;
    for (int& index : index_)
        index = -1;
    // Set before the early return, because category() falls back to it while types_ is empty.
    fallbackCategory_ = tire.description.category;
    if (!catalog) {
        lists_[kDatabase].push_back(unknownText);
        index_[kDatabase] = 0;
        return;
    }
    for (int32_t category = 0; category < 4; ++category)
        if (catalog->hasTireCategory(category))
            types_.push_back({tireCategoryName(category), category});
    // Position and category can differ: with only categories 0 and 2 present, a tire of category 2
    // gets index 1.
    for (size_t i = 0; i < types_.size(); ++i)
        if (types_[i].category == tire.description.category)
            typeIndex_ = static_cast<int>(i);
    if (typeIndex_ < 0 && !types_.empty())
        typeIndex_ = 0;
    fillBelow(catalog, List::Type, &tire, true, unknownText);
}

void TireChoice::choose(const VdbCatalog* catalog, List list, int index)
{
    // An index out of range leaves the choice and all lists as they were.
    if (list == List::Type) {
        if (index < 0 || index >= static_cast<int>(types_.size()))
            return;
        typeIndex_ = index;
    } else {
        const int slot = slotOf(list);
        if (index < 0 || index >= static_cast<int>(lists_[slot].size()))
            return;
        index_[slot] = index;
    }
    // Without a catalogue the pick is kept, but the lists below are not refilled.
    if (catalog)
        fillBelow(catalog, list, nullptr, false, std::string());
}

void TireChoice::fillBelow(const VdbCatalog* catalog, List list, const VeTireInfo* tire, bool addUnknown,
                           const std::string& unknownText)
{
    // Type starts at slot 0, Model at slot 2; Database gives 4, so nothing is refilled.
    const int from = slotOf(list) + 1;
    for (int slot = from; slot < 4; ++slot) {
        lists_[slot].clear();
        index_[slot] = -1;
    }
    const int32_t category = this->category();
    for (int slot = from; slot < 4; ++slot) {
        std::vector<std::string>& items = lists_[slot];
        const char* wanted = nullptr;
        switch (slot) {
        case kManufacturer:
            if (!types_.empty())
                catalog->listTireManufacturers(items, category);
            wanted = tire ? tire->description.manufacturer : nullptr;
            break;
        case kModel:
            if (!types_.empty())
                catalog->listTireModels(items, category, manufacturer());
            wanted = tire ? tire->description.model : nullptr;
            break;
        case kSize:
            if (!types_.empty())
                catalog->listTireSizes(items, category, manufacturer(), model());
            wanted = tire ? tire->description.sizeDesignation : nullptr;
            break;
        default:
            if (!types_.empty())
                catalog->listTireDatabases(items, category, manufacturer(), model(), size());
            if (items.empty() && addUnknown)
                items.push_back(unknownText);
            break;
        }
        // Must be set before the next pass, whose query reads this choice through manufacturer(),
        // model() or size(). The database slot has no wanted text and takes its first item.
        index_[slot] = wanted ? itemStartingWith(items, wanted) : (items.empty() ? -1 : 0);
    }
}

void TireChoice::refreshFromCatalogue(const VdbCatalog* catalog, const std::string& unknownText)
{
    for (int slot = 0; slot < 4; ++slot) {
        lists_[slot].clear();
        index_[slot] = -1;
    }
    if (!catalog) {
        lists_[kDatabase].push_back(unknownText);
        index_[kDatabase] = 0;
        return;
    }
    // The category comes from the catalogue's selection, not from the chosen Type item.
    const VeTireDescription& selected = catalog->selectedTire().description;
    catalog->listTireManufacturers(lists_[kManufacturer], selected.category);
    index_[kManufacturer] = itemEqualTo(lists_[kManufacturer], selected.manufacturer);
    catalog->listTireModels(lists_[kModel], selected.category, manufacturer());
    index_[kModel] = itemEqualTo(lists_[kModel], selected.model);
    catalog->listTireSizes(lists_[kSize], selected.category, manufacturer(), model());
    index_[kSize] = itemEqualTo(lists_[kSize], selected.sizeDesignation);
    catalog->listTireDatabases(lists_[kDatabase], selected.category, manufacturer(), model(), size());
    if (lists_[kDatabase].empty())
        lists_[kDatabase].push_back(unknownText);
    // Valid because the list now holds at least the unknown text.
    index_[kDatabase] = 0;
}

void TireChoice::applySelection(VdbCatalog& catalog) const
{
    catalog.setSelectedTireCategory(category());
    catalog.setSelectedTireManufacturer(manufacturer());
    catalog.setSelectedTireModel(model());
    catalog.setSelectedTireSize(size());
    // Comes last, as the load reads the tire of the key set just above.
    catalog.loadSelectedTire();
}

void TireChoice::applySelection(VdbCatalog& catalog, const std::string& databaseFolder) const
{
    // The two texts are joined as they are, so the folder must end with its separator.
    catalog.setSelectedTireDatabase(databaseFolder + database());
    applySelection(catalog);
}
