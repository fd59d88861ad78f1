/*
 * Runs the designer dialog of one brake type, with its boxes, lists and result fields laid out
 * from a DesignerTable. frame_ holds the working record, values_ the parameters behind the boxes,
 * and shownTexts_ the text last put into each box. Apply and OK take one path, applyBoxes: read
 * and check the boxes, store them in frame_, compute, store the results, show everything again.
 * The material, friction and stroke dialogs start from the same record and replace it when
 * accepted. The classes at the end only pick a table.
 */
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"

#include "editors/brake/dialogs/BrakeHost.h"
#include "editors/brake/dialogs/BrakeSceneView.h"
#include "editors/brake/dialogs/CBrakeDesignMaterialProperties.h"
#include "editors/brake/dialogs/CLiningFrictionProperties.h"
#include "editors/brake/dialogs/CVeStrokeFactorDlg.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/DialogFields.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString designerText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

// Null when no resources are loaded or the lookup finds nothing; callers test for it and fall back
// to plain numbers or leave the caption empty.
const ResourceNode* designerEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

QLineEdit* designerBox(int id)
{
    auto* edit = withControlId(new QLineEdit, id);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-000000.000")));
    return edit;
}

}  // namespace

CBrakeDesignerDlg::CBrakeDesignerDlg(BrakeHost& host, const DesignerTable& table, const VeBrakes& brakes, int axle,
                                     int side, QWidget* parent)
    : CQelDialog(parent), host_(host), frame_(table, brakes), axle_(axle), side_(side)
{
    // Each brake type's designer has a help page of its own, named as its class.
    static const char* const kPages[kBrakeTypeCount] = {
        nullptr, "CBrakeDesignDiskBrake", "CBrakeDesignDuoServoBrake", "CBrakeDesignDuplexBrake",
        "CBrakeDesignSinglePiston", "CBrakeDesignDualPiston", "CBrakeDesignSCam", "CBrakeDesignSingleWedge",
        "CBrakeDesignDualWedge", "CBrakeDesignAirDiscBrake"};
    if (table.brakeType > 0 && table.brakeType < kBrakeTypeCount)
        markHelpPage(this, kPages[table.brakeType]);
    setWindowTitle(QString::fromStdString(brakeDesignerTitle(table, axle, side)));
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int line = 0;
    // line is the next free grid line: a heading takes one to itself, while a caption and its box
    // share one, so only the second of the two adds steps it.
    if (table.hasChamberList) {
        auto* label = withControlId(new QLabel(designerText("BrakeChamberLabel").trimmed()), IDC_CHAMBER_LABEL);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        chamber_ = withControlId(new QComboBox, IDC_CHAMBER);
        // Items stand in chamber position order; storeChamber and nominalChamberArea are later
        // given the combo index itself.
        for (int p = 0; p < 7; ++p)
            chamber_->addItem(designerText(chamberTypeKey(p)));
        grid->addWidget(new QLabel(designerText("BrakeAirChamberLbl").trimmed()), line++, 0, 1, 3);
        grid->addWidget(label, line, 0);
        grid->addWidget(chamber_, line++, 1);
        connectCaption(label, chamber_);
    }
    if (table.hasPistonList) {
        if (table.pistonGroupKey) {
            auto* group = new QLabel(designerText(table.pistonGroupKey).trimmed());
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
            grid->addWidget(group, line++, 0);
        }
        auto* label = withControlId(
            new QLabel(QString::fromStdString(languageText("BrakeNumberPistons") + " :")), IDC_PISTONS_LABEL);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Unsorted, each item's data its count.
        pistons_ = withControlId(new QComboBox, IDC_PISTONS);
        const char* const counts[3] = {"NumberOne", "NumberTwo", "NumberThree"};
        // The count travels as item data because index and count differ by one: index 0 holds 1,
        // index 2 holds 3.
        for (int n = 1; n <= 3; ++n)
            pistons_->addItem(designerText(counts[n - 1]), n);
        grid->addWidget(label, line, 0);
        grid->addWidget(pistons_, line++, 1);
        connectCaption(label, pistons_);
    }
    // Three arrays parallel to table.rows. A box pointer stays null where the row has no second
    // column, so users of boxes_ have to test it; values_ has both columns regardless.
    boxes_.resize(table.rows.size(), {nullptr, nullptr});
    labels_.resize(table.rows.size(), nullptr);
    values_.resize(table.rows.size(), {0.0f, 0.0f});
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const DesignerRow& row = table.rows[i];
        // The chamber list above has already written this heading, so a row that starts the same
        // group does not repeat it.
        if (row.groupKey && !(table.hasChamberList && std::string(row.groupKey) == "BrakeAirChamberLbl")) {
            auto* group = new QLabel(designerText(row.groupKey).trimmed());
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
            grid->addWidget(group, line, 0);
            if (table.headsGroupKey && std::string(row.groupKey) == table.headsGroupKey) {
                grid->addWidget(new QLabel(designerText(table.firstHeadKey)), line, 1, Qt::AlignHCenter);
                grid->addWidget(new QLabel(designerText(table.secondHeadKey)), line, 2, Qt::AlignHCenter);
            }
            ++line;
        }
        auto* label = withControlId(new QLabel, row.labelId);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_[i] = label;
        grid->addWidget(label, line, 0);
        boxes_[i][0] = designerBox(row.editId);
        boxes_[i][0]->setEnabled(row.first == DesignerFirst::Value);
        grid->addWidget(boxes_[i][0], line, 1);
        if (row.second != DesignerSecond::None) {
            boxes_[i][1] = designerBox(row.secondEditId);
            boxes_[i][1]->setEnabled(row.second == DesignerSecond::Value);
            grid->addWidget(boxes_[i][1], line, 2);
        }
        if (const ResourceNode* entry = designerEntry(row.key)) {
            QString caption = fieldCaption(*entry);
            if (entry->componentCount() > 1) {
                // A two-component entry's caption: its text and unit, without the component names.
                const std::optional<std::string> unit = entry->unitName();
                // A text of "Lining arc" with unit "rad" gives "Lining arc (rad) :"; with no unit,
                // an empty one or "*", it gives "Lining arc :".
                caption = QString::fromStdString(entry->text) +
                          (unit && !unit->empty() && *unit != "*" ? QString::fromStdString(" (" + *unit + ") :")
                                                                   : QStringLiteral(" :"));
            }
            label->setText(caption);
        }
        // A value whose caption cannot say everything has a help text of its own ("<key>Help"),
        // shown over its caption and boxes.
        if (const ResourceNode* help = designerEntry((std::string(row.key) + "Help").c_str())) {
            for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(boxes_[i][0]),
                               static_cast<QWidget*>(boxes_[i][1])})
                if (w)
                    w->setToolTip(QString::fromStdString(help->text));
        }
        // The caption belongs to the box that can be typed in: with a mirror in the first column
        // that is the second box, and the first then gets the accessible name below.
        QLineEdit* captioned = row.first == DesignerFirst::Value ? boxes_[i][0] : boxes_[i][1];
        connectCaption(label, captioned);
        // The other box of the row is named after the row and its column ("Lining arc (rad),
        // Secondary") for assistive tools and the help.
        for (int c = 0; c < 2; ++c) {
            const char* head = c == 0 ? table.firstHeadKey : table.secondHeadKey;
            if (boxes_[i][c] && boxes_[i][c] != captioned && head)
                boxes_[i][c]->setAccessibleName(plainCaption(label->text()) + QStringLiteral(", ") +
                                                designerText(head).trimmed());
        }
        ++line;
    }
    // The order here is also the order of the arrays in showResults, which fills results_ by
    // index.
    const struct {
        const char* key;
        int id, labelId;
    } results[3] = {{"BrakeFactor", table.brakeFactorId, table.brakeFactorLabelId},
                    {"ActuationFactor", table.actuationFactorId, table.actuationFactorLabelId},
                    {"BrakeTorqueRatio", table.torqueId, table.torqueLabelId}};
    auto* buttons = new QHBoxLayout;
    auto* friction = withControlId(new QPushButton(designerText("BrakeFrictionButn")), IDC_FRICTION);
    auto* material = withControlId(new QPushButton(designerText("BrakeMaterialButn")), IDC_MATERIAL);
    auto* apply = withControlId(new QPushButton(designerText("BrakeApplyButn")), IDC_APPLY);
    buttons->addWidget(friction);
    buttons->addWidget(material);
    if (table.hasStrokeFactor) {
        auto* stroke = withControlId(new QPushButton(designerText("BrakeStrokeFactorBtn")), IDC_STROKE_FACTOR);
        buttons->addWidget(stroke);
        connect(stroke, &QPushButton::clicked, this, &CBrakeDesignerDlg::onStrokeFactor);
    }
    buttons->addWidget(apply);
    buttons->addStretch(1);
    left->addLayout(buttons);
    auto* resultGrid = new QGridLayout;
    for (int r = 0; r < 3; ++r) {
        auto* label = withControlId(new QLabel, results[r].labelId);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        results_[r] = designerBox(results[r].id);
        showAsReadOnly(results_[r]);
        if (const ResourceNode* entry = designerEntry(results[r].key))
            label->setText(fieldCaption(*entry));
        connectCaption(label, results_[r]);
        resultGrid->addWidget(label, r, 0);
        resultGrid->addWidget(results_[r], r, 1);
    }
    resultGrid->setColumnStretch(0, 1);
    left->addLayout(resultGrid);
    left->addStretch(1);

    picture_ = withControlId(new QFrame, IDC_PICTURE);
    picture_->setFrameShape(QFrame::Box);
    const int unit = fontMetrics().averageCharWidth();
    picture_->setMinimumSize(unit * 40, unit * 50);
    columns->addWidget(picture_, 1);
    outer->addWidget(makeOkCancel());

    if (chamber_)
        chamber_->setCurrentIndex(frame_.chamberPosition());
    // findData gives -1 for a count outside 1 to 3; the list then shows nothing, and applyBoxes
    // stores 0 if it is left so.
    if (pistons_)
        pistons_->setCurrentIndex(pistons_->findData(frame_.pistonCount()));
    for (size_t i = 0; i < table.rows.size(); ++i)
        for (int c = 0; c < 2; ++c)
            values_[i][static_cast<size_t>(c)] = frame_.stored(static_cast<int>(i), c);
    showValues();
    view_ = BrakeSceneView::make(picture_, table.sceneFile, table.cameraHeightFactor);
    // Opening shows the model's results from the stored parameters at once.
    const BrakeModelResult opening = frame_.compute(host_.caseTemperature());
    // Opening results are only shown and remembered; storeResults is called in applyBoxes alone,
    // so opening and cancelling does not write them into the record.
    pushOut_ = opening.pushOut;
    torque_ = opening.torque;
    showResults(opening);

    // Connected after the list has been set to the stored position. Connected earlier, opening
    // could run onChamberChange and put the nominal area over the stored one.
    if (chamber_)
        connect(chamber_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CBrakeDesignerDlg::onChamberChange);
    connect(apply, &QPushButton::clicked, this, [this] { applyBoxes(); });
    connect(material, &QPushButton::clicked, this, &CBrakeDesignerDlg::onMaterial);
    connect(friction, &QPushButton::clicked, this, &CBrakeDesignerDlg::onFriction);
}

