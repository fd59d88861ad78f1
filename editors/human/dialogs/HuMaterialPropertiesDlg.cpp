/*
 * Lets a user edit ten material values and a name beside a force-deflection graph. The values
 * exist in three forms: program units in working_, display units in shown_, and text in the boxes.
 * show() goes from program values to the boxes, readShown() parses the boxes into shown_,
 * checkShown() tests them, storeShown() writes working_, and computeCurve() draws from shown_.
 * Apply and OK run the last four in that order, since each step relies on what readShown() left in
 * shown_. New and Open fill the boxes through show() and then redraw.
 */
#include "editors/human/dialogs/HuMaterialPropertiesDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"
#include "model/MaterialFile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

// The columns are resource key, label, slider and edit box. The row order is fixed by the
// material's value array: computeCurve() reads rows 0 to 3 by number and 6 to 8 by the constants
// below, so moving a row here would feed the wrong value to the curve.
const HuMaterialPropertiesDlg::Row HuMaterialPropertiesDlg::kRowTable[kRows] = {
    {"HumMaterialConst", 2205, 1501, 1512},     {"HumMaterialStiff1", 2206, 1502, 1513},
    {"HumMaterialStiff2", 2207, 1503, 1514},    {"HumMaterialStiff3", 2208, 1504, 1515},
    {"HumMaterialDamp", 2209, 1505, 1516},      {"HumMaterialFriction", 2210, 1506, 1517},
    {"HumMaterialForceMax", 2211, 1507, 1518},  {"HumMaterialDeflMax", 2212, 1508, 1519},
    {"HumMaterialUnload", 2213, 1509, 1520},    {"HumMaterialPenetrnMax", 2214, 1510, 1521},
};

namespace {

// Apply's and OK's order of checks: the maximum force first.
constexpr int kCheckOrder[HuMaterialPropertiesDlg::kRows] = {6, 0, 1, 2, 3, 4, 5, 7, 8, 9};
constexpr int kForceMax = 6, kDeflMax = 7, kUnload = 8;

const char* const kFilters = "Qel Material Files (*.matl);;All Files (*)";

}  // namespace

HuMaterialPropertiesDlg::HuMaterialPropertiesDlg(const MaterialProperties& material, const std::string& segmentText,
                                                 QWidget* parent)
    : CQelDialog(parent)
{
    withControlId(this, IDD);
    working_ = material;
    setWindowTitle(QString::fromStdString(languageText("HumMaterialPropTitle") + "  " + segmentText));
    // An entry stays null without resources or without the key; that row then shows raw program
    // values in a plain format and its slider is left unattached.
    for (int i = 0; i < kRows; ++i)
        entries_[i] = theResources() ? theResources()->findNode(kRowTable[i].key) : nullptr;

    auto* layout = new QVBoxLayout(this);
    auto* graphWidget = withControlId(new QWidget, IDC_GRAPH);
    graphWidget->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 14);
    graphWidget->setAutoFillBackground(true);
    graphWidget->setAccessibleName(QString::fromStdString(languageText("HumMaterialGraphTitle")));
    QPalette white = graphWidget->palette();
    white.setColor(QPalette::Window, Qt::white);
    graphWidget->setPalette(white);
    graph_.setWindow(graphWidget);
    layout->addWidget(graphWidget, 1);

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    auto* nameLabel = new QLabel(QStringLiteral("Material Name : "));
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    connectCaption(nameLabel, name);
    grid->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(name, 0, 1, 1, 2);
    for (int i = 0; i < kRows; ++i) {
        const Row& r = kRowTable[i];
        auto* label = withControlId(new QLabel(entries_[i] ? fieldCaption(*entries_[i]) : QString()), r.label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* s = withControlId(new CQelSlider, r.slider);
        s->setOrientation(Qt::Horizontal);
        s->setMinimumWidth(fontMetrics().averageCharWidth() * 20);
        auto* e = withControlId(new QLineEdit, r.edit);
        e->setMaximumWidth(fontMetrics().averageCharWidth() * 12);
        connectCaption(label, e);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(s, i + 1, 1);
        grid->addWidget(e, i + 1, 2);
        if (entries_[i])
            s->attachEdit(e, sliderScaleForField(*entries_[i]), fieldFormat(*entries_[i]));
    }
    layout->addWidget(group);

    auto* commands = new QHBoxLayout;
    const auto button = [&](int id, const QString& caption, void (HuMaterialPropertiesDlg::*run)()) {
        auto* b = withControlId(new QPushButton(caption), id);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        commands->addWidget(b);
    };
    auto* print = withControlId(new QPushButton(QStringLiteral("&Print ...")), IDC_PRINT);
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    commands->addWidget(print);
    button(IDC_APPLY, QStringLiteral("&Apply"), &HuMaterialPropertiesDlg::apply);
    button(IDC_NEW, QStringLiteral("&New"), &HuMaterialPropertiesDlg::makeNew);
    button(IDC_OPEN, QStringLiteral("&Open..."), &HuMaterialPropertiesDlg::openFile);
    button(IDC_SAVE_AS, QStringLiteral("Save &As..."), &HuMaterialPropertiesDlg::saveAs);
    layout->addLayout(commands);
    layout->addWidget(makeOkCancel());

    // The material's array is longer than the dialog's ten rows, while show() takes an array of
    // exactly kRows, hence the copy of the first ten.
    float values[kRows];
    std::copy(working_.value, working_.value + kRows, values);
    show(values, std::string(working_.name, strnlen(working_.name, sizeof working_.name)));
    // Set before the first computeCurve(), which falls back on it when it refuses the material's
    // slope.
    acceptedSlope_ = shown_[kUnload];
    computeCurve();
}

