/*
 * Edits one terrain material in a dialog of numeric fields, a name box and a force-deflection
 * graph. Values go from the record into fields_, are read back from the edits, tried as a curve by
 * buildCurve and checked for range before storeValues puts them into the record. fields_.read has
 * to come before buildCurve, which works from the values held in fields_ and not from the text in
 * the boxes. record_ is a reference to the caller's material, so what is stored here is seen by
 * the caller directly.
 */
#include "environment/CEnvironmentMaterialProperties.h"

#include "environment/EnvironmentDialogSupport.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "model/MaterialFile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

// A row's position is also its index in the record's value array, so rows cannot be reordered on
// their own: working(6) in buildCurve is the unload row, and kNewMaterial follows the same order.
// Row 11 is laid out as micro-texture although its key says EnvMaterialClay.
const CEnvironmentMaterialProperties::Field CEnvironmentMaterialProperties::kFields[MaterialProperties::kValueCount] = {
    {"EnvMaterialConst", 4019, 4029, 4004},    {"EnvMaterialStiff1", 4020, 4030, 4005},
    {"EnvMaterialStiff2", 4021, 4031, 4006},   {"EnvMaterialStiff3", 4022, 4032, 4007},
    {"EnvMaterialDamp", 4023, 4033, 4008},     {"EnvMaterialFriction", 4024, 4034, 4009},
    {"EnvMaterialUnload", 4025, 4035, 4010},   {"EnvMaterialBekkerN", 4026, 4036, 4011},
    {"EnvMaterialKphi", 4027, 4037, 4012},     {"EnvMaterialKc", 4028, 4038, 4013},
    {"EnvMaterialMoisture", 4045, 4043, 4041}, {"EnvMaterialClay", 4051, 4049, 4047},
};

namespace {

// The maximum force of the terrain curve, in program units (pounds).
constexpr float kTerrainMaxForce = 10000.0f;

// Starting values for makeNew, in the order of kFields: 5000 for the constant, 1 for friction
// (index 5), 1000000 for unloading (index 6) and 0 for the soil values.
const float kNewMaterial[MaterialProperties::kValueCount] = {5000, 50000, 1000, 1000, 0, 1, 1000000, 0, 0, 0, 0, 0};

}  // namespace

CEnvironmentMaterialProperties::CEnvironmentMaterialProperties(MaterialProperties& record, QWidget* parent)
    : CQelDialog(parent),
      record_(record),
      fields_(kFields, MaterialProperties::kValueCount,
              [](QLineEdit* edit, const ResourceNode& entry, double& value) {
                  return envdlg::readNumber(edit, entry, value);
              })
{
    withControlId(this, IDD);
    setWindowTitle(envdlg::text("EnvMaterialDlgTitle"));

    auto* layout = new QVBoxLayout(this);
    auto* graphWidget = withControlId(new QWidget, IDC_GRAPH);
    graphWidget->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 14);
    // A plain QWidget paints its palette's Window colour only with this set; without it the white
    // chosen below would not show.
    graphWidget->setAutoFillBackground(true);
    graphWidget->setAccessibleName(envdlg::text("EnvMaterialGraphTitle"));
    QPalette white = graphWidget->palette();
    white.setColor(QPalette::Window, Qt::white);
    graphWidget->setPalette(white);
    graph_.setWindow(graphWidget);
    layout->addWidget(graphWidget, 1);

    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = withControlId(new QLabel(envdlg::text("EnvMaterialName")), IDC_NAME_LABEL);
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    connectCaption(nameLabel, name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name, 1);
    layout->addLayout(nameRow);

    // Rows are placed by field index, so the order on screen can differ from the record's order
    // without affecting what is loaded or stored.
    const auto addRow = [this](QGridLayout* grid, int field) { fields_.addRow(grid, field); };
    auto* top = new QGridLayout;
    addRow(top, 5);   // friction
    addRow(top, 11);  // micro-texture
    layout->addLayout(top);
    auto* force = new QGroupBox(QStringLiteral("Force-Deflection Properties"));
    auto* forceGrid = new QGridLayout(force);
    for (int field : {0, 1, 2, 3, 4, 6})
        addRow(forceGrid, field);
    layout->addWidget(force);
    auto* soil = new QGroupBox(QStringLiteral("Soil Properties"));
    auto* soilGrid = new QGridLayout(soil);
    for (int field : {7, 8, 9, 10})
        addRow(soilGrid, field);
    layout->addWidget(soil);

    auto* commands = new QHBoxLayout;
    const auto button = [&](int id, const QString& caption, void (CEnvironmentMaterialProperties::*run)()) {
        auto* b = withControlId(new QPushButton(caption), id);
        // In a dialog, Return presses an auto-default button, so leaving this on could run Apply
        // or New while a number is being typed.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        commands->addWidget(b);
    };
    auto* print = withControlId(new QPushButton(envdlg::text("EnvMaterialPrint")), IDC_PRINT);
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    commands->addWidget(print);
    button(IDC_APPLY, envdlg::text("EnvMaterialApply"), &CEnvironmentMaterialProperties::apply);
    button(IDC_NEW, envdlg::text("EnvMaterialNew"), &CEnvironmentMaterialProperties::makeNew);
    button(IDC_OPEN, envdlg::text("OpenButn"), &CEnvironmentMaterialProperties::openFile);
    button(IDC_SAVE_AS, envdlg::text("SaveAsButn"), &CEnvironmentMaterialProperties::saveAs);
    layout->addLayout(commands);
    layout->addWidget(makeOkCancel());

    // The fields must be loaded before the first curve, since buildCurve takes its input from
    // them, and both need the widgets made above.
    loadFromRecord();
    buildCurve();
    name->setFocus();
}

