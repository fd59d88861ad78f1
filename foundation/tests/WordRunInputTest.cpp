// Long fields of integers and floats handed to the scene library in one piece: the scene read so
// is the scene the library's plain input reads (written out again, the same bytes), through the
// single-node and the whole-scene reads, and an input whose scan does not match the bytes stops
// the library instead of feeding it values out of place.
#include "foundation/SceneScan.h"
#include "foundation/SceneValidation.h"
#include "foundation/WordRunInput.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/misc/SoChildList.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

int g_wordReadErrors = 0;
void countError(const SoError*, void*)
{
    ++g_wordReadErrors;
}

struct WordRunCoinOnce {
    WordRunCoinOnce()
    {
        SoDB::init();
        SoNodeKit::init();
    }
};

class WordRunInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static WordRunCoinOnce once;
        read_ = SoReadError::getHandlerCallback();
        readData_ = SoReadError::getHandlerData();
        debug_ = SoDebugError::getHandlerCallback();
        debugData_ = SoDebugError::getHandlerData();
        SoReadError::setHandlerCallback(countError, nullptr);
        SoDebugError::setHandlerCallback(countError, nullptr);
        g_wordReadErrors = 0;
    }
    void TearDown() override
    {
        SoReadError::setHandlerCallback(read_, readData_);
        SoDebugError::setHandlerCallback(debug_, debugData_);
    }

private:
    SoErrorCB* read_ = nullptr;
    void* readData_ = nullptr;
    SoErrorCB* debug_ = nullptr;
    void* debugData_ = nullptr;
};

void* grow(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
}

std::string binaryOf(SoNode* node)
{
    SoOutput out;
    out.setBinary(TRUE);
    out.setBuffer(std::malloc(1024), 1024, grow);
    SoWriteAction writer(&out);
    writer.apply(node);
    void* data = nullptr;
    size_t size = 0;
    out.getBuffer(data, size);
    std::string bytes(static_cast<const char*>(data), size);
    out.resetBuffer();
    std::free(data);
    return bytes;
}

// The node read by the library's plain input, written out again (empty: nothing read).
std::string plainReadWritten(const std::string& bytes)
{
    SoInput in;
    in.setBuffer(bytes.data(), bytes.size());
    SoNode* node = nullptr;
    if (!SoDB::read(&in, node) || !node)
        return std::string();
    node->ref();
    std::string written = binaryOf(node);
    node->unref();
    return written;
}

std::vector<float> ramp(int n, float step)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(step * float(i) - 3.25f);
    return values;
}

// A mesh of n points and faces, its coordinates shared by a second shape and placed in a kit.
SoSeparator* meshScene(int n)
{
    auto* root = new SoSeparator;
    auto* coords = new SoCoordinate3;
    const std::vector<float> xs = ramp(n * 3, 0.5f);
    coords->point.setValues(0, n, reinterpret_cast<const float(*)[3]>(xs.data()));
    coords->setName("Shared");
    root->addChild(coords);
    auto* faces = new SoIndexedFaceSet;
    std::vector<int32_t> index;
    for (int i = 0; i + 2 < n; ++i)
        for (int32_t v : {i, i + 1, i + 2, -1})
            index.push_back(v);
    faces->coordIndex.setValues(0, int(index.size()), index.data());
    faces->materialIndex.setValues(0, int(index.size()), index.data());
    root->addChild(faces);
    auto* material = new SoMaterial;
    const std::vector<float> shades = ramp(n * 3, 0.001f);
    material->diffuseColor.setValues(0, n, reinterpret_cast<const float(*)[3]>(shades.data()));
    const std::vector<float> alphas = ramp(n, 0.01f);
    material->transparency.setValues(0, n, alphas.data());
    root->addChild(material);
    auto* packed = new SoPackedColor;
    std::vector<uint32_t> rgba;
    for (int i = 0; i < n; ++i)
        rgba.push_back(0xff000000u + uint32_t(i) * 0x010203u);
    packed->orderedRGBA.setValues(0, n, rgba.data());
    root->addChild(packed);
    auto* texture = new SoTextureCoordinate2;
    const std::vector<float> st = ramp(n * 2, 0.25f);
    texture->point.setValues(0, n, reinterpret_cast<const float(*)[2]>(st.data()));
    root->addChild(texture);
    auto* kit = new SoShapeKit;
    kit->setPart("coordinate3", coords);
    auto* kitFaces = new SoIndexedFaceSet;
    kitFaces->coordIndex.setValues(0, int(index.size()), index.data());
    kit->setPart("shape", kitFaces);
    root->addChild(kit);
    auto* rational = new SoCoordinate4;
    const std::vector<float> xyzw = ramp(n * 4, 2.0f);
    rational->point.setValues(0, n, reinterpret_cast<const float(*)[4]>(xyzw.data()));
    root->addChild(rational);
    return root;
}

