#pragma once
// The object picker of Add Previous: a file dialog for case and database files with, below it,
// the file's case title and the list of the objects of the mode's kind in the highlighted file
// (humans, vehicles, or its environment), each with its record's offset in the file. The list is
// read from the file's section directory through the bounded readers; a damaged file shows an
// empty list. Case files and databases are offered in every mode.
#include <QFileDialog>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;

class CFileOpen : public QFileDialog {
    Q_OBJECT
public:
    enum { IDD = 301, IDC_CASE_TITLE = 2513, IDC_LIST_LABEL = 2017, IDC_OBJECT_LIST = 1934 };

    // modeIndex: 0 humans, 1 vehicles, 2 the environment.
    explicit CFileOpen(int modeIndex, QWidget* parent = nullptr);

    std::string caseTitle;
    std::string objectName;
    int32_t objectOffset = 0;
    std::string filePath;
    int showObjectList = 1;

    // Reads the objects of the file into the list (the dialog does so when a file is highlighted).
    void listObjectsOf(const std::string& path);
    QListWidget* objectList() const { return list_; }

    // Open with a file whose objects are not listed yet lists them and keeps the dialog open.
    void done(int result) override;

    // The file types offered, the same in every mode: case files and databases.
    static QStringList objectFileFilters();

private:
    void selectionChanged();

    int modeIndex_;
    QLineEdit* title_;
    QLabel* listLabel_;
    QListWidget* list_;
    std::string listedPath_;
};
