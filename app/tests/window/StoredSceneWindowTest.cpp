// The environment scene of an opened case is read when the view first shows it: the program
// opened with a copy of the sample case on its command line keeps the scene unread in Vehicle
// mode, shows the crossing in Environment mode, and saves the case byte for byte while the scene
// is unread. A case whose scene holds damage only the read finds opens, and the first
// showing says once what is wrong, naming the file; the program goes on with an empty scene. A
// case whose scene names a damaged picture opens and says which picture it could not read; a
// terrain map of nothing but a damaged dragger says what it left out.
#include "app/CommandIds.h"
#include "foundation/FormatText.h"
#include "foundation/SceneValidation.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/WorkProgress.h"
#include "foundation/widgets/WorkProgressWindow.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/SceneKit.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string samplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

// A scene of road objects, each a grid of triangles: large enough that its read takes steps.
SoSeparator* gridsOfRoads(int objects)
{
    auto* root = new SoSeparator;
    for (int n = 0; n < objects; ++n) {
        auto* kit = new PickableShapeKit;
        kit->setSurfaceType(PickableShapeKit::EdTypeRoad);
        auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
        static_cast<SoTransform*>(object->getPart("transform", TRUE))
            ->translation.setValue(float(n % 8) * 400.0f, float(n / 8) * 400.0f, 0);
        std::vector<SbVec3f> points;
        constexpr int kSide = 12;
        for (int r = 0; r <= kSide; ++r)
            for (int c = 0; c <= kSide; ++c)
                points.emplace_back(float(c) * 30.0f, float(r) * 30.0f, 0.0f);
        static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE))
            ->point.setValues(0, int(points.size()), points.data());
        std::vector<int32_t> index;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const int32_t a = r * (kSide + 1) + c;
                for (int32_t v : {a, a + kSide + 1, a + 1, -1, a + 1, a + kSide + 1, a + kSide + 2, -1})
                    index.push_back(v);
            }
        auto* faces = new SoIndexedFaceSet;
        faces->coordIndex.setValues(0, int(index.size()), index.data());
        object->setPart("shape", faces);
        root->addChild(kit);
    }
    return root;
}

// The share of the area's pixels of the grass and of the grey road.
double share(const QImage& picture, const QRect& area, bool grass)
{
    int64_t hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) {
            const QColor c(picture.pixel(x, y));
            ++all;
            const bool green = c.green() > c.red() + 20 && c.green() > c.blue() + 20;
            const bool grey = std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 40;
            hits += grass ? green : grey;
        }
    return all ? double(hits) / double(all) : 0.0;
}

