/*
 * Plays the events of several trajectory windows together in one 3D scene, with a table of their
 * times, and draws that scene for video recording. The constructor builds the controls, puts the
 * node's scene into the viewer, fills the table and applies it; the Apply button runs the same
 * apply() later. Grid row r and rows_[r - 1] describe the same trajectory window throughout, row 0
 * being the headings, and the grid's row flags say which rows are ticked. The table works in
 * playback time, whereas each event keeps an offset and times of its own, so the offset is added
 * on filling and taken off on applying. Closing gives back what the window changed or holds in the
 * case, and the destructor repeats the part that must also happen without a close.
 */
#include "results/windows/CPlayBackDlg.h"

#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/display/AnnotationKit.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/SceneKit.h"
#include "model/records/SignalTable.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/ResultWindowMakers.h"
#include "results/ResultsHost.h"
#include "results/SyncTable.h"
#include "results/windows/CAuditDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"

#include <Inventor/SoDB.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/Qt/viewers/SoQtFullViewer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// The one open window. The constructor sets it, and closeEvent() or the destructor clears it,
// whichever comes first. While it is set the maker at the end refuses to build a second window.
CPlayBackDlg* g_openVideoCreator = nullptr;

QString videoCreatorText(const char* key, const char* fallback)
{
    // The fallback serves both when no resources are loaded and when the key gives an empty text.
    const std::string text = theResources() ? theResources()->getText(key) : std::string();
    return qtText(text.empty() ? std::string(fallback) : text);
}

// The print format of a time column ("%" and the language entry's format; "%7.4f" without one).
std::string timeColumnFormat(const char* key)
{
    const Resources* table = theResources();
    const ResourceNode* entry = table ? table->findNode(key) : nullptr;
    return entry && !entry->format.empty() ? "%" + entry->format : std::string("%7.4f");
}

// The size of the viewer's drawing area, asked of the frame each time (its viewer is its own).
class FrameDrawingArea : public AnnotationViewer {
public:
    explicit FrameDrawingArea(const ReportSceneFrame* frame) : frame_(frame) {}
    SbVec2s drawingAreaSize() const override
    {
        const SoQtFullViewer* viewer = frame_->viewer();
        // The size without a viewer is 1 by 1 rather than empty, so neither side is zero.
        return viewer ? viewer->getViewportRegion().getViewportSizePixels() : SbVec2s(1, 1);
    }

private:
    const ReportSceneFrame* frame_;
};

}  // namespace

CPlayBackDlg* CPlayBackDlg::current()
{
    return g_openVideoCreator;
}

CPlayBackDlg::CPlayBackDlg(ResultWindowHost& host, PlaybackNode& node, ResultWindowPlace place,
                           const std::string& title, bool restoring)
    : CResultWindow(host, node, nullptr, place, title, OwnContent {})
{
    // Set before apply() runs below: the sync-table builder finds the grid through current(), and
    // with no window there it would count no row as ticked.
    g_openVideoCreator = this;
    // A member that can be replaced, or emptied, in which case the button does nothing. The window
    // comes as an argument, so the default captures nothing.
    openAuditTrail = [](CPlayBackDlg& window) {
        CAuditDlg dialog(window.playbackNode(), &window);
        dialog.exec();
    };
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    buildControls();

    // The scene: the node's camera kit first, then its render settings and scene kit.
    selectionRoot_ = new SoSelection;
    // The window's own reference, given back in the destructor. An Inventor node starts with a
    // count of zero and is deleted when an unref brings it back there, so without this the viewer
    // letting go of the scene could delete it.
    selectionRoot_->ref();
    // The kit must hold the stored camera before apply() runs, because apply() copies the kit's
    // camera back into the setup. Without this step the stored view would be overwritten by
    // whatever the kit held.
    node.getCameraKit()->setCameraRecord(*node.getCameraSetup());
    selectionRoot_->addChild(node.sceneSeparator());
    node.setViewer(frame_);

    // Every listed row starts ticked; the grid cleared the flags when it became the table.
    fillTrajSimTable();
    for (size_t r = 1; r <= rows_.size(); ++r)
        if (QCheckBox* box = grid_->rowCheckBox(int(r))) {
            // With the box's signals blocked no handler runs for the tick, so the row flag, which
            // the other methods read instead of the box, is set by hand below.
            const QSignalBlocker block(box);
            box->setChecked(true);
            grid_->setRowFlag(int(r), 1);
        }
    // Must follow the ticking: the on-screen variables and the sync table take in just the rows
    // whose flag is set.
    apply();
    frame_->setScene(selectionRoot_);
    frame_->setBackground(0.07f, 0.54f, 0.84f);
    if (const Configuration* settings = theConfiguration())
        frame_->viewer()->setHeadlight(settings->headlightOn ? TRUE : FALSE);
    // With automatic clipping the viewer would keep moving the camera's near and far distances to
    // fit the scene. Turned off, the camera keeps its own.
    frame_->viewer()->setAutoClipping(FALSE);
    // Loaded a second time now that the viewer has the scene, so the window opens on the stored
    // view whatever the steps in between did to the camera.
    node.getCameraKit()->setCameraRecord(*node.getCameraSetup());
    name_->setFocus();

    // About nine tenths of the screen's work area, centred.
    QSize size(900, 700);
    if (QWidget* parent = host.resultWindowParent())
        if (const QScreen* screen = parent->screen()) {
            const QRect area = screen->availableGeometry();
            // Whole-number arithmetic, multiplied first so that nothing is lost early: a work area
            // of 1920 by 1040 gives 1689 by 915. The 900 by 700 above stays when the host has no
            // parent widget or screen.
            size = QSize(area.width() * 88 / 100, area.height() * 88 / 100);
        }
    CResultWindow::openWindow(restoring, size);
    host.setVideoCreator(this);
    // apply() skipped this notice because the window was not visible yet, so it is sent here,
    // after the host has been told of the window.
    host.videoCreatorApplied();
    // The destination the case kept for the window.
    if (node.destination == 1 && destination_->count() > 1)
        destination_->setCurrentIndex(1);
    playbackButtonsChanged();
}

