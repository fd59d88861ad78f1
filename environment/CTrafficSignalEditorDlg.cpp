/*
 * Edits one traffic signal in a private copy and writes it back when applied. SetGlobalPtr takes
 * the copy, the first showing builds the viewer, and onApply checks the fields, writes them into
 * the copy, then copies the whole record into the table entry with the same id and rebuilds that
 * signal's scene object. The same placement is held three ways: display values for the fields, the
 * copy in stored units, and placement_ for the scene object. The preview is rebuilt from the copy,
 * with lamp states coming from the chosen light or, during a test, from a timer-driven clock. The
 * light panel works directly on the copy, so it needs the new pointer after each replacement.
 */
#include "environment/CTrafficSignalEditorDlg.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/EnvironmentDialogSupport.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/SignalLightKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSelection.h>

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QApplication>

#include <cmath>
#include <cstring>

namespace {

constexpr float kSignalEditorPi = 3.14159265358979f;

// Inventor calls plain functions, so the dialog travels as the user data pointer that
// buildPreviewScene registers together with this callback.
void signalEditorSelect(void* data, SoPath* path)
{
    static_cast<CTrafficSignalEditorDlg*>(data)->onPreviewSelect(path);
}

// The whole picked path, down to the lamp (the selection would stop at the signal's kit).
SoPath* signalEditorPickFilter(void*, const SoPickedPoint* pick)
{
    return pick ? pick->getPath() : nullptr;
}

void signalEditorDeselect(void* data, SoPath*)
{
    static_cast<CTrafficSignalEditorDlg*>(data)->stopTest();
}

// The component index is not checked here; callers pass 1 or 2 for the parts that follow the first
// one.
QString componentCaption(const ResourceNode& entry, int component)
{
    return QString::fromStdString(entry.componentNames[component]) + " :";
}

// Heads a group of fields: the first row carries the group's text and unit, the rows below only
// their component. An entry with text "Position", unit "m" and first component "X" gives "Position
// (m) - X :".
QString coordinateCaption(const ResourceNode& entry)
{
    return QString::fromStdString(formatText("%s (%s) - %s :", entry.text.c_str(),
                                             entry.unitName().value_or("").c_str(),
                                             entry.componentNames[0].c_str()));
}

// Expects a value already in display units; only the number format is taken from the entry,
// nothing is converted.
QString displayNumber(const ResourceNode& entry, float displayValue)
{
    return QString::fromStdString(formatNumber(fieldFormat(entry), displayValue));
}

}  // namespace