class StoredSceneWindowTest : public ::testing::Test {
protected:
    void open(const std::string& path)
    {
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {path});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
    }
    void TearDown() override
    {
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    EnvironmentModel& model() const
    {
        return *running->document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    }
    QRect viewArea() const
    {
        QWidget* area = running->view()->viewer()->getGLWidget();
        return QRect(area->mapTo(running->frame(), QPoint(0, 0)), area->size());
    }
    void save(const std::string& path)
    {
        running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                            SaveAsChoice& c) {
            c.path = path;
            c.caseTitle = running->document()->caseFile().title();
            return true;
        };
        running->frame()->action(cmd::FileSaveAs)->trigger();
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

TEST_F(StoredSceneWindowTest, TheSceneIsReadWhenShownAndTheCaseSavedByteForByte)
{
    const apptest::Bytes shipped = apptest::fileBytes(samplePath());
    ASSERT_FALSE(shipped.empty());
    const std::string copy = environment.file("crossing.qel");
    {
        std::ofstream out(copy, std::ios::binary);
        out.write(shipped.data(), std::streamsize(shipped.size()));
    }
    open(copy);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
    EXPECT_TRUE(model().sceneIsPending()) << "Vehicle mode shows no environment";
    const std::string unshown = environment.file("unshown.qel");
    save(unshown);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(unshown), shipped));
    EXPECT_TRUE(model().sceneIsPending());

    command(cmd::ModeEnvironment);
    EXPECT_FALSE(model().sceneIsPending());
    ASSERT_NE(running->view()->environmentScene(), nullptr);
    EXPECT_TRUE(running->view()->selectionRoot()->findChild(running->view()->environmentScene()) >= 0);
    running->view()->viewer()->viewAll();
    const QImage picture = running->settledPicture("stored-scene-shown");
    EXPECT_GT(share(picture, viewArea(), true), 0.05) << "the grass of the crossing";
    EXPECT_GT(share(picture, viewArea(), false), 0.02) << "its roads";
    // Once read, the scene is written by the scene library (with the overlay connections the
    // view made); the saved case opens and shows the crossing again.
    running->document()->setModified(0);
    const std::string shown = environment.file("shown.qel");
    save(shown);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Opened in Environment mode a case shows its scene at once: opened in Vehicle mode it waits.
    command(cmd::ModeVehicle);
    ASSERT_TRUE(running->document()->openDocumentFile(shown));
    EXPECT_TRUE(model().sceneIsPending());
    command(cmd::ModeEnvironment);
    running->view()->viewer()->viewAll();
    const QImage reopened = running->settledPicture("stored-scene-reopened");
    EXPECT_GT(share(reopened, viewArea(), true), 0.05) << "the grass of the crossing";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(StoredSceneWindowTest, DamageTheReadFindsIsReportedOnceWhenTheSceneIsFirstShown)
{
    apptest::Bytes bytes = apptest::fileBytes(samplePath());
    ASSERT_FALSE(bytes.empty());
    // The first face's vertex count of the scene block, as it is stored (big-endian), made
    // 30000: more vertices than the coordinates hold, which only the read can tell.
    const std::string text(bytes.begin(), bytes.end());
    const size_t scene = text.find("#Inventor V2.1 binary");
    ASSERT_NE(scene, std::string::npos);
    const size_t field = text.find(std::string("\0\0\0\x0b" "numVertices", 15), scene);
    ASSERT_NE(field, std::string::npos);
    const size_t first = field + 4 + 12 + 4;
    const unsigned char far[] = {0, 0, 0x75, 0x30};
    std::copy(std::begin(far), std::end(far), bytes.begin() + long(first));
    const std::string damaged = environment.file("damaged-crossing.qel");
    {
        std::ofstream out(damaged, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    open(damaged);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_EQ(running->document()->caseFile().path(), damaged);

    command(cmd::ModeEnvironment);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find(damaged), std::string::npos) << messages.lastText();
    EXPECT_NE(messages.lastText().find("are outside the"), std::string::npos) << messages.lastText();
    ASSERT_NE(model().sceneRoot(), nullptr);
    EXPECT_EQ(model().sceneRoot()->getNumChildren(), 0);
    running->view()->viewer()->viewAll();
    const QImage picture = running->settledPicture("stored-scene-damaged");
    EXPECT_LT(share(picture, viewArea(), true), 0.01) << "no crossing shown";
    // The program goes on: the other modes, and Environment mode again without a second message.
    command(cmd::ModeEvent);
    command(cmd::ModeEnvironment);
    command(cmd::ModeVehicle);
    EXPECT_EQ(messages.shown().size(), 1u);
}

// A terrain whose texture names 13 damaged bytes of a GIF (the scene library's image plug-in
// crashed on them at the switch to Environment mode): shown, and in the case saved and opened
// again, the scene is there and the program says once which picture it could not read.
TEST_F(StoredSceneWindowTest, ACaseNamingADamagedPictureOpensAndSaysWhichPicture)
{
    running = std::make_unique<apptest::RunningApp>();
    ASSERT_TRUE(running->started);
    running->placeForPictures();
    const std::string picture = environment.file("texture-damaged.gif");
    std::filesystem::copy_file(std::string(VELDRA_TEST_DATA) + "/texture-damaged.gif", picture);
    std::ifstream crossing(std::string(VELDRA_TEST_DATA) + "/crossing.iv");
    std::string text((std::istreambuf_iterator<char>(crossing)), std::istreambuf_iterator<char>());
    const size_t first = text.find('{');
    ASSERT_NE(first, std::string::npos);
    text.insert(first + 1, "\n  Texture2 { filename \"" + picture + "\" }\n");
    const std::string scene = environment.file("textured crossing.iv");
    std::ofstream(scene) << text;
    apptest::setEnvironmentGeometry(*running->document(), scene, "Textured crossing");
    auto toldOfThePicture = [&] {
        const std::vector<std::string> said = messages.texts();
        return std::count_if(said.begin(), said.end(), [&](const std::string& t) {
            return t == formatText(languageText("ErPictureRefused"), picture);
        });
    };
    command(cmd::ModeEnvironment);
    ASSERT_TRUE(apptest::waitFor([&] { return toldOfThePicture() > 0; })) << messages.lastText();
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(messages.shown().back().icon, MsgIcon::Warning);
    ASSERT_NE(model().sceneRoot(), nullptr);
    EXPECT_GT(model().sceneRoot()->getNumChildren(), 0);
    running->view()->viewer()->viewAll();
    const QImage shown = running->settledPicture("stored-scene-damaged-picture");
    EXPECT_GT(share(shown, viewArea(), true), 0.05) << "the grass of the crossing";

    // The case's own scene names the picture (an import keeps no name of a picture it could not
    // read): the crossing with the texture in front, its name set without reading the picture.
    command(cmd::ModeVehicle);
    std::string problem;
    SoSeparator* named = readCheckedSceneFile(std::string(VELDRA_TEST_DATA) + "/crossing.iv", &problem);
    ASSERT_NE(named, nullptr) << problem;
    auto* texture = new SoTexture2;
    texture->filename.enableNotify(FALSE);
    texture->filename = picture.c_str();
    texture->filename.enableNotify(TRUE);
    named->insertChild(texture, 0);
    model().setScene(named, false);
    const std::string path = environment.file("damaged-picture.qel");
    save(path);
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(bytes.find("texture-damaged.gif"), std::string::npos) << "the case names the picture";
    }
    messages.clear();
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    EXPECT_TRUE(model().sceneIsPending());
    command(cmd::ModeEnvironment);
    ASSERT_TRUE(apptest::waitFor([&] { return toldOfThePicture() > 0; })) << messages.lastText();
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    ASSERT_NE(model().sceneRoot(), nullptr);
    running->view()->viewer()->viewAll();
    const QImage reopened = running->settledPicture("stored-scene-damaged-picture-reopened");
    EXPECT_GT(share(reopened, viewArea(), true), 0.05) << "the grass of the crossing";
    // The program goes on, and says it no more.
    command(cmd::ModeEvent);
    command(cmd::ModeEnvironment);
    QApplication::processEvents();
    EXPECT_EQ(messages.shown().size(), 1u);
}

