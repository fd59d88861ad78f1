#pragma once
// A yes/no question with a check box that stops it being asked again.
#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;

class ConfirmDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 479, IDC_MESSAGE = 3605, IDC_DONT_SHOW = 3606 };

    ConfirmDlg(const std::string& title, const std::string& message, QWidget* parent = nullptr);

    // Valid after OK: 1 when the user asked not to be asked again.
    int dontShowAgain = 0;

    void accept() override;

private:
    QLabel* message_;
    QCheckBox* dontShow_;
};

// The caller pattern of a question the user may switch off: asks only while the int under
// section/key of the profile file is 0; on OK stores the check box there and answers true;
// on Cancel answers false. When the stored value is not 0 it answers true without asking.
bool confirmUnlessSwitchedOff(const std::string& profilePath, const std::string& section, const std::string& key,
                              const std::string& title, const std::string& message, QWidget* parent = nullptr);
