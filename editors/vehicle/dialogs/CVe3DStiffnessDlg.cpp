/*
 * Edits one crush stiffness record on a working copy, as a two-dimensional or a three-dimensional
 * coefficient set. showView writes the set of the current view from working_ into the boxes in
 * display units; readCoefficients takes the boxes back into program units, and storeCoefficients
 * puts them into working_. The graph is drawn from the boxes whenever a view, a height or an Apply
 * has changed them. The conversion height has its own path, because a new height rescales the
 * coefficients. The edits reach stiffness_ only in onOk, so leaving the dialog any other way drops
 * them.
 */
#include "editors/vehicle/dialogs/CVe3DStiffnessDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/Configuration.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

using vehicledlg::entryOrComplain;

// Both key tables are indexed by Row, so their order must follow the enum. The last two keys here
// are the 3-D ones, and the constructor copies those entries from threeD_ instead of looking them
// up a second time.
constexpr const char* k2dKeys[CVe3DStiffnessDlg::RowCount] = {
    "Vehicle3DStiff2DKv", "Vehicle3DStiff2DA", "Vehicle3DStiff2DB",        "Vehicle3DStiff2DC",
    "Vehicle3DStiff2DD",  "Vehicle3DStiff3DSatCrush", "Vehicle3DStiff3DMaxCrush",
};
constexpr const char* k3dKeys[CVe3DStiffnessDlg::RowCount] = {
    "Vehicle3DStiff3DKv", "Vehicle3DStiff3DA", "Vehicle3DStiff3DB",        "Vehicle3DStiff3DC",
    "Vehicle3DStiff3DD",  "Vehicle3DStiff3DSatCrush", "Vehicle3DStiff3DMaxCrush",
};

// The rows the 2-D view shows disabled (with their values).
bool disabledIn2d(int row)
{
    // Row runs Kv 0, A 1, B 2, C 3, so Kv, A and B stay editable in the 2-D view and C, D,
    // Saturation and Maximum (3 to 6) do not.
    return row >= CVe3DStiffnessDlg::C;
}

}  // namespace

// One line per Row in enum order, each as label, slider, box. The numbers do not always rise in
// that order: row C has label 3957, slider 3955 and box 3956.
const CVe3DStiffnessDlg::RowIds CVe3DStiffnessDlg::kRowIds[RowCount] = {
    {3937, 3938, 3939}, {3934, 3935, 3936}, {3957, 3955, 3956}, {3940, 3941, 3942},
    {3943, 3944, 3945}, {3946, 3947, 3948}, {3949, 3950, 3951},
};

