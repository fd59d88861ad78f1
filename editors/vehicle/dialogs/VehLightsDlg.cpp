/*
 * Moves one light at a time between the boxes and the working copy held by rules_. Changing the
 * list row, pressing Test and pressing OK share the same steps: readFields, checkFields, then
 * storeLight for shownIndex_, the light whose values the boxes hold. showLight goes the other way
 * and remembers the number and text it put in each box, so that readFields can tell a typed box
 * from an untouched one. A new type goes to rules_ at once, while a picked colour waits in colour_
 * until the next store.
 */
#include "editors/vehicle/dialogs/VehLightsDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ColourEditor.h"
#include "foundation/widgets/DialogFields.h"
#include "kits/runtime/GlobalFieldLinks.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Each row gives the ids of the edit, the slider and the label, in that order. The row number is
// the value index that Fields::value, shown_ and the captions also use, so rows cannot be
// reordered alone: edit(2) finds control 4267, whose slider is 4266 and label 4264.
const VehLightsDlg::Row VehLightsDlg::kRows[VehicleLightRules::ValueCount] = {
    {4256, 4258, 4253}, {4262, 4259, 4254}, {4267, 4266, 4264}, {4263, 4260, 4255}, {4265, 4261, 4257},
};

namespace {

using V = VehicleLightRules;

// The entry of each value (azimuth and zenith share the direction entry) and its component.
constexpr int kLightEntryOf[V::ValueCount] = {0, 1, 1, 2, 3};
// -1 marks a value that is checked against its whole entry; 0 and 1 pick a component of the
// direction entry. Value 2, for example, has entry 1 and component 1, so checkFields calls
// checkCoordRange with component 1.
constexpr int kLightComponentOf[V::ValueCount] = {-1, 0, 1, -1, -1};

}  // namespace

void VehLightsDlg::setLightTest(bool on)
{
    // With no such global field there is nothing to switch, and the call has no effect.
    if (SoSFInt32* field = globalIntField("vehicleModeTestingLights"))
        field->setValue(on ? 1 : 0);
}

