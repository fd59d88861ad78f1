/*
 * Collects the key under which a vehicle is stored in the user database and runs the save.
 * setVehicle must come before OK, as it supplies the vehicle and the type and fills the boxes.
 * onOk builds a new key from the edited texts and lets the outcome of the save decide whether the
 * dialog closes as accepted, closes as cancelled or stays open.
 */
#include "editors/vehicle/dialogs/CVeSaveAsDlg.h"

#include "foundation/MessageBox.h"
#include "model/UserVehicleDatabase.h"
#include "model/VehicleNode.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace {

struct KeyBox {
    int id;
    const char* caption;
};
// The order is shared with the texts in setVehicle and, after the type, with the fields in onOk; a
// box moved here must move there too.
constexpr KeyBox kBoxes[] = {
    {CVeSaveAsDlg::IDC_TYPE, "Vehicle Type : "},           {CVeSaveAsDlg::IDC_MAKE, "Make : "},
    {CVeSaveAsDlg::IDC_MODEL, "Model : "},                 {CVeSaveAsDlg::IDC_YEAR, "Year : "},
    {CVeSaveAsDlg::IDC_STYLE, "Body Style : "},            {CVeSaveAsDlg::IDC_VERSION, "Version Information : "},
    {CVeSaveAsDlg::IDC_GEOMETRY, "Geometry File Name : "},
};

// A save runs at most once at a time in the program.
bool g_saveInProgress = false;

// Key fields are fixed arrays that may be full without a terminating zero, so reading stops at the
// array size.
std::string boundedText(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

}  // namespace

CVeSaveAsDlg::CVeSaveAsDlg(QWidget* parent) : CQelDialog(parent)
{
    setWindowTitle(QStringLiteral("Save As New Vehicle"));
    QFormLayout* form = makeFormWithOkCancel();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        auto* label = new QLabel(QString::fromLatin1(kBoxes[i].caption));
        edits_[i] = withControlId(new QLineEdit, kBoxes[i].id);
        edits_[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
        form->addRow(label, edits_[i]);
        connectCaption(label, edits_[i]);
    }
    // The type is shown for information only: onOk takes it from type_, never from this box, so
    // typing starts at Make.
    showAsReadOnly(edits_[0]);
    edits_[1]->setFocus(Qt::OtherFocusReason);
}

// Only the address of the vehicle is kept, so it must live until the dialog has finished.
void CVeSaveAsDlg::setVehicle(const VehicleNode& vehicle, int32_t type, const std::string& typeText,
                              const VeDescription& key)
{
    vehicle_ = &vehicle;
    type_ = type;
    const std::string texts[] = {typeText,
                                 boundedText(key.Make, sizeof key.Make),
                                 boundedText(key.Model, sizeof key.Model),
                                 boundedText(key.Year, sizeof key.Year),
                                 boundedText(key.Style, sizeof key.Style),
                                 boundedText(key.VerNum, sizeof key.VerNum),
                                 boundedText(key.ImageFilename, sizeof key.ImageFilename)};
    for (size_t i = 0; i < std::size(texts); ++i)
        edits_[i]->setText(QString::fromStdString(texts[i]));
}

bool CVeSaveAsDlg::onOk()
{
    // Refuses OK before setVehicle has run, and while a save is under way: the overwrite question
    // runs its own event loop, in which another OK could arrive.
    if (g_saveInProgress || !vehicle_)
        return false;
    VeDescription key;
    key.Type = type_;
    char* fields[] = {key.Make, key.Model, key.Year, key.Style, key.VerNum, key.ImageFilename};
    // Box 0 holds the type, hence the offset: edits_[1] goes to Make and edits_[6] to
    // ImageFilename. At most 30 bytes of each text are kept.
    for (size_t i = 0; i < std::size(fields); ++i)
        std::snprintf(fields[i], sizeof key.Make, "%.30s", edits_[i + 1]->text().toStdString().c_str());

    g_saveInProgress = true;
    UserVehicleDatabase database;
    const UserDatabaseChange change = saveVehicleToUserDatabase(
        *vehicle_, key,
        [] { return showMessage(kOverwriteQuestion, MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok; },
        database);
    g_saveInProgress = false;
    // Cancel at the overwrite question closes the dialog here, and the false returned below keeps
    // it from being accepted as well. Any other outcome but Done leaves it open for another try.
    if (change == UserDatabaseChange::Cancelled)
        reject();
    return change == UserDatabaseChange::Done;
}
