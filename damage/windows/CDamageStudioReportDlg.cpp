/*
 * Shows the damage-studio record of one vehicle of an event at a time: a 3-D view of its layers
 * with controls for use, transparency, photo view and file. Handlers write what the user changes
 * straight into that record, then update the scene and mark the case modified. position_ chooses
 * the vehicle, and currentRecord() turns it into the record, or null, that the methods here start
 * from. A change of vehicle saves the camera, moves position_, rebuilds the scene and then fills
 * the controls, in that order. While the controls are being filled, filling_ keeps their signals
 * from being taken as user input.
 */
#include "damage/windows/CDamageStudioReportDlg.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcNode.h"
#include "damage/DSPlVarListMgr.h"
#include "damage/DamageProfilesRules.h"
#include "damage/DamageStudioProfiles.h"
#include "damage/DamageStudioRules.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "damage/windows/CDamageStudioOptionsDlg.h"
#include "damage/windows/DamageWindowDisplay.h"
#include "foundation/Configuration.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/SceneValidation.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/display/AnnotationKit.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"
#include "results/PlayPrevNode.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultWindowMakers.h"
#include "results/windows/AddedResultWindows.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"

#include <Inventor/Qt/viewers/SoQtFullViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPolygonOffset.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

using namespace damagestudio;

// Slider steps for a transparency of 1, so that 0.25 stands at position 25. The slider's range and
// both conversions use it and must agree.
constexpr int kSliderScale = 100;

// Language text for the key. A lookup that gives nothing, or gives back the key itself, counts as
// missing and the plain text is used instead.
std::string textOf(const char* key, const char* plain)
{
    const std::string text = languageText(key);
    return text.empty() || text == key ? plain : text;
}

QString labelOf(const char* key, const char* plain)
{
    return qtText(textOf(key, plain) + " :");
}

// stat follows symbolic links, so a link to a regular file passes, while a directory, a pipe or a
// name that does not exist fails.
bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// One chooser shared by all these windows, made on the first call, so it can be set before a
// window exists. It starts empty, and openFile then uses the Qt dialog.
CDamageStudioReportDlg::FileChooser& fileChooser()
{
    static CDamageStudioReportDlg::FileChooser chooser;
    return chooser;
}

// The size of the viewer's drawing area, asked of the frame each time.
class StudioDrawingArea : public AnnotationViewer {
public:
    explicit StudioDrawingArea(const ReportSceneFrame* frame) : frame_(frame) {}
    SbVec2s drawingAreaSize() const override
    {
        const SoQtFullViewer* viewer = frame_->viewer();
        // One pixel by one while there is no viewer, so that the size is never zero for whoever
        // divides by it.
        return viewer ? viewer->getViewportRegion().getViewportSizePixels() : SbVec2s(1, 1);
    }

private:
    // Borrowed: the window that makes this object also holds the frame.
    const ReportSceneFrame* frame_;
};

// The position in this array is the view number: it becomes the index in the view list, is stored
// in the record and picks the camera set. A change of order would give stored photos and cameras
// to other views. The key is also the fallback text.
const char* const kViewKeys[kPhotoViews] = {"Front", "Right", "Back", "Left", "Top", "Bottom", "Oblique"};

struct LayerItem {
    int layer;
    const char* key;
    const char* plain;
};
// showRecord indexes this table with the layer number and does not search the layer field, so the
// rows must stay in the order of the layer constants.
const LayerItem kLayerItems[] = {
    {Simulated, "DamageStudioGeomSimDamage", "Simulated Damage"},
    {Undamaged, "DamageStudioGeomUndamaged", "Undamaged"},
    {LoadedModel, "DamageStudioGeometerFromFile", "Geometry from File"},
    {Photo, "DamageStudioGeomPhoto", "Photo"},
    {Dimensions, "DamageStudioDamageDimensions", "Damage Dimensions"},
};

}  // namespace

