#include "foundation/SceneScan.h"

#include "foundation/FormatText.h"

#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/SoDB.h>
#include <Inventor/VRMLnodes/SoVRMLInline.h>
#include <Inventor/VRMLnodes/SoVRMLParent.h>
#include <Inventor/VRMLnodes/SoVRMLScript.h>
#include <Inventor/engines/SoConcatenate.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoGate.h>
#include <Inventor/engines/SoNodeEngine.h>
#include <Inventor/engines/SoOutputData.h>
#include <Inventor/engines/SoSelectOne.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/fields/SoFieldData.h>
#include <Inventor/fields/SoMFEnum.h>
#include <Inventor/fields/SoSFBitMask.h>
#include <Inventor/fields/SoMFBitMask.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoTriangleStripSet.h>
#include <Inventor/nodes/SoVertexAttribute.h>
#include <Inventor/nodes/SoWWWInline.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The reader's own limit of a string (longer ones it refuses as damage).
constexpr uint32_t kMaxStringLength = 10 * 1024;
// The reader recurses once per level of nodes inside nodes.
constexpr int kMaxNesting = 1000;
// No field holds more values than this; the reader allocates a field's values before it reads them.
constexpr int64_t kMaxFieldValues = int64_t(1) << 26;
// An enumeration without its own names (an extension's field) learns each new name it reads,
// growing its table one name at a time.
constexpr int64_t kMaxLearnedEnumValues = 4096;
// The flag of a node's field word that announces field descriptions, and the field flag that
// announces a connection.
constexpr uint32_t kNotBuiltIn = 0x40;
constexpr uint32_t kConnected = 0x02;

// How one value of a field is stored.
enum class ValueKind : uint8_t { Fixed, Bool, Text, Enum, BitMask, Image, Image3, Node, Engine, Unsupported };

struct FieldKind {
    ValueKind kind = ValueKind::Unsupported;
    bool multi = false;
    uint8_t bytes = 0;  // Fixed: the bytes of one value
};

// Every field type of the library by its name, with the bytes its reader takes for one value:
// each integer, short and byte of a binary scene is a 4-byte word, a double 8 bytes. (The
// multiple-value RGBA colour reads three words per value, one fewer than it writes.)
const std::unordered_map<std::string, FieldKind>& fieldKinds()
{
    static const std::unordered_map<std::string, FieldKind> kinds = [] {
        std::unordered_map<std::string, FieldKind> k;
        auto fixed = [&k](const char* name, uint8_t sf, uint8_t mf) {
            if (sf)
                k[std::string("SF") + name] = {ValueKind::Fixed, false, sf};
            if (mf)
                k[std::string("MF") + name] = {ValueKind::Fixed, true, mf};
        };
        fixed("Float", 4, 4);
        fixed("Double", 8, 8);
        fixed("Int32", 4, 4);
        fixed("UInt32", 4, 4);
        fixed("Short", 4, 4);
        fixed("UShort", 4, 4);
        fixed("Time", 8, 8);
        fixed("Vec2f", 8, 8);
        fixed("Vec3f", 12, 12);
        fixed("Vec4f", 16, 16);
        fixed("Vec2d", 16, 16);
        fixed("Vec3d", 24, 24);
        fixed("Vec4d", 32, 32);
        fixed("Vec2s", 8, 8);
        fixed("Vec3s", 12, 12);
        fixed("Vec4s", 16, 16);
        fixed("Vec2i32", 8, 8);
        fixed("Vec3i32", 12, 12);
        fixed("Vec4i32", 16, 16);
        fixed("Vec2b", 8, 8);
        fixed("Vec3b", 12, 12);
        fixed("Vec4b", 16, 16);
        fixed("Vec4ub", 16, 16);
        fixed("Vec4us", 16, 16);
        fixed("Vec4ui32", 16, 16);
        fixed("Color", 12, 12);
        fixed("ColorRGBA", 16, 12);
        fixed("Rotation", 16, 16);
        fixed("Plane", 16, 16);
        fixed("Matrix", 64, 64);
        fixed("Box2f", 16, 0);
        fixed("Box3f", 24, 0);
        fixed("Box2d", 32, 0);
        fixed("Box3d", 48, 0);
        fixed("Box2s", 16, 0);
        fixed("Box3s", 24, 0);
        fixed("Box2i32", 16, 0);
        fixed("Box3i32", 24, 0);
        k["SFTrigger"] = {ValueKind::Fixed, false, 0};
        k["SFBool"] = {ValueKind::Bool, false, 4};
        k["MFBool"] = {ValueKind::Bool, true, 4};
        for (const char* name : {"String", "Name"}) {
            k[std::string("SF") + name] = {ValueKind::Text, false, 4};
            k[std::string("MF") + name] = {ValueKind::Text, true, 4};
        }
        k["SFImage"] = {ValueKind::Image, false, 12};
        k["SFImage3"] = {ValueKind::Image3, false, 16};
        k["SFNode"] = {ValueKind::Node, false, 4};
        k["MFNode"] = {ValueKind::Node, true, 4};
        k["SFEngine"] = {ValueKind::Engine, false, 4};
        k["MFEngine"] = {ValueKind::Engine, true, 4};
        return k;
    }();
    return kinds;
}

FieldKind kindOfField(SoType type)
{
    // Enumerations and bit masks first: their subclasses read as they do.
    if (type.isDerivedFrom(SoSFBitMask::getClassTypeId()))
        return {ValueKind::BitMask, false, 4};
    if (type.isDerivedFrom(SoMFBitMask::getClassTypeId()))
        return {ValueKind::BitMask, true, 4};
    if (type.isDerivedFrom(SoSFEnum::getClassTypeId()))
        return {ValueKind::Enum, false, 4};
    if (type.isDerivedFrom(SoMFEnum::getClassTypeId()))
        return {ValueKind::Enum, true, 4};
    auto found = fieldKinds().find(type.getName().getString());
    return found == fieldKinds().end() ? FieldKind{} : found->second;
}