CBrakeDesignerDlg::~CBrakeDesignerDlg()
{
    view_.reset();  // the viewer goes before the frame it lives in
}

QLineEdit* CBrakeDesignerDlg::box(int row, int component) const
{
    return boxes_.at(static_cast<size_t>(row)).at(static_cast<size_t>(component));
}

// Writes values_ into the boxes and records the text each box then holds. The text is read back
// from the box, so the later comparison is between two texts of the same widget.
void CBrakeDesignerDlg::showValues()
{
    const DesignerTable& table = frame_.table();
    shownTexts_.assign(table.rows.size(), {});
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const ResourceNode* entry = designerEntry(table.rows[i].key);
        for (int c = 0; c < 2; ++c) {
            QLineEdit* edit = boxes_[i][static_cast<size_t>(c)];
            if (!edit)
                continue;
            const float value = values_[i][static_cast<size_t>(c)];
            edit->setText(entry ? fieldText(*entry, value).trimmed() : QString::number(value));
            shownTexts_[i][static_cast<size_t>(c)] = edit->text();
        }
    }
}

// Each result is judged by itself, so one undefined value shows the undefined text while the
// others still show numbers.
void CBrakeDesignerDlg::showResults(const BrakeModelResult& results)
{
    const char* keys[3] = {"BrakeFactor", "ActuationFactor", "BrakeTorqueRatio"};
    const float values[3] = {results.brakeFactor, results.actuationFactor, results.torque};
    for (int r = 0; r < 3; ++r) {
        const ResourceNode* entry = designerEntry(keys[r]);
        if (!brakeResultDefined(values[r]))
            results_[r]->setText(QString::fromStdString(languageText("BrakeUndefinedValue")));
        else
            results_[r]->setText(entry ? fieldText(*entry, values[r]).trimmed() : QString::number(values[r]));
    }
}