CTrafficSignalEditorDlg::CTrafficSignalEditorDlg(QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    withControlId(this, IDD);
    setModal(false);
    // A tool panel of the environment; until the 3-D editor opens and closes it, the user closes it
    // (close box, Escape, the window manager).
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Looked up before the rows are made because the captions are composed from these entries. A
    // null one leaves its captions empty here, and showEvent then declines to open the window.
    coordEntry_ = envdlg::entryOrComplain("EnvSignalCoord");
    angleEntry_ = envdlg::entryOrComplain("EnvSignalAngle");
    sequenceEntry_ = envdlg::entryOrComplain("EnvSignalSeqTime");
    setWindowTitle(envdlg::text("EnvSignalTitle"));

    auto* columns = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    const auto row = [&](int labelId, const QString& caption, QWidget* field) {
        auto* label = withControlId(new QLabel(caption), labelId);
        connectCaption(label, field);
        form->addRow(label, field);
    };
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    name->setMaxLength(30);
    row(IDC_NAME_LABEL, envdlg::text("EnvSignalName") + " :", name);
    row(IDC_TYPE_LABEL, envdlg::text("EnvSignalType") + " :", withControlId(new QComboBox, IDC_TYPE));
    row(IDC_LAYOUT_LABEL, envdlg::text("EnvSignalLayout") + " :", withControlId(new QComboBox, IDC_LAYOUT));
    row(IDC_ORIENTATION_LABEL, envdlg::text("EnvSignalOrientation") + " :",
        withControlId(new QComboBox, IDC_ORIENTATION));
    const auto numberRow = [&](int labelId, const QString& caption, int editId) {
        auto* edit = withControlId(new QLineEdit, editId);
        edit->setAlignment(Qt::AlignRight);
        row(labelId, caption, edit);
    };
    numberRow(IDC_X_LABEL, coordEntry_ ? coordinateCaption(*coordEntry_) : QString(), IDC_X);
    numberRow(IDC_Y_LABEL, coordEntry_ ? componentCaption(*coordEntry_, 1) : QString(), IDC_Y);
    numberRow(IDC_Z_LABEL, coordEntry_ ? componentCaption(*coordEntry_, 2) : QString(), IDC_Z);
    numberRow(IDC_AZIMUTH_LABEL, angleEntry_ ? coordinateCaption(*angleEntry_) : QString(), IDC_AZIMUTH);
    numberRow(IDC_ZENITH_LABEL, angleEntry_ ? componentCaption(*angleEntry_, 1) : QString(), IDC_ZENITH);
    numberRow(IDC_SEQUENCE_LABEL, sequenceEntry_ ? fieldCaption(*sequenceEntry_) : QString(), IDC_SEQUENCE);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* apply = withControlId(new QPushButton(envdlg::text("ApplyButn")), IDC_APPLY);
    auto* test = withControlId(new QPushButton(envdlg::text("EnvSignalTest")), IDC_TEST);
    // Push buttons in a dialog are auto-default, so Enter on a focused one would click it. With
    // that off, Enter on Test reaches keyPressEvent and applies instead of starting a test.
    apply->setAutoDefault(false);
    test->setAutoDefault(false);
    buttons->addWidget(apply);
    buttons->addWidget(test);
    left->addLayout(buttons);
    left->addStretch(1);
    columns->addLayout(left);
    previewFrame_ = withControlId(new QFrame, IDC_PREVIEW);
    previewFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    previewFrame_->setMinimumSize(220, 260);
    columns->addWidget(previewFrame_, 1);
    // The sequence time is derived from the lights by cycleLength(), so it is shown but never read
    // back from the field.
    findControl<QLineEdit>(this, IDC_SEQUENCE)->setReadOnly(true);

    connect(apply, &QPushButton::clicked, this, [this] { onApply(); });
    // One button with two roles: the first click starts the test, later clicks jump to the next
    // change of lights while it runs. startTest and stopTest switch its text to match.
    connect(test, &QPushButton::clicked, this, [this] {
        if (!testRunning_)
            startTest();
        else
            nextTransition();
    });
    // activated fires for a choice by the user, even of the entry already shown, and not for
    // setCurrentIndex. onLayoutChanged relies on this to reset the lights when the same layout is
    // chosen again.
    connect(findControl<QComboBox>(this, IDC_TYPE), qOverload<int>(&QComboBox::activated), this,
            [this](int entry) { onTypeChanged(entry); });
    connect(findControl<QComboBox>(this, IDC_LAYOUT), qOverload<int>(&QComboBox::activated), this,
            [this](int entry) { onLayoutChanged(entry); });
    connect(findControl<QComboBox>(this, IDC_ORIENTATION), qOverload<int>(&QComboBox::activated), this,
            [this](int entry) { onOrientationChanged(entry); });
    for (int id : {IDC_NAME, IDC_X, IDC_Y, IDC_Z, IDC_AZIMUTH, IDC_ZENITH})
        connect(findControl<QLineEdit>(this, id), &QLineEdit::returnPressed, this, [this] { onApply(); });
    // The interval only sets how often the lamps are refreshed; the test time itself is measured
    // in tick.
    testTimer_.setInterval(100);
    connect(&testTimer_, &QTimer::timeout, this, [this] { tick(); });
}

