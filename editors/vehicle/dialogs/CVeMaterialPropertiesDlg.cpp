/*
 * Edits one contact material and graphs its force-deflection law. Values pass from material_
 * through fields_.load and show into the boxes, and fields_.read takes typed text back in.
 * buildCurve then works from the values in fields_, and storeValues copies them to material_ once
 * every check has passed. A refused maximum force or unloading slope is replaced by the one
 * remembered at the previous buildCurve, so lastForceMax_ and lastUnloadSlope_ must be renewed on
 * each call. Apply, OK and Save As all run the same checks, with the curve last.
 */
#include "editors/vehicle/dialogs/CVeMaterialPropertiesDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/FileChooser.h"
#include "model/MaterialFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

// Rows must stay in the order of the Value enum, because one index serves the row, the edit box
// and material_.value. For example, row 6 is ForceMax and is stored in material_.value[6]. Only
// ForceMax and Unload set the trailing flag; the other rows leave it at its default.
const MaterialFieldSet::Field CVeMaterialPropertiesDlg::kFields[ValueCount] = {
    {"VehMaterialConst", 2347, 1803, 1442},
    {"VehMaterialStiff1", 2348, 1804, 1443},
    {"VehMaterialStiff2", 2349, 1805, 1444},
    {"VehMaterialStiff3", 2350, 1806, 1445},
    {"VehMaterialDamp", 2351, 1807, 1446},
    {"VehMaterialFriction", 2352, 1808, 1447},
    {"VehMaterialForceMax", 2353, 1809, 1448, true},
    {"VehMaterialDeflMax", 2354, 1810, 1449},
    {"VehMaterialUnload", 2355, 1046, 1450, true},
    {"VehMaterialPenetrnMax", 2356, 1440, 1451},
};

namespace {

constexpr const char* kDefaultVehicleMaterialName = "Default Vehicle Material";

}  // namespace

// The record is copied into material_, so the caller sees no change until it asks for material()
// after OK.
CVeMaterialPropertiesDlg::CVeMaterialPropertiesDlg(const MaterialProperties& material, const std::string& surfaceName,
                                                   QWidget* parent)
    : CQelDialog(parent), material_(material), fields_(kFields, ValueCount)
{
    withControlId(this, IDD);
    setWindowTitle(QString::fromStdString(languageText("VehMaterialPropTitle") + surfaceName));

    auto* layout = new QVBoxLayout(this);
    auto* graphWidget = withControlId(new QWidget, IDC_GRAPH);
    graphWidget->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 13);
    // A plain QWidget paints no background of its own accord; with this set, Qt fills it with the
    // palette's Window colour, made white below.
    graphWidget->setAutoFillBackground(true);
    graphWidget->setAccessibleName(QString::fromStdString(languageText("VehMaterialGraphTitle")));
    QPalette white = graphWidget->palette();
    white.setColor(QPalette::Window, Qt::white);
    graphWidget->setPalette(white);
    graph_.setWindow(graphWidget);
    layout->addWidget(graphWidget, 1);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    auto* nameLabel = withControlId(new QLabel(QStringLiteral("Material Name : ")), IDC_NAME_LABEL);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    connectCaption(nameLabel, name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1, 1, 2);
    for (int i = 0; i < ValueCount; ++i) {
        fields_.addRow(grid, i);
        fields_.edit(i)->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
    }
    layout->addLayout(grid);

    auto* commands = new QHBoxLayout;
    // Builds a command button that calls a member function without arguments. Auto-default is
    // turned off because Qt could otherwise let Enter in a text box press one of these buttons.
    const auto button = [&](int id, const char* caption, void (CVeMaterialPropertiesDlg::*run)()) {
        auto* b = withControlId(new QPushButton(QString::fromUtf8(caption)), id);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        commands->addWidget(b);
    };
    // Made by hand because its click goes to graph_ and not to a member function of the dialog,
    // which the helper above requires.
    auto* print = withControlId(new QPushButton(QStringLiteral("Print ...")), IDC_PRINT);
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    commands->addWidget(print);
    button(IDC_APPLY, "Apply", &CVeMaterialPropertiesDlg::apply);
    button(IDC_NEW, "New", &CVeMaterialPropertiesDlg::makeNew);
    button(IDC_OPEN, "Open...", &CVeMaterialPropertiesDlg::openFile);
    button(IDC_SAVE_AS, "Save As...", &CVeMaterialPropertiesDlg::saveAs);
    layout->addLayout(commands);
    layout->addWidget(makeOkCancel());

    // The stored name may fill its array without a terminating zero, so its length is bounded by
    // the array size.
    name->setText(QString::fromStdString(std::string(material_.name, strnlen(material_.name, sizeof material_.name))));
    fields_.load(material_.value);
    fields_.show();
    // The stored values are drawn as they are: a check (and a value put back) waits for Apply,
    // OK or Save As.
    if (!fields_.entriesMissing())
        buildCurve(false);
}