QLineEdit* HuMaterialPropertiesDlg::edit(int row) const { return control<QLineEdit>(kRowTable[row].edit); }

CQelSlider* HuMaterialPropertiesDlg::slider(int row) const { return control<CQelSlider>(kRowTable[row].slider); }

std::string HuMaterialPropertiesDlg::nameText() const { return control<QLineEdit>(IDC_NAME)->text().toStdString(); }

void HuMaterialPropertiesDlg::show(const float (&programValues)[kRows], const std::string& name)
{
    for (int i = 0; i < kRows; ++i) {
        // convert() with 1 goes from program to display units, with 0 the other way.
        shown_[i] = entries_[i] ? entries_[i]->convert(programValues[i], 1) : programValues[i];
        const std::string format = entries_[i] ? fieldFormat(*entries_[i]) : std::string("%10.3f");
        // Silences the box for the rest of this pass, so that its slider and other listeners do
        // not react to the text set here; the slider is set up separately below.
        const QSignalBlocker quiet(edit(i));
        edit(i)->setText(QString::fromStdString(withoutNegativeZero(formatNumber(format, shown_[i]))).trimmed());
        shownTexts_[i] = edit(i)->text();
        shownProgram_[i] = programValues[i];
        if (entries_[i])
            setupFieldSlider(*entries_[i], slider(i), shown_[i]);
    }
    control<QLineEdit>(IDC_NAME)->setText(QString::fromStdString(name));
}

// Stops at the first box that fails. The rows before it already have their new number in shown_,
// but working_ is untouched, because the callers store only after a true result.
bool HuMaterialPropertiesDlg::readShown()
{
    for (int i = 0; i < kRows; ++i) {
        double value = 0;
        const QString caption = plainCaption(control<QLabel>(kRowTable[i].label)->text());
        if (!takeFieldNumber(edit(i), caption, value))
            return false;
        shown_[i] = value;
    }
    return true;
}

