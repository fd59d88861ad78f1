/*
 * Edits a copy of two circular mesh regions through seven number fields and a Coin preview that
 * mirror each other. Values go from options_ into values_, then as text into the fields;
 * validate() brings them back to values_, and onOk() alone writes options_. Dragging a cylinder
 * rewrites field text and nothing else, while placeRegions() reads that text to move the
 * cylinders. The slots of values_, loaded_ and loadedTexts_ follow the order in which fields are
 * added, super-tessellation first, so the three arrays and the field sets must change together.
 * Preview y is the negative of the stored y.
 */
#include "events/setup/CAdvancedMeshOptionsDlg.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "kits/display/CylinderKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleNode.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Language entries the constructor looks up before it builds the preview. The centre entries serve
// both x and y, which is why five entries cover seven fields.
const char* const kMeshOptionEntries[5] = {"AdvancedMeshOptSuperTessCtr", "AdvancedMeshOptSuperTessRad",
                                           "AdvancedMeshOptMaxSide", "AdvancedMeshOptCullCtr",
                                           "AdvancedMeshOptCullRad"};

// The kits take plain functions with a void pointer, so these four forward to the dialog. The
// pointer must be the CAdvancedMeshOptionsDlg given at registration, because the cast is
// unchecked. The third coordinate is dropped: regions move in x and y only.
void meshSuperTessMoved(void* data, float x, float y, float)
{
    static_cast<CAdvancedMeshOptionsDlg*>(data)->onSuperTessCentreMoved(x, y);
}
void meshSuperTessRadius(void* data, float r)
{
    static_cast<CAdvancedMeshOptionsDlg*>(data)->onSuperTessRadiusChanged(r);
}
void meshCullMoved(void* data, float x, float y, float)
{
    static_cast<CAdvancedMeshOptionsDlg*>(data)->onCullCentreMoved(x, y);
}
void meshCullRadius(void* data, float r)
{
    static_cast<CAdvancedMeshOptionsDlg*>(data)->onCullRadiusChanged(r);
}

// Adds one caption and edit pair to the grid and returns the edit. The label comes back through
// the reference, since the caller needs both to register the field and its caption.
QLineEdit* meshEditRow(QGridLayout* grid, int row, int labelId, int editId, QLabel*& label)
{
    label = withControlId(new QLabel, labelId);
    auto* edit = withControlId(new QLineEdit, editId);
    // Room for a value of the fields' formats beside the longest label.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 10);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

}  // namespace

