// The texture editor without windows: the mapping functions, repeat and scale, the edge options,
// the fields, the texture folder's list, the hand-over of objects and Accept; and the editor's
// hand-over of its selection.
#include "editor3d/TextureDialogRules.h"
#include "editor3d/tests/EditorTestSupport.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>
#include <Inventor/nodes/SoTextureCoordinateEnvironment.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using editor3d::TextureEditing;
using editor3d::TextureField;
using editor3d::TextureMapping;

constexpr float kDegree = static_cast<float>(M_PI / 180);

TEST(TextureDialogRules, EachMappingMakesItsFunctionAndAFunctionShowsItsMapping)
{
    SoDB::init();
    struct {
        int index;
        SoType type;
        SbVec3f s, t;
        bool plane;
    } cases[] = {
        {0, SoTextureCoordinateDefault::getClassTypeId(), {}, {}, false},
        {1, SoTextureCoordinateEnvironment::getClassTypeId(), {}, {}, false},
        {2, SoTextureCoordinatePlane::getClassTypeId(), {1, 0, 0}, {0, 1, 0}, true},
        {3, SoTextureCoordinatePlane::getClassTypeId(), {0, 1, 0}, {0, 0, 1}, true},
        {4, SoTextureCoordinatePlane::getClassTypeId(), {1, 0, 0}, {0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SoNode* function = editor3d::makeTextureFunction(c.index);
        ASSERT_NE(function, nullptr) << c.index;
        function->ref();
        EXPECT_EQ(function->getTypeId(), c.type) << c.index;
        if (c.plane) {
            auto* plane = static_cast<SoTextureCoordinatePlane*>(function);
            EXPECT_EQ(plane->directionS.getValue(), c.s) << c.index;
            EXPECT_EQ(plane->directionT.getValue(), c.t) << c.index;
        }
        bool plane = !c.plane;
        EXPECT_EQ(static_cast<int>(editor3d::mappingOfFunction(function, plane)), c.index);
        EXPECT_EQ(plane, c.plane) << c.index;
        EXPECT_EQ(editor3d::isPlaneMapping(c.index), c.plane);
        function->unref();
    }
    EXPECT_EQ(editor3d::makeTextureFunction(5), nullptr);
    EXPECT_EQ(editor3d::makeTextureFunction(-1), nullptr);

    // A plane is known by the normal of its directions, whatever their length and sign.
    auto* tilted = new SoTextureCoordinatePlane;
    tilted->ref();
    tilted->directionS.setValue(0, 0, 3);
    tilted->directionT.setValue(0, -2, 0);
    bool plane = false;
    EXPECT_EQ(editor3d::mappingOfFunction(tilted, plane), TextureMapping::Yz);
    tilted->directionS.setValue(2, 0, 0.1f);
    tilted->directionT.setValue(0, 0, 1);
    EXPECT_EQ(editor3d::mappingOfFunction(tilted, plane), TextureMapping::Xz);
    EXPECT_TRUE(plane);
    tilted->unref();
    EXPECT_EQ(editor3d::mappingOfFunction(nullptr, plane), TextureMapping::Default);
    EXPECT_FALSE(plane);
}

TEST(TextureDialogRules, OptionsRepeatScaleAndSliders)
{
    SoDB::init();
    SoTexture2::Wrap wrap = SoTexture2::CLAMP;
    EXPECT_TRUE(editor3d::wrapOfOption(0, wrap));
    EXPECT_EQ(wrap, SoTexture2::REPEAT);
    EXPECT_TRUE(editor3d::wrapOfOption(1, wrap));
    EXPECT_EQ(wrap, SoTexture2::CLAMP);
    EXPECT_FALSE(editor3d::wrapOfOption(2, wrap));
    EXPECT_EQ(wrap, SoTexture2::CLAMP) << "an unknown option changes nothing";
    EXPECT_EQ(editor3d::optionOfWrap(SoTexture2::REPEAT), 0);
    EXPECT_EQ(editor3d::optionOfWrap(SoTexture2::CLAMP), 1);

    // Repeat and scale: the factor itself, or with a plane the length of one copy.
    EXPECT_FLOAT_EQ(editor3d::scaleOfRepeat(3, false), 3);
    EXPECT_FLOAT_EQ(editor3d::scaleOfRepeat(10, true), 0.1f);
    EXPECT_FLOAT_EQ(editor3d::scaleOfRepeat(0, true), 0);
    EXPECT_FLOAT_EQ(editor3d::repeatOfScale(0.05f, true), 20);
    EXPECT_FLOAT_EQ(editor3d::planeScaleOfExtent(20), 0.05f);
    EXPECT_STREQ(editor3d::repeatCaptionKey(TextureField::RepeatX, true), "TextureEdScaleX");
    EXPECT_STREQ(editor3d::repeatCaptionKey(TextureField::RepeatY, false), "TextureEdRepeatY");

    // Translations 100 positions a unit, the others one.
    struct {
        TextureField field;
        int minimum, maximum, scale;
    } sliders[] = {
        {TextureField::TranslateX, -100, 100, 100}, {TextureField::TranslateY, -100, 100, 100},
        {TextureField::Rotate, 0, 360, 1},          {TextureField::RepeatX, -100, 100, 1},
        {TextureField::RepeatY, -100, 100, 1},
    };
    for (const auto& s : sliders) {
        EXPECT_EQ(editor3d::textureSliderRange(s.field).minimum, s.minimum);
        EXPECT_EQ(editor3d::textureSliderRange(s.field).maximum, s.maximum);
        EXPECT_EQ(editor3d::textureSliderScale(s.field), s.scale);
    }

    // Rotations into 0 to 2 pi.
    EXPECT_NEAR(editor3d::normalisedRotation(-0.5f), 2 * M_PI - 0.5, 1e-5);
    EXPECT_NEAR(editor3d::normalisedRotation(400 * kDegree), 40 * kDegree, 1e-5);
    const float many = editor3d::normalisedRotation(1e7f);
    EXPECT_GE(many, 0.0f);
    EXPECT_LE(many, float(2 * M_PI));
    EXPECT_EQ(editor3d::normalisedRotation(NAN), 0.0f);
}

TEST(TextureDialogRules, TheListHoldsTheRegularFilesAndFindsATexturesName)
{
    TempDir folder;
    for (const char* name : {"grass.png", "asphalt.png", "brick.png"})
        std::ofstream(folder.path() + "/" + name) << "x";
    std::filesystem::create_directory(folder.path() + "/folder.png");
    ASSERT_EQ(mkfifo((folder.path() + "/pipe.png").c_str(), 0600), 0);
    const std::vector<std::string> names = editor3d::textureFileNames(folder.path());
    EXPECT_EQ(names, (std::vector<std::string>{"asphalt.png", "brick.png", "grass.png"}));
    EXPECT_TRUE(editor3d::isTextureFile(folder.path() + "/brick.png"));
    for (const char* other : {"/folder.png", "/pipe.png", "/missing.png"})
        EXPECT_FALSE(editor3d::isTextureFile(folder.path() + other)) << other;
    EXPECT_FALSE(editor3d::isTextureFile(""));
    EXPECT_TRUE(editor3d::textureFileNames(folder.path() + "/none").empty());

    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"C:\\Textures\\brick.png", 1}, {"/data/EnvTextures/grass.png", 2}, {"asphalt.png", 0},
        {"/data/EnvTextures/stone.png", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor3d::textureListIndex(names, c.name), c.index) << c.name;
}

// The working nodes as the editor gives them.
class TextureEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initKitClasses();
        texture = new SoTexture2;
        texture->ref();
        transform = new SoTexture2Transform;
        transform->ref();
        editing = std::make_unique<TextureEditing>(texture, transform, nullptr, [this](SoNode* function) {
            if (templateFunction)
                templateFunction->unref();
            templateFunction = function;
            templateFunction->ref();
        });
    }
    void TearDown() override
    {
        editing.reset();
        if (templateFunction)
            templateFunction->unref();
        transform->unref();
        texture->unref();
    }
    // A box with its own texture parts, as the kit's editTexture hands them.
    PickableCubeKit* box()
    {
        auto* kit = new PickableCubeKit;
        kit->ref();
        kits.push_back(kit);
        return kit;
    }
    ~TextureEditingTest() override
    {
        for (PickableCubeKit* kit : kits)
            kit->unref();
    }

    SoTexture2* texture = nullptr;
    SoTexture2Transform* transform = nullptr;
    SoNode* templateFunction = nullptr;
    std::unique_ptr<TextureEditing> editing;
    std::vector<PickableCubeKit*> kits;
};

