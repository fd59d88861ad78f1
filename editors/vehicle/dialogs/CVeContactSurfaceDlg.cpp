/*
 * Edits a vehicle's contact surfaces one at a time, each with three corners, a location, a
 * material binding and a material; a small second dialog asks for the name of a new one. The
 * record lives in rules_ and the controls show its current surface. Before another surface is
 * shown by selection or Add, the fields are read, checked and handed to rules_, because
 * showSurface overwrites them. Corner values stay in display units throughout this code. Add and
 * Delete then refresh in the same order: list, fields, enabling.
 */
#include "editors/vehicle/dialogs/CVeContactSurfaceDlg.h"

#include "editors/vehicle/dialogs/CVeMaterialPropertiesDlg.h"
#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/DialogFields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CVehicleContactNameDlg::CVehicleContactNameDlg(QWidget* parent) : CQelDialog(parent)
{
    withControlId(this, IDD);
    setWindowTitle(QStringLiteral("New Contact surface"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Enter a name for the new surface : "));
    auto* edit = withControlId(new QLineEdit, IDC_NAME);
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    connectCaption(label, edit);
    row->addWidget(label);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    layout->addWidget(makeOkCancel());
    edit->setFocus();
}

// The text is returned as typed, blank or not; ContactSurfaceRules::add decides whether the name
// will do.
std::string CVehicleContactNameDlg::name() const
{
    return control<QLineEdit>(IDC_NAME)->text().toStdString();
}

// Looks up the three corner entries, sets up the rules over the record and builds the controls.
// With an entry missing the controls stay unfilled, since showing a corner dereferences its entry.
CVeContactSurfaceDlg::CVeContactSurfaceDlg(const VeContactSurfaces& record, const std::string& vehicleName,
                                           const BasisOffset& offset, StatusText status, QWidget* parent)
    : CQelDialog(parent), status_(std::move(status))
{
    withControlId(this, IDD);
    for (int c = 0; c < 3; ++c) {
        // Corner c uses key number c + 1, so the keys run from VehContactCoords1 to
        // VehContactCoords3.
        entries_[c] = vehicledlg::entryOrComplain("VehContactCoords" + std::to_string(c + 1));
        entriesMissing_ = entriesMissing_ || !entries_[c];
    }
    rules_ = std::make_unique<ContactSurfaceRules>(record, offset, entries_);
    setWindowTitle(vehicledlg::text("VehicleContactDataTitle") + QString::fromStdString(vehicleName));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* listLabel = new QLabel(QStringLiteral("Contact Surface : "));
    list_ = withControlId(new QComboBox, IDC_LIST);
    list_->setMinimumContentsLength(24);
    connectCaption(listLabel, list_);
    top->addWidget(listLabel, 0, 0, Qt::AlignRight);
    top->addWidget(list_, 0, 1, 1, 3);

    auto* locationLabel = new QLabel(QStringLiteral("Location : "));
    top->addWidget(locationLabel, 1, 0, Qt::AlignRight);
    // Location and binding need a group each: radio buttons under one parent are otherwise
    // exclusive among themselves, and choosing Face would clear Interior.
    auto* locations = new QButtonGroup(this);
    const char* locationKeys[2] = {"Interior", "Exterior"};
    for (int i = 0; i < 2; ++i) {
        // The ids are counted up from IDC_INTERIOR, so the two location ids must be consecutive.
        // The same goes for the three from IDC_VERTEX below.
        location_[i] = withControlId(new QRadioButton(vehicledlg::text(locationKeys[i])), IDC_INTERIOR + i);
        locations->addButton(location_[i]);
        top->addWidget(location_[i], 1, 1 + i);
    }
    auto* bindLabel = new QLabel(QStringLiteral("Bind Material To : "));
    top->addWidget(bindLabel, 2, 0, Qt::AlignRight);
    auto* binds = new QButtonGroup(this);
    // The order matters: showSurface checks the button whose index equals bindMode.
    const char* bindKeys[3] = {"Vertex", "Face", "Group"};
    for (int i = 0; i < 3; ++i) {
        bind_[i] = withControlId(new QRadioButton(vehicledlg::text(bindKeys[i])), IDC_VERTEX + i);
        binds->addButton(bind_[i]);
        top->addWidget(bind_[i], 2, 1 + i);
    }
    layout->addLayout(top);

    auto* cornersBox = new QGroupBox;
    auto* grid = new QGridLayout(cornersBox);
    const char* columns[3] = {"First", "Middle", "Third"};
    for (int c = 0; c < 3; ++c) {
        auto* head = new QLabel(QString::fromUtf8(columns[c]));
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, 1 + c);
    }
    for (int axis = 0; axis < 3; ++axis) {
        rowLabels_[axis] = withControlId(new QLabel, IDC_ROW_X + axis);
        rowLabels_[axis]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(rowLabels_[axis], 1 + axis, 0);
        for (int c = 0; c < 3; ++c) {
            // The first index is the corner (a column of the grid), the second the axis (a row).
            corners_[c][axis] = withControlId(new QLineEdit, cornerId(c, axis));
            corners_[c][axis]->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
            grid->addWidget(corners_[c][axis], 1 + axis, 1 + c);
            connect(corners_[c][axis], &QLineEdit::editingFinished, this, [this, c, axis] { reformatCorner(c, axis); });
        }
    }
    layout->addWidget(cornersBox);

    auto* materialRow = new QHBoxLayout;
    auto* materialLabel = withControlId(new QLabel(QStringLiteral("Material Name : ")), IDC_MATERIAL_LABEL);
    materialName_ = withControlId(new QLineEdit, IDC_MATERIAL_NAME);
    // The name is changed only through the material dialog.
    showAsReadOnly(materialName_);
    connectCaption(materialLabel, materialName_);
    materialButton_ = withControlId(new QPushButton(QStringLiteral("Material...")), IDC_MATERIAL);
    materialRow->addWidget(materialLabel);
    materialRow->addWidget(materialName_, 1);
    materialRow->addWidget(materialButton_);
    layout->addLayout(materialRow);

    auto* buttons = new QHBoxLayout;
    auto* add = withControlId(new QPushButton(QStringLiteral("Add")), IDC_ADD);
    deleteButton_ = withControlId(new QPushButton(QStringLiteral("Delete Surface")), IDC_DELETE);
    // Keeps Enter in a corner box from adding or deleting a surface, as Qt may make an
    // auto-default button the dialog's default.
    for (QPushButton* b : {add, deleteButton_, materialButton_})
        b->setAutoDefault(false);
    buttons->addWidget(add);
    buttons->addWidget(deleteButton_);
    buttons->addStretch(1);
    buttons->addWidget(makeOkCancel());
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { addSurface(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteSurface(); });
    connect(materialButton_, &QPushButton::clicked, this, [this] { editMaterial(); });
    // activated comes only when the user picks an entry, not from setCurrentIndex in the code.
    connect(list_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { selectionChanged(index); });

    if (entriesMissing_)
        return;
    fillList();
    showSurface();
    updateEnabling();
}

// Both status functions are optional: without a setter nothing happens, and without a getter
// status() gives an empty string.
void CVeContactSurfaceDlg::setStatus(const std::string& text)
{
    if (status_.set)
        status_.set(text);
}

std::string CVeContactSurfaceDlg::status() const
{
    return status_.get ? status_.get() : std::string();
}

// Rebuilds the list from the rules, so its indexes are those of the surfaces in the record. With
// no surfaces the index is -1 and the list shows nothing.
void CVeContactSurfaceDlg::fillList()
{
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (int i = 0; i < rules_->count(); ++i)
        list_->addItem(QString::fromStdString(rules_->name(i)));
    list_->setCurrentIndex(rules_->hasSurfaces() ? rules_->current() : -1);
}

// Writes the current surface into the controls and remembers each corner's text with its exact
// value, so that readFields can tell a typed corner from an untouched one.
void CVeContactSurfaceDlg::showSurface()
{
    const ContactSurfaceRules::Fields fields = rules_->fieldsOf(rules_->current());
    for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis) {
            // With no surfaces the corners show zero.
            shownValue_[c][axis] = rules_->hasSurfaces() ? fields.corner[c][axis] : 0.0f;
            shown_[c][axis] = vehicledlg::displayText(*entries_[c], shownValue_[c][axis]);
            corners_[c][axis]->setText(shown_[c][axis]);
        }
    materialName_->setText(QString::fromStdString(fields.materialName));
    location_[0]->setChecked(fields.location == ContactSurfaceRules::Interior);
    location_[1]->setChecked(fields.location == ContactSurfaceRules::Exterior);
    for (int i = 0; i < 3; ++i)
        bind_[i]->setChecked(fields.bindMode == i);
    // The row labels: the first corner's text and unit with the component names.
    const ResourceNode& first = *entries_[0];
    rowLabels_[0]->setText(QString::fromStdString(first.realName() + " (" + first.unitName().value_or("") + ")  -   " +
                                                  first.componentNames[0] + " : "));
    rowLabels_[1]->setText(QString::fromStdString(first.componentNames[1] + " : "));
    rowLabels_[2]->setText(QString::fromStdString(first.componentNames[2] + " : "));
}

