/*
 * Shows a vehicle's weight, mass, inertias and XZ product in a Total and a Sprung column, and
 * turns edits in either column into values for both. The constructor builds the boxes and marks
 * edits as they are typed; apply() reads the marked boxes, hands them to rules_ and writes the
 * results back. The rules hold the working values, and the caller's record is assigned only at the
 * end of onOk(), which runs apply() first and then checks ranges. The updating_ flag keeps the
 * dialog's own writes from counting as edits. All values pass between the user's units and program
 * units through the four resource entries.
 */
#include "editors/vehicle/dialogs/CVeInertiaDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Both tables are indexed by axis: 0 roll, 1 pitch, 2 yaw. The same index selects the rules'
// inertia and the entry's component name, so the order must stay the same in all of them; axis 2
// leads to IDC_TOTAL_YAW here and IDC_SPRUNG_YAW below.
constexpr int kTotalInertia[3] = {CVeInertiaDlg::IDC_TOTAL_ROLL, CVeInertiaDlg::IDC_TOTAL_PITCH,
                                  CVeInertiaDlg::IDC_TOTAL_YAW};
constexpr int kSprungInertia[3] = {CVeInertiaDlg::IDC_SPRUNG_ROLL, CVeInertiaDlg::IDC_SPRUNG_PITCH,
                                   CVeInertiaDlg::IDC_SPRUNG_YAW};

}  // namespace

