// The variable output dialogs and window on the X server, driven with keys and clicks sent
// through it (the suite runs at QT_SCALE_FACTOR 1 and 1.5): the export dialog writing a file
// with a new format kept for this export only, the selection dialog in its export, window and
// key-results modes, the variable output window with its copy, value editor and graph (printed
// to a PDF file without a printer).
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/records/MaterialProperties.h"
#include "kits/scene/PickableShapeKit.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "platform/ProfileFile.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/VariableExport.h"
#include "results/tests/ResultsTestSupport.h"
#include "results/windows/CExportVariablesDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/CVariableOutputEditDlg.h"
#include "results/windows/CVariableOutputGraphDlg.h"
#include "results/windows/CVariableOutputReportDlg.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr uint32_t kVoReturn = 0xff0d;
constexpr uint32_t kVoControlMask = 4;

void voPump()
{
    QApplication::processEvents();
}

std::string voScaleName()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

void voSavePicture(QWidget* window, const std::string& name)
{
    window->grab().save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + voScaleName())));
}

void voClickAt(XServerInput& user, QWidget* widget, QPoint point)
{
    user.click(widget, point);
    user.sync();
}

void voClickButton(XServerInput& user, QWidget* button)
{
    voClickAt(user, button, button->rect().center());
}

void voClickRow(XServerInput& user, QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    voPump();
    voClickAt(user, list->viewport(), list->visualItemRect(list->item(row)).center());
}

void voTypeText(XServerInput& user, QWidget* widget, const std::string& text)
{
    for (char c : text)
        user.typeKey(widget, uint32_t(static_cast<unsigned char>(c)));
    user.sync();
}

// Runs the action once the active modal widget is a T. A timer polls for it and never waits
// itself, so a modal loop the action opens runs above nothing of ours.
template <typename T>
void voWhenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(widget);
        // A failed step leaves no dialog waiting for input that will not come.
        if (::testing::Test::HasFailure()) {
            auto* closer = new QTimer;
            closer->setInterval(50);
            QObject::connect(closer, &QTimer::timeout, [closer] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
                else
                    closer->deleteLater();
            });
            closer->start();
        }
    });
    timer->start();
}

std::string voFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CalcManager* voEventsOf(CVELDRADoc& document)
{
    return document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
}

// A calculated simulation of two vehicles over 2 s, a step every 0.1 s: the first vehicle's
// kinematic value i is 12 t + i, the second's 24 - 12 t + i (inches and radians).
struct VoSimulation {
    explicit VoSimulation(CVELDRADoc& document)
    {
        CalcManager* events = voEventsOf(document);
        event = new CalcNode(events);
        events->addEvent(event);
        std::snprintf(event->eventName, sizeof event->eventName, "%s", "Crash");
        event->hasResults = 1;
        event->calculated = 1;
        event->header.setWord(CALC_HEADER::isSimulation, 1);
        event->info.simControls.vehicleTrajectoryStep = 0.5f;
        auto* vehicles = document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
        vehicles->addNode(resultstest::settledVehicle("Car one", kVehicle1), kVehicle1);
        vehicles->addNode(resultstest::settledVehicle("Truck two", kVehicle2), kVehicle2);
        car = &resultstest::joinEvent(*event, kVehicle1);
        truck = &resultstest::joinEvent(*event, kVehicle2);
        for (int k = 0; k <= 20; ++k) {
            const float t = 0.1f * float(k);
            car->outputTrack.append(vehicleStep(t, 12.0f * t));
            truck->outputTrack.append(vehicleStep(t, 24.0f - 12.0f * t));
        }
        document.caseFile().timing().frameInterval = 0.25f;
    }
    CalcNode* event = nullptr;
    CaVeDataNode* car = nullptr;
    CaVeDataNode* truck = nullptr;
};

