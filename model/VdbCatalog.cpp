/*
 * Indexes database files into three sorted arrays of summaries, answers selection queries from
 * them, and reads the chosen object back from its file by path and offset. Each file is loaded
 * into a VdbSet, which VdbCatalog::merge then copies in and re-sorts; the sort order is what lets
 * the list methods drop repeats by comparing neighbours. A selection is built up column by column
 * through the setters, then resolved to a summary index by the find methods, and that summary
 * tells the load methods which file to open and where to read. One global catalogue is shared, and
 * it must have been created before theVdbCatalog returns anything but null. The last part builds a
 * new database file from folders of library files, without touching the catalogue.
 */
#include "model/VdbCatalog.h"

#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/PlainNumbers.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleLibraryFile.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace {

// Null until the first catalogue is created. createDatabaseCatalog destroys the earlier object, so
// a pointer obtained from theVdbCatalog must not be kept across that call.
std::unique_ptr<VdbCatalog> g_catalog;

// Byte-wise comparison of two fixed text fields.
int compareText(const char* a, const char* b) { return std::strcmp(a, b); }

bool equalsIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool hasExtension(const std::string& name, const char* extension)
{
    const size_t n = std::strlen(extension);
    // The name must be longer than the extension, so a file called just ".db" does not count. For
    // "a.db" the size is 4 and n is 3, and the comparison starts at index 1.
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, extension) == 0;
}

// The regular files of a folder whose names end with the extension (any letter case), sorted.
std::vector<std::string> filesWithExtension(const std::string& folder, const char* extension)
{
    // The calls below take an error code instead of throwing: a folder that is missing or cannot
    // be read yields an empty list, and an error part way ends the loop with the names found so
    // far.
    std::vector<std::string> out;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A separate error code keeps a failed type query on one entry from ending the loop; that
        // entry is just skipped.
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = it->path().filename().string();
        if (hasExtension(name, extension))
            out.push_back(it->path().string());
    }
    // Directory order is unspecified. Sorting makes the merge order repeatable, and with it the
    // order of summaries whose keys are equal.
    std::sort(out.begin(), out.end());
    return out;
}

// Zero-fills the whole field, then copies the smallest of the text length, maxChars and size - 1,
// so the result is terminated. Forty characters going into a 31-byte field with a limit of 30
// leave 30 characters and a zero. The size must be at least 1, since size - 1 is unsigned.
void copyField(char* dest, size_t size, const std::string& text, size_t maxChars)
{
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min({text.size(), maxChars, size - 1}));
}

// Orders by sex, age class, weight class, then height class. Humans with the same four codes
// compare equal, and the stable sort in merge then leaves them in merge order.
bool humanLess(const VdbHumanSummary& a, const VdbHumanSummary& b)
{
    const HuInfo& x = a.info;
    const HuInfo& y = b.info;
    if (x.sex != y.sex)
        return x.sex < y.sex;
    if (x.ageClass != y.ageClass)
        return x.ageClass < y.ageClass;
    if (humanWeightCode(x) != humanWeightCode(y))
        return humanWeightCode(x) < humanWeightCode(y);
    return humanHeightCode(x) < humanHeightCode(y);
}

// The column order here must stay the order in which the vehicle list methods narrow down: type,
// make, model, year, style. It puts equal values next to each other once the earlier columns are
// fixed, which DistinctAppender depends on. The database is not compared, so the same vehicle from
// two files ties.
bool vehicleLess(const VdbVehicleSummary& a, const VdbVehicleSummary& b)
{
    const VeDescription& x = a.info.description;
    const VeDescription& y = b.info.description;
    if (x.Type != y.Type)
        return x.Type < y.Type;
    if (int c = compareText(x.Make, y.Make))
        return c < 0;
    if (int c = compareText(x.Model, y.Model))
        return c < 0;
    if (int c = compareText(x.Year, y.Year))
        return c < 0;
    return compareText(x.Style, y.Style) < 0;
}

// Counterpart of vehicleLess for tires: category, manufacturer, model, size. The tire list methods
// depend on this order in the same way.
bool tireLess(const VdbTireSummary& a, const VdbTireSummary& b)
{
    const VeTireDescription& x = a.description;
    const VeTireDescription& y = b.description;
    if (x.category != y.category)
        return x.category < y.category;
    if (int c = compareText(x.manufacturer, y.manufacturer))
        return c < 0;
    if (int c = compareText(x.model, y.model))
        return c < 0;
    return compareText(x.sizeDesignation, y.sizeDesignation) < 0;
}