// The boxes are read into a copy first, which is committed once they all pass. After that the
// order is fixed: parameters into frame_, compute from them, store the results, then refresh
// values and texts. Returns false only for a refused box.
bool CBrakeDesignerDlg::applyBoxes()
{
    const DesignerTable& table = frame_.table();
    // Every box of the check order is read and checked (a mirror is neither); the first refused
    // keeps the focus and nothing is stored.
    std::vector<std::array<float, 2>> read = values_;
    DialogFields fields;
    for (const auto& [row, component] : table.checkOrder) {
        const DesignerRow& r = table.rows[static_cast<size_t>(row)];
        QLineEdit* edit = boxes_[static_cast<size_t>(row)][static_cast<size_t>(component)];
        float* value = &read[static_cast<size_t>(row)][static_cast<size_t>(component)];
        const ResourceNode* entry = designerEntry(r.key);
        // An entry with several components has to be told which one the box stands for; that is
        // the box's column, 0 or 1.
        if (entry && entry->componentCount() > 1)
            fields.addCoordinate(r.key, component, edit, value, labels_[static_cast<size_t>(row)]);
        else
            fields.add(r.key, edit, value, labels_[static_cast<size_t>(row)]);
    }
    // A refusal leaves here with values_, frame_ and the shown results unchanged, as only the
    // local copy was a target.
    if (!fields.store())
        return false;
    // A box left as it was shown keeps its value exactly (an angle shown in degrees would
    // otherwise come back with other last digits).
    for (const auto& [row, component] : table.checkOrder) {
        // For example, 0.5 rad is 28.648 degrees; shown as 28.6 and read back it would be 0.4992
        // rad. An unchanged text puts 0.5 back.
        const size_t r = static_cast<size_t>(row), c = static_cast<size_t>(component);
        if (boxes_[r][c] && r < shownTexts_.size() && boxes_[r][c]->text() == shownTexts_[r][c])
            read[r][c] = values_[r][c];
    }
    values_ = read;
    if (chamber_)
        frame_.storeChamber(chamber_->currentIndex());
    if (pistons_)
        frame_.storePistons(pistons_->currentIndex() < 0 ? 0 : pistons_->currentData().toInt());
    // Only boxes of the check order reach the frame. The order must therefore list each box that
    // takes typing, or showValues below would overwrite the typed text with the old value.
    for (const auto& [row, component] : table.checkOrder)
        frame_.store(row, component, values_[static_cast<size_t>(row)][static_cast<size_t>(component)]);
    // A mirror shows the row's one parameter again.
    for (size_t i = 0; i < table.rows.size(); ++i) {
        // For a row with its value first and a mirror second, typing 0.35 in the first box makes
        // both entries 0.35; before this step values_[i][1] still holds the previous figure.
        if (table.rows[i].second == DesignerSecond::Mirror)
            values_[i][1] = values_[i][0];
        if (table.rows[i].first == DesignerFirst::Mirror)
            values_[i][0] = values_[i][1];
    }
    // compute is given only the temperature and takes the parameters from the frame, so it follows
    // the stores above. pushOut_ is read from the frame after storeResults, torque_ straight from
    // the results.
    const BrakeModelResult results = frame_.compute(host_.caseTemperature());
    frame_.storeResults(results);
    pushOut_ = frame_.pushOut();
    torque_ = results.torque;
    showValues();
    showResults(results);
    return true;
}

