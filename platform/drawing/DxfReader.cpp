/*
 * Turns the bytes of a DXF file into a Drawing. Section readers gather the groups between two 0
 * groups into a record and build table entries, entities and objects from it; one pushed-back
 * group lets each of them leave the next record to its caller. Names and handles are kept as
 * stored while reading and become indices in a pass at the end, since what they name may come
 * later. Damage is stepped over and noted, and a host may then decline the result. File loading
 * checks kind, size and first bytes before it reads everything.
 */
#include "platform/drawing/DxfReader.h"

#include "platform/drawing/AcisText.h"
#include "platform/drawing/DxfTokenizer.h"
#include "platform/drawing/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <unordered_map>

namespace drawing {

namespace {

// Turns degrees as stored into radians: 90 becomes about 1.5708. Values a file already gives in
// radians, such as the parameters of an ellipse, must not be multiplied by it.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Both members point to string literals, so an Entity can copy the pointers without owning or
// freeing anything.
struct ClassName {
    const char* dxf;
    const char* cls;
};

// DXF record names and the class names of the same kinds in a drawing database. Classic
// polylines and inserts get theirs from their flags (see classify below).
const ClassName kClassNames[] = {
    {"LINE", "AcDbLine"},
    {"POINT", "AcDbPoint"},
    {"CIRCLE", "AcDbCircle"},
    {"ARC", "AcDbArc"},
    {"ELLIPSE", "AcDbEllipse"},
    {"3DFACE", "AcDbFace"},
    {"SOLID", "AcDbSolid"},
    {"TRACE", "AcDbTrace"},
    {"LWPOLYLINE", "AcDbPolyline"},
    {"POLYLINE", "AcDb2dPolyline"},
    {"INSERT", "AcDbBlockReference"},
    {"RAY", "AcDbRay"},
    {"XLINE", "AcDbXline"},
    {"SPLINE", "AcDbSpline"},
    {"HELIX", "AcDbHelix"},
    {"IMAGE", "AcDbRasterImage"},
    {"TEXT", "AcDbText"},
    {"MTEXT", "AcDbMText"},
    {"ATTDEF", "AcDbAttributeDefinition"},
    {"ATTRIB", "AcDbAttribute"},
    {"DIMENSION", "AcDbDimension"},
    {"ARC_DIMENSION", "AcDbArcDimension"},
    {"LEADER", "AcDbLeader"},
    {"MULTILEADER", "AcDbMLeader"},
    {"MLEADER", "AcDbMLeader"},
    {"MLINE", "AcDbMline"},
    {"HATCH", "AcDbHatch"},
    {"MPOLYGON", "AcDbMPolygon"},
    {"REGION", "AcDbRegion"},
    {"3DSOLID", "AcDb3dSolid"},
    {"BODY", "AcDbBody"},
    {"MESH", "AcDbSubDMesh"},
    {"SURFACE", "AcDbSurface"},
    {"EXTRUDEDSURFACE", "AcDbExtrudedSurface"},
    {"LOFTEDSURFACE", "AcDbLoftedSurface"},
    {"REVOLVEDSURFACE", "AcDbRevolvedSurface"},
    {"SWEPTSURFACE", "AcDbSweptSurface"},
    {"PLANESURFACE", "AcDbPlaneSurface"},
    {"NURBSURFACE", "AcDbNurbSurface"},
    {"VIEWPORT", "AcDbViewport"},
    {"WIPEOUT", "AcDbWipeout"},
    {"SHAPE", "AcDbShape"},
    {"TOLERANCE", "AcDbFcf"},
    {"OLE2FRAME", "AcDbOle2Frame"},
    {"OLEFRAME", "AcDbOleFrame"},
    {"ACAD_TABLE", "AcDbTable"},
    {"LIGHT", "AcDbLight"},
    {"SECTION", "AcDbSection"},
    {"PDFUNDERLAY", "AcDbPdfReference"},
    {"DWFUNDERLAY", "AcDbDwfReference"},
    {"DGNUNDERLAY", "AcDbDgnReference"},
    {"POINTCLOUD", "AcDbPointCloud"},
    {"GEOPOSITIONMARKER", "AcDbGeoPositionMarker"},
};

// The table is built on the first call and shared by all later ones. Its keys are views of the
// literals in kClassNames and its values point into that array, so both last as long as the
// program. The search is case-sensitive: "line" finds nothing.
const std::unordered_map<std::string_view, const ClassName*>& classTable()
{
    static const std::unordered_map<std::string_view, const ClassName*> table = [] {
        std::unordered_map<std::string_view, const ClassName*> t;
        // emplace keeps the first of two entries with the same key, so a repeated DXF name further
        // down the array would have no effect.
        for (const ClassName& entry : kClassNames)
            t.emplace(entry.dxf, &entry);
        return t;
    }();
    return table;
}

// Returns a view into the caller's bytes, valid only as long as they are. The carriage return goes
// only from the end, where lines ending in CR LF leave it; blanks inside the name stay.
std::string_view trimmedName(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// fmod keeps the sign of its argument, so -90 degrees comes out as -1.5708 and is lifted by a full
// turn to 4.7124. A full turn itself becomes 0, which is why arcs need a further step to stay
// whole circles.
double normalAngle(double radians)
{
    double a = std::fmod(radians, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// The point of a group code family: x in code, y in code + 10, z in code + 20.
bool setCoordinate(Vec3& p, int code, int base, double value)
{
    // With base 11 the codes 11, 21 and 31 set x, y and z. A code outside the family leaves the
    // point as it was and returns false, so a coordinate the file leaves out keeps its earlier
    // value.
    if (code == base)
        p.x = value;
    else if (code == base + 10)
        p.y = value;
    else if (code == base + 20)
        p.z = value;
    else
        return false;
    return true;
}


// A handle: up to 16 hexadecimal digits; 0 for anything else.
uint64_t handleOf(std::string_view text)
{
    text = trimmedName(text);
    // Sixteen digits fill 64 bits exactly, so this length check is what keeps the multiplication
    // below from overflowing. "2F" gives 2 * 16 + 15 = 47. A longer text gives 0 even when the
    // extra digits are leading zeros.
    if (text.empty() || text.size() > 16)
        return 0;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

// The characters of a text (UTF-8), counted as characters, not bytes.
size_t characterCount(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted; every other byte
    // starts one. An accented letter stored in two bytes therefore counts once.
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The plain paragraphs of multiline text contents: format codes left out, "\P" a new paragraph.
std::vector<std::string> plainParagraphs(std::string_view contents)
{
    // The list starts with one empty paragraph, so back() is valid from the first character on,
    // and empty contents still give one paragraph, which readMText counts as one line.
    std::vector<std::string> paragraphs(1);
    for (size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '{' || c == '}')
            continue;
        // A backslash that ends the contents has no code after it and is kept as an ordinary
        // character.
        if (c != '\\' || i + 1 >= contents.size()) {
            paragraphs.back() += c;
            continue;
        }
        // The increment steps onto the code letter, so the loop goes on behind it. Letter case
        // matters: "\P" starts a paragraph, while "\p" introduces settings that run to a
        // semicolon.
        const char code = contents[++i];
        switch (code) {
        case 'P':
        case 'X':
            paragraphs.emplace_back();
            break;
        case '~':
            paragraphs.back() += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            paragraphs.back() += code;
            break;
        case 'S': {
            // A stack "\Sa^b;" shows as a/b.
            const size_t end = contents.find(';', i);
            // A stack without its semicolon runs to the end of the contents. "\S1^2;" adds "1/2".
            const size_t stop = end == std::string_view::npos ? contents.size() : end;
            for (size_t k = i + 1; k < stop; ++k)
                paragraphs.back() += (contents[k] == '^' || contents[k] == '#') ? '/' : contents[k];
            // Leaves i on the semicolon, or at the end of the contents; the loop's own increment
            // then moves past it.
            i = stop;
            break;
        }
        case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h': case 'Q': case 'q': case 'T':
        case 't': case 'W': case 'w': case 'p': {
            // These codes carry an argument that ends at a semicolon and must not count as text:
            // "\H2.5;Room" leaves "Room".
            const size_t end = contents.find(';', i);
            i = end == std::string_view::npos ? contents.size() : end;
            break;
        }
        default:
            break;  // \L \l \O \o \K \k and the like: switches without text
        }
    }
    return paragraphs;
}

// Holds the state of one pass over the input. The caller owns the Drawing, which must outlive the
// reader. An instance is meant for one run, since nothing sets the damage flags and the lookup
// caches back.
class Reader {
public:
    Reader(const char* data, size_t size, Drawing& drawing) : tokens_(data, size), drawing_(drawing) {}

    ReadReport run(ReaderHost* host);

private:
    // One record: its name (the value of its 0 group) and the groups up to the next 0 group.
    struct Record {
        // Set by readEntities, as buildEntity chooses its branch by it. The table and object
        // readers keep the record name in a local variable and leave this as it was.
        std::string_view type;
        std::vector<Group> groups;
    };

    bool nextGroup(Group& group);
    // There is room for one group: a second call before the next nextGroup would overwrite the
    // first. The callers keep to this by handing back only the group they have just taken.
    void pushBack(const Group& group)
    {
        pending_ = group;
        hasPending_ = true;
    }
    // Reads the groups that follow a 0 group up to the next one (left pending).
    void readRecordBody(Record& record);
    // Skips to the end of the current section.
    void skipSection();

    void readHeader();
    void readTables();
    void readTable(std::string_view tableName);
    void readBlocks();
    void readEntities(int owner, bool isEntitiesSection, std::string_view endName);
    void readObjects();

    void ensureDefaults();
    int layerIndex(std::string_view bytes);
    int linetypeIndex(std::string_view bytes);
    int blockForName(const std::string& name);
    // The result depends on the code page and the UTF-8 switch that readHeader sets after its last
    // group, so the header has to be read before the texts of other sections for them to be
    // decoded by its settings.
    std::string text(std::string_view bytes) const { return decoder_.decode(bytes); }

    // Builds the entity of a record; false when it is left out (damaged value or unknown kind).
    bool buildEntity(const Record& record, int owner, Entity& entity);
    // The readers that take `ok` share one flag: buildEntity starts it at true and passes it down,
    // the value conversions get it with each fallback, and the entity is dropped when it ends as
    // false. Reading goes on after a bad value.
    MTextData readMText(const Record& record, bool& ok);
    LeaderData readLeader(const Record& record, bool& ok);
    MlineData readMline(const Record& record, bool& ok);
    SubDMeshData readSubDMesh(const Record& record, bool& ok);
    HatchData readHatch(const Record& record, const Vec3& normal, bool& ok);
    ModelerData readModeler(const Record& record);
    void resolveReferences();
    void readPolylineSequence(Entity& polyline);
    void skipAttributes();
    void growExtents(const Vec3& p);

    DxfTokenizer tokens_;
    Drawing& drawing_;
    TextDecoder decoder_;
    Group pending_;
    bool hasPending_ = false;
    // Set wherever the file's structure or a value had to be stepped over or mended. It alone does
    // not reject a drawing: run reports it and leaves the choice to the host, if there is one.
    bool recovered_ = false;
    bool sawSection_ = false;
    bool sawEof_ = false;
    // Guards ensureDefaults, which may insert at the front of the layers and blocks: once entities
    // hold indices into these lists, such an insertion would make them point at the wrong element.
    bool defaultsMade_ = false;
    // Counts dropped entities of the kinds in kClassNames only; records of other kinds are passed
    // over without being counted.
    int entitiesLeftOut_ = 0;
    // These two are indices into the drawing's blocks, set by ensureDefaults. They stay right
    // afterwards because later blocks are appended and not inserted.
    int modelSpace_ = -1;
    int paperSpace_ = -1;
    // Reused for one record after another: clearing the vector of groups keeps its storage, so
    // most records need no new allocation.
    Record record_;
    // Separate from record_, which still holds the groups of the polyline itself while its
    // vertices are read.
    Record vertexRecord_;
    // Image definitions by handle, and the images that name one.
    std::unordered_map<std::string, std::string> imageFiles_;
    // Says where an image entity is by block and position. The handle is the trimmed text as
    // stored and is matched character for character with that of an IMAGEDEF, not by its numeric
    // value.
    struct ImageRef {
        int block;
        size_t entity;
        std::string handle;
    };
    std::vector<ImageRef> imageRefs_;
    // Runs parallel to the drawing's layers: whoever adds a layer must add a name at the same
    // position. The names wait here because the linetype table may come after the layer table; run
    // turns them into indices.
    std::vector<std::string> layerLinetypeNames_;
    // With lastLayerBytes_ this is a cache of one entry for layerIndex. It can stay valid because
    // layers are only appended once entities are being read.
    int lastLayer_ = -1;
    std::string lastLayerBytes_;
};

// The group handed back comes first, then those of the tokenizer. False means there is nothing
// more, so the loops built on this call also end when a file breaks off in the middle of a
// section.
bool Reader::nextGroup(Group& group)
{
    if (hasPending_) {
        group = pending_;
        hasPending_ = false;
        return true;
    }
    return tokens_.next(group);
}

// The 0 group that ends a record names the next one, so it goes back for the caller to read. When
// the input ends first, the groups gathered so far stand and nothing is pending. Only the groups
// are cleared here, not the type.
void Reader::readRecordBody(Record& record)
{
    record.groups.clear();
    Group group;
    while (nextGroup(group)) {
        if (group.code == 0) {
            pushBack(group);
            return;
        }
        record.groups.push_back(group);
    }
}

// Only 0 groups are looked at, so a text that happens to read ENDSEC does not end the section.
// When the input runs out the method simply returns, and run notices the absent EOF.
void Reader::skipSection()
{
    Group group;
    while (nextGroup(group)) {
        if (group.code == 0) {
            const std::string_view name = trimmedName(group.text);
            if (name == "ENDSEC")
                return;
            if (name == "EOF" || name == "SECTION") {
                // A section without its end: the next one starts here.
                recovered_ = true;
                pushBack(group);
                return;
            }
        }
    }
}

// Hands each section to its reader in file order, then finishes what needs the whole file:
// defaults, references, image file names and the linetypes of layers. No section is required to be
// there, and a section may appear more than once.
ReadReport Reader::run(ReaderHost* host)
{
    ReadReport report;
    Group group;
    while (nextGroup(group)) {
        // Group 999 is a DXF comment and no sign of damage.
        if (group.code == 999)
            continue;
        if (group.code != 0) {
            recovered_ = true;  // a stray group between sections
            continue;
        }
        const std::string_view name = trimmedName(group.text);
        if (name == "EOF") {
            sawEof_ = true;
            break;
        }
        // A leftover record between sections, such as a second ENDSEC, is passed over; its own
        // groups are then skipped as stray ones until the next SECTION.
        if (name != "SECTION") {
            recovered_ = true;
            continue;
        }
        Group sectionName;
        if (!nextGroup(sectionName))
            break;
        // The name of a section must follow at once in a group 2. Any other group goes back,
        // because it may itself be the 0 group that starts the next section.
        if (sectionName.code != 2) {
            recovered_ = true;
            pushBack(sectionName);
            continue;
        }
        // One named section is all that separates a damaged DXF file from something that is no DXF
        // at all.
        sawSection_ = true;
        const std::string_view section = trimmedName(sectionName.text);
        if (section == "HEADER")
            readHeader();
        else if (section == "TABLES")
            readTables();
        else if (section == "BLOCKS")
            readBlocks();
        else if (section == "ENTITIES") {
            // Entities look up layers, linetypes and the space blocks from the first one on, so
            // these must exist before any entity is read.
            ensureDefaults();
            // The owner -1 stands for "not yet known": each entity's paper space flag then chooses
            // between the two space blocks.
            readEntities(-1, true, "ENDSEC");
        } else if (section == "OBJECTS")
            readObjects();
        else
            skipSection();
    }
    // Nothing was read in this case, so the host is not asked about damage.
    if (!sawSection_) {
        report.status = ReadStatus::NotDxf;
        return report;
    }
    // A file that stops without its EOF record counts as cut short even when every section before
    // it was complete.
    if (tokens_.damaged() || !sawEof_)
        recovered_ = true;
    // Does nothing when a BLOCKS or ENTITIES section came before. A file with neither still gets
    // layer "0", the three standard linetypes and both spaces.
    ensureDefaults();

    // Inserts name their blocks, texts their styles, images their definitions: all may come later
    // in the file.
    resolveReferences();
    for (const ImageRef& ref : imageRefs_) {
        // An image whose definition was not found keeps its empty file name; this is not counted
        // as damage.
        auto found = imageFiles_.find(ref.handle);
        if (found != imageFiles_.end())
            std::get<ImageData>(drawing_.blocks[static_cast<size_t>(ref.block)].entities[ref.entity].data).fileName =
                found->second;
    }
    // An empty name and a name that no linetype has both give -1. The second bound in the loop
    // keeps the two parallel lists from being read past the shorter one.
    for (size_t i = 0; i < drawing_.layers.size() && i < layerLinetypeNames_.size(); ++i)
        drawing_.layers[i].linetype =
            layerLinetypeNames_[i].empty() ? -1 : drawing_.findLinetype(layerLinetypeNames_[i]);

    report.recovered = recovered_;
    report.entitiesLeftOut = entitiesLeftOut_;
    // Mended data is kept unless a host is given and declines it. With a null host the drawing is
    // kept and only the `recovered` flag tells of the damage.
    if (recovered_ && host && !host->corruptDrawingFound())
        report.status = ReadStatus::Damaged;
    return report;
}

// A header variable is a group 9 with its name followed by its value groups, so `variable`
// remembers the last name and decides what the next groups mean. The decoder is set up after the
// loop, because the version and the code page may come in either order.
void Reader::readHeader()
{
    Group group;
    std::string_view variable;
    while (nextGroup(group)) {
        if (group.code == 0) {
            const std::string_view name = trimmedName(group.text);
            if (name != "ENDSEC") {
                recovered_ = true;
                pushBack(group);
            }
            break;
        }
        if (group.code == 9) {
            variable = trimmedName(group.text);
            continue;
        }
        double value = 0.0;
        if (variable == "$ACADVER" && group.code == 1) {
            drawing_.header.version = std::string(trimmedName(group.text));
        } else if (variable == "$INSUNITS" && group.code == 70) {
            int64_t units = 0;
            // A value that is no whole number or lies outside 0 to 24 is ignored, and the unit
            // stays at 0, which means none.
            if (group.toInteger(units) && units >= 0 && units <= 24)
                drawing_.header.insertionUnits = static_cast<int>(units);
        } else if (variable == "$MEASUREMENT" && group.code == 70) {
            int64_t measurement = 0;
            if (group.toInteger(measurement) && (measurement == 0 || measurement == 1))
                drawing_.header.measurement = static_cast<int>(measurement);
        } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
            drawing_.header.codePage = std::string(trimmedName(group.text));
        } else if ((variable == "$EXTMIN" || variable == "$EXTMAX") && group.toReal(value)) {
            Vec3& p = variable == "$EXTMIN" ? drawing_.header.extMin : drawing_.header.extMax;
            setCoordinate(p, group.code, 10, value);
            // Provisional: one number under either variable sets it, and the check at the end of
            // the method decides whether the extents can be used.
            drawing_.header.hasExtents = true;
        }
    }
    // R2007 (AC1021) and later store texts as UTF-8; earlier ones in the header's code page.
    if (!drawing_.header.codePage.empty())
        decoder_.setCodePage(drawing_.header.codePage);
    // The versions can be compared as texts because they have the same prefix and number of
    // digits: "AC1015" sorts before "AC1021". An absent version is an empty text, sorts before
    // both and counts as an old one.
    if (drawing_.header.version >= "AC1021")
        decoder_.setUtf8(true);
    // For x and y the order and the bound of 1e19 are checked, z needs only to be finite. A stored
    // minimum of 1e20 with a maximum of -1e20 fails both tests.
    const Vec3& lo = drawing_.header.extMin;
    const Vec3& hi = drawing_.header.extMax;
    // A drawing that never computed its extents stores +-1e20.
    drawing_.header.hasExtents = drawing_.header.hasExtents && isFinite(lo) && isFinite(hi) && lo.x <= hi.x &&
                                 lo.y <= hi.y && std::fabs(lo.x) < 1e19 && std::fabs(hi.x) < 1e19 &&
                                 std::fabs(lo.y) < 1e19 && std::fabs(hi.y) < 1e19;
}

// Finds the TABLE records and leaves their entries to readTable. When that stops early it has
// pushed back the record it stopped at, so this loop meets the next TABLE or ENDSEC as if nothing
// had happened.
void Reader::readTables()
{
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view name = trimmedName(group.text);
        if (name == "ENDSEC")
            return;
        if (name == "EOF" || name == "SECTION") {
            recovered_ = true;
            pushBack(group);
            return;
        }
        if (name == "TABLE") {
            Record head;
            readRecordBody(head);
            std::string_view tableName;
            // The first group 2 of the head is the table's name. A table without one leaves the
            // name empty: no entry then matches, and the table is read to its end with nothing
            // stored.
            for (const Group& g : head.groups)
                if (g.code == 2) {
                    tableName = trimmedName(g.text);
                    break;
                }
            readTable(tableName);
        }
    }
}

// An entry is stored only when its record name and the table's name agree, so a LAYER record
// inside a linetype table is passed over. Tables of other kinds are read through to ENDTAB in the
// same way.
void Reader::readTable(std::string_view tableName)
{
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == "ENDTAB")
            return;
        // A table without its ENDTAB ends at the next record that belongs to the outer structure,
        // which goes back for readTables.
        if (type == "ENDSEC" || type == "EOF" || type == "SECTION" || type == "TABLE") {
            recovered_ = true;
            pushBack(group);
            return;
        }
        Record& record = record_;
        readRecordBody(record);
        bool ok = true;
        if (type == "LAYER" && tableName == "LAYER") {
            Layer layer;
            std::string linetype;
            for (const Group& g : record.groups) {
                switch (g.code) {
                case 2: layer.name = text(g.text); break;
                case 6: linetype = text(g.text); break;
                case 62: {
                    // The sign carries the on or off state and the size the colour: -3 is colour 3
                    // on a layer that is off. Colour 0 and values beyond 255 are replaced by 7.
                    const int64_t colour = g.integerOr(7, ok);
                    layer.off = colour < 0;
                    const int64_t index = colour < 0 ? -colour : colour;
                    layer.colorIndex = static_cast<int16_t>(index > 0 && index <= 255 ? index : 7);
                    break;
                }
                case 70: {
                    // Only bits 1 and 4 are used: a value of 5 means both frozen and locked.
                    const int64_t flags = g.integerOr(0, ok);
                    layer.frozen = (flags & 1) != 0;
                    layer.locked = (flags & 4) != 0;
                    break;
                }
                case 290: layer.plottable = g.integerOr(1, ok) != 0; break;
                case 370: layer.lineweight = static_cast<int16_t>(g.integerOr(-3, ok)); break;
                default: break;
                }
            }
            // One unreadable number drops the whole entry. When an entity names that layer later,
            // layerIndex makes it anew with default properties.
            if (!ok) {
                recovered_ = true;
                continue;
            }
            if (drawing_.findLayer(layer.name) >= 0)
                continue;  // a second entry of one name: the first counts
            drawing_.layers.push_back(layer);
            layerLinetypeNames_.push_back(linetype);
        } else if (type == "LTYPE" && tableName == "LTYPE") {
            Linetype linetype;
            bool inComplexElement = false;
            for (const Group& g : record.groups) {
                switch (g.code) {
                case 2: linetype.name = text(g.text); break;
                case 3: linetype.description = text(g.text); break;
                case 49: {
                    const double length = g.realOr(0.0, ok);
                    linetype.dashes.push_back(length);
                    inComplexElement = true;
                    break;
                }
                default: break;
                }
            }
            (void)inComplexElement;
            if (!ok) {
                recovered_ = true;
                continue;
            }
            // Here too the first of several entries with one name counts, without regard to ASCII
            // case.
            if (drawing_.findLinetype(linetype.name) < 0)
                drawing_.linetypes.push_back(linetype);
        } else if (type == "STYLE" && tableName == "STYLE") {
            TextStyle style;
            for (const Group& g : record.groups) {
                switch (g.code) {
                case 2: style.name = text(g.text); break;
                case 3: style.fontFile = text(g.text); break;
                case 4: style.bigFontFile = text(g.text); break;
                case 40: style.height = g.realOr(0.0, ok); break;
                case 41: style.widthFactor = g.realOr(1.0, ok); break;
                case 50: style.obliqueAngle = g.realOr(0.0, ok) * kDegree; break;
                case 70: style.flags = static_cast<int>(g.integerOr(0, ok)); break;
                case 1000:
                    // Group 1000 is extended data and may occur several times; the first text that
                    // is not empty is taken as the typeface.
                    if (style.typeface.empty())
                        style.typeface = text(g.text);
                    break;
                default: break;
                }
            }
            if (!ok) {
                recovered_ = true;
                continue;
            }
            // Repeated names are not filtered here; the search in resolveReferences settles on the
            // first.
            drawing_.styles.push_back(style);
        } else if (type == "BLOCK_RECORD" && tableName == "BLOCK_RECORD") {
            BlockRecord block;
            for (const Group& g : record.groups) {
                if (g.code == 2)
                    block.name = text(g.text);
                else if (g.code == 5)
                    block.handle = handleOf(g.text);
            }
            // A record without a name cannot be told from another by it, so each unnamed one is
            // kept; of those with the same name the first counts.
            if (drawing_.findBlock(block.name) < 0 || block.name.empty())
                drawing_.blocks.push_back(block);
        } else if (type == "DIMSTYLE" && tableName == "DIMSTYLE") {
            DimStyle style;
            for (const Group& g : record.groups) {
                switch (g.code) {
                case 2: style.name = text(trimmedName(g.text)); break;
                case 5: style.arrowName = text(trimmedName(g.text)); break;  // the arrow block by name (R12)
                case 341: style.leaderArrowHandle = handleOf(g.text); break;
                case 342: style.arrowHandle = handleOf(g.text); break;
                case 41: style.arrowSize = g.realOr(0.0, ok); break;
                case 40: style.dimensionScale = g.realOr(0.0, ok); break;
                default: break;
                }
            }
            // The arrow handles and the arrow name stay as stored, because the block they mean may
            // not have been read yet. resolveReferences turns them into block indices.
            drawing_.dimStyles.push_back(style);
        }
    }
}

// Brings the lists to the state that entity reading relies on: layer "0", three linetypes and both
// space blocks exist. It has to run before the first block definition or entity, since it can
// shift the positions of layers and blocks.
void Reader::ensureDefaults()
{
    if (defaultsMade_)
        return;
    defaultsMade_ = true;
    if (drawing_.findLayer("0") < 0) {
        Layer zero;
        zero.name = "0";
        // The new layer takes index 0, which is also the value Entity::layer starts with. Its
        // linetype name goes to the same place in the parallel list, or the names of all other
        // layers would be off by one.
        drawing_.layers.insert(drawing_.layers.begin(), zero);
        layerLinetypeNames_.insert(layerLinetypeNames_.begin(), "Continuous");
    }
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
        if (drawing_.findLinetype(name) < 0) {
            // A linetype added here has no dashes. It is appended, so the existing ones keep their
            // indices.
            Linetype linetype;
            linetype.name = name;
            drawing_.linetypes.push_back(linetype);
        }
    // R12 files name the spaces $MODEL_SPACE and $PAPER_SPACE where they name them at all.
    for (BlockRecord& block : drawing_.blocks) {
        // The renaming precedes the searches below; otherwise a file with the old names would get
        // a second, empty pair of spaces beside the ones it has.
        if (sameName(block.name, "$MODEL_SPACE"))
            block.name = "*Model_Space";
        else if (sameName(block.name, "$PAPER_SPACE"))
            block.name = "*Paper_Space";
    }
    if (drawing_.findBlock("*Model_Space") < 0) {
        BlockRecord model;
        model.name = "*Model_Space";
        drawing_.blocks.insert(drawing_.blocks.begin(), model);
    }
    if (drawing_.findBlock("*Paper_Space") < 0) {
        BlockRecord paper;
        paper.name = "*Paper_Space";
        // Model space is in the list by now, found or just added, so there is at least one element
        // and begin() + 1 is a valid place to insert.
        drawing_.blocks.insert(drawing_.blocks.begin() + 1, paper);
    }
    // Looked up only now because each insertion above may have moved either record.
    modelSpace_ = drawing_.findBlock("*Model_Space");
    paperSpace_ = drawing_.findBlock("*Paper_Space");
}

// Always returns a valid index: a layer that no table entry describes is created with default
// properties and the linetype name "Continuous". The search by name ignores ASCII case, while the
// quick test against the last answer compares the bytes exactly.
int Reader::layerIndex(std::string_view bytes)
{
    bytes = trimmedName(bytes);
    // Entities come in runs on one layer: the last answer is tried first.
    if (lastLayer_ >= 0 && bytes == lastLayerBytes_)
        return lastLayer_;
    const std::string name = text(bytes);
    int index = drawing_.findLayer(name);
    if (index < 0) {
        Layer layer;
        layer.name = name;
        drawing_.layers.push_back(layer);
        layerLinetypeNames_.push_back("Continuous");
        index = static_cast<int>(drawing_.layers.size()) - 1;
    }
    lastLayer_ = index;
    // The cache copies the bytes, so it does not depend on how long the view it was given stays
    // valid.
    lastLayerBytes_.assign(bytes.data(), bytes.size());
    return index;
}

// In contrast to layers, an unknown linetype is not created but gives -1; buildEntity tells that
// case from an entity that names no linetype at all.
int Reader::linetypeIndex(std::string_view bytes)
{
    return drawing_.findLinetype(text(trimmedName(bytes)));
}

// Finds or creates the record for a BLOCK. The old names of the spaces are mapped as in
// ensureDefaults, so entities of a "$MODEL_SPACE" block land in model space. An empty name is not
// searched for, so each nameless block gets its own record.
int Reader::blockForName(const std::string& name)
{
    std::string mapped = name;
    if (sameName(name, "$MODEL_SPACE"))
        mapped = "*Model_Space";
    else if (sameName(name, "$PAPER_SPACE"))
        mapped = "*Paper_Space";
    int index = mapped.empty() ? -1 : drawing_.findBlock(mapped);
    if (index < 0) {
        BlockRecord block;
        block.name = mapped;
        drawing_.blocks.push_back(block);
        index = static_cast<int>(drawing_.blocks.size()) - 1;
    }
    return index;
}

// Each round takes one definition: the head's groups, the entities up to ENDBLK, then what is left
// of the ENDBLK record. Defaults are made first because the entities inside blocks need layers and
// linetypes as well.
void Reader::readBlocks()
{
    ensureDefaults();
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == "ENDSEC")
            return;
        if (type == "EOF" || type == "SECTION") {
            recovered_ = true;
            pushBack(group);
            return;
        }
        if (type != "BLOCK") {
            // An entity outside a block definition, or an ENDBLK without its BLOCK.
            Record stray;
            readRecordBody(stray);
            recovered_ = true;
            continue;
        }
        Record head;
        readRecordBody(head);
        std::string name;
        Vec3 base;
        int flags = 0;
        std::string xref;
        bool ok = true;
        bool named = false;
        for (const Group& g : head.groups) {
            // Group 2 is the block's name and group 3 repeats it. The 3 is used only while no 2
            // has been seen, and a 2 that comes later replaces it, so the order of the two does
            // not matter.
            if (g.code == 2 || (g.code == 3 && !named)) {
                name = text(trimmedName(g.text));
                named = g.code == 2;
            } else if (g.code == 70) {
                flags = static_cast<int>(g.integerOr(0, ok));
            } else if (g.code == 1) {
                xref = text(g.text);
            } else if (g.code == 10 || g.code == 20 || g.code == 30) {
                setCoordinate(base, g.code, 10, g.realOr(0.0, ok));
            }
        }
        // A bad number in the head marks the file as mended but does not cost the block, whose
        // entities can still be read.
        if (!ok)
            recovered_ = true;
        const int block = blockForName(name);
        // The record may come from the block record table: its handle stays, while base point,
        // flags and path are taken from the definition. A second definition of the same name
        // overwrites these and adds its entities to the same list.
        BlockRecord& record = drawing_.blocks[static_cast<size_t>(block)];
        record.basePoint = isFinite(base) ? base : Vec3{};
        record.flags = flags;
        record.xrefPath = xref;
        readEntities(block, false, "ENDBLK");
        // ENDBLK's own groups.
        Group end;
        // readEntities has already taken the 0 group of the ENDBLK, so the next group is normally
        // one of its fields. It goes back, and the outer loop passes over it because its code is
        // not 0. A repeated ENDBLK is swallowed whole.
        if (nextGroup(end)) {
            if (end.code == 0 && trimmedName(end.text) == "ENDBLK") {
                Record tail;
                readRecordBody(tail);
            } else {
                pushBack(end);
            }
        }
    }
}