void CPlayBackDlg::playbackButtonsChanged()
{
    // The services are asked for afresh on each call and may be empty, which leaves both buttons
    // disabled. An answer other than exactly 1 also counts as not available.
    const VideoCreatorServices services = host().videoCreatorServices();
    // Play also at the end of the playback, where it starts again from the start.
    play_->setEnabled(services.playbackButton && (services.playbackButton(4) == 1 || services.playbackButton(1) == 1));
    pause_->setEnabled(services.playbackButton && services.playbackButton(3) == 1);
}

CPlayBackDlg::~CPlayBackDlg()
{
    // Does nothing if closeEvent() has already released the box. The box goes first because it
    // refers to the drawing area and the scene, which are let go afterwards.
    releaseKeyResultsBox();
    if (g_openVideoCreator == this)
        g_openVideoCreator = nullptr;
    // The node is asked only while the window has not left it, and its viewer is cleared only if
    // it is still this frame, so another window's viewer is left alone.
    if (!hasLeft() && node().viewer() == frame_)
        node().setViewer(nullptr);
    // The viewer lets go of the scene before the window drops its own reference.
    frame_->setScene(nullptr);
    selectionRoot_->unref();
}

PlaybackNode& CPlayBackDlg::playbackNode() const
{
    // The cast needs no check: the constructor takes nothing but a PlaybackNode and hands that
    // same node to the base class.
    return static_cast<PlaybackNode&>(node());
}