// One field a container answers to in a file.
struct FieldSpec {
    std::string name;
    std::string typeName;
    FieldKind kind;
    std::vector<std::string> enumNames;  // the names of an enumeration or bit mask (none: it learns them)
    SoType partType = SoType::badType();  // the part type of a kit's part field
    bool faceCounts = false;              // counts of faces or strips: 3 or more each
    bool namesGroupType = false;          // a list part's container type name
    bool innerPart = false;               // a kit's part that holds other parts
    uint8_t runWords = 0;                 // words per value of a field read a word at a time
};

// The words of one value of the multiple-value fields whose values the library reads one 4-byte
// integer or float at a time (and nothing else), by the field type's name; 0 for any other.
uint8_t wordsReadOneByOne(const std::string& typeName)
{
    static const std::unordered_map<std::string, uint8_t> words = {
        {"MFInt32", 1}, {"MFUInt32", 1}, {"MFFloat", 1}, {"MFVec2f", 2},
        {"MFVec3f", 3}, {"MFVec4f", 4},  {"MFColor", 3},
    };
    const auto found = words.find(typeName);
    return found == words.end() ? 0 : found->second;
}

// How the reader reads an instance of a type.
enum class Reading { Fields, Group, GlobalField, Refused };

struct TypeInfo {
    std::string name;
    SoType type = SoType::badType();
    Reading reading = Reading::Refused;
    std::string refusal;
    bool node = false;
    bool engine = false;
    bool kit = false;
    std::vector<FieldSpec> fields;
    std::vector<std::string> outputs;  // an engine's outputs (a connection may name one)
    // The fields by name (the first of a name), once the type is described.
    std::unordered_map<std::string, size_t> byName;

    const FieldSpec* field(const std::string& fieldName) const
    {
        auto found = byName.find(fieldName);
        return found == byName.end() ? nullptr : &fields[found->second];
    }
};

// A node, engine or global field met in the scene, kept for the references to it.
// The reader keeps an object alive while something holds it: a group's child list, a field's
// value, a connection from an engine. When the last holder lets go it is destroyed, and a name
// that was defined for it then names freed memory: a later reference would crash. The scanner
// counts the holders the reader's steps give and take, to refuse such a reference.
struct Instance {
    const TypeInfo* type = nullptr;
    std::string globalName;  // a global field: the name of its one field
    bool open = true;        // still being read: a reference to it from inside would be a cycle
    int holders = 0;
    bool dead = false;
    std::vector<std::shared_ptr<Instance>> children;
    // The fields read (by their names, kept by the type or by the instance itself) and the
    // objects they hold (node and engine values, engines connected from), each with its field.
    std::vector<const std::string*> fieldsRead;
    std::vector<std::pair<const std::string*, std::shared_ptr<Instance>>> held;
};

void holdInstance(const std::shared_ptr<Instance>& instance)
{
    ++instance->holders;
}

void releaseInstance(const std::shared_ptr<Instance>& instance)
{
    if (--instance->holders > 0)
        return;
    // Destroyed: what it held lets go too.
    instance->dead = true;
    std::vector<std::shared_ptr<Instance>> children = std::move(instance->children);
    std::vector<std::pair<const std::string*, std::shared_ptr<Instance>>> held = std::move(instance->held);
    instance->children.clear();
    instance->held.clear();
    for (const auto& child : children)
        releaseInstance(child);
    for (const auto& value : held)
        releaseInstance(value.second);
}

// What the reader expects a read to give.
enum class Expect { Any, Node, Engine, Container };

std::vector<std::string> enumNamesOf(SoField* field)
{
    std::vector<std::string> names;
    SbName name;
    if (field->isOfType(SoSFEnum::getClassTypeId())) {
        auto* e = static_cast<SoSFEnum*>(field);
        for (int i = 0; i < e->getNumEnums(); ++i) {
            e->getEnum(i, name);
            names.emplace_back(name.getString());
        }
    } else if (field->isOfType(SoMFEnum::getClassTypeId())) {
        auto* e = static_cast<SoMFEnum*>(field);
        for (int i = 0; i < e->getNumEnums(); ++i) {
            e->getEnum(i, name);
            names.emplace_back(name.getString());
        }
    }
    return names;
}

// The header line as the library reads it: from a leading '#' to the first line end, each
// character appended to a text, where a zero byte appends nothing. True when the library knows
// the header, with its kind and version and where the scene begins after the line end.
bool headerOf(const unsigned char* bytes, size_t size, SbBool& binary, float& version, size_t& next)
{
    if (size == 0 || bytes[0] != '#')
        return false;
    std::string line;
    size_t n = 0;
    while (n < size && bytes[n] != '\n' && bytes[n] != '\r') {
        if (bytes[n] != 0)
            line += char(bytes[n]);
        ++n;
    }
    if (n == size)
        return false;
    SoDBHeaderCB* before = nullptr;
    SoDBHeaderCB* after = nullptr;
    void* data = nullptr;
    if (!SoDB::getHeaderData(SbString(line.c_str()), binary, version, before, after, data, TRUE))
        return false;
    next = n + 1;
    return true;
}

