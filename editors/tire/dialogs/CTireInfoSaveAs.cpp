/*
 * Shows the tire's key in editable fields and, on OK, saves a copy of the tire under the key
 * entered. The size text is checked first, then the width and rim read from it are held against
 * their valid ranges, and only then is the database written. The result decides whether the dialog
 * is accepted, closed as cancelled or kept open for another try.
 */
#include "editors/tire/dialogs/CTireInfoSaveAs.h"

#include "editors/tire/TireRules.h"
#include "editors/tire/UserTireDatabase.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A second OK while the database is written (a message box's nested loop) does nothing.
bool tireSaveInProgress = false;

// 1 when the value (inches, as the designation gives it) lies outside the entry's valid range.
int checkInches(const char* key, float inches)
{
    // Without the entry there is no range to test, so the value passes.
    Resources* resources = theResources();
    const ResourceNode* entry = resources ? resources->findNode(key) : nullptr;
    return entry ? checkFieldRange(entry->convert(inches, 1), *entry) : 0;
}

}  // namespace

CTireInfoSaveAs::CTireInfoSaveAs(const VeTireInfo& tire, const std::string& categoryText,
                                 const std::string& manufacturer, const std::string& model, const std::string& size,
                                 const std::string& version, const std::string& saveName, QWidget* parent)
    : CQelDialog(parent), tire_(tire), saveName_(saveName)
{
    tire_.dual = tire.dual;
    tire_.tireSpacing = tire.tireSpacing;
    setWindowTitle(QStringLiteral("Tire Save As...."));
    QFormLayout* form = makeFormWithOkCancel();
    const struct {
        int id;
        const char* caption;
        const std::string& text;
    } rows[] = {
        {IDC_TYPE, "Type : ", categoryText},          {IDC_MANUFACTURER, "Manufacturer : ", manufacturer},
        {IDC_MODEL, "Model : ", model},               {IDC_SIZE, "Size : ", size},
        {IDC_VERSION, "Version Information : ", version},
    };
    for (const auto& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption));
        auto* edit = withControlId(new QLineEdit(QString::fromStdString(row.text)), row.id);
        // Setting the maximum length also cuts text already in the field, so a longer value starts
        // with its first 30 characters.
        edit->setMaxLength(30);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 32);
        form->addRow(label, edit);
        connectCaption(label, edit);
    }
    showAsReadOnly(control<QLineEdit>(IDC_TYPE));
    control(IDC_MANUFACTURER)->setFocus();
}

bool CTireInfoSaveAs::onOk()
{
    if (tireSaveInProgress)
        return false;
    TireSaveKey key;
    // The category comes from the tire because the type field holds only its display text and is
    // read-only.
    key.category = tire_.description.category;
    key.manufacturer = control<QLineEdit>(IDC_MANUFACTURER)->text().toStdString();
    key.model = control<QLineEdit>(IDC_MODEL)->text().toStdString();
    key.size = control<QLineEdit>(IDC_SIZE)->text().toStdString();
    key.name = saveName_;
    auto* size = control<QLineEdit>(IDC_SIZE);
    float width = 0, rim = 0;
    // Besides its code, where 0 means accepted, the check gives the width and rim used in the
    // range tests below.
    const int32_t code = checkTireSaveSize(key, width, rim);
    if (code != 0) {
        showMessage(tireSizeMessage(code), MsgButtons::Ok, MsgIcon::Error);
        size->setFocus();
        return false;
    }
    // The rim is tested only when the width has passed.
    if (checkInches("TireWidthRange", width) || checkInches("TireRadiusRange", rim)) {
        size->setFocus();
        return false;
    }
    const VeTireInfo saved = tireToSave(tire_, key, width);
    // Set just before the step that can open a question box and cleared right after it, ahead of
    // both returns; left set, it would block every later save.
    tireSaveInProgress = true;
    UserTireDatabase database;
    const UserDatabaseChange result = saveTireToUserDatabase(
        saved, [] { return showMessageKey("ErDupVal", MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok; },
        database);
    tireSaveInProgress = false;
    // Declining to replace an existing tire closes the dialog. The false keeps OK from also
    // accepting it, so the caller does not refresh its lists.
    if (result == UserDatabaseChange::Cancelled) {
        reject();
        return false;
    }
    return result == UserDatabaseChange::Done;
}
