/*
 * Edits five values of an S-cam brake, a chamber chosen from a list and four typed dimensions, on
 * a private copy of the wheel's record. The constructor extracts them into design_, shows them and
 * remembers the text each box was given. onOk() reads all four boxes, merges the changed ones into
 * a copy of design_ and writes the result into work_. One table drives both passes, and its row
 * index also addresses the labels and the remembered texts.
 */
#include "editors/brake/dialogs/C2DBrakeDesigner.h"

#include "editors/brake/dialogs/BrakeHost.h"
#include "foundation/Resources.h"
#include "foundation/widgets/DialogFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The rows below the chamber, in the dialog's order, with their keys.
struct TwoDRow {
    // Ties a resource key and two control ids to the member of TwoDBrakeDesign that the row edits,
    // so the constructor and onOk() reach the value through the same pointer.
    const char* key;
    int edit, label;
    float TwoDBrakeDesign::*value;
};
const TwoDRow kTwoDRows[4] = {
    {"BrakeMaxStroke", C2DBrakeDesigner::IDC_STROKE, C2DBrakeDesigner::IDC_STROKE_LABEL, &TwoDBrakeDesign::maxStroke},
    {"BrakeSlackAdjrLen", C2DBrakeDesigner::IDC_SLACK, C2DBrakeDesigner::IDC_SLACK_LABEL,
     &TwoDBrakeDesign::slackAdjusterLength},
    {"BrakeSCamRadius", C2DBrakeDesigner::IDC_RADIUS, C2DBrakeDesigner::IDC_RADIUS_LABEL, &TwoDBrakeDesign::sCamRadius},
    {"BrakeDrumDia", C2DBrakeDesigner::IDC_DRUM, C2DBrakeDesigner::IDC_DRUM_LABEL, &TwoDBrakeDesign::drumDiameter},
};
// OK checks slack adjuster, S-cam radius, drum and stroke, in this order.
const int kTwoDCheckOrder[4] = {1, 2, 3, 0};

}  // namespace

C2DBrakeDesigner::C2DBrakeDesigner(BrakeHost& host, const VeBrakes& brakes, int brakeType, QWidget* parent)
    : CQelDialog(parent), host_(host), work_(brakes), brakeType_(brakeType),
      design_(twoDBrakeDesignOf(brakes, brakeType))
{
    setWindowTitle(QString::fromStdString(languageText("2DBrakeDesignTitle")));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* chamberLabel =
        withControlId(new QLabel(QString::fromStdString(languageText("AirChamberType") + " :")), IDC_CHAMBER_LABEL);
    chamberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chamber_ = withControlId(new QComboBox, IDC_CHAMBER);
    for (int item = 0; item < kTwoDChamberCount; ++item)
        chamber_->addItem(QString::fromStdString(languageText(twoDChamberKey(item))));
    grid->addWidget(chamberLabel, 0, 0);
    grid->addWidget(chamber_, 0, 1);
    connectCaption(chamberLabel, chamber_);
    // The order must match kTwoDRows (stroke, slack adjuster, radius, drum), as must the list in
    // onOk(). A swap would put one dimension under another's caption and limits.
    QLineEdit** edits[4] = {&stroke_, &slack_, &radius_, &drum_};
    DialogFields fields;
    // The fields take addresses in this local array, which serves only for showing: load() has to
    // run before the constructor ends, and design_ keeps the exact values.
    float shownValues[4];
    for (int i = 0; i < 4; ++i) {
        auto* label = withControlId(new QLabel, kTwoDRows[i].label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_[i] = label;
        auto* edit = withControlId(new QLineEdit, kTwoDRows[i].edit);
        edit->setAlignment(Qt::AlignRight);
        // Measured in the box's own font, so that a negative number with seven digits and two
        // decimals fits.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-0000000.00")));
        *edits[i] = edit;
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(edit, i + 1, 1);
        shownValues[i] = design_.*kTwoDRows[i].value;
        fields.add(kTwoDRows[i].key, edit, &shownValues[i], label);
    }
    grid->setColumnStretch(1, 1);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    fields.load();  // captions with their units, texts in display units
    for (int i = 0; i < 4; ++i)
        shown_[i] = (*edits[i])->text();
    // A stored chamber the list does not have (18 in^2) shows none and stays as it is.
    chamber_->setCurrentIndex(design_.chamberItem);
}

bool C2DBrakeDesigner::onOk()
{
    QLineEdit* edits[4] = {stroke_, slack_, radius_, drum_};
    // The boxes are read into this scratch array, so a failed check leaves design_ and work_ as
    // they were and the dialog stays open.
    float read[4] = {};
    DialogFields fields;
    for (int i : kTwoDCheckOrder)
        fields.add(kTwoDRows[i].key, edits[i], &read[i], labels_[i]);
    if (!fields.store())
        return false;
    // Display text may be rounded. If 6.4567 was shown as 6.46 and not touched, read[i] would be
    // 6.46, but the texts match and 6.4567 stays; typing 6.5 makes them differ and the read value
    // is taken.
    TwoDBrakeDesign design = design_;
    // A box still showing the text it was given keeps its exact value.
    for (int i = 0; i < 4; ++i)
        if (edits[i]->text().trimmed() != shown_[i].trimmed())
            design.*kTwoDRows[i].value = read[i];
    // This is -1 while the list still shows no chamber.
    design.chamberItem = chamber_->currentIndex();
    // The case temperature is asked from the host at this moment, not when the dialog opens.
    storeTwoDBrakeDesign(work_, brakeType_, design, host_.caseTemperature());
    return true;
}
