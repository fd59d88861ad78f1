#pragma once
// The five lists of the tire selection (type, manufacturer, model, size, source database) over
// the database catalogue (model/VdbCatalog.h). A change of a list refills the lists below it with
// their first item chosen. The Type list holds only the categories the catalogue has, so each of
// its items keeps its category number: a list position is never taken for a category.
#include "model/records/VeTireInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class VdbCatalog;

struct TireTypeItem {
    std::string name;   // "PassengerCar", "LightTruck", "HeavyTruck", "MobileHome"
    int32_t category;   // 0 .. 3
};

class TireChoice {
public:
    enum class List { Type, Manufacturer, Model, Size, Database };

    // The lists for the wheel's tire: each list's item that begins with the tire's text
    // (ignoring case), else its first; the tire's category on the Type list, else its first.
    // Without a catalogue every list is empty except Source Database ("Unknown").
    void open(const VdbCatalog* catalog, const VeTireInfo& tire, const std::string& unknownText);
    // A new choice in one list; the lists below it refilled, their first items chosen.
    void choose(const VdbCatalog* catalog, List list, int index);
    // The lists again for the catalogue's selected key (after a save): Manufacturer, Model and
    // Size choose the catalogue's text (exactly), else their first; the Type list stays.
    void refreshFromCatalogue(const VdbCatalog* catalog, const std::string& unknownText);

    const std::vector<TireTypeItem>& types() const { return types_; }
    const std::vector<std::string>& items(List list) const;
    int chosen(List list) const;

    // The category of the chosen Type item (the wheel's tire category when the list is empty).
    int32_t category() const;
    std::string manufacturer() const { return textOf(List::Manufacturer); }
    std::string model() const { return textOf(List::Model); }
    std::string size() const { return textOf(List::Size); }
    std::string database() const { return textOf(List::Database); }
    // The key of the lists as a tire description (texts cut to 30 characters).
    VeTireDescription key() const;
    // Delete is offered only for a tire of the user's database ("user.DB", in any letter case).
    bool deleteAllowed() const;

    // The catalogue's selection set to the lists' key, and the tire of the key read into it.
    void applySelection(VdbCatalog& catalog) const;
    // Also the selected database: the database folder and the Source Database text.
    void applySelection(VdbCatalog& catalog, const std::string& databaseFolder) const;

private:
    std::string textOf(List list) const;
    void fillBelow(const VdbCatalog* catalog, List list, const VeTireInfo* tire, bool addUnknown,
                   const std::string& unknownText);

    std::vector<TireTypeItem> types_;
    std::vector<std::string> lists_[4];  // manufacturer, model, size, database
    int typeIndex_ = -1;
    int index_[4] = {-1, -1, -1, -1};
    int32_t fallbackCategory_ = 0;
};

// True when the name is that of the user's database ("user.DB") in any letter case.
bool isUserDatabaseName(const std::string& fileName);