// Appends the text unless it equals the one this call appended last.
class DistinctAppender {
public:
    // Keeps a reference, so the list must outlive the appender. Entries the list already holds are
    // not compared with the new ones.
    explicit DistinctAppender(std::vector<std::string>& list) : list_(list) {}
    void add(const char* text)
    {
        // The added_ flag is needed because last_ starts out empty: without it, an empty first
        // value would look like a repeat and be left out.
        if (added_ && last_ == text)
            return;
        last_ = text;
        added_ = true;
        list_.push_back(last_);
    }

private:
    std::vector<std::string>& list_;
    std::string last_;
    bool added_ = false;
};

// A null pointer leaves that column open, so one function serves each stage of the narrowing.
// Given columns must match exactly, letter case included.
bool vehicleKeyMatches(const VeDescription& d, int32_t type, const std::string* make, const std::string* model,
                       const std::string* year, const std::string* style)
{
    return d.Type == type && (!make || *make == d.Make) && (!model || *model == d.Model) &&
           (!year || *year == d.Year) && (!style || *style == d.Style);
}

// Works like vehicleKeyMatches: null leaves a column open, while the category is compared in each
// call.
bool tireKeyMatches(const VeTireDescription& d, int32_t category, const std::string* manufacturer,
                    const std::string* model, const std::string* size)
{
    return d.category == category && (!manufacturer || *manufacturer == d.manufacturer) &&
           (!model || *model == d.model) && (!size || *size == d.sizeDesignation);
}

// The version of a database as the selection reads it: the number after the version text's
// first blank (blanks removed), times 10 in single precision, truncated. -1 when unreadable.
int32_t databaseVersionOf(const std::string& path)
{
    CBinFile file;
    if (!file.open(path, CBinFile::modeRead))
        return -1;
    char text[CaseFile::kTextBlock] = {};
    try {
        if (!file.transfer(text, sizeof text, kTransferRead))
            return -1;
    } catch (const CFileException&) {
        return -1;
    }
    // Ends the block with a zero whatever the file held, so that strchr and the loop below stay
    // inside the buffer. Without a blank, the loop starts at the terminator and digits stays
    // empty.
    text[sizeof text - 1] = '\0';
    const char* blank = std::strchr(text, ' ');
    std::string digits;
    for (const char* p = blank ? blank + 1 : text + std::strlen(text); *p; ++p)
        if (*p != ' ')
            digits += *p;
    // The volatile variables force both values to be rounded to float before the truncation. For
    // 8.7 the nearest float is slightly below 8.7; its product with 10 rounds to exactly 87 in
    // single precision, whereas a wider intermediate of 86.999998 would be cut to 86.
    volatile float number = plainStrtof(digits.c_str());
    volatile float scaled = number * 10.0f;
    return static_cast<int32_t>(scaled);
}

// Gives the container the version for the read and its own back when done.
class VersionOverride {
public:
    // A null container makes the object do nothing. With version -1 the container keeps its own
    // version, and the destructor merely writes the same value back.
    VersionOverride(CaseFile* container, int32_t version) : container_(container)
    {
        if (container_) {
            saved_ = container_->fileVersion();
            if (version != -1)
                container_->setFileVersion(version);
        }
    }
    // Restoring in the destructor covers each way out of the enclosing function, early returns and
    // exceptions included.
    ~VersionOverride()
    {
        if (container_)
            container_->setFileVersion(saved_);
    }

private:
    CaseFile* container_;
    int32_t saved_ = 0;
};

}  // namespace

int32_t humanWeightCode(const HuInfo& info) { return info.weightClass; }

int32_t humanHeightCode(const HuInfo& info) { return info.heightClass; }

// Sets exactly one bit in each of the four groups, so two humans have equal keys only when they
// fall in the same four classes. Sex 0, age class 2, weight class 1 and height class 3 give 1 + 16
// + 256 + 8192 = 8465. Values outside the listed cases, negative ones included, share the last bit
// of their group.
int32_t humanKeyBits(const HuInfo& info)
{
    int32_t bits = info.sex == 0 ? 1 : 2;
    switch (info.ageClass) {
    case 0: bits |= 4; break;
    case 1: bits |= 8; break;
    case 2: bits |= 16; break;
    case 3: bits |= 32; break;
    default: bits |= 64; break;
    }
    switch (humanWeightCode(info)) {
    case 0: bits |= 128; break;
    case 1: bits |= 256; break;
    default: bits |= 512; break;
    }
    switch (humanHeightCode(info)) {
    case 0: bits |= 1024; break;
    case 1: bits |= 2048; break;
    case 2: bits |= 4096; break;
    case 3: bits |= 8192; break;
    default: bits |= 16384; break;
    }
    return bits;
}