TEST_F(TextureEditingTest, APlaneOverTwentyUnitsShowsTwentyAndTenGivesTwoCopies)
{
    editing->setPreviewSize(20);
    const editor3d::MappingChange xy = editing->chooseMapping(2);
    EXPECT_TRUE(xy.known);
    EXPECT_TRUE(xy.resetRepeats);
    EXPECT_TRUE(editing->plane());
    EXPECT_EQ(transform->scaleFactor.getValue(), SbVec2f(0.05f, 0.05f));
    EXPECT_FLOAT_EQ(editing->fieldValue(TextureField::RepeatX), 20);
    editing->applyField(TextureField::RepeatX, 10);
    EXPECT_FLOAT_EQ(transform->scaleFactor.getValue()[0], 0.1f);
    EXPECT_FLOAT_EQ(transform->scaleFactor.getValue()[1], 0.05f);
    EXPECT_TRUE(editing->function()->isOfType(SoTextureCoordinatePlane::getClassTypeId()));

    // The default again: one copy per face, repeat captions.
    const editor3d::MappingChange back = editing->chooseMapping(0);
    EXPECT_TRUE(back.resetRepeats);
    EXPECT_FALSE(editing->plane());
    EXPECT_EQ(transform->scaleFactor.getValue(), SbVec2f(1, 1));
    EXPECT_FLOAT_EQ(editing->fieldValue(TextureField::RepeatY), 1);

    // Reflection keeps the scale; an unknown mapping changes nothing.
    SoNode* reflect = nullptr;
    editing->functionReplaced = [&](SoNode*, SoNode* next) { reflect = next; };
    EXPECT_FALSE(editing->chooseMapping(1).resetRepeats);
    EXPECT_EQ(reflect, editing->function());
    EXPECT_FALSE(editing->chooseMapping(7).known);
    EXPECT_EQ(editing->function(), reflect);
}