std::string CEnvironmentMaterialProperties::nameText() const
{
    return control<QLineEdit>(IDC_NAME)->text().toStdString();
}

void CEnvironmentMaterialProperties::loadFromRecord()
{
    fields_.load(record_.value);
    control<QLineEdit>(IDC_NAME)->setText(
        QString::fromStdString(std::string(record_.name, strnlen(record_.name, sizeof record_.name))));
    fields_.show();
}

// Computes the curve from the values in fields_ and, if it is accepted, redraws the graph. It does
// not touch the record, so callers can use it as a test before storing.
bool CEnvironmentMaterialProperties::buildCurve()
{
    const ResourceNode* forceMax = theResources() ? theResources()->findNode("ComMaterialForceMax") : nullptr;
    // The limit is converted from program units so that it matches the field values; without the
    // resource entry the unconverted number is used.
    const float fmax = forceMax ? forceMax->convert(kTerrainMaxForce, 1) : kTerrainMaxForce;
    // Only the constant, the three stiffnesses and the unloading value shape the curve; damping
    // (4) and friction (5) do not.
    curve_ = terrainMaterialCurve(working(0), working(1), working(2), working(3), working(6), fmax);
    // Returns before graph_.clear, so a refused curve leaves the previous drawing on screen.
    // curve_ itself already holds the refused result.
    if (!curve_.accepted) {
        showMessageKey(curve_.refusalKey);
        curveRejected_ = true;
        return false;
    }
    graph_.clear();
    graph_.currentSeries = 0;
    graph_.allocateSeries(11);
    for (int i = 0; i < 11; ++i)
        graph_.setPoint(i, curve_.x[i], curve_.force[i]);
    // The second series is the unloading line, two points in red: from zero force at unloadStart
    // up to the maximum force at crossing.
    graph_.currentSeries = 1;
    graph_.allocateSeries(2);
    graph_.setSeriesColor(255, 0, 0);
    graph_.setPoint(0, curve_.unloadStart, 0);
    graph_.setPoint(1, curve_.crossing, curve_.maxForce);
    const ResourceNode* deflection = theResources() ? theResources()->findNode("ComMaterialDeflMax") : nullptr;
    setupMaterialGraph(graph_, "EnvMaterialGraphTitle", "EnvMaterialXTitle", deflection, "EnvMaterialYTitle",
                       fields_.entry(0));
    curveRejected_ = false;
    if (graph_.window())
        graph_.window()->update();
    return true;
}

bool CEnvironmentMaterialProperties::checkFieldsAndName()
{
    // The name is looked at only once every range has passed, so the user gets one complaint at a
    // time.
    return fields_.checkRanges() &&
           MaterialFieldSet::checkName(control<QLineEdit>(IDC_NAME), MaterialProperties::kNameLimit);
}

void CEnvironmentMaterialProperties::storeValues()
{
    fields_.store(record_.value);
}

bool CEnvironmentMaterialProperties::onOk()
{
    // A refused curve or field keeps the dialog open with the edits, rather than closing as OK
    // without them.
    if (!fields_.read() || !buildCurve() || !checkFieldsAndName())
        return false;
    storeValues();
    // The name is set separately because storeValues writes only the numbers.
    record_.setName(nameText());
    return true;
}

// Each failure ends differently: an unreadable field leaves the edits alone, a refused curve puts
// the record's values back, and a failed range or name check keeps both the edits and the new
// curve. In none of these cases does the record change.
void CEnvironmentMaterialProperties::apply()
{
    if (!fields_.read())
        return;
    fields_.show();
    if (!buildCurve()) {
        // The fields go back to the record; the graph keeps the curve it showed.
        loadFromRecord();
        return;
    }
    if (!checkFieldsAndName())
        return;
    storeValues();
}

// Overwrites the caller's record straight away, without waiting for OK, then refreshes the fields
// and the graph from it.
void CEnvironmentMaterialProperties::makeNew()
{
    record_.setName("Default Environment Material");
    std::copy(std::begin(kNewMaterial), std::end(kNewMaterial), record_.value);
    loadFromRecord();
    buildCurve();
}

void CEnvironmentMaterialProperties::openFile()
{
    const FileRequest request = materialFileRequest(languageText("EnvMaterialOpenTitle"), folderPath(DP_ENVMATERIALS), false);
    // Asks again after each file that cannot be read, until one is read or the choice is
    // cancelled, which gives an empty path.
    for (;;) {
        const std::string path = envdlg::chooseFile(this, request);
        if (path.empty())
            break;
        // The file is read into a copy, so one that fails partway leaves record_ as it was.
        MaterialProperties read = record_;
        char message[1024] = {};
        if (MaterialFile::readEnvironmentFile(read, path, message, sizeof message)) {
            record_ = read;
            loadFromRecord();
            break;
        }
        showMessage(message);
    }
    // Also reached after a cancelled choice, when it redraws from the values fields_ already
    // holds.
    buildCurve();
}

void CEnvironmentMaterialProperties::saveAs()
{
    // The values are checked before they reach the record or a file.
    if (!fields_.read() || !buildCurve() || !checkFieldsAndName())
        return;
    // The record takes the values before a file is chosen, so cancelling the choice still leaves
    // them stored.
    storeValues();
    const FileRequest request = materialFileRequest(languageText("EnvMaterialSaveTitle"), folderPath(DP_ENVMATERIALS), true);
    const std::string path = envdlg::chooseFile(this, request);
    if (path.empty())
        return;
    if (!MaterialFile::writeEnvironmentFile(record_, path))
        showMessage(languageText("ErMatFileWriteFailed") + "\n" + path);
}