// The viewer is deleted while its parent widgets still exist, and the scene is released after it.
// The unref balances the ref taken in buildPreviewScene.
CTrafficSignalEditorDlg::~CTrafficSignalEditorDlg()
{
    testTimer_.stop();
    delete viewer_;
    if (previewRoot_)
        previewRoot_->unref();
}

// Does its work once, on the first showing. If a resource entry is missing, the hide is queued so
// that it runs after the show has finished, and initialised_ stays false, so a later showing is
// turned away in the same manner.
void CTrafficSignalEditorDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (initialised_)
        return;
    if (!coordEntry_ || !angleEntry_ || !sequenceEntry_) {
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
        return;
    }
    // Placements handed over before the first showing are dropped here; the fields start from the
    // working copy instead.
    std::memset(placement_, 0, sizeof placement_);
    if (working_) {
        // A second argument of 1 converts from stored to display units; onApply uses 0 for the way
        // back.
        x_ = coordEntry_->convert(working_->position[0], 1);
        y_ = coordEntry_->convert(working_->position[1], 1);
        z_ = coordEntry_->convert(working_->position[2], 1);
        azimuth_ = angleEntry_->convert(working_->azimuth, 1);
        zenith_ = angleEntry_->convert(working_->zenith, 1);
        sequence_ = sequenceEntry_->convert(working_->cycle, 1);
        currentLight_ = working_->currentLight;
    }
    createViewer();
    // Must come after createViewer and before refreshPreview, which does nothing while this flag
    // is false.
    initialised_ = true;
    stopTest();
    refreshPreview();
}

bool CTrafficSignalEditorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The drawing area draws the preview whenever it takes a new size (its first one included),
    // once the size has reached the scene's viewport: it never shows the black of an undrawn area
    // until some other repaint.
    if (viewer_ && watched == viewer_->getGLWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] {
            if (viewer_ && viewer_->getGLWidget()->isVisible())
                viewer_->render();
        });
    return QDialog::eventFilter(watched, event);
}

// Null and the signal already being edited are ignored, so repeated calls with the same id keep
// edits that are not applied yet; they also do not pick up changes made to the stored record in
// the meantime.
void CTrafficSignalEditorDlg::SetGlobalPtr(const TrafficSignal* stored)
{
    if (!stored || (working_ && stored->id == storedId_))
        return;
    storedId_ = stored->id;
    working_ = std::make_unique<TrafficSignal>(*stored);
    currentLight_ = working_->currentLight;
    if (coordEntry_ && angleEntry_ && sequenceEntry_) {
        x_ = coordEntry_->convert(working_->position[0], 1);
        y_ = coordEntry_->convert(working_->position[1], 1);
        z_ = coordEntry_->convert(working_->position[2], 1);
        azimuth_ = angleEntry_->convert(working_->azimuth, 1);
        zenith_ = angleEntry_->convert(working_->zenith, 1);
    }
    // Replacing working_ has just destroyed the copy the panel was pointing at, so the panel must
    // get the new pointer before anything uses it.
    if (panel_)
        panel_->setSignal(working_.get(), this);
    refreshPreview();
}

// Takes stored units. The position goes to placement_ and the fields, while the working copy keeps
// its old one until onApply reads the fields.
void CTrafficSignalEditorDlg::setTranslation(float x, float y, float z)
{
    placement_[0] = x;
    placement_[1] = y;
    placement_[2] = z;
    if (!coordEntry_)
        return;
    x_ = coordEntry_->convert(x, 1);
    y_ = coordEntry_->convert(y, 1);
    z_ = coordEntry_->convert(z, 1);
    showDisplayValues();
}

// Calls arriving while onApply runs are dropped, so angles recomputed from a rotation cannot
// replace the ones just typed. Otherwise the three rotation values are reduced to azimuth and
// zenith, and as with setTranslation the working copy waits for onApply.
void CTrafficSignalEditorDlg::setRotation(float first, float second, float third)
{
    if (applying_ || !angleEntry_)
        return;
    float azimuth = 0, zenith = 0;
    signalrules::aimFromRotation(first, second, third, azimuth, zenith);
    placement_[3] = azimuth;
    placement_[4] = zenith;
    azimuth_ = angleEntry_->convert(azimuth, 1);
    zenith_ = angleEntry_->convert(zenith, 1);
    showDisplayValues();
}