bool CBrakeDesignerDlg::onOk()
{
    return applyBoxes();
}

// Puts only text into the area box and leaves values_ alone. When the new text differs from
// shownTexts_, the next applyBoxes reads it like typed input; when it happens to be the same, the
// exact stored area is kept. A negative chamberAreaRow means there is no area box to fill.
void CBrakeDesignerDlg::onChamberChange(int position)
{
    const int row = frame_.table().chamberAreaRow;
    if (row < 0 || !boxes_[static_cast<size_t>(row)][0])
        return;
    // The area box takes the chamber's nominal area; nothing is computed until Apply or OK.
    if (const ResourceNode* entry = designerEntry(frame_.table().rows[static_cast<size_t>(row)].key))
        boxes_[static_cast<size_t>(row)][0]->setText(fieldText(*entry, nominalChamberArea(position)).trimmed());
}

// The material dialog starts from the frame's record, so numbers typed but not applied are not in
// it; they stay in the boxes and are stored later on top of the accepted record. Results are not
// computed again until Apply or OK. The host's status text is put back whether the dialog was
// accepted or cancelled.
void CBrakeDesignerDlg::onMaterial()
{
    const std::string kept = host_.statusText();
    host_.setStatusText("Brake Designer Material Properties Dialog");
    CBrakeDesignMaterialProperties material(frame_.record(), languageText(frame_.table().typeKey), this);
    if (material.exec() == QDialog::Accepted)
        frame_.record() = material.brakes();
    host_.setStatusText(kept);
}