CAdvancedMeshOptionsDlg::CAdvancedMeshOptionsDlg(const CaAdvancedMeshOptions& options, VehicleNode* vehicle,
                                                 QWidget* parent)
    : CQelDialog(parent), options_(options)
{
    Resources* table = theResources();
    // Every missing entry gets its own message, and without a resource table all five are
    // reported. Construction still runs to the end, so the widgets exist, but ready_ stays false
    // and the preview scene is not built.
    for (const char* key : kMeshOptionEntries)
        if (!table || !table->findNode(key)) {
            showMessage(std::string("Unable to find resource for \"") + key + "\"!", MsgButtons::Ok, MsgIcon::Error);
            ready_ = false;
        }
    setWindowTitle(QString::fromStdString(languageText("AdvancedMeshOptLabel")));
    // Slots 0 to 3 belong to the super-tessellation region and 4 to 6 to the cull region. The
    // maximum side comes from the record member called fifth, and onOk() writes it back there.
    values_[0] = options_.superTess.centerX;
    values_[1] = options_.superTess.centerY;
    values_[2] = options_.superTess.radius;
    values_[3] = options_.superTess.fifth;
    values_[4] = options_.cull.centerX;
    values_[5] = options_.cull.centerY;
    values_[6] = options_.cull.radius;

    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* superGroup = withControlId(new QGroupBox(QStringLiteral("Super-Tessellation")), IDC_SUPER_GROUP);
    auto* superGrid = new QGridLayout(superGroup);
    superOn_ = withControlId(new QCheckBox(QStringLiteral("On")), IDC_SUPER_ON);
    superGrid->addWidget(superOn_, 0, 0, 1, 2);
    QLabel* sxLabel = nullptr;
    QLineEdit* sx = meshEditRow(superGrid, 1, IDC_SUPER_X_LABEL, IDC_SUPER_X, sxLabel);
    QLabel* syLabel = nullptr;
    QLineEdit* sy = meshEditRow(superGrid, 2, IDC_SUPER_Y_LABEL, IDC_SUPER_Y, syLabel);
    QLabel* srLabel = nullptr;
    QLineEdit* sr = meshEditRow(superGrid, 3, IDC_SUPER_RADIUS_LABEL, IDC_SUPER_RADIUS, srLabel);
    QLabel* smLabel = nullptr;
    QLineEdit* sm = meshEditRow(superGrid, 4, IDC_MAX_SIDE_LABEL, IDC_MAX_SIDE, smLabel);
    // The fields keep pointers into values_, and their order of adding must match the slots:
    // rememberLoaded() and keepUntouched() pair field i with slot i by position, not by name.
    superFields_.addCoordinate("AdvancedMeshOptSuperTessCtr", 0, sx, &values_[0], sxLabel);
    superFields_.addCoordinate("AdvancedMeshOptSuperTessCtr", 1, sy, &values_[1], syLabel);
    superFields_.add("AdvancedMeshOptSuperTessRad", sr, &values_[2], srLabel);
    superFields_.add("AdvancedMeshOptMaxSide", sm, &values_[3], smLabel);
    left->addWidget(superGroup);

    auto* cullGroup = withControlId(new QGroupBox(QStringLiteral("Culling")), IDC_CULL_GROUP);
    auto* cullGrid = new QGridLayout(cullGroup);
    cullOn_ = withControlId(new QCheckBox(QStringLiteral("On")), IDC_CULL_ON);
    cullGrid->addWidget(cullOn_, 0, 0, 1, 2);
    QLabel* cxLabel = nullptr;
    QLineEdit* cx = meshEditRow(cullGrid, 1, IDC_CULL_X_LABEL, IDC_CULL_X, cxLabel);
    QLabel* cyLabel = nullptr;
    QLineEdit* cy = meshEditRow(cullGrid, 2, IDC_CULL_Y_LABEL, IDC_CULL_Y, cyLabel);
    QLabel* crLabel = nullptr;
    QLineEdit* cr = meshEditRow(cullGrid, 3, IDC_CULL_RADIUS_LABEL, IDC_CULL_RADIUS, crLabel);
    cullFields_.addCoordinate("AdvancedMeshOptCullCtr", 0, cx, &values_[4], cxLabel);
    cullFields_.addCoordinate("AdvancedMeshOptCullCtr", 1, cy, &values_[5], cyLabel);
    cullFields_.add("AdvancedMeshOptCullRad", cr, &values_[6], crLabel);
    // The cull region is not offered yet: its group stays disabled, its values as stored.
    cullGroup->setEnabled(false);
    left->addWidget(cullGroup);
    auto* apply = withControlId(new QPushButton(QStringLiteral("Apply")), IDC_APPLY);
    left->addWidget(apply);
    left->addStretch(1);
    body->addLayout(left);

    previewArea_ = withControlId(new QWidget, IDC_PREVIEW);
    previewArea_->setAccessibleName(QStringLiteral("Mesh regions preview"));
    previewArea_->setMinimumSize(fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 30);
    body->addWidget(previewArea_, 1);
    top->addLayout(body, 1);
    top->addWidget(makeOkCancel());

    // The boxes are set before their toggled signals are connected, so placeRegions() does not run
    // on fields that are still empty.
    superOn_->setChecked(options_.superTess.on != 0);
    cullOn_->setChecked(options_.cull.on != 0);
    superFields_.load();
    cullFields_.load();
    // Must follow both load() calls, because it records the texts they have just written. Taken
    // earlier, the snapshot would hold empty texts and keepUntouched() would no longer recognise
    // an unedited field.
    rememberLoaded();

    connect(apply, &QPushButton::clicked, this, &CAdvancedMeshOptionsDlg::onApply);
    connect(superOn_, &QCheckBox::toggled, this, [this] { placeRegions(); });
    connect(cullOn_, &QCheckBox::toggled, this, [this] { placeRegions(); });
    if (ready_)
        buildPreviewScene(vehicle);
    // Also needed when no scene was built: the kit pointers are then null and skipped, but the
    // fields still have to be enabled or greyed to match the boxes.
    placeRegions();
}

