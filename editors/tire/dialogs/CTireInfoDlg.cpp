/*
 * Builds the dialog for one wheel's tire and runs it on a working copy. The choice object holds
 * what the five lists offer and have selected; a new selection is passed to the catalogue, the
 * tire is read back into the copy, and the lists are filled again. The data buttons each open a
 * sub-dialog on that copy and take its record back when it is accepted. Saving and deleting work
 * on the user's database and not on the wheel. Only onOk writes to the vehicle, after its checks
 * have passed, and it then rebuilds the kit if there is one.
 */
#include "editors/tire/dialogs/CTireInfoDlg.h"

#include "editors/tire/TireRules.h"
#include "editors/tire/UserTireDatabase.h"
#include "editors/tire/dialogs/CFyVsSlipAngleDlg.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/CTireFrictionDataDlg.h"
#include "editors/tire/dialogs/CTireInfoSaveAs.h"
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"
#include "editors/tire/dialogs/TireHost.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/TableRecordCopy.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VdbCatalog.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstring>

namespace {

QString tireText(const std::string& text)
{
    return QString::fromStdString(text);
}

QString captionOf(const char* key)
{
    return tireText(languageText(key) + " :");
}

// One row per list drives the building, the filling and the lookup of the combo boxes; the row
// order is also their order on screen.
const struct {
    TireChoice::List list;
    int id;
    int labelId;
    const char* key;
} kTireLists[] = {
    {TireChoice::List::Type, CTireInfoDlg::IDC_TYPE, CTireInfoDlg::IDC_TYPE_LABEL, "TireType"},
    {TireChoice::List::Manufacturer, CTireInfoDlg::IDC_MANUFACTURER, CTireInfoDlg::IDC_MANUFACTURER_LABEL, "TireMfr"},
    {TireChoice::List::Model, CTireInfoDlg::IDC_MODEL, CTireInfoDlg::IDC_MODEL_LABEL, "TireModel"},
    {TireChoice::List::Size, CTireInfoDlg::IDC_SIZE, CTireInfoDlg::IDC_SIZE_LABEL, "TireSize"},
    {TireChoice::List::Database, CTireInfoDlg::IDC_DATABASE, CTireInfoDlg::IDC_DATABASE_LABEL, "TireSourceDB"},
};

// The status pane names a sub-dialog while it runs and gets its text back afterwards.
class StatusWhileOpen {
public:
    // The old text is read in the initializer list, before the body replaces it. The destructor
    // puts it back however the sub-dialog ends.
    StatusWhileOpen(TireHost& host, const std::string& text) : host_(host), previous_(host.statusText())
    {
        host_.setStatusText(text);
    }
    ~StatusWhileOpen() { host_.setStatusText(previous_); }
    // A copy would restore the text a second time, perhaps over a newer one.
    StatusWhileOpen(const StatusWhileOpen&) = delete;
    StatusWhileOpen& operator=(const StatusWhileOpen&) = delete;

private:
    TireHost& host_;
    std::string previous_;
};

}  // namespace

std::string CTireInfoDlg::unknownText()
{
    return languageText("Unknown");
}