bool HuMaterialPropertiesDlg::checkShown()
{
    for (int i : kCheckOrder) {
        if (entries_[i] && checkFieldRange(shown_[i], *entries_[i])) {
            edit(i)->setFocus();
            edit(i)->selectAll();
            return false;
        }
    }
    // The name is measured in UTF-8 bytes, not letters: an accented letter takes at least two. A
    // name of exactly kNameLimit bytes passes.
    if (nameText().size() > MaterialProperties::kNameLimit) {
        control<QLineEdit>(IDC_NAME)->setFocus();
        showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}

// Keeps rounding out of the material. If a program value of 0.12345 is shown as 0.123 and the box
// is left alone, 0.12345 is stored, not 0.123; a box whose text differs gives its number converted
// back. Values past the ten rows are not touched.
void HuMaterialPropertiesDlg::storeShown(bool withName)
{
    for (int i = 0; i < kRows; ++i) {
        const float shown = static_cast<float>(shown_[i]);
        working_.value[i] = edit(i)->text() == shownTexts_[i] ? shownProgram_[i]
                            : entries_[i]                      ? entries_[i]->convert(shown, 0)
                                                               : shown;
    }
    // Apply stores the numbers alone; Save As and OK take the name as well.
    if (withName)
        working_.setName(nameText());
}

// Needs shown_ filled by show() or readShown() first. It works from shown_, not working_, so a
// file just opened can be drawn before its values are stored.
void HuMaterialPropertiesDlg::computeCurve()
{
    // The curve is worked out in program units and drawn in the shown ones, so that it holds
    // in every unit system.
    float program[kRows];
    for (int i = 0; i < kRows; ++i) {
        const float shown = static_cast<float>(shown_[i]);
        program[i] = entries_[i] ? entries_[i]->convert(shown, 0) : shown;
    }
    HumanMaterialValues v;
    v.constant = program[0];
    v.k1 = program[1];
    v.k2 = program[2];
    v.k3 = program[3];
    v.maxForce = program[kForceMax];
    v.maxDeflection = program[kDeflMax];
    v.unloadSlope = program[kUnload];
    const ResourceNode* slope = entries_[kUnload];
    const float fallback =
        slope ? slope->convert(static_cast<float>(acceptedSlope_), 0) : static_cast<float>(acceptedSlope_);
    computeHumanMaterialCurve(v, fallback, curve_);
    if (curve_.maxForceUnreached)
        showMessageKey("ErMatBadFmax", MsgButtons::Ok, MsgIcon::Warning);
    if (curve_.slopeRefused) {
        showMessageKey("ErMatBadUnloadSlope", MsgButtons::Ok, MsgIcon::Warning);
        // The slope last accepted comes back, in the box, the slider and the material.
        shown_[kUnload] = acceptedSlope_;
        // Apply and OK have already stored the refused slope by now, so the material must be put
        // right here as well. If 100 is typed over 740, value[8] becomes 100 in storeShown() and
        // 740 again here.
        working_.value[kUnload] = fallback;
        if (slope) {
            const QSignalBlocker quiet(edit(kUnload));
            edit(kUnload)->setText(
                QString::fromStdString(withoutNegativeZero(formatNumber(fieldFormat(*slope), acceptedSlope_))).trimmed());
            setupFieldSlider(*slope, slider(kUnload), acceptedSlope_);
        }
    }
    acceptedSlope_ = slope ? slope->convert(curve_.unloadSlope, 1) : curve_.unloadSlope;

    const ResourceNode* deflection = entries_[kDeflMax];
    const ResourceNode* force = entries_[kForceMax];
    const auto toX = [&](float x) { return deflection ? deflection->convert(x, 1) : x; };
    const auto toY = [&](float y) { return force ? force->convert(y, 1) : y; };
    graph_.clear();
    const auto unit = [](const ResourceNode* entry) {
        return entry && entry->unitName() ? "(" + *entry->unitName() + ")" : std::string();
    };
    graph_.setTitle(languageText("HumMaterialGraphTitle"));
    graph_.setXAxisTitle(languageText("HumMaterialXTitle") + unit(deflection));
    graph_.setYAxisTitle(languageText("HumMaterialYTitle") + unit(force));
    if (deflection)
        graph_.xLabelFormat = fieldFormat(*deflection);
    if (force)
        graph_.yLabelFormat = fieldFormat(*force);
    // currentSeries chooses the series that the calls after it size, colour and fill, so it is set
    // before them.
    graph_.currentSeries = 0;
    graph_.allocateSeries(static_cast<int>(curve_.x.size()));
    graph_.setSeriesColor(0, 0, 0);
    for (size_t i = 0; i < curve_.x.size(); ++i)
        graph_.setPoint(static_cast<int>(i), toX(curve_.x[i]), toY(curve_.force[i]));
    // The red unloading line runs from the deflection where the force is back at zero to the last
    // point of the curve. x.back() needs the curve to have at least one point.
    graph_.currentSeries = 1;
    graph_.allocateSeries(2);
    graph_.setSeriesColor(255, 0, 0);
    graph_.setPoint(0, toX(curve_.unloadStart), 0);
    graph_.setPoint(1, toX(curve_.x.back()), toY(curve_.lastForce));
    if (graph_.window())
        graph_.window()->update();
}

void HuMaterialPropertiesDlg::apply()
{
    if (!readShown() || !checkShown())
        return;
    // Storing comes before computeCurve(), which may have to overwrite the slope just stored.
    storeShown(false);
    computeCurve();
}

// Unlike Open, this changes working_ at once, without waiting for Apply. The slope in use until
// now remains the fallback if the new one is refused.
void HuMaterialPropertiesDlg::makeNew()
{
    working_.setName("Default Human Material");
    std::copy(std::begin(kHumanMaterialNewValues), std::end(kHumanMaterialNewValues), working_.value);
    float values[kRows];
    std::copy(working_.value, working_.value + kRows, values);
    show(values, "Default Human Material");
    computeCurve();
}

std::string HuMaterialPropertiesDlg::chosenFile(const FileRequest& request)
{
    // The member hides the free function of the same name, so the :: is needed to reach the
    // ordinary file dialog.
    return chooseFile ? chooseFile(request) : ::chooseFile(this, request);
}

void HuMaterialPropertiesDlg::openFile()
{
    FileRequest request;
    request.title = languageText("HumMaterialOpenTitle");
    request.folder = folderPath(DP_HUMMATERIALS);
    request.filters = kFilters;
    request.defaultSuffix = "matl";
    // A file that cannot be read shows its message and the file dialog comes up again; only a good
    // file or an empty path, meaning Cancel, ends the loop.
    for (;;) {
        const std::string path = chosenFile(request);
        if (path.empty())
            return;
        // Made anew on each attempt, so nothing half read from a bad file carries over to the
        // next.
        MaterialProperties read;
        read.initHuman();
        char message[1024] = {};
        if (MaterialFile::readHumanVehicleFile(read, path, message, sizeof message)) {
            // The values are shown; the material itself changes with Apply, Save As or OK.
            float values[kRows];
            std::copy(read.value, read.value + kRows, values);
            show(values, std::string(read.name, strnlen(read.name, sizeof read.name)));
            computeCurve();
            return;
        }
        showMessage(message, MsgButtons::Ok, MsgIcon::Error);
    }
}

void HuMaterialPropertiesDlg::saveAs()
{
    if (!readShown())
        return;
    if (nameText().size() > MaterialProperties::kNameLimit) {
        control<QLineEdit>(IDC_NAME)->setFocus();
        showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    if (!namedOrRefused())
        return;
    FileRequest request;
    request.title = languageText("HumMaterialSaveTitle");
    request.folder = folderPath(DP_HUMMATERIALS);
    request.filters = kFilters;
    request.defaultSuffix = "matl";
    request.save = true;
    const std::string path = chosenFile(request);
    if (path.empty())
        return;
    // What is written is what the boxes show; the material takes it only when the file holds it.
    MaterialProperties before = working_;
    storeShown(true);
    if (!MaterialFile::writeHumanFile(working_, path)) {
        working_ = before;
        showMessage(languageText("ErMatFileWriteFailed") + "\n" + path, MsgButtons::Ok, MsgIcon::Error);
    }
}

bool HuMaterialPropertiesDlg::namedOrRefused()
{
    // A name of blanks alone counts as none. The trimming serves this test only; the name is
    // passed on as typed.
    if (QString::fromStdString(nameText()).trimmed().isEmpty()) {
        control<QLineEdit>(IDC_NAME)->setFocus();
        showMessageKey("ErHumMaterialNoName", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    return true;
}

bool HuMaterialPropertiesDlg::onOk()
{
    // The ellipsoid takes the material by its name: it must have one.
    if (!readShown() || !checkShown() || !namedOrRefused())
        return false;
    storeShown(true);
    // Run after storing, as in Apply: a refused unloading slope is replaced in working_ before the
    // opener reads result(). It warns but does not keep the dialog open.
    computeCurve();
    return true;
}