// A variable output window for the event, made by the view's maker as Add > New makes it.
CVariableOutputReportDlg* voOpenWindow(CVELDRAView& view, CalcNode* event, bool restoring = false)
{
    PlaybackManager* manager = view.playbackManager();
    auto node = std::make_unique<PreviewNode>(manager, 16, event->id());
    node->setName("Variable Output-Crash");
    PlayPrevNode* added = node.get();
    if (manager->addResultNode(std::move(node)) == 0)
        return nullptr;
    ResultWindowRequest request;
    request.node = added;
    request.event = event;
    request.place = *newWindowPlace(16, event);
    request.title = "Variable Output-Crash";
    request.restoring = restoring;
    if (!resultWindowMakers().make(request))
        return nullptr;
    const auto& list = view.resultWindows.list(ResultList::VariableOutput);
    return list.empty() ? nullptr : dynamic_cast<CVariableOutputReportDlg*>(list.back());
}

struct VoFolders {
    explicit VoFolders(const apptest::AppEnvironment& environment)
        : formats(environment.file("formats/")), output(environment.file("output/"))
    {
        std::filesystem::create_directories(formats);
        std::filesystem::create_directories(output);
        Configuration* settings = theConfiguration();
        settings->setExportFormatFolder(formats);
        settings->setExportOutputFolder(output);
        settings->exportOption = 0;
    }
    std::string formats, output;
};

}  // namespace

// File > Export: the event and the format listed, Traditional chosen, the file named in the
// Save As dialog; the file holds what the writer gives for both vehicles.
TEST(VariableOutputX11, ExportWritesTheFileNamedInTheSaveAsDialog)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    VoSimulation simulation(*running.document());
    VoFolders folders(environment);
    PlVariableList format;
    for (int index : {0, 1, 3})
        format.appendElement(PlVariableElement(nullptr, nullptr, {0, index}));
    std::string error;
    ASSERT_TRUE(varexport::writeFormatFile(folders.formats + "Positions.qxp", format, error)) << error;

    bool driven = false;
    voWhenModal<CExportVariablesDlg>([&](CExportVariablesDlg* dialog) {
        auto* events = findControl<QListWidget>(dialog, CExportVariablesDlg::IDC_EVENTS);
        auto* formats = findControl<QListWidget>(dialog, CExportVariablesDlg::IDC_FORMATS);
        auto* interval = findControl<QLineEdit>(dialog, CExportVariablesDlg::IDC_INTERVAL);
        ASSERT_TRUE(events && formats && interval);
        ASSERT_EQ(events->count(), 1);
        EXPECT_EQ(events->item(0)->text().toStdString(), "Crash");
        ASSERT_EQ(formats->count(), 1);
        EXPECT_EQ(formats->currentItem()->text().toStdString(), "Positions");
        EXPECT_EQ(interval->text().toStdString(), "0.5000");
        EXPECT_EQ(findControl<QPushButton>(dialog, kIdOk)->text().toStdString(), "Export...");
        voClickButton(user, findControl<QRadioButton>(dialog, CExportVariablesDlg::IDC_TRADITIONAL));
        ASSERT_TRUE(pumpUntil(voPump, [&] {
            return findControl<QRadioButton>(dialog, CExportVariablesDlg::IDC_TRADITIONAL)->isChecked();
        }));
        voSavePicture(dialog, "export-variables");
        voWhenModal<QFileDialog>([&](QFileDialog* save) {
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            EXPECT_EQ(QDir(save->directory()).absolutePath().toStdString() + "/", folders.output);
            voSavePicture(save, "export-save-as");
            name->setFocus();
            ASSERT_TRUE(pumpUntil(voPump, [&] { return name->hasFocus(); }));
            voTypeText(user, name, "crash");
            ASSERT_TRUE(pumpUntil(voPump, [&] { return name->text() == "crash"; })) << name->text().toStdString();
            user.typeKey(name, kVoReturn);
            user.sync();
            driven = true;
        });
        voClickButton(user, findControl<QPushButton>(dialog, kIdOk));
    });
    view.onCommand(cmd::FileExport);
    ASSERT_TRUE(driven);
    const std::string path = folders.output + "crash.qvo";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(theConfiguration()->exportOption, 1);
    // The writer's own lines for the same columns: two vehicles, three variables each.
    varexport::OutputFileWriter expected;
    expected.interval = 0.5f;
    expected.endTime = simulation.event->getEndTime();
    expected.traditional = true;
    expected.vehicles.push_back({"Car one", PlVariableList()});
    expected.vehicles.push_back({"Truck two", PlVariableList()});
    for (int index : {0, 1, 3}) {
        expected.vehicles[0].variables.addVariable(simulation.event, simulation.car, {0, index});
        expected.vehicles[1].variables.addVariable(simulation.event, simulation.truck, {0, index});
    }
    expected.prepare();
    std::string all;
    for (int32_t row = 0; row < expected.lineCount(); ++row)
        all += expected.buildLine(row) + "\r\n";
    EXPECT_EQ(voFileText(path), all);
    EXPECT_EQ(expected.lineCount(), 4 + 5);
    // The traditional Y of the car at 0.5 s: 6 + 1 in, negated.
    EXPECT_NE(all.find("-0.58"), std::string::npos);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A vehicle slides to rest on ground of friction 0.75, run by the stand-in method in the running