// Applies to all windows of this class, open ones included. An empty function brings the Qt dialog
// back.
void CDamageStudioReportDlg::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// The controls come first because they create frame_, which everything after them uses. The scene
// graph, the variable list and the collision tables must then be ready before refresh() fills the
// window, and the time sensor is attached last, when there is a scene for it to act on.
CDamageStudioReportDlg::CDamageStudioReportDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event,
                                               ResultWindowPlace place, const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    buildControls();

    if (const Configuration* settings = theConfiguration())
        frame_->viewer()->setHeadlight(settings->headlightOn ? TRUE : FALSE);
    // The clipping planes stay those of the camera; with auto clipping the viewer would set them
    // again from the size of the scene.
    frame_->viewer()->setAutoClipping(FALSE);
    frame_->viewer()->setTransparencyType(damageprofiles::kTransparencyType);
    selectionRoot_ = new SoSelection;
    // Inventor nodes start with a count of zero, and a passing ref and unref would delete them.
    // The window holds this reference until its destructor.
    selectionRoot_->ref();
    cameraKit_ = new CameraKit;
    // The camera must be the first child, since Inventor applies it to the nodes traversed after
    // it.
    selectionRoot_->addChild(cameraKit_);
    // The variable box's place (child 1).
    variableGroup_ = new SoGroup;
    // Placed ahead of the complexity and light model nodes, so these do not act on the box.
    selectionRoot_->addChild(variableGroup_);
    selectionRoot_->addChild(node.complexity());
    selectionRoot_->addChild(node.lightModel());
    sceneKit_ = new SceneKit;
    // The window's own reference beside the one the root holds as parent; the destructor gives
    // back both.
    sceneKit_->ref();
    selectionRoot_->addChild(sceneKit_);
    node.setViewer(frame_);
    boxArea_ = std::make_unique<StudioDrawingArea>(frame_);
    // The event's output variables, in the catalogue the method's results call for.
    variables_ = std::make_unique<DSPlVarListMgr>();
    if (event) {
        variables_->bind(event);
        // The mode is 1 for a simulation event and 0 for others. It is set after bind and before
        // store, so that what is stored has it.
        variables_->listMode = event->header.word(CALC_HEADER::isSimulation) != 0 ? 1 : 0;
        variables_->store();
    }
    frame_->setScene(selectionRoot_);
    // A turn of the view by the user is kept at once in the set-up the layer works with.
    frame_->viewer()->addFinishCallback(&CDamageStudioReportDlg::viewTurned, this);

    // Impulses that came with the run are the simulated layer's tables; a record that holds
    // them already (read with the case) keeps what it holds.
    if (event && !event->damageStudio() && event->collisionSlots())
        event->ensureDamageStudioData();
    takeCollisionTables(false);
    if (event)
        host.ensureEventAnimator(*event);
    refresh();
    const QFontMetrics metrics(font());
    // The size is counted in the window's font, 150 average characters by 34 lines, so it grows
    // with larger text.
    openWindow(restoring, QSize(metrics.averageCharWidth() * 150, metrics.height() * 34));
    // The simulated damage's profile follows the playback time.
    if (SoField* time = SoDB::getGlobalField("time")) {
        timeSensor_ = new SoFieldSensor(&CDamageStudioReportDlg::timeChanged, this);
        timeSensor_->attach(time);
    }
    // Without damage-studio data there is nothing to show: the window goes at once.
    if (!currentRecord())
        QTimer::singleShot(0, this, [this] { close(); });
}

// Inventor takes a plain function and a data pointer, so the window comes in as void*. The
// destructor must remove the callback with the same pair, or the viewer could call a window that
// is gone.
void CDamageStudioReportDlg::viewTurned(void* window, SoQtViewer*)
{
    auto* self = static_cast<CDamageStudioReportDlg*>(window);
    if (!self->currentRecord())
        return;
    self->storeCurrentCamera();
    self->host().markCaseModified();
}

// Everything that can call back into the window or points to its members is cut off first; the
// scene is then taken from the viewer before its nodes are released.
CDamageStudioReportDlg::~CDamageStudioReportDlg()
{
    // The box holds pointers to boxArea_ and variables_, which are destroyed after this body, so
    // it is detached from them here.
    releaseVariableBox();
    delete timeSensor_;
    frame_->viewer()->removeFinishCallback(&CDamageStudioReportDlg::viewTurned, this);
    // The node is left alone once the window has left it, and also when its viewer is by now
    // another frame.
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    frame_->setScene(nullptr);
    // The layers go before the kits whose parts the dimension body drew.
    sceneKit_->clear();
    // Owned by sceneKit_ as a child, so the clear above has ended its hold and the pointer must
    // not be used again.
    studio_ = nullptr;
    selectionRoot_->unref();
    sceneKit_->unref();
    // Either kit may never have been made, hence the null test.
    for (VehicleKit* kit : {replacedKit_, dimensionKit_})
        if (kit)
            kit->unref();
}