uint32_t bigEndianWord(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What reading a name gave: the library reads the string in all three cases before it judges it.
enum class NameRead { Ok, Invalid, Failed };

// The library's judgement of each character in an identifier (first and later), looked up once.
struct IdentifierCharacters {
    bool start[256];
    bool rest[256];
    IdentifierCharacters()
    {
        for (int c = 0; c < 256; ++c) {
            start[c] = SbName::isIdentStartChar(char(c));
            rest[c] = SbName::isIdentChar(char(c));
        }
    }
};

const IdentifierCharacters& identifierCharacters()
{
    static const IdentifierCharacters characters;
    return characters;
}

class Scanner {
public:
    Scanner(const unsigned char* data, size_t size, const std::function<void(double)>& progress)
        : data_(data), size_(size), progress_(progress)
    {
    }

    SceneScan run(SceneScanExtent extent)
    {
        SceneScan result;
        result.ok = scanAll(extent);
        result.end = pos_;
        if (!result.ok) {
            result.fault = fault_.empty() ? std::string("the scene is damaged") : fault_;
        } else {
            result.wordRuns = std::move(wordRuns_);
            result.references = slotsOfReferences();
        }
        return result;
    }

private:
    // ---- the writer's names

    // A name the library's writer makes for a node without a name ("_+N" or "+N", N written
    // without leading zeros): its key (N, twice, plus one with the underscore); -1 for any other.
    static int64_t writerNameKey(const std::string& name)
    {
        const size_t digits = name.size() >= 2 && name[0] == '_' && name[1] == '+' ? 2
                              : !name.empty() && name[0] == '+'                    ? 1
                                                                                   : 0;
        if (digits == 0 || name.size() == digits || name.size() - digits > 9 ||
            (name[digits] == '0' && name.size() > digits + 1))
            return -1;
        int64_t number = 0;
        for (size_t i = digits; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return -1;
            number = number * 10 + (name[i] - '0');
        }
        return number * 2 + (digits == 2 ? 1 : 0);
    }

    void noteReference(size_t at, const std::string& name, bool definition)
    {
        const int64_t key = writerNameKey(name);
        if (key >= 0)
            referenceReads_.push_back({at, key, definition});
    }

    // The slot of each definition and reference: a definition takes a free slot, which is free
    // again after the last reference to it (at once when there is none).
    std::vector<SceneReference> slotsOfReferences() const
    {
        const size_t count = referenceReads_.size();
        std::vector<SceneReference> result(count);
        if (count == 0)
            return result;
        constexpr size_t kNone = SIZE_MAX;
        std::vector<size_t> lastUse(count, kNone);
        std::unordered_map<int64_t, size_t> current;
        for (size_t i = 0; i < count; ++i) {
            const ReferenceRead& read = referenceReads_[i];
            if (read.definition) {
                current[read.key] = i;
            } else if (auto found = current.find(read.key); found != current.end()) {
                lastUse[found->second] = i;
            }
        }
        current.clear();
        std::vector<uint32_t> free;
        uint32_t next = 0;
        for (size_t i = 0; i < count; ++i) {
            const ReferenceRead& read = referenceReads_[i];
            result[i].at = read.at;
            if (read.definition) {
                uint32_t slot = next;
                if (free.empty())
                    ++next;
                else
                    slot = free.back(), free.pop_back();
                result[i].slot = slot;
                current[read.key] = i;
                if (lastUse[i] == kNone)
                    free.push_back(slot);
                continue;
            }
            // Every reference follows its definition (the scan refuses any other).
            const size_t definition = current.at(read.key);
            result[i].slot = result[definition].slot;
            if (lastUse[definition] == i)
                free.push_back(result[i].slot);
        }
        return result;
    }

    // ---- faults and bytes

    bool fail(const std::string& what)
    {
        if (fault_.empty())
            fault_ = what + formatText(" at byte %d", int32_t(std::min<size_t>(mark_, INT32_MAX)));
        return false;
    }
    bool failEnd(const char* inside) { return fail(std::string("the scene ends inside ") + inside); }

    size_t left() const { return size_ - pos_; }

    bool word(uint32_t& value)
    {
        mark_ = pos_;
        if (left() < 4)
            return false;
        value = bigEndianWord(data_ + pos_);
        pos_ += 4;
        return true;
    }
    bool word(int32_t& value)
    {
        uint32_t raw = 0;
        if (!word(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }

    // A string: its length, then its bytes padded to a whole word. The text ends at its first
    // zero byte. Failed: the bytes end first or the length is beyond the reader's limit.
    bool text(std::string& out, std::string* problem = nullptr)
    {
        uint32_t length = 0;
        if (!word(length)) {
            if (problem)
                *problem = "the scene ends inside a name";
            return false;
        }
        if (length > kMaxStringLength) {
            if (problem)
                *problem = formatText("a name or text of %u characters", unsigned(length));
            return false;
        }
        const size_t padded = (size_t(length) + 3) / 4 * 4;
        if (padded > left()) {
            if (problem)
                *problem = "the scene ends inside a name";
            return false;
        }
        const char* start = reinterpret_cast<const char*>(data_ + pos_);
        out.assign(start, strnlen(start, length));
        pos_ += padded;
        return true;
    }

    // A name as the reader reads it: with ident set, the characters of an identifier;
    // otherwise anything above a blank.
    NameRead name(std::string& out, bool ident, std::string* problem = nullptr)
    {
        if (!text(out, problem))
            return NameRead::Failed;
        if (out.empty())
            return NameRead::Ok;
        const IdentifierCharacters& characters = identifierCharacters();
        for (size_t i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            const bool fits = ident ? (i == 0 ? characters.start[c] : characters.rest[c]) : c > 0x20;
            if (!fits) {
                if (problem)
                    *problem = "a name with characters no name may hold";
                return NameRead::Invalid;
            }
        }
        return NameRead::Ok;
    }

    bool needName(std::string& out, bool ident, const char* what)
    {
        const size_t at = pos_;
        std::string problem;
        if (name(out, ident, &problem) != NameRead::Ok) {
            mark_ = at;
            return fail(problem + " where " + what + " belongs");
        }
        return true;
    }

    // ---- types

    const TypeInfo* typeNamed(const std::string& className)
    {
        auto found = types_.find(className);
        if (found != types_.end())
            return found->second.get();
        auto info = std::make_unique<TypeInfo>();
        info->name = className;
        describe(*info);
        const TypeInfo* result = info.get();
        types_.emplace(className, std::move(info));
        return result;
    }

    static void refuse(TypeInfo& info, const std::string& why) { info.reading = Reading::Refused, info.refusal = why; }

    // What the reader does with an instance of the named class.
    static void describe(TypeInfo& info)
    {
        const SbName name(info.name.c_str());
        if (SoProto::findProto(name))
            return refuse(info, "the prototype instance " + info.name);
        SoType type = SoType::fromName(name);
        info.type = type;
        // The reader takes unknown node types only with field descriptions, which it never
        // accepts from a binary scene.
        static const SoType unknownNode = SoType::fromName("UnknownNode");
        if (type.isBad() || type == unknownNode)
            return refuse(info, "the unknown node type " + info.name);
        static const SoType globalField = SoType::fromName("GlobalField");
        if (type == globalField) {
            info.reading = Reading::GlobalField;
            return;
        }
        if (!type.isDerivedFrom(SoFieldContainer::getClassTypeId()))
            return refuse(info, info.name + ", which is no node");
        if (!type.canCreateInstance())
            return refuse(info, "the abstract type " + info.name);
        // Nodes that read other files, or read their fields in a way of their own.
        for (SoType other : {SoFile::getClassTypeId(), SoWWWInline::getClassTypeId(), SoVRMLInline::getClassTypeId(),
                             SoVertexAttribute::getClassTypeId(), SoVRMLScript::getClassTypeId(),
                             SoSelectOne::getClassTypeId(), SoGate::getClassTypeId(),
                             SoConcatenate::getClassTypeId(), SoProtoInstance::getClassTypeId(),
                             SoProto::getClassTypeId()}) {
            if (!other.isBad() && type.isDerivedFrom(other))
                return refuse(info, "a node of type " + info.name + ", which this program does not read");
        }
        info.node = type.isDerivedFrom(SoNode::getClassTypeId());
        info.engine = type.isDerivedFrom(SoEngine::getClassTypeId());
        if (!info.node && !info.engine)
            return refuse(info, info.name + ", which is no node");
        // Groups read their children after their fields; the second format's groups keep their
        // children in a field.
        info.reading = type.isDerivedFrom(SoGroup::getClassTypeId()) &&
                               !type.isDerivedFrom(SoVRMLParent::getClassTypeId())
                           ? Reading::Group
                           : Reading::Fields;

        auto* instance = static_cast<SoFieldContainer*>(type.createInstance());
        if (!instance)
            return refuse(info, "the type " + info.name + ", which cannot be made");
        instance->ref();
        const SoNodekitCatalog* catalog =
            type.isDerivedFrom(SoBaseKit::getClassTypeId()) ? static_cast<SoBaseKit*>(instance)->getNodekitCatalog()
                                                             : nullptr;
        const bool faces = type.isDerivedFrom(SoFaceSet::getClassTypeId()) ||
                           type.isDerivedFrom(SoTriangleStripSet::getClassTypeId());
        const bool listPart = type.isDerivedFrom(SoNodeKitListPart::getClassTypeId());
        info.kit = catalog != nullptr;
        if (const SoFieldData* data = instance->getFieldData()) {
            for (int i = 0; i < data->getNumFields(); ++i) {
                SoField* field = data->getField(instance, i);
                FieldSpec spec;
                spec.name = data->getFieldName(i).getString();
                spec.typeName = field->getTypeId().getName().getString();
                spec.kind = kindOfField(field->getTypeId());
                spec.runWords = wordsReadOneByOne(spec.typeName);
                if (spec.kind.kind == ValueKind::Enum || spec.kind.kind == ValueKind::BitMask)
                    spec.enumNames = enumNamesOf(field);
                if (catalog && field->isOfType(SoSFNode::getClassTypeId())) {
                    const int part = catalog->getPartNumber(SbName(spec.name.c_str()));
                    if (part >= 0)
                        spec.partType = catalog->getType(part);
                    spec.innerPart = part >= 0 && !catalog->isLeaf(part);
                }
                if (listPart && spec.name == "containerNode")
                    spec.partType = SoGroup::getClassTypeId();
                spec.namesGroupType = listPart && spec.name == "containerTypeName";
                spec.faceCounts = faces && spec.name == "numVertices" && spec.kind.kind == ValueKind::Fixed &&
                                  spec.kind.multi && spec.kind.bytes == 4;
                info.fields.push_back(std::move(spec));
            }
        }
        for (size_t i = 0; i < info.fields.size(); ++i)
            info.byName.emplace(info.fields[i].name, i);
        if (info.engine) {
            if (const SoEngineOutputData* outputs = static_cast<SoEngine*>(instance)->getOutputData())
                for (int i = 0; i < outputs->getNumOutputs(); ++i)
                    info.outputs.emplace_back(outputs->getOutputName(i).getString());
        } else if (type.isDerivedFrom(SoNodeEngine::getClassTypeId())) {
            if (const SoEngineOutputData* outputs = static_cast<SoNodeEngine*>(instance)->getOutputData())
                for (int i = 0; i < outputs->getNumOutputs(); ++i)
                    info.outputs.emplace_back(outputs->getOutputName(i).getString());
        }
        instance->unref();
    }

    // ---- the scene

    bool scanAll(SceneScanExtent extent)
    {
        if (!header())
            return false;
        bool afterNode = false;
        for (;;) {
            // Between the nodes of a whole scene the reader skips blanks and comments, even here.
            if (afterNode && !skipBlanks())
                return true;
            std::shared_ptr<Instance> top;
            const size_t at = pos_;
            const Got got = base(Expect::Any, top, 0, false);
            if (got == Got::Failed)
                return false;
            if (got == Got::Null) {
                pos_ = at;
                if (extent == SceneScanExtent::Whole)
                    return true;
                mark_ = at;
                return fail("no node where the scene begins");
            }
            // Engines at the top are read and passed over, the next object read at once.
            if (top->type->engine) {
                afterNode = false;
                continue;
            }
            if (!top->type->node) {
                mark_ = at;
                return fail(top->type->name + " where a node belongs");
            }
            // The scene's root (or the caller) holds the node.
            holdInstance(top);
            if (extent == SceneScanExtent::FirstNode)
                return true;
            afterNode = true;
        }
    }

    bool header()
    {
        size_t next = 0;
        SbBool binary = FALSE;
        float version = 0.0f;
        if (!headerOf(data_, size_, binary, version, next) || !binary)
            return fail("no binary scene header");
        if (version < 2.1f)
            return fail(formatText("a binary scene of version %.1f, which this program does not read", double(version)));
        pos_ = next;
        return true;
    }

    bool skipBlanks()
    {
        for (;;) {
            while (pos_ < size_ && isBlank(data_[pos_]))
                ++pos_;
            if (pos_ >= size_)
                return false;
            if (data_[pos_] != '#')
                return true;
            ++pos_;
            while (pos_ < size_ && data_[pos_] != '\n' && data_[pos_] != '\r')
                ++pos_;
            if (pos_ >= size_)
                return false;
            if (data_[pos_++] == '\r') {
                if (pos_ >= size_)
                    return false;
                if (data_[pos_] == '\n')
                    ++pos_;
            }
        }
    }
    static bool isBlank(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

    enum class Got { Ok, Null, Failed };

    static bool fits(const TypeInfo& type, Expect expect)
    {
        switch (expect) {
        case Expect::Node:
            return type.node;
        case Expect::Engine:
            return type.engine;
        case Expect::Container:
        case Expect::Any:
            return true;
        }
        return false;
    }
    static const char* expected(Expect expect)
    {
        return expect == Expect::Engine ? "an engine" : expect == Expect::Node ? "a node" : "a node or engine";
    }

    // One node, engine or global field, or a reference to one read before, or the null keyword.
    // Null: the reader finds no object here (no name, or "NULL"). A reference that is an edge of
    // the scene (a child, a node value) may not name a node still being read: the scene would
    // contain itself; a connection may.
    Got base(Expect expect, std::shared_ptr<Instance>& out, int depth, bool edge = true)
    {
        if (depth > kMaxNesting) {
            fail(formatText("nodes nested more than %d levels deep", kMaxNesting));
            return Got::Failed;
        }
        const size_t at = pos_;
        std::string keyword;
        if (name(keyword, true) != NameRead::Ok)
            return Got::Null;
        mark_ = at;
        if (keyword.empty()) {
            fail("a node without a type name");
            return Got::Failed;
        }
        if (keyword == "NULL")
            return Got::Null;
        if (keyword == "ROUTE") {
            fail("a route, which this program does not read");
            return Got::Failed;
        }
        if (keyword == "USE") {
            std::string reference;
            const size_t referenceAt = pos_;
            if (!needName(reference, false, "a reference"))
                return Got::Failed;
            auto found = defs_.find(reference);
            if (found == defs_.end()) {
                mark_ = at;
                fail("a reference to \"" + reference + "\", which is not defined before it");
                return Got::Failed;
            }
            if (edge && found->second->open) {
                mark_ = at;
                fail("\"" + reference + "\" contains itself");
                return Got::Failed;
            }
            if (found->second->dead) {
                mark_ = at;
                fail("a reference to \"" + reference + "\", which the reading has let go of");
                return Got::Failed;
            }
            if (!fits(*found->second->type, expect)) {
                mark_ = at;
                fail("a reference to " + found->second->type->name + " where " + expected(expect) + " belongs");
                return Got::Failed;
            }
            noteReference(referenceAt, reference, false);
            out = found->second;
            return Got::Ok;
        }
        std::string definition;
        std::string definedClass;
        size_t definitionAt = 0;
        const bool defines = keyword == "DEF";
        if (defines) {
            definitionAt = pos_;
            if (!needName(definition, false, "a definition's name") || !needName(definedClass, true, "a type name"))
                return Got::Failed;
            if (definition.empty() || definedClass.empty()) {
                mark_ = at;
                fail("a definition without a name or type");
                return Got::Failed;
            }
        }
        if (progress_ && ++instances_ % 256 == 0)
            progress_(double(pos_) / double(size_));
        const std::string& className = defines ? definedClass : keyword;
        const TypeInfo* type = typeNamed(className);
        if (type->reading == Reading::Refused) {
            mark_ = at;
            fail(type->refusal);
            return Got::Failed;
        }
        const bool isGlobal = type->reading == Reading::GlobalField;
        if ((isGlobal && expect != Expect::Container && expect != Expect::Any) || (!isGlobal && !fits(*type, expect))) {
            mark_ = at;
            fail(type->name + " where " + expected(expect) + " belongs");
            return Got::Failed;
        }
        auto instance = std::make_shared<Instance>();
        instance->type = type;
        if (!definition.empty()) {
            defs_[definition] = instance;
            noteReference(definitionAt, definition, true);
        }
        uint32_t flags = 0;  // read, but they matter only to unknown nodes
        if (!word(flags)) {
            failEnd(type->name.c_str());
            return Got::Failed;
        }
        bool ok = false;
        switch (type->reading) {
        case Reading::Fields:
            ok = fields(*instance, depth);
            break;
        case Reading::Group:
            ok = fields(*instance, depth) && children(*instance, depth);
            break;
        case Reading::GlobalField:
            ok = globalField(*instance, depth);
            break;
        case Reading::Refused:
            break;
        }
        if (!ok)
            return Got::Failed;
        // A kit takes its parts apart once read: the children the file gives a part that holds
        // other parts are let go (the parts are put back in their places from their fields).
        if (type->kit) {
            for (const FieldSpec& spec : type->fields) {
                if (!spec.innerPart)
                    continue;
                auto value = std::find_if(instance->held.begin(), instance->held.end(),
                                          [&spec](const auto& held) { return held.first == &spec.name; });
                if (value == instance->held.end())
                    continue;
                const std::shared_ptr<Instance> part = value->second;
                std::vector<std::shared_ptr<Instance>> children = std::move(part->children);
                part->children.clear();
                for (const auto& child : children)
                    releaseInstance(child);
            }
        }
        instance->open = false;
        out = instance;
        return Got::Ok;
    }

    bool children(Instance& self, int depth)
    {
        const TypeInfo& type = *self.type;
        uint32_t count = 0;
        if (!word(count))
            return failEnd(type.name.c_str());
        if (count > left() / 4)
            return fail(formatText("%u children in ", count) + type.name + formatText(" with %d bytes left",
                                                                                    int32_t(std::min<size_t>(left(), INT32_MAX))));
        for (uint32_t i = 0; i < count; ++i) {
            std::shared_ptr<Instance> child;
            const size_t at = pos_;
            const Got got = base(Expect::Node, child, depth + 1);
            if (got == Got::Failed)
                return false;
            if (got == Got::Null) {
                mark_ = at;
                return fail("no node where a child of " + type.name + " belongs");
            }
            holdInstance(child);
            self.children.push_back(child);
        }
        return true;
    }

    // The field word (the count of fields and the flags), the descriptions when the flags
    // announce them, then each field by name. A name the type lacks is passed over without
    // taking a value, as the reader does.
    bool fields(Instance& self, int depth)
    {
        const TypeInfo& type = *self.type;
        uint32_t control = 0;
        if (!word(control))
            return failEnd(type.name.c_str());
        const uint32_t count = control & 0xff;
        const uint32_t flags = (control >> 8) & 0xff;
        if ((flags & kNotBuiltIn) && !descriptions(self, count, depth))
            return false;
        std::string fieldName;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = pos_;
            std::string problem;
            if (name(fieldName, true, &problem) != NameRead::Ok) {
                mark_ = at;
                return fail(problem + " where a field name of " + type.name + " belongs");
            }
            if (fieldName.empty()) {
                mark_ = at;
                return fail("a field of " + type.name + " without a name");
            }
            if (const FieldSpec* spec = type.field(fieldName))
                if (!heldField(self, *spec, at, depth))
                    return false;
        }
        return true;
    }

    // A field of the instance: what its value holds is held by the instance. A field read twice
    // would let go of its first value while a name may still refer to it: refused.
    bool heldField(Instance& self, const FieldSpec& spec, size_t at, int depth)
    {
        if (std::find(self.fieldsRead.begin(), self.fieldsRead.end(), &spec.name) != self.fieldsRead.end()) {
            mark_ = at;
            return fail("the field \"" + spec.name + "\" of " + self.type->name + " given twice");
        }
        Held values;
        if (!field(spec, self.type->name, depth, values))
            return false;
        self.fieldsRead.push_back(&spec.name);
        for (const auto& value : values) {
            holdInstance(value);
            self.held.emplace_back(&spec.name, value);
        }
        return true;
    }

    bool needName(std::string& out, bool ident, const std::string& what) { return needName(out, ident, what.c_str()); }

    // The field descriptions of a type that is not built into the library: each names a field
    // type and a field the type has (a field it lacks would be added to every node of the type).
    bool descriptions(Instance& self, uint32_t count, int depth)
    {
        const TypeInfo& type = *self.type;
        for (uint32_t j = 0; j < count; ++j) {
            const size_t at = pos_;
            std::string typeName;
            if (!needName(typeName, true, "a field type"))
                return false;
            std::string keyword;
            if (typeName == "eventIn" || typeName == "eventOut" || typeName == "field" || typeName == "exposedField") {
                keyword = typeName;
                if (!needName(typeName, true, "a field type"))
                    return false;
            }
            const SoType fieldType = SoType::fromName(SbName(typeName.c_str()));
            if (fieldType.isBad() || !fieldType.isDerivedFrom(SoField::getClassTypeId()) ||
                !fieldType.canCreateInstance()) {
                mark_ = at;
                return fail("the field type \"" + typeName + "\", which the library does not know");
            }
            std::string fieldName;
            if (!needName(fieldName, true, "a field name"))
                return false;
            const FieldSpec* spec = type.field(fieldName);
            if (!spec) {
                mark_ = at;
                return fail(type.name + " declares a field \"" + fieldName + "\" it does not have");
            }
            if ((keyword == "field" || keyword == "exposedField") && !heldField(self, *spec, at, depth))
                return false;
        }
        return true;
    }

    // A field's value, its flags word and, when the flags say so, its connection.
    // The objects the field holds when read go to values.
    using Held = std::vector<std::shared_ptr<Instance>>;

    bool field(const FieldSpec& spec, const std::string& owner, int depth, Held& values)
    {
        if (!value(spec, owner, depth, values))
            return false;
        uint32_t flags = 0;
        if (!word(flags))
            return failEnd(("the field \"" + spec.name + "\" of " + owner).c_str());
        if (flags & kConnected)
            return connection(spec, owner, depth, values);
        return true;
    }

    // A connection: the object the field is connected from, then the name of its field (or
    // output) the connection leaves from.
    bool connection(const FieldSpec& spec, const std::string& owner, int depth, Held& values)
    {
        std::shared_ptr<Instance> from;
        const size_t at = pos_;
        const Got got = base(Expect::Container, from, depth + 1, false);
        if (got == Got::Failed)
            return false;
        if (got == Got::Null) {
            mark_ = at;
            return fail("no node or engine where the field \"" + spec.name + "\" of " + owner + " is connected from");
        }
        std::string master;
        if (!needName(master, true, "a connected field's name"))
            return false;
        const TypeInfo& type = *from->type;
        bool known = false;
        if (type.reading == Reading::GlobalField) {
            known = master == from->globalName;
        } else {
            known = type.field(master) != nullptr;
            for (const std::string& output : type.outputs)
                known = known || output == master;
        }
        if (!known) {
            mark_ = at;
            return fail("the field \"" + spec.name + "\" of " + owner + " is connected from \"" + master +
                        "\", which " + type.name + " does not have");
        }
        // An engine lives as long as a field is connected from it.
        if (type.engine)
            values.push_back(from);
        return true;
    }

    bool value(const FieldSpec& spec, const std::string& owner, int depth, Held& values)
    {
        const FieldKind& kind = spec.kind;
        if (kind.kind == ValueKind::Unsupported)
            return fail("the field \"" + spec.name + "\" of " + owner + " of type " + spec.typeName +
                        ", which this program does not read");
        if (!kind.multi)
            return oneValue(spec, owner, depth, 0, values);
        int32_t count = 0;
        const size_t countAt = pos_;
        if (!word(count))
            return failEnd(("the field \"" + spec.name + "\" of " + owner).c_str());
        const auto what = [&] { return "the field \"" + spec.name + "\" of " + owner; };
        if (count < 0)
            return fail(formatText("a count of %d values in ", count) + what());
        const int64_t perValue = std::max<int64_t>(kind.bytes, 4);
        if (count > kMaxFieldValues || int64_t(count) * perValue > int64_t(left()))
            return fail(formatText("a count of %d values with %d bytes left in ", count,
                                   int32_t(std::min<size_t>(left(), INT32_MAX))) +
                        what());
        const bool learns = (kind.kind == ValueKind::Enum) && spec.enumNames.empty();
        if (learns && count > kMaxLearnedEnumValues)
            return fail(formatText("a count of %d names in ", count) + what());
        if (kind.kind == ValueKind::Fixed) {
            if (spec.faceCounts && !faceCounts(count, owner))
                return false;
            if (spec.runWords && count >= kMinSceneWordRun)
                wordRuns_.push_back({countAt, count, size_t(count) * spec.runWords});
            pos_ += size_t(count) * kind.bytes;
            return true;
        }
        for (int32_t i = 0; i < count; ++i)
            if (!oneValue(spec, owner, depth, i, values))
                return false;
        return true;
    }

    // A face or strip needs 3 vertices; a single count of -1 takes the rest of the coordinates.
    bool faceCounts(int32_t count, const std::string& owner)
    {
        const unsigned char* values = data_ + pos_;
        if (count == 1 && static_cast<int32_t>(bigEndianWord(values)) == -1)
            return true;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t n = static_cast<int32_t>(bigEndianWord(values + size_t(i) * 4));
            if (n < 3) {
                mark_ = pos_ + size_t(i) * 4;
                return fail(formatText("a face or strip of %d vertices in ", n) + owner);
            }
        }
        return true;
    }

    bool oneValue(const FieldSpec& spec, const std::string& owner, int depth, int32_t index, Held& values)
    {
        const FieldKind& kind = spec.kind;
        const auto what = [&] { return "the field \"" + spec.name + "\" of " + owner; };
        switch (kind.kind) {
        case ValueKind::Fixed:
            mark_ = pos_;
            if (left() < kind.bytes)
                return failEnd(what().c_str());
            pos_ += kind.bytes;
            return true;
        case ValueKind::Bool: {
            int32_t flag = 0;
            if (!word(flag))
                return failEnd(what().c_str());
            if (flag != 0 && flag != 1)
                return fail(formatText("the truth value %d in ", flag) + what());
            return true;
        }
        case ValueKind::Text: {
            std::string out;
            std::string problem;
            const size_t at = pos_;
            if (!text(out, &problem)) {
                mark_ = at;
                return fail(problem + " in " + what());
            }
            if (spec.namesGroupType) {
                const SoType named = SoType::fromName(SbName(out.c_str()));
                if (named.isBad() || !named.canCreateInstance() || !named.isDerivedFrom(SoGroup::getClassTypeId())) {
                    mark_ = at;
                    return fail("the container type \"" + out + "\" in " + what());
                }
            }
            return true;
        }
        case ValueKind::Enum: {
            std::string out;
            const size_t at = pos_;
            if (name(out, true) != NameRead::Ok || (!spec.enumNames.empty() && !knownName(spec, out))) {
                mark_ = at;
                return fail("the value \"" + out.substr(0, 40) + "\" in " + what());
            }
            return true;
        }
        case ValueKind::BitMask: {
            if (spec.enumNames.empty())
                return fail(what() + ", a bit mask without names");
            for (;;) {
                std::string out;
                const size_t at = pos_;
                if (name(out, true) != NameRead::Ok) {
                    mark_ = at;
                    return fail("a damaged bit name in " + what());
                }
                if (out.empty())
                    return true;
                if (!knownName(spec, out)) {
                    mark_ = at;
                    return fail("the bit \"" + out.substr(0, 40) + "\" in " + what());
                }
            }
        }
        case ValueKind::Image:
        case ValueKind::Image3:
            return image(spec, owner);
        case ValueKind::Node: {
            std::shared_ptr<Instance> node;
            const size_t at = pos_;
            const Got got = base(Expect::Node, node, depth + 1);
            if (got == Got::Failed)
                return false;
            if (got == Got::Null) {
                mark_ = at;
                return fail(formatText("no node as value %d of ", index) + what());
            }
            if (!spec.partType.isBad() && !node->type->type.isDerivedFrom(spec.partType)) {
                mark_ = at;
                return fail("a " + node->type->name + " as " + what() + ", which holds a " +
                            spec.partType.getName().getString());
            }
            values.push_back(node);
            return true;
        }
        case ValueKind::Engine: {
            std::shared_ptr<Instance> engine;
            const size_t at = pos_;
            std::string keyword;
            // Only the null keyword may stand for no engine.
            if (name(keyword, true) == NameRead::Ok && keyword == "NULL")
                return true;
            pos_ = at;
            const Got got = base(Expect::Engine, engine, depth + 1);
            if (got == Got::Failed)
                return false;
            if (got == Got::Null) {
                mark_ = at;
                return fail("no engine in " + what());
            }
            values.push_back(engine);
            return true;
        }
        case ValueKind::Unsupported:
            break;
        }
        return fail(what() + ", which this program does not read");
    }

    static bool knownName(const FieldSpec& spec, const std::string& value)
    {
        for (const std::string& known : spec.enumNames)
            if (known == value)
                return true;
        return false;
    }

    // An image: width and height (words the reader keeps as shorts), depth for a volume, the
    // number of components (0 to 4), then the bytes, padded to a word for a flat image.
    bool image(const FieldSpec& spec, const std::string& owner)
    {
        const bool volume = spec.kind.kind == ValueKind::Image3;
        int32_t words[4] = {};
        const int dims = volume ? 3 : 2;
        for (int i = 0; i <= dims; ++i)
            if (!word(words[i]))
                return failEnd(("the image of " + owner).c_str());
        int64_t bytes = 1;
        bool any = false;
        for (int i = 0; i < dims; ++i) {
            const int16_t size = static_cast<int16_t>(words[i]);
            if (size < 0)
                return fail("an image of negative size in " + owner);
            bytes *= size;
            any = any || size != 0;
        }
        const int32_t components = words[dims];
        if (components < 0 || components > 4)
            return fail(formatText("an image of %d components in ", components) + owner);
        bytes *= components;
        if (bytes == 0) {
            if (any || components != 0)
                return fail("an empty image with a size in " + owner);
            return true;
        }
        if (bytes > INT32_MAX)
            return fail("an image larger than the library holds in " + owner);
        const int64_t stored = volume ? bytes : (bytes + 3) / 4 * 4;
        if (stored > int64_t(left()))
            return fail(formatText("an image of %d bytes with %d bytes left in ", int32_t(bytes),
                                   int32_t(std::min<size_t>(left(), INT32_MAX))) +
                        owner);
        pos_ += size_t(stored);
        return true;
    }

    // A global field: "type", the field type, one field, its name and its value.
    bool globalField(Instance& instance, int depth)
    {
        std::string word1;
        std::string problem;
        if (!text(word1, &problem) || word1 != "type")
            return fail("a damaged global field");
        std::string typeName;
        if (!text(typeName, &problem))
            return fail(problem + " in a global field");
        const SoType fieldType = SoType::fromName(SbName(typeName.c_str()));
        if (fieldType.isBad() || !fieldType.canCreateInstance() || !fieldType.isDerivedFrom(SoField::getClassTypeId()))
            return fail("a global field of the unknown type \"" + typeName.substr(0, 40) + "\"");
        int32_t count = 0;
        if (!word(count))
            return failEnd("a global field");
        if (count != 1)
            return fail(formatText("a global field of %d fields", count));
        std::string fieldName;
        if (!needName(fieldName, false, "a global field's name"))
            return false;
        if (fieldName.empty())
            return fail("a global field without a name");
        if (SoField* existing = SoDB::getGlobalField(SbName(fieldName.c_str())))
            if (!existing->isOfType(fieldType))
                return fail("the global field \"" + fieldName + "\" of another type than the one of the program");
        FieldSpec spec;
        spec.name = fieldName;
        spec.typeName = typeName;
        spec.kind = kindOfField(fieldType);
        // A global field that holds nodes or engines is replaced by one of the same name the
        // program has, letting go of what it read: not read here.
        if (spec.kind.kind == ValueKind::Node || spec.kind.kind == ValueKind::Engine)
            return fail("a global field of nodes or engines, which this program does not read");
        if (spec.kind.kind == ValueKind::Enum || spec.kind.kind == ValueKind::BitMask) {
            // A new field of the type: the names it knows.
            std::unique_ptr<SoField> fresh(static_cast<SoField*>(fieldType.createInstance()));
            spec.enumNames = enumNamesOf(fresh.get());
        }
        instance.globalName = fieldName;
        Held values;
        if (!field(spec, "a global field", depth, values))
            return false;
        instance.fieldsRead.push_back(&instance.globalName);
        for (const auto& value : values) {
            holdInstance(value);
            instance.held.emplace_back(&instance.globalName, value);
        }
        return true;
    }

    const unsigned char* data_;
    size_t size_;
    const std::function<void(double)>& progress_;
    size_t instances_ = 0;
    size_t pos_ = 0;
    size_t mark_ = 0;
    std::string fault_;
    std::vector<SceneWordRun> wordRuns_;
    struct ReferenceRead {
        size_t at;
        int64_t key;
        bool definition;
    };
    std::vector<ReferenceRead> referenceReads_;
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, std::shared_ptr<Instance>> defs_;
};

}  // namespace

std::string sceneReferenceSlotName(uint32_t slot)
{
    return "+" + std::to_string(slot);
}

bool isBinaryScene(const void* bytes, size_t size)
{
    if (!bytes)
        return false;
    SbBool binary = FALSE;
    float version = 0.0f;
    size_t next = 0;
    return headerOf(static_cast<const unsigned char*>(bytes), size, binary, version, next) && binary;
}

SceneScan scanBinaryScene(const void* bytes, size_t size, SceneScanExtent extent,
                          const std::function<void(double)>& progress)
{
    if (!bytes || size == 0) {
        SceneScan empty;
        empty.fault = "no binary scene header";
        return empty;
    }
    Scanner scanner(static_cast<const unsigned char*>(bytes), size, progress);
    return scanner.run(extent);
}