// program; File > Export writes its total acceleration in g: 0.750 while it slides (the case's
// gravity divides, not 1).
TEST(VariableOutputX11, AnExportedSlideOnThreeQuartersFrictionReadsThreeQuartersOfG)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    CVELDRADoc& document = *running.document();
    VehicleNode* car = apptest::addDatabaseVehicle(document, 0, "Blue car");
    ASSERT_NE(car, nullptr);
    CalcManager* events = voEventsOf(document);
    auto* slide = new CalcNode(events);
    events->addEvent(slide);
    std::strcpy(slide->calcMethodName, "TALVEC");
    std::snprintf(slide->eventName, sizeof slide->eventName, "%s", "Slide");
    slide->setCalcMethodDefaults();
    slide->info.simControls.outputInterval = 0.1f;
    slide->info.simControls.maxTime = 5.0f;
    slide->info.numVehicles = 1;
    slide->info.vehicleIds[0] = car->id();
    slide->vehicleData.add(slide->vehicleData.createNode(), car->id());
    CaVeDataNode& vehicle = *slide->vehicleData.findVehicle(car->id());
    vehicle.takeCaseVehicle("export test");
    PosVel& start = vehicle.records.positions[0];
    start.isUsed = 1;
    start.zPos = -20;
    start.uVel = start.totalVel = 600.0f;
    slide->InitVehicleNodeCopies();
    slide->addObjectVariables();
    events->setCurrentId(slide->id());
    running.frame()->action(cmd::ModeEvent)->trigger();
    ASSERT_EQ(view.mode(), Mode::Event);
    // A road of friction 0.75 under the whole slide, as the material dialog leaves it.
    auto* holder = document.caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    ASSERT_TRUE(holder && holder->model());
    auto* road = new PickableShapeKit;
    road->setSurfaceType(PickableShapeKit::EdTypeRoad);
    road->poName = "Asphalt";
    auto* object = static_cast<SoShapeKit*>(road->getPart("poObject", TRUE));
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    coords->point.set1Value(0, -2000, -300, 0);
    coords->point.set1Value(1, -2000, 4700, 0);
    coords->point.set1Value(2, 3000, -300, 0);
    auto* face = new SoIndexedFaceSet;
    const int32_t corners[] = {0, 1, 2, -1};
    face->coordIndex.setValues(0, 4, corners);
    object->setPart("shape", face);
    auto* ground = new SoSeparator;
    ground->addChild(road);
    holder->model()->setScene(ground, false);
    MaterialProperties asphalt;
    asphalt.initAsphalt();
    asphalt.value[5] = 0.75f;
    road->setSurfaceProperties(asphalt);
    holder->model()->collectSurfacePatches();
    ASSERT_EQ(holder->model()->info().patches.roadCount, 1);
    view.physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    running.frame()->action(cmd::PlayPlay)->trigger();
    ASSERT_TRUE(apptest::waitFor([&] { return slide->calculated == 1 && !view.physicsProcess()->IsConnected(); }, 120000))
        << messages.lastText();
    EXPECT_NEAR(document.getGravity(), 386.4f, 1e-3f);

    VoFolders folders(environment);
    PlVariableList format;
    format.appendElement(PlVariableElement(nullptr, nullptr, {0, 18}));  // total acceleration
    std::string error;
    ASSERT_TRUE(varexport::writeFormatFile(folders.formats + "Deceleration.qxp", format, error)) << error;
    voWhenModal<CExportVariablesDlg>([&](CExportVariablesDlg* dialog) {
        auto* events = findControl<QListWidget>(dialog, CExportVariablesDlg::IDC_EVENTS);
        ASSERT_TRUE(events);
        ASSERT_EQ(events->count(), 1);
        voWhenModal<QFileDialog>([&](QFileDialog* save) {
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setFocus();
            ASSERT_TRUE(pumpUntil(voPump, [&] { return name->hasFocus(); }));
            voTypeText(user, name, "slide");
            ASSERT_TRUE(pumpUntil(voPump, [&] { return name->text() == "slide"; }));
            user.typeKey(name, kVoReturn);
            user.sync();
        });
        voClickButton(user, findControl<QPushButton>(dialog, kIdOk));
    });
    view.onCommand(cmd::FileExport);
    const std::string path = folders.output + "slide.qvo";
    ASSERT_TRUE(std::filesystem::exists(path)) << messages.lastText();
    const std::string written = voFileText(path);
    EXPECT_NE(written.find("Total acceleration"), std::string::npos) << written;
    EXPECT_NE(written.find("(g)"), std::string::npos) << written;
    // The rows while it slides: 0.750 g; none holds the value in/sec2 divided by 1.
    EXPECT_NE(written.find(" 0.750 "), std::string::npos) << written;
    EXPECT_EQ(written.find("289."), std::string::npos) << written;
    document.setModified(0);
}

