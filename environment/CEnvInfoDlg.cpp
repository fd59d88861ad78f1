/*
 * Runs the environment dialog on a working copy of the environment's record. The constructor fills
 * the copy, with configuration defaults for a new environment, and builds the header fields and
 * five tab pages from it. On OK the header fields and then the pages go into the copy, which is
 * compared with the record and only then assigned to it; the defaults and the location database
 * follow. The addPage calls must keep the order of the Page enum, because pages are fetched by
 * index and cast to their class.
 */
#include "environment/CEnvInfoDlg.h"

#include "environment/CEnvSignalsDataPage.h"
#include "environment/EnvironmentDialogSupport.h"
#include "environment/EnvironmentRules.h"
#include "foundation/Configuration.h"
#include "foundation/widgets/ControlIds.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Cuts to 30 characters or to capacity - 1, whichever is smaller: 31 bytes keep 30 characters, 20
// bytes keep 19. Clearing first leaves a terminating null and no old bytes behind the text. The
// capacity must be at least 1.
void copyThirty(char* to, size_t capacity, const std::string& from)
{
    std::memset(to, 0, capacity);
    std::strncpy(to, from.c_str(), std::min<size_t>(30, capacity - 1));
}

std::string boxText(const CQelDialog* dialog, int id)
{
    return findControl<QLineEdit>(dialog, id)->text().toStdString();
}

}  // namespace

CEnvInfoDlg::CEnvInfoDlg(EnInfo& record, bool editExisting, const EnvironmentInfoServices& services, QWidget* parent)
    : CQelDialog(parent), record_(record), working_(record), editExisting_(editExisting), services_(services)
{
    withControlId(this, IDD);
    setWindowTitle(envdlg::text("EnvironInfoDlgTitle"));
    // Set before the pages are built, because the terrain and sky pages read the flag from
    // services_ in their constructors.
    services_.editExisting = editExisting;
    Configuration* configuration = theConfiguration();
    if (!editExisting && configuration)
        takeConfigurationDefaults(working_, *configuration);
    const int dateStyle = configuration ? configuration->getDateStyle() : 0;

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto row = [&](int labelId, int editId, const QString& caption, const std::string& value) {
        auto* label = withControlId(new QLabel(caption), labelId);
        auto* edit = withControlId(new QLineEdit(QString::fromStdString(value)), editId);
        connectCaption(label, edit);
        form->addRow(label, edit);
    };
    // The length is bounded by the field's size, so a field filled to its last byte without a null
    // is still read correctly.
    const auto stored = [](const char* text, size_t capacity) { return std::string(text, strnlen(text, capacity)); };
    row(IDC_NAME_LABEL, IDC_NAME, envdlg::text("EnvironName") + " :", stored(working_.name, sizeof working_.name));
    row(IDC_DATE_LABEL, IDC_DATE,
        envdlg::text("EnvironDate") + (dateStyle == 1 ? " (dd/mm/yy) :" : " (mm/dd/yy) :"),
        dateForDisplay(stored(working_.date, sizeof working_.date), dateStyle));
    row(IDC_TIME_LABEL, IDC_TIME, envdlg::text("EnvironTime") + " :", stored(working_.time, sizeof working_.time));
    layout->addLayout(form);

    tabs_ = withControlId(new QTabWidget, IDC_TABS);
    layout->addWidget(tabs_, 1);
    addPage(new CEnvInfoTerrainPage(working_, services_), "EnvironInfoTerrainPage");
    addPage(new CEnvInfoSkyPage(working_, services_), "EnvironInfoSkyPage");
    addPage(new CEnvInfoPhysicalPage(working_), "EnvironInfoPhysicalDataPage");
    addPage(new CEnvInfoLocationPage(working_, services_), "EnvironInfoLocationPage");
    addPage(new CEnvSignalsDataPage(working_), "EnvironInfoTrafficSignalPage");
    layout->addWidget(makeOkCancel());
    findControl<QLineEdit>(this, IDC_NAME)->setFocus();
}

void CEnvInfoDlg::addPage(CEnvInfoPage* page, const char* tabKey)
{
    pages_.push_back(page);
    tabs_->addTab(page, envdlg::text(tabKey));
}

bool CEnvInfoDlg::onOk()
{
    Configuration* configuration = theConfiguration();
    const int dateStyle = configuration ? configuration->getDateStyle() : 0;
    copyThirty(working_.name, sizeof working_.name, boxText(this, IDC_NAME));
    copyThirty(working_.date, sizeof working_.date, dateForStorage(boxText(this, IDC_DATE), dateStyle));
    copyThirty(working_.time, sizeof working_.time, boxText(this, IDC_TIME));
    // Every page in order; the first that fails keeps the dialog open on it and the environment
    // untouched.
    for (size_t i = 0; i < pages_.size(); ++i) {
        // The page comes to the front before it is checked, so a box that takes the focus on
        // failure is visible.
        tabs_->setCurrentIndex(static_cast<int>(i));
        if (!pages_[i]->validate(working_))
            return false;
    }
    // Must run before the assignment below: afterwards both records are equal and no change could
    // be found.
    detectEnvironmentChanges(working_, record_, terrainChanged, backgroundChanged);
    record_ = working_;
    copyPhysicalToCalculation(record_);
    if (configuration)
        storeConfigurationDefaults(record_, !editExisting_, *configuration);
    // Done last, because the signals page is checked after the location page and can still refuse;
    // validate therefore only prepares the entry.
    static_cast<CEnvInfoLocationPage*>(pages_[LocationPage])->commitDatabase();
    return true;
}

void CEnvInfoDlg::reject()
{
    // The sky colour previewed in the view goes back to what the view showed before.
    auto* sky = static_cast<CEnvInfoSkyPage*>(pages_[SkyPage]);
    sky->hideColorEditor();
    if (sky->colourPreviewed() && services_.setViewerBackground)
        services_.setViewerBackground(services_.viewerBackground);
    CQelDialog::reject();
}