CVeInertiaDlg::CVeInertiaDlg(const VehicleNode& vehicle, VeInertialData& record, const BasisOffset& offset,
                             float gravity, const std::string& profilePath, QWidget* parent)
    : CQelDialog(parent), record_(record), profilePath_(profilePath)
{
    withControlId(this, IDD);
    // The weight entry's limits are set from the mass entry before either is used, because onOk()
    // tests the typed weight against them. Without loaded resources the step is skipped.
    if (theResources())
        theResources()->setWeightLimitsFromMass("VehWeight", "VehMass");
    weightEntry_ = vehicledlg::entryOrComplain("VehWeight");
    massEntry_ = vehicledlg::entryOrComplain("VehMass");
    inertiaEntry_ = vehicledlg::entryOrComplain("VehInertia");
    productEntry_ = vehicledlg::entryOrComplain("VehProdInertia");
    // One missing entry is enough to disable the dialog: the constructor stops before filling the
    // boxes and apply() returns false, so OK cannot end it either. The opener can ask
    // entriesMissing().
    entriesMissing_ = !weightEntry_ || !massEntry_ || !inertiaEntry_ || !productEntry_;
    setWindowTitle(vehicledlg::text("VehicleInertiaDataTitle") + QString::fromStdString(vehicle.getName()));
    // The rules must exist before the boxes are set up, since weightEditable() below decides
    // whether the weight boxes are read-only.
    rules_ = std::make_unique<InertiaDialogRules>(vehicle, record, offset, gravity);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* totalGroup = withControlId(new QGroupBox(QStringLiteral("Total")), IDC_TOTAL_GROUP);
    sprungGroup_ = withControlId(new QGroupBox(QStringLiteral("Sprung")), IDC_SPRUNG_GROUP);
    auto* totalGrid = new QGridLayout(totalGroup);
    auto* sprungGrid = new QGridLayout(sprungGroup_);
    // The three id arrays run in the same row order, so one index gives a row's caption and boxes.
    // Row 5, the product, has no Total box, which is why totals has five ids and the loop skips
    // that column for it.
    const int labels[6] = {IDC_WEIGHT_LABEL, IDC_MASS_LABEL, IDC_ROLL_LABEL, IDC_PITCH_LABEL, IDC_YAW_LABEL,
                           IDC_PRODUCT_LABEL};
    const int totals[5] = {IDC_TOTAL_WEIGHT, IDC_TOTAL_MASS, IDC_TOTAL_ROLL, IDC_TOTAL_PITCH, IDC_TOTAL_YAW};
    const int sprungs[6] = {IDC_SPRUNG_WEIGHT, IDC_SPRUNG_MASS, IDC_SPRUNG_ROLL, IDC_SPRUNG_PITCH, IDC_SPRUNG_YAW,
                            IDC_PRODUCT};
    QLabel* captions[6] = {};
    for (int row = 0; row < 6; ++row) {
        captions[row] = withControlId(new QLabel, labels[row]);
        totalGrid->addWidget(captions[row], row, 0, Qt::AlignRight);
        if (row < 5) {
            auto* total = withControlId(new QLineEdit, totals[row]);
            total->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
            totalGrid->addWidget(total, row, 1);
        }
        auto* sprung = withControlId(new QLineEdit, sprungs[row]);
        sprung->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
        sprungGrid->addWidget(sprung, row, 0);
    }
    columns->addWidget(totalGroup);
    columns->addWidget(sprungGroup_);
    layout->addLayout(columns);
    auto* options = new QHBoxLayout;
    autoUpdate_ = withControlId(new QCheckBox(vehicledlg::text("VehicleInertiaAutoUpdate")), IDC_AUTO_UPDATE);
    view_ = withControlId(new QPushButton, IDC_VIEW);
    view_->setAutoDefault(false);
    options->addWidget(autoUpdate_);
    options->addStretch(1);
    options->addWidget(view_);
    layout->addLayout(options);
    auto* buttons = new QHBoxLayout;
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("Apply")), IDC_APPLY);
    applyButton->setAutoDefault(false);
    buttons->addWidget(applyButton);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    layout->addLayout(buttons);
    // The captions name the Total boxes; the Sprung column stands beside them.
    for (int row = 0; row < 5; ++row)
        connectCaption(captions[row], box(totals[row]));
    connectCaption(captions[5], box(IDC_PRODUCT));
    productCaption_ = captions[5];

    // Masses are never typed: they change only when showWeights() writes what the rules derived
    // from a weight.
    for (QLineEdit* mass : {box(IDC_TOTAL_MASS), box(IDC_SPRUNG_MASS)})
        showAsReadOnly(mass);
    // Without gravity no weight gives a mass.
    if (!rules_->weightEditable())
        for (QLineEdit* weight : {box(IDC_TOTAL_WEIGHT), box(IDC_SPRUNG_WEIGHT)})
            showAsReadOnly(weight);
    // textChanged also fires when the program sets a text, so the handler ignores changes made
    // while updating_ is set. Without that test, showing a result would mark its box as edited and
    // the next Apply would read it back.
    auto track = [this](int id, std::function<void()> edited) {
        connect(box(id), &QLineEdit::textChanged, this, [this, edited] {
            if (!updating_)
                edited();
        });
    };
    // Weight has one mark and one column, so the box edited last wins. Typing a Total weight and
    // then a Sprung weight before Apply leaves weightColumn at Sprung, and only the Sprung text is
    // read. Each inertia axis below works the same way on its own.
    track(IDC_TOTAL_WEIGHT, [this] { edits_.weight = true; edits_.weightColumn = InertiaColumn::Total; });
    track(IDC_SPRUNG_WEIGHT, [this] { edits_.weight = true; edits_.weightColumn = InertiaColumn::Sprung; });
    for (int k = 0; k < 3; ++k) {
        track(kTotalInertia[k], [this, k] { edits_.inertia[k] = true; edits_.inertiaColumn[k] = InertiaColumn::Total; });
        track(kSprungInertia[k], [this, k] { edits_.inertia[k] = true; edits_.inertiaColumn[k] = InertiaColumn::Sprung; });
    }
    track(IDC_PRODUCT, [this] { productEdited_ = true; });
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(view_, &QPushButton::clicked, this, [this] { setBasic(!basic_); });
    // Everything below dereferences the entries. The signals are already connected, but apply()
    // tests the same flag before it touches an entry.
    if (entriesMissing_)
        return;

    captions[0]->setText(fieldCaption(*weightEntry_));
    captions[1]->setText(fieldCaption(*massEntry_));
    // Only the roll caption carries the quantity's name and unit; pitch and yaw stand under it
    // with just their component names. An entry without a unit gives empty brackets.
    const std::string unit = inertiaEntry_->unitName().value_or("");
    captions[2]->setText(QString::fromStdString(inertiaEntry_->text + " (" + unit + ") - " +
                                                inertiaEntry_->componentNames[0] + " :"));
    captions[3]->setText(QString::fromStdString(inertiaEntry_->componentNames[1] + " :"));
    captions[4]->setText(QString::fromStdString(inertiaEntry_->componentNames[2] + " :"));
    captions[5]->setText(QString::fromStdString(languageText("VehProdInertia") + " :"));
    showAll();
    const InertiaDialogChoices choices = readInertiaDialogChoices(profilePath_);
    autoUpdate_->setChecked(choices.autoUpdate);
    setBasic(choices.basicView);
}