// Creates and places the widgets, then connects them at the end, when every control the handlers
// read exists and setting them up can no longer trigger a handler. Parents own the widgets, so
// nothing is deleted by hand.
void CDamageStudioReportDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(labelOf("VehicleName", "Vehicle Name"), this));
    vehicleName_ = new QLineEdit(this);
    vehicleName_->setReadOnly(true);
    setControlId(vehicleName_, IDC_VEHICLE_NAME);
    top->addWidget(vehicleName_, 1);
    next_ = new QPushButton(qtText(textOf("DamageStudioNextVeh", "Next")), this);
    setControlId(next_, IDC_NEXT);
    previous_ = new QPushButton(qtText(textOf("DamageStudioPrevVeh", "Prev")), this);
    setControlId(previous_, IDC_PREV);
    top->addWidget(next_);
    top->addWidget(previous_);
    layout->addLayout(top);

    auto* viewer = new QGroupBox(qtText(textOf("DamageStudioViewerGrp", "Viewer")), this);
    auto* grid = new QGridLayout(viewer);
    grid->addWidget(new QLabel(labelOf("DamageStudioDamageLbl", "Damage"), viewer), 0, 0);
    layerCombo_ = new QComboBox(viewer);
    setControlId(layerCombo_, IDC_DAMAGE);
    grid->addWidget(layerCombo_, 0, 1);
    inUse_ = new QCheckBox(qtText(textOf("DamageStudioViewInUseLbl", "In Use")), viewer);
    setControlId(inUse_, IDC_IN_USE);
    grid->addWidget(inUse_, 0, 2);
    auto* transLabel = new QLabel(labelOf("DamageStudioTransparLbl", "Trans"), viewer);
    grid->addWidget(transLabel, 0, 3);
    transSlider_ = new QSlider(Qt::Horizontal, viewer);
    transSlider_->setRange(0, kSliderScale);
    transSlider_->setPageStep(10);
    setControlId(transSlider_, IDC_TRANSPARENCY_SLIDER);
    grid->addWidget(transSlider_, 0, 4);
    transEdit_ = new QLineEdit(viewer);
    transEdit_->setMaximumWidth(fontMetrics().averageCharWidth() * 8);
    setControlId(transEdit_, IDC_TRANSPARENCY);
    grid->addWidget(transEdit_, 0, 5);
    // The caption names the edit and its slider (the Damage caption of the row is the list's).
    transLabel->setBuddy(transEdit_);
    grid->addWidget(new QLabel(labelOf("DamageStudioPhotoViewLbl", "View"), viewer), 1, 0);
    viewCombo_ = new QComboBox(viewer);
    // Added in the order of the view numbers, so the list's index can be used as the view without
    // a lookup.
    for (const char* key : kViewKeys)
        viewCombo_->addItem(qtText(textOf(key, key)));
    setControlId(viewCombo_, IDC_VIEW);
    grid->addWidget(viewCombo_, 1, 1);
    // The photo's information texts are kept with the case; the button has nothing to show yet.
    info_ = new QPushButton(qtText(textOf("DamageStudioPhotoInfoButn", "Info...")), viewer);
    setControlId(info_, IDC_INFO);
    grid->addWidget(info_, 1, 2);
    grid->addWidget(new QLabel(labelOf("DamageStudioFilenameLbl", "Filename"), viewer), 2, 0);
    fileEdit_ = new QLineEdit(viewer);
    fileEdit_->setReadOnly(true);
    setControlId(fileEdit_, IDC_FILENAME);
    grid->addWidget(fileEdit_, 2, 1, 1, 3);
    new_ = new QPushButton(qtText(textOf("NewButn", "New")), viewer);
    setControlId(new_, IDC_NEW);
    grid->addWidget(new_, 2, 4);
    open_ = new QPushButton(qtText(textOf("OpenButn", "Open...")), viewer);
    setControlId(open_, IDC_OPEN);
    grid->addWidget(open_, 2, 5);
    grid->setColumnStretch(4, 1);
    layout->addWidget(viewer);

    frame_ = new ReportSceneFrame(this);
    setControlId(frame_, IDC_SCENE_AREA);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame_, 1);
    // The profile's controls beside the 3-D area, scrolled when the window is low.
    auto* profileArea = new QScrollArea(this);
    profileArea->setWidget(buildProfileControls());
    profileArea->setWidgetResizable(true);
    profileArea->setFrameShape(QFrame::NoFrame);
    profileArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so the area must be wide enough for the controls and the
    // vertical bar together; otherwise the bar would cover their right edge when the window is
    // low.
    profileArea->setMinimumWidth(profileArea->widget()->minimumSizeHint().width() +
                                 profileArea->verticalScrollBar()->sizeHint().width());
    middle->addWidget(profileArea);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    apply_ = new QPushButton(qtText(textOf("ApplyButn", "Apply")), this);
    setControlId(apply_, IDC_APPLY);
    clear_ = new QPushButton(qtText(textOf("DamageStudioClrButton", "Clear")), this);
    setControlId(clear_, IDC_CLEAR);
    reset_ = new QPushButton(qtText(textOf("ResetButn", "Reset")), this);
    setControlId(reset_, IDC_RESET);
    options_ = new QPushButton(qtText(textOf("OptionsButn", "Options ...")), this);
    setControlId(options_, IDC_OPTIONS);
    bottom->addWidget(apply_);
    bottom->addWidget(clear_);
    bottom->addWidget(reset_);
    bottom->addStretch(1);
    bottom->addWidget(options_);
    layout->addLayout(bottom);
    // An auto-default button in a dialog is clicked by Enter, so finishing a number in an edit
    // with that key could also step to another vehicle or open a file.
    for (QPushButton* b : {next_, previous_, info_, new_, open_, apply_, clear_, reset_, options_})
        b->setAutoDefault(false);

    connect(next_, &QPushButton::clicked, this, [this] { stepVehicle(1); });
    connect(previous_, &QPushButton::clicked, this, [this] { stepVehicle(-1); });
    // activated comes from a choice by the user and not from setCurrentIndex, so showRecord can
    // refill the list freely. The layer is read from the item's data because the list may offer
    // just some of the layers, and then index and layer number differ.
    connect(layerCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        changeLayer(layerCombo_->itemData(index).toInt());
    });
    // toggled and valueChanged, unlike activated, are also sent when the program sets the control.
    // The handlers of this box and the slider therefore return while filling_ is set.
    connect(inUse_, &QCheckBox::toggled, this, [this](bool on) { setInUse(on); });
    connect(transSlider_, &QSlider::valueChanged, this, [this](int position) { setTransparencyFromSlider(position); });
    connect(transEdit_, &QLineEdit::editingFinished, this, [this] { setTransparencyFromEdit(); });
    connect(viewCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int view) { changePhotoView(view); });
    connect(new_, &QPushButton::clicked, this, [this] { setFileName(std::string()); });
    connect(open_, &QPushButton::clicked, this, [this] { openFile(); });
    connect(options_, &QPushButton::clicked, this, [this] { openOptions(); });
    // Apply takes the typed values: the profile's, then the scene and controls again.
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });
}