const char* vehicleTypeName(int32_t type)
{
    // The position in the table is the type number. VdbSet::load uses 9, the last entry, for
    // vehicles whose header could not be read, so a change of order here must be matched there.
    static const char* const names[] = {"PassengerCar", "Pickup",       "Sport-Utility",  "Van",  "Truck",
                                        "Trailer",      "Dolly",        "FixedBarrier",   "MovableBarrier", "Other"};
    return type >= 0 && type < 10 ? names[type] : "Unknown";
}

const char* tireCategoryName(int32_t category)
{
    static const char* const names[] = {"PassengerCar", "LightTruck", "HeavyTruck", "MobileHome"};
    return category >= 0 && category < 4 ? names[category] : "Unknown";
}

std::string databaseFileName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    // Both separators count on every platform. "db/car.db" gives "car.db", and a path that ends in
    // a separator gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- one database file ----

VdbSet::~VdbSet() = default;

// Reads in file order: the version block, the title block, the table of section offsets, and then
// the headers of each section at its offset. The summaries are appended, so a set is meant for one
// load. After false it may hold part of the file's entries; indexDatabases then drops the whole
// set.
bool VdbSet::load(const std::string& filePath)
{
    CBinFile file;
    if (!file.open(filePath, CBinFile::modeRead))
        return false;
    try {
        char text[CaseFile::kTextBlock] = {};
        if (!file.transfer(text, sizeof text, kTransferRead))
            return false;
        const int32_t version = CaseFile::parseVersion(text, sizeof text);
        // A newer layout would be misread: such a database is not indexed.
        if (version > CaseFile::kNewestVersion)
            return false;
        std::memset(text, 0, sizeof text);
        if (!file.transfer(text, sizeof text, kTransferRead))
            return false;
        // The length is bounded because the block may have no terminator; at most its size less
        // one byte is taken.
        title.assign(text, strnlen(text, sizeof text - 1));
        path = filePath.substr(0, 200);
        CaseSeekTable table;
        if (!file.transferValue(table, kTransferRead))
            return false;

        // The managers and their nodes live only inside this function, so whatever is needed later
        // has to be copied into the summaries.
        HumanManager humanList;
        humanList.readHeaders(file, version, table.humanOffset);
        for (const auto& node : humanList.nodes()) {
            const auto& human = static_cast<const HumanNode&>(*node);
            VdbHumanSummary s;
            s.databaseTitle = title;
            s.databasePath = path;
            s.offset = human.fileOffset();
            copyField(s.info.name, sizeof s.info.name, human.info.name, 29);
            s.info.location = human.info.location;
            s.info.sex = human.info.sex;
            s.info.ageClass = human.info.ageClass;
            // Copies bytes 44 to 51 of the record by position rather than by member name, so it
            // depends on the layout of HuInfo. The weight and height classes that humanKeyBits
            // reads next are not assigned by name above, so this copy has to come first.
            std::memcpy(reinterpret_cast<char*>(&s.info) + 44, reinterpret_cast<const char*>(&human.info) + 44, 8);
            s.keyBits = humanKeyBits(s.info);
            humans.push_back(std::move(s));
        }

        VehicleManager vehicleList;
        vehicleList.readHeaders(file, table.vehicleOffset, version);
        for (const auto& node : vehicleList.nodes()) {
            const auto& vehicle = static_cast<const VehicleNode&>(*node);
            VdbVehicleSummary s;
            s.databaseTitle = title;
            s.databasePath = path;
            // loadSelectedVehicle later hands this offset to the reader, so it has to be the
            // position of the record in this same file.
            s.offset = vehicle.recordOffset;
            s.info = vehicle.info;
            if (vehicle.headerUnreadable) {
                // Listed under "Other", marked, with the name its directory entry gives.
                s.unreadable = true;
                // Type 9 is "Other" in vehicleTypeName. Make and model are overwritten as well, so
                // the entry can be listed and found by the same keys as the others.
                s.info.description.Type = 9;
                copyField(s.info.description.Make, sizeof s.info.description.Make,
                          languageText("VdbUnreadableEntry"), 30);
                copyField(s.info.description.Model, sizeof s.info.description.Model, vehicle.getName(), 30);
            }
            vehicles.push_back(std::move(s));
        }

        TireManager tireList;
        tireList.readHeaders(file, table.tireOffset);
        for (const auto& node : tireList.nodes()) {
            const auto& tire = static_cast<const TireNode&>(*node);
            VdbTireSummary s;
            s.databaseTitle = title;
            s.databasePath = path;
            // The record position lies just after the tire's id.
            s.offset = static_cast<int32_t>(tire.recordPosition() - 4);
            copyField(s.name, sizeof s.name, tire.getName(), 30);
            s.description = tire.description();
            tires.push_back(std::move(s));
        }
    } catch (const CFileException&) {
        // A read error in any section rejects the file as a whole, even if earlier sections were
        // read well.
        return false;
    }
    return true;
}

// ---- the catalogue ----