// Add is left out on purpose of this list: with editing disabled it is still the way to a first
// surface. OK follows a rule of its own.
void CVeContactSurfaceDlg::updateEnabling()
{
    const bool editing = rules_->editingEnabled();
    for (auto& corner : corners_)
        for (QLineEdit* box : corner)
            box->setEnabled(editing);
    for (QWidget* w : {static_cast<QWidget*>(materialName_), static_cast<QWidget*>(list_),
                       static_cast<QWidget*>(materialButton_), static_cast<QWidget*>(deleteButton_)})
        w->setEnabled(editing);
    for (QRadioButton* r : location_)
        r->setEnabled(editing);
    for (QRadioButton* r : bind_)
        r->setEnabled(editing);
    // Control 1 is the OK button.
    if (QWidget* ok = control(1))
        ok->setEnabled(rules_->okEnabled());
}

// Puts typed text into the entry's display format. Text that is no number stays as it is, for
// readFields to refuse later. If the format has one decimal and the box showed 12.3 for 12.34,
// typing 12.30 turns back into 12.3, and readFields then takes it as untouched and keeps 12.34.
void CVeContactSurfaceDlg::reformatCorner(int corner, int axis)
{
    QLineEdit* box = corners_[corner][axis];
    double value = 0;
    if (box->text() == shown_[corner][axis] || !vehicledlg::parseNumber(box->text(), value))
        return;
    box->setText(vehicledlg::displayText(*entries_[corner], value));
}