// Stored units, in the slot order x, y, z, azimuth, zenith. There is no third angle, so zero is
// returned for it.
void CTrafficSignalEditorDlg::getPlacement(float& x, float& y, float& z, float& azimuth, float& zenith,
                                           float& third) const
{
    x = placement_[0];
    y = placement_[1];
    z = placement_[2];
    azimuth = placement_[3];
    zenith = placement_[4];
    third = 0;
}

// Searches by id on each call instead of keeping a pointer, because the table may be replaced
// while the editor is open. Null means no table, no signal being edited, or an id that is no
// longer found.
TrafficSignal* CTrafficSignalEditorDlg::stored() const
{
    TrafficSignalTable* table = source_.table ? source_.table() : nullptr;
    return table && working_ ? table->findById(storedId_) : nullptr;
}

PickableSignalKit* CTrafficSignalEditorDlg::realKit() const
{
    return source_.head && working_ ? source_.head(storedId_) : nullptr;
}

// The kit takes zenith before azimuth, the reverse of their order in placement_. endCreateMode is
// called even when there is no scene object to move.
void CTrafficSignalEditorDlg::applyPlacement()
{
    if (PickableSignalKit* kit = realKit()) {
        kit->setOrientation(0, placement_[4], placement_[3]);
        kit->setPosition(placement_[0], placement_[1], placement_[2]);
    }
    if (endCreateMode)
        endCreateMode();
}

// Rewrites all the number fields from the members, so text typed but not applied is lost,
// including in fields the caller did not change.
void CTrafficSignalEditorDlg::showDisplayValues()
{
    const std::pair<int, float> values[] = {{IDC_X, x_}, {IDC_Y, y_}, {IDC_Z, z_}};
    if (coordEntry_)
        for (const auto& [id, value] : values)
            findControl<QLineEdit>(this, id)->setText(displayNumber(*coordEntry_, value));
    if (angleEntry_) {
        findControl<QLineEdit>(this, IDC_AZIMUTH)->setText(displayNumber(*angleEntry_, azimuth_));
        findControl<QLineEdit>(this, IDC_ZENITH)->setText(displayNumber(*angleEntry_, zenith_));
    }
    if (sequenceEntry_)
        findControl<QLineEdit>(this, IDC_SEQUENCE)->setText(displayNumber(*sequenceEntry_, sequence_));
}

// The sequence time is computed afresh from the lights, which replaces the value showEvent took
// from the stored cycle.
void CTrafficSignalEditorDlg::refreshControls()
{
    if (!working_)
        return;
    if (sequenceEntry_)
        sequence_ = sequenceEntry_->convert(working_->cycleLength(), 1);
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // still read correctly.
    findControl<QLineEdit>(this, IDC_NAME)
        ->setText(QString::fromLatin1(working_->name, static_cast<int>(strnlen(working_->name, sizeof working_->name))));
    showDisplayValues();
    auto* type = findControl<QComboBox>(this, IDC_TYPE);
    {
        const QSignalBlocker quiet(type);
        type->clear();
        type->addItem(envdlg::text("EnvSignalTypeFlashing"));
        type->addItem(envdlg::text("EnvSignalTypeSequence"));
        // A type other than 0 or 1 leaves the box without a selection, although fillLayoutCombo
        // offers the sequence layouts for it.
        type->setCurrentIndex(working_->type == 0 || working_->type == 1 ? working_->type : -1);
    }
    fillLayoutCombo();
    auto* orientation = findControl<QComboBox>(this, IDC_ORIENTATION);
    const QSignalBlocker quiet(orientation);
    orientation->clear();
    for (int entry = 0; entry < signalrules::kOrientationCount; ++entry)
        orientation->addItem(envdlg::text(signalrules::orientationKey(entry)));
    orientation->setCurrentIndex(signalrules::orientationEntryOf(working_->orientation));
}