CVeInertiaDlg::~CVeInertiaDlg() = default;

QLineEdit* CVeInertiaDlg::box(int id) const
{
    return control<QLineEdit>(id);
}

// Converts a program value to the user's units and writes it without marking the box as edited.
// Other writes to a tracked box should go through here for the same reason.
void CVeInertiaDlg::setBox(QLineEdit* target, const ResourceNode& entry, float programValue)
{
    updating_ = true;
    target->setText(vehicledlg::programText(entry, programValue));
    updating_ = false;
}

// Reads a box in program units without any message, unlike readNumber(). It serves the boxes the
// user may not have touched, where a complaint would be out of place.
float CVeInertiaDlg::typedValue(QLineEdit* source, const ResourceNode& entry) const
{
    // A text that is no number reads as 0.
    double display = 0;
    if (!vehicledlg::parseNumber(source->text(), display))
        display = 0;
    return entry.convert(static_cast<float>(display), 0);
}

void CVeInertiaDlg::showWeights()
{
    setBox(box(IDC_TOTAL_WEIGHT), *weightEntry_, rules_->weight(InertiaColumn::Total));
    setBox(box(IDC_TOTAL_MASS), *massEntry_, rules_->mass(InertiaColumn::Total));
    // While the rules do not know the sprung mass, the Sprung boxes keep the text they have.
    if (rules_->sprungMassKnown()) {
        setBox(box(IDC_SPRUNG_WEIGHT), *weightEntry_, rules_->weight(InertiaColumn::Sprung));
        setBox(box(IDC_SPRUNG_MASS), *massEntry_, rules_->mass(InertiaColumn::Sprung));
    }
}

// The Sprung inertia is shown in every case, the Total one only when the rules can give it for
// this axis; otherwise the Total box keeps its text.
void CVeInertiaDlg::showInertia(int axis)
{
    setBox(box(kSprungInertia[axis]), *inertiaEntry_, rules_->inertia(InertiaColumn::Sprung, axis));
    if (rules_->totalInertiaKnown(axis))
        setBox(box(kTotalInertia[axis]), *inertiaEntry_, rules_->inertia(InertiaColumn::Total, axis));
}

void CVeInertiaDlg::showAll()
{
    showWeights();
    for (int k = 0; k < 3; ++k)
        showInertia(k);
    setBox(box(IDC_PRODUCT), *productEntry_, rules_->product());
}

// Hides or shows the Sprung column. Hidden boxes keep their texts, and apply() and onOk() still
// read them. The button names the view it leads to, not the current one, and adjustSize() fits the
// window to what is left visible.
void CVeInertiaDlg::setBasic(bool basic)
{
    basic_ = basic;
    sprungGroup_->setVisible(!basic);
    // The product has a Sprung box only: its caption goes with it.
    productCaption_->setVisible(!basic);
    view_->setText(vehicledlg::text(basic ? "VehicleInertiaComplex" : "VehicleInertiaBasic"));
    adjustSize();
}