// The widgets are built and connected first, then the lists are opened on the tire, and last the
// fields are filled. The slot is copied too, so the caller's wheel record is not touched.
CTireInfoDlg::CTireInfoDlg(TireHost& host, VehicleNode& vehicle, int axle, int side, const VeWheelInfo& slot,
                           QWidget* parent)
    : CQelDialog(parent), host_(host), vehicle_(vehicle), axle_(axle), side_(side), slot_(slot),
      tireCopy_(slot.tire), spacing_(slot.tireSpacing)
{
    setWindowTitle(tireText(tireInfoTitle(vehicle.getName(), axle, side)));
    tireCopy_.dual = slot.tire.dual;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* grid = new QGridLayout;
    auto* nameLabel = withControlId(new QLabel(captionOf("TireName")), IDC_NAME_LABEL);
    auto* name = withControlId(new QLineEdit, IDC_NAME);
    name->setMaxLength(49);
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 32);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1);
    connectCaption(nameLabel, name);
    int line = 1;
    for (const auto& l : kTireLists) {
        auto* label = withControlId(new QLabel(captionOf(l.key)), l.labelId);
        auto* combo = withControlId(new QComboBox, l.id);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(label, line, 0);
        grid->addWidget(combo, line, 1);
        connectCaption(label, combo);
        // The lambda outlives the loop, so it captures this copy. The activated signal comes only
        // from a user's choice, so setting the index in showLists does not lead back to
        // onListChosen.
        const TireChoice::List which = l.list;
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                [this, which](int index) { onListChosen(which, index); });
        ++line;
    }
    auto* duals = withControlId(new QCheckBox(tireText(languageText("TireDuals"))), IDC_DUALS);
    grid->addWidget(duals, line++, 1);
    // The spacing's caption: "Dual spacing(in) : ", its entry's text and unit.
    QString spacingCaption = QStringLiteral("Dual spacing : ");
    QString spacingText;
    // Without the language entry the spacing field starts empty and its caption shows no unit.
    if (Resources* resources = theResources())
        if (const ResourceNode* entry = resources->findNode("TireDualSpace")) {
            spacingCaption = tireText(entry->text + "(" + entry->unitName().value_or(std::string()) + ") : ");
            spacingText = fieldText(*entry, slot.tireSpacing).trimmed();
        }
    auto* spacingLabel = withControlId(new QLabel(spacingCaption), IDC_SPACING_LABEL);
    auto* spacing = withControlId(new QLineEdit(spacingText), IDC_SPACING);
    spacing->setAlignment(Qt::AlignRight);
    grid->addWidget(spacingLabel, line, 0);
    grid->addWidget(spacing, line++, 1);
    connectCaption(spacingLabel, spacing);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid, 1);

    auto* side_buttons = new QVBoxLayout;
    const struct {
        int id;
        const char* key;
    } dataButtons[] = {
        {IDC_PHYSICAL, "TirePhysicalDataButn"},  {IDC_FRICTION, "TireFrictionDataButn"},
        {IDC_FY_SLIP, "TireCalfaDataButn"},      {IDC_FY_CAMBER, "TireCgammaDataButn"},
        {IDC_ROLLOFF, "TireSlipRolloffDataButn"},
    };
    for (const auto& b : dataButtons) {
        auto* button = withControlId(new QPushButton(tireText(languageText(b.key))), b.id);
        // Push buttons in a dialog are auto-default, so without this the Enter key could press a
        // data button instead of the default one.
        button->setAutoDefault(false);
        side_buttons->addWidget(button);
    }
    side_buttons->addStretch(1);
    top->addLayout(side_buttons);
    layout->addLayout(top);

    auto* copyOther = withControlId(new QCheckBox(tireText(languageText("VehSuspCopyButn"))), IDC_COPY_OTHER_SIDE);
    auto* copyAxles = withControlId(new QCheckBox(tireText(languageText("VehSuspCopyAxlesButn"))), IDC_COPY_AXLES);
    layout->addWidget(copyOther);
    layout->addWidget(copyAxles);
    layout->addStretch(1);

    QDialogButtonBox* buttons = makeOkCancel();
    auto* saveAs = withControlId(new QPushButton(tireText(languageText("SaveAsButn"))), IDC_SAVE_AS);
    auto* remove = withControlId(new QPushButton(tireText(languageText("DeleteButn"))), IDC_DELETE);
    saveAs->setAutoDefault(false);
    remove->setAutoDefault(false);
    buttons->addButton(saveAs, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    connect(control<QPushButton>(IDC_PHYSICAL), &QPushButton::clicked, this, &CTireInfoDlg::onPhysicalData);
    connect(control<QPushButton>(IDC_FRICTION), &QPushButton::clicked, this, &CTireInfoDlg::onFriction);
    connect(control<QPushButton>(IDC_FY_SLIP), &QPushButton::clicked, this, &CTireInfoDlg::onFyVsSlipAngle);
    connect(control<QPushButton>(IDC_FY_CAMBER), &QPushButton::clicked, this, &CTireInfoDlg::onFyVsCamberAngle);
    connect(control<QPushButton>(IDC_ROLLOFF), &QPushButton::clicked, this, &CTireInfoDlg::onRollOff);
    connect(saveAs, &QPushButton::clicked, this, &CTireInfoDlg::onSaveAs);
    connect(remove, &QPushButton::clicked, this, &CTireInfoDlg::onDelete);
    connect(duals, &QCheckBox::toggled, this, &CTireInfoDlg::onDuals);

    VdbCatalog* catalog = theVdbCatalog();
    choice_.open(catalog, tireCopy_, unknownText());
    // The toggled signal is sent only when the state changes. For a single tire the box stays
    // unchecked and no signal comes, so onDuals is called directly to disable the spacing.
    duals->setChecked(slot.numTires == 2);
    onDuals();
    // The name may fill its array without a terminating zero, so its length is bounded by the
    // array's size.
    loadedName_ = std::string(tireCopy_.name, strnlen(tireCopy_.name, sizeof tireCopy_.name));
    name->setText(tireText(loadedName_));
    if (catalog)
        choice_.applySelection(*catalog);
    showLists();
    name->setFocus();
}