void VdbCatalog::merge(const VdbSet& set, bool generic)
{
    // Records the set merged last, even when it holds no entries.
    lastPath_ = set.path;
    lastTitle_ = set.title;
    if (!set.humans.empty()) {
        humans_.insert(humans_.end(), set.humans.begin(), set.humans.end());
        // Sorts the whole array again after each merge. Being stable, the sort keeps entries with
        // equal keys in merge order, so those of the database merged first come first and are the
        // ones a search finds.
        std::stable_sort(humans_.begin(), humans_.end(), humanLess);
    }
    if (!set.vehicles.empty()) {
        // The index of the first new vehicle has to be taken before the insertion, and the
        // renaming below done before the sort, because afterwards the new entries are mixed with
        // the old ones.
        const size_t first = vehicles_.size();
        vehicles_.insert(vehicles_.end(), set.vehicles.begin(), set.vehicles.end());
        if (generic) {
            // One node serves as a formatter for all new entries: it is given each entry's info in
            // turn and asked for the text.
            VehicleNode describer(true);
            for (size_t i = first; i < vehicles_.size(); ++i) {
                describer.info = vehicles_[i].info;
                std::string text = describer.describedName();
                copyField(vehicles_[i].info.name, sizeof vehicles_[i].info.name, text, 30);
            }
        }
        std::stable_sort(vehicles_.begin(), vehicles_.end(), vehicleLess);
    }
    if (!set.tires.empty()) {
        tires_.insert(tires_.end(), set.tires.begin(), set.tires.end());
        std::stable_sort(tires_.begin(), tires_.end(), tireLess);
    }
}

void VdbCatalog::clear()
{
    humans_.clear();
    vehicles_.clear();
    tires_.clear();
    lastTitle_.clear();
    lastPath_.clear();
    selectedTireDatabase_.clear();
    selectedVehicleDatabase_.clear();
}

bool VdbCatalog::hasTireCategory(int32_t category) const
{
    return std::any_of(tires_.begin(), tires_.end(),
                       [&](const VdbTireSummary& s) { return s.description.category == category; });
}

bool VdbCatalog::hasVehicleType(int32_t type) const
{
    // Vehicles with an unreadable header carry type 9, so they alone can make this true for 9.
    return std::any_of(vehicles_.begin(), vehicles_.end(),
                       [&](const VdbVehicleSummary& s) { return s.info.description.Type == type; });
}

// Takes no mask, unlike the other three queries. The result is 0 for an empty catalogue and 3 when
// both sex bits occur.
int32_t VdbCatalog::availableSexes() const
{
    int32_t bits = 0;
    for (const auto& s : humans_)
        bits |= s.keyBits & kHumanSexBits;
    return bits;
}

namespace {
int32_t availableBits(const std::vector<VdbHumanSummary>& humans, int32_t mask, int32_t group)
{
    int32_t bits = 0;
    // A human counts only if it has every bit of the mask; a mask of 0 lets all through. With mask
    // 9 (sex bit 1, age bit 8), a key of 1 + 8 + 256 + 2048 = 2313 passes and adds 2048 to the
    // height group, while a key with sex bit 2 alone is skipped.
    for (const auto& s : humans)
        if ((s.keyBits & mask) == mask)
            bits |= s.keyBits & group;
    return bits;
}
}  // namespace

int32_t VdbCatalog::availableAgeClasses(int32_t mask) const { return availableBits(humans_, mask, kHumanAgeBits); }
int32_t VdbCatalog::availableHeightPercentiles(int32_t mask) const
{
    return availableBits(humans_, mask, kHumanHeightBits);
}
int32_t VdbCatalog::availableWeightPercentiles(int32_t mask) const
{
    return availableBits(humans_, mask, kHumanWeightBits);
}

std::unique_ptr<HumanNode> VdbCatalog::loadHumanByInfo(const HuInfo& info)
{
    // Only the four class codes take part in the search; the name and location in the info are
    // ignored.
    return loadHumanByFlags(humanKeyBits(info));
}

std::unique_ptr<HumanNode> VdbCatalog::loadHumanByFlags(int32_t keyBits)
{
    // The comparison is for equality, not for a mask: a key lacking a bit from one of the groups
    // finds nothing.
    auto found = std::find_if(humans_.begin(), humans_.end(),
                              [&](const VdbHumanSummary& s) { return s.keyBits == keyBits; });
    if (found == humans_.end())
        return nullptr;
    CBinFile file;
    if (!file.open(found->databasePath, CBinFile::modeRead)) {
        // Failing to open the file is the one case reported to the user here; the other failures
        // return null without a message.
        showMessageKey("ErFileOpen");
        return nullptr;
    }
    // The information record's size follows the database's own version.
    int32_t version = CaseFile::kNewestVersion;
    // The version text stands at the start of the file, so it is read before the reader goes to
    // the record's offset.
    char text[CaseFile::kTextBlock] = {};
    try {
        if (!file.transfer(text, sizeof text, kTransferRead))
            return nullptr;
        version = CaseFile::parseVersion(text, sizeof text);
    } catch (const CFileException&) {
        return nullptr;
    }
    if (version > CaseFile::kNewestVersion)
        return nullptr;
    std::unique_ptr<HumanNode> human(new HumanNode(false, false));
    // A result below 1 means that the read failed, and the half-filled node is then destroyed with
    // its pointer.
    if (human->read(file, found->offset, version) < 1)
        return nullptr;
    return human;
}