// Number of positions that may be used as an index, 0 without an event or its damage-studio data.
// Other methods test their positions against it and not against the event's own count.
int CDamageStudioReportDlg::vehicleCount() const
{
    CalcNode* shown = event();
    if (!shown || !shown->damageStudio())
        return 0;
    // Limited by both the vehicle id table and the record block, since a position indexes the two
    // of them.
    return std::clamp(shown->getNumVehicles(), 0, int(std::min<int>(CALC_INFO::kMaxVehicles, DamageStudioBlock::kRecords)));
}

// Also true for a position out of range or a vehicle without data, so stepping passes over
// whatever cannot be shown as well as over real barriers.
bool CDamageStudioReportDlg::isBarrier(int position) const
{
    CalcNode* shown = event();
    if (!shown || position < 0 || position >= vehicleCount())
        return true;
    CaVeDataNode* data = shown->vehicleData.findVehicle(shown->info.vehicleIds[position]);
    if (!data)
        return true;
    const int type = data->getVehicleNode().info.description.Type;
    return type == 7 || type == 8;
}

// The pointer leads into the event's own block: a write through it changes the case data directly.
// It is null without an event, without damage-studio data or with position_ at -1, so callers must
// test it. It depends on position_, so fetch it again after a step.
DamageStudioRecord* CDamageStudioReportDlg::currentRecord() const
{
    CalcNode* shown = event();
    if (!shown || !shown->damageStudio() || position_ < 0 || position_ >= vehicleCount())
        return nullptr;
    return &shown->damageStudio()->record(position_);
}

// Copies the event's collision tables into the simulated layer of each vehicle's record. With all
// set, every table is replaced; otherwise a record that already has collisions keeps them, so a
// count of 3 stays and a count of 0 is filled.
void CDamageStudioReportDlg::takeCollisionTables(bool all)
{
    CalcNode* shown = event();
    auto* tables = shown ? shown->collisionSlots() : nullptr;
    if (!tables || !shown->damageStudio())
        return;
    for (int p = 0; p < vehicleCount(); ++p) {
        RPT_COLLISION_VEH& simulated = shown->damageStudio()->record(p).collisionSets[Simulated].collisions;
        if (all || simulated.numCollisions == 0)
            simulated = (*tables)[size_t(p)];
    }
    // What was cached belongs to the tables as they were before the copy.
    simulatedImpulses_.clearCache();
}

// Brings the window in line with the event from the start: collision tables if a reload was asked
// for, scene graph, display options, a valid position, then scene and controls. The position is
// settled before the last two because both read the record through it.
void CDamageStudioReportDlg::refresh()
{
    CalcNode* shown = event();
    if (reload_) {
        takeCollisionTables(true);
        reload_ = false;
    }
    if (shown)
        shown->buildSceneGraph();
    applyDisplayOptions();
    // The first vehicle that is no barrier, or the one shown when it still is one.
    const int count = vehicleCount();
    auto barrier = [this](int p) { return isBarrier(p); };
    // A step of 0 keeps the present vehicle if it can be shown. On the first call position_ is -1
    // and the search begins at 0; with no vehicles it becomes -1, which makes currentRecord()
    // null.
    position_ = count > 0 ? steppedVehicle(position_ < 0 ? 0 : position_, 0, count, barrier) : -1;
    // When all the vehicles are barriers the first is still shown, so that there is a record to
    // work with.
    if (position_ < 0 && count > 0)
        position_ = 0;
    markAllDirty();
    rebuildStudioScene();
    showRecord();
}

// Just notes the request; the tables are replaced at the next refresh(), which also resets the
// flag.
void CDamageStudioReportDlg::reloadDamageStudio()
{
    reload_ = true;
}

// Moves to another vehicle, forward with 1 and back with -1, passing over barriers.
void CDamageStudioReportDlg::stepVehicle(int step)
{
    const int count = vehicleCount();
    auto barrier = [this](int p) { return isBarrier(p); };
    if (!navigationEnabled(count, barrier))
        return;
    // Must come before position_ changes, because the camera is written to the record that
    // position_ names; afterwards this view would overwrite the next vehicle's.
    storeCurrentCamera();
    const int stepped = steppedVehicle(position_, step, count, barrier);
    if (stepped < 0)
        return;
    position_ = stepped;
    // The simulated damage's profile is chosen by the time again.
    if (DamageStudioRecord* record = currentRecord()) {
        damagestudio::setLayerProfile(*record, Simulated, -1);
        measureSimulatedProfile();
    }
    markAllDirty();
    rebuildStudioScene();
    showRecord();
}

// Called before a new box is made and when the window ends. The box leaves the scene first, then
// loses its sources, and last gives up the reference taken in rebuildStudioScene. Calling it with
// no box is harmless.
void CDamageStudioReportDlg::releaseVariableBox()
{
    variableGroup_->removeAllChildren();
    if (!variableBox_)
        return;
    // A path kept elsewhere may hold the box a while longer: it reads nothing of the window.
    variableBox_->setVariableSource(nullptr, nullptr, 0, nullptr, nullptr, -1);
    variableBox_->unref();
    variableBox_ = nullptr;
}

