#pragma once
// The contact ellipsoids of one segment: the ellipsoid chosen in the list, its centre, semi-axes
// and principal-axis angles, its material ("Material..."), and Add... and Delete ... . Works on a
// copy of the segment's set: the shown ellipsoid is checked before another is shown, and every
// ellipsoid at OK; the opener takes rules().set() after OK.
#include "editors/human/EllipsoidSetRules.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/FileChooser.h"

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

class HuContactEllipsoidsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 141,
        IDC_LIST = 1460, IDC_MATERIAL_NAME = 1470, IDC_DELETE = 1471, IDC_MATERIAL = 1472, IDC_ADD = 2514,
        IDC_ROLL = 1479, IDC_PITCH = 1480, IDC_YAW = 1481,
    };
    // The edit box and the label of each of the nine values (centre i, j, k; semi-axes i, j, k;
    // roll, pitch, yaw).
    static int editId(int field);
    static int labelId(int field) { return 2172 + field; }

    HuContactEllipsoidsDlg(const HuEllipsoidSet& set, int segment, const std::string& humanName,
                           QWidget* parent = nullptr);

    // The status text while a sub-dialog is open; unset: none.
    std::function<std::string()> statusText;
    std::function<void(const std::string&)> setStatusText;
    // The material dialog's file dialog; unset: Qt's own.
    std::function<std::string(const FileRequest&)> chooseFile;

    const EllipsoidSetRules& rules() const { return rules_; }

protected:
    bool onOk() override;

private:
    void showCurrent();
    // The nine boxes read (a text that is no number refused with the focus there) and, with
    // checks, each in its valid range (a warning passes); into the shown ellipsoid.
    bool takeShown(bool checks);
    // The refusal of a semi-axis of 0, with the focus on it.
    void showFlat(int field);
    void chosen(int index);
    void addEllipsoid();
    void deleteEllipsoid();
    void editMaterial();
    void fillList();
    // Runs a sub-dialog with its name in the status pane.
    int runWithStatus(QDialog& dialog, const char* status);

    EllipsoidSetRules rules_;
    std::string humanName_;
    std::string segmentText_;
    QComboBox* list_ = nullptr;
    QLineEdit* values_[kEllipsoidFieldCount] = {};
    QString shownTexts_[kEllipsoidFieldCount];  // what showCurrent() wrote
    QLineEdit* materialName_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* material_ = nullptr;
    int shownIndex_ = -1;
};