std::string meshBytes(int n)
{
    SoSeparator* root = meshScene(n);
    root->ref();
    std::string bytes = binaryOf(root);
    root->unref();
    return bytes;
}

TEST_F(WordRunInputTest, LongFieldsReadAsThePlainInputReadsThem)
{
    // Below, at and above the length from which fields are taken in one piece: the index lists
    // (three, one in the kit) hold 4 values a point, the other six fields (coordinates, colours,
    // transparencies, packed colours, texture points, rational coordinates) one.
    static_assert(kMinSceneWordRun == 16, "the lengths below");
    const struct {
        int points;
        size_t runs;
    } cases[] = {{3, 0}, {15, 3}, {16, 9}, {700, 9}};
    for (const auto& c : cases) {
        const int n = c.points;
        const std::string bytes = meshBytes(n);
        const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
        ASSERT_TRUE(scan.ok) << scan.fault;
        EXPECT_EQ(scan.wordRuns.size(), c.runs) << n;
        const std::string plain = plainReadWritten(bytes);
        ASSERT_FALSE(plain.empty());

        WordRunInput in(bytes.data(), bytes.size(), scan.wordRuns);
        SoNode* node = nullptr;
        ASSERT_TRUE(SoDB::read(&in, node) && node) << n;
        node->ref();
        EXPECT_FALSE(in.outOfStep()) << n;
        EXPECT_EQ(binaryOf(node), plain) << n;
        node->unref();

        SoNode* checked = nullptr;
        size_t used = 0;
        std::string problem;
        ASSERT_TRUE(readCheckedNode(bytes.data(), bytes.size(), checked, &used, &problem)) << problem;
        EXPECT_EQ(used, bytes.size());
        EXPECT_EQ(binaryOf(checked), plain) << n;
        checked->unref();

        SoSeparator* whole = readCheckedScene(bytes.data(), bytes.size(), &problem);
        ASSERT_NE(whole, nullptr) << problem;
        whole->ref();
        SoInput plainIn;
        plainIn.setBuffer(bytes.data(), bytes.size());
        SoSeparator* plainWhole = SoDB::readAll(&plainIn);
        ASSERT_NE(plainWhole, nullptr);
        plainWhole->ref();
        EXPECT_EQ(binaryOf(whole), binaryOf(plainWhole)) << n;
        whole->unref();
        plainWhole->unref();
        EXPECT_EQ(g_wordReadErrors, 0);
    }
}