QComboBox* CTireInfoDlg::list(TireChoice::List which) const
{
    for (const auto& l : kTireLists)
        if (l.list == which)
            return control<QComboBox>(l.id);
    return nullptr;
}

// Fills all five lists again from choice_, because a choice in one can change what the others
// offer. The type list also stores each category number as item data, while the others hold text
// alone.
void CTireInfoDlg::showLists()
{
    for (const auto& l : kTireLists) {
        QComboBox* combo = control<QComboBox>(l.id);
        // Clearing and adding items changes the current index; the blocker keeps those steps from
        // being signalled as selections.
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (l.list == TireChoice::List::Type) {
            for (const TireTypeItem& item : choice_.types())
                combo->addItem(QString::fromStdString(tireCategoryText(item.category)), item.category);
        } else {
            for (const std::string& item : choice_.items(l.list))
                combo->addItem(tireText(item));
        }
        combo->setCurrentIndex(choice_.chosen(l.list));
    }
    // Whether the tire may be deleted depends on the selection, so the button is updated with the
    // lists.
    updateDeleteButton();
}

void CTireInfoDlg::updateDeleteButton()
{
    control(IDC_DELETE)->setEnabled(choice_.deleteAllowed());
}

// The choice is recorded first, even without a catalogue, and the lists are shown again in every
// case. In between, a new type, manufacturer, model or size loads another tire into the working
// copy, over data edited there before. A new source database loads nothing, so the copy keeps its
// edits.
void CTireInfoDlg::onListChosen(TireChoice::List which, int index)
{
    VdbCatalog* catalog = theVdbCatalog();
    choice_.choose(catalog, which, index);
    if (which != TireChoice::List::Database && catalog) {
        // A name the user typed is kept; an unchanged one follows the tire chosen.
        auto* name = control<QLineEdit>(IDC_NAME);
        // Example: the loaded name is "A" and the user types "B". Choosing another tire then keeps
        // "B", and loadedName_ stays "A"; if the field is set back to "A", the next choice
        // replaces it again.
        const bool nameUnchanged = name->text().toStdString() == loadedName_;
        // The catalogue must get the selection before the two reads below, which ask it for the
        // selected tire.
        choice_.applySelection(*catalog, folderPath(DP_DB));
        catalog->getSelectedTire(tireCopy_);
        tireCopy_.dual = catalog->selectedTire().dual;
        if (nameUnchanged) {
            const VeTireInfo& loaded = catalog->selectedTire();
            loadedName_ = std::string(loaded.name, strnlen(loaded.name, sizeof loaded.name));
            name->setText(tireText(loadedName_));
        }
    }
    showLists();
}

// Only the enabled state changes; the spacing text stays in the field, and onOk ignores it while
// the box is unchecked.
void CTireInfoDlg::onDuals()
{
    const bool dual = control<QCheckBox>(IDC_DUALS)->isChecked();
    control(IDC_SPACING_LABEL)->setEnabled(dual);
    control(IDC_SPACING)->setEnabled(dual);
}