// Builds all the controls first and fills them only when every language entry was found, since
// showView and buildGraph dereference the entries. The view to start in comes from the
// configuration.
CVe3DStiffnessDlg::CVe3DStiffnessDlg(const VeCrushStiffness& stiffness, const std::string& vehicleName,
                                     QWidget* parent)
    : CQelDialog(parent), stiffness_(stiffness), view_(storedCrushStiffnessView(theConfiguration()))
{
    withControlId(this, IDD);
    // given_ must be copied before the 3-D set is derived, and opened_ after it: onOk compares
    // working_ with opened_ to see whether anything changed, and hands back given_ if not.
    given_ = stiffness_;
    deriveThreeDimensionalSet(stiffness_);
    working_ = stiffness_;
    opened_ = stiffness_;
    setWindowTitle(vehicledlg::text("Vehicle3DStiffTitle") + QString::fromStdString(vehicleName));

    // Every entry is looked up (each missing one said) before the dialog gives up.
    convEntry_ = entryOrComplain("Vehicle3DStiffConvHt");
    xEntry_ = entryOrComplain("Vehicle3DStiffGraphXLbl");
    yEntry_ = entryOrComplain("Vehicle3DStiffGraphYLbl");
    for (int row = 0; row < RowCount; ++row) {
        // Saturation and Maximum use one entry for both views. Looking it up once also means that
        // a missing one is complained about once, not twice.
        if (row < Saturation)
            twoD_[row] = entryOrComplain(k2dKeys[row]);
        threeD_[row] = entryOrComplain(k3dKeys[row]);
        if (row >= Saturation)
            twoD_[row] = threeD_[row];
        entriesMissing_ = entriesMissing_ || !twoD_[row] || !threeD_[row];
    }
    entriesMissing_ = entriesMissing_ || !convEntry_ || !xEntry_ || !yEntry_;

    auto* layout = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = withControlId(new QLabel(vehicledlg::text("Vehicle3DStiffTypeLbl") + QStringLiteral(" :")),
                                    IDC_TYPE_LABEL);
    radio2d_ = withControlId(new QRadioButton(vehicledlg::text("Vehicle3DStiff2DLbl")), IDC_2D);
    radio3d_ = withControlId(new QRadioButton(vehicledlg::text("Vehicle3DStiff3DLbl")), IDC_3D);
    // The group makes the two radio buttons exclusive, so checking one clears the other.
    auto* views = new QButtonGroup(this);
    views->addButton(radio2d_);
    views->addButton(radio3d_);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(radio2d_);
    typeRow->addWidget(radio3d_);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    graphArea_ = withControlId(new QWidget, IDC_GRAPH);
    graphArea_->setMinimumSize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 16);
    graphArea_->setAutoFillBackground(true);
    layout->addWidget(graphArea_, 1);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    convLabel_ = withControlId(new QLabel, IDC_CONV_LABEL);
    conv_ = withControlId(new QLineEdit, IDC_CONV);
    conv_->setMaximumWidth(fontMetrics().averageCharWidth() * 16);
    grid->addWidget(convLabel_, 0, 0, Qt::AlignRight);
    grid->addWidget(conv_, 0, 2);
    for (int row = 0; row < RowCount; ++row) {
        labels_[row] = withControlId(new QLabel, kRowIds[row].label);
        sliders_[row] = withControlId(new CQelSlider, kRowIds[row].slider);
        sliders_[row]->setOrientation(Qt::Horizontal);
        sliders_[row]->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
        boxes_[row] = withControlId(new QLineEdit, kRowIds[row].box);
        boxes_[row]->setMaximumWidth(fontMetrics().averageCharWidth() * 16);
        grid->addWidget(labels_[row], row + 1, 0, Qt::AlignRight);
        grid->addWidget(sliders_[row], row + 1, 1);
        grid->addWidget(boxes_[row], row + 1, 2);
        CQelSlider* slider = sliders_[row];
        QLineEdit* box = boxes_[row];
        // The slider and its box drive each other. Both handlers read scale_[row], and the
        // slider's also format_[row], when the signal arrives and not when connected, so a change
        // of view needs no new connections.
        connect(slider, &CQelSlider::scrolled, box,
                [this, row, slider, box](int code) { slider->syncEdit(scale_[row], format_[row], box, code); });
        connect(box, &QLineEdit::textChanged, slider,
                [this, row, slider](const QString& text) { moveSliderFromEdit(slider, scale_[row], text); });
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* print = withControlId(new QPushButton(QStringLiteral("Print ...")), IDC_PRINT);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("Apply")), IDC_APPLY);
    for (QPushButton* button : {print, applyButton}) {
        // Without this Qt could make Print or Apply the button that Enter presses in a box, in
        // place of OK.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    layout->addLayout(buttons);
    connectCaption(convLabel_, conv_);
    for (int row = 0; row < RowCount; ++row)
        connectCaption(labels_[row], boxes_[row]);

    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // clicked comes from the user only, so the setChecked calls in showView do not lead back into
    // setView.
    connect(radio2d_, &QRadioButton::clicked, this, [this] { setView(CrushStiffnessView::TwoDimensional); });
    connect(radio3d_, &QRadioButton::clicked, this, [this] { setView(CrushStiffnessView::ThreeDimensional); });
    // editingFinished comes on Enter and on loss of focus, so a typed height takes effect without
    // Apply.
    connect(conv_, &QLineEdit::editingFinished, this, [this] {
        if (view_ == CrushStiffnessView::ThreeDimensional)
            applyConversionHeight();
    });
    // The entries are dereferenced from here on.
    if (entriesMissing_)
        return;

    convLabel_->setText(fieldCaption(*convEntry_));
    // The text written is kept in shownConv_; applyConversionHeight takes a box still showing it
    // as unchanged.
    shownConv_ = vehicledlg::programText(*convEntry_, working_.convHeight());
    conv_->setText(shownConv_);
    graph_.xLabelFormat = fieldFormat(*xEntry_);
    graph_.yLabelFormat = fieldFormat(*yEntry_);
    graph_.setWindow(graphArea_);
    showView();
    buildGraph();
}

const ResourceNode* CVe3DStiffnessDlg::entryOf(Row row) const
{
    return view_ == CrushStiffnessView::ThreeDimensional ? threeD_[row] : twoD_[row];
}

// C and D convert and format with their 3-D entry in both views, while their caption and range
// still come from entryOf. The other rows use one entry for everything.
const ResourceNode* CVe3DStiffnessDlg::conversionOf(Row row) const
{
    return row == C || row == D ? threeD_[row] : entryOf(row);
}

