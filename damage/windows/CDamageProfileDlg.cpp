/*
 * Shows and edits one vehicle's damage record: the code, the force direction, the crush table and
 * the results, with a top view beside them. Values move in a circle: fillControls writes the
 * record into the boxes, readIntoRecord checks the boxes and writes them back, and editor_
 * analyses the record between the two. Each box remembers the text last written to it, so a value
 * nobody typed over keeps its stored bytes although the box shows it rounded. The dialog and
 * editor_ work on the same record, and basis, flags and applied values go into it at once; nothing
 * here puts them back on Cancel. After any change of code, basis or force option enableControls
 * has to run again.
 */
#include "damage/windows/CDamageProfileDlg.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "calc/records/PositionRecords.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using damageprofile::CodeOutcome;
using damageprofile::ControlStates;

namespace {

// The crush table's stations: the record holds ten depths, so nine zones at most.
constexpr int kMaxTableRows = 10;

QString qtString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The plain text stands in when the language table gives an empty text for the key, so a label or
// button is never blank.
std::string textOr(const char* key, const char* plain)
{
    const std::string text = languageText(key);
    return text.empty() ? plain : text;
}

QPushButton* damageButton(const std::string& text, int id)
{
    auto* button = withControlId(new QPushButton(qtString(text)), id);
    // Keeps Enter in a text box from pressing this button, as QDialog would do with an
    // auto-default one.
    button->setAutoDefault(false);
    return button;
}

// A table heading: the entry's two lines, with the unit unless it has none.
QString columnHeading(const ResourceNode* entry)
{
    if (!entry)
        return QString();
    std::string heading = entry->text + "\n" + entry->text2;
    // An entry may have no unit, an empty one or "*"; all three leave the heading without
    // brackets.
    const std::optional<std::string> unit = entry->unitName();
    if (unit && !unit->empty() && *unit != "*")
        heading += " (" + *unit + ")";
    return qtString(heading);
}

}  // namespace