TEST_F(TextureEditingTest, FieldsSetTheWorkingTransform)
{
    editing->applyField(TextureField::TranslateX, 0.25f);
    EXPECT_EQ(transform->translation.getValue(), SbVec2f(0.25f, 0));
    EXPECT_FLOAT_EQ(transform->center.getValue()[0], 0.25f);
    editing->applyField(TextureField::TranslateY, -0.5f);
    EXPECT_EQ(transform->center.getValue(), SbVec2f(0.25f, 1.0f));
    // Above a whole turn all the same.
    editing->applyField(TextureField::Rotate, 400);
    EXPECT_NEAR(transform->rotation.getValue(), 400 * kDegree, 1e-5);
    EXPECT_NEAR(editing->fieldValue(TextureField::Rotate), 400, 1e-3);
    editing->applyField(TextureField::RepeatY, 3);
    EXPECT_EQ(transform->scaleFactor.getValue(), SbVec2f(1, 3));
    EXPECT_TRUE(editing->chooseOption(1));
    EXPECT_EQ(texture->wrapS.getValue(), SoTexture2::CLAMP);
    EXPECT_EQ(texture->wrapT.getValue(), SoTexture2::CLAMP);
    EXPECT_FALSE(editing->chooseOption(3));
    EXPECT_EQ(texture->wrapT.getValue(), SoTexture2::CLAMP);
}

TEST_F(TextureEditingTest, AHandedOverObjectBecomesTheWorkingStateAndAcceptWritesEveryObject)
{
    PickableCubeKit* first = box();
    PickableCubeKit* second = box();
    // The second object carries a plane Y-Z mapping, a clamped picture and a turned transform.
    auto* plane = static_cast<SoTextureCoordinatePlane*>(editor3d::makeTextureFunction(3));
    second->setTextureFunction(plane, true);
    auto* secondTexture = static_cast<SoTexture2*>(second->getPart("poObject.appearance.texture2", TRUE));
    secondTexture->filename = "C:\\Textures\\brick.png";
    secondTexture->wrapS = SoTexture2::CLAMP;
    auto* secondTransform = static_cast<SoTexture2Transform*>(second->getPart("poObject.texture2Transform", TRUE));
    secondTransform->translation.setValue(0.2f, 0.1f);
    secondTransform->rotation = -0.5f;
    secondTransform->scaleFactor.setValue(0.5f, 0.25f);

    first->editTexture(editing.get());
    second->editTexture(editing.get());
    EXPECT_EQ(editing->objectCount(), 2);
    EXPECT_EQ(editing->function(), plane);
    EXPECT_EQ(templateFunction, plane) << "the editor's template follows";
    EXPECT_EQ(editing->mapping(), static_cast<int>(TextureMapping::Yz));
    EXPECT_TRUE(editing->plane());
    EXPECT_EQ(std::string(texture->filename.getValue().getString()), "C:\\Textures\\brick.png");
    EXPECT_EQ(texture->wrapS.getValue(), SoTexture2::CLAMP);
    EXPECT_EQ(texture->wrapT.getValue(), SoTexture2::CLAMP) << "both edges from the first";
    EXPECT_EQ(transform->translation.getValue(), SbVec2f(0.2f, 0.1f));
    EXPECT_TRUE(transform->center.getValue().equals(SbVec2f(0.3f, 0.4f), 1e-6f));
    EXPECT_NEAR(transform->rotation.getValue(), 2 * M_PI - 0.5, 1e-5);
    EXPECT_FLOAT_EQ(editing->fieldValue(TextureField::RepeatX), 2) << "one copy over 2 units";

    // Accept: both objects take the working state and share the one function.
    editing->chooseOption(0);
    editing->chooseImage("/textures/grass.png");
    editing->accept();
    for (PickableCubeKit* kit : {first, second}) {
        auto* t = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(t->filename.getValue().getString()), "/textures/grass.png");
        EXPECT_EQ(t->wrapS.getValue(), SoTexture2::REPEAT);
        auto* m = static_cast<SoTexture2Transform*>(kit->getPart("poObject.texture2Transform", FALSE));
        EXPECT_EQ(m->scaleFactor.getValue(), SbVec2f(0.5f, 0.25f));
        EXPECT_EQ(m->center.getValue(), transform->center.getValue());
        EXPECT_EQ(kit->getPart("poTexFunc", FALSE), plane);
    }

    // None, then Accept: no picture on any of them.
    auto* firstTexture = static_cast<SoTexture2*>(first->getPart("poObject.appearance.texture2", FALSE));
    const unsigned char red[3] = {255, 0, 0};
    firstTexture->image.setValue(SbVec2s(1, 1), 3, red);
    editing->removeImage();
    editing->accept();
    for (PickableCubeKit* kit : {first, second}) {
        auto* t = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
        EXPECT_EQ(t->filename.getValue().getLength(), 0);
        SbVec2s size;
        int components = -1;
        EXPECT_EQ(t->image.getValue(size, components), nullptr);
        EXPECT_EQ(size, SbVec2s(0, 0));
        EXPECT_EQ(components, 0);
    }

    // A default mapping accepted clears the objects' functions.
    editing->chooseMapping(0);
    editing->accept();
    EXPECT_EQ(second->getPart("poTexFunc", FALSE), nullptr);
}