// Collects the controls into fields and stops at the first corner that is no number, leaving
// fields partly filled; callers must not use it after false. Ranges are not checked here.
bool CVeContactSurfaceDlg::readFields(ContactSurfaceRules::Fields& fields)
{
    for (int c = 0; c < 3; ++c)
        for (int axis = 0; axis < 3; ++axis) {
            QLineEdit* box = corners_[c][axis];
            // An untouched box gives its exact value, not the rounded one on show, and is marked
            // as not typed.
            if (box->text() == shown_[c][axis]) {
                fields.corner[c][axis] = shownValue_[c][axis];
                fields.typed[c][axis] = false;
                continue;
            }
            double value = 0;
            if (!vehicledlg::readNumber(box, *entries_[c], value))
                return false;
            fields.corner[c][axis] = static_cast<float>(value);
            fields.typed[c][axis] = true;
        }
    // Interior and Vertex are what remains when no other button is checked.
    fields.location = location_[1]->isChecked() ? ContactSurfaceRules::Exterior : ContactSurfaceRules::Interior;
    fields.bindMode = bind_[2]->isChecked() ? ContactSurfaceRules::Group
                      : bind_[1]->isChecked() ? ContactSurfaceRules::Face
                                              : ContactSurfaceRules::Vertex;
    fields.materialName = materialName_->text().toStdString();
    return true;
}

bool CVeContactSurfaceDlg::checkRanges(const ContactSurfaceRules::Fields& fields)
{
    // Goes along the rows of the grid, so the first refused box is the first one met reading from
    // left to right and down. checkCoordRange returns true for a value it refuses.
    for (int axis = 0; axis < 3; ++axis)
        for (int c = 0; c < 3; ++c)
            if (checkCoordRange(fields.corner[c][axis], *entries_[c], axis)) {
                corners_[c][axis]->setFocus();
                corners_[c][axis]->selectAll();
                return false;
            }
    return true;
}