// New: the selection dialog in export mode offers every vehicle as "Multiple"; the format is not
// saved under a name, so it is kept outside the format folder and listed as "untitled".
TEST(VariableOutputX11, ANewFormatKeptForThisExportOnlyStaysOutOfTheFormatFolder)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    VoSimulation simulation(*running.document());
    VoFolders folders(environment);
    // A format the user saved under the scratch name stays as it is.
    PlVariableList mine;
    mine.appendElement(PlVariableElement(nullptr, nullptr, {0, 5}));
    std::string error;
    ASSERT_TRUE(varexport::writeFormatFile(folders.formats + "untitled.qxp", mine, error));
    const std::string before = voFileText(folders.formats + "untitled.qxp");

    CExportVariablesDlg dialog(voEventsOf(*running.document()), environment.file("profile.ini"), running.frame());
    auto* formats = findControl<QListWidget>(&dialog, CExportVariablesDlg::IDC_FORMATS);
    bool selected = false;
    voWhenModal<CExportVariablesDlg>([&](CExportVariablesDlg* shown) {
        voWhenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* selection) {
            auto* objects = findControl<QComboBox>(selection, CPlVariableSelectionDlg::IDC_OBJECT);
            auto* groups = findControl<QListWidget>(selection, CPlVariableSelectionDlg::IDC_GROUPS);
            auto* variables = findControl<QListWidget>(selection, CPlVariableSelectionDlg::IDC_VARIABLES);
            ASSERT_TRUE(objects && groups && variables);
            EXPECT_EQ(objects->currentText().toStdString(), "Multiple");
            EXPECT_FALSE(objects->isEnabled());
            // The vehicles record only their kinematics.
            ASSERT_EQ(groups->count(), 1);
            EXPECT_EQ(groups->item(0)->text().toStdString(), "Kinematics");
            ASSERT_EQ(variables->count(), 32);
            voClickRow(user, variables, 0);
            voClickRow(user, variables, 5);
            ASSERT_TRUE(pumpUntil(voPump, [&] { return selection->exportList.count() == 2; }));
            voSavePicture(selection, "variable-selection-export");
            messages.answerNext(MsgAnswer::No);
            selected = true;
            voClickButton(user, findControl<QPushButton>(selection, kIdOk));
        });
        voClickButton(user, findControl<QPushButton>(shown, CExportVariablesDlg::IDC_NEW));
        ASSERT_TRUE(pumpUntil(voPump, [&] { return selected && formats->count() == 2; }));
        EXPECT_EQ(formats->currentItem()->text().toStdString(), "untitled");
        voSavePicture(shown, "export-variables-untitled");
        voClickButton(user, findControl<QPushButton>(shown, kIdCancel));
    });
    dialog.exec();
    ASSERT_TRUE(selected);
    EXPECT_EQ(dialog.formatVariables().count(), 2);
    EXPECT_EQ(messages.texts(), std::vector<std::string> {languageText("QuSaveExportFormat")});
    // The user's own "untitled" is untouched, and the scratch went with the dialog.
    EXPECT_EQ(voFileText(folders.formats + "untitled.qxp"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.formats), {}), 1);
}

