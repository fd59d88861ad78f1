/*
 * Lets the user pick a database vehicle and its layout, name it, store or delete it, or lay it out
 * with a wizard. The rules object holds the state: each choice goes to rules_ and showRules() then
 * redraws every list from it, so the widgets never decide anything themselves. OK checks the name
 * and takes the result into info_. A confirmed wizard fills both info_ and wizardResult_ and
 * closes the dialog by its own path. Save As and the wizard must tell the catalogue the current
 * selection before loading a vehicle from it.
 */
#include "editors/vehicle/dialogs/CVeInfoDlg.h"

#include "editors/vehicle/VehicleWizardRules.h"
#include "editors/vehicle/dialogs/CVeSaveAsDlg.h"
#include "editors/vehicle/dialogs/CVehWizardDlg.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/UserVehicleDatabase.h"
#include "model/VdbCatalog.h"
#include "model/VehicleNode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using List = VehicleInfoRules::List;

// Ties a list of the rules to its control id and caption. Each list the rules count needs a row in
// one of the two tables, because showRules() walks all of them and uses combos_ without a null
// test.
struct ListControl {
    List list;
    int id;
    const char* caption;
};
// The key lists on the left, the layout lists on the right, each in the order of the Tab key.
constexpr ListControl kKeyControls[] = {
    {List::Type, CVeInfoDlg::IDC_TYPE, "Vehicle Type :"}, {List::Make, CVeInfoDlg::IDC_MAKE, "Make :"},
    {List::Model, CVeInfoDlg::IDC_MODEL, "Model :"},      {List::Year, CVeInfoDlg::IDC_YEAR, "Year :"},
    {List::Style, CVeInfoDlg::IDC_STYLE, "Body Style :"}, {List::Database, CVeInfoDlg::IDC_DATABASE, "Database :"},
};
constexpr ListControl kLayoutControls[] = {
    {List::Axles, CVeInfoDlg::IDC_AXLES, "Number of Axles :"},
    {List::Driver, CVeInfoDlg::IDC_DRIVER, "Driver Location :"},
    {List::Engine, CVeInfoDlg::IDC_ENGINE, "Engine Location :"},
    {List::Drive, CVeInfoDlg::IDC_DRIVE, "Drive Axle(s) :"},
};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CVeInfoDlg::CVeInfoDlg(const VehicleInfoRules::Setup& setup, const QelManager* vehicles,
                       const VehicleNode* wizardVehicle, QWidget* parent)
    : CQelDialog(parent), rules_(setup), vehicles_(vehicles), wizardVehicle_(wizardVehicle), info_(setup.info)
{
    setWindowTitle(QStringLiteral("Vehicle Information"));
    auto* layout = new QVBoxLayout(this);
    // The window grows with the lists: a longer item chosen ("Generic Template") shows whole.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    std::vector<std::pair<QLabel*, QWidget*>> captions;

    auto* nameRow = new QFormLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Vehicle Name :"));
    name_ = withControlId(new QLineEdit, IDC_NAME);
    name_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    nameRow->addRow(nameLabel, name_);
    captions.emplace_back(nameLabel, name_);
    layout->addLayout(nameRow);

    auto* columns = new QHBoxLayout;
    // Builds one titled column of captioned combo boxes and returns its form, which lets the
    // Layout group take the command buttons as an extra row.
    auto makeGroup = [&](const char* title, const ListControl* controls, size_t count) {
        auto* group = new QGroupBox(QString::fromLatin1(title));
        auto* form = new QFormLayout(group);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (size_t i = 0; i < count; ++i) {
            auto* label = new QLabel(QString::fromLatin1(controls[i].caption));
            auto* combo = withControlId(new QComboBox, controls[i].id);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            combo->setMinimumContentsLength(12);
            form->addRow(label, combo);
            captions.emplace_back(label, combo);
            combos_[controls[i].list] = combo;
            const List list = controls[i].list;
            // activated is emitted for the user's choices only, not when showRules() sets an
            // index. The list is captured by value since the loop variables are gone by the time
            // the signal comes.
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, list](int index) { chosen(list, index); });
        }
        columns->addWidget(group, 1);
        return form;
    };
    makeGroup("Database Vehicle", kKeyControls, std::size(kKeyControls));
    QFormLayout* layoutForm = makeGroup("Layout", kLayoutControls, std::size(kLayoutControls));
    auto* commands = new QHBoxLayout;
    wizard_ = withControlId(new QPushButton(QStringLiteral("Wizard...")), IDC_WIZARD);
    saveAs_ = withControlId(new QPushButton(QStringLiteral("Save As...")), IDC_SAVE_AS);
    delete_ = withControlId(new QPushButton(QStringLiteral("Delete")), IDC_DELETE);
    for (QPushButton* button : {wizard_, saveAs_, delete_}) {
        // Enter then goes to the dialog's default button instead of starting one of these
        // commands.
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
    layoutForm->addRow(commands);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // Captions become their controls' buddies once every text of the window is there, so each
    // gets a mnemonic no button uses.
    for (const auto& [label, field] : captions)
        connectCaption(label, field);

    connect(saveAs_, &QPushButton::clicked, this, [this] { onSaveAs(); });
    connect(delete_, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(wizard_, &QPushButton::clicked, this, [this] { onWizard(); });
    // textEdited reports typing only, so the setText() in showRules() does not come back here.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { rules_.setName(text.toStdString()); });

    // The rules fill their lists first; showRules() only copies what they hold.
    rules_.start();
    showRules();
    name_->setFocus(Qt::OtherFocusReason);
}

CVeInfoDlg::~CVeInfoDlg() = default;

// Hands the vehicle over to the caller. It works once: afterwards wizardApplied() is false and a
// second call returns null.
std::unique_ptr<VehicleNode> CVeInfoDlg::takeWizardVehicle()
{
    return std::move(wizardResult_);
}

void CVeInfoDlg::showRules()
{
    // Refilling the combo boxes changes their current item; chosen() ignores whatever arrives
    // while this is set.
    showing_ = true;
    for (int l = 0; l < VehicleInfoRules::ListCount; ++l) {
        const ChoiceList& list = rules_.list(static_cast<List>(l));
        QComboBox* combo = combos_[l];
        combo->clear();
        for (const ChoiceList::Item& item : list.items)
            combo->addItem(qs(item.text), item.data);
        // A selected value of -1 leaves the combo box with no current item.
        combo->setCurrentIndex(list.selected);
        combo->setEnabled(list.enabled);
        // A list is never narrower than its longest item: the window's minimum follows it.
        combo->setMinimumWidth(combo->sizeHint().width());
    }
    // The text is set only when it differs, since setText() would move the cursor and clear the
    // undo history.
    if (name_->text().toStdString() != rules_.name())
        name_->setText(qs(rules_.name()));
    wizard_->setEnabled(rules_.wizardRuleHolds());
    delete_->setEnabled(rules_.deleteEnabled());
    showing_ = false;
}

void CVeInfoDlg::chosen(List list, int index)
{
    if (showing_)
        return;
    // The name goes to the rules before the choice because showRules() writes the rules' name back
    // into the box; a name they had not received would be overwritten.
    rules_.setName(name_->text().toStdString());
    rules_.choose(list, index);
    showRules();
}

// Checks the text now in the box against the case's vehicles. Both OK and the wizard start with
// it, so neither can finish with a refused name.
bool CVeInfoDlg::validateName()
{
    rules_.setName(name_->text().toStdString());
    const VehicleNameCheck check = rules_.checkName(vehicles_);
    if (check == VehicleNameCheck::Ok)
        return true;
    showMessageKey(vehicleNameMessageKey(check));
    name_->setFocus(Qt::OtherFocusReason);
    name_->selectAll();
    return false;
}

bool CVeInfoDlg::onOk()
{
    if (!validateName())
        return false;
    // Until here info_ is the setup's copy, so a refused name or Cancel leaves it unchanged.
    info_ = rules_.accept();
    return true;
}

void CVeInfoDlg::onSaveAs()
{
    rules_.setName(name_->text().toStdString());
    // Called before the catalogue is asked for a vehicle, since it also tells the catalogue the
    // selection; in the other order the load could return an earlier choice.
    const VeInfo key = rules_.keyForSaveAs();
    // Owns a vehicle loaded from the catalogue until the method ends, as the save dialog is given
    // the plain pointer. An edited vehicle of the case takes precedence and nothing is loaded.
    std::unique_ptr<VehicleNode> loaded;
    const VehicleNode* vehicle = wizardVehicle_;
    if (!vehicle) {
        if (VdbCatalog* catalog = theVdbCatalog())
            loaded = catalog->loadSelectedVehicle();
        vehicle = loaded.get();
    }
    if (!vehicle)
        return;
    const int32_t type = key.description.Type;
    const char* typeKey = vehicleTypeKey(type);
    CVeSaveAsDlg save(this);
    // A type without a language key is shown by its built-in name.
    save.setVehicle(*vehicle, type, typeKey ? languageText(typeKey) : std::string(vehicleTypeName(type)),
                    key.description);
    if (save.exec() != QDialog::Accepted)
        return;
    // A completed save may have added a vehicle, so the lists are filled again from the
    // catalogue's selection. A cancelled save returned above and leaves them alone.
    rules_.refillFromCatalogSelection();
    showRules();
}

void CVeInfoDlg::onDelete()
{
    if (showMessageKey("QuDeleteVehicle", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The key is made of type, make, model, year and style as the lists show them; the database
    // file chosen is not part of it.
    VeDescription key;
    key.Type = rules_.typeIndex();
    const std::string texts[] = {rules_.list(List::Make).selectedText(), rules_.list(List::Model).selectedText(),
                                 rules_.list(List::Year).selectedText(), rules_.list(List::Style).selectedText()};
    char* fields[] = {key.Make, key.Model, key.Year, key.Style};
    // Each text is cut to 30 bytes: a model of 34 plain letters keeps its first 30.
    for (size_t i = 0; i < 4; ++i)
        std::snprintf(fields[i], sizeof key.Make, "%.30s", texts[i].c_str());
    UserVehicleDatabase database;
    // Any result but Done leaves the dialog open with its lists as they were.
    if (deleteVehicleFromUserDatabase(key, database) == UserDatabaseChange::Done)
        reject();
}

void CVeInfoDlg::onWizard()
{
    if (!validateName())
        return;
    // The wizard needs a definite axle count, so with no item selected or a count below 1 the
    // button does nothing.
    const int32_t axles = rules_.chosenAxles();
    if (rules_.list(List::Axles).selected < 0 || axles < 1)
        return;
    // The wizard works on a copy: a cancelled wizard leaves the edited vehicle as it was.
    std::unique_ptr<VehicleNode> vehicle;
    // The edited vehicle is copied only while the selection is still the one it was loaded with.
    // After another choice the database vehicle is loaded instead, so the wizard starts from what
    // the lists show.
    if (wizardVehicle_ && !rules_.selectionChangedSinceLoad()) {
        vehicle = std::make_unique<VehicleNode>();
        vehicle->copyData(*wizardVehicle_);
    } else if (VdbCatalog* catalog = theVdbCatalog()) {
        rules_.keyForSaveAs();  // tells the catalogue the selection
        vehicle = catalog->loadSelectedVehicle();
    }
    if (!vehicle)
        return;
    // The identity comes from the rules, but the version text comes from the vehicle itself. The
    // chosen type is set on the copy before the wizard record is filled from it.
    VeInfo info = rules_.accept();
    std::snprintf(info.description.VerNum, sizeof info.description.VerNum, "%s", vehicle->info.description.VerNum);
    vehicle->info.description.Type = info.description.Type;
    // wizardFill() and wizardRebuild() must get the same gravity, or the weights shown would not
    // turn back into the same masses. The opener sets it with setGravity() before running the
    // dialog.
    VehWizardData record = wizardFill(*vehicle, axles, rules_.name(), gravity_);
    if (!runVehicleWizard(record, this))
        return;
    wizardRebuild(*vehicle, record, gravity_);
    // Both results are stored only after the wizard is confirmed. A cancelled one returned above,
    // drops the copy and leaves this dialog open.
    info_ = info;
    wizardResult_ = std::move(vehicle);
    // Ends as OK without OK's own steps: the wizard's vehicle is the result.
    QDialog::accept();
}