// Takes two kinds of object, multiline styles and image definitions, and reads past the others.
// Entities that refer to them have usually been read already, which is why the links are made only
// at the end of run.
void Reader::readObjects()
{
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == "ENDSEC")
            return;
        if (type == "EOF" || type == "SECTION") {
            recovered_ = true;
            pushBack(group);
            return;
        }
        Record& record = record_;
        readRecordBody(record);
        if (type == "MLINESTYLE") {
            MlineStyle style;
            bool elements = false;
            bool ok = true;
            for (const Group& g : record.groups) {
                switch (g.code) {
                case 5: style.handle = handleOf(g.text); break;
                case 2: style.name = text(trimmedName(g.text)); break;
                case 70: style.flags = static_cast<int>(g.integerOr(0, ok)); break;
                // The element groups follow the element count in 71. Before it a 62 is the fill
                // colour of the style and must not be taken for the colour of an element.
                case 71: elements = true; break;
                case 49:
                    // A 49 opens an element with the colour and linetype of its layer; the 62 and
                    // 6 that follow change the last one opened. The count in 71 is not used, the
                    // list just ends at 1024 elements.
                    if (elements && style.elements.size() < 1024)
                        style.elements.push_back({g.realOr(0.0, ok), 256, drawing_.findLinetype("ByLayer")});
                    break;
                case 62:
                    // The colour is held between 0 and 257 before it is narrowed to 16 bits, so a
                    // large value cannot wrap into another colour.
                    if (elements && !style.elements.empty())
                        style.elements.back().colorIndex = static_cast<int16_t>(std::max<int64_t>(0, std::min<int64_t>(g.integerOr(256, ok), 257)));
                    break;
                case 6:
                    if (elements && !style.elements.empty())
                        style.elements.back().linetype = drawing_.findLinetype(text(trimmedName(g.text)));
                    break;
                default: break;
                }
            }
            if (!ok)
                recovered_ = true;
            drawing_.mlineStyles.push_back(std::move(style));
        } else if (type == "IMAGEDEF") {
            std::string handle;
            std::string file;
            for (const Group& g : record.groups) {
                if (g.code == 5)
                    handle = std::string(trimmedName(g.text));
                else if (g.code == 1)
                    file = text(g.text);
            }
            // A definition without a handle cannot be referred to and is dropped; with two of the
            // same handle the later one counts.
            if (!handle.empty())
                imageFiles_[handle] = file;
        }
    }
}