// The viewer lets go of the scene and is deleted first, while previewArea_, its parent widget,
// still exists; the base class destroys child widgets later. The dialog's own reference to the
// root goes last. Both pointers may be null, after a failed resource check or on the offscreen
// platform.
CAdvancedMeshOptionsDlg::~CAdvancedMeshOptionsDlg()
{
    if (viewer_) {
        viewer_->setSceneGraph(nullptr);
        delete viewer_;
    }
    if (root_)
        root_->unref();
}

void CAdvancedMeshOptionsDlg::buildPreviewScene(VehicleNode* vehicle)
{
    root_ = new SoSelection;
    // Coin nodes start with a count of zero, so this reference keeps the root alive whether or not
    // a viewer ever takes it. The destructor's unref() is its counterpart.
    root_->ref();
    auto* complexity = new SoComplexity;
    auto* lightModel = new SoLightModel;
    const Configuration* configuration = theConfiguration();
    if (configuration) {
        const RenderOptions& render = configuration->renderOptions;
        complexity->type = render.objComplexity ? SoComplexity::SCREEN_SPACE : SoComplexity::OBJECT_SPACE;
        complexity->value = render.renderQuality;
        lightModel->model = render.shadingType == 1 ? SoLightModel::BASE_COLOR : SoLightModel::PHONG;
    }
    // Complexity and light model go in ahead of the scene kit, because Coin applies property nodes
    // to the siblings that come after them.
    root_->addChild(complexity);
    root_->addChild(lightModel);
    scene_ = new SceneKit;
    root_->addChild(scene_);

    const float height = vehicle ? vehicle->computeCGHeight() : 20.0f;
    const float top = vehicle ? vehicle->cgToTop.distance : -35.0f;
    superTess_ = new CylinderKit(1, height, top);
    // The callbacks carry this as a bare pointer, so the kits must not report a drag once the
    // dialog is gone.
    superTess_->setRedTranslationCallback(meshSuperTessMoved, this);
    superTess_->setRedRadiusCallback(meshSuperTessRadius, this);
    superTess_->createDraggers();
    scene_->addChild(superTess_);
    cull_ = new CylinderKit(0, height, top);
    cull_->setYellowTranslationCallback(meshCullMoved, this);
    cull_->setYellowRadiusCallback(meshCullRadius, this);
    cull_->createDraggers();
    scene_->addChild(cull_);
    if (vehicle) {
        auto* kit = new VehicleKit(vehicle);
        // Holds the kit while it is rebuilt and set up, before it has a parent. After addChild()
        // the scene owns a reference, and unrefNoDelete() gives this one up without destroying the
        // kit.
        kit->ref();
        kit->rebuild(1);
        kit->setTransparency(0.5f);
        // Clicks have to pass through the body to reach the cylinders' draggers, which can lie
        // inside or beneath it.
        kit->setBodyUnpickable();
        // Seen from above with y to the right: the vehicle rolled half a turn.
        kit->setOrientation(float(M_PI), 0.0f, 0.0f);
        scene_->addChild(kit);
        kit->unrefNoDelete();
    }

    // The preview needs OpenGL, which the offscreen platform has not: the scene is built there,
    // and shown nowhere.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // The program's embedded viewer: its whole area drawn on the first showing, at any scale.
    viewer_ = new EmbeddedViewer<SoQtExaminerViewer>(previewArea_, "MeshOptionsPreview", TRUE, SoQtFullViewer::BUILD_NONE);
    viewer_->setAnimationEnabled(FALSE);
    // The camera type is chosen before the scene graph is set, because the viewer creates its
    // camera at that point when the scene has none.
    viewer_->setCameraType(SoOrthographicCamera::getClassTypeId());
    viewer_->setSceneGraph(root_);
    if (configuration) {
        const float* c = configuration->userPrefs.backColor;
        viewer_->setBackgroundColor(SbColor(c[0], c[1], c[2]));
    }
    // Starts in picking mode, so that the mouse works the draggers instead of turning the view;
    // Esc over the preview switches it.
    viewer_->setViewing(FALSE);
    viewer_->viewAll();
    if (SoCamera* camera = viewer_->getCamera()) {
        // A quarter turn about the viewing axis puts +x up the screen and scene -y to the right. A
        // vehicle point at y = 10 lies at scene y = -10 after the half roll, so it appears on the
        // right. The fixed height comes after viewAll(), which would otherwise overwrite it; 160
        // scene units then span the view from top to bottom.
        camera->orientation.setValue(SbVec3f(0, 0, 1), -1.5707963f);
        if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
            static_cast<SoOrthographicCamera*>(camera)->height = 160.0f;
    }
    auto* layout = new QVBoxLayout(previewArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer_->getWidget());
}

