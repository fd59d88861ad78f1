/*
 * Lets the user pick an event and a format, then writes the format's variables for every vehicle
 * of the event. Choosing an event loads its time step into the interval field, and New and Edit
 * pass formatVariables_ through the variable selection and write it to a format file. List rows
 * carry an event id or a format path, which is looked up again when needed. onOk binds the chosen
 * format to each vehicle, asks for the output path and writes. The OK and Edit buttons follow the
 * two lists, so every change to a list sets them again.
 */
#include "results/windows/CExportVariablesDlg.h"

#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "results/ResultWindowKinds.h"
#include "results/VariableExport.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/QtText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

namespace {

// A configured folder wins; otherwise the path manager is asked, and if it throws, the home folder
// serves, so callers get a folder and no exception.
std::string folderOf(const std::string& configured, int folderId)
{
    if (!configured.empty())
        return configured;
    try {
        return thePathMgr().getPath(folderId);
    } catch (const std::exception&) {
        return QDir::homePath().toStdString();
    }
}

// Folders are kept with one closing slash: "/a/b" becomes "/a/b/", and "/a/b/" stays as it is. An
// empty name stays empty, since a lone slash would mean the root.
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The file name without folder and without every ".qxp".
std::string formatTitle(const std::string& path)
{
    QString name = QFileInfo(qtText(path)).fileName();
    // The case is ignored and each occurrence goes, so "Brake.QXP.qxp" gives "Brake".
    name.remove(QStringLiteral(".qxp"), Qt::CaseInsensitive);
    return name.toStdString();
}

// Compares the cleaned paths without regard to case, so "C:/Out/" and "c:/out" count as one
// folder. The callers use it to leave the configured folder alone when the user stayed in the one
// offered.
bool sameFolder(const std::string& a, const std::string& b)
{
    return QDir::cleanPath(qtText(a)).compare(QDir::cleanPath(qtText(b)), Qt::CaseInsensitive) == 0;
}

}  // namespace