void CPlayBackDlg::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    frameHolder_ = new QWidget(this);
    frameHolder_->setMinimumHeight(200);
    // The frame is a child of the holder but in no layout. The layout sizes the holder, and
    // fitViewer() places the frame inside it by hand, which lets the picture keep a recording's
    // aspect.
    frame_ = new ReportSceneFrame(frameHolder_);
    frame_->setObjectName(QStringLiteral("VideoCreatorViewer"));
    layout->addWidget(frameHolder_, 1);

    // Play and Pause of the window's own, under the picture they drive.
    auto* transport = new QHBoxLayout;
    play_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), videoCreatorText("PlayBkPlayButton", "Play"), this);
    setControlId(play_, IDC_PLAY);
    pause_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPause), videoCreatorText("PlayBkPauseButton", "Pause"),
                             this);
    setControlId(pause_, IDC_PAUSE);
    transport->addStretch(1);
    for (QPushButton* b : {play_, pause_}) {
        // In a dialog Qt makes push buttons auto-default, and Enter pressed in the name field
        // could then set one off.
        b->setAutoDefault(false);
        transport->addWidget(b);
    }
    transport->addStretch(1);
    layout->addLayout(transport);
    connect(play_, &QPushButton::clicked, this, [this] {
        // The service is looked up at the click, not when the button is built, so a host that
        // supplies it later still works and an empty one is passed over.
        if (const auto play = host().videoCreatorServices().play)
            play();
    });
    connect(pause_, &QPushButton::clicked, this, [this] {
        if (const auto pause = host().videoCreatorServices().pause)
            pause();
    });

    auto* lower = new QHBoxLayout;
    layout->addLayout(lower);

    // Input / output.
    auto* io = new QGroupBox(videoCreatorText("PlayBkWinInOut", " Input / Output "), this);
    auto* ioLayout = new QGridLayout(io);
    name_ = new QLineEdit(io);
    setControlId(name_, IDC_WINDOW_NAME);
    name_->setText(qtText(title()));
    source_ = new QComboBox(io);
    setControlId(source_, IDC_SOURCE);
    destination_ = new QComboBox(io);
    setControlId(destination_, IDC_DESTINATION);
    // Item 0 of both combos stands for this window and carries its name, which onNameEdited()
    // keeps up to date. videoSource() and videoDestination() rely on that place: a later item
    // means something other than the window.
    source_->addItem(qtText(title()));
    destination_->addItem(qtText(title()));
    destination_->addItem(videoCreatorText("VideoDefaultFile", "Default video file"));
    int line = 0;
    for (auto [key, fallback, field] :
         {std::tuple<const char*, const char*, QWidget*> {"PlayBkWindowName", "Window Name", name_},
          {"PlayBkWindowSource", "Source", source_},
          {"PlayBkWindowDestination", "Destination", destination_}}) {
        ioLayout->addWidget(new QLabel(videoCreatorText(key, fallback) + QStringLiteral(" :"), io), line, 0);
        ioLayout->addWidget(field, line++, 1);
    }
    buildVideoControls(ioLayout, line);
    lower->addWidget(io, 2);
    connect(name_, &QLineEdit::textEdited, this, &CPlayBackDlg::onNameEdited);

    // The table of trajectory windows and the buttons.
    auto* table = new QGroupBox(videoCreatorText("PlayBkWinActiveTrajSimList", " Active Trajectory Simulation Windows "), this);
    auto* tableLayout = new QVBoxLayout(table);
    grid_ = new CSyncTableGrid(table);
    setControlId(grid_, IDC_TABLE);
    // One heading row and ten trajectory rows, the same ten that fillTrajSimTable() and
    // closeEvent() loop over. The columns are the tick box, the window name (hidden further down),
    // the event name, and then Dt, Ts and Te, which stay outside the fixed columns.
    grid_->setRows(11);
    grid_->setCols(6);
    grid_->setFixedRows(1);
    grid_->setFixedCols(3);
    grid_->setTextMatrix(0, 1, "Traj Sim");
    grid_->setTextMatrix(0, 2, qtText(languageText("ReportEventNameLabel")));
    grid_->setTextMatrix(0, 3, videoCreatorText("DtLabel", "Dt"));
    grid_->setTextMatrix(0, 4, videoCreatorText("TsLabel", "Ts"));
    grid_->setTextMatrix(0, 5, videoCreatorText("TeLabel", "Te"));
    grid_->columnFormats = {"%s", "%s", "%s", timeColumnFormat("DtLabel"), timeColumnFormat("TsLabel"),
                            timeColumnFormat("TeLabel")};
    grid_->setEvents(this);
    // The event names (a text column: the grid sets them left) under a heading that starts at
    // the left edge too.
    if (QTableWidgetItem* heading = grid_->horizontalHeaderItem(2))
        heading->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A narrow table scrolls across smoothly rather than a whole column at a time.
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid_->fitColumnWidths();
    grid_->setColumnHidden(1, true);
    grid_->setColumnWidth(0, grid_->fontMetrics().height() + 12);
    tableLayout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    apply_ = new QPushButton(videoCreatorText("PlayBkApplyButton", "Apply"), table);
    setControlId(apply_, IDC_APPLY);
    keyResults_ = new QPushButton(videoCreatorText("PlayBkKeyResultsButton", "Key Results  ..."), table);
    signals_ = new QPushButton(videoCreatorText("PlayBkTrafficSignalsButton", "Traffic Signals..."), table);
    audit_ = new QPushButton(videoCreatorText("PlayBkAuditTrailButton", "Audit Trail  ..."), table);
    setControlId(audit_, IDC_AUDIT_TRAIL);
    // Off until an apply() gets past its check for a playback manager, which switches it on.
    audit_->setEnabled(false);
    setControlId(keyResults_, IDC_KEY_RESULTS);
    setControlId(signals_, IDC_TRAFFIC_SIGNALS);
    for (QPushButton* b : {apply_, keyResults_, signals_, audit_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    tableLayout->addLayout(buttons);
    // The table gets the larger share: its three time columns should show without scrolling.
    lower->addWidget(table, 3);
    connect(apply_, &QPushButton::clicked, this, &CPlayBackDlg::onApplyClicked);
    connect(keyResults_, &QPushButton::clicked, this, &CPlayBackDlg::onKeyResults);
    connect(signals_, &QPushButton::clicked, this, &CPlayBackDlg::onTrafficSignals);
    connect(audit_, &QPushButton::clicked, this, [this] {
        if (!openAuditTrail)
            return;
        // The dialog runs an event loop of its own, so the button stays disabled until it returns
        // and a second one cannot be opened from here.
        audit_->setEnabled(false);
        openAuditTrail(*this);
        audit_->setEnabled(true);
    });
}

// Lists the manager's trajectory windows afresh and rewrites all ten rows, so nothing of an
// earlier list remains. The ticks of rows still in use are kept, and without a manager the whole
// table comes out empty.
void CPlayBackDlg::fillTrajSimTable()
{
    PlaybackManager* manager = host().playbackManager();
    rows_ = manager ? listTrajectoryRows(*manager) : std::vector<TrajectoryRow> {};
    grid_->eventRowCount = int(rows_.size());
    // Indexed by grid row, so entry 0 belongs to the heading and stays 0, as do the entries of
    // rows without a trajectory.
    grid_->eventIds.fill(0);
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c < 6; ++c)
            grid_->setTextMatrix(r, c, QString());
        if (size_t(r) > rows_.size()) {
            // A row past the end of the list loses its tick and its flag, else tickedEventIds() or
            // the sync table could count a row that stands for nothing.
            if (QCheckBox* box = grid_->rowCheckBox(r)) {
                const QSignalBlocker block(box);
                box->setChecked(false);
            }
            grid_->setRowFlag(r, 0);
            continue;
        }
        const TrajectoryRow& row = rows_[size_t(r - 1)];
        grid_->eventIds[size_t(r)] = row.eventId;
        PlayPrevNode* window = manager->resultNode(row.windowId);
        CalcNode* event = window ? window->getCalcNode(0) : nullptr;
        if (!event)
            continue;
        // The table shows times on the common playback clock. An event that runs from 0.5 to 5
        // with an offset of 2 is shown as Dt 2, Ts 2.5 and Te 7; apply() takes the offset off
        // again.
        const float dt = event->report.timeOffset();
        grid_->setTextMatrix(r, 1, qtText(window->getName()));
        grid_->setTextMatrix(r, 2, qtText(event->getName()));
        grid_->setTextMatrix(r, 3, qtText(formatText(grid_->columnFormats[3], dt)));
        grid_->setTextMatrix(r, 4, qtText(formatText(grid_->columnFormats[4], dt + event->report.beginTime())));
        grid_->setTextMatrix(r, 5, qtText(formatText(grid_->columnFormats[5], dt + event->report.endTime())));
        if (QCheckBox* box = grid_->rowCheckBox(r)) {
            const QSignalBlocker block(box);
            box->setChecked(grid_->rowFlag(r) != 0);
        }
    }
}