// Without the dialog's language keys nothing opens, and the check comes before the status text is
// changed, so there is nothing to restore. Otherwise it follows onMaterial: the record is replaced
// as a whole, and only on acceptance.
void CBrakeDesignerDlg::onFriction()
{
    if (!languageKeysPresent(CLiningFrictionProperties::languageKeys()))
        return;
    const std::string kept = host_.statusText();
    host_.setStatusText("Lining Friction Properties Dialog");
    CLiningFrictionProperties friction(frame_.record(), languageText(frame_.table().typeKey), this);
    if (friction.exec() == QDialog::Accepted)
        frame_.record() = friction.brakes();
    host_.setStatusText(kept);
}

// Works like onFriction, with the wheel's axle and side passed as well. Its button exists only
// when the table sets hasStrokeFactor.
void CBrakeDesignerDlg::onStrokeFactor()
{
    if (!languageKeysPresent(CVeStrokeFactorDlg::languageKeys()))
        return;
    const std::string kept = host_.statusText();
    host_.setStatusText("Stroke Factor Dialog");
    CVeStrokeFactorDlg stroke(frame_.record(), axle_, side_, this);
    if (stroke.exec() == QDialog::Accepted)
        frame_.record() = stroke.brakes();
    host_.setStatusText(kept);
}

// Takes its table straight from sCamDesignerTable(), while its siblings look theirs up by type
// number. Layout, help page and title all follow from the table, so the constructor body stays
// empty.
CBrakeDesignSCam::CBrakeDesignSCam(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, sCamDesignerTable(), brakes, axle, side, parent)
{
}

// The lookup result is dereferenced at once, so designerTableOf has to know the type passed; the
// same holds for the constructors below.
CBrakeDesignDiskBrake::CBrakeDesignDiskBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrakeDisc), brakes, axle, side, parent)
{
}

CBrakeDesignAirDiscBrake::CBrakeDesignAirDiscBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrakeAirDisc), brakes, axle, side, parent)
{
}

CBrakeDesignDuoServoBrake::CBrakeDesignDuoServoBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrakeDuoServo), brakes, axle, side, parent)
{
}

CBrakeDesignDuplexBrake::CBrakeDesignDuplexBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrakeDuplex), brakes, axle, side, parent)
{
}

CBrakeDesignSinglePiston::CBrakeDesignSinglePiston(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrake1Piston), brakes, axle, side, parent)
{
}

CBrakeDesignDualPiston::CBrakeDesignDualPiston(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrake2Piston), brakes, axle, side, parent)
{
}

CBrakeDesignSingleWedge::CBrakeDesignSingleWedge(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrake1Wedge), brakes, axle, side, parent)
{
}

// A further type needs a table that designerTableOf returns and, for its help, an entry in kPages
// at its type number.
CBrakeDesignDualWedge::CBrakeDesignDualWedge(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent)
    : CBrakeDesignerDlg(host, *designerTableOf(kBrake2Wedge), brakes, axle, side, parent)
{
}