CExportVariablesDlg::CExportVariablesDlg(CalcManager* events, const std::string& profilePath, QWidget* parent)
    : CQelDialog(parent), events_(events), profilePath_(profilePath)
{
    withControlId(this, IDD);
    setWindowTitle(qtText(languageText("ExportVariablesTitle")));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* eventsLabel = withControlId(new QLabel(qtText(languageText("EventSelectionList") + " :")), IDC_EVENTS_LABEL);
    eventList_ = withControlId(new QListWidget, IDC_EVENTS);
    eventsLabel->setBuddy(eventList_);
    auto* formatsLabel = withControlId(new QLabel(qtText(languageText("ExportFormats") + " :")), IDC_FORMATS_LABEL);
    formatList_ = withControlId(new QListWidget, IDC_FORMATS);
    formatsLabel->setBuddy(formatList_);
    const QFontMetrics metrics(font());
    eventList_->setMinimumWidth(metrics.averageCharWidth() * 30);
    formatList_->setMinimumWidth(metrics.averageCharWidth() * 30);
    eventList_->setMinimumHeight(metrics.height() * 8);
    grid->addWidget(eventsLabel, 0, 0);
    grid->addWidget(formatsLabel, 0, 1);
    grid->addWidget(eventList_, 1, 0);
    grid->addWidget(formatList_, 1, 1);
    auto* formatButtons = new QHBoxLayout;
    newButton_ = withControlId(new QPushButton(qtText(languageText("ExportNewBtn"))), IDC_NEW);
    editButton_ = withControlId(new QPushButton(qtText(languageText("EditBtn"))), IDC_EDIT);
    formatButtons->addStretch(1);
    formatButtons->addWidget(newButton_);
    formatButtons->addWidget(editButton_);
    grid->addLayout(formatButtons, 2, 1);
    layout->addLayout(grid, 1);

    auto* form = new QGridLayout;
    auto* intervalLabel = withControlId(new QLabel, IDC_INTERVAL_LABEL);
    intervalEdit_ = withControlId(new QLineEdit, IDC_INTERVAL);
    form->addWidget(intervalLabel, 0, 0);
    form->addWidget(intervalEdit_, 0, 1);
    auto* signLabel = withControlId(new QLabel(qtText(languageText("ExportCoordSysLbl") + " :")), IDC_SIGN_LABEL);
    sae_ = withControlId(new QRadioButton(qtText(languageText("ExportCoordSysSaeLbl"))), IDC_SAE);
    traditionalButton_ = withControlId(new QRadioButton(qtText(languageText("ExportCoordSysTradLbl"))), IDC_TRADITIONAL);
    auto* signs = new QHBoxLayout;
    signs->addWidget(sae_);
    signs->addWidget(traditionalButton_);
    signs->addStretch(1);
    form->addWidget(signLabel, 1, 0);
    form->addLayout(signs, 1, 1);
    layout->addLayout(form);
    QDialogButtonBox* buttons = makeOkCancel();
    layout->addWidget(buttons);
    // The OK button is made by makeOkCancel, so it can only be looked up after that call. The
    // lambdas below use ok_.
    ok_ = findControl<QPushButton>(this, kIdOk);

    // The signals are connected before the lists are filled. ready_ is still false then, so
    // onSelChangeEvents does nothing until the interval field is bound.
    connect(eventList_, &QListWidget::currentRowChanged, this, [this](int) { onSelChangeEvents(); });
    connect(formatList_, &QListWidget::currentRowChanged, this,
            [this](int row) { ok_->setEnabled(row >= 0 && chosenEvent()); });
    connect(newButton_, &QPushButton::clicked, this, [this] { onNewFormat(); });
    connect(editButton_, &QPushButton::clicked, this, [this] { onEditFormat(); });
    // Only sae_ is watched, because the two buttons exclude each other and a change of one shows
    // the state of both.
    connect(sae_, &QRadioButton::toggled, this, [this] { traditional_ = !sae_->isChecked(); });

    // The interval field takes its definition from this resource entry. Without it the dialog
    // stays open but unusable: the three buttons are disabled, both lists stay empty and ready_
    // stays false.
    Resources* table = theResources();
    ResourceNode* entry = nullptr;
    if (!table || table->findNode("ExportOutputInterval", entry) != 0 || !entry) {
        showMessage("Unable to find resource for \"ExportOutputInterval\"!", MsgButtons::Ok, MsgIcon::Error);
        ok_->setEnabled(false);
        newButton_->setEnabled(false);
        editButton_->setEnabled(false);
        return;
    }
    fields().add("ExportOutputInterval", intervalEdit_, &interval_, intervalLabel);
    // Only simulation events that have results are offered. A null event manager leaves the list
    // empty.
    for (int32_t i = 0; events_ && i < events_->count(); ++i) {
        CalcNode* event = events_->eventAt(i);
        if (!event || !event->hasResults || !isSimulationMethod(*event))
            continue;
        auto* item = new QListWidgetItem(qtText(event->getName()), eventList_);
        // The row keeps the event's id and no pointer; chosenEvent finds the event again on each
        // call.
        item->setData(Qt::UserRole, event->id());
    }
    ready_ = true;
    if (eventList_->count())
        eventList_->setCurrentRow(0);
    // Called directly as well, because with no events there is no row change to trigger it, and
    // the field and buttons must still be set.
    onSelChangeEvents();
    newButton_->setEnabled(eventList_->count() > 0);
    const Configuration* settings = theConfiguration();
    const bool traditional = settings && settings->exportOption != 0;
    (traditional ? traditionalButton_ : sae_)->setChecked(true);
    // Set by hand: if the other button gets the first check, sae_ was never checked, does not
    // toggle, and its handler does not run.
    traditional_ = traditional;
    fillFormatList();
    ok_->setText(qtText(languageText("ExportExportBtn")));
}

CExportVariablesDlg::~CExportVariablesDlg() = default;

// Read from the configuration on each call, so a folder chosen in a Save As dialog counts from the
// next call on.
std::string CExportVariablesDlg::formatFolder()
{
    const Configuration* settings = theConfiguration();
    return withSlash(folderOf(settings ? std::string(settings->exportFormatFolder) : std::string(), DP_EXPORTFORMATS));
}

std::string CExportVariablesDlg::outputFolder()
{
    const Configuration* settings = theConfiguration();
    return withSlash(folderOf(settings ? std::string(settings->exportOutputFolder) : std::string(), DP_EXPORTOUTPUT));
}

CalcNode* CExportVariablesDlg::chosenEvent() const
{
    QListWidgetItem* item = eventList_->currentItem();
    return item && events_ ? events_->findEvent(item->data(Qt::UserRole).toInt()) : nullptr;
}

// Replaces whatever interval was typed with the trajectory time step of the new event. interval_
// has to be set before fields().load(), as the edit field is bound to that variable. With no event
// chosen the interval keeps its value.
void CExportVariablesDlg::onSelChangeEvents()
{
    if (!ready_)
        return;
    if (CalcNode* event = chosenEvent())
        interval_ = event->getTrajectoryTimeStep();
    fields().load();
    ok_->setEnabled(formatList_->currentRow() >= 0 && chosenEvent());
    editButton_->setEnabled(formatList_->count() > 0 && chosenEvent());
}