// Corners that coincide are refused first, with a message about the whole surface and no box
// singled out; the single values come after.
bool CVeContactSurfaceDlg::checkCorners(const ContactSurfaceRules::Fields& fields)
{
    if (!ContactSurfaceRules::cornersDistinct(fields)) {
        showMessageKey("ErBadCoorforSurface");
        return false;
    }
    return checkRanges(fields);
}

// The fields still hold the surface being left, so they are checked and passed to select together
// with the index of the one to show.
void CVeContactSurfaceDlg::selectionChanged(int index)
{
    ContactSurfaceRules::Fields fields;
    if (!readFields(fields) || !checkCorners(fields)) {
        // The list already shows the new entry when activated arrives, so a refusal has to put
        // back the one whose fields are still on show.
        const QSignalBlocker quiet(list_);
        list_->setCurrentIndex(rules_->current());
        return;
    }
    rules_->select(index, fields);
    showSurface();
}

void CVeContactSurfaceDlg::addSurface()
{
    // The surface on show has to be in order before a new one takes its place in the controls.
    // With no surfaces yet there is nothing to check, and the zero corners would be refused as not
    // distinct.
    if (rules_->hasSurfaces()) {
        ContactSurfaceRules::Fields fields;
        if (!readFields(fields) || !checkCorners(fields))
            return;
        rules_->prepareAdd(fields);
    }
    const std::string before = status();
    setStatus("New Contact Surface Dialog");
    CVehicleContactNameDlg names(this);
    const bool named = names.exec() == QDialog::Accepted;
    // Restored before the answer is looked at, so Cancel brings the old status text back too.
    setStatus(before);
    if (!named)
        return;
    // add returns the key of a message when it refuses the name, and an empty string when the
    // surface was added.
    const std::string refusal = rules_->add(names.name());
    if (!refusal.empty()) {
        showMessageKey(refusal);
        return;
    }
    fillList();
    showSurface();
    updateEnabling();
}

// The fields are not read or checked first: they belong to the surface that goes, so a bad corner
// does not stand in the way of deleting it.
void CVeContactSurfaceDlg::deleteSurface()
{
    if (!rules_->hasSurfaces()) {
        showMessageKey("ErNoSa2D");
        return;
    }
    if (showMessage(languageText("ErW2Del"), MsgButtons::OkCancel, MsgIcon::Question, "Vehicle Contact Surface") !=
        MsgAnswer::Ok)
        return;
    rules_->deleteCurrent();
    fillList();
    showSurface();
    updateEnabling();
}

// The material goes to the rules as soon as its dialog is accepted, apart from the other fields,
// which wait for a selection, Add or OK.
void CVeContactSurfaceDlg::editMaterial()
{
    if (!rules_->hasSurfaces()) {
        showMessageKey("ErNoCSA");
        return;
    }
    const int index = rules_->current();
    const std::string before = status();
    setStatus("Vehicle - Material Properties Dialog");
    CVeMaterialPropertiesDlg dialog(rules_->record().surfaces[index].material, list_->currentText().toStdString(),
                                    this);
    if (!dialog.entriesMissing() && dialog.exec() == QDialog::Accepted) {
        rules_->setMaterial(dialog.material(), dialog.nameText());
        // Only the name box is updated; calling showSurface here would wipe corners typed but not
        // yet handed over.
        materialName_->setText(QString::fromStdString(dialog.nameText()));
    }
    setStatus(before);
}

bool CVeContactSurfaceDlg::onOk()
{
    if (entriesMissing_)
        return false;
    ContactSurfaceRules::Fields fields;
    if (!readFields(fields))
        return false;
    // Without surfaces all three corners read as zero and would fail the check for distinct
    // corners, so an empty record skips it.
    if (rules_->hasSurfaces() && !checkCorners(fields))
        return false;
    // An empty string from accept means that the record was taken, and only then does OK succeed.
    return rules_->accept(fields).empty();
}