// Widens the box of all entity coordinates. A point that is not finite or lies beyond 1e19 is left
// out, so that a single wild coordinate does not swallow the real extents. The first accepted
// point becomes both corners, and so the box does not start from the origin.
void Reader::growExtents(const Vec3& p)
{
    if (!isFinite(p) || std::fabs(p.x) > 1e19 || std::fabs(p.y) > 1e19 || std::fabs(p.z) > 1e19)
        return;
    if (!drawing_.hasEntityExtents) {
        drawing_.entityMin = drawing_.entityMax = p;
        drawing_.hasEntityExtents = true;
        return;
    }
    drawing_.entityMin = {std::fmin(drawing_.entityMin.x, p.x), std::fmin(drawing_.entityMin.y, p.y),
                          std::fmin(drawing_.entityMin.z, p.z)};
    drawing_.entityMax = {std::fmax(drawing_.entityMax.x, p.x), std::fmax(drawing_.entityMax.y, p.y),
                          std::fmax(drawing_.entityMax.z, p.z)};
}

// Reads past the attributes behind an insert, up to and including their SEQEND; their contents are
// not kept. Any other record goes back and is read as an entity by readEntities.
void Reader::skipAttributes()
{
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == "ATTRIB") {
            Record body;
            readRecordBody(body);
            continue;
        }
        if (type == "SEQEND") {
            Record body;
            readRecordBody(body);
            return;
        }
        recovered_ = true;  // the sequence ends without its SEQEND
        pushBack(group);
        return;
    }
}