// The array follows the order of Row; setValueOf must keep the same order.
float CVe3DStiffnessDlg::valueOf(const CrushCoefficients& values, Row row) const
{
    const float all[RowCount] = {values.kv, values.a, values.b, values.c, values.d, values.saturation, values.maximum};
    return all[row];
}

void CVe3DStiffnessDlg::setValueOf(CrushCoefficients& values, Row row, float value) const
{
    float* all[RowCount] = {&values.kv, &values.a, &values.b, &values.c, &values.d, &values.saturation, &values.maximum};
    *all[row] = value;
}

// Never complains, unlike readCoefficients: text that is no number gives the fallback, so the
// graph can be drawn while a box is half typed. The text is compared first because the box shows a
// formatted value, and reading that back could lose digits.
float CVe3DStiffnessDlg::boxValue(Row row, float fallback) const
{
    if (boxes_[row]->text() == shown_[row])
        return shownValue_[row];
    double display = 0;
    const ResourceNode* entry = conversionOf(row);
    if (!entry || !vehicledlg::parseNumber(boxes_[row]->text(), display))
        return fallback;
    return entry->convert(static_cast<float>(display), 0);
}

// Rewrites every row from working_ for the current view, so any text not stored before the call is
// lost.
void CVe3DStiffnessDlg::showView()
{
    const bool three = view_ == CrushStiffnessView::ThreeDimensional;
    radio2d_->setChecked(!three);
    radio3d_->setChecked(three);
    convLabel_->setEnabled(three);
    conv_->setEnabled(three);
    const CrushCoefficients values = coefficientsOf(working_, view_);
    for (int r = 0; r < RowCount; ++r) {
        const Row row = static_cast<Row>(r);
        const ResourceNode* entry = entryOf(row);
        const ResourceNode* conversion = conversionOf(row);
        const float value = valueOf(values, row);
        const double display = conversion->convert(value, 1);
        labels_[r]->setText(fieldCaption(*entry));
        // The format and scale must be set before setText below: its textChanged signal moves the
        // slider with scale_[r], which would otherwise still be that of the other view.
        format_[r] = fieldFormat(*conversion);
        scale_[r] = sliderScaleForField(*conversion);
        setupFieldSlider(*entry, sliders_[r], display);
        shown_[r] = vehicledlg::displayText(*conversion, display);
        shownValue_[r] = value;
        boxes_[r]->setText(shown_[r]);
        const bool enabled = three || !disabledIn2d(r);
        labels_[r]->setEnabled(enabled);
        sliders_[r]->setEnabled(enabled);
        boxes_[r]->setEnabled(enabled);
    }
}

// Takes the typed height over in one step: the coefficients are rescaled from the old height to
// the new one and stored together with it, so the two never disagree in working_. An unchanged
// height returns true at once.
bool CVe3DStiffnessDlg::applyConversionHeight()
{
    // A message or a change of focus during the work can fire editingFinished again; the flag
    // makes that nested call return without doing anything.
    if (inConversionHeight_ || conv_->text() == shownConv_)
        return true;
    inConversionHeight_ = true;
    const float oldHeight = working_.convHeight();
    double display = 0;
    // checkFieldRange returns true for a value it refuses, and runs only once the text has proved
    // to be a number.
    bool ok = vehicledlg::readNumber(conv_, *convEntry_, display) && !checkFieldRange(display, *convEntry_);
    CrushCoefficients values = coefficientsOf(working_, CrushStiffnessView::ThreeDimensional);
    const float newHeight = ok ? convEntry_->convert(static_cast<float>(display), 0) : oldHeight;
    if (ok) {
        // Read from the boxes and not just from working_, so that coefficients typed but not yet
        // applied are rescaled too.
        for (Row row : {Kv, A, B, C, D})
            setValueOf(values, row, boxValue(row, valueOf(values, row)));
        ok = rescaleForConversionHeight(oldHeight, newHeight, values);
    }
    if (!ok) {
        // The previous height goes back into the box: a later Apply or OK reads that one.
        conv_->setText(shownConv_);
        conv_->setFocus();
        conv_->selectAll();
        inConversionHeight_ = false;
        return false;
    }
    storeCoefficients(values, CrushStiffnessView::ThreeDimensional, newHeight, working_);
    shownConv_ = vehicledlg::programText(*convEntry_, newHeight);
    conv_->setText(shownConv_);
    showView();
    buildGraph();
    inConversionHeight_ = false;
    return true;
}

