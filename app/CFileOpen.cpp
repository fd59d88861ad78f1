#include "app/CFileOpen.h"

#include "app/GlobalFieldAccess.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

namespace {

const char* listLabelText(int modeIndex)
{
    switch (modeIndex) {
    case 0:
        return "Active Human List";
    case 1:
        return "Active Vehicle List";
    default:
        return "Active Environment List";
    }
}

}  // namespace

QStringList CFileOpen::objectFileFilters()
{
    return {QStringLiteral("QEL Files and Databases (*.qel *.QEL *.db *.DB)"), QStringLiteral("QEL Files (*.qel *.QEL)"),
            QStringLiteral("Databases (*.db *.DB)"), QStringLiteral("All Files (*)")};
}

CFileOpen::CFileOpen(int modeIndex, QWidget* parent) : QFileDialog(parent), modeIndex_(modeIndex)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Select Object"));
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setSizeGripEnabled(true);
    // Objects come from case files and databases alike, in every mode.
    setNameFilters(objectFileFilters());
    // The cases' folder, else (none saved yet) the databases' one: never the folder another
    // file dialog showed last.
    try {
        std::error_code error;
        const std::string cases = folderPath(DP_CASE);
        setDirectory(QString::fromStdString(std::filesystem::is_directory(cases, error) ? cases : folderPath(DP_DB)));
    } catch (const std::exception&) {
    }
    setGlobalInt("qelMode", modeIndex + 1);

    title_ = withControlId(new QLineEdit(QStringLiteral("Untitled"), this), IDC_CASE_TITLE);
    title_->setReadOnly(true);
    listLabel_ = withControlId(new QLabel(QString::fromLatin1(listLabelText(modeIndex)), this), IDC_LIST_LABEL);
    list_ = withControlId(new QListWidget(this), IDC_OBJECT_LIST);
    list_->setMinimumHeight(120);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("Case Title : "), this), row, 0);
        grid->addWidget(title_, row, 1, 1, grid->columnCount() - 1);
        grid->addWidget(listLabel_, row + 1, 0, Qt::AlignTop);
        grid->addWidget(list_, row + 1, 1, 1, grid->columnCount() - 1);
    }
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        listObjectsOf(path.toStdString());
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { selectionChanged(); });
}

void CFileOpen::listObjectsOf(const std::string& path)
{
    filePath = path;
    listedPath_ = path;
    list_->clear();
    objectName.clear();
    objectOffset = 0;
    if (path.empty())
        return;
    // A container of its own: its version is the file's while the directory is read.
    CaseFile container;
    SectionDirectory directory;
    const int32_t tag = modeIndex_ == 0 ? kTagHumans : modeIndex_ == 1 ? kTagVehicles : kTagEnvironment;
    if (!container.readSectionDirectory(path, directory, tag)) {
        container.file().close();
        return;
    }
    container.file().close();
    if (tag == kTagEnvironment) {
        auto* holder = container.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        const char* name = holder ? holder->name() : "";
        if (holder && holder->model())
            name = holder->model()->info().name;
        auto* item = new QListWidgetItem(QString::fromLatin1(name, static_cast<int>(strnlen(name, 31))), list_);
        item->setData(Qt::UserRole, container.seekTable().environmentOffset);
    } else {
        for (int32_t i = 0; i < directory.count; ++i) {
            auto* item = new QListWidgetItem(QString::fromStdString(directory.entryName(i)), list_);
            item->setData(Qt::UserRole, directory.entries[static_cast<size_t>(i)].offset);
        }
    }
    title_->setText(QString::fromStdString(container.title()));
    // The first object is the one Open takes unless another is picked.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

void CFileOpen::selectionChanged()
{
    QListWidgetItem* item = list_->currentItem();
    objectName = item ? item->text().toStdString() : std::string();
    objectOffset = item ? item->data(Qt::UserRole).toInt() : 0;
}

void CFileOpen::done(int result)
{
    if (result == QDialog::Accepted && !selectedFiles().isEmpty()) {
        const std::string chosen = selectedFiles().first().toStdString();
        // A file typed or chosen without its objects shown yet: they are listed, and the dialog
        // stays open for the user to pick one.
        if (chosen != listedPath_) {
            listObjectsOf(chosen);
            if (list_->count() > 0) {
                list_->setFocus();
                return;
            }
        }
        filePath = chosen;
    }
    caseTitle = title_->text().toStdString();
    selectionChanged();
    QFileDialog::done(result);
}