// List positions and layout codes are different numbers, and which code a position stands for
// depends on the type. The list therefore has to be refilled whenever the type changes.
void CTrafficSignalEditorDlg::fillLayoutCombo()
{
    auto* layout = findControl<QComboBox>(this, IDC_LAYOUT);
    const QSignalBlocker quiet(layout);
    layout->clear();
    const int type = working_ && working_->type == 0 ? 0 : 1;
    for (int entry = 0; entry < signalrules::layoutEntryCount(type); ++entry)
        layout->addItem(envdlg::text(signalrules::layoutKey(type, signalrules::layoutCodeOfEntry(type, entry))));
    layout->setCurrentIndex(working_ ? signalrules::layoutEntryOfCode(type, working_->layout) : -1);
}

void CTrafficSignalEditorDlg::createViewer()
{
    auto* holder = new QWidget(previewFrame_);
    auto* frameLayout = new QVBoxLayout(previewFrame_);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(holder);
    // The program's embedded viewer: its whole area drawn on the first showing, at any scale.
    viewer_ = new EmbeddedViewer<SoQtExaminerViewer>(holder, "signalPreview", TRUE, SoQtFullViewer::BUILD_ALL,
                                                     SoQtViewer::BROWSER);
    // The viewer fills the frame from its first drawing on (else it draws at its own small
    // first size in a corner, over black, until something resizes it).
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(viewer_->getWidget());
    // Routes the drawing area's resize and show events to eventFilter, which redraws the preview.
    viewer_->getGLWidget()->installEventFilter(this);
    viewer_->setAnimationEnabled(FALSE);
    viewer_->setDecoration(FALSE);
    viewer_->setBackgroundColor(SbColor(0.55f, 0.6f, 0.68f));
    viewer_->setHeadlight(TRUE);
    // Outside viewing mode clicks reach the scene and pick lamps; in viewing mode they move the
    // camera. keyPressEvent toggles between the two.
    viewer_->setViewing(FALSE);
    viewer_->show();
}

void CTrafficSignalEditorDlg::refreshPreview()
{
    if (!initialised_ || !working_)
        return;
    // Another signal or layout can have fewer lights than the last one: with light 4 chosen and
    // three lights left, the choice falls back to 0. This must precede the rebuild, which lights
    // the chosen lamp.
    if (currentLight_ >= working_->lightCount || currentLight_ < 0)
        currentLight_ = 0;
    buildPreviewScene();
    refreshControls();
}

void CTrafficSignalEditorDlg::buildPreviewScene()
{
    auto* root = new SoSelection;
    root->ref();
    auto* turn = new SoRotation;
    // The left rotation applies first: 90 degrees about X, then -90 about Y. The signal's +X axis
    // (1,0,0) is unchanged by the first and becomes (0,0,1), towards the default camera; its -Z
    // axis (0,0,-1) becomes (0,1,0), so it points up.
    turn->rotation = SbRotation(SbVec3f(1, 0, 0), kSignalEditorPi / 2) * SbRotation(SbVec3f(0, 1, 0), -kSignalEditorPi / 2);
    root->addChild(turn);
    auto* kit = new PickableSignalKit;
    kit->buildFromSignal(*working_);
    root->addChild(kit);
    root->setPickFilterCallback(signalEditorPickFilter, this);
    root->addSelectionCallback(signalEditorSelect, this);
    root->addDeselectionCallback(signalEditorDeselect, this);
    if (viewer_) {
        viewer_->setSceneGraph(root);
        viewer_->viewAll();
    }
    // The old scene is released only after the viewer has been given the new one.
    if (previewRoot_)
        previewRoot_->unref();
    previewRoot_ = root;
    previewKit_ = kit;
    // -1 matches no state that showLights computes, so each lamp of the new kit is set once.
    // Keeping the old values would skip lamps whose state happens to be the same as in the
    // previous kit.
    shownStates_.fill(-1);
    showLights();
}