void VdbCatalog::listTireManufacturers(std::vector<std::string>& list, int32_t category) const
{
    // Within one category the tires are sorted by manufacturer, so equal names are neighbours and
    // each is added once, in sorted order.
    DistinctAppender out(list);
    for (const auto& s : tires_)
        if (tireKeyMatches(s.description, category, nullptr, nullptr, nullptr))
            out.add(s.description.manufacturer);
}

void VdbCatalog::listTireModels(std::vector<std::string>& list, int32_t category,
                                const std::string& manufacturer) const
{
    // Models are in sorted order only inside one manufacturer, which is why the earlier key is
    // required. For A/X/205, A/X/215 and A/Y/205, manufacturer A yields X and Y.
    DistinctAppender out(list);
    for (const auto& s : tires_)
        if (tireKeyMatches(s.description, category, &manufacturer, nullptr, nullptr))
            out.add(s.description.model);
}

void VdbCatalog::listTireSizes(std::vector<std::string>& list, int32_t category, const std::string& manufacturer,
                               const std::string& model) const
{
    DistinctAppender out(list);
    for (const auto& s : tires_)
        if (tireKeyMatches(s.description, category, &manufacturer, &model, nullptr))
            out.add(s.description.sizeDesignation);
}

void VdbCatalog::listTireDatabases(std::vector<std::string>& list, int32_t category,
                                   const std::string& manufacturer, const std::string& model,
                                   const std::string& size) const
{
    // Repeats are not removed here: two tires with the same four keys in one file list its name
    // twice. Names of equal tires come in merge order.
    for (const auto& s : tires_)
        if (tireKeyMatches(s.description, category, &manufacturer, &model, &size))
            list.push_back(databaseFileName(s.databasePath));
}

void VdbCatalog::listVehicleMakes(std::vector<std::string>& list, int32_t type) const
{
    // For type 9 this also lists the text that VdbSet::load puts in place of the make when a
    // header is unreadable.
    DistinctAppender out(list);
    for (const auto& s : vehicles_)
        if (vehicleKeyMatches(s.info.description, type, nullptr, nullptr, nullptr, nullptr))
            out.add(s.info.description.Make);
}

void VdbCatalog::listVehicleModels(std::vector<std::string>& list, int32_t type, const std::string& make) const
{
    DistinctAppender out(list);
    for (const auto& s : vehicles_)
        if (vehicleKeyMatches(s.info.description, type, &make, nullptr, nullptr, nullptr))
            out.add(s.info.description.Model);
}

void VdbCatalog::listVehicleYears(std::vector<std::string>& list, int32_t type, const std::string& make,
                                  const std::string& model) const
{
    DistinctAppender out(list);
    for (const auto& s : vehicles_)
        if (vehicleKeyMatches(s.info.description, type, &make, &model, nullptr, nullptr))
            out.add(s.info.description.Year);
}

void VdbCatalog::listVehicleStyles(std::vector<std::string>& list, int32_t type, const std::string& make,
                                   const std::string& model, const std::string& year) const
{
    // Styles are grouped only where type, make, model and year are all equal, so all four must be
    // given for the neighbour comparison to remove every repeat.
    DistinctAppender out(list);
    for (const auto& s : vehicles_)
        if (vehicleKeyMatches(s.info.description, type, &make, &model, &year, nullptr))
            out.add(s.info.description.Style);
}

void VdbCatalog::listVehicleDatabases(std::vector<std::string>& list, int32_t type, const std::string& make,
                                      const std::string& model, const std::string& year,
                                      const std::string& style) const
{
    // Adds bare file names, the form that findSelectedVehicle compares with, so a name from this
    // list can go straight to setSelectedVehicleDatabase.
    for (const auto& s : vehicles_)
        if (vehicleKeyMatches(s.info.description, type, &make, &model, &year, &style))
            list.push_back(databaseFileName(s.databasePath));
}

// Changes this column only. Model, year and style keep their earlier values, so they must be set
// again if they do not belong to the new make; otherwise findSelectedVehicle finds no match.
void VdbCatalog::setSelectedMake(const std::string& text)
{
    VeDescription& d = selectedVehicle_.description;
    copyField(d.Make, sizeof d.Make, text, 30);
}