// The initialisers read context_ and not the parameter, which has been moved from by then, so
// context_ must stay declared before editor_ in the class. Without a vehicle callback the editor
// starts from an empty CdcVehicleData. The body builds the controls first, then opens the record,
// and fills, draws and enables in that order.
CDamageProfileDlg::CDamageProfileDlg(VehicleDamageData& record, DamageProfileContext context, QWidget* parent)
    : CQelDialog(parent),
      record_(record),
      context_(std::move(context)),
      editor_(record, context_.vehicle ? context_.vehicle() : CdcVehicleData {}, context_.stiffness,
              textOr("None", "None"))
{
    setObjectName(QString::number(IDD));
    setWindowTitle(qtString(textOr("EventDamageTitle", "Damage Data - ") + context_.vehicleName));
    // Both entries may be null when the resources or the key are absent; the grid then shows and
    // reads depths as plain numbers without conversion or range check.
    stationEntry_ = theResources() ? theResources()->findNode("EventDamageCrushLocn") : nullptr;
    depthEntry_ = theResources() ? theResources()->findNode("EventDamageCrushDepth") : nullptr;

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 3);

    // The code, the force and the basis.
    auto* inputs = new QGridLayout;
    left->addLayout(inputs);
    auto* cdcLabel = new QLabel(qtString(textOr("EventCDC", "CDC") + " :"));
    cdc_ = withControlId(new QLineEdit, IDC_CDC);
    // A code has seven characters, as in 12FDEW3, and the word for no code has to fit as well.
    cdc_->setMaxLength(7);
    cdc_->setMinimumWidth(fontMetrics().averageCharWidth() * 10);
    inputs->addWidget(cdcLabel, 0, 0);
    inputs->addWidget(cdc_, 0, 1);
    connectCaption(cdcLabel, cdc_);
    pdof_ = makeValueBox("EventPDOF", IDC_PDOF, false);
    inputs->addWidget(pdof_.caption, 0, 2);
    inputs->addWidget(pdof_.edit, 0, 3);
    impulseX_ = makeValueBox("EventImpulseCtr", IDC_IMPULSE_X, true, 0);
    impulseY_ = makeValueBox("EventImpulseCtr", IDC_IMPULSE_Y, true, 1);
    inputs->addWidget(impulseX_.caption, 1, 0);
    inputs->addWidget(impulseX_.edit, 1, 1);
    inputs->addWidget(impulseY_.caption, 1, 2);
    inputs->addWidget(impulseY_.edit, 1, 3);
    newtonsLaw_ = withControlId(new QCheckBox(qtString(textOr("EventNewtonsLaw", "Use equal and opposite forces"))),
                                IDC_NEWTONS_LAW);
    inputs->addWidget(newtonsLaw_, 2, 0, 1, 4);
    ees_ = withControlId(new QRadioButton(qtString(textOr("DamageProfileEES", "EES"))), IDC_EES);
    profile_ = withControlId(new QRadioButton(qtString(textOr("DamageProfileLabel", "Damage profile"))), IDC_PROFILE);
    ebs_ = makeValueBox("EventEBS", IDC_EBS, true);
    inputs->addWidget(ees_, 3, 0);
    inputs->addWidget(ebs_.caption, 3, 2);
    inputs->addWidget(ebs_.edit, 3, 3);
    inputs->addWidget(profile_, 4, 0, 1, 2);

    // The profile: zones, width, offset, the stiffness and the depths.
    auto* profileBox = new QGroupBox(qtString(textOr("DamageProfileLabel", "Damage profile")));
    left->addWidget(profileBox, 1);
    auto* profileLayout = new QGridLayout(profileBox);
    auto* zonesLabel = new QLabel(qtString(textOr("DamageProfileZones", "Zones") + " :"));
    zones_ = withControlId(new QComboBox, IDC_ZONES);
    // Each item carries its zone count as data, so index 2 holds 3; selectedZones reads the data,
    // while the places that set the box use the count less one.
    for (int z = 1; z <= crushcode::kMaxZones; ++z)
        zones_->addItem(z == 1 ? qtString(textOr("DamageProfileZone", "1 zone"))
                               : qtString(formatText(textOr("DamageProfileZoneCount", "%d zones"), z)),
                        z);
    profileLayout->addWidget(zonesLabel, 0, 0);
    profileLayout->addWidget(zones_, 0, 1);
    connectCaption(zonesLabel, zones_);
    width_ = makeValueBox("EventDamageWidth", IDC_WIDTH, false);
    offset_ = makeValueBox("EventDamageOffset", IDC_OFFSET, true);
    profileLayout->addWidget(width_.caption, 1, 0);
    profileLayout->addWidget(width_.edit, 1, 1);
    profileLayout->addWidget(offset_.caption, 2, 0);
    profileLayout->addWidget(offset_.edit, 2, 1);
    auto* stiffRow = new QHBoxLayout;
    aStiff_ = damageButton(textOr("DamageProfileAStiff", "A Stiff..."), IDC_A_STIFF);
    bStiff_ = damageButton(textOr("DamageProfileBStiff", "B Stiff..."), IDC_B_STIFF);
    stiffRow->addWidget(aStiff_);
    stiffRow->addWidget(bStiff_);
    stiffRow->addStretch(1);
    profileLayout->addLayout(stiffRow, 3, 0, 1, 2);
    table_ = withControlId(new CEditGrid, IDC_TABLE);
    table_->setAccessibleName(QStringLiteral("Crush depth table"));
    // Row 0 is the heading, so station Cn stands in grid row n and its depth in crushDepths[n -
    // 1]. The station names in column 0 cannot be edited.
    table_->setFixedRows(1);
    table_->setFixedCols(0);
    table_->options.readOnlyColumns = {0};
    table_->setMinimumHeight(fontMetrics().height() * 9);
    table_->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    profileLayout->addWidget(table_, 0, 2, 5, 1);
    profileLayout->setColumnStretch(2, 1);
    profileLayout->setRowStretch(4, 1);

    // The results, shown only.
    auto* results = new QGroupBox(qtString(textOr("DamageProfileResults", "Results")));
    left->addWidget(results);
    auto* resultLayout = new QGridLayout(results);
    deltaVTotal_ = makeValueBox("EventDamageDeltaVTotal", IDC_DV_TOTAL, true);
    deltaVLong_ = makeValueBox("EventDamageDeltaVLong", IDC_DV_LONG, true);
    deltaVLat_ = makeValueBox("EventDamageDeltaVLat", IDC_DV_LAT, true);
    energy_ = makeValueBox("EventDamageEnergy", IDC_ENERGY, true);
    force_ = makeValueBox("EventDamageForce", IDC_FORCE, true);
    int row = 0;
    // These boxes are filled from the analysis and never read back into the record.
    for (const ValueBox* box : {&deltaVTotal_, &deltaVLong_, &deltaVLat_, &energy_, &force_}) {
        box->edit->setReadOnly(true);
        resultLayout->addWidget(box->caption, row, 0);
        resultLayout->addWidget(box->edit, row, 1);
        ++row;
    }

    // The top view beside them, white.
    topView_ = withControlId(new QWidget, IDC_TOP_VIEW);
    topView_->setAccessibleName(qtString(textOr("DamageProfileTopView", "Top view")));
    topView_->setMinimumSize(fontMetrics().averageCharWidth() * 30, fontMetrics().height() * 18);
    columns->addWidget(topView_, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* apply = damageButton(textOr("DamageProfileApply", "Apply"), IDC_APPLY);
    buttons->addWidget(apply);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    top->addLayout(buttons);

    connect(apply, &QPushButton::clicked, this, &CDamageProfileDlg::onApply);
    connect(aStiff_, &QPushButton::clicked, this, [this] { onStiffness(true); });
    connect(bStiff_, &QPushButton::clicked, this, [this] { onStiffness(false); });
    // clicked comes from the user only, so setChecked in fillControls does not write the basis
    // back. Basis 0 is the EES, 1 the damage profile. The choice changes the record and the
    // enabled controls at once, but the diagram is not redrawn here.
    connect(ees_, &QRadioButton::clicked, this, [this] {
        record_.basis = 0;
        enableControls();
    });
    connect(profile_, &QRadioButton::clicked, this, [this] {
        record_.basis = 1;
        enableControls();
    });
    // The tick itself goes into the record only in onOk; until then the other methods ask the
    // check box.
    connect(newtonsLaw_, &QCheckBox::clicked, this, [this] { enableControls(); });
    // activated is sent for the user's choice only, so the setCurrentIndex calls in fillControls
    // and onZonesChange do not start onZonesChange again.
    connect(zones_, QOverload<int>::of(&QComboBox::activated), this, &CDamageProfileDlg::onZonesChange);
    // A value the analyst types is no longer derived from the code.
    connect(width_.edit, &QLineEdit::textEdited, this, [this] { record_.useWidth = 0; });
    // textEdited is not sent for setText, so filling the boxes leaves these flags alone. Both
    // impulse boxes clear the same flag: typing one coordinate makes the pair a typed value.
    connect(impulseX_.edit, &QLineEdit::textEdited, this, [this] { record_.useImpulse = 0; });
    connect(impulseY_.edit, &QLineEdit::textEdited, this, [this] { record_.useImpulse = 0; });
    connect(ebs_.edit, &QLineEdit::textEdited, this, [this] { record_.useEBS = 0; });
    connect(offset_.edit, &QLineEdit::textEdited, this, [this] { record_.useOffset = 0; });
    connect(pdof_.edit, &QLineEdit::textEdited, this, [this] { record_.usePdof = 0; });

    // The render area needs OpenGL, which the offscreen platform has not: the scene is built
    // there, and shown nowhere.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // The program's embedded viewer: its whole area drawn on the first showing, at any scale.
        renderArea_ = new EmbeddedViewer<SoQtRenderArea>(topView_, "DamageTopView", TRUE);
        renderArea_->setBackgroundColor(SbColor(1, 1, 1));
        auto* viewLayout = new QVBoxLayout(topView_);
        viewLayout->setContentsMargins(0, 0, 0, 0);
        viewLayout->addWidget(renderArea_->getWidget());
    }

    topView_->installEventFilter(this);
    // fillControls does not touch this box, so it is set here once, before enableControls reads
    // it.
    newtonsLaw_->setChecked(record_.autocalcpdof != 0);
    // A record that cannot be analysed is reported, and the dialog still opens with the values it
    // holds.
    if (!editor_.open())
        showMessageKey("ErInvalidCDC", MsgButtons::Ok, MsgIcon::Error);
    fillControls();
    drawDiagram();
    enableControls();
    cdc_->setFocus();
}