// Returns 0 for unlit, 1 for the primary state and 2 for the secondary. During a test the signal's
// own timing decides. Otherwise just the chosen light is lit: with light 1 chosen and the panel
// showing its state index 1, light 1 gives 2 and light 0 gives 0.
int CTrafficSignalEditorDlg::previewLightState(int light) const
{
    if (!working_ || light < 0 || light >= working_->lightCount)
        return 0;
    if (testRunning_)
        return working_->lightStateAt(light, testTime_);
    if (light != currentLight_)
        return 0;
    const bool secondary = panel_ && panel_->getLightIndex() == light && panel_->getStateIndex() == 1;
    return secondary ? 2 : 1;
}

void CTrafficSignalEditorDlg::showLights()
{
    if (!previewKit_ || !working_)
        return;
    // Only the lamps whose state changed: a test tick mostly changes none.
    for (int n = 0; n < working_->lightCount && n < kSignalLightSlots; ++n) {
        const int state = previewLightState(n);
        if (shownStates_[static_cast<size_t>(n)] != state) {
            previewKit_->setLightState(n, state);
            shownStates_[static_cast<size_t>(n)] = state;
        }
    }
}

// A pick that misses the lamps, such as one on the housing, gives 0 and so chooses the first
// light. The full path length is needed because an ordinary path length stops at the kit and hides
// the nodes inside it.
int CTrafficSignalEditorDlg::pickedLightNumber(const SoPath* path)
{
    if (!path)
        return 0;
    // From the tail of the whole path (inside the kits too): the first lamp and the first signal.
    SoNode* light = nullptr;
    SoNode* signal = nullptr;
    for (int i = fullPathLength(path) - 1; i >= 0; --i) {
        SoNode* node = path->getNode(i);
        if (!light && node->isOfType(SignalLightKit::getClassTypeId()))
            light = node;
        if (!signal && node->isOfType(PickableSignalKit::getClassTypeId()))
            signal = node;
    }
    if (!light || !signal)
        return 0;
    return PickableSignalKit::lightNumberOfNode(light);
}

void CTrafficSignalEditorDlg::onPreviewSelect(const SoPath* path)
{
    stopTest();
    const int number = pickedLightNumber(path);
    if (number < 0 || !working_)
        return;
    currentLight_ = number;
    // Runs again after the panel has switched, since selecting a light there can change the state
    // index that previewLightState reads.
    showLights();
    if (panel_) {
        panel_->setSignal(working_.get(), this);
        panel_->selectLight(number);
    }
    showLights();
}

// An empty name is refused with the same message as a duplicate. The signal's own record is
// skipped by id, so it can keep its name; the comparison is case-sensitive. Without a table only
// the empty test applies.
bool CTrafficSignalEditorDlg::checkDuplicateName(const std::string& name)
{
    bool duplicate = name.empty();
    TrafficSignalTable* table = source_.table ? source_.table() : nullptr;
    if (!duplicate && table && working_) {
        for (int i = 0; i < table->count(); ++i) {
            const TrafficSignal& other = table->signal(i);
            if (other.id != working_->id && std::string(other.name, strnlen(other.name, sizeof other.name)) == name) {
                duplicate = true;
                break;
            }
        }
    }
    if (duplicate) {
        showMessageKey("ErDuplicateSignalName");
        findControl<QLineEdit>(this, IDC_NAME)->setFocus();
        return false;
    }
    return true;
}