void VdbCatalog::setSelectedModel(const std::string& text)
{
    VeDescription& d = selectedVehicle_.description;
    copyField(d.Model, sizeof d.Model, text, 30);
}

void VdbCatalog::setSelectedYear(const std::string& text)
{
    VeDescription& d = selectedVehicle_.description;
    copyField(d.Year, sizeof d.Year, text, 30);
}

void VdbCatalog::setSelectedStyle(const std::string& text)
{
    VeDescription& d = selectedVehicle_.description;
    copyField(d.Style, sizeof d.Style, text, 30);
}

// As with vehicles, the model and size chosen earlier stay in place when the manufacturer changes.
void VdbCatalog::setSelectedTireManufacturer(const std::string& text)
{
    VeTireDescription& d = selectedTire_.description;
    copyField(d.manufacturer, sizeof d.manufacturer, text, 30);
}

void VdbCatalog::setSelectedTireModel(const std::string& text)
{
    VeTireDescription& d = selectedTire_.description;
    copyField(d.model, sizeof d.model, text, 30);
}

void VdbCatalog::setSelectedTireSize(const std::string& text)
{
    VeTireDescription& d = selectedTire_.description;
    copyField(d.sizeDesignation, sizeof d.sizeDesignation, text, 30);
}

void VdbCatalog::setSelectedTireDatabase(const std::string& fileName)
{
    if (fileName == selectedTireDatabase_)
        return;
    // The full name is kept here, while the description field below receives at most 30 characters
    // of it.
    selectedTireDatabase_ = fileName;
    VeTireDescription& d = selectedTire_.description;
    copyField(d.databaseName, sizeof d.databaseName, fileName, 30);
}