// Adds the VERTEX records up to SEQEND to a polyline that buildEntity has prepared: flags,
// elevation and normal must be set, since they decide how a vertex is placed. std::get throws if
// the entity holds other data.
void Reader::readPolylineSequence(Entity& polyline)
{
    auto& data = std::get<PolylineData>(polyline.data);
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == "SEQEND") {
            Record body;
            readRecordBody(body);
            return;
        }
        // Without a SEQEND the polyline ends at the next record of another kind and keeps the
        // vertices read so far.
        if (type != "VERTEX") {
            recovered_ = true;
            pushBack(group);
            return;
        }
        readRecordBody(vertexRecord_);
        PolylineVertex vertex;
        Vec3 position;
        bool ok = true;
        int faceCodes = 0;
        for (const Group& g : vertexRecord_.groups) {
            switch (g.code) {
            case 10: case 20: case 30: setCoordinate(position, g.code, 10, g.realOr(0.0, ok)); break;
            case 40: vertex.startWidth = g.realOr(0.0, ok); break;
            case 41: vertex.endWidth = g.realOr(0.0, ok); break;
            case 42: vertex.bulge = g.realOr(0.0, ok); break;
            case 70: vertex.flags = static_cast<int>(g.integerOr(0, ok)); break;
            case 71: case 72: case 73: case 74: {
                const int64_t index = g.integerOr(0, ok);
                // Codes 71 to 74 go to slots 0 to 3. An index beyond a thousand million either way
                // becomes 0, so the cast to int cannot wrap.
                vertex.faceIndex[g.code - 71] = static_cast<int>(index > -1000000000 && index < 1000000000 ? index : 0);
                ++faceCodes;
                break;
            }
            default: break;
            }
        }
        (void)faceCodes;
        // A damaged vertex is dropped by itself: with three vertices and a bad second one, the
        // polyline joins the first to the third.
        if (!ok) {
            recovered_ = true;
            continue;
        }
        // Vertices of 3-D polylines and meshes are world points; 2-D ones lie in the polyline's
        // plane at its elevation.
        const bool planar = (data.flags & (8 | 16 | 64)) == 0;
        if (planar) {
            // The vertex's own z is not used for planar polylines. With the normal (0, 0, 1) and
            // elevation 5, a vertex (1, 2, 0) becomes (1, 2, 5).
            position.z = data.elevation;
            vertex.position = objectToWorld(polyline.normal, position);
        } else {
            vertex.position = position;
        }
        growExtents(vertex.position);
        data.vertices.push_back(vertex);
    }
}