// Carries the table into the events and rebuilds what depends on it: the variable lists, the
// window list, the sync table and the scene, in that order. Without a playback manager it changes
// nothing. It does not mark the case modified, because the constructor calls it too.
void CPlayBackDlg::apply()
{
    PlaybackNode& playback = playbackNode();
    PlaybackManager* manager = host().playbackManager();
    if (!manager)
        return;
    // A value still being typed in a cell has to reach the cell's text before the times are read
    // from there.
    grid_->commitEdit();
    // Keeps the view the user has moved to since the last apply by copying it from the kit into
    // the node's stored setup.
    if (CameraSetup* setup = playback.getCameraSetup())
        playback.getCameraKit()->getCameraRecord(*setup);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int r = int(i + 1);
        PlayPrevNode* window = manager->resultNode(rows_[i].windowId);
        CalcNode* event = window ? window->getCalcNode(0) : nullptr;
        if (!event)
            continue;
        // The times come from the cells' text, so they have the precision of the column formats.
        // Text that is empty or does not start with a number reads as 0.
        const float dt = std::strtof(grid_->textMatrix(r, 3).toUtf8().constData(), nullptr);
        const float ts = std::strtof(grid_->textMatrix(r, 4).toUtf8().constData(), nullptr);
        const float te = std::strtof(grid_->textMatrix(r, 5).toUtf8().constData(), nullptr);
        // Back to the event's own clock: Dt 2, Ts 2.5 and Te 7 give an offset of 2, a begin of 0.5
        // and an end of 5. The report and the playback are given the same three values.
        event->report.setTimes(dt, ts - dt, te - dt);
        event->setPlaybackTimes(dt, ts - dt, te - dt);
    }
    refreshSignalsButton();
    // The on-screen variables follow the ticked rows' events.
    PlaybackVarListMgr& lists = manager->varLists();
    // Emptied first so that events unticked since the last apply drop out. The index is rebuilt
    // last, once the events are in and the lists validated.
    lists.clearEvents();
    for (int32_t id : tickedEventIds())
        lists.addEvent(id);
    lists.validate();
    lists.rebuildIndex();
    // The unref here and the ref further down enclose the rewriting of the window list, so the
    // references given up belong to the old list and those taken to the new one. Moving either
    // call would unbalance them.
    playback.unrefTrajsims();
    // Every listed window goes in, ticked or not, up to the list's fixed capacity. The ticks take
    // part through the sync table, whose builder asks the grid for its row flags.
    playback.windows.count = int32_t(std::min<size_t>(rows_.size(), PlaybackWindowList::kCapacity));
    for (int i = 0; i < playback.windows.count; ++i)
        playback.windows.ids[i] = rows_[size_t(i)].windowId;
    audit_->setEnabled(true);
    playback.refTrajsims();
    playback.rebuildSyncTable();
    playback.makeScene();
    if (SceneKit* kit = playback.sceneKit())
        frame_->showEnvironmentBackground(*kit, playback.environment());
    if (const Configuration* settings = theConfiguration())
        playback.applyRenderOptions(settings->renderOptions);
    // Comes after makeScene(), since the box must be among the children of the scene as it now
    // stands.
    bindKeyResultsBox();
    frame_->viewer()->scheduleRedraw();
    // False during the call from the constructor, which sends the notice itself once the host
    // knows the window.
    if (isVisible())
        host().videoCreatorApplied();
}