// The viewer is no QObject, so Qt's parent and child clean-up would not delete it. The scene is
// taken from it first because it belongs to diagram_, and the viewer goes while topView_, the
// widget it was built in, still exists.
CDamageProfileDlg::~CDamageProfileDlg()
{
    if (renderArea_) {
        renderArea_->setSceneGraph(nullptr);
        delete renderArea_;
    }
}

// Keeps the diagram's proportions in step with the top view: 300 by 200 pixels give a ratio of
// 1.5. A height of zero is skipped because it would be the divisor. The event is passed on, so the
// layout inside the view still gets its resize.
bool CDamageProfileDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == topView_ && event->type() == QEvent::Resize && topView_->height() > 0) {
        diagram_.fitTo(float(topView_->width()) / float(topView_->height()));
        if (renderArea_)
            renderArea_->scheduleRedraw();
    }
    return CQelDialog::eventFilter(watched, event);
}

// Makes the caption and edit box for one resource entry. A component of 0 or more picks one
// coordinate of the entry, and only component 0 names the quantity and unit, as the second box
// stands beside it. A missing entry leaves its key as the caption. The box's shown text stays null
// until showValue runs, and readValue then treats the box as changed.
CDamageProfileDlg::ValueBox CDamageProfileDlg::makeValueBox(const char* entry, int id, bool cut, int component)
{
    ValueBox box;
    box.entry = theResources() ? theResources()->findNode(entry) : nullptr;
    box.edit = withControlId(new QLineEdit, id);
    box.edit->setMinimumWidth(fontMetrics().averageCharWidth() * 10);
    box.component = component;
    box.cut = cut;
    QString caption;
    if (box.entry && component >= 0) {
        // The impulse centre: "Impulse centre (in) - x :" and "y :".
        const std::optional<std::string> unit = box.entry->unitName();
        const std::string& name = box.entry->componentNames[component];
        caption = component == 0 ? qtString(box.entry->realName() + (unit ? " (" + *unit + ")" : std::string()) +
                                            " - " + name + " :")
                                 : qtString(name + " :");
    } else {
        caption = box.entry ? fieldCaption(*box.entry) : QString::fromUtf8(entry);
    }
    box.caption = new QLabel(caption);
    connectCaption(box.caption, box.edit);
    return box;
}