// Goes over the groups more than once: common properties, extrusion, then the data of the kind.
// The passes are separate because the extrusion may stand after the points that need it, and
// because a code such as 40 is a radius, a height or a ratio depending on the kind.
bool Reader::buildEntity(const Record& record, int owner, Entity& entity)
{
    // An unknown kind is refused here, before anything of the entity is set. readEntities asks the
    // same table to tell this case from a damaged entity.
    const auto found = classTable().find(record.type);
    if (found == classTable().end())
        return false;
    entity.dxfName = found->second->dxf;
    entity.className = found->second->cls;
    entity.owner = owner;
    const std::string_view type = record.type;
    bool ok = true;
    bool sawLayer = false;
    // Common properties first.
    for (const Group& g : record.groups) {
        switch (g.code) {
        case 8: entity.layer = layerIndex(g.text); sawLayer = true; break;
        case 6: entity.linetype = linetypeIndex(g.text); break;
        case 62: {
            const int64_t colour = g.integerOr(256, ok);
            // Values outside -256 to 257 become 256, which means by layer; the test comes before
            // the narrowing to 16 bits.
            entity.colorIndex = static_cast<int16_t>(colour >= -256 && colour <= 257 ? colour : 256);
            break;
        }
        case 370: entity.lineweight = static_cast<int16_t>(g.integerOr(-1, ok)); break;
        case 39: entity.thickness = g.realOr(0.0, ok); break;
        case 67: entity.paperSpace = g.integerOr(0, ok) != 0; break;
        case 5: entity.handle = handleOf(g.text); break;
        default: break;
        }
    }
    // An entity that names no layer belongs to layer "0".
    if (!sawLayer)
        entity.layer = layerIndex("0");
    // A linetype of -1 can mean that none was given or that the given one is unknown. Only the
    // first case becomes ByLayer; an entity naming a linetype that is not in the table keeps -1.
    if (entity.linetype < 0) {
        bool named = false;
        for (const Group& g : record.groups)
            named = named || g.code == 6;
        if (!named)
            entity.linetype = drawing_.findLinetype("ByLayer");
    }
    // The extrusion of the entities that have one.
    Vec3 normal{0.0, 0.0, 1.0};
    for (const Group& g : record.groups)
        if (g.code == 210 || g.code == 220 || g.code == 230)
            setCoordinate(normal, g.code, 210, g.realOr(0.0, ok));
    // A vector of length zero or one that is not finite has no direction. The z axis takes its
    // place, so the conversions below can rely on a usable normal.
    if (!isFinite(normal) || (normal.x == 0.0 && normal.y == 0.0 && normal.z == 0.0))
        normal = {0.0, 0.0, 1.0};
    entity.normal = normal;

    // Points by their group codes 10..13 (x), +10 (y), +20 (z).
    Vec3 p[4];
    // The last digit of the code picks the point and the first the coordinate: 21 is the y of
    // p[1]. It returns true for every code it takes, which lets the loops below go straight on to
    // the next group.
    auto point = [&](const Group& g) {
        const int code = g.code;
        if ((code >= 10 && code <= 13) || (code >= 20 && code <= 23) || (code >= 30 && code <= 33)) {
            const int slot = code % 10;
            setCoordinate(p[slot], code, 10 + slot, g.realOr(0.0, ok));
            return true;
        }
        return false;
    };

    if (type == "LINE" || type == "POINT" || type == "RAY" || type == "XLINE") {
        for (const Group& g : record.groups)
            point(g);
        if (type == "LINE") {
            entity.data = LineData{p[0], p[1]};
            growExtents(p[0]);
            growExtents(p[1]);
        } else if (type == "POINT") {
            entity.data = PointData{p[0]};
            growExtents(p[0]);
        } else {
            const double length = std::sqrt(p[1].x * p[1].x + p[1].y * p[1].y + p[1].z * p[1].z);
            // A ray without a direction cannot be drawn. The entity is refused and, as its kind is
            // known, counted as left out.
            if (!(length > 0.0) || !std::isfinite(length))
                return false;
            // An infinite line has no extent: the drawing's box is that of its other entities.
            entity.data = RayData{p[0], {p[1].x / length, p[1].y / length, p[1].z / length}};
        }
    } else if (type == "CIRCLE" || type == "ARC") {
        double radius = 0.0, start = 0.0, end = 0.0;
        for (const Group& g : record.groups) {
            if (point(g))
                continue;
            if (g.code == 40)
                radius = g.realOr(0.0, ok);
            else if (g.code == 50)
                start = g.realOr(0.0, ok);
            else if (g.code == 51)
                end = g.realOr(0.0, ok);
        }
        // The stored centre is in the entity's own system and has to be turned into world
        // coordinates. The box takes in the centre, not the rim.
        const Vec3 center = objectToWorld(normal, p[0]);
        growExtents(center);
        if (type == "CIRCLE") {
            entity.data = CircleData{center, radius};
        } else {
            // The end may be smaller than the start: 350 to 10 degrees gives 6.109 and 0.175, an
            // arc that passes through angle 0. The angles 0 and 360 both come out as 0, and the
            // step below puts the full turn back.
            ArcData arc{center, radius, normalAngle(start * kDegree), normalAngle(end * kDegree)};
            // A whole turn (0 to 360) stays a whole turn.
            if (arc.startAngle == arc.endAngle && start != end && std::isfinite(start) && std::isfinite(end))
                arc.endAngle = arc.startAngle + kTwoPi;
            entity.data = arc;
        }
    } else if (type == "ELLIPSE") {
        EllipseData ellipse;
        // An ellipse without an end parameter is a whole one.
        ellipse.endParam = kTwoPi;
        for (const Group& g : record.groups) {
            if (point(g))
                continue;
            if (g.code == 40)
                ellipse.ratio = g.realOr(1.0, ok);
            else if (g.code == 41)
                ellipse.startParam = g.realOr(0.0, ok);
            else if (g.code == 42)
                ellipse.endParam = g.realOr(kTwoPi, ok);
        }
        // Centre and axis of an ellipse are stored in world coordinates, so nothing is converted
        // here. Its parameters are radians already and do not go through kDegree.
        ellipse.center = p[0];
        ellipse.majorAxis = p[1];
        growExtents(p[0]);
        entity.data = ellipse;
    } else if (type == "3DFACE" || type == "SOLID" || type == "TRACE") {
        FaceData face;
        bool has[4] = {false, false, false, false};
        for (const Group& g : record.groups) {
            if (point(g)) {
                has[g.code % 10] = true;
                continue;
            }
            if (g.code == 70)
                face.invisibleEdges = static_cast<int>(g.integerOr(0, ok));
        }
        // A face given with three corners repeats its third.
        if (!has[3])
            p[3] = p[2];
        for (int k = 0; k < 4; ++k) {
            // A 3DFACE stores world points, while SOLID and TRACE store corners in their own
            // plane.
            face.corners[k] = type == "3DFACE" ? p[k] : objectToWorld(normal, p[k]);
            growExtents(face.corners[k]);
        }
        entity.data = face;
    } else if (type == "LWPOLYLINE") {
        LwPolylineData polyline;
        // Points to the vertex being filled. push_back may move the vector's storage, so the
        // pointer is taken anew after each one. Groups that come before the first 10 have no
        // vertex to go to and are ignored.
        LwVertex* current = nullptr;
        for (const Group& g : record.groups) {
            switch (g.code) {
            case 10:
                polyline.vertices.push_back(LwVertex{});
                current = &polyline.vertices.back();
                current->x = g.realOr(0.0, ok);
                break;
            case 20: if (current) current->y = g.realOr(0.0, ok); break;
            case 40: if (current) current->startWidth = g.realOr(0.0, ok); break;
            case 41: if (current) current->endWidth = g.realOr(0.0, ok); break;
            case 42: if (current) current->bulge = g.realOr(0.0, ok); break;
            case 38: polyline.elevation = g.realOr(0.0, ok); break;
            case 43: polyline.constantWidth = g.realOr(0.0, ok); break;
            // The value is a set of bits and only bit 1 closes the polyline: 129, which is 128 +
            // 1, is closed too.
            case 70: polyline.closed = (g.integerOr(0, ok) & 1) != 0; break;
            default: break;
            }
        }
        // The entity keeps its vertices in its own plane, where bulges have their meaning; only
        // for the box are they turned into world points. The loop runs after all groups are read,
        // so it has the final elevation.
        for (const LwVertex& v : polyline.vertices)
            growExtents(objectToWorld(normal, {v.x, v.y, polyline.elevation}));
        entity.data = std::move(polyline);
    } else if (type == "POLYLINE") {
        PolylineData polyline;
        for (const Group& g : record.groups) {
            switch (g.code) {
            case 30: polyline.elevation = g.realOr(0.0, ok); break;
            case 70: polyline.flags = static_cast<int>(g.integerOr(0, ok)); break;
            case 71: polyline.meshM = static_cast<int>(g.integerOr(0, ok)); break;
            case 73: polyline.meshMDensity = static_cast<int>(g.integerOr(0, ok)); break;
            case 74: polyline.meshNDensity = static_cast<int>(g.integerOr(0, ok)); break;
            case 72: polyline.meshN = static_cast<int>(g.integerOr(0, ok)); break;
            case 75: polyline.curveType = static_cast<int>(g.integerOr(0, ok)); break;
            default: break;
            }
        }
        // The bits are tested in this order, so the 3-D bit decides when a mesh bit is set as
        // well. The vertices are not part of this record: readPolylineSequence adds them
        // afterwards and tests the same bits.
        if (polyline.flags & 8)
            entity.className = "AcDb3dPolyline";
        else if (polyline.flags & 16)
            entity.className = "AcDbPolygonMesh";
        else if (polyline.flags & 64)
            entity.className = "AcDbPolyFaceMesh";
        else
            entity.className = "AcDb2dPolyline";
        entity.data = std::move(polyline);
    } else if (type == "INSERT") {
        InsertData insert;
        for (const Group& g : record.groups) {
            if (point(g))
                continue;
            switch (g.code) {
            case 2: insert.blockName = text(trimmedName(g.text)); break;
            case 41: insert.scale.x = g.realOr(1.0, ok); break;
            case 42: insert.scale.y = g.realOr(1.0, ok); break;
            case 43: insert.scale.z = g.realOr(1.0, ok); break;
            case 50: insert.rotation = g.realOr(0.0, ok) * kDegree; break;
            // Held between 1 and 32767: a stored 0 becomes one column, and the product of the
            // largest rows and columns, 1073676289, still fits into an int.
            case 70: insert.columns = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(g.integerOr(1, ok), 32767))); break;
            case 71: insert.rows = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(g.integerOr(1, ok), 32767))); break;
            case 44: insert.columnSpacing = g.realOr(0.0, ok); break;
            case 45: insert.rowSpacing = g.realOr(0.0, ok); break;
            default: break;
            }
        }
        insert.position = objectToWorld(normal, p[0]);
        growExtents(insert.position);
        // An insert that repeats its block in rows or columns has a class name of its own, which
        // replaces the one from the table.
        if (insert.columns > 1 || insert.rows > 1)
            entity.className = "AcDbMInsertBlock";
        entity.data = std::move(insert);
    } else if (type == "SPLINE" || type == "HELIX") {
        SplineData spline;
        HelixData helix;
        bool inHelix = false;
        for (const Group& g : record.groups) {
            // A helix record contains the groups of its spline and its own, each introduced by a
            // 100 marker. Codes 10, 40, 41 and 42 mean something else in each part, so the last
            // marker decides where a value goes.
            if (g.code == 100) {
                inHelix = trimmedName(g.text) == "AcDbHelix";
                continue;
            }
            if (inHelix) {
                if (g.code >= 10 && g.code <= 32 && g.code % 10 <= 2) {
                    // The last digit tells the points apart, as in the lambda above: 12, 22 and 32
                    // are x, y and z of the axis direction.
                    const int slot = g.code % 10;
                    Vec3& target = slot == 0 ? helix.axisBase : (slot == 1 ? helix.startPoint : helix.axis);
                    setCoordinate(target, g.code, 10 + slot, g.realOr(0.0, ok));
                } else if (g.code == 40) {
                    helix.radius = g.realOr(0.0, ok);
                } else if (g.code == 41) {
                    helix.turns = g.realOr(0.0, ok);
                } else if (g.code == 42) {
                    helix.turnHeight = g.realOr(0.0, ok);
                } else if (g.code == 290) {
                    helix.counterClockwise = g.integerOr(1, ok) != 0;
                }
                continue;
            }
            switch (g.code) {
            case 70: spline.flags = static_cast<int>(g.integerOr(0, ok)); break;
            // The degree is held between 0 and 1000, so that a damaged value does not reach code
            // that sizes its work by it.
            case 71: spline.degree = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(g.integerOr(3, ok), 1000))); break;
            case 40: spline.knots.push_back(g.realOr(0.0, ok)); break;
            case 41: spline.weights.push_back(g.realOr(1.0, ok)); break;
            // A 10 opens a control point and the 20 and 30 after it fill the last one opened; fit
            // points work alike with 11, 21 and 31. Knots, weights and points are kept as they
            // come, and their numbers are not compared with each other here.
            case 10: spline.controlPoints.push_back(Vec3{g.realOr(0.0, ok), 0.0, 0.0}); break;
            case 20: if (!spline.controlPoints.empty()) spline.controlPoints.back().y = g.realOr(0.0, ok); break;
            case 30: if (!spline.controlPoints.empty()) spline.controlPoints.back().z = g.realOr(0.0, ok); break;
            case 11: spline.fitPoints.push_back(Vec3{g.realOr(0.0, ok), 0.0, 0.0}); break;
            case 21: if (!spline.fitPoints.empty()) spline.fitPoints.back().y = g.realOr(0.0, ok); break;
            case 31: if (!spline.fitPoints.empty()) spline.fitPoints.back().z = g.realOr(0.0, ok); break;
            default: break;
            }
        }
        // Control points can lie off the curve, so the box may be larger than what is drawn.
        for (const Vec3& c : spline.controlPoints)
            growExtents(c);
        for (const Vec3& c : spline.fitPoints)
            growExtents(c);
        if (type == "HELIX") {
            helix.spline = std::move(spline);
            entity.data = std::move(helix);
        } else {
            entity.data = std::move(spline);
        }
    } else if (type == "IMAGE") {
        ImageData image;
        std::string handle;
        for (const Group& g : record.groups) {
            // The last digit again picks the target: 0 is the corner, 1 and 2 are the vectors of
            // one pixel, 3 is the size, whose width and height come as 13 and 23.
            if (g.code >= 10 && g.code <= 33 && g.code % 10 <= 3) {
                const int slot = g.code % 10;
                const double value = g.realOr(0.0, ok);
                if (slot == 0)
                    setCoordinate(image.origin, g.code, 10, value);
                else if (slot == 1)
                    setCoordinate(image.u, g.code, 11, value);
                else if (slot == 2)
                    setCoordinate(image.v, g.code, 12, value);
                else if (g.code == 13)
                    image.width = value;
                else if (g.code == 23)
                    image.height = value;
            } else if (g.code == 340) {
                handle = std::string(trimmedName(g.text));
            } else if (g.code == 14) {
                if (image.clipBoundary.size() < 100000)
                    image.clipBoundary.push_back({g.realOr(0.0, ok), 0.0, 0.0});
            } else if (g.code == 24) {
                if (!image.clipBoundary.empty())
                    image.clipBoundary.back().y = g.realOr(0.0, ok);
            } else if (g.code == 280) {
                image.clipped = g.integerOr(0, ok) != 0;
            }
        }
        growExtents(image.origin);
        // The far corner needs the pixel vectors and the size, so it can be worked out only after
        // all groups have been read.
        growExtents(image.farCorner());
        entity.data = std::move(image);
        if (!handle.empty())
            imageRefs_.push_back({owner, 0, handle});  // the entity's place is set by the caller
    } else if (type == "TEXT") {
        TextData text;
        for (const Group& g : record.groups) {
            if (point(g))
                continue;
            switch (g.code) {
            // The local variable hides the member function of the same name, which is therefore
            // called through `this`.
            case 1: text.text = this->text(g.text); break;
            case 7: text.styleName = this->text(trimmedName(g.text)); break;
            case 40: text.height = g.realOr(0.0, ok); break;
            case 41: text.widthFactor = g.realOr(1.0, ok); break;
            case 50: text.rotation = g.realOr(0.0, ok) * kDegree; break;
            case 51: text.obliqueAngle = g.realOr(0.0, ok) * kDegree; break;
            case 72: text.horizontalAlignment = static_cast<int>(g.integerOr(0, ok)); break;
            case 73: text.verticalAlignment = static_cast<int>(g.integerOr(0, ok)); break;
            default: break;
            }
        }
        text.position = objectToWorld(normal, p[0]);
        // Without a group 11 the second point is still zero, so the alignment point is then the
        // origin.
        text.alignmentPoint = objectToWorld(normal, p[1]);
        growExtents(text.position);
        entity.data = std::move(text);
    } else if (type == "MTEXT") {
        entity.data = readMText(record, ok);
        growExtents(std::get<MTextData>(entity.data).location);
    } else if (type == "LEADER") {
        entity.data = readLeader(record, ok);
        for (const Vec3& v : std::get<LeaderData>(entity.data).vertices)
            growExtents(v);
    } else if (type == "MLINE") {
        entity.data = readMline(record, ok);
        for (const MlineVertex& v : std::get<MlineData>(entity.data).vertices)
            growExtents(v.position);
    } else if (type == "MESH") {
        entity.data = readSubDMesh(record, ok);
        for (const Vec3& v : std::get<SubDMeshData>(entity.data).vertices)
            growExtents(v);
    } else if (type == "HATCH") {
        entity.data = readHatch(record, normal, ok);
    } else if (type == "REGION" || type == "3DSOLID" || type == "BODY") {
        // No `ok` is passed: modeller data that cannot be read does not drop the entity but is
        // reported in the `readable` flag of its data.
        entity.data = readModeler(record);
        const ModelerData& body = std::get<ModelerData>(entity.data);
        for (const Vec3& v : body.straightEdges)
            growExtents(v);
        for (const Vec3& v : body.faceVertices)
            growExtents(v);
    } else if (std::strstr(entity.className, "Surface") != nullptr) {
        // Chosen by the class name, so plain, extruded, lofted, revolved, swept, plane and NURB
        // surfaces all come here without a list of their DXF names.
        entity.data = SurfaceData{};
    } else {
        // A kind whose data this reader does not take: it keeps its class name and common
        // properties.
    }
    // One unreadable number in a group that was used drops the whole entity, and readEntities
    // counts it as left out.
    if (!ok) {
        if (type == "IMAGE" && !imageRefs_.empty())
            imageRefs_.pop_back();
        return false;
    }
    return true;
}

// Gathers the groups first and works out contents, rotation and extents afterwards, because each
// of these depends on several groups that may come in any order.
MTextData Reader::readMText(const Record& record, bool& ok)
{
    MTextData mtext;
    std::string contents;
    std::string last;
    bool haveWidth = false;
    bool haveHeight = false;
    Vec3 direction;
    bool haveDirection = false;
    for (const Group& g : record.groups) {
        // R2018 keeps embedded column data after its marker: the entity's own groups end there.
        if (g.code == 101)
            break;
        switch (g.code) {
        case 10: case 20: case 30: setCoordinate(mtext.location, g.code, 10, g.realOr(0.0, ok)); break;
        case 11: case 21: case 31:
            setCoordinate(direction, g.code, 11, g.realOr(0.0, ok));
            haveDirection = true;
            break;
        case 40: mtext.height = g.realOr(0.0, ok); break;
        case 41: mtext.referenceWidth = g.realOr(0.0, ok); break;
        case 42: mtext.actualWidth = g.realOr(0.0, ok); haveWidth = true; break;
        case 43: mtext.actualHeight = g.realOr(0.0, ok); haveHeight = true; break;
        case 44: mtext.lineSpacingFactor = g.realOr(1.0, ok); break;
        // Taken as radians and not multiplied by kDegree, unlike the same code in TEXT.
        case 50: mtext.rotation = g.realOr(0.0, ok); break;
        case 71: mtext.attachment = static_cast<int>(g.integerOr(1, ok)); break;
        case 7: mtext.styleName = text(trimmedName(g.text)); break;
        // Long contents come in pieces: any number of 3 groups in order and the final piece in a
        // 1. The last one is kept apart so that it ends the text wherever it stands in the record.
        case 3: contents += text(g.text); break;
        case 1: last = text(g.text); break;
        default: break;
        }
    }
    mtext.contents = contents + last;
    // A direction vector overrides the angle, whichever of them comes later in the record: (0, 1)
    // gives pi / 2. A vector without an x and y part says nothing about the rotation and leaves
    // the angle as it is.
    if (haveDirection && (direction.x != 0.0 || direction.y != 0.0) && isFinite(direction))
        mtext.rotation = std::atan2(direction.y, direction.x);
    // Zero, negative and non-finite factors become 1, so that the height estimate below stays
    // positive.
    if (!(mtext.lineSpacingFactor > 0.0) || !std::isfinite(mtext.lineSpacingFactor))
        mtext.lineSpacingFactor = 1.0;
    // The extents: those stored, else what the contents take at about 0.6 of the height per
    // character, wrapped at the reference width, lines 5/3 of the height apart.
    const double h = std::isfinite(mtext.height) && mtext.height > 0.0 ? mtext.height : 0.0;
    const double characterWidth = 0.6 * h;
    size_t lines = 0;
    double widest = 0.0;
    // Example: height 2.5 gives characters 1.5 wide, so 20 of them take 30. At a reference width
    // of 12 they wrap into ceil(2.5) = 3 lines, the widest is 12, and the height is 2.5 + 2 * 2.5
    // * 5 / 3, about 10.83.
    for (const std::string& paragraph : plainParagraphs(mtext.contents)) {
        const double width = static_cast<double>(characterCount(paragraph)) * characterWidth;
        const double room = mtext.referenceWidth;
        if (room > 0.0 && std::isfinite(room) && width > room) {
            const double wrapped = std::ceil(width / room);
            // The cap comes before the cast, since converting a double too large for size_t is
            // undefined behaviour.
            lines += static_cast<size_t>(std::min(wrapped, 1e6));
            widest = std::max(widest, room);
        } else {
            ++lines;
            widest = std::max(widest, width);
        }
    }
    // Width and height are decided separately. A stored value counts only when it is positive and
    // finite, so a stored 0 gives way to the estimate.
    if (!haveWidth || !(mtext.actualWidth > 0.0) || !std::isfinite(mtext.actualWidth))
        mtext.actualWidth = widest;
    if (!haveHeight || !(mtext.actualHeight > 0.0) || !std::isfinite(mtext.actualHeight))
        mtext.actualHeight =
            lines == 0 ? 0.0 : h + static_cast<double>(lines - 1) * h * (5.0 / 3.0) * mtext.lineSpacingFactor;
    return mtext;
}