// Puts the key-results box into the scene, or refreshes it there. It can be called any number of
// times: the box is made once, moves only if the scene separator has changed and is inserted only
// if it is missing.
void CPlayBackDlg::bindKeyResultsBox()
{
    PlaybackManager* manager = host().playbackManager();
    SoSeparator* scene = playbackNode().sceneSeparator();
    CameraKit* camera = playbackNode().getCameraKit();
    if (!manager || !scene)
        return;
    if (!keyResultsBox_) {
        keyResultsBox_ = new AnnotationKit;
        // The window's own reference keeps the box alive when removeChild() takes it out of a
        // scene.
        keyResultsBox_->ref();
        keyResultsArea_ = std::make_unique<FrameDrawingArea>(frame_);
    }
    if (keyResultsParent_ != scene) {
        if (keyResultsParent_) {
            keyResultsParent_->removeChild(keyResultsBox_);
            keyResultsParent_->unref();
        }
        keyResultsParent_ = scene;
        // The old parent is referenced as well, so it can still be asked to drop the box after the
        // node has moved on to another separator.
        keyResultsParent_->ref();
    }
    // Right after the camera kit: the box is placed in the camera's frame and drawn through it.
    if (scene->findChild(keyResultsBox_) < 0) {
        const int cameraAt = scene->findChild(camera);
        // findChild() gives -1 when the camera is not a direct child, and the box then goes to the
        // end. With the camera at 0 the box is inserted at 1.
        scene->insertChild(keyResultsBox_, cameraAt >= 0 ? cameraAt + 1 : scene->getNumChildren());
    }
    // The box gets a plain pointer to the drawing area, which this window owns, so
    // releaseKeyResultsBox() must clear the source before it frees the area.
    keyResultsBox_->setVariableSource(keyResultsArea_.get(), camera, 0, &manager->varLists(), nullptr, -1);
}

void CPlayBackDlg::releaseKeyResultsBox()
{
    if (!keyResultsBox_)
        return;
    // A path kept elsewhere (a selection) may hold the box a while longer: it must read nothing
    // of what goes with the window.
    keyResultsBox_->setVariableSource(nullptr, nullptr, 0, nullptr, nullptr, -1);
    if (keyResultsParent_) {
        keyResultsParent_->removeChild(keyResultsBox_);
        keyResultsParent_->unref();
        keyResultsParent_ = nullptr;
    }
    keyResultsBox_->unref();
    keyResultsBox_ = nullptr;
    keyResultsArea_.reset();
}

void CPlayBackDlg::onApplyClicked()
{
    apply();
    host().markCaseModified();
}