// A file of 44 bytes, a drag point dragger with a read error inside it, opened as the terrain
// map: the program (which it once killed) says the dragger was left out, and goes on.
TEST_F(StoredSceneWindowTest, ADraggerFileOpenedAsATerrainMapSaysWhatWasLeftOut)
{
    running = std::make_unique<apptest::RunningApp>();
    ASSERT_TRUE(running->started);
    running->placeForPictures();
    const std::string file = environment.file("object.q3d");
    std::filesystem::copy_file(std::string(VELDRA_TEST_DATA) + "/object-file-dragger-read-error.q3d", file);
    apptest::setEnvironmentGeometry(*running->document(), file, "Dragger");
    command(cmd::ModeEnvironment);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), sceneDraggersLeftOutMessage(file, "DragPointDragger"));
    EXPECT_EQ(messages.shown().back().icon, MsgIcon::Warning);
    EXPECT_EQ(running->view()->mode(), Mode::Environment);
    running->settledPicture("terrain-map-dragger-left-out");
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
    EXPECT_EQ(messages.shown().size(), 1u);
}

// A scene whose first showing takes a while shows the progress window: its title, a bar that
// moves up to its end, the main window taking no input meanwhile and answering again after it.
// (The program waits half a second before it shows the window; here the window is shown from the
// first step, so that a scene small enough for a test shows it too.)
TEST_F(StoredSceneWindowTest, ALongFirstShowingOfTheSceneShowsTheProgressWindow)
{
    open(samplePath());
    command(cmd::ModeEnvironment);
    SoSeparator* roads = gridsOfRoads(48);
    roads->ref();
    model().setScene(roads, false);
    roads->unref();
    const std::string big = environment.file("many-roads.qel");
    save(big);
    command(cmd::ModeVehicle);
    ASSERT_TRUE(running->document()->openDocumentFile(big));
    ASSERT_TRUE(model().sceneIsPending());

    struct Seen {
        std::string title;
        int delay = -1;
        std::vector<int> steps;
        bool frameTookInput = true;
        bool pictured = false;
    } seen;
    CMainFrame* frame = running->frame();
    class Watched : public WorkProgress {
    public:
        Watched(Seen& seen, CMainFrame* frame) : seen_(seen), frame_(frame) {}
        void begin(const std::string& title, int high, int showAfterMs) override
        {
            seen_.title = title;
            seen_.delay = showAfterMs;
            window_.begin(title, high, 0);
        }
        void update(int position) override
        {
            window_.update(position);
            seen_.steps.push_back(position);
            if (position >= 40 && !seen_.pictured) {
                seen_.pictured = true;
                seen_.frameTookInput = frame_->isEnabled();
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QString::fromStdString(apptest::screenshotPath("stored-scene-progress")));
            }
        }

    private:
        Seen& seen_;
        CMainFrame* frame_;
        WorkProgressWindow window_;
    };
    setWorkProgressMaker([&] { return std::make_unique<Watched>(seen, frame); });
    command(cmd::ModeEnvironment);
    installWorkProgressWindows();

    EXPECT_FALSE(model().sceneIsPending());
    EXPECT_EQ(seen.title, "Reading the environment scene");
    EXPECT_EQ(seen.delay, 500);
    ASSERT_GE(seen.steps.size(), 4u);
    EXPECT_TRUE(std::is_sorted(seen.steps.begin(), seen.steps.end()));
    EXPECT_EQ(seen.steps.back(), 100);
    EXPECT_TRUE(seen.pictured);
    EXPECT_FALSE(seen.frameTookInput) << "the main window waits while the scene is read";
    EXPECT_TRUE(frame->isEnabled());
    running->view()->viewer()->viewAll();
    const QImage picture = running->settledPicture("stored-scene-many-roads");
    EXPECT_GT(share(picture, viewArea(), false), 0.02) << "the grey roads";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