TEST_F(TextureEditingTest, APictureWithoutAFileSurvivesAnAcceptThatChangedNothing)
{
    // An imported object carries its picture in the node itself.
    PickableCubeKit* kit = box();
    auto* own = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", TRUE));
    const unsigned char pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    own->image.setValue(SbVec2s(2, 2), 3, pixels);
    kit->editTexture(editing.get());
    editing->accept();
    SbVec2s size;
    int components = 0;
    const unsigned char* kept = own->image.getValue(size, components);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(size, SbVec2s(2, 2));
    EXPECT_EQ(kept[11], 12);
}

class EditorTextures : public editortest::EditorFixture {
protected:
    PickableShapeKit* placeBox(const SbVec3f& at)
    {
        editor->insert(editor3d::InsertCommand::Box);
        PickableShapeKit* made = editor->currentObject();
        const SbVec2s pixel = pixelOf(editor3d::ViewerSlot::Front, at);
        viewers.press(editor3d::ViewerSlot::Front, pixel);
        viewers.release(editor3d::ViewerSlot::Front, pixel);
        made->setPosition(at[0], at[1], at[2]);
        return made;
    }
    struct Recorder : editor3d::TextureEditorTarget {
        void setPreviewSize(float value) override { size = value; }
        void edit(PickableShapeKit* kit, SoTexture2*, SoTexture2Transform*) override { kits.push_back(kit); }
        float size = 0;
        std::vector<PickableShapeKit*> kits;
    };
};

TEST_F(EditorTextures, TheSelectionIsHandedOverWithItsLargestExtent)
{
    Recorder none;
    root(editor3d::ViewerSlot::Perspective)->deselectAll();
    editor->editTextureOfSelection(none);
    EXPECT_EQ(none.size, 1.0f) << "nothing selected";
    EXPECT_TRUE(none.kits.empty());

    PickableShapeKit* first = placeBox(SbVec3f(0, 240, 0));
    PickableShapeKit* second = placeBox(SbVec3f(480, 0, 0));
    SoSelection* perspective = root(editor3d::ViewerSlot::Perspective);
    perspective->deselectAll();
    perspective->select(first);
    perspective->select(second);
    Recorder two;
    editor->editTextureOfSelection(two);
    EXPECT_FLOAT_EQ(two.size, 120) << "a box is 120 units each way";
    EXPECT_EQ(two.kits, (std::vector<PickableShapeKit*>{first, second}));

    // The template function the texture editor sets is what new objects copy.
    auto* plane = editor3d::makeTextureFunction(4);
    editor->setTemplateFunction(plane);
    PickableShapeKit* third = placeBox(SbVec3f(0, 0, 480));
    SoNode* copied = third->getPart("poTexFunc", FALSE);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, plane);
    EXPECT_TRUE(copied->isOfType(SoTextureCoordinatePlane::getClassTypeId()));
}

}  // namespace