LeaderData Reader::readLeader(const Record& record, bool& ok)
{
    // Arrow size and scale stay 0 and the handles unresolved unless the leader has overrides of
    // its own. resolveReferences fills the gaps from the dimension style, which may not have been
    // read yet.
    LeaderData leader;
    bool inStyleOverrides = false;
    int overrideCode = 0;
    for (const Group& g : record.groups) {
        // Codes from 1000 on are extended data and never reach the switch below. A 1070 names the
        // variable and the next group of the right type holds its value: 1070 with 41 and then
        // 1040 with 2.5 sets the arrow size to 2.5. A 1001 starts the data of another application,
        // so the overrides end there.
        if (g.code >= 1000) {
            // Dimension-style overrides: "DSTYLE" { 1070 variable, value ... }.
            if (g.code == 1000 && trimmedName(g.text) == "DSTYLE")
                inStyleOverrides = true;
            else if (g.code == 1001)
                inStyleOverrides = false;
            else if (inStyleOverrides && g.code == 1070)
                overrideCode = static_cast<int>(g.integerOr(0, ok));
            else if (inStyleOverrides && g.code == 1005 && overrideCode == 341)
                leader.arrowBlockOverride = handleOf(g.text);
            else if (inStyleOverrides && g.code == 1040 && overrideCode == 41)
                leader.arrowSize = g.realOr(0.0, ok);
            else if (inStyleOverrides && g.code == 1040 && overrideCode == 40)
                leader.dimensionScale = g.realOr(0.0, ok);
            continue;
        }
        switch (g.code) {
        case 3: leader.dimStyleName = text(trimmedName(g.text)); break;
        case 71: leader.arrowhead = g.integerOr(1, ok) != 0; break;
        case 72: leader.splined = g.integerOr(0, ok) == 1; break;
        // Opens a vertex with its x; the 20 and 30 that follow fill in the last one opened and do
        // nothing before the first.
        case 10: leader.vertices.push_back(Vec3 {g.realOr(0.0, ok), 0.0, 0.0}); break;
        case 20: if (!leader.vertices.empty()) leader.vertices.back().y = g.realOr(0.0, ok); break;
        case 30: if (!leader.vertices.empty()) leader.vertices.back().z = g.realOr(0.0, ok); break;
        default: break;
        }
    }
    return leader;
}

// The order of the groups carries the structure: 11 opens a vertex, 74 opens the parameter list of
// the next style element at that vertex, and the 41 groups after it fill that list. Two pointers
// remember what is open.
MlineData Reader::readMline(const Record& record, bool& ok)
{
    MlineData mline;
    size_t elements = 0;
    MlineVertex* vertex = nullptr;
    std::vector<double>* parameters = nullptr;
    size_t parametersLeft = 0;
    for (const Group& g : record.groups) {
        switch (g.code) {
        case 2: mline.styleName = text(trimmedName(g.text)); break;
        case 340: mline.styleHandle = handleOf(g.text); break;
        case 40: mline.scale = g.realOr(1.0, ok); break;
        case 70: mline.justification = static_cast<int>(g.integerOr(0, ok)); break;
        case 71: mline.flags = static_cast<int>(g.integerOr(0, ok)); break;
        case 73: {
            const int64_t n = g.integerOr(0, ok);
            elements = static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(n, 1024)));
            break;
        }
        case 10: case 20: case 30: setCoordinate(mline.start, g.code, 10, g.realOr(0.0, ok)); break;
        case 11:
            mline.vertices.emplace_back();
            // Adding a vertex may move the others in memory, so the pointer is set again each
            // time. The open parameter list is closed as well, or the next 41 would be written
            // through a pointer into the old storage.
            vertex = &mline.vertices.back();
            parameters = nullptr;
            vertex->position.x = g.realOr(0.0, ok);
            break;
        case 21: case 31: if (vertex) setCoordinate(vertex->position, g.code, 11, g.realOr(0.0, ok)); break;
        case 12: case 22: case 32: if (vertex) setCoordinate(vertex->direction, g.code, 12, g.realOr(0.0, ok)); break;
        case 13: case 23: case 33: if (vertex) setCoordinate(vertex->miter, g.code, 13, g.realOr(0.0, ok)); break;
        case 74:
            if (vertex && vertex->parameters.size() < std::max<size_t>(elements, 1024)) {
                vertex->parameters.emplace_back();
                parameters = &vertex->parameters.back();
                const int64_t n = g.integerOr(0, ok);
                // A negative count gives 0. The count reserves nothing, it only limits how many of
                // the 41 groups are taken.
                parametersLeft = static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(n, 65536)));
            }
            break;
        case 41:
            // Values beyond the announced count are ignored, as are those that come before any 74.
            if (parameters && parametersLeft > 0) {
                parameters->push_back(g.realOr(0.0, ok));
                --parametersLeft;
            }
            break;
        default: break;
        }
    }
    return mline;
}

// Moves through the parts in their stored order and not back, because code 90 appears in the face
// list and again with another meaning in the edges and overrides behind it.
SubDMeshData Reader::readSubDMesh(const Record& record, bool& ok)
{
    SubDMeshData mesh;
    enum class Part { Head, Vertices, Faces, Rest } part = Part::Head;
    size_t left = 0;
    for (const Group& g : record.groups) {
        if (part == Part::Head || part == Part::Vertices) {
            if (g.code == 91) {
                mesh.level = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(g.integerOr(0, ok), 64)));
                continue;
            }
            if (g.code == 92) {
                part = Part::Vertices;
                continue;
            }
            if (part == Part::Vertices && (g.code == 10 || g.code == 20 || g.code == 30)) {
                // Each 10 opens a vertex and the 20 and 30 fill it. Points are taken only after
                // the 92 group that starts the vertex part.
                if (g.code == 10)
                    mesh.vertices.push_back(Vec3 {});
                if (!mesh.vertices.empty())
                    setCoordinate(mesh.vertices.back(), g.code, 10, g.realOr(0.0, ok));
                continue;
            }
        }
        if (g.code == 93 && part != Part::Rest) {
            const int64_t n = g.integerOr(0, ok);
            // This counts the entries of the list and not the faces: one quad and one triangle
            // take 5 + 4 = 9. Nothing is allocated from it, so an inflated count costs no memory.
            left = static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(n, int64_t {1} << 31)));
            part = Part::Faces;
            continue;
        }
        if (part == Part::Faces) {
            if (g.code == 90 && left > 0) {
                const int64_t value = g.integerOr(0, ok);
                // Forcing the value into 32 bits keeps an index that is far too large from
                // wrapping around to one that looks valid.
                mesh.faceList.push_back(static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(value, INT32_MAX))));
                --left;
                continue;
            }
            part = Part::Rest;  // edges, creases and overrides follow
        }
    }
    return mesh;
}

