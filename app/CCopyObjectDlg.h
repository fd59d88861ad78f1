#pragma once
// The name of a copy of a human or a vehicle: the dialog proposes one, and OK keeps it open
// while the name is refused (too long, empty, or the name of another object of the kind).
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

class CCopyObjectDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 553, IDC_NAME_LABEL = 4424, IDC_NAME = 4425 };

    // modeValue 1 human, 2 vehicle; refusal gives the language key of a refusal, empty to accept.
    CCopyObjectDlg(int modeValue, const std::string& proposedName,
                   std::function<std::string(const std::string&)> refusal, QWidget* parent = nullptr);

    // The accepted name (after OK).
    std::string newName;

    void accept() override;

private:
    std::function<std::string(const std::string&)> refusal_;
    QLineEdit* name_;
};