float CPlayBackDlg::maxPlaybackTime() const
{
    // The latest end on the playback clock among the ticked rows: events ending at 5 with offset 0
    // and at 4 with offset 2 give 6. The times are the events' own, so an edited cell counts only
    // after apply(). With nothing ticked the result is 0.
    float maxTime = 0.0f;
    PlaybackManager* manager = host().playbackManager();
    for (size_t i = 0; manager && i < rows_.size(); ++i) {
        if (!grid_->rowFlag(int(i + 1)))
            continue;
        PlayPrevNode* window = manager->getResultNode(rows_[i].windowId, "CPlayBackDlg::GetMaxPlaybackTime");
        if (CalcNode* event = window ? window->getCalcNode(0) : nullptr)
            maxTime = std::max(maxTime, event->report.timeOffset() + event->report.endTime());
    }
    return maxTime;
}

std::vector<int32_t> CPlayBackDlg::tickedEventIds() const
{
    // The ids are in table order, and onKeyResults() opens its dialog on the first of them. Rows
    // whose window or event can no longer be found are left out.
    std::vector<int32_t> ids;
    PlaybackManager* manager = host().playbackManager();
    for (size_t i = 0; manager && i < rows_.size(); ++i) {
        if (!grid_->rowFlag(int(i + 1)))
            continue;
        PlayPrevNode* window = manager->resultNode(rows_[i].windowId);
        if (CalcNode* event = window ? window->getCalcNode(0) : nullptr)
            ids.push_back(event->id());
    }
    return ids;
}