// Starts from the stored values and replaces only those whose text has changed, so untouched rows
// keep their exact value. On false, values may be partly replaced and the callers drop it.
bool CVe3DStiffnessDlg::readCoefficients(CrushCoefficients& values)
{
    values = coefficientsOf(working_, view_);
    for (int r = 0; r < RowCount; ++r) {
        const Row row = static_cast<Row>(r);
        if (boxes_[r]->text() == shown_[r])
            continue;
        double display = 0;
        if (!vehicledlg::readNumber(boxes_[r], *entryOf(row), display))
            return false;
        // The range is checked in display units with the view's entry; only then is the value
        // converted to program units.
        if (checkFieldRange(display, *entryOf(row))) {
            boxes_[r]->setFocus();
            boxes_[r]->selectAll();
            return false;
        }
        setValueOf(values, row, conversionOf(row)->convert(static_cast<float>(display), 0));
    }
    return true;
}

// All or nothing: one refused box leaves working_, the boxes and the graph as they were.
bool CVe3DStiffnessDlg::apply()
{
    CrushCoefficients values;
    if (!readCoefficients(values))
        return false;
    storeCoefficients(values, view_, working_.convHeight(), working_);
    showView();
    buildGraph();
    return true;
}

void CVe3DStiffnessDlg::setView(CrushStiffnessView view)
{
    // Must run before view_ changes, because reading and storing both go by view_; otherwise the
    // values typed for one set would be stored in the other.
    apply();
    if (view != view_) {
        view_ = view;
        showView();
    }
    buildGraph();
}

void CVe3DStiffnessDlg::buildGraph()
{
    if (entriesMissing_)
        return;
    CrushCoefficients values = coefficientsOf(working_, view_);
    // The boxes take precedence over working_, with the stored value for a box that holds no
    // number.
    for (int r = 0; r < RowCount; ++r)
        setValueOf(values, static_cast<Row>(r), boxValue(static_cast<Row>(r), valueOf(values, static_cast<Row>(r))));
    const bool three = view_ == CrushStiffnessView::ThreeDimensional;
    // The curve is worked out in program units and shown in the display units of the crush and
    // of the view's A (force per width, per unit of height in the 3-D view).
    const ResourceNode& force = *entryOf(A);
    graph_.clear();
    graph_.setWindow(graphArea_);
    graph_.setTitle(languageText(three ? "Vehicle3StiffGraph3DLbl" : "Vehicle3StiffGraph2DLbl"));
    graph_.setXAxisTitle(languageText(xEntry_->label) + " (" + xEntry_->unitName().value_or("") + ")");
    graph_.setYAxisTitle(languageText(yEntry_->label) + " (" + force.unitName().value_or("") + ")");
    graph_.yLabelFormat = fieldFormat(force);
    const std::vector<float> samples = crushSamples(values.maximum);
    graph_.currentSeries = 0;
    graph_.setSeriesColor(0, 0, 255);
    graph_.setSeriesName(three ? "A,B,C,D " : "A,B ");
    graph_.allocateSeries(static_cast<int>(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i)
        graph_.setPoint(static_cast<int>(i), xEntry_->convert(samples[i], 1),
                        force.convert(crushForce(values, samples[i]), 1));
    graph_.currentSeries = 1;
    graph_.allocateSeries(2);
    graph_.setSeriesColor(255, 0, 0);
    graph_.setSeriesName("Kv ");
    graph_.setPoint(0, 0, 0);
    // The Kv line is straight, so two points are enough: with Kv 2 and maximum crush 10 in program
    // units it runs from 0, 0 to 10, 20, each then converted for display.
    graph_.setPoint(1, xEntry_->convert(values.maximum, 1), force.convert(values.kv * values.maximum, 1));
    graphArea_->update();
}

bool CVe3DStiffnessDlg::onOk()
{
    // The height goes first, since it rescales working_ and rewrites the boxes that
    // readCoefficients then reads. In the 2-D view the height box is disabled and is not read.
    if (view_ == CrushStiffnessView::ThreeDimensional && !applyConversionHeight())
        return false;
    CrushCoefficients values;
    if (!readCoefficients(values))
        return false;
    storeCoefficients(values, view_, working_.convHeight(), working_);
    // The 3-D set shown as derived, and nothing changed: the record stays as it was given.
    stiffness_ = std::memcmp(&working_, &opened_, sizeof working_) == 0 ? given_ : working_;
    // With no configuration the choice of view is simply not kept.
    if (Configuration* configuration = theConfiguration())
        configuration->stiffnessViewChoice = static_cast<int32_t>(view_);
    return true;
}