void CTireInfoDlg::onPhysicalData()
{
    // The case's gravity is passed because the sub-dialog shows a weight where the record holds a
    // mass.
    CTirePhysicalDataDlg physical(tireCopy_, host_.gravity(), this);
    const StatusWhileOpen status(host_, "Tire Physical Data Dialog");
    if (physical.exec() == QDialog::Accepted)
        tireCopy_.physical = physical.record();
}

// Each table dialog edits its own copy of the tire's table; OK hands it back to the dialog's
// copy of the tire, which reaches the wheel only with this dialog's OK.
void CTireInfoDlg::onFriction()
{
    // A missing language key ends the action before the dialog is built, and the table stays as it
    // was.
    if (!languageKeysPresent(CTireFrictionDataDlg::languageKeys()))
        return;
    // Any nonzero mode of the host counts as three-dimensional.
    CTireFrictionDataDlg dlg(tireCopy_, host_.threeDMode() != 0, this);
    // Declared after the sub-dialog, this object is destroyed before it, so the status text is
    // back by the time the sub-dialog goes.
    const StatusWhileOpen status(host_, "Tire Friction Data Dialog");
    if (dlg.exec() == QDialog::Accepted)
        tireCopy_.friction = dlg.record();
}

void CTireInfoDlg::onFyVsSlipAngle()
{
    if (!languageKeysPresent(CFyVsSlipAngleDlg::languageKeys()))
        return;
    CFyVsSlipAngleDlg dlg(tireCopy_, host_.threeDMode() != 0, this);
    const StatusWhileOpen status(host_, "Fy Vs Slip Angle Dialog");
    if (dlg.exec() == QDialog::Accepted)
        tireCopy_.fyVsSlip = dlg.record();
}

void CTireInfoDlg::onFyVsCamberAngle()
{
    if (!languageKeysPresent(CFyVsCamberAngleDlg::languageKeys()))
        return;
    CFyVsCamberAngleDlg dlg(tireCopy_, host_.threeDMode() != 0, this);
    const StatusWhileOpen status(host_, "Fy Vs Inclination Angle Dialog");
    if (dlg.exec() == QDialog::Accepted)
        tireCopy_.fyVsCamber = dlg.record();
}

void CTireInfoDlg::onRollOff()
{
    if (!languageKeysPresent(CSlipVsRollOffDlg::languageKeys()))
        return;
    CSlipVsRollOffDlg dlg(tireCopy_.rollOff, tireCopy_, host_.threeDMode() != 0, this);
    const StatusWhileOpen status(host_, "Slip Vs Rolloff Dialog");
    if (dlg.exec() == QDialog::Accepted)
        tireCopy_.rollOff = dlg.record();
}

// Writes the key of the lists into the working copy's description and opens the save dialog on it.
// These writes stay in the copy even when the save is cancelled.
void CTireInfoDlg::onSaveAs()
{
    VdbCatalog* catalog = theVdbCatalog();
    if (catalog) {
        choice_.applySelection(*catalog, folderPath(DP_DB));
        VeTireInfo selected;
        catalog->getSelectedTire(selected);
        // The version text shown in the save dialog comes from the tire selected in the catalogue;
        // without a catalogue the copy's own text is used.
        std::memcpy(tireCopy_.description.spareText, selected.description.spareText,
                    sizeof tireCopy_.description.spareText);
    }
    const VeTireDescription key = choice_.key();
    VeTireDescription& d = tireCopy_.description;
    d.category = key.category;
    std::memcpy(d.manufacturer, key.manufacturer, sizeof d.manufacturer);
    std::memcpy(d.model, key.model, sizeof d.model);
    std::memcpy(d.sizeDesignation, key.sizeDesignation, sizeof d.sizeDesignation);
    // At most 30 characters of the database name are stored: a name of 35 loses its last five.
    std::snprintf(d.databaseName, sizeof d.databaseName, "%.30s", choice_.database().c_str());
    const std::string version(d.spareText, strnlen(d.spareText, sizeof d.spareText));
    const int32_t category = key.category;
    CTireInfoSaveAs saveAs(tireCopy_, tireCategoryText(category),
                           choice_.manufacturer(), choice_.model(), choice_.size(), version, loadedName_, this);
    const StatusWhileOpen status(host_, "Tire Save As Dialog");
    if (saveAs.exec() == QDialog::Accepted) {
        // An accepted save has changed the catalogue, so the choice is read from it again before
        // the lists are filled; otherwise they would still show the old content.
        choice_.refreshFromCatalogue(theVdbCatalog(), unknownText());
        showLists();
    }
}