// Reads by position and not by code alone, since codes such as 10, 40, 72, 73 and 97 change their
// meaning between loops, edges and the hatch itself. The index i only moves forward, and every
// step leaves it on the first group it did not take.
HatchData Reader::readHatch(const Record& record, const Vec3& normal, bool& ok)
{
    HatchData hatch;
    const std::vector<Group>& groups = record.groups;
    size_t i = 0;
    const size_t n = groups.size();
    auto real = [&](const Group& g, double fallback = 0.0) { return g.realOr(fallback, ok); };
    // A negative count becomes 0 and a large one is cut to the limit. The counts only bound the
    // loops, which also stop at the first group that does not fit, so a false count cannot read
    // past the record.
    auto count = [&](const Group& g, int64_t limit) {
        const int64_t v = g.integerOr(0, ok);
        return static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(v, limit)));
    };
    // Reads an x (code c) and y (code c + 10) pair at i when it is there.
    auto pair = [&](int code, double& x, double& y) {
        // When the expected code is not at i, neither value changes and i stays. An x without its
        // y is still taken, and the y keeps its default.
        if (i < n && groups[i].code == code) {
            x = real(groups[i]);
            ++i;
            if (i < n && groups[i].code == code + 10) {
                y = real(groups[i]);
                ++i;
            }
            return true;
        }
        return false;
    };
    auto angleOf = [](double degrees) { return degrees * kDegree; };
    while (i < n) {
        const Group& g = groups[i];
        if (g.code == 91) {
            const size_t loops = count(g, 100000);
            ++i;
            for (size_t l = 0; l < loops && i < n; ++l) {
                // A loop starts at its flags.
                while (i < n && groups[i].code != 92 && groups[i].code != 75)
                    ++i;
                // A 75, the hatch style, follows the last loop. Meeting it here means that there
                // are fewer loops than announced, and reading goes on with the groups of the
                // hatch.
                if (i >= n || groups[i].code != 92)
                    break;
                HatchLoop loop;
                loop.flags = static_cast<int>(groups[i].integerOr(0, ok));
                ++i;
                if (loop.polyline()) {
                    bool bulges = false;
                    size_t vertices = 0;
                    // The groups of the head are accepted in any order. The scan stops at the
                    // first vertex, at the source count or at the next loop, so a loop without
                    // vertices does not run into its neighbour.
                    while (i < n && groups[i].code != 10 && groups[i].code != 97 && groups[i].code != 92) {
                        if (groups[i].code == 72)
                            bulges = groups[i].integerOr(0, ok) != 0;
                        else if (groups[i].code == 73)
                            loop.closed = groups[i].integerOr(1, ok) != 0;
                        else if (groups[i].code == 93)
                            vertices = count(groups[i], 10000000);
                        ++i;
                    }
                    for (size_t v = 0; v < vertices && i < n && groups[i].code == 10; ++v) {
                        LwVertex vertex;
                        pair(10, vertex.x, vertex.y);
                        // Bulges are expected only when the 72 of the head announced them; a
                        // vertex without one keeps 0, a straight side.
                        if (bulges && i < n && groups[i].code == 42)
                            vertex.bulge = real(groups[i++]);
                        loop.vertices.push_back(vertex);
                    }
                } else {
                    size_t edges = 0;
                    if (i < n && groups[i].code == 93)
                        edges = count(groups[i++], 10000000);
                    // Every edge starts with a 72 that gives its type. Anything else at this place
                    // ends the list, even when more edges were announced.
                    for (size_t e = 0; e < edges && i < n && groups[i].code == 72; ++e) {
                        HatchEdge edge;
                        edge.type = static_cast<int>(groups[i++].integerOr(0, ok));
                        if (edge.type == HatchEdge::Line) {
                            pair(10, edge.start.x, edge.start.y);
                            pair(11, edge.end.x, edge.end.y);
                        } else if (edge.type == HatchEdge::CircularArc || edge.type == HatchEdge::EllipticArc) {
                            pair(10, edge.center.x, edge.center.y);
                            if (edge.type == HatchEdge::EllipticArc)
                                pair(11, edge.majorAxis.x, edge.majorAxis.y);
                            // An arc that gives no angles is a whole circle or ellipse.
                            double start = 0.0, end = 360.0;
                            while (i < n && (groups[i].code == 40 || groups[i].code == 50 || groups[i].code == 51 ||
                                             groups[i].code == 73)) {
                                const Group& h = groups[i++];
                                if (h.code == 40) {
                                    if (edge.type == HatchEdge::CircularArc)
                                        edge.radius = real(h);
                                    else
                                        edge.ratio = real(h, 1.0);
                                } else if (h.code == 50) {
                                    start = real(h);
                                } else if (h.code == 51) {
                                    end = real(h, 360.0);
                                } else {
                                    edge.counterClockwise = h.integerOr(1, ok) != 0;
                                }
                            }
                            // Clockwise arcs store the complements of their angles: turned into
                            // the counter-clockwise angles of the same arc.
                            if (!edge.counterClockwise) {
                                // Worked out first because `end` is overwritten on the next line:
                                // stored angles of 270 and 360 become 0 and 90. Both values are
                                // still degrees here.
                                const double s0 = 360.0 - end;
                                end = 360.0 - start;
                                start = s0;
                            }
                            if (edge.type == HatchEdge::CircularArc) {
                                edge.startAngle = angleOf(start);
                                edge.endAngle = angleOf(end);
                            } else {
                                // Ellipse angles are stored as angles: their parameters.
                                const double r = edge.ratio != 0.0 ? edge.ratio : 1.0;
                                // Turns the angle of a point on the ellipse, seen from the centre,
                                // into its parameter. With a ratio of 0.5, 45 degrees becomes
                                // atan2(0.7071 / 0.5, 0.7071), about 63.4 degrees; directions
                                // along the axes keep their angle.
                                auto param = [r](double a) {
                                    const double t = std::atan2(std::sin(a) / r, std::cos(a));
                                    return t;
                                };
                                double a0 = param(angleOf(start));
                                double a1 = param(angleOf(end));
                                // A whole turn stays a whole turn, and the end follows the start.
                                if (std::fabs(end - start) >= 360.0) {
                                    // atan2 gives the same parameter for 0 and 360 degrees, so the
                                    // difference is gone by now and the full turn has to be added
                                    // back.
                                    a1 = a0 + kTwoPi;
                                } else {
                                    // atan2 returns values from -pi to pi: 90 and 270 degrees give
                                    // about 1.5708 and -1.5708, and adding a turn moves the end to
                                    // 4.7124. After this the end is larger than the start.
                                    while (a1 <= a0)
                                        a1 += kTwoPi;
                                }
                                edge.startAngle = a0;
                                edge.endAngle = a1;
                            }
                        } else if (edge.type == HatchEdge::Spline) {
                            SplineData& spline = edge.spline;
                            size_t knots = 0, controls = 0;
                            // Degree, flags and counts, then knots, then control points (each with
                            // its weight when rational).
                            while (i < n && (groups[i].code == 94 || groups[i].code == 73 || groups[i].code == 74 ||
                                             groups[i].code == 95 || groups[i].code == 96)) {
                                // The five head groups may come in any order. A 73 that is not 0
                                // sets the rational bit and a 74 the periodic one, with the same
                                // values that SplineData uses for its flags.
                                const Group& h = groups[i++];
                                if (h.code == 94)
                                    spline.degree = static_cast<int>(count(h, 1000));
                                else if (h.code == 73 && h.integerOr(0, ok) != 0)
                                    spline.flags |= 4;
                                else if (h.code == 74 && h.integerOr(0, ok) != 0)
                                    spline.flags |= 2;
                                else if (h.code == 95)
                                    knots = count(h, 10000000);
                                else if (h.code == 96)
                                    controls = count(h, 10000000);
                            }
                            // Limited by the announced count as well as by the code: reading stops
                            // at whichever comes first.
                            while (i < n && groups[i].code == 40 && spline.knots.size() < knots)
                                spline.knots.push_back(real(groups[i++]));
                            while (i < n && groups[i].code == 10 && spline.controlPoints.size() < controls) {
                                Vec3 c;
                                pair(10, c.x, c.y);
                                spline.controlPoints.push_back(c);
                                if (i < n && groups[i].code == 42)
                                    spline.weights.push_back(real(groups[i++], 1.0));
                            }
                            // Fit data (R2010 on): a 97 count followed by fit points, or by a second
                            // 97 (then the first counted no fit points); a lone 97 counts the loop's
                            // source objects instead.
                            if (i + 1 < n && groups[i].code == 97 &&
                                (groups[i + 1].code == 11 || groups[i + 1].code == 97 || groups[i + 1].code == 12)) {
                                // In the sequence 97 with 0, 97 with 1, 330, the first count is
                                // taken here and no fit point follows; the second 97 is left for
                                // the source list behind the edges.
                                const size_t fits = count(groups[i++], 10000000);
                                while (i < n && groups[i].code == 11 && spline.fitPoints.size() < fits) {
                                    Vec3 c;
                                    pair(11, c.x, c.y);
                                    spline.fitPoints.push_back(c);
                                }
                                // The start and end tangents are not kept, but they must be
                                // stepped over, or the loop would not find the 72 of the next
                                // edge.
                                while (i < n && (groups[i].code == 12 || groups[i].code == 22 || groups[i].code == 13 ||
                                                 groups[i].code == 23))
                                    ++i;
                            }
                        } else {
                            break;  // an edge type that is none: the rest of the loop is not read
                        }
                        loop.edges.push_back(std::move(edge));
                    }
                }
                // The handles of the boundary objects are read by count and code, and the next
                // loop's 92 stops them as well.
                if (i < n && groups[i].code == 97) {
                    const size_t sources = count(groups[i++], 10000000);
                    for (size_t k = 0; k < sources && i < n && groups[i].code == 330; ++k)
                        loop.sources.push_back(handleOf(groups[i++].text));
                }
                hatch.loops.push_back(std::move(loop));
            }
            // i already stands on the first group after the loops; going on to the increment at
            // the bottom would skip that group.
            continue;
        }
        switch (g.code) {
        case 2: hatch.pattern = text(trimmedName(g.text)); break;
        case 30: hatch.elevation = real(g); break;
        case 70: hatch.solid = g.integerOr(0, ok) != 0; break;
        case 71: hatch.associative = g.integerOr(0, ok) != 0; break;
        case 450: hatch.gradient = g.integerOr(0, ok) != 0; break;
        case 78: {
            const size_t lines = count(g, 100000);
            ++i;
            for (size_t l = 0; l < lines && i < n && groups[i].code == 53; ++l) {
                PatternLine line;
                line.angle = angleOf(real(groups[i++]));
                // `pair` expects the y at code + 10, but in pattern lines the y follows at code +
                // 1. So it takes only the x here, and the 44 and 46 are read on their own.
                pair(43, line.baseX, line.baseY);
                if (i < n && groups[i].code == 44) {  // a base y without its x
                    line.baseY = real(groups[i++]);
                }
                pair(45, line.offsetX, line.offsetY);
                if (i < n && groups[i].code == 46)
                    line.offsetY = real(groups[i++]);
                size_t dashes = 0;
                if (i < n && groups[i].code == 79)
                    dashes = count(groups[i++], 100000);
                // A line without dash lengths is a continuous one and leaves the list empty.
                for (size_t d = 0; d < dashes && i < n && groups[i].code == 49; ++d)
                    line.dashes.push_back(real(groups[i++]));
                hatch.patternLines.push_back(std::move(line));
            }
            // As after the loops, i is already past everything that was read.
            continue;
        }
        default: break;
        }
        ++i;
    }
    (void)normal;
    return hatch;
}

// The modeller text comes in lines: a 1 starts a line and the 3 groups after it continue it. Each
// line is decoded as a whole, so this happens when the next 1 shows that it is complete, and once
// more after the loop for the last line.
ModelerData Reader::readModeler(const Record& record)
{
    ModelerData body;
    std::string text;
    bool haveLine = false;
    std::string line;
    for (const Group& g : record.groups) {
        if (g.code == 1) {
            if (haveLine) {
                text += decodeModelerLine(line);
                text += '\n';
            }
            // The bytes are kept as stored and do not pass through the text decoder, since
            // decodeModelerLine gets them in their original form.
            line.assign(g.text.data(), g.text.size());
            haveLine = true;
        } else if (g.code == 3 && haveLine) {
            line.append(g.text.data(), g.text.size());
        }
    }
    if (haveLine) {
        text += decodeModelerLine(line);
        text += '\n';
    }
    if (!haveLine) {
        // From R2013 the modeller data is binary and kept elsewhere in the file.
        body.binary = drawing_.header.version >= "AC1027";
        // No text line at all makes the body unreadable in either case; the `binary` flag tells
        // whether the version explains it.
        body.readable = false;
        return body;
    }
    readModelerText(text, body);
    return body;
}