// The dialog works on the window's own variable list, so after it is accepted the whole scene is
// built again, which also makes a new variable box from the changed list. After a cancel nothing
// is rebuilt or marked.
void CDamageStudioReportDlg::openOptions()
{
    CalcNode* shown = event();
    if (!shown || !currentRecord())
        return;
    CDamageStudioOptionsDlg dialog(*variables_, shown, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    host().markCaseModified();
    // The rebuild sets the camera from the record, so the present view is put there first; without
    // this the view could jump back.
    storeCurrentCamera();
    // Shown afresh as after Next: the simulated damage's profile chosen by the time again.
    if (DamageStudioRecord* record = currentRecord()) {
        damagestudio::setLayerProfile(*record, Simulated, -1);
        measureSimulatedProfile();
    }
    markAllDirty();
    rebuildStudioScene();
    showRecord();
}

void CDamageStudioReportDlg::markAllDirty()
{
    std::fill(std::begin(dirty_), std::end(dirty_), true);
}

// Throws the scene away and builds it for the vehicle at position_. Without a record the scene
// stays empty and studio_ null, which bringGraphicsUptoDate and the transparency handlers test
// for. The controls are not filled here; callers follow with showRecord().
void CDamageStudioReportDlg::rebuildStudioScene()
{
    sceneKit_->clear();
    studio_ = nullptr;
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    // Cleared ahead of the tests, so the last vehicle's name does not remain when there is no
    // record or no vehicle data.
    vehicleName_->clear();
    if (!record || !shown) {
        frame_->viewer()->scheduleRedraw();
        return;
    }
    CaVeDataNode* data = shown->vehicleData.findVehicle(shown->info.vehicleIds[position_]);
    if (data)
        vehicleName_->setText(qtText(data->getVehicleNode().getName()));
    studio_ = new DamageStudioSceneKit;
    sceneKit_->addChild(studio_);
    // A new variable box for the vehicle shown, in the root's group while it has lines (an empty
    // box would be an empty frame).
    releaseVariableBox();
    variableBox_ = new AnnotationKit;
    // The box has no parent when it has no lines, so this reference is what keeps it alive until
    // releaseVariableBox().
    variableBox_->ref();
    variableBox_->setVariableSource(boxArea_.get(), cameraKit_, 0, nullptr, variables_.get(), data ? data->id() : -1);
    if (variables_->lineCount() > 0)
        variableGroup_->addChild(variableBox_);
    markAllDirty();
    // The new scene opens with the camera set of the current layer: that of the photo view for the
    // photo, the free one for others.
    applyCamera(cameraSetupOf(*record, currentLayer(*record)));
    bringGraphicsUptoDate();
}

// Returns null for an empty name, a missing file or a directory, and the loaded-model layer is
// then given no model. This is how a name cleared with New empties the layer.
SoNode* CDamageStudioReportDlg::readModel(const std::string& fileName) const
{
    // The case names the file: a regular file only, read by the checked scene reader.
    if (!isRegularFile(fileName))
        return nullptr;
    std::string problem;
    return readCheckedSceneFile(fileName, &problem);
}

// Builds the layers in use from the record and turns the others off. It needs the scene kit from
// rebuildStudioScene and does nothing without it. The profile step comes last, since the dimension
// body may take the simulated layer's place and must not be overwritten by the simulated vehicle.
void CDamageStudioReportDlg::bringGraphicsUptoDate()
{
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    if (!record || !studio_ || !shown)
        return;
    const int layer = currentLayer(*record);
    // The settings of all layers are read once, so the tests below work on the same values
    // throughout.
    LayerBlock blocks[kLayers];
    for (int i = 0; i < kLayers; ++i)
        blocks[i] = layerBlock(*record, i);
    studio_->setLayerOn(layer, blocks[layer].inUse);
    // The dimensions are on when they are in use themselves or when the layer chosen in the list
    // is, so they can appear over another layer.
    studio_->setLayerOn(Dimensions, blocks[layer].inUse || blocks[Dimensions].inUse);

    if ((dirty_[Simulated] || dirty_[Dimensions] || blocks[Simulated].inUse || blocks[Dimensions].inUse) &&
        blocks[Simulated].inUse) {
        // The event's own kit at its calculated place, drawn through a hierarchy that shares its
        // parts (so its crushed body follows the time) at the vehicle's own axes.
        VehicleKit* kit = shown->getVehicleFromIndex(position_, 0);
        SoNode* simulated = nullptr;
        // Without a kit or its hierarchy the layer is given null, which replaces the vehicle it
        // showed before.
        if (kit && kit->hierarchy()) {
            auto* hierarchy = new VehicleHierarchyKit;
            hierarchy->shareParts(kit->hierarchy());
            simulated = hierarchy;
        }
        studio_->setSimulationVehicle(simulated);
        studio_->setLayerTransparency(Simulated, blocks[Simulated].transparency);
    }
    if ((dirty_[Undamaged] || blocks[Undamaged].inUse) && blocks[Undamaged].inUse) {
        SoSeparator* undamaged = nullptr;
        if (CaVeDataNode* data = shown->vehicleData.findVehicle(shown->info.vehicleIds[position_])) {
            undamaged = new SoSeparator;
            // Drawn a little behind a simulated body at the same place.
            undamaged->addChild(new SoPolygonOffset);
            // A new kit made from the vehicle's data, because the event's own kit carries the
            // crushed body and could not show the undamaged shape.
            auto* kit = new VehicleKit(&data->getVehicleNode());
            kit->rebuild(1);
            kit->setTransparency(blocks[Undamaged].transparency);
            undamaged->addChild(kit);
        }
        studio_->setUndamagedVehicle(undamaged);
        studio_->setLayerTransparency(Undamaged, blocks[Undamaged].transparency);
    }
    if ((dirty_[LoadedModel] || blocks[LoadedModel].inUse) && blocks[LoadedModel].inUse) {
        studio_->setLoadedModel(readModel(modelFileName(*record)));
        studio_->setLayerTransparency(LoadedModel, blocks[LoadedModel].transparency);
    }
    if ((dirty_[Photo] || blocks[Photo].inUse) && blocks[Photo].inUse) {
        studio_->setPhotoBackdrop(photoFileName(*record, currentPhotoView(*record)), cameraKit_);
        studio_->setLayerTransparency(Photo, blocks[Photo].transparency);
    }
    // A layer not in use is not drawn, whatever it held.
    for (int i = 0; i < Dimensions; ++i)
        if (i != layer && !blocks[i].inUse)
            if (DamageStudioViewKit* kit = studio_->existingLayer(i))
                kit->setOn(false);
    // The profile of the time or the dimensions (with their body in the simulated layer's place).
    updateProfileLayer(blocks[Simulated].inUse, blocks[Dimensions].inUse);
    std::fill(std::begin(dirty_), std::end(dirty_), false);
    frame_->viewer()->scheduleRedraw();
}

// Copies the record into the controls, or empties them without one. Nothing is written back:
// filling_ is set for the whole fill.
void CDamageStudioReportDlg::showRecord()
{
    filling_ = true;
    DamageStudioRecord* record = currentRecord();
    CalcNode* shown = event();
    layerCombo_->clear();
    const bool simulated = shown && shown->header.word(CALC_HEADER::isSimulation) != 0;
    // What is offered depends on whether the event is a simulation, so the list is filled anew
    // each time, with the layer number as item data.
    for (int layer : offeredLayers(simulated))
        layerCombo_->addItem(qtText(textOf(kLayerItems[layer].key, kLayerItems[layer].plain)), layer);
    if (record) {
        const int layer = currentLayer(*record);
        // findData gives -1 for a layer that is not offered; the first entry is then selected
        // instead of none.
        layerCombo_->setCurrentIndex(std::max(0, layerCombo_->findData(layer)));
        const LayerBlock block = layerBlock(*record, layer);
        inUse_->setChecked(block.inUse);
        // Rounded to the nearest step as the text is to two decimals: 0.256 gives position 26 and
        // the text 0.26. The record keeps 0.256.
        transSlider_->setValue(int(std::lround(block.transparency * kSliderScale)));
        transEdit_->setText(QString::number(double(block.transparency), 'f', 2));
        viewCombo_->setCurrentIndex(currentPhotoView(*record));
        if (layer == LoadedModel)
            fileEdit_->setText(qtText(modelFileName(*record)));
        else if (layer == Photo)
            fileEdit_->setText(qtText(photoFileName(*record, currentPhotoView(*record))));
        else
            fileEdit_->clear();
    } else {
        inUse_->setChecked(false);
        transSlider_->setValue(0);
        transEdit_->clear();
        fileEdit_->clear();
    }
    showProfile();
    filling_ = false;
    // Comes after the fill because it reads the In Use box, which must already show this record's
    // state.
    applyEnabling();
}

// Decides which controls can be used from the record, the current layer and the In Use box as it
// stands on screen. Callers must have set that box first. Without a record the default
// LayerControls are used.
void CDamageStudioReportDlg::applyEnabling()
{
    DamageStudioRecord* record = currentRecord();
    auto barrier = [this](int p) { return isBarrier(p); };
    const bool navigate = navigationEnabled(vehicleCount(), barrier);
    next_->setEnabled(navigate);
    previous_->setEnabled(navigate);
    layerCombo_->setEnabled(record != nullptr);
    inUse_->setEnabled(record != nullptr);
    const LayerControls c = record ? layerControls(inUse_->isChecked(), currentLayer(*record)) : LayerControls {};
    transSlider_->setEnabled(c.transparency);
    transEdit_->setEnabled(c.transparency);
    viewCombo_->setEnabled(c.photoView);
    info_->setEnabled(c.photoView);
    fileEdit_->setEnabled(c.fileName);
    new_->setEnabled(c.fileName);
    open_->setEnabled(c.fileName);
    apply_->setEnabled(c.apply);
    options_->setEnabled(record != nullptr && inUse_->isChecked());
    clear_->setEnabled(false);
    reset_->setEnabled(false);
    applyProfileEnabling();
}

// Moves a camera set from the record to the view. A set number from 0 up to kPhotoViews belongs to
// the photo view of that number. A number out of range leaves the view alone.
void CDamageStudioReportDlg::applyCamera(int setup)
{
    DamageStudioRecord* record = currentRecord();
    if (!record || setup < 0 || setup >= DamageStudioRecord::kCameraSets)
        return;
    cameraKit_->setEyePath(nullptr);
    cameraKit_->setTargetPath(nullptr);
    // Works on the set in the record and so must precede the copy to the kit, or the kit would get
    // the camera before it was aimed.
    damagestudio::aimNewCamera(record->cameras[setup].currentCamera());
    cameraKit_->setCameraRecord(record->cameras[setup]);
    // The photo has a file for each view, so a change of view changes the name shown too.
    if (setup < kPhotoViews && currentLayer(*record) == Photo)
        fileEdit_->setText(qtText(photoFileName(*record, setup)));
    frame_->viewer()->scheduleRedraw();
}

// The reverse of applyCamera: the view's present camera overwrites the set. The number must be
// that of the set now on screen, otherwise another view's camera is lost.
void CDamageStudioReportDlg::storeCamera(int setup)
{
    DamageStudioRecord* record = currentRecord();
    if (!record || setup < 0 || setup >= DamageStudioRecord::kCameraSets)
        return;
    cameraKit_->getCameraRecord(record->cameras[setup]);
}

// Finds the set from the record's current layer, so it must be called before the layer, the view
// or the vehicle is changed.
void CDamageStudioReportDlg::storeCurrentCamera()
{
    if (DamageStudioRecord* record = currentRecord())
        storeCamera(cameraSetupOf(*record, currentLayer(*record)));
}

// Saves what the controls hold for the old layer, switches the record, and then shows the new
// layer's values. Choosing the layer already shown saves nothing but fills the controls and
// updates the scene again.
void CDamageStudioReportDlg::changeLayer(int layer)
{
    DamageStudioRecord* record = currentRecord();
    if (!record || layer < 0 || layer >= kLayers)
        return;
    const int old = currentLayer(*record);
    if (layer != old) {
        // The old layer's settings first: its use, its transparency (when the edit holds one in
        // range) and, for the photo, the camera of its view.
        setLayerInUse(*record, old, inUse_->isChecked());
        bool ok = false;
        const float typed = transEdit_->text().trimmed().toFloat(&ok);
        // Text that is no number, or is out of range, leaves the old layer's stored transparency
        // as it was, and the switch still goes on.
        if (ok && transparencyInRange(typed))
            damagestudio::setLayerTransparency(*record, old, typed);
        const int oldSetup = cameraSetupOf(*record, old);
        // Found before the record is switched, so that both sets are known. With photo view 2
        // stored, going to the photo gives set 2; any other layer gives the free camera. When old
        // and new are the same the view is not moved.
        const int newSetup = layer == Photo ? currentPhotoView(*record) : kFreeCamera;
        storeCamera(oldSetup);
        record->flag = layer;
        dirty_[layer] = true;
        if (newSetup != oldSetup)
            applyCamera(newSetup);
        host().markCaseModified();
    }
    showRecord();
    bringGraphicsUptoDate();
}

// Changes the side from which the photo is seen. Each side has its own camera and file, so the old
// camera is saved under the old number before word27620 takes the new one.
void CDamageStudioReportDlg::changePhotoView(int view)
{
    DamageStudioRecord* record = currentRecord();
    if (!record || view < 0 || view >= kPhotoViews || view == currentPhotoView(*record))
        return;
    storeCamera(currentPhotoView(*record));
    record->word27620 = view;
    applyCamera(view);
    dirty_[Photo] = true;
    host().markCaseModified();
    bringGraphicsUptoDate();
}

// Sets the file of the current layer, the model's or that of the photo view shown; an empty name
// removes it. Layers without a file return before anything is marked as modified.
void CDamageStudioReportDlg::setFileName(const std::string& name)
{
    DamageStudioRecord* record = currentRecord();
    if (!record)
        return;
    const int layer = currentLayer(*record);
    if (layer == LoadedModel) {
        setModelFileName(*record, name);
        dirty_[LoadedModel] = true;
    } else if (layer == Photo) {
        setPhotoFileName(*record, currentPhotoView(*record), name);
        dirty_[Photo] = true;
    } else {
        return;
    }
    fileEdit_->setText(qtText(name));
    host().markCaseModified();
    bringGraphicsUptoDate();
}

void CDamageStudioReportDlg::openFile()
{
    std::string chosen;
    // An installed chooser is asked instead of the dialog and is given this window; its answer is
    // used as the file name.
    if (fileChooser()) {
        chosen = fileChooser()(this);
    } else {
        QFileDialog dialog(this, qtText(textOf("OpenButn", "Open...")));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first().toStdString();
    }
    setFileName(chosen);
}

// Takes over a click on the In Use box. The return on filling_ matters, since showRecord sets the
// same box and would otherwise mark the case modified just by showing a vehicle.
void CDamageStudioReportDlg::setInUse(bool inUse)
{
    DamageStudioRecord* record = currentRecord();
    if (filling_ || !record)
        return;
    const int layer = currentLayer(*record);
    setLayerInUse(*record, layer, inUse);
    dirty_[layer] = true;
    host().markCaseModified();
    applyEnabling();
    bringGraphicsUptoDate();
}

// Position 37 becomes 0.37 and the text "0.37". The layer's transparency is changed in place, with
// no rebuild, so the scene can follow while the slider is dragged.
void CDamageStudioReportDlg::setTransparencyFromSlider(int position)
{
    DamageStudioRecord* record = currentRecord();
    if (filling_ || !record)
        return;
    const float transparency = float(position) / kSliderScale;
    const int layer = currentLayer(*record);
    filling_ = true;
    transEdit_->setText(QString::number(double(transparency), 'f', 2));
    filling_ = false;
    damagestudio::setLayerTransparency(*record, layer, transparency);
    if (studio_)
        studio_->setLayerTransparency(layer, transparency);
    host().markCaseModified();
    frame_->viewer()->scheduleRedraw();
}

// Takes the typed transparency when the edit is finished. A refused text changes nothing in the
// record; an accepted one goes to the record, the slider and the layer.
void CDamageStudioReportDlg::setTransparencyFromEdit()
{
    DamageStudioRecord* record = currentRecord();
    if (filling_ || !record || !transEdit_->isEnabled())
        return;
    const int layer = currentLayer(*record);
    const std::string typed = transEdit_->text().trimmed().toStdString();
    char* end = nullptr;
    const double value = std::strtod(typed.c_str(), &end);
    // The whole text must be a number: strtod stops at the x of "0.5x", so end is not at the
    // terminator and the text is refused. An empty text is refused as well.
    const bool number = !typed.empty() && end && *end == '\0';
    // The field's range entry from the resources, where there is one, is checked in addition to
    // 0..1. The status text below is written here just for the case without an entry.
    const ResourceNode* entry = theResources() ? theResources()->findNode("DamageStudioTransparency") : nullptr;
    // A value outside 0..1 is refused (the range message names it) and the stored one shown.
    if (!number || !transparencyInRange(float(value)) || (entry && checkFieldRange(value, *entry))) {
        if (number && !entry && !transparencyInRange(float(value)))
            host().setStatusText(textOf("DamageStudioTransparency", "Transparency") + ": 0 - 1");
        filling_ = true;
        transEdit_->setText(QString::number(double(layerBlock(*record, layer).transparency), 'f', 2));
        filling_ = false;
        transEdit_->setFocus();
        return;
    }
    const float transparency = float(value);
    // editingFinished also comes when the cursor merely leaves the field. With 0.5 stored, a text
    // of "0.50" ends here and the case is not marked modified.
    if (transparency == layerBlock(*record, layer).transparency)
        return;
    damagestudio::setLayerTransparency(*record, layer, transparency);
    // setValue sends valueChanged, and the slider's handler would then store the rounded step,
    // turning a typed 0.256 into 0.26. filling_ keeps the typed value.
    filling_ = true;
    transSlider_->setValue(int(std::lround(transparency * kSliderScale)));
    filling_ = false;
    if (studio_)
        studio_->setLayerTransparency(layer, transparency);
    host().markCaseModified();
    frame_->viewer()->scheduleRedraw();
}

void CDamageStudioReportDlg::applyDisplayOptions()
{
    damagewindows::applyDisplayOptions(*frame_, *sceneKit_, event(), node());
}

QImage CDamageStudioReportDlg::printPicture()
{
    return frame_->picture();
}

SoQtRenderArea* CDamageStudioReportDlg::renderArea() const
{
    return frame_->viewer();
}

// Saves the last view to the record and frees the node while the window still belongs to it. A
// window that has left skips this, as its event and node are no longer its concern. The base class
// then completes the closing.
void CDamageStudioReportDlg::closeEvent(QCloseEvent* event)
{
    if (!hasLeft()) {
        storeCurrentCamera();
        host().setStatusText(std::string());
        // Another frame may have become the node's viewer since, and then it must stay.
        if (node().viewer() == frame_)
            node().setViewer(nullptr);
    }
    CResultWindow::closeEvent(event);
}

// Registers a step that puts a maker for this kind of window in front of the one already there.
// The maker keeps host by reference, so the host must outlive it.
void installDamageStudioWindows()
{
    addResultWindowMakerInstaller(kDamageStudioWindows, [](ResultWindowHost& host, const std::function<void()>& made) {
        const int32_t kind = kindNumber(ResultWindowKind::DamageStudio);
        // The earlier maker is fetched now, before install replaces it; fetched later it would be
        // this maker itself and the call would never end.
        auto maker = [&host, made, earlier = resultWindowMakers().maker(kind)](const ResultWindowRequest& request) {
            // A request for another list, or one without a node, goes to the earlier maker.
            // Without one the answer is false, meaning no window was made.
            if (request.place.list != ResultList::DamageStudio || !request.node)
                return earlier ? earlier(request) : false;
            new CDamageStudioReportDlg(host, *request.node, request.event, request.place, request.title,
                                       request.restoring);
            if (made)
                made();
            return true;
        };
        resultWindowMakers().install(kind, maker);
    });
}

// Uses the same key as the installation, which is how the two find each other.
void removeDamageStudioWindows()
{
    removeResultWindowMakerInstaller(kDamageStudioWindows);
}