// Deletes the tire selected in the lists, which need not match the name in the name field.
void CTireInfoDlg::onDelete()
{
    // The question names the tire that is removed: the key of the lists.
    const std::string keyText = choice_.manufacturer() + " " + choice_.model() + " " + choice_.size();
    if (showMessage(formatText(languageText("QuDeleteTire"), keyText), MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
        return;
    // Once the tire is deleted the dialog closes as if cancelled, so nothing is written to the
    // wheel. Any other result leaves the dialog open with its data unchanged.
    UserTireDatabase database;
    if (deleteTireFromUserDatabase(choice_.key(), database) == UserDatabaseChange::Done)
        reject();
}

// Works in two stages: the fields are gathered and checked, where a refusal returns false with the
// vehicle unchanged, and then everything is stored. A new check belongs before the first store.
bool CTireInfoDlg::onOk()
{
    TireInfoChoice chosen;
    auto* name = control<QLineEdit>(IDC_NAME);
    chosen.name = name->text().toStdString();
    chosen.key = choice_.key();
    // The database's file name: a folder before it would be cut off at 30 characters.
    chosen.database = choice_.database();
    chosen.dual = control<QCheckBox>(IDC_DUALS)->isChecked();
    chosen.copyToOtherSide = control<QCheckBox>(IDC_COPY_OTHER_SIDE)->isChecked();
    chosen.copyToOtherAxles = control<QCheckBox>(IDC_COPY_AXLES)->isChecked();
    // The spacing of dual tires is checked; a single tire keeps the spacing it had.
    float spacing = spacing_;
    // The value is stored into the local variable, so a later refusal leaves spacing_ as it was.
    // With a single tire the field is not read at all, and even an invalid text in it does not
    // stop OK.
    if (chosen.dual) {
        DialogFields field;
        field.add("TireDualSpace", control<QLineEdit>(IDC_SPACING), &spacing, control<QLabel>(IDC_SPACING_LABEL));
        if (!field.store())
            return false;
    }
    chosen.spacing = spacing;
    // Each refusal below puts the focus on the control to correct and returns before anything is
    // written.
    const TireInfoCheck check = checkTireInfo(chosen);
    if (check.refusal == TireInfoRefusal::BlankName) {
        showMessageKey("ErDupName", MsgButtons::Ok, MsgIcon::Error);
        name->setFocus();
        name->selectAll();
        return false;
    }
    if (check.refusal == TireInfoRefusal::SizeDesignation) {
        showMessage(tireSizeMessage(check.sizeCode), MsgButtons::Ok, MsgIcon::Error);
        control(IDC_SIZE)->setFocus();
        return false;
    }
    // A name another tire of the case has is said, and kept.
    if (tireNameTaken(host_.caseTires(), chosen.name))
        showMessageKey("ErDupName", MsgButtons::Ok, MsgIcon::Warning);

    // From here on nothing refuses, so the steps that change state start.
    if (VdbCatalog* catalog = theVdbCatalog())
        choice_.applySelection(*catalog);
    spacing_ = spacing;
    // The stored tire joins the data of the working copy with the name, key and other choices
    // gathered above. The slot is passed along because slot() gives it to the caller after OK.
    const VeTireInfo tire = chosenTire(tireCopy_, chosen);
    storeTireInfo(vehicle_, axle_, side_, slot_, tire, chosen);
    // Afterwards tireCopy() returns the same tire as was stored.
    tireCopy_ = tire;
    // The rebuild must follow the store, or the kit would be made from the old tire. A kit that
    // has not been built yet needs none.
    if (VehicleKit* kit = vehicle_.kit.built())
        kit->rebuild(0);
    return true;
}