// Reads the box, so a name that has been typed but not yet stored is returned too.
std::string CVeMaterialPropertiesDlg::nameText() const
{
    return control<QLineEdit>(IDC_NAME)->text().toStdString();
}

// Computes the curve from the values held in fields_, not from the box texts, so callers must read
// or load first. A refused value does not stop the drawing: it is replaced and the graph shows the
// corrected curve, while the result false tells the caller to store nothing.
bool CVeMaterialPropertiesDlg::buildCurve(bool check)
{
    const auto w = [this](int i) { return static_cast<float>(fields_.working(i)); };
    curve_ = vehicleMaterialCurve(w(C), w(K1), w(K2), w(K3), fields_.working(ForceMax), w(DeflectionMax),
                                  fields_.working(Unload));
    bool accepted = true;
    if (check && curve_.forceRefused) {
        // The maximum force of the previous curve comes back.
        accepted = false;
        // The message quotes the peak of the refused curve, so it must come before curve_ is
        // computed again.
        showForceRefused();
        fields_.setWorking(ForceMax, lastForceMax_);
        fields_.show();
        // The force put back changes the whole curve, so it is computed again in full; the slope
        // test below then looks at this new curve.
        curve_ = vehicleMaterialCurve(w(C), w(K1), w(K2), w(K3), fields_.working(ForceMax), w(DeflectionMax),
                                      fields_.working(Unload));
    }
    // Remembered after any replacement, so that a refused force never becomes the one to go back
    // to. Opening calls with check off, which makes the stored value the first fallback.
    lastForceMax_ = fields_.working(ForceMax);
    if (check && curve_.unloadRefused) {
        accepted = false;
        showMessageKey("ErMatBadUnloadSlope");
        fields_.setWorking(Unload, lastUnloadSlope_);
        fields_.show();
        const double slope = fields_.working(Unload);
        // Only the foot of the unloading line depends on the slope here, so it alone is worked out
        // again: the line falls from endForce at the maximum deflection to zero force. With a
        // maximum deflection of 2, an end force of 100 and a slope of 100 it starts at 2 - 100 /
        // 100 = 1. A zero slope would divide by zero and gives 0 instead.
        curve_.unloadStart = slope != 0 ? static_cast<float>(w(DeflectionMax) - curve_.endForce / slope) : 0.0f;
    }
    lastUnloadSlope_ = fields_.working(Unload);

    graph_.clear();
    setupMaterialGraph(graph_, "VehMaterialGraphTitle", "VehMaterialXTitle", fields_.entry(DeflectionMax),
                       "VehMaterialYTitle", fields_.entry(ForceMax));
    // Series 0 is the loading curve. currentSeries selects what the following allocateSeries and
    // setPoint calls act on, so it has to be set before them.
    graph_.currentSeries = 0;
    graph_.allocateSeries(static_cast<int>(curve_.x.size()));
    for (size_t i = 0; i < curve_.x.size(); ++i)
        graph_.setPoint(static_cast<int>(i), curve_.x[i], curve_.force[i]);
    // Series 1 is the unloading line in red, needing just two points: zero force at unloadStart,
    // and the end of the loading curve.
    graph_.currentSeries = 1;
    graph_.allocateSeries(2);
    graph_.setSeriesColor(255, 0, 0);
    graph_.setPoint(0, curve_.unloadStart, 0);
    graph_.setPoint(1, w(DeflectionMax), curve_.endForce);
    if (graph_.window())
        graph_.window()->update();
    return accepted;
}