// Needs coordEntry_ and angleEntry_ to be set, which onApply checks first. Values are stored one
// by one as they pass: if X is accepted as 12 and Y is refused, x_ is already 12, so the caller
// must restore the old values on false.
bool CTrafficSignalEditorDlg::validateEdits()
{
    const std::pair<int, float*> coords[] = {{IDC_X, &x_}, {IDC_Y, &y_}, {IDC_Z, &z_}};
    for (int c = 0; c < 3; ++c) {
        QLineEdit* edit = findControl<QLineEdit>(this, coords[c].first);
        double value = 0;
        if (!envdlg::readNumber(edit, *coordEntry_, value))
            return false;
        // checkCoordRange returns true for a value out of range.
        if (checkCoordRange(value, *coordEntry_, c)) {
            edit->setFocus();
            return false;
        }
        *coords[c].second = static_cast<float>(value);
    }
    const std::pair<int, float*> angles[] = {{IDC_AZIMUTH, &azimuth_}, {IDC_ZENITH, &zenith_}};
    for (int c = 0; c < 2; ++c) {
        QLineEdit* edit = findControl<QLineEdit>(this, angles[c].first);
        double value = 0;
        if (!envdlg::readNumber(edit, *angleEntry_, value))
            return false;
        if (checkCoordRange(value, *angleEntry_, c)) {
            edit->setFocus();
            return false;
        }
        *angles[c].second = static_cast<float>(value);
    }
    return checkDuplicateName(findControl<QLineEdit>(this, IDC_NAME)->text().toStdString());
}

// Returns false with the working copy untouched when an entry is missing, the signal is gone or a
// field is refused. With no table source set, it still applies the fields to the working copy and
// returns true.
bool CTrafficSignalEditorDlg::onApply()
{
    if (!working_ || !coordEntry_ || !angleEntry_ || !sequenceEntry_)
        return false;
    // A signal the environment no longer has (its table was replaced meanwhile) takes nothing.
    if (source_.table && !stored()) {
        showMessageKey("ErSignalGone");
        return false;
    }
    // Makes setRotation ignore calls until the end; each return below this line has to clear it
    // again.
    applying_ = true;
    // The display values survive a refused check; the working copy is only written after it.
    const float saved[5] = {x_, y_, z_, azimuth_, zenith_};
    if (!validateEdits()) {
        x_ = saved[0], y_ = saved[1], z_ = saved[2], azimuth_ = saved[3], zenith_ = saved[4];
        applying_ = false;
        return false;
    }
    const std::string name = findControl<QLineEdit>(this, IDC_NAME)->text().toStdString();
    // Clearing first leaves no remains of a longer old name, and strncpy then writes at most 30
    // bytes.
    std::memset(working_->name, 0, sizeof working_->name);
    std::strncpy(working_->name, name.c_str(), 30);
    working_->position[0] = coordEntry_->convert(x_, 0);
    working_->position[1] = coordEntry_->convert(y_, 0);
    working_->position[2] = coordEntry_->convert(z_, 0);
    working_->azimuth = angleEntry_->convert(azimuth_, 0);
    working_->zenith = angleEntry_->convert(zenith_, 0);
    working_->cycle = working_->cycleLength();
    showDisplayValues();
    // applyPlacement reads placement_, so it has to be filled from the new values before that
    // call.
    placement_[0] = working_->position[0];
    placement_[1] = working_->position[1];
    placement_[2] = working_->position[2];
    placement_[3] = working_->azimuth;
    placement_[4] = working_->zenith;
    working_->currentLight = currentLight_;
    stopTest();
    applyPlacement();
    if (panel_)
        panel_->setSignal(working_.get(), this);
    // Looked up again because applyPlacement has called out through endCreateMode. The scene
    // object is rebuilt from the stored record after the copy, so both show the same data.
    if (TrafficSignal* target = stored()) {
        *target = *working_;
        if (PickableSignalKit* kit = realKit())
            kit->buildFromSignal(*target);
    }
    applying_ = false;
    return true;
}

// Refreshing before applying puts the last accepted values back into the fields, so typing not yet
// applied is discarded when the type or layout changes. If onApply then refuses, the change stays
// in the working copy and preview but does not reach the table.
void CTrafficSignalEditorDlg::commonEnding()
{
    currentLight_ = 0;
    if (panel_) {
        panel_->setSignal(working_.get(), this);
        panel_->selectLight(0);
    }
    stopTest();
    refreshPreview();
    onApply();
}

