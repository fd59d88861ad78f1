#pragma once
// The Save As dialog of cases: the file dialog with a "Case Title" field below it. Accepting a
// name of a file that exists asks "WrMeFileExists"; No keeps the dialog open.
#include <QFileDialog>
#include <string>

class QLineEdit;

class CFileSaveAs : public QFileDialog {
    Q_OBJECT
public:
    enum { IDD = 412, IDC_CASE_TITLE = 3400 };

    CFileSaveAs(const std::string& caseTitle, QWidget* parent = nullptr);

    // The case title field's text, stored when the dialog closes.
    std::string caseTitle;

    void accept() override;
    void done(int result) override;

private:
    QLineEdit* titleEdit_;
};

// The path the existence check looks at: a name without an extension (no "." after the last
// folder separator) is checked with ".qel" added ("qel" when it ends with ".").
std::string saveAsCheckedPath(const std::string& path);