// Writes a program value in display units and remembers the resulting text for readValue. With cut
// set, 12.349 shows as 12.34 and -12.349 as -12.34, while 56.309998 becomes 5630.9998, is lifted
// by 0.001 to 5631.0008 and shows as 56.31 and not 56.30.
void CDamageProfileDlg::showValue(ValueBox& box, float programValue)
{
    if (!box.entry) {
        box.edit->setText(QString::number(programValue));
        box.shown = box.edit->text();
        return;
    }
    // Direction 1 converts from program to display units, direction 0 back again.
    double shown = box.entry->convert(programValue, 1);
    // Cut toward zero to hundredths; a value read back from its own text (56.31 stored as a
    // float in another unit) must not lose its last hundredth.
    if (box.cut)
        shown = std::trunc(shown * 100.0 + (shown >= 0 ? 1e-3 : -1e-3)) / 100.0;
    if (shown == 0)
        shown = 0;  // no "-0.00"
    box.edit->setText(qtString(formatNumber(fieldFormat(*box.entry), shown)).trimmed());
    box.shown = box.edit->text();
}

bool CDamageProfileDlg::readValue(const ValueBox& box, float& programValue)
{
    // An untouched box keeps the stored value exactly (its text is cut or rounded), and one the
    // user cannot change never blocks OK.
    const bool untouched = !box.shown.isNull() && box.edit->text() == box.shown;
    if (untouched && !box.edit->isEnabled())
        return true;
    double value = 0;
    if (!takeFieldNumber(box.edit, plainCaption(box.caption->text()), value))
        return false;
    if (box.entry) {
        // The range is checked on the number as typed, in display units, before it is converted.
        const int refused =
            box.component >= 0 ? checkCoordRange(value, *box.entry, box.component) : checkFieldRange(value, *box.entry);
        if (refused) {
            box.edit->setFocus();
            box.edit->selectAll();
            return false;
        }
        if (!untouched)
            programValue = box.entry->convert(float(value), 0);
    } else if (!untouched) {
        programValue = float(value);
    }
    return true;
}