// Rebuilds the list from the files in the format folder, sorted by name without regard to case.
// Entries that listFormat added from elsewhere, such as the scratch format, are not among them
// afterwards. The first format becomes current, and the buttons are set at the end because
// clearing and filling change the current row.
void CExportVariablesDlg::fillFormatList()
{
    formatList_->clear();
    const QDir folder(qtText(formatFolder()));
    const QStringList files = folder.entryList({QStringLiteral("*.qxp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        auto* item = new QListWidgetItem(qtText(formatTitle(file.toStdString())), formatList_);
        item->setData(Qt::UserRole, folder.filePath(file));
    }
    if (formatList_->count())
        formatList_->setCurrentRow(0);
    editButton_->setEnabled(formatList_->count() > 0 && chosenEvent());
    ok_->setEnabled(formatList_->currentRow() >= 0 && chosenEvent());
}

// The path identifies a format, not its title. A second unsaved format goes to the same scratch
// path, so its existing row is selected and no second "untitled" appears.
void CExportVariablesDlg::listFormat(const std::string& title, const std::string& path)
{
    int found = -1;
    for (int i = 0; i < formatList_->count(); ++i)
        if (formatList_->item(i)->data(Qt::UserRole).toString().toStdString() == path)
            found = i;
    if (found < 0) {
        auto* item = new QListWidgetItem(qtText(title), formatList_);
        item->setData(Qt::UserRole, qtText(path));
        found = formatList_->count() - 1;
    }
    formatList_->setCurrentRow(found);
    ok_->setEnabled(chosenEvent() != nullptr);
    editButton_->setEnabled(chosenEvent() != nullptr);
}

// Writes formatVariables_ as it stands. On failure the user is told the path and the reason here,
// so callers need no message of their own.
bool CExportVariablesDlg::saveFormat(const std::string& path)
{
    std::string error;
    if (varexport::writeFormatFile(path, formatVariables_, error))
        return true;
    showMessage(formatText(languageText("ErVarOutFileNotWritten"), path, error), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// Opens the variable selection on the chosen event, starting at its first vehicle, or at object 0
// if it has none. With preset the selection starts from formatVariables_. That list is replaced
// only on acceptance, so a cancelled selection leaves it unchanged.
bool CExportVariablesDlg::runSelection(bool preset)
{
    CalcNode* event = chosenEvent();
    if (!event)
        return false;
    CPlVariableSelectionDlg selection(CPlVariableSelectionDlg::Mode::Export, event, this);
    selection.profilePath = profilePath_;
    selection.currentObject = event->vehicleData.count() ? event->vehicleData.dataAt(0)->id() : 0;
    selection.currentGroup = 0;
    if (preset)
        selection.exportList = formatVariables_;
    if (selection.exec() != QDialog::Accepted)
        return false;
    formatVariables_ = selection.exportList;
    return true;
}

std::string CExportVariablesDlg::askSaveAs(const std::string& caption, const std::string& folder,
                                           const std::string& filter, const std::string& suffix)
{
    QFileDialog dialog(this, qtText(caption), qtText(folder), qtText(filter));
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog's own overwrite question is off because both callers ask with the
    // "WrMeFileExists" message; otherwise the user would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without an extension gets this one, so "front" becomes "front.qxp" before the
    // callers test whether the file exists.
    dialog.setDefaultSuffix(qtText(suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return dialog.selectedFiles().first().toStdString();
}

// The variables are chosen first and the place for them afterwards, so cancelling at any question
// writes no file. Answering No to saving does not discard the format: it goes to the scratch
// folder and can be used for an export.
void CExportVariablesDlg::onNewFormat()
{
    if (!runSelection(false))
        return;
    std::string path;
    bool replaced = false;
    if (showMessageKey("QuSaveExportFormat", MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes) {
        const std::string opened = formatFolder();
        path = askSaveAs(languageText("ExportFormatSaveAsTitle"), opened, "QEL Export Files(*.qxp)", "qxp");
        if (path.empty())
            return;
        const std::string folder = withSlash(QFileInfo(qtText(path)).absolutePath().toStdString());
        // The new folder is remembered before the overwrite question, so it stays configured even
        // if the user then declines.
        if (!sameFolder(folder, opened))
            if (Configuration* settings = theConfiguration())
                settings->setExportFormatFolder(folder);
        if (QFileInfo::exists(qtText(path))) {
            if (showMessageKey("WrMeFileExists", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
                return;
            replaced = true;
        }
        // The title of the scratch format is also allowed for a saved one, but only after a
        // further question.
        if (QString::compare(qtText(formatTitle(path)), QString::fromLatin1(kScratchTitle), Qt::CaseInsensitive) == 0 &&
            showMessageKey("ErUntitledFilename", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
    } else {
        // Kept for this dialog only, where no format of the user can be.
        if (!scratch_.isValid()) {
            showMessage(formatText(languageText("ErVarOutFileNotWritten"), std::string(kScratchTitle) + ".qxp",
                                   std::string("no temporary folder")),
                        MsgButtons::Ok, MsgIcon::Error);
            return;
        }
        path = scratch_.filePath(QStringLiteral("untitled.qxp")).toStdString();
    }
    if (!saveFormat(path))
        return;
    // An overwritten format may already be listed, so the list is read again from the folder and
    // the row with this path is selected. A new file only needs its row added.
    if (replaced) {
        fillFormatList();
        for (int i = 0; i < formatList_->count(); ++i)
            if (formatList_->item(i)->data(Qt::UserRole).toString().toStdString() == path)
                formatList_->setCurrentRow(i);
        return;
    }
    listFormat(formatTitle(path), path);
}

void CExportVariablesDlg::onEditFormat()
{
    QListWidgetItem* item = formatList_->currentItem();
    CalcNode* event = chosenEvent();
    if (!item || !event)
        return;
    const std::string path = item->data(Qt::UserRole).toString().toStdString();
    // New and Edit share this list, so it is emptied before the file is read into it.
    formatVariables_.removeAll();
    // The format is bound to the first vehicle for editing; an event without vehicles passes null.
    CaDataNode* first = event->vehicleData.count() ? event->vehicleData.dataAt(0) : nullptr;
    varexport::readFormatFile(path, formatVariables_, event, first);
    if (!runSelection(true))
        return;
    saveFormat(path);
}

// Each pass of the loop builds a new writer and asks for a path. Only a refused overwrite goes
// round again. A cancelled Save As and a failed write both return true, while a missing event or
// format returns false before anything is asked.
bool CExportVariablesDlg::onOk()
{
    CalcNode* event = chosenEvent();
    QListWidgetItem* item = formatList_->currentItem();
    if (!event || !item)
        return false;
    const std::string formatPath = item->data(Qt::UserRole).toString().toStdString();
    for (;;) {
        // Every vehicle's columns, bound afresh: the variables the vehicle records.
        bool incomplete = false;
        varexport::OutputFileWriter writer;
        CBinFile probe;
        const bool readable = probe.open(formatPath, CBinFile::modeRead);
        for (int32_t i = 0; i < event->vehicleData.count(); ++i) {
            CaVeDataNode* vehicle = event->vehicleData.vehicleAt(i);
            varexport::VehicleColumns columns {vehicle->getName(), PlVariableList()};
            if (readable) {
                // Counting moves the read position, so each vehicle starts again at the beginning
                // of the file.
                probe.seek(0, CBinFile::begin);
                int32_t n = 0;
                try {
                    n = PlVariableList::skip(probe);
                } catch (const std::exception&) {
                    n = 0;
                }
                varexport::readFormatFile(formatPath, columns.variables, event, vehicle);
                // n is the number of variables in the file. If the file holds 12 and this vehicle
                // yields 10, the export goes on with the 10 and the user is warned after the file
                // is written.
                if (columns.variables.count() != n)
                    incomplete = true;
            }
            writer.vehicles.push_back(std::move(columns));
        }
        probe.close();
        const std::string opened = outputFolder();
        const std::string path =
            askSaveAs(languageText("ExportOutputSaveAsTitle"), opened, "QEL Export Files(*.qvo)", "qvo");
        if (path.empty())
            return true;
        const std::string folder = withSlash(QFileInfo(qtText(path)).absolutePath().toStdString());
        if (!sameFolder(folder, opened))
            if (Configuration* settings = theConfiguration())
                settings->setExportOutputFolder(folder);
        if (QFileInfo::exists(qtText(path)) &&
            showMessageKey("WrMeFileExists", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            continue;
        const std::string separator = languageText("ExportSeparatorCharacter");
        // An empty language text would run the columns together, so a tab takes its place.
        writer.separator = separator.empty() ? std::string("\t") : separator;
        writer.interval = interval_;
        writer.endTime = event->getEndTime();
        writer.traditional = traditional_;
        // The vehicles, interval, end time and sign choice are all set before the writer prepares
        // and writes.
        writer.prepare();
        std::string error;
        if (!writer.write(path, error)) {
            showMessage(formatText(languageText("ErVarOutFileNotWritten"), path, error), MsgButtons::Ok,
                        MsgIcon::Error);
            return true;
        }
        // The path and the sign choice are remembered only after a successful write.
        writtenPath_ = path;
        if (Configuration* settings = theConfiguration())
            settings->exportOption = traditional_ ? 1 : 0;
        if (incomplete) {
            // The message names the event up to its first comma: "Impact, run 2" gives "Impact".
            // Without a comma, find returns npos and the whole name is used.
            const std::string name = event->getName();
            showMessage(languageText("ErExportVarsNotWritten") + name.substr(0, name.find(',')) + ".", MsgButtons::Ok,
                        MsgIcon::Warning);
        }
        return true;
    }
}