// The text keys must match exactly, but the file name is compared without regard to letter case
// and without its folder. The index is good only until the next merge or clear, since a merge
// sorts the array again.
int32_t VdbCatalog::findSelectedVehicle() const
{
    const VeDescription& key = selectedVehicle_.description;
    for (size_t i = 0; i < vehicles_.size(); ++i) {
        const VeDescription& d = vehicles_[i].info.description;
        if (d.Type == key.Type && compareText(d.Make, key.Make) == 0 && compareText(d.Model, key.Model) == 0 &&
            compareText(d.Year, key.Year) == 0 && compareText(d.Style, key.Style) == 0 &&
            equalsIgnoringCase(databaseFileName(vehicles_[i].databasePath), selectedVehicleDatabase_))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The five key columns of the summary equal those already selected, so the same summary is still
// found afterwards. Without a match the selection stays as it was.
void VdbCatalog::applySelectedVehicleSummary()
{
    int32_t index = findSelectedVehicle();
    if (index >= 0)
        selectedVehicle_ = vehicles_[static_cast<size_t>(index)].info;
}

int32_t VdbCatalog::selectedDatabaseVersion() const
{
    int32_t index = findSelectedVehicle();
    if (index < 0)
        return -1;
    // Opens the file on each call; nothing is cached. A file whose version cannot be read also
    // gives -1, just like a missing selection.
    return databaseVersionOf(vehicles_[static_cast<size_t>(index)].databasePath);
}

std::unique_ptr<VehicleNode> VdbCatalog::loadSelectedVehicle(CaseFile* container)
{
    const int32_t version = selectedDatabaseVersion();
    // Stands before the first return so that the container gets its version back on each path. If
    // nothing is selected, the version is -1 and the container is not changed.
    VersionOverride override(container, version);
    const int32_t index = findSelectedVehicle();
    if (index < 0)
        return nullptr;
    const VdbVehicleSummary& summary = vehicles_[static_cast<size_t>(index)];
    CBinFile file;
    if (!file.open(summary.databasePath, CBinFile::modeRead)) {
        showMessageKey("ErFileOpen");
        return nullptr;
    }
    // The database's own layout, whatever the open case's version is.
    const int32_t layout = version != -1 ? version : CaseFile::kNewestVersion;
    std::unique_ptr<VehicleNode> vehicle(new VehicleNode(false));
    bool ok = false;
    try {
        // Layouts below 88 go to the older reader, which is told the version; ReadWrite gets no
        // version argument. A database marked 8.7 gives 87 and takes the first branch, one marked
        // 8.8 gives 88 and takes the second.
        ok = layout < 88 ? vehicle->readLegacy(file, summary.offset, false, layout)
                         : vehicle->ReadWrite(file, true, summary.offset, false);
    } catch (const CFileException&) {
        // An exception and a false result are brought together here, so both end in the same
        // message and a null return.
        ok = false;
    }
    if (!ok) {
        showMessageKey("ErFileRead");
        return nullptr;
    }
    // Done after the read, once the vehicle has its final id. The owner is set before the names
    // are prefixed, because prefixNamesWithId takes no id argument.
    vehicle->lights.ownerId = vehicle->id();
    vehicle->lights.prefixNamesWithId();
    return vehicle;
}

// The comparison is left to the description's own matches function. As with vehicles, a merge or
// clear makes the returned index invalid.
int32_t VdbCatalog::findSelectedTire() const
{
    for (size_t i = 0; i < tires_.size(); ++i)
        if (tires_[i].description.matches(selectedTire_.description))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t VdbCatalog::loadSelectedTire()
{
    const int32_t index = findSelectedTire();
    if (index < 0)
        return -1;
    const VdbTireSummary& summary = tires_[static_cast<size_t>(index)];
    CBinFile file;
    if (!file.open(summary.databasePath, CBinFile::modeRead))
        return -1;
    // The tire reader takes the layout from the file's own version (the older form up to 7.0).
    TireNode tire(false);
    // Success needs both a result of at least 1 and a record in the node, because the record is
    // dereferenced next.
    if (tire.read(file, summary.offset, false) < 1 || !tire.record())
        return -1;
    // Replaces the whole selection, description included, with what the file holds. The failing
    // paths above leave the selection untouched and show no message.
    selectedTire_ = *tire.record();
    return index;
}

void VdbCatalog::getSelectedTire(VeTireInfo& out)
{
    VeTirePhysicalData& p = selectedTire_.physical;
    // Width and depth must both be zero before values are derived; if either is set, the record is
    // taken as filled and stays as read. The derived values are stored in the selection itself,
    // which is why this method is not const, and a later call finds them there.
    if (p.treadWidth == 0 && p.treadDepth == 0) {
        TireSizeValues values;
        parseTireSizeDesignation(selectedTire_.description.sizeDesignation, selectedTire_.description.category,
                                 values);
        p.maxWidth = values.sectionWidth;
        p.treadWidth = values.treadWidth;
        p.treadDepth = values.treadDepth;
        p.nominalPressure = values.pressure;
    }
    out = selectedTire_;
}

// ---- the global catalogue and the database folder ----

VdbCatalog* theVdbCatalog() { return g_catalog.get(); }

std::string genericDatabasePath() { return readableFile(DP_DB, "generic.DB"); }

namespace {

bool indexDatabases(VdbCatalog& catalog, const std::string& genericPath)
{
    bool ok = true;
    // An empty path means that there is no generic database to load; this is not an error and
    // leaves the result true.
    if (!genericPath.empty()) {
        VdbSet set;
        if (set.load(genericPath)) {
            // Merged ahead of the others, so that in a new catalogue its entries come first among
            // those with equal keys.
            catalog.merge(set, true);
        } else {
            showMessageKey("ErDBNotLoaded");
            // Only the result changes: the remaining databases are still indexed.
            ok = false;
        }
    }
    // The databases the program wrote, then the shipped ones it did not write again.
    std::vector<std::string> indexed;
    std::vector<std::string> paths;
    for (const std::string& folder : readableFolders(DP_DB))
        for (const std::string& path : filesWithExtension(folder, ".db")) {
            const std::string name = databaseFileName(path);
            // The first file with a given name wins, whatever its letter case, so the order of the
            // folders decides which copy is used. This also keeps a file name from standing for
            // two different files in findSelectedVehicle.
            if (std::none_of(indexed.begin(), indexed.end(), [&](const std::string& n) { return equalsIgnoringCase(n, name); })) {
                indexed.push_back(name);
                paths.push_back(path);
            }
        }
    for (const std::string& path : paths) {
        // The generic database was dealt with above; merging it here as well would list its
        // entries twice.
        if (equalsIgnoringCase(databaseFileName(path), "Generic.db"))
            continue;
        VdbSet set;
        if (set.load(path))
            catalog.merge(set, false);
        else
            logDebugLine(formatText("Database %s could not be indexed", path));
    }
    return ok;
}

}  // namespace

bool loadDatabaseCatalog(int32_t mode, const std::string& path)
{
    // Building a file leaves the global catalogue as it is, so the new database is not indexed by
    // this call. Any mode other than 1 takes the indexing path below.
    if (mode == 1)
        return buildBasicDatabase(path, folderPath(DP_HBIN), folderPath(DP_TBIN), folderPath(DP_VBIN));
    // An existing catalogue is added to, not emptied. To start from nothing, use
    // createDatabaseCatalog.
    if (!g_catalog)
        g_catalog.reset(new VdbCatalog);
    return indexDatabases(*g_catalog, path);
}

bool createDatabaseCatalog(int32_t mode, const std::string& path)
{
    // The old catalogue is gone before the new one is loaded, so a failed load does not bring it
    // back.
    g_catalog.reset(new VdbCatalog);
    return loadDatabaseCatalog(mode, path);
}

bool loadGenericDatabase() { return loadDatabaseCatalog(0, genericDatabasePath()); }

// ---- building a basic database from library files ----

namespace {

// Reads every library file of a folder with the reader; true when there was at least one and
// all were read. The first failure ends the step.
template <typename Read>
bool addLibraryFiles(const std::string& folder, const char* extension, Read read)
{
    std::vector<std::string> files = filesWithExtension(folder, extension);
    // No library files counts as an unsuccessful step, which lets the caller tell whether there
    // was anything to build from.
    if (files.empty())
        return false;
    for (const std::string& path : files) {
        CBinFile file;
        if (!file.open(path, CBinFile::modeRead)) {
            logDebugLine(formatText("Library file %s cannot be opened", path));
            return false;
        }
        bool ok = false;
        try {
            ok = read(file);
        } catch (const CFileException&) {
            ok = false;
        }
        if (!ok) {
            logDebugLine(formatText("Library file %s cannot be read", path));
            // Objects from the files before this one were already added by the reader and stay in
            // their manager.
            return false;
        }
    }
    return true;
}

}  // namespace

bool buildBasicDatabase(const std::string& target, const std::string& humanFolder, const std::string& tireFolder,
                        const std::string& vehicleFolder)
{
    CaseFile database(true);
    // With an error code, exists does not throw; a check that fails counts as no file being there.
    std::error_code error;
    // Any existing file is asked about, readable or not: the build replaces it.
    if (std::filesystem::exists(target, error)) {
        if (showMessageKey("ErDBOverWrite", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return false;
        // The objects already there are kept and the new ones added to them.
        if (!database.load(target, true))
            database.reset(true);
    }
    // Set after the load, which may have brought in an older version; the file is saved with the
    // newest one.
    database.setFileVersion(CaseFile::kNewestVersion);
    auto* humans = database.sectionAs<HumanManager>(CaseSection::Humans);
    auto* tires = database.sectionAs<TireManager>(CaseSection::Tires);
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);

    // Becomes true once one of the three steps succeeds in full. The |= operator runs each step
    // regardless of the earlier results, which a short-circuiting || would not do.
    bool any = false;
    if (humans)
        any |= addLibraryFiles(humanFolder, ".hbin", [&](CBinFile& file) {
            std::unique_ptr<HumanNode> human(new HumanNode(true, false));
            // A human library file holds its record at offset 0 and is read in the newest layout,
            // with no version looked up in the file.
            if (human->read(file, 0, CaseFile::kNewestVersion) < 1)
                return false;
            humans->addNode(std::move(human), 0);
            return true;
        });
    if (tires)
        any |= addLibraryFiles(tireFolder, ".tbin", [&](CBinFile& file) {
            std::unique_ptr<TireNode> tire(new TireNode(false));
            if (tire->read(file, 0, true) < 1)
                return false;
            tires->addNode(std::move(tire), 0);
            return true;
        });
    if (vehicles)
        any |= addLibraryFiles(vehicleFolder, ".vbin", [&](CBinFile& file) {
            VehicleLibraryHead head;
            if (!file.transfer(&head, sizeof head, kTransferRead))
                return false;
            const int32_t version = vehicleLibraryVersion(head);
            // A version of 0 is treated as a head that cannot be used, and it ends the vehicle
            // step.
            if (version == 0)
                return false;
            std::unique_ptr<VehicleNode> vehicle(new VehicleNode(false));
            // The image follows at a fixed offset and is read by the versioned reader whatever the
            // version is, unlike in loadSelectedVehicle, where 88 and above take another path.
            if (!vehicle->readLegacy(file, kVehicleLibraryImageOffset, true, version))
                return false;
            vehicles->addNode(std::move(vehicle), 0);
            return true;
        });

    // Nothing has been written so far, so an existing target is unchanged when the build stops
    // here.
    if (!any) {
        showMessage(formatText(languageText("ErDBNotBuilt"), target));
        return false;
    }
    // save takes no path, so the target has to be set before it is called.
    database.setPath(target);
    database.setTitle("BASIC VRK DATABASE");
    // Covers every vehicle in the section, those kept from the earlier file included, so that all
    // of them name the target as their geometry file.
    if (vehicles)
        for (const auto& node : vehicles->nodes())
            static_cast<VehicleNode&>(*node).setGeometryFileName(target);
    // The file is written beside the old one and replaces it only when complete.
    if (!database.save()) {
        showMessage(formatText(languageText("ErDBNotBuilt"), target));
        return false;
    }
    showMessageKey("ErDBCreated");
    return true;
}