// Snapshots text and exact value for each field. The index runs on from the first set into the
// second, so the cull fields land in slots 4 to 6, where validate() looks for them.
void CAdvancedMeshOptionsDlg::rememberLoaded()
{
    int i = 0;
    for (DialogFields* f : {&superFields_, &cullFields_})
        for (const DialogFields::Field& field : f->fields()) {
            loadedTexts_[i] = field.edit->text();
            loaded_[i] = values_[i];
            ++i;
        }
}

void CAdvancedMeshOptionsDlg::keepUntouched(DialogFields& fields, float* const values[], const float loaded[],
                                            const QString texts[], int n)
{
    for (int i = 0; i < n; ++i)
        if (fields.fields()[static_cast<size_t>(i)].edit->text() == texts[i])
            *values[i] = loaded[i];
}

// Each field here must have been added with a caption, since it is used unchecked. Enabling the
// cull fields has no visible effect while their group is disabled, because Qt keeps the children
// of a disabled parent disabled.
void CAdvancedMeshOptionsDlg::enableRegionFields()
{
    for (const DialogFields::Field& f : superFields_.fields()) {
        f.edit->setEnabled(superOn_->isChecked());
        f.caption->setEnabled(superOn_->isChecked());
    }
    for (const DialogFields::Field& f : cullFields_.fields()) {
        f.edit->setEnabled(cullOn_->isChecked());
        f.caption->setEnabled(cullOn_->isChecked());
    }
}

void CAdvancedMeshOptionsDlg::placeRegions()
{
    // A region that is on stands where its fields put it (the fields as typed, if they read).
    float super[4] = {values_[0], values_[1], values_[2], values_[3]};
    float cull[3] = {values_[4], values_[5], values_[6]};
    // Reads without messages, as it also runs on a mere toggle: text that is no number leaves the
    // preset from values_ in place. The index advances even then, so later fields keep their
    // slots. It writes one value per field, so the first array needs a fourth slot although the
    // maximum side plays no part in the placement.
    auto readInto = [](const DialogFields& fields, float* out) {
        int i = 0;
        for (const DialogFields::Field& f : fields.fields()) {
            bool ok = false;
            const double shown = f.edit->text().trimmed().toDouble(&ok);
            if (ok) {
                const ResourceNode* entry = theResources() ? theResources()->findNode(f.entryLabel) : nullptr;
                // Direction 0 turns a shown number into program units, and showCentre() uses
                // direction 1 for the way back. Without the entry the number is taken as it
                // stands.
                out[i] = entry ? entry->convert(float(shown), 0) : float(shown);
            }
            ++i;
        }
    };
    readInto(superFields_, super);
    readInto(cullFields_, cull);
    if (superTess_) {
        superTess_->setVisible(superOn_->isChecked());
        if (superOn_->isChecked()) {
            superTess_->setTranslation(super[0], -super[1], 0);
            superTess_->setRadius(super[2]);
        }
    }
    if (cull_) {
        cull_->setVisible(cullOn_->isChecked());
        if (cullOn_->isChecked()) {
            cull_->setTranslation(cull[0], -cull[1], 0);
            cull_->setRadius(cull[2]);
        }
    }
    enableRegionFields();
}

// A region that is off is not checked, so bad text in it cannot block Apply or OK. The order
// matters: store() writes the rounded field numbers into values_, and only then can
// keepUntouched() restore the exact ones. options_ is not touched here.
bool CAdvancedMeshOptionsDlg::validate()
{
    if (superOn_->isChecked() && !superFields_.store())
        return false;
    if (cullOn_->isChecked() && !cullFields_.store())
        return false;
    float* const superValues[4] = {&values_[0], &values_[1], &values_[2], &values_[3]};
    float* const cullValues[3] = {&values_[4], &values_[5], &values_[6]};
    keepUntouched(superFields_, superValues, loaded_, loadedTexts_, 4);
    keepUntouched(cullFields_, cullValues, loaded_ + 4, loadedTexts_ + 4, 3);
    return true;
}