// All controls are made and connected before the language entries are used. When an entry is
// missing the dialog stays without captions and lights, so the caller has to ask entriesMissing()
// before running it.
VehLightsDlg::VehLightsDlg(const VeLightList& lights, const std::string& vehicleName,
                           std::function<void(VeLightList&)> colourLights, QWidget* parent)
    : CQelDialog(parent), vehicleLights_(lights), colourLights_(std::move(colourLights))
{
    withControlId(this, IDD);
    vehicleLights_.ownerId = lights.ownerId;
    setWindowTitle(vehicledlg::text("VehLightTitle") + QLatin1Char(' ') + QString::fromStdString(vehicleName));
    const char* keys[4] = {"VehLightIntensity", "VehLightDirection", "VehLightConeAngle", "VehLightDropoff"};
    for (int i = 0; i < 4; ++i) {
        // The lookup stands outside the || below, so the loop goes on after a failure and each
        // missing entry gets its own message.
        entries_[i] = vehicledlg::entryOrComplain(keys[i]);
        entriesMissing_ = entriesMissing_ || !entries_[i];
    }
    // Sets up the azimuth and zenith sliders in showLight; their boxes keep the format and range
    // of the direction entry.
    directionSlider_ = vehicledlg::entryOrComplain("VehLightDirSlider");
    entriesMissing_ = entriesMissing_ || !directionSlider_;
    rules_ = std::make_unique<VehicleLightRules>(lights, entries_);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = withControlId(new QLabel(vehicledlg::text("VehicleLightIDListLbl")), 4249);
    list_ = withControlId(new QListWidget, IDC_LIST);
    list_->setMinimumWidth(fontMetrics().averageCharWidth() * 22);
    connectCaption(listLabel, list_);
    left->addWidget(listLabel);
    left->addWidget(list_, 1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* top = new QGridLayout;
    auto* nameLabel = withControlId(new QLabel(vehicledlg::text("VehicleLightNameLbl")), 4252);
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    connectCaption(nameLabel, name);
    auto* typeLabel = withControlId(new QLabel(vehicledlg::text("VehicleLightTypeLbl")), 4250);
    type_ = withControlId(new QComboBox, IDC_TYPE);
    for (const char* key : V::kTypeKeys)
        type_->addItem(vehicledlg::text(key));
    connectCaption(typeLabel, type_);
    top->addWidget(nameLabel, 0, 0, Qt::AlignRight);
    top->addWidget(name, 0, 1, 1, 2);
    top->addWidget(typeLabel, 1, 0, Qt::AlignRight);
    top->addWidget(type_, 1, 1, 1, 2);
    auto* colour = withControlId(new QPushButton(vehicledlg::text("VehLightColorBtn")), IDC_COLOR);
    // An auto-default button in a QDialog can take the Enter key; without this, Enter could open
    // the colour editor.
    colour->setAutoDefault(false);
    swatch_ = withControlId(new QLineEdit, IDC_SWATCH);
    swatch_->setReadOnly(true);
    swatch_->setEnabled(false);
    swatch_->setAutoFillBackground(true);
    top->addWidget(colour, 2, 1);
    top->addWidget(swatch_, 2, 2);
    right->addLayout(top);

    auto* group = withControlId(new QGroupBox(vehicledlg::text("VehLightGroup")), 4269);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    for (int v = 0; v < V::ValueCount; ++v) {
        auto* label = withControlId(new QLabel, kRows[v].label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = withControlId(new CQelSlider, kRows[v].slider);
        slider->setOrientation(Qt::Horizontal);
        slider->setMinimumWidth(fontMetrics().averageCharWidth() * 20);
        auto* box = withControlId(new QLineEdit, kRows[v].edit);
        box->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
        grid->addWidget(label, v, 0);
        grid->addWidget(slider, v, 1);
        grid->addWidget(box, v, 2);
    }
    right->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* testButton = withControlId(new QPushButton(vehicledlg::text("VehLightTestBtn")), IDC_TEST);
    testButton->setAutoDefault(false);
    buttons->addWidget(testButton);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    // activated comes only from a user's choice, so the setCurrentIndex in showLight does not
    // write a type back to rules_.
    connect(type_, QOverload<int>::of(&QComboBox::activated), this, [this](int type) { typeChanged(type); });
    connect(colour, &QPushButton::clicked, this, [this] { editColour(); });
    connect(testButton, &QPushButton::clicked, this, [this] { test(); });
    // Everything below dereferences the entries, so a null one must not get past this point.
    if (entriesMissing_)
        return;

    // Captions: intensity and drop-off without unit; the azimuth with the unit and its component.
    const ResourceNode& direction = *entries_[1];
    const QString captions[V::ValueCount] = {
        QString::fromStdString(entries_[0]->realName() + " :"),
        QString::fromStdString(direction.realName() + " (" + direction.unitName().value_or("") + ") - " +
                               direction.componentNames[0] + " :"),
        QString::fromStdString(direction.componentNames[1] + " :"),
        fieldCaption(*entries_[2]),
        QString::fromStdString(entries_[3]->realName() + " :"),
    };
    for (int v = 0; v < V::ValueCount; ++v) {
        auto* label = control<QLabel>(kRows[v].label);
        label->setText(captions[v]);
        connectCaption(label, edit(v));
        const ResourceNode& entry = *entries_[kLightEntryOf[v]];
        // Azimuth and zenith both take their scale and format from entry 1, through kLightEntryOf.
        control<CQelSlider>(kRows[v].slider)->attachEdit(edit(v), sliderScaleForField(entry), fieldFormat(entry));
    }
    for (const std::string& line : rules_->lines())
        list_->addItem(QString::fromStdString(line));
    // Selecting the row is what fills the boxes: the signal reaches selectionChanged, which finds
    // shownIndex_ at -1, stores nothing and calls showLight. With no row to select, the direction
    // controls are set for type 0 instead.
    const int first = rules_->firstShown();
    if (first >= 0)
        list_->setCurrentRow(first);
    else
        enableDirection(0);
}

// Switches the test off even when the dialog ends without OK or reject. The QPointer is null once
// the colour editor has been destroyed elsewhere, so it is not deleted twice.
VehLightsDlg::~VehLightsDlg()
{
    setLightTest(false);
    if (colourEditor_)
        delete colourEditor_.data();
}

QLineEdit* VehLightsDlg::edit(int value) const
{
    return control<QLineEdit>(kRows[value].edit);
}

// On false the fields are only partly filled and must not be stored. An empty type selection
// counts as type 0.
bool VehLightsDlg::readFields(VehicleLightRules::Fields& fields)
{
    fields.name = control<QLineEdit>(IDC_NAME)->text().toStdString();
    fields.type = type_->currentIndex() < 0 ? 0 : type_->currentIndex();
    for (int v = 0; v < V::ValueCount; ++v) {
        QLineEdit* box = edit(v);
        // An unchanged text gives back the number it was made from, not the rounded text. If
        // 0.1234 is shown as 0.12 and left alone, 0.1234 is returned with typed false; typing 0.13
        // returns 0.13 with typed true.
        if (box->text() == shown_[v]) {
            fields.value[v] = shownValue_[v];
            fields.typed[v] = false;
            continue;
        }
        double value = 0;
        if (!vehicledlg::readNumber(box, *entries_[kLightEntryOf[v]], value))
            return false;
        fields.value[v] = static_cast<float>(value);
        fields.typed[v] = true;
    }
    for (int k = 0; k < 3; ++k)
        fields.colour[k] = colour_[k];
    return true;
}

// The check functions return true for a refused value. Untouched values are checked too, so a
// light loaded with a value out of range also holds the list and OK until it is corrected.
bool VehLightsDlg::checkFields(const VehicleLightRules::Fields& fields)
{
    for (int v = 0; v < V::ValueCount; ++v) {
        const ResourceNode& entry = *entries_[kLightEntryOf[v]];
        const bool refused = kLightComponentOf[v] >= 0 ? checkCoordRange(fields.value[v], entry, kLightComponentOf[v])
                                                       : checkFieldRange(fields.value[v], entry);
        if (refused) {
            edit(v)->setFocus();
            edit(v)->selectAll();
            return false;
        }
    }
    return true;
}

void VehLightsDlg::showLight(int index)
{
    const VehicleLightRules::Fields fields = rules_->fieldsOf(index);
    control<QLineEdit>(IDC_NAME)->setText(QString::fromStdString(fields.name));
    // A type outside 0 to kTypeCount - 1 selects the first item, and readFields then reports 0 for
    // it.
    type_->setCurrentIndex(fields.type >= 0 && fields.type < V::kTypeCount ? fields.type : 0);
    for (int v = 0; v < V::ValueCount; ++v) {
        const ResourceNode& entry = *entries_[kLightEntryOf[v]];
        shownValue_[v] = fields.value[v];
        shown_[v] = vehicledlg::displayText(entry, fields.value[v]);
        edit(v)->setText(shown_[v]);
        setupFieldSlider(kLightComponentOf[v] >= 0 ? *directionSlider_ : entry, control<CQelSlider>(kRows[v].slider),
                         fields.value[v]);
    }
    for (int k = 0; k < 3; ++k)
        colour_[k] = fields.colour[k];
    showSwatch();
    enableDirection(fields.type);
}

// Going from row 0 to row 2 reads and checks the boxes, stores them to light 0, sets shownIndex_
// to 2 and shows light 2. If a box fails, the selection returns to row 0 and nothing is stored.
void VehLightsDlg::selectionChanged()
{
    const int next = list_->currentRow();
    if (next == shownIndex_)
        return;
    if (shownIndex_ >= 0) {
        VehicleLightRules::Fields fields;
        if (!readFields(fields) || !checkFields(fields)) {
            // The light shown keeps the list until its values pass.
            const QSignalBlocker quiet(list_);
            list_->setCurrentRow(shownIndex_);
            return;
        }
        // Must come before shownIndex_ changes, or the old light's values would be written to the
        // newly selected one.
        rules_->storeLight(shownIndex_, fields);
    }
    shownIndex_ = next;
    if (next >= 0)
        showLight(next);
}

void VehLightsDlg::typeChanged(int type)
{
    if (shownIndex_ >= 0)
        rules_->setType(shownIndex_, type);
    enableDirection(type);
}

void VehLightsDlg::enableDirection(int type)
{
    const bool aims = VehicleLightRules::aims(type);
    // Starts at Azimuth and so leaves intensity enabled for each type; this relies on the
    // direction, cone angle and drop-off values following it. Disabled boxes are still read and
    // checked.
    for (int v = V::Azimuth; v < V::ValueCount; ++v) {
        control<QLabel>(kRows[v].label)->setEnabled(aims);
        control<CQelSlider>(kRows[v].slider)->setEnabled(aims);
        edit(v)->setEnabled(aims);
    }
}

void VehLightsDlg::showSwatch()
{
    QPalette palette = swatch_->palette();
    // The conversion cuts off the fraction: 0.5 becomes 127 and 1.0 becomes 255. colour_ itself
    // keeps its full value.
    const QColor colour = QColor::fromRgb(int(colour_[0] * 255), int(colour_[1] * 255), int(colour_[2] * 255));
    // The swatch is a disabled edit and is painted from the Disabled group; setting just the
    // active colours would leave it unchanged.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    swatch_->setPalette(palette);
    swatch_->update();
}

void VehLightsDlg::editColour()
{
    // The editor is made on first use and then kept, so its signal is connected once.
    if (!colourEditor_) {
        colourEditor_ = makeColourEditor(nullptr, "LightColourEditor", "Color");
        connect(colourEditor_, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
            colour_[0] = float(colour.redF());
            colour_[1] = float(colour.greenF());
            colour_[2] = float(colour.blueF());
            showSwatch();
        });
    }
    {
        // Without the blocker, loading the colour would come back through currentColorChanged and
        // replace colour_ with the limited value, for example 1.2 with 1.0.
        const QSignalBlocker quiet(colourEditor_.data());
        colourEditor_->setCurrentColor(QColor::fromRgbF(qBound(0.0f, colour_[0], 1.0f), qBound(0.0f, colour_[1], 1.0f),
                                                        qBound(0.0f, colour_[2], 1.0f)));
    }
    colourEditor_->show();
    colourEditor_->raise();
}

void VehLightsDlg::test()
{
    // Each press flips the test, and the lights are coloured from the working copy on both
    // presses.
    testing_ = !testing_;
    setLightTest(testing_);
    if (shownIndex_ >= 0) {
        // A value that fails its check says so and is not stored; the others are.
        VehicleLightRules::Fields fields;
        if (readFields(fields) && checkFields(fields))
            rules_->storeLight(shownIndex_, fields);
    }
    if (colourLights_) {
        // The callback takes a list it may change, so it is given a local one.
        VeLightList tested = rules_->working();
        colourLights_(tested);
    }
}

void VehLightsDlg::endTest()
{
    testing_ = false;
    setLightTest(false);
    if (colourEditor_)
        colourEditor_->hide();
}

bool VehLightsDlg::onOk()
{
    // The test ends before the checks, so an OK that is refused leaves the dialog open with the
    // test off and the colour editor hidden.
    endTest();
    if (entriesMissing_)
        return false;
    if (shownIndex_ >= 0) {
        VehicleLightRules::Fields fields;
        if (!readFields(fields) || !checkFields(fields))
            return false;
        rules_->storeLight(shownIndex_, fields);
    }
    // vehicleLights_ is still the list from the constructor here; the edits so far are in rules_
    // alone.
    result_ = rules_->accepted(vehicleLights_);
    return true;
}

// QDialog also sends Escape and the window's close button here, so they undo the test colours just
// as Cancel does.
void VehLightsDlg::reject()
{
    endTest();
    // The view's lights go back to the vehicle's own colours (a test may have changed them).
    if (colourLights_)
        colourLights_(vehicleLights_);
    CQelDialog::reject();
}