int CDamageProfileDlg::selectedZones() const
{
    // With nothing selected the index is -1, which counts as one zone.
    return zones_->currentIndex() < 0 ? 1 : zones_->currentData().toInt();
}

// ---- filling

void CDamageProfileDlg::fillControls()
{
    // Every box is written anew and its remembered text with it, so this has to follow an analysis
    // for the results to show, and typed text not yet read into the record is replaced.
    showCodeOfRecord();
    showValue(pdof_, record_.PDOF[0]);
    showValue(impulseX_, record_.impulseCenter[0]);
    showValue(impulseY_, record_.impulseCenter[1]);
    ees_->setChecked(record_.basis == 0);
    profile_->setChecked(record_.basis != 0);
    showValue(ebs_, record_.ebs);
    // Three zones select index 2; a count of 0 or less selects the first item and one above
    // kMaxZones the last. This comes before fillGrid, which takes its number of rows from this
    // box.
    zones_->setCurrentIndex(std::max(0, std::min(record_.numZones, crushcode::kMaxZones) - 1));
    showValue(width_, record_.width);
    showValue(offset_, record_.offset);
    showValue(deltaVTotal_, record_.deltaVTot);
    showValue(deltaVLong_, record_.deltaVFwd);
    showValue(deltaVLat_, record_.deltaVLat);
    showValue(energy_, record_.energy);
    showValue(force_, record_.force);
    fillGrid();
}

void CDamageProfileDlg::showCodeOfRecord()
{
    // The code may fill its whole array without a closing null, so the length is bounded by the
    // array.
    shownCode_ = QString::fromLatin1(record_.CDC, int(strnlen(record_.CDC, sizeof record_.CDC)));
    cdc_->setText(shownCode_);
}

void CDamageProfileDlg::fillGrid()
{
    // Each zone lies between two stations, so three zones need four depths, C1 to C4, and five
    // rows with the heading.
    const int stations = std::min(std::max(selectedZones(), 1), crushcode::kMaxZones) + 1;
    table_->endEdit();
    table_->setCols(2);
    table_->setRows(stations + 1);
    // The entry's format lacks the percent sign.
    const std::string depthFormat = depthEntry_ ? "%" + depthEntry_->format : std::string("%8.2f");
    table_->columnFormats = {"%s", depthFormat};
    table_->setTextMatrix(0, 0, columnHeading(stationEntry_));
    table_->setTextMatrix(0, 1, columnHeading(depthEntry_));
    for (int i = 0; i < stations; ++i) {
        char station[16];
        std::snprintf(station, sizeof station, "%c%d", 'C', i + 1);
        table_->setTextMatrix(i + 1, 0, station);
        const double depth = depthEntry_ ? depthEntry_->convert(record_.crushDepths[i], 1) : record_.crushDepths[i];
        table_->setTextMatrix(i + 1, 1, qtString(formatNumber(depthFormat, depth)).trimmed());
    }
    // Taken back from the grid and not from the text handed to it, because checkTable compares
    // with what textMatrix returns.
    shownDepths_.clear();
    for (int i = 0; i < stations; ++i)
        shownDepths_.push_back(table_->textMatrix(i + 1, 1));
    table_->setColumnWidth(0, fontMetrics().averageCharWidth() * 8);
}

