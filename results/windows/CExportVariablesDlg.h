#pragma once
// The Export dialog: the time histories of the variables of an export format, for every vehicle
// of a calculated simulation event, written into an export output file (.qvo). The formats are
// the .qxp files of the format folder; New and Edit make and change them through the variable
// selection. A format not saved under a name of its own is kept in a private temporary file for
// this dialog only.
#include "calc/PlVariableList.h"
#include "foundation/widgets/CQelDialog.h"

#include <QTemporaryDir>
#include <string>

class CalcManager;
class CalcNode;
class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CExportVariablesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 550,
        IDC_EVENTS = 4420,
        IDC_EVENTS_LABEL = 4421,
        IDC_FORMATS_LABEL = 4422,
        IDC_FORMATS = 4423,
        IDC_INTERVAL_LABEL = 4434,
        IDC_INTERVAL = 4435,
        IDC_SIGN_LABEL = 4436,
        IDC_NEW = 4079,
        IDC_EDIT = 4080,
        IDC_SAE = 1014,
        IDC_TRADITIONAL = 1015,
    };
    static constexpr const char* kScratchTitle = "untitled";

    CExportVariablesDlg(CalcManager* events, const std::string& profilePath, QWidget* parent = nullptr);
    ~CExportVariablesDlg() override;

    // The file written by the last export; empty when none was.
    const std::string& writtenPath() const { return writtenPath_; }
    // The folders: configured, else the folder table's.
    static std::string formatFolder();
    static std::string outputFolder();
    // The chosen event; null when the list is empty.
    CalcNode* chosenEvent() const;
    float interval() const { return interval_; }
    const PlVariableList& formatVariables() const { return formatVariables_; }

protected:
    bool onOk() override;

private:
    void onSelChangeEvents();
    void onNewFormat();
    void onEditFormat();
    void fillFormatList();
    // Adds the title (or selects the entry of that path) and enables OK.
    void listFormat(const std::string& title, const std::string& path);
    bool saveFormat(const std::string& path);
    bool runSelection(bool preset);
    // A Save As dialog of our own (its caption says what is saved); empty when cancelled.
    std::string askSaveAs(const std::string& caption, const std::string& folder, const std::string& filter,
                          const std::string& suffix);

    CalcManager* events_;
    std::string profilePath_;
    float interval_ = 0.0f;
    bool traditional_ = false;
    PlVariableList formatVariables_;
    std::string writtenPath_;
    QTemporaryDir scratch_;
    bool ready_ = false;
    QListWidget* eventList_;
    QListWidget* formatList_;
    QLineEdit* intervalEdit_;
    QRadioButton* sae_;
    QRadioButton* traditionalButton_;
    QPushButton* newButton_;
    QPushButton* editButton_;
    QPushButton* ok_;
};