void CPlayBackDlg::onKeyResults()
{
    PlaybackManager* manager = host().playbackManager();
    CaseFile* file = manager ? manager->container() : nullptr;
    CalcManager* events = file ? file->sectionAs<CalcManager>(CaseSection::Events) : nullptr;
    const std::vector<int32_t> ticked = tickedEventIds();
    CalcNode* first = events && !ticked.empty() ? events->findEvent(ticked.front()) : nullptr;
    if (!first)
        return;
    // The lists collect the ticked events' vehicles and humans; the dialog edits copies.
    PlaybackVarListMgr& lists = manager->varLists();
    CPlVariableSelectionDlg dialog(CPlVariableSelectionDlg::Mode::Playback, first, this);
    dialog.profilePath = host().profilePath();
    for (int32_t id : ticked) {
        lists.addEvent(id);
        dialog.addEventId(id);
    }
    // The slots are read only after the events have been added and Init() has run. Vehicles and
    // humans then share one map in the dialog, keyed by object id.
    lists.Init();
    for (int32_t slot = 0; slot < lists.vehicleCount(); ++slot)
        dialog.objectLists[lists.vehicleId(slot)] = lists.vehicleList(slot);
    for (int32_t slot = 0; slot < lists.humanCount(); ++slot)
        dialog.objectLists[lists.humanId(slot)] = lists.humanList(slot);
    keyResults_->setEnabled(false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    keyResults_->setEnabled(true);
    if (!accepted)
        return;
    // Written back by object id, not by position, and an object the dialog has no list for keeps
    // its own. On Cancel this is never reached, so the edits are dropped with the dialog's copies.
    for (int32_t slot = 0; slot < lists.vehicleCount(); ++slot) {
        const auto edited = dialog.objectLists.find(lists.vehicleId(slot));
        if (edited != dialog.objectLists.end())
            lists.vehicleList(slot) = edited->second;
    }
    for (int32_t slot = 0; slot < lists.humanCount(); ++slot) {
        const auto edited = dialog.objectLists.find(lists.humanId(slot));
        if (edited != dialog.objectLists.end())
            lists.humanList(slot) = edited->second;
    }
    lists.rebuildIndex();
    // The box shows the new choice at once.
    if (keyResultsBox_)
        bindKeyResultsBox();
    host().markCaseModified();
}

void CPlayBackDlg::onTrafficSignals()
{
    // The window's one start record, written by the dialog only on OK.
    if (host().editPlaybackSignals(this, playbackNode().signal))
        host().markCaseModified();
}

void CPlayBackDlg::refreshSignalsButton()
{
    // The button needs a signal table with at least one active signal. apply() calls this, so a
    // change in the table shows at the next apply.
    const TrafficSignalTable* table = host().trafficSignals();
    signals_->setEnabled(table && table->countActive() >= 1);
}

void CPlayBackDlg::onNameEdited(const QString& text)
{
    // The name kept by the window and the node is limited to 120 bytes of UTF-8, while both combos
    // show the text as typed.
    const std::string name = text.toStdString().substr(0, 120);
    setName(name);
    node().setName(name);
    source_->setItemText(0, text);
    destination_->setItemText(0, text);
}

bool CPlayBackDlg::eventEndTime(int32_t eventId, float& endTime)
{
    CaseFile* file = host().playbackManager() ? host().playbackManager()->container() : nullptr;
    CalcManager* events = file ? file->sectionAs<CalcManager>(CaseSection::Events) : nullptr;
    CalcNode* event = events ? events->getEvent(eventId, "CPlayBackDlg::eventEndTime") : nullptr;
    // When the event cannot be found endTime is left untouched, so the caller must look at the
    // result first.
    if (!event)
        return false;
    endTime = event->getEndTime();
    return true;
}

void CPlayBackDlg::rowCheckChanged(int, bool)
{
    if (PlaybackManager* manager = host().playbackManager())
        manager->resetPlaybackCamera();
}

int CPlayBackDlg::videoSource() const
{
    // 0 is the window itself, and every later item gives 1. An empty combo, whose index is -1,
    // also gives 0.
    return source_->currentIndex() > 0 ? 1 : 0;
}

int CPlayBackDlg::videoDestination() const
{
    return destination_->currentIndex() > 0 ? 1 : 0;
}

int CPlayBackDlg::sourceCount() const
{
    return source_->count();
}

void CPlayBackDlg::addSource(const std::string& text)
{
    source_->addItem(qtText(text));
}

void CPlayBackDlg::hideViewer()
{
    frame_->hide();
    // The replay frame, if there is one, takes over exactly the place of the hidden viewer and is
    // raised above whatever else lies there.
    if (replayFrame_) {
        replayFrame_->setGeometry(frame_->geometry());
        replayFrame_->show();
        replayFrame_->raise();
    }
}

// Gives a null image for a size below 1 or when the context or the buffer cannot be set up, so
// callers must test for it. The viewer itself is not drawn to.
QImage CPlayBackDlg::renderFrame(int width, int height) const
{
    if (width < 1 || height < 1)
        return QImage();
    // Drawn into a frame buffer object of an offscreen context at the recording size, through the
    // viewer's camera (the camera kit leads the scene).
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return QImage();
    QImage image;
    {
        // The inner block destroys the frame buffer object while its context is still current, as
        // OpenGL needs in order to free it. Only then does doneCurrent() follow.
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        // No alpha channel: the see-through parts blend into the colours as on the screen, and
        // the picture read back is not divided by an alpha the blending left below 1 (which
        // turned the key-results box's colours).
        format.setInternalTextureFormat(GL_RGB8);
        QOpenGLFramebufferObject target(width, height, format);
        if (target.bind()) {
            QOpenGLFunctions* gl = context.functions();
            const SbColor background = frame_->viewer()->getBackgroundColor();
            gl->glViewport(0, 0, width, height);
            gl->glClearColor(background[0], background[1], background[2], 1.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            gl->glEnable(GL_DEPTH_TEST);
            const SbViewportRegion region {short(width), short(height)};
            SoGLRenderAction render(region);
            // Inventor keeps display lists and textures per cache context. A number of its own
            // stops this action from reusing those made for the viewer's context, which mean
            // nothing in this one.
            render.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
            // See-through parts drawn as the viewer draws them.
            render.setTransparencyType(frame_->viewer()->getTransparencyType());
            // The viewer's headlight is not part of the scene: the recording gets one of its own.
            SoSeparator* root = new SoSeparator;
            root->ref();
            root->addChild(new SoDirectionalLight);
            root->addChild(selectionRoot_);
            render.apply(root);
            // Deletes the temporary root and its light. The scene under it survives because the
            // window holds its own reference to selectionRoot_.
            root->unref();
            gl->glFinish();
            image = target.toImage().convertToFormat(QImage::Format_RGB888);
            target.release();
        }
    }
    context.doneCurrent();
    return image;
}

void CPlayBackDlg::renderFrameToWriter(VideoWriter& writer, int width, int height)
{
    // The key-results box follows the time through a sensor that runs when the event loop is
    // idle: it is brought to the frame's time before the frame is drawn.
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    const QImage image = renderFrame(width, height);
    if (image.isNull())
        return;
    // The row length is passed because QImage pads each row to a multiple of four bytes: a width
    // of 101 takes 303 bytes of colour but 304 in memory. The pixels belong to the local image and
    // are gone once this method returns.
    writer.setRenderedFrame(image.constBits(), image.width(), image.height(), image.bytesPerLine());
}

QImage CPlayBackDlg::printPicture()
{
    return frame_->picture();
}

SoQtRenderArea* CPlayBackDlg::renderArea() const
{
    return frame_->viewer();
}

SceneKit* CPlayBackDlg::ownSceneKit() const
{
    // Null once the window has left its node, which must not be asked any more.
    return hasLeft() ? nullptr : playbackNode().sceneKit();
}

void CPlayBackDlg::fitViewer()
{
    // The viewer fills its holder, unless a recording size asks for its aspect.
    const FrameRect full {0, 0, frameHolder_->width(), frameHolder_->height()};
    int width = 0, height = 0;
    recordingFrameSize(width, height);
    // The viewer fills the holder only while both combos stand on the window itself. With another
    // source or destination it is fitted to the recording size, so the screen shows the frame's
    // proportions.
    const FrameRect fitted = videoSource() == 0 && videoDestination() == 0 ? full : fitFrame(full, width, height);
    frame_->setGeometry(fitted.left, fitted.top, fitted.width(), fitted.height());
    if (replayFrame_)
        replayFrame_->setGeometry(frame_->geometry());
}

void CPlayBackDlg::resizeEvent(QResizeEvent* event)
{
    CResultWindow::resizeEvent(event);
    fitViewer();
}

void CPlayBackDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Cancel) {
        // Escape switches between viewing and selecting; it never closes the window.
        SoQtFullViewer* viewer = frame_->viewer();
        viewer->setViewing(viewer->isViewing() ? FALSE : TRUE);
        event->accept();
        return;
    }
    CResultWindow::keyPressEvent(event);
}