void CDamageProfileDlg::enableControls()
{
    // The states follow from three things only: whether the code is valid, the basis and the force
    // option. The stiffness buttons also need a callback to open their editor.
    const ControlStates s = damageprofile::controlStates(record_.validCDC != 0, record_.basis, newtonsLaw_->isChecked());
    pdof_.edit->setEnabled(s.pdof);
    impulseX_.edit->setEnabled(s.impulseCentre);
    impulseY_.edit->setEnabled(s.impulseCentre);
    newtonsLaw_->setEnabled(s.newtonsLaw);
    ebs_.edit->setEnabled(s.ebs);
    table_->setEnabled(s.table);
    zones_->setEnabled(s.zones);
    width_.edit->setEnabled(s.width);
    offset_.edit->setEnabled(s.offset);
    const bool stiffness = s.stiffness && context_.editStiffness != nullptr;
    aStiff_->setEnabled(stiffness);
    bStiff_->setEnabled(stiffness);
    ees_->setEnabled(s.basisRadios);
    profile_->setEnabled(s.basisRadios);
    for (const ValueBox* box : {&deltaVTotal_, &deltaVLong_, &deltaVLat_, &energy_, &force_})
        box->edit->setEnabled(s.results);
}

// ---- the diagram

void CDamageProfileDlg::drawDiagram()
{
    // Builds the car afresh, then adds the force arrow and the crush profile if there is a valid
    // code and the basis is the profile. Otherwise the car stands alone.
    const CdcVehicleData& vehicle = editor_.vehicle();
    if (topView_->height() > 0)
        diagram_.fitTo(float(topView_->width()) / float(topView_->height()));
    diagram_.build(vehicle);
    if (record_.validCDC && record_.basis == 1) {
        diagram_.showPdofArrow(record_, vehicle);
        diagram_.drawCrushProfile(record_, vehicle, editor_.damagedSide());
    }
    if (renderArea_)
        renderArea_->setSceneGraph(diagram_.root());
}

// The analysis runs only for a valid code with the profile basis; the order of the conditions sees
// to that. A result other than 0 is a failure, which is reported, and the diagram is drawn all the
// same.
void CDamageProfileDlg::analyseAndDraw()
{
    if (record_.validCDC && record_.basis == 1 && editor_.computeAndShow() != 0)
        showMessageKey("ErInvalidCDC", MsgButtons::Ok, MsgIcon::Error);
    drawDiagram();
}

// The order matters: the vehicle's current extents go into the analysis and the drawing, and the
// boxes come last because they show what the analysis stored.
void CDamageProfileDlg::refreshFromRecord()
{
    if (context_.vehicle)
        editor_.setVehicleExtents(context_.vehicle());
    analyseAndDraw();
    fillControls();
}

// ---- the code