void CVeMaterialPropertiesDlg::showForceRefused()
{
    // Where the loading curve turns down, in the fields' units.
    const auto unit = [this](int field) {
        // Without an entry, or with an entry that has no unit name, the message simply shows no
        // unit.
        const ResourceNode* entry = fields_.entry(field);
        return entry ? entry->unitName().value_or(std::string()) : std::string();
    };
    // Each number is followed by its unit, deflection first and then force; the placeholders of
    // the language text must keep that order.
    showMessage(formatText(languageText("ErVehMatBadFmax"), static_cast<double>(curve_.peakDeflection),
                           unit(DeflectionMax), static_cast<double>(curve_.peakForce), unit(ForceMax)),
                MsgButtons::Ok, MsgIcon::Error);
}

// The name is checked only once all ranges have passed, so the user is not told of both at once.
bool CVeMaterialPropertiesDlg::checkFieldsAndName()
{
    return fields_.checkRanges() &&
           MaterialFieldSet::checkName(control<QLineEdit>(IDC_NAME), MaterialProperties::kNameLimit);
}

// Call only after the checks have passed, since nothing is tested here. The record takes
// programValue, whereas the curve is computed from working.
void CVeMaterialPropertiesDlg::storeValues()
{
    for (int i = 0; i < ValueCount; ++i)
        material_.value[i] = fields_.programValue(i);
    material_.setName(nameText());
}

// The order matters: entries must exist before the fields are read, and the curve needs values
// already within their ranges. Each step runs only if the one before it succeeded.
bool CVeMaterialPropertiesDlg::onOk()
{
    // A refused curve keeps the dialog open with nothing stored, its value put back in the field.
    if (fields_.entriesMissing() || !fields_.read() || !checkFieldsAndName() || !buildCurve())
        return false;
    storeValues();
    return true;
}

void CVeMaterialPropertiesDlg::apply()
{
    if (fields_.entriesMissing() || !fields_.read())
        return;
    // The values just read are shown again before the range check, so the boxes are renewed even
    // when that check then refuses one.
    fields_.show();
    if (!checkFieldsAndName())
        return;
    if (buildCurve())
        storeValues();
}

// The default values go into material_ at once, while the default name goes only into the box and
// reaches material_ with the next storeValues.
void CVeMaterialPropertiesDlg::makeNew()
{
    MaterialProperties defaults;
    defaults.initVehicle();
    for (int i = 0; i < ValueCount; ++i)
        material_.value[i] = defaults.value[i];
    control<QLineEdit>(IDC_NAME)->setText(QString::fromUtf8(kDefaultVehicleMaterialName));
    fields_.load(material_.value);
    fields_.show();
    buildCurve();
}

void CVeMaterialPropertiesDlg::openFile()
{
    const FileRequest request =
        materialFileRequest(languageText("VehMaterialOpenTitle"), folderPath(DP_VEH_MATERIALS), false);
    for (;;) {
        const std::string path = chooseFile(this, request);
        if (path.empty())
            return;
        // A fresh record for each attempt, preset with defaults, so nothing from a failed read is
        // carried into the next one or into the fields.
        MaterialProperties read;
        read.initVehicle();
        char message[1024] = {};
        if (MaterialFile::readHumanVehicleFile(read, path, message, sizeof message)) {
            // The values only: the name shown stays.
            float values[ValueCount];
            std::copy(read.value, read.value + ValueCount, values);
            fields_.load(values);
            fields_.show();
            buildCurve();
            return;
        }
        // The loop then asks for a file again; only a successful read or Cancel in the file dialog
        // ends it.
        showMessage(message);
    }
}

void CVeMaterialPropertiesDlg::saveAs()
{
    // The values are checked before they reach a file; the dialog's material stays as it was.
    if (fields_.entriesMissing() || !fields_.read() || !checkFieldsAndName() || !buildCurve())
        return;
    const FileRequest request =
        materialFileRequest(languageText("VehMaterialSaveTitle"), folderPath(DP_VEH_MATERIALS), true);
    const std::string path = chooseFile(this, request);
    if (path.empty())
        return;
    // Starting from a copy of material_ carries along whatever the record holds besides the name
    // and the ten values.
    MaterialProperties written = material_;
    for (int i = 0; i < ValueCount; ++i)
        written.value[i] = fields_.programValue(i);
    written.setName(nameText());
    if (!MaterialFile::writeVehicleFile(written, path))
        showMessage(languageText("ErFileWrite") + "\n" + path);
}