// Moves the cylinders to the checked values and keeps the dialog open. options_ stays as it was,
// so a later Cancel still drops everything applied.
void CAdvancedMeshOptionsDlg::onApply()
{
    if (!validate())
        return;
    // The maximum side shown in its own format again.
    if (superOn_->isChecked()) {
        auto* edit = control<QLineEdit>(IDC_MAX_SIDE);
        if (const ResourceNode* entry = theResources() ? theResources()->findNode("AdvancedMeshOptMaxSide") : nullptr)
            edit->setText(fieldText(*entry, values_[3]));
    }
    placeRegions();
}

bool CAdvancedMeshOptionsDlg::onOk()
{
    if (!validate())
        return false;
    if (superOn_->isChecked()) {
        options_.superTess.on = 1;
        options_.superTess.centerX = values_[0];
        options_.superTess.centerY = values_[1];
        options_.superTess.radius = values_[2];
        options_.superTess.fifth = values_[3];
    } else {
        // Only the flag changes when a region is off. Its stored centre, radius and maximum side
        // survive, and edits made before the box was cleared are not kept.
        options_.superTess.on = 0;
    }
    if (cullOn_->isChecked()) {
        options_.cull.on = 1;
        options_.cull.centerX = values_[4];
        options_.cull.centerY = values_[5];
        options_.cull.radius = values_[6];
    } else {
        options_.cull.on = 0;
    }
    return true;
}

// Writes both coordinates of a dragged centre in the entry's format and units, or leaves the
// fields alone without the entry. The sign of y flips back here: a cylinder at preview y = -12
// reads as 12 before unit conversion, the inverse of the -super[1] in placeRegions().
void CAdvancedMeshOptionsDlg::showCentre(int xId, int yId, const char* entryKey, float x, float y)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(entryKey) : nullptr;
    if (!entry)
        return;
    control<QLineEdit>(xId)->setText(QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(x, 1))));
    control<QLineEdit>(yId)->setText(QString::fromStdString(formatNumber(fieldFormat(*entry), entry->convert(-y, 1))));
}

// Changes the text alone; values_ follows at the next validate(). As the text now differs from the
// remembered one, the dragged position is not replaced by the loaded value.
void CAdvancedMeshOptionsDlg::onSuperTessCentreMoved(float x, float y)
{
    showCentre(IDC_SUPER_X, IDC_SUPER_Y, "AdvancedMeshOptSuperTessCtr", x, y);
}

void CAdvancedMeshOptionsDlg::onSuperTessRadiusChanged(float r)
{
    if (const ResourceNode* entry = theResources() ? theResources()->findNode("AdvancedMeshOptSuperTessRad") : nullptr)
        control<QLineEdit>(IDC_SUPER_RADIUS)->setText(fieldText(*entry, r));
}

void CAdvancedMeshOptionsDlg::onCullCentreMoved(float x, float y)
{
    showCentre(IDC_CULL_X, IDC_CULL_Y, "AdvancedMeshOptCullCtr", x, y);
}

void CAdvancedMeshOptionsDlg::onCullRadiusChanged(float r)
{
    if (const ResourceNode* entry = theResources() ? theResources()->findNode("AdvancedMeshOptCullRad") : nullptr)
        control<QLineEdit>(IDC_CULL_RADIUS)->setText(fieldText(*entry, r));
}

void CAdvancedMeshOptionsDlg::keyPressEvent(QKeyEvent* event)
{
    // The pointer's position decides, not the keyboard focus. The key is consumed here even when
    // there is no viewer, so Esc over the preview does not reach the base class; elsewhere it
    // does.
    if (event->key() == Qt::Key_Escape && previewArea_ &&
        previewArea_->rect().contains(previewArea_->mapFromGlobal(QCursor::pos()))) {
        // Esc over the preview switches between turning the view and dragging the regions.
        if (viewer_)
            viewer_->setViewing(!viewer_->isViewing());
        event->accept();
        return;
    }
    // Enter applies and stops here instead of going on to the base class, so a typed value can be
    // tried in the preview without closing the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        onApply();
        event->accept();
        return;
    }
    CQelDialog::keyPressEvent(event);
}