void CPlayBackDlg::closeWindow()
{
    // Set before close(), because closeEvent() runs inside that call and would otherwise put the
    // question to the user.
    forcedClose_ = true;
    close();
}

bool CPlayBackDlg::queryClose()
{
    // A window that has left its node closes without asking. Otherwise any answer but Yes keeps it
    // open.
    return hasLeft() || showMessageKey("OnCloseVideoCreatorMsg", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

void CPlayBackDlg::closeEvent(QCloseEvent* event)
{
    // Once the window has left there is nothing to give back, and the steps below would use the
    // node.
    if (hasLeft()) {
        event->accept();
        return;
    }
    if (!forcedClose_ && !queryClose()) {
        event->ignore();
        return;
    }
    // Every event of the case plays on its own times again.
    if (PlaybackManager* manager = host().playbackManager()) {
        if (CaseFile* file = manager->container())
            if (CalcManager* events = file->sectionAs<CalcManager>(CaseSection::Events))
                restoreNaturalPlaybackTimes(*events);
        // Cleared only if the manager still points to this window's node, so another node set
        // since then stays.
        if (manager->videoCreatorNode() == &playbackNode())
            manager->setVideoCreatorNode(nullptr);
    }
    releaseVideo();
    releaseKeyResultsBox();
    playbackNode().unrefTrajsims();
    if (node().viewer() == frame_)
        node().setViewer(nullptr);
    for (int r = 1; r <= 10; ++r)
        grid_->setRowFlag(r, 0);
    // Cleared here already, not left to the destructor, so a new window can be made even if this
    // object is deleted later.
    if (g_openVideoCreator == this)
        g_openVideoCreator = nullptr;
    host().setVideoCreator(nullptr);
    // The base class comes last, because the steps above still need the node and the host.
    CResultWindow::closeEvent(event);
}

void installVideoCreatorMaker(ResultWindowHost& host, const std::function<void()>& made)
{
    // The rows the open Video Creator's table ticks (none while no window is open).
    PlaybackNode::setSyncTableBuilder([](PlaybackNode& node) -> std::unique_ptr<PlaybackDrivers> {
        // The window is looked up at each build and not captured, so the builder stays valid after
        // a window closes and serves the next one.
        const CPlayBackDlg* window = CPlayBackDlg::current();
        const CSyncTableGrid* grid = window ? window->grid() : nullptr;
        return SyncTable::build(node, [grid](int row) { return grid && grid->rowFlag(row) != 0; });
    });
    // The maker keeps a reference to the host, which must therefore outlive it, but its own copy
    // of made.
    resultWindowMakers().install(kindNumber(ResultWindowKind::Playback), [&host, made](const ResultWindowRequest& r) {
        auto* node = dynamic_cast<PlaybackNode*>(r.node);
        if (!node || CPlayBackDlg::current())
            return false;
        // The manager learns of the node before the window is built, since the constructor already
        // applies the table and notifies the host.
        if (PlaybackManager* manager = host.playbackManager())
            manager->setVideoCreatorNode(node);
        // The pointer is not kept here: the constructor registers the window for current() and
        // with the host.
        new CPlayBackDlg(host, *node, r.place, r.title, r.restoring);
        if (made)
            made();
        return true;
    });
}