// A read asked for its progress reads the same scene, with or without long fields, and tells
// how far it has come, rising and never beyond the end.
TEST_F(WordRunInputTest, AReadThatTellsItsProgressReadsTheSameScene)
{
    for (int points : {3, 40}) {
        auto* root = new SoSeparator;
        root->ref();
        for (int i = 0; i < 40; ++i)
            root->addChild(meshScene(points));
        const std::string bytes = binaryOf(root);
        root->unref();
        const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
        ASSERT_TRUE(scan.ok) << scan.fault;
        EXPECT_EQ(scan.wordRuns.empty(), points < kMinSceneWordRun);
        std::vector<double> told;
        SoNode* node = nullptr;
        SceneFault fault;
        ASSERT_TRUE(readScannedNode(bytes.data(), bytes.size(), scan, node, fault,
                                    [&](double fraction) { told.push_back(fraction); }))
            << fault.detail;
        EXPECT_EQ(binaryOf(node), plainReadWritten(bytes)) << points;
        node->unref();
        ASSERT_GE(told.size(), 3u) << points;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << points;
        EXPECT_GT(told.front(), 0.0);
        EXPECT_LE(told.back(), 1.0);
        EXPECT_GT(told.back(), 0.8) << points;
    }
}

// A float that is not finite becomes 0 with a read error, as the library's own read does it.
TEST_F(WordRunInputTest, FloatsThatAreNotFiniteBecomeZeroWithAReadError)
{
    auto* coords = new SoCoordinate3;
    coords->ref();
    std::vector<float> xs = ramp(60, 1.0f);
    xs[4] = std::numeric_limits<float>::quiet_NaN();
    xs[31] = std::numeric_limits<float>::infinity();
    xs[59] = -std::numeric_limits<float>::infinity();
    coords->point.setValues(0, 20, reinterpret_cast<const float(*)[3]>(xs.data()));
    const std::string bytes = binaryOf(coords);
    coords->unref();

    const std::string plain = plainReadWritten(bytes);
    ASSERT_FALSE(plain.empty());
    const int plainErrors = g_wordReadErrors;
    EXPECT_EQ(plainErrors, 3);
    g_wordReadErrors = 0;
    SoNode* node = nullptr;
    std::string problem;
    ASSERT_TRUE(readCheckedNode(bytes.data(), bytes.size(), node, nullptr, &problem)) << problem;
    EXPECT_EQ(binaryOf(node), plain);
    EXPECT_EQ(static_cast<SoCoordinate3*>(node)->point[1][1], 0.0f);
    EXPECT_EQ(g_wordReadErrors, plainErrors);
    node->unref();
}

// A scan that does not fit the bytes: the library is stopped, not fed values out of place.
TEST_F(WordRunInputTest, AnInputOutOfStepWithTheBytesStopsTheRead)
{
    const std::string bytes = meshBytes(40);
    const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
    ASSERT_TRUE(scan.ok) << scan.fault;
    ASSERT_GE(scan.wordRuns.size(), 2u);
    struct Case {
        const char* what;
        std::vector<SceneWordRun> runs;
    };
    std::vector<Case> cases;
    {
        std::vector<SceneWordRun> runs = scan.wordRuns;
        runs[1].count += 1;
        runs[1].words += 3;
        cases.push_back({"another count than the bytes hold", runs});
    }
    {
        std::vector<SceneWordRun> runs = scan.wordRuns;
        runs[0].countAt += 4;
        cases.push_back({"a count where the library reads a value", runs});
    }
    {
        std::vector<SceneWordRun> runs = scan.wordRuns;
        runs[0].countAt = 8;
        runs[0].words = 4;
        cases.push_back({"a count inside the header", runs});
    }
    for (const Case& c : cases) {
        WordRunInput in(bytes.data(), bytes.size(), c.runs);
        SoNode* node = nullptr;
        const bool read = SoDB::read(&in, node) && node;
        if (node) {
            node->ref();
            node->unref();
        }
        EXPECT_TRUE(in.outOfStep()) << c.what;
        EXPECT_FALSE(read) << c.what;
    }
}

// --- Reference names ------------------------------------------------------------------------