void CDamageProfileDlg::applyCode(const std::string& text)
{
    // The question is handed over as a callback, so the editor decides whether it is asked at all.
    // Clearing with "none", for instance, asks nothing.
    const CodeOutcome outcome = editor_.applyCode(text, [] {
        return showMessageKey("QuDamageOverwrite", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
    });
    switch (outcome) {
    case CodeOutcome::Unreadable:
        // The box returns to the record's code, so the refused text is not taken for a new code at
        // the next Apply or OK.
        showMessageKey("ErBadCDCCode", MsgButtons::Ok, MsgIcon::Error);
        showCodeOfRecord();
        break;
    case CodeOutcome::NotAnalysable:
        showMessageKey("ErInvalidCDC", MsgButtons::Ok, MsgIcon::Error);
        showCodeOfRecord();
        break;
    case CodeOutcome::KeptOld: showCodeOfRecord(); break;
    case CodeOutcome::Cleared: diagram_.clear(); break;
    case CodeOutcome::Applied: break;
    }
}

// Applies the code box if it differs from the code last shown. Case does not count, so 12fdew3
// over 12FDEW3 changes nothing, and an empty box means no code. The refresh rewrites every box
// from the record whatever the outcome, which is why onApply and onOk call this before they read
// the boxes.
void CDamageProfileDlg::commitCodeText()
{
    const QString text = cdc_->text().trimmed();
    if (text.compare(shownCode_, Qt::CaseInsensitive) == 0)
        return;
    applyCode(text.isEmpty() ? textOr("None", "None") : text.toStdString());
    refreshFromRecord();
    enableControls();
}

// ---- reading

int CDamageProfileDlg::countTableRows() const
{
    // Counts the rows below the heading up to the first without a station name: a grid of five
    // rows gives 4.
    int rows = 0;
    for (int r = 1; r < table_->rows() && rows < kMaxTableRows; ++r, ++rows)
        if (table_->textMatrix(r, 0).trimmed().isEmpty())
            break;
    return rows;
}

// Reads the depth column into depths, which the caller fills with the stored values beforehand,
// since unchanged cells are skipped. When a row is refused the cell is selected and false
// returned; rows above it may already be written, so depths must be a copy and not the record's
// own array.
bool CDamageProfileDlg::checkTable(int zones, float (&depths)[10])
{
    const int rowCount = table_->rows();
    // A result equal to the row count means that no row is incomplete.
    const int incomplete = firstIncompleteGridRow(cellTextOf(*table_), rowCount, 2);
    if (incomplete < rowCount) {
        showMessage(formatText("Row %d of table has missing entry(ies).", incomplete), MsgButtons::Ok, MsgIcon::Error,
                    "Error");
        table_->setFocus();
        table_->setRowCol(incomplete, 1);
        return false;
    }
    // Never more rows than the grid has named, nor more than the zones need: three zones read at
    // most four depths.
    const int filled = std::min(countTableRows(), zones + 1);
    for (int r = 1; r <= filled; ++r) {
        double value = 0;
        // The check above finds empty cells; this one also catches text that is not a number, with
        // the same message.
        if (!readFieldNumber(table_->textMatrix(r, 1), value)) {
            showMessage(formatText("Row %d of table has missing entry(ies).", r), MsgButtons::Ok, MsgIcon::Error,
                        "Error");
            table_->setFocus();
            table_->setRowCol(r, 1);
            return false;
        }
        if (depthEntry_ && checkGridCellRange(value, *depthEntry_, r, 1)) {
            table_->setFocus();
            table_->setRowCol(r, 1);
            return false;
        }
        // A depth still showing the text written for it keeps its stored value exactly.
        if (size_t(r - 1) < shownDepths_.size() && table_->textMatrix(r, 1) == shownDepths_[size_t(r - 1)])
            continue;
        depths[r - 1] = depthEntry_ ? depthEntry_->convert(float(value), 0) : float(value);
    }
    return true;
}

// Takes all values or none: everything is read into locals and the record is written only after
// the last check has passed. A false return therefore leaves the record as it was.
bool CDamageProfileDlg::readIntoRecord()
{
    float pdof = record_.PDOF[0], x = record_.impulseCenter[0], y = record_.impulseCenter[1], ebs = record_.ebs,
          width = record_.width, offset = record_.offset;
    if (!newtonsLaw_->isChecked() && !readValue(pdof_, pdof))
        return false;
    if (newtonsLaw_->isChecked()) {
        // Not checked while the law gives it; taken as shown when it is a number.
        double shown = 0;
        if (pdof_.edit->text() != pdof_.shown && pdof_.entry && readFieldNumber(pdof_.edit->text(), shown))
            pdof = pdof_.entry->convert(float(shown), 0);
    }
    // Reading stops at the first refused box, so the user is led to one box at a time.
    if (!readValue(impulseX_, x) || !readValue(impulseY_, y) || !readValue(ebs_, ebs) || !readValue(width_, width) ||
        !readValue(offset_, offset))
        return false;
    const int zones = selectedZones();
    float depths[10];
    // Stations beyond the table and cells left untouched keep their stored depths through this
    // copy.
    std::memcpy(depths, record_.crushDepths, sizeof depths);
    if (!checkTable(zones, depths))
        return false;
    record_.numZones = zones;
    std::memcpy(record_.crushDepths, depths, sizeof depths);
    record_.PDOF[0] = pdof;
    record_.impulseCenter[0] = x;
    record_.impulseCenter[1] = y;
    record_.ebs = ebs;
    record_.width = width;
    record_.offset = offset;
    return true;
}

// ---- commands

void CDamageProfileDlg::onApply()
{
    // A new code comes first because it sets depths and other values that the steps below read.
    // Then the open cell editor is committed, or a depth still being typed would be missed.
    commitCodeText();
    table_->commitEdit();
    // Without a valid code there is nothing to analyse; this is also where Apply ends after
    // "none".
    if (!record_.validCDC) {
        cdc_->setFocus();
        return;
    }
    if (!readIntoRecord())
        return;
    // After a failed analysis the typed values stay in the record, and the boxes are filled from
    // it as after a good one.
    if (editor_.analyseTypedValues() != 0)
        showMessageKey("ErInvalidCDC", MsgButtons::Ok, MsgIcon::Error);
    fillControls();
    drawDiagram();
    enableControls();
}

// Does what Apply does, but analyses only if reading the boxes changed the record, so an untouched
// OK leaves every byte as stored. A refused value returns false.
bool CDamageProfileDlg::onOk()
{
    commitCodeText();
    table_->commitEdit();
    // Taken after the code is applied, which has had its own analysis by then. memcpy copies
    // padding bytes too, which an assignment need not do, so the memcmp below sees only real
    // changes.
    VehicleDamageData before;
    std::memcpy(&before, &record_, sizeof before);
    if (!readIntoRecord())
        return false;
    // Written before the comparison, so that a changed tick alone also brings a new analysis.
    record_.autocalcpdof = newtonsLaw_->isChecked() ? 1 : 0;
    // Values typed since the last analysis are analysed as Apply does, so that the energy, force
    // and delta-V stored are those of the depths stored. (A failed analysis is said; what was
    // typed is kept as Apply keeps it.)
    if (record_.validCDC && std::memcmp(&before, &record_, sizeof before) != 0 && editor_.analyseTypedValues() != 0)
        showMessageKey("ErInvalidCDC", MsgButtons::Ok, MsgIcon::Error);
    return true;
}

void CDamageProfileDlg::onZonesChange(int index)
{
    // The combo box already stands on the new choice when this runs. Going from 3 zones to 5, it
    // is set back to 3 so that C1 to C4 are read and checked against the old table; then index 4
    // is set again and the grid shows C1 to C6, the last two with the depths the record already
    // holds.
    const int chosen = zones_->itemData(index).toInt();
    // The table as it was, with the zones it had, goes into the record first; a refused value
    // keeps the zones as they were.
    zones_->setCurrentIndex(std::max(0, std::min(record_.numZones, crushcode::kMaxZones) - 1));
    if (!readIntoRecord())
        return;
    refreshFromRecord();
    // Must follow the refresh, whose fillControls has just put the box back to the record's old
    // count. fillGrid below takes its rows from this box.
    zones_->setCurrentIndex(index);
    record_.numZones = chosen;
    fillGrid();
    readIntoRecord();
}

// The callback edits the stiffness in the record for the damaged side. When it returns true the
// whole Apply runs, so values typed in the boxes are checked and stored along with the new
// stiffness.
void CDamageProfileDlg::onStiffness(bool aCoefficients)
{
    if (!context_.editStiffness)
        return;
    if (context_.editStiffness(this, aCoefficients, record_, int(editor_.damagedSide())))
        onApply();
}