// Works in three stages: read every edited box, give all the values to the rules at once, then
// show the results and report a refusal. The order matters because a bad number must stop the
// method before the rules have changed.
bool CVeInertiaDlg::apply()
{
    if (entriesMissing_)
        return false;
    // Every box edited since the last Apply must hold a number: one that does not is said, with
    // the focus on it, and nothing is applied.
    const auto readEdited = [](QLineEdit* source, const ResourceNode& entry, float& programValue) {
        double display = 0;
        if (!vehicledlg::readNumber(source, entry, display))
            return false;
        programValue = entry.convert(static_cast<float>(display), 0);
        return true;
    };
    // The values are collected in a copy. When a box holds no number the method returns with
    // edits_ untouched, so the marks survive for the next try.
    InertiaDialogRules::Edits edits = edits_;
    QLineEdit* weightBox = box(edits.weightColumn == InertiaColumn::Total ? IDC_TOTAL_WEIGHT : IDC_SPRUNG_WEIGHT);
    if (edits.weight && !readEdited(weightBox, *weightEntry_, edits.weightValue))
        return false;
    QLineEdit* inertiaBoxes[3] = {};
    for (int k = 0; k < 3; ++k) {
        inertiaBoxes[k] = box(edits.inertiaColumn[k] == InertiaColumn::Total ? kTotalInertia[k] : kSprungInertia[k]);
        if (edits.inertia[k] && !readEdited(inertiaBoxes[k], *inertiaEntry_, edits.inertiaValue[k]))
            return false;
        // The Total texts of all three axes go along, edited or not, so the rules know what the
        // user sees there.
        edits.shownTotals[k] = typedValue(box(kTotalInertia[k]), *inertiaEntry_);
    }
    // An unedited product keeps the rules' value, so its box is not parsed again and no digits are
    // lost to rounding.
    float product = rules_->product();
    if (productEdited_ && !readEdited(box(IDC_PRODUCT), *productEntry_, product))
        return false;
    edits.autoUpdate = autoUpdate_->isChecked();
    const InertiaDialogRules::Applied applied = rules_->apply(edits);
    if (applied.weightAccepted)
        showWeights();
    // An axis is rewritten when it was edited, or when the new weight scaled the inertias, but not
    // when it was refused. With only roll edited and nothing scaled, axis 0 alone is rewritten;
    // with applied.scaled set, all three are, less the refused ones.
    for (int k = 0; k < 3; ++k)
        if (!applied.inertiaRefused[k] && (edits.inertia[k] || applied.scaled))
            showInertia(k);
    // The product has no refusal, so it is stored even when the weight or an inertia is turned
    // down.
    if (productEdited_)
        rules_->setProduct(product);
    setBox(box(IDC_PRODUCT), *productEntry_, rules_->product());
    // A refused value stays in its box and stays edited: the next Apply or OK tries it again.
    InertiaDialogRules::Edits kept;
    kept.weight = applied.weightRefused;
    kept.weightColumn = edits.weightColumn;
    for (int k = 0; k < 3; ++k) {
        kept.inertia[k] = applied.inertiaRefused[k];
        kept.inertiaColumn[k] = edits.inertiaColumn[k];
    }
    // The marks are replaced only after the boxes have been rewritten. The kept columns make the
    // next Apply read the same box that was refused.
    edits_ = kept;
    productEdited_ = false;
    // Returns false so that apply() can report and leave in one statement. Only the first refusal
    // is reported, weight before roll, pitch and yaw. If weight and yaw are both refused, the
    // message names the weight, and yaw stays marked for the next Apply.
    const auto refuse = [](const char* key, QLineEdit* source) {
        showMessageKey(key, MsgButtons::Ok, MsgIcon::Error);
        source->setFocus(Qt::OtherFocusReason);
        source->selectAll();
        return false;
    };
    // The weight typed leaves no sprung mass: the record keeps weight and mass together.
    if (applied.weightRefused)
        return refuse("ErVehWeightRefused", weightBox);
    for (int k = 0; k < 3; ++k)
        if (applied.inertiaRefused[k])
            return refuse("ErVehInertiaRefused", inertiaBoxes[k]);
    return true;
}

// Pending edits are applied first, so the checks below see the boxes as the rules left them. The
// checks compare the displayed numbers, in the user's units, with the entries' limits; a true
// result from a range check means the value was rejected.
bool CVeInertiaDlg::onOk()
{
    if (!apply())
        return false;
    double value = 0;
    if (!vehicledlg::readNumber(box(IDC_TOTAL_WEIGHT), *weightEntry_, value))
        return false;
    if (checkFieldRange(value, *weightEntry_)) {
        box(IDC_TOTAL_WEIGHT)->setFocus();
        return false;
    }
    // The sprung inertias are the ones tested because they are what the record stores. This holds
    // in the basic view too, where their boxes are hidden.
    for (int k = 0; k < 3; ++k) {
        if (!vehicledlg::readNumber(box(kSprungInertia[k]), *inertiaEntry_, value))
            return false;
        if (checkCoordRange(value, *inertiaEntry_, k)) {
            box(kTotalInertia[k])->setFocus();
            box(kTotalInertia[k])->selectAll();
            return false;
        }
    }
    if (!vehicledlg::readNumber(box(IDC_PRODUCT), *productEntry_, value))
        return false;
    if (checkFieldRange(value, *productEntry_)) {
        box(IDC_PRODUCT)->setFocus();
        return false;
    }
    // Past every check, the caller's record takes the rules' values. Leaving by Cancel never gets
    // here, so earlier Applies are dropped, and the view and check box are not saved either.
    record_ = rules_->record();
    writeInertiaDialogChoices(profilePath_, {basic_, autoUpdate_->isChecked()});
    return true;
}