// Objects that share nodes the way the program's pickable kits do: each holds a material and a
// translation it uses twice (nodes without a name written more than once), and a named node is
// shared by all of them.
SoSeparator* sharingScene(int objects)
{
    auto* root = new SoSeparator;
    auto* named = new SoMaterial;
    named->setName("Paint");
    for (int i = 0; i < objects; ++i) {
        auto* object = new SoSeparator;
        auto* material = new SoMaterial;
        material->diffuseColor.setValue(float(i % 7) / 7.0f, 0.5f, 0.25f);
        auto* move = new SoTranslation;
        move->translation.setValue(float(i), 0, 0);
        for (int side = 0; side < 2; ++side) {
            auto* part = new SoSeparator;
            part->addChild(material);
            part->addChild(move);
            part->addChild(named);
            object->addChild(part);
        }
        auto* kit = new SoShapeKit;
        kit->setPart("appearance.material", material);
        object->addChild(kit);
        root->addChild(object);
    }
    return root;
}

std::string sharingBytes(int objects)
{
    SoSeparator* root = sharingScene(objects);
    root->ref();
    std::string bytes = binaryOf(root);
    root->unref();
    return bytes;
}

// The nodes under the node named as the writer names a node only for its references ("_", or
// beginning with "+").
int referenceOnlyNamed(SoNode* node, std::unordered_set<SoNode*>& seen)
{
    if (!node || !seen.insert(node).second)
        return 0;
    const SbName name = node->getName();
    int count = name == "_" || (name.getLength() > 0 && name.getString()[0] == '+') ? 1 : 0;
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); ++i)
            count += referenceOnlyNamed((*children)[i], seen);
    return count;
}

// What the library's plain input reads, its reference-only names cleared, written out again.
std::string plainReadClearedWritten(const std::string& bytes)
{
    SoInput in;
    in.setBuffer(bytes.data(), bytes.size());
    SoNode* node = nullptr;
    if (!SoDB::read(&in, node) || !node)
        return std::string();
    node->ref();
    SoBaseList named;
    SoBase::getNamedBases(SbName("_"), named, SoNode::getClassTypeId());
    for (int i = 0; i < named.getLength(); ++i)
        named[i]->setName("");
    std::string written = binaryOf(node);
    node->unref();
    return written;
}

// The writer's names of the scene's unnamed shared nodes are handed to the library as a few
// slots, given again once the last reference to a node is read: the scene read so writes the
// same bytes again, and none of its nodes is named by them.
TEST_F(WordRunInputTest, ReferenceNamesAreGivenAsFewSlotsThatNameNoNode)
{
    for (int objects : {1, 3, 400}) {
        const std::string bytes = sharingBytes(objects);
        const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
        ASSERT_TRUE(scan.ok) << scan.fault;
        // A definition and a reference of the material and of the translation in each object,
        // and the material's second reference (in the kit); the named node is none of them.
        EXPECT_EQ(scan.references.size(), size_t(objects) * 5) << objects;
        uint32_t slots = 0;
        for (const SceneReference& reference : scan.references)
            slots = std::max(slots, reference.slot + 1);
        EXPECT_LE(slots, 2u) << objects;

        WordRunInput in(bytes.data(), bytes.size(), scan.wordRuns, scan.references);
        SoNode* node = nullptr;
        ASSERT_TRUE(SoDB::read(&in, node) && node) << objects;
        node->ref();
        EXPECT_FALSE(in.outOfStep()) << objects;
        EXPECT_EQ(binaryOf(node), bytes) << objects;
        std::unordered_set<SoNode*> seen;
        EXPECT_EQ(referenceOnlyNamed(node, seen), 0) << objects;
        auto* first = static_cast<SoGroup*>(static_cast<SoGroup*>(node)->getChild(0));
        EXPECT_EQ(static_cast<SoGroup*>(first->getChild(0))->getChild(0),
                  static_cast<SoGroup*>(first->getChild(1))->getChild(0));
        EXPECT_EQ(std::string(static_cast<SoGroup*>(first->getChild(0))->getChild(2)->getName().getString()), "Paint");
        node->unref();

        // The checked reads take the same way.
        SoNode* checked = nullptr;
        std::string problem;
        ASSERT_TRUE(readCheckedNode(bytes.data(), bytes.size(), checked, nullptr, &problem)) << problem;
        EXPECT_EQ(binaryOf(checked), bytes) << objects;
        seen.clear();
        EXPECT_EQ(referenceOnlyNamed(checked, seen), 0) << objects;
        checked->unref();
        SoSeparator* whole = readCheckedScene(bytes.data(), bytes.size(), &problem);
        ASSERT_NE(whole, nullptr) << problem;
        whole->ref();
        seen.clear();
        EXPECT_EQ(referenceOnlyNamed(whole, seen), 0) << objects;
        whole->unref();
        EXPECT_EQ(g_wordReadErrors, 0);
    }
}