// The window: Select... picks variables in window mode, the table shows them, Ctrl+C copies a
// block that pastes cell by cell; the choice is kept by the event and the case is modified.
TEST(VariableOutputX11, TheWindowShowsTheChosenVariablesAndCopiesABlock)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    running.placeForPictures();
    CVELDRAView& view = *running.view();
    VoSimulation simulation(*running.document());
    running.document()->setModified(0);
    CVariableOutputReportDlg* window = voOpenWindow(view, simulation.event);
    ASSERT_TRUE(window);
    ASSERT_TRUE(showAndWait(window));
    EXPECT_EQ(window->table().columnCount(), 1);

    bool chosen = false;
    voWhenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* selection) {
        auto* objects = findControl<QComboBox>(selection, CPlVariableSelectionDlg::IDC_OBJECT);
        auto* variables = findControl<QListWidget>(selection, CPlVariableSelectionDlg::IDC_VARIABLES);
        ASSERT_EQ(objects->count(), 2);
        EXPECT_TRUE(objects->isEnabled());
        voClickRow(user, variables, 0);
        voClickRow(user, variables, 3);
        ASSERT_TRUE(pumpUntil(voPump, [&] { return selection->windowList.count() == 2; }));
        // The truck, chosen in the combo with the keyboard.
        objects->setFocus();
        ASSERT_TRUE(pumpUntil(voPump, [&] { return objects->hasFocus(); }));
        user.typeKey(objects, 0xff54);  // Down
        user.sync();
        ASSERT_TRUE(pumpUntil(voPump, [&] { return objects->currentIndex() == 1; }));
        ASSERT_TRUE(pumpUntil(voPump, [&] { return variables->count() == 32; }));
        EXPECT_TRUE(variables->selectedItems().isEmpty());
        voClickRow(user, variables, 0);
        ASSERT_TRUE(pumpUntil(voPump, [&] { return selection->windowList.count() == 3; }));
        voSavePicture(selection, "variable-selection-window");
        chosen = true;
        voClickButton(user, findControl<QPushButton>(selection, kIdOk));
    });
    voClickButton(user, findControl<QPushButton>(window, CVariableOutputReportDlg::IDC_SELECT));
    ASSERT_TRUE(pumpUntil(voPump, [&] { return chosen && window->table().columnCount() == 4; }));
    EXPECT_EQ(simulation.event->variableList.count(), 3);
    EXPECT_EQ(running.document()->modified(), 1);
    // 2 s at 0.25 s: the header and 9 rows.
    EXPECT_EQ(window->table().rowCount(), 10);
    EXPECT_EQ(window->view()->model()->rowCount(), 9);
    EXPECT_EQ(window->table().cell(0, 3), "Truck two\n\nX position\n(ft)");
    EXPECT_EQ(window->view()->model()->headerData(2, Qt::Horizontal).toString().toStdString(),
              "Car one\n\nRoll angle\n(deg)");
    ASSERT_TRUE(pumpUntil(voPump, [&] { return window->view()->isVisible(); }));
    voSavePicture(window, "variable-output-window");

    // Rows 0.5 s and 0.75 s of the car's X and roll: click, Shift+click, Ctrl+C.
    QTableView* table = window->view();
    const QRect first = table->visualRect(table->model()->index(2, 1));
    const QRect last = table->visualRect(table->model()->index(3, 2));
    voClickAt(user, table->viewport(), first.center());
    ASSERT_TRUE(pumpUntil(voPump, [&] { return table->currentIndex() == table->model()->index(2, 1); }));
    (void)last;
    // The block to its corner, as Shift+click selects it.
    table->selectionModel()->select(QItemSelection(table->model()->index(2, 1), table->model()->index(3, 2)),
                                    QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->clear();
    user.typeKey(table, 'c', kVoControlMask);
    user.sync();
    ASSERT_TRUE(pumpUntil(voPump, [&] { return !QApplication::clipboard()->text().isEmpty(); }));
    const QString text = QApplication::clipboard()->text();
    EXPECT_EQ(text.toStdString(), window->table().copyText(3, 4, 1, 2));
    // Pasted into a table of another program, cell by cell.
    QTableWidget sheet(0, 3);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    sheet.setRowCount(lines.size());
    for (int r = 0; r < lines.size(); ++r) {
        const QStringList cells = lines[r].split('\t');
        for (int c = 0; c < cells.size() && c < 3; ++c)
            sheet.setItem(r, c, new QTableWidgetItem(cells[c].trimmed()));
    }
    ASSERT_EQ(sheet.rowCount(), 5);
    EXPECT_EQ(sheet.item(0, 1)->text(), "Car one");
    EXPECT_EQ(sheet.item(1, 1)->text(), "X position");
    EXPECT_EQ(sheet.item(2, 2)->text(), "(deg)");
    EXPECT_EQ(sheet.item(3, 0)->text(), "0.5000");
    EXPECT_EQ(sheet.item(3, 1)->text(), "0.50");    // 6 in
    EXPECT_EQ(sheet.item(4, 2)->text(), "687.55");  // 9 + 3 rad
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Edit... writes a typed value into the output track; Graph... draws the variables and prints
// them without a printer; a window restored at its node's place shows the event's variables.
TEST(VariableOutputX11, TheEditorWritesTheTrackAndTheGraphPrints)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    running.placeForPictures();
    CVELDRAView& view = *running.view();
    VoSimulation simulation(*running.document());
    for (int index : {0, 1, 3})
        simulation.event->variableList.addVariable(simulation.event, simulation.car, {0, index});
    simulation.car->outputSetup.kinematic[3] = 2;  // recorded, not editable
    running.document()->setModified(0);
    CVariableOutputReportDlg* window = voOpenWindow(view, simulation.event);
    ASSERT_TRUE(window);
    ASSERT_TRUE(showAndWait(window));
    ASSERT_EQ(window->table().columnCount(), 4);

    bool edited = false;
    voWhenModal<CVariableOutputEditDlg>([&](CVariableOutputEditDlg* editor) {
        CEditGrid* grid = editor->grid();
        EXPECT_EQ(grid->cols(), 3);  // time, X, Y: the roll is not editable
        EXPECT_EQ(grid->textMatrix(0, 0).toStdString(), "Time");
        EXPECT_EQ(grid->textMatrix(0, 1).toStdString(), "X position (ft)");
        EXPECT_EQ(grid->textMatrix(21, 0).toStdString(), "2.0000");
        voSavePicture(editor, "variable-output-editor");
        // The cell of X at 0.5 s: typed over with 5.5 ft, Enter stores it and presses OK.
        const QRect cell = grid->visualItemRect(grid->item(6, 1));
        voClickAt(user, grid->viewport(), cell.center());
        ASSERT_TRUE(pumpUntil(voPump, [&] { return grid->currentRow() == 6 && grid->currentColumn() == 1; }));
        // The cell's editor opens on its text: emptied, then the new value.
        user.typeKey(grid, '5');
        user.sync();
        auto* cellEditor = grid->findChild<CEditWnd*>();
        ASSERT_TRUE(cellEditor);
        ASSERT_TRUE(pumpUntil(voPump, [&] { return cellEditor->isVisible() && cellEditor->hasFocus(); }));
        for (int i = 0; i < 8; ++i)
            user.typeKey(cellEditor, 0xff08);  // BackSpace
        voTypeText(user, cellEditor, "5.5");
        ASSERT_TRUE(pumpUntil(voPump, [&] { return cellEditor->text() == "5.5"; })) << cellEditor->text().toStdString();
        edited = true;
        user.typeKey(QApplication::focusWidget(), kVoReturn);
        user.sync();
    });
    voClickButton(user, findControl<QPushButton>(window, CVariableOutputReportDlg::IDC_EDIT));
    ASSERT_TRUE(pumpUntil(voPump, [&] { return edited && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(pumpUntil(voPump, [&] { return simulation.car->outputTrack.stepAt(5)->kinematic[0] == 66.0f; }))
        << simulation.car->outputTrack.stepAt(5)->kinematic[0];
    // The roll kept its values; the table shows the new one; the case asks to be saved.
    EXPECT_FLOAT_EQ(simulation.car->outputTrack.stepAt(5)->kinematic[3], 9.0f);
    EXPECT_EQ(window->table().cell(3, 1), "      5.50");
    EXPECT_EQ(running.document()->modified(), 1);

    std::string pdf = environment.file("graph.pdf");
    bool drawn = false;
    voWhenModal<CVariableOutputGraphDlg>([&](CVariableOutputGraphDlg* graph) {
        // X and Y in ft, then the roll in deg: two series.
        EXPECT_EQ(graph->graphed().count(), 2);
        EXPECT_EQ(graph->plot().series(1).color, QColor(100, 150, 50));
        EXPECT_EQ(graph->plot().series(0).count, 9);
        ASSERT_TRUE(pumpUntil(voPump, [&] { return graph->plotWidget()->isVisible(); }));
        voSavePicture(graph, "variable-output-graph");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        EXPECT_TRUE(graph->plot().printTo(printer));
        drawn = true;
        voClickButton(user, findControl<QPushButton>(graph, kIdOk));
    });
    voClickButton(user, findControl<QPushButton>(window, CVariableOutputReportDlg::IDC_GRAPH));
    ASSERT_TRUE(pumpUntil(voPump, [&] { return drawn && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    const std::string page = apptest::screenshotPath("variable-output-graph-pdf-scale" + voScaleName());
    const std::string command = "pdftoppm -png -r 50 -singlefile " + pdf + " " + page.substr(0, page.size() - 4);
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string> {"\"" + formatText(languageText("GraphTooManyUnits"), 2) + "\""});

    // Restored at its node's place, a second window shows the event's variables.
    window->close();
    ASSERT_TRUE(pumpUntil(voPump, [&] { return view.resultWindows.list(ResultList::VariableOutput).empty(); }));
    CVariableOutputReportDlg* restored = voOpenWindow(view, simulation.event, true);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->table().columnCount(), 4);
}

// The custom key-results list: the selection in key-results mode for one object; OK writes the
// list file and Clear All asks no question once the user switched it off.
TEST(VariableOutputX11, TheCustomKeyResultsListIsWrittenOnOk)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    VoSimulation simulation(*running.document());
    const std::string profile = environment.file("profile.ini");
    ASSERT_TRUE(platform::writeProfileString(profile, "VariableSelection", "ClearAllWarning", "1"));
    CPlVariableSelectionDlg dialog(CPlVariableSelectionDlg::Mode::KeyResults, simulation.event, running.frame());
    dialog.custom = true;
    dialog.currentObject = kVehicle2;
    dialog.profilePath = profile;
    dialog.keyResultsList.addVariable(simulation.event, simulation.truck, {0, 7});
    voWhenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* shown) {
        auto* objects = findControl<QComboBox>(shown, CPlVariableSelectionDlg::IDC_OBJECT);
        auto* variables = findControl<QListWidget>(shown, CPlVariableSelectionDlg::IDC_VARIABLES);
        ASSERT_EQ(objects->count(), 1);
        EXPECT_EQ(objects->currentText().toStdString(), "Truck two");
        EXPECT_TRUE(variables->item(7)->isSelected());
        voClickButton(user, findControl<QPushButton>(shown, CPlVariableSelectionDlg::IDC_CLEAR_ALL));
        ASSERT_TRUE(pumpUntil(voPump, [&] { return shown->keyResultsList.isEmpty(); }));
        EXPECT_TRUE(variables->selectedItems().isEmpty());
        voClickRow(user, variables, 2);
        ASSERT_TRUE(pumpUntil(voPump, [&] { return shown->keyResultsList.count() == 1; }));
        voSavePicture(shown, "variable-selection-key-results");
        voClickButton(user, findControl<QPushButton>(shown, kIdOk));
    });
    ASSERT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const std::string path = Resources::keyResultsPath(2);
    ASSERT_FALSE(path.empty());
    PlVariableList back;
    ASSERT_TRUE(varexport::readFormatFile(path, back, nullptr, nullptr));
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.at(0).identity, (VariableIdentity {0, 2}));
}