// Turns the names and handles gathered while reading into indices, once all sections are in. The
// dimension styles come first because a leader without an arrowhead of its own takes the block
// already found for its style.
void Reader::resolveReferences()
{
    // Block records by handle.
    std::vector<std::pair<uint64_t, int>> blockHandles;
    for (size_t b = 0; b < drawing_.blocks.size(); ++b)
        if (drawing_.blocks[b].handle != 0)
            blockHandles.emplace_back(drawing_.blocks[b].handle, static_cast<int>(b));
    std::sort(blockHandles.begin(), blockHandles.end());
    auto blockOfHandle = [&](uint64_t handle) {
        // The -1 sorts before every real index, so the search lands on the first pair with this
        // handle. Handle 0 was kept out of the list and therefore gives -1.
        const auto found = std::lower_bound(blockHandles.begin(), blockHandles.end(), std::make_pair(handle, -1));
        return found != blockHandles.end() && found->first == handle ? found->second : -1;
    };
    for (DimStyle& style : drawing_.dimStyles) {
        // Both handles go through the same search; the arrow's name, which old files give instead,
        // is tried only when its handle leads nowhere.
        style.leaderArrowBlock = blockOfHandle(style.leaderArrowHandle);
        style.arrowBlock = blockOfHandle(style.arrowHandle);
        if (style.arrowBlock < 0 && !style.arrowName.empty())
            style.arrowBlock = drawing_.findBlock(style.arrowName);
    }
    auto findStyle = [&](const std::string& name) {
        for (size_t k = 0; k < drawing_.styles.size(); ++k)
            if (sameName(drawing_.styles[k].name, name))
                return static_cast<int>(k);
        return -1;
    };
    auto findDimStyle = [&](const std::string& name) {
        for (size_t k = 0; k < drawing_.dimStyles.size(); ++k)
            if (sameName(drawing_.dimStyles[k].name, name))
                return static_cast<int>(k);
        return -1;
    };
    int standardMline = -1;
    // Tries the handle, then the name, with an empty one standing for "Standard", and last a style
    // that is made here once and shared by all multilines without a style. It returns an index and
    // not a reference because the push_back may move the styles.
    auto mlineStyle = [&](const MlineData& mline) {
        if (mline.styleHandle != 0)
            for (size_t k = 0; k < drawing_.mlineStyles.size(); ++k)
                if (drawing_.mlineStyles[k].handle == mline.styleHandle)
                    return static_cast<int>(k);
        for (size_t k = 0; k < drawing_.mlineStyles.size(); ++k)
            if (sameName(drawing_.mlineStyles[k].name, mline.styleName.empty() ? "Standard" : mline.styleName))
                return static_cast<int>(k);
        // A drawing without the style gets the standard one: two lines half a unit either side.
        if (standardMline < 0) {
            MlineStyle standard;
            standard.name = "Standard";
            standard.elements.push_back({0.5, 256, drawing_.findLinetype("ByLayer")});
            standard.elements.push_back({-0.5, 256, drawing_.findLinetype("ByLayer")});
            drawing_.mlineStyles.push_back(standard);
            standardMline = static_cast<int>(drawing_.mlineStyles.size()) - 1;
        }
        return standardMline;
    };
    // The list is built from the final positions: no entity is added or moved after this, so block
    // and entity index stay right as long as the drawing is not changed.
    drawing_.handles.clear();
    for (size_t b = 0; b < drawing_.blocks.size(); ++b) {
        BlockRecord& block = drawing_.blocks[b];
        for (size_t e = 0; e < block.entities.size(); ++e) {
            Entity& entity = block.entities[e];
            if (entity.handle != 0)
                drawing_.handles.push_back({entity.handle, static_cast<int>(b), e});
            if (auto* insert = std::get_if<InsertData>(&entity.data)) {
                insert->block = drawing_.findBlock(insert->blockName);
            } else if (auto* text = std::get_if<TextData>(&entity.data)) {
                // A text that names no style uses the one called "Standard"; -1 remains when the
                // drawing does not have it.
                text->style = findStyle(text->styleName.empty() ? "Standard" : text->styleName);
            } else if (auto* mtext = std::get_if<MTextData>(&entity.data)) {
                mtext->style = findStyle(mtext->styleName.empty() ? "Standard" : mtext->styleName);
            } else if (auto* leader = std::get_if<LeaderData>(&entity.data)) {
                leader->dimStyle = findDimStyle(leader->dimStyleName.empty() ? "Standard" : leader->dimStyleName);
                leader->arrowBlock = blockOfHandle(leader->arrowBlockOverride);
                // The order is the leader's own override, then the style's arrow for leaders, then
                // its general arrow. When none of them leads to a block the result is -1.
                if (leader->arrowBlock < 0 && leader->dimStyle >= 0) {
                    const DimStyle& style = drawing_.dimStyles[static_cast<size_t>(leader->dimStyle)];
                    leader->arrowBlock = style.leaderArrowBlock >= 0 ? style.leaderArrowBlock : style.arrowBlock;
                }
                const DimStyle* style =
                    leader->dimStyle >= 0 ? &drawing_.dimStyles[static_cast<size_t>(leader->dimStyle)] : nullptr;
                // Only a stated 1 is metric; a drawing that does not say (-1) is treated like an
                // imperial one and gets 0.1875 as its arrow size.
                const bool metric = drawing_.header.measurement == 1;
                if (!(leader->arrowSize > 0.0) || !std::isfinite(leader->arrowSize))
                    leader->arrowSize = style && style->arrowSize > 0.0 && std::isfinite(style->arrowSize) ? style->arrowSize
                                        : metric                                                         ? 2.5
                                                                                                         : 0.1875;
                // The same order as for the arrow size, with 1 at the end, which does not depend
                // on the measurement.
                if (!(leader->dimensionScale > 0.0) || !std::isfinite(leader->dimensionScale))
                    leader->dimensionScale =
                        style && style->dimensionScale > 0.0 && std::isfinite(style->dimensionScale) ? style->dimensionScale : 1.0;
            } else if (auto* mline = std::get_if<MlineData>(&entity.data)) {
                mline->style = mlineStyle(*mline);
            }
        }
    }
    // Drawing::findHandle searches by halves and needs this order. When two entities carry the
    // same handle, their order among themselves is not fixed.
    std::sort(drawing_.handles.begin(), drawing_.handles.end(),
              [](const Drawing::HandleEntry& a, const Drawing::HandleEntry& b) { return a.handle < b.handle; });
}

// Serves both the ENTITIES section, with owner -1, and the inside of a block definition, with that
// block's index. The record named by endName is consumed; any other record that ends the list goes
// back for the caller.
void Reader::readEntities(int owner, bool isEntitiesSection, std::string_view endName)
{
    Group group;
    while (nextGroup(group)) {
        if (group.code != 0)
            continue;
        const std::string_view type = trimmedName(group.text);
        if (type == endName)
            return;
        // A BLOCK inside a block means that the earlier one lacks its ENDBLK. The new definition
        // then starts here, where it would otherwise be swallowed as an entity.
        if (type == "ENDSEC" || type == "EOF" || type == "SECTION" || (!isEntitiesSection && type == "BLOCK")) {
            recovered_ = true;
            pushBack(group);
            return;
        }
        Record& record = record_;
        record.type = type;
        readRecordBody(record);
        if (type == "SEQEND" || type == "VERTEX" || type == "ATTRIB") {
            recovered_ = true;  // a sequence member without its head
            continue;
        }
        Entity entity;
        const bool known = buildEntity(record, owner, entity);
        if (!known) {
            // A kind that is not in the table is passed over and is no damage. A known kind that
            // was refused had an unusable value, so it counts as left out.
            if (classTable().count(type)) {
                recovered_ = true;
                ++entitiesLeftOut_;
            }
            // The sequences of a dropped head are skipped with it.
            if (type == "POLYLINE" || type == "INSERT") {
                Group next;
                if (nextGroup(next)) {
                    pushBack(next);
                    if (next.code == 0 && (trimmedName(next.text) == "VERTEX" || trimmedName(next.text) == "ATTRIB"))
                        skipAttributes();
                }
            }
            continue;
        }
        if (type == "POLYLINE") {
            // Comes after buildEntity because the vertices need the polyline's flags, elevation
            // and normal, and before the entity is moved into its list.
            readPolylineSequence(entity);
        } else if (type == "INSERT") {
            // Attributes follow an insert that says so (66); some writers leave the flag out.
            Group next;
            if (nextGroup(next)) {
                pushBack(next);
                if (next.code == 0 && trimmedName(next.text) == "ATTRIB")
                    skipAttributes();
            }
        }
        int target = owner;
        // The paper space flag chooses the block only for the ENTITIES section; inside a block
        // definition the entity stays with that block whatever the flag says.
        if (isEntitiesSection)
            target = entity.paperSpace ? paperSpace_ : modelSpace_;
        entity.owner = target;
        std::deque<Entity>& list = drawing_.blocks[static_cast<size_t>(target)].entities;
        if (std::holds_alternative<ImageData>(entity.data) && !imageRefs_.empty() && imageRefs_.back().block == owner) {
            imageRefs_.back().block = target;
            imageRefs_.back().entity = list.size();
        }
        list.push_back(std::move(entity));
    }
}

}  // namespace

// Empties the drawing before reading and again unless the status is Ok, so a caller does not find
// half a drawing after a failure. A mended drawing that was not declined is kept.
ReadReport readDxf(const char* data, size_t size, Drawing& drawing, ReaderHost* host)
{
    drawing = Drawing{};
    Reader reader(data, size, drawing);
    ReadReport report = reader.run(host);
    if (report.status != ReadStatus::Ok)
        drawing = Drawing{};
    return report;
}

// Compares with all the memory of the machine and not with what is free: 4194304 pages of 4096
// bytes allow files below 16 GiB.
bool fitsInMemory(uint64_t bytes)
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it does not know a value. The limit is then 2^40 bytes, and it is left
    // to the allocation to fail.
    if (pages <= 0 || pageSize <= 0)
        return bytes < (uint64_t {1} << 40);
    return bytes < static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// Returns a descriptor that the caller has to close, or -1 for a path that cannot be opened or is
// not a regular file, such as a directory, a pipe or a device.
int openRegularFile(const std::string& path)
{
    // Opening a named pipe for reading waits for a writer unless O_NONBLOCK is set, and the type
    // can be checked only after opening. O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Asks about the open descriptor and not about the path, so the answer holds for the very file
    // that will be read even when the path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait: the descriptor reads as any other.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// True means that the bytes cannot begin a drawing; false only means that they might, and the full
// read decides. A binary DXF is recognised by its sentinel and passes at once, since the line test
// below fits text files only.
bool headShowsNoDrawing(const char* head, size_t size)
{
    if (size >= DxfTokenizer::kSentinelSize && std::memcmp(head, DxfTokenizer::binarySentinel(), DxfTokenizer::kSentinelSize) == 0)
        return false;
    // A UTF-8 byte order mark before the first code line is skipped, as it would keep that line
    // from being read as a number.
    size_t start = size >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    const void* end = std::memchr(head + start, '\n', size - start);
    // A first line that does not end within the bytes looked at is no group code (and a file of
    // one line no drawing).
    if (!end)
        return true;
    // The first group's code line as the tokenizer takes it, with a value after it: the whole
    // read ends at once when it is no number, with no section read.
    std::string first(head + start, static_cast<const char*>(end));
    // The newline that was found is not part of `first`: the first one added here ends the code
    // line and the second gives an empty value line, so the tokenizer sees one whole group.
    first += "\n\n";
    DxfTokenizer tokens(first.data(), first.size());
    Group group;
    return !tokens.next(group);
}

// Opens the file, checks its size and its first bytes, reads the rest and parses it. Failures
// before the parsing return `failed` and leave the caller's drawing as it was. The descriptor has
// no owner object, so each way out has to close it.
ReadReport readDxfFile(const std::string& path, Drawing& drawing, ReaderHost* host)
{
    ReadReport failed;
    failed.status = ReadStatus::CannotOpen;
    const int fd = openRegularFile(path);
    if (fd < 0)
        return failed;
    std::string bytes;
    try {
        struct stat st {};
        // The size serves as an early check and for the reservation below. How much is read
        // depends on the end of the file alone, so a file that changes its size meanwhile is read
        // as it is then.
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            if (!fitsInMemory(static_cast<uint64_t>(st.st_size))) {
                ::close(fd);
                failed.status = ReadStatus::TooLarge;
                return failed;
            }
        }
        // The first bytes show what cannot be a drawing (gigabytes of zeros, a picture, a text)
        // before the rest of the file is read into memory.
        char chunk[1 << 16];
        size_t head = 0;
        // read may return fewer bytes than asked for. Filling the block up to 64 KiB or the end of
        // the file keeps a short first read from cutting the first line in two, which
        // headShowsNoDrawing would take for no drawing.
        while (head < sizeof chunk) {
            const ssize_t n = ::read(fd, chunk + head, sizeof chunk - head);
            // A signal interrupted the call before it read anything; the read is simply repeated.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ::close(fd);
                return failed;
            }
            if (n == 0)
                break;
            head += static_cast<size_t>(n);
        }
        // An empty file has no first line to look at and goes on to readDxf.
        if (head > 0 && headShowsNoDrawing(chunk, head)) {
            ::close(fd);
            failed.status = ReadStatus::NotDxf;
            return failed;
        }
        // One reservation avoids growing the buffer step by step, which would need old and new
        // storage at the same time. If it fails, the exception is caught below and reported as a
        // file that is too large.
        if (st.st_size > 0)
            bytes.reserve(static_cast<size_t>(st.st_size));
        bytes.append(chunk, head);
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ::close(fd);
                return failed;
            }
            if (n == 0)
                break;
            bytes.append(chunk, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        failed.status = ReadStatus::TooLarge;
        return failed;
    } catch (const std::length_error&) {
        ::close(fd);
        failed.status = ReadStatus::TooLarge;
        return failed;
    }
    ::close(fd);
    try {
        // The bytes stay alive until the reader is done. The drawing can outlive them, since its
        // texts are strings of its own and its class names are literals.
        return readDxf(bytes.data(), bytes.size(), drawing, host);
    } catch (const std::bad_alloc&) {
        // An exception leaves readDxf before its own clean-up, so the partly filled drawing is
        // emptied here, which also gives its memory back.
        drawing = Drawing();
        failed.status = ReadStatus::TooLarge;
        return failed;
    }
}

// Gives the name from the table alone: an INSERT is always "AcDbBlockReference" here, while a read
// entity may have a more exact name from its flags or counts. An unknown name gives an empty text
// and not null, and lower-case names count as unknown.
const char* entityClassName(const std::string& dxfName)
{
    const auto found = classTable().find(dxfName);
    return found == classTable().end() ? "" : found->second->cls;
}

}  // namespace drawing