// The bytes of a binary scene built by hand: a name or text is its length and its characters
// padded to a whole word; numbers are big-endian words.
class HandScene {
public:
    HandScene() : bytes_("#Inventor V2.1 binary  \n") {}
    HandScene& word(uint32_t w)
    {
        for (int shift : {24, 16, 8, 0})
            bytes_ += char(w >> shift);
        return *this;
    }
    HandScene& text(const std::string& t)
    {
        word(uint32_t(t.size()));
        bytes_ += t;
        bytes_.append((4 - t.size() % 4) % 4, '\0');
        return *this;
    }
    // A node without fields: its type (after DEF and a name), its flags and an empty field word.
    HandScene& node(const std::string& type, const std::string& definition = "")
    {
        if (!definition.empty())
            text("DEF").text(definition);
        return text(type).word(0).word(0);
    }
    HandScene& use(const std::string& name) { return text("USE").text(name); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A name defined again after its last reference, a definition nothing refers to, and the
// writer's names without the underscore: each definition takes the first free slot, and the
// references reach the nodes their names named where they stand.
TEST_F(WordRunInputTest, SlotsFollowWhereEachNameIsDefinedAndLastReferredTo)
{
    HandScene scene;
    scene.node("Separator").word(7);
    scene.node("Material", "_+3").use("_+3");
    scene.node("Material", "_+3").use("_+3");
    scene.node("Translation", "_+9");
    scene.node("Scale", "+4").use("_+3");
    const std::string& bytes = scene.bytes();
    // The separator's seven children: Material, USE, Material, USE, Translation, Scale, USE (the
    // Scale's own references follow it at the end).
    const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
    ASSERT_TRUE(scan.ok) << scan.fault;
    std::vector<uint32_t> slots;
    for (const SceneReference& reference : scan.references)
        slots.push_back(reference.slot);
    EXPECT_EQ(slots, (std::vector<uint32_t> {0, 0, 0, 0, 1, 1, 0}));
    WordRunInput in(bytes.data(), bytes.size(), scan.wordRuns, scan.references);
    SoNode* node = nullptr;
    ASSERT_TRUE(SoDB::read(&in, node) && node);
    node->ref();
    EXPECT_FALSE(in.outOfStep());
    auto* root = static_cast<SoGroup*>(node);
    ASSERT_EQ(root->getNumChildren(), 7);
    EXPECT_EQ(root->getChild(0), root->getChild(1));
    EXPECT_NE(root->getChild(1), root->getChild(2));
    EXPECT_EQ(root->getChild(2), root->getChild(3));
    EXPECT_EQ(root->getChild(2), root->getChild(6));
    EXPECT_TRUE(root->getChild(4)->isOfType(SoTranslation::getClassTypeId()));
    std::unordered_set<SoNode*> seen;
    EXPECT_EQ(referenceOnlyNamed(node, seen), 0);
    node->unref();
    EXPECT_EQ(g_wordReadErrors, 0);
}

// Reference names the input was told of elsewhere than the library reads them stop the read.
TEST_F(WordRunInputTest, ReferenceNamesOutOfStepWithTheBytesStopTheRead)
{
    const std::string bytes = sharingBytes(5);
    const SceneScan scan = scanBinaryScene(bytes.data(), bytes.size(), SceneScanExtent::FirstNode);
    ASSERT_TRUE(scan.ok) << scan.fault;
    ASSERT_GE(scan.references.size(), 3u);
    struct Case {
        const char* what;
        std::vector<SceneReference> references;
    };
    std::vector<Case> cases;
    {
        std::vector<SceneReference> references = scan.references;
        references[1].at += 4;
        cases.push_back({"a reference a word later", references});
    }
    {
        std::vector<SceneReference> references = scan.references;
        references.erase(references.begin() + 2);
        cases.push_back({"a reference left out", references});
    }
    {
        std::vector<SceneReference> references = scan.references;
        references.push_back({bytes.size() + 16, 0});
        cases.push_back({"a reference after the end", references});
    }
    {
        std::vector<SceneReference> references = scan.references;
        references[0].at = 28;
        cases.push_back({"a reference where a type name is read", references});
    }
    for (const Case& c : cases) {
        WordRunInput in(bytes.data(), bytes.size(), scan.wordRuns, c.references);
        SoNode* node = nullptr;
        const bool read = SoDB::read(&in, node) && node;
        if (node) {
            node->ref();
            node->unref();
        }
        EXPECT_TRUE(in.outOfStep()) << c.what;
        (void)read;
    }
}

// Damaged scenes the scan accepts (counts, flags and names changed) read the same through either
// input: the one that takes long fields in one piece and reference names as slots never reads
// out of step with the library (whose reference-only names are cleared, as the program clears
// them after a plain read).
TEST_F(WordRunInputTest, MutantsTheScanAcceptsReadAsThePlainInputReadsThem)
{
    for (const bool sharing : {false, true}) {
        const std::string good = sharing ? sharingBytes(12) : meshBytes(24);
        uint64_t state = 4242;
        auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return uint32_t(state >> 33);
        };
        int accepted = 0, withRuns = 0, withReferences = 0;
        for (int k = 0; k < (sharing ? 800 : 1500); ++k) {
            std::string bad = good;
            const size_t at = 24 + next() % (good.size() - 24);
            if (k % 3 == 0) {
                bad[at] = char(bad[at] ^ char(1 + next() % 255));
            } else {
                static const uint32_t words[] = {0, 1, 2, 3, 15, 16, 17, 0xffffffffu, 0x7fc00000u, 0x40ff, 0x4001};
                const uint32_t w = words[next() % (sizeof words / sizeof *words)];
                const size_t word = at / 4 * 4;
                for (int b = 0; b < 4 && word + size_t(b) < bad.size(); ++b)
                    bad[word + size_t(b)] = char(w >> (24 - 8 * b));
            }
            const SceneScan scan = scanBinaryScene(bad.data(), bad.size(), SceneScanExtent::FirstNode);
            if (!scan.ok)
                continue;
            ++accepted;
            withRuns += !scan.wordRuns.empty();
            withReferences += !scan.references.empty();
            const std::string plain = plainReadClearedWritten(bad.substr(0, scan.end));
            WordRunInput in(bad.data(), scan.end, scan.wordRuns, scan.references);
            SoNode* node = nullptr;
            const bool read = SoDB::read(&in, node) && node;
            std::string written;
            if (node) {
                node->ref();
                written = binaryOf(node);
                node->unref();
            }
            EXPECT_EQ(read, !plain.empty()) << "mutant " << k << " at " << at;
            EXPECT_EQ(written, plain) << "mutant " << k << " at " << at;
            if (read) {
                EXPECT_FALSE(in.outOfStep()) << "mutant " << k << " at " << at;
            }
        }
        EXPECT_GT(accepted, 100) << sharing;
        if (sharing)
            EXPECT_GT(withReferences, 100);
        else
            EXPECT_GT(withRuns, 100);
    }
}

}  // namespace