void CTrafficSignalEditorDlg::onTypeChanged(int entry)
{
    if (!working_ || entry < 0)
        return;
    // Choosing the same type again leaves the lights alone, unlike choosing the same layout.
    if (working_->type == entry)
        return;
    working_->type = entry;
    // Flashing: two lights; sequence: three in a column.
    const int code = entry == 0 ? 1 : 3;
    working_->setLayout(code);
    working_->repeating = entry == 1 ? 1 : 0;
    fillLayoutCombo();
    commonEnding();
}

void CTrafficSignalEditorDlg::onLayoutChanged(int entry)
{
    if (!working_)
        return;
    const int code = signalrules::layoutCodeOfEntry(working_->type == 0 ? 0 : 1, entry);
    if (code < 0)
        return;
    // Also the same code: choosing a layout resets every light to its defaults.
    working_->setLayout(code);
    commonEnding();
}

// Applies before refreshing, so typed values are checked and kept, where commonEnding would
// discard them. If they are refused, the refresh puts the earlier values back, and the new
// orientation remains in the working copy.
void CTrafficSignalEditorDlg::onOrientationChanged(int entry)
{
    if (!working_ || entry < 0)
        return;
    working_->orientation = signalrules::orientationAngle(entry);
    onApply();
    stopTest();
    refreshPreview();
}

// The running flag is set before showLights because previewLightState chooses between test timing
// and the chosen light by it.
void CTrafficSignalEditorDlg::startTest()
{
    testTime_ = 0;
    testRunning_ = true;
    findControl<QPushButton>(this, IDC_TEST)->setText(envdlg::text("EnvSignalTestNext"));
    lastTick_.start();
    testTimer_.start();
    showLights();
}

void CTrafficSignalEditorDlg::tick()
{
    if (!testRunning_)
        return;
    // restart returns the milliseconds since the last tick and starts counting anew. A tick after
    // 130 ms adds 0.13 s, so late timer events do not slow the test down.
    testTime_ += static_cast<float>(lastTick_.restart()) / 1000.0f;
    updateTest();
}

void CTrafficSignalEditorDlg::nextTransition()
{
    if (!working_)
        return;
    // Only moves the clock; the timer keeps running and the test continues from the new time.
    testTime_ = signalrules::nextTransition(*working_, testTime_);
    updateTest();
}

// The test covers one pass, even for a repeating signal. With a cycle of 60 s it still runs at
// exactly 60 and ends at 60.05, when stopTest returns the lamps to the chosen light.
void CTrafficSignalEditorDlg::updateTest()
{
    showLights();
    if (working_ && testTime_ > working_->cycleLength())
        stopTest();
}

// Returns at once when no test runs, so callers need not check. The flag is cleared before
// showLights so that the lamps go back to their editing state.
void CTrafficSignalEditorDlg::stopTest()
{
    if (!testRunning_)
        return;
    findControl<QPushButton>(this, IDC_TEST)->setText(envdlg::text("EnvSignalTest"));
    testRunning_ = false;
    testTimer_.stop();
    showLights();
}

void CTrafficSignalEditorDlg::keyPressEvent(QKeyEvent* event)
{
    // In the preview Esc (and anywhere Ctrl+Break) switch it between viewing and picking;
    // elsewhere Esc closes the editor.
    const bool inPreview = previewFrame_ && previewFrame_->isAncestorOf(QApplication::focusWidget());
    if ((event->key() == Qt::Key_Escape && inPreview) ||
        (event->key() == Qt::Key_Pause && event->modifiers() & Qt::ControlModifier)) {
        if (viewer_)
            viewer_->setViewing(!viewer_->isViewing());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onApply();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box arrives here too, through QDialog. The dialog and its working copy survive, so
// opening it again for the same signal continues with edits that were not applied.
void CTrafficSignalEditorDlg::reject()
{
    // Closing hides the editor with its light panel; Apply has stored what is kept.
    stopTest();
    if (panel_)
        panel_->hide();
    QDialog::reject();
}
