#pragma once
// 3-D Edit > Viewer: which of the editor's four viewers are shown (one alone, or all four). The
// choice is the configuration's editorViewerLayout; an editor already open keeps its layout and
// the next launch shows the new one.
#include <QDialog>

class QComboBox;
class QLabel;

namespace editor3d {

class ViewerOptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum { IDC_LIST = 4082, IDC_CAPTION = 4083 };

    explicit ViewerOptionsDialog(QWidget* parent);

    QComboBox* list() const { return list_; }

protected:
    // OK stores the chosen layout (no entry chosen: no change).
    void accept() override;

private:
    QComboBox* list_ = nullptr;
    QLabel* caption_ = nullptr;
};

// Runs the dialog; true on OK.
bool runViewerOptionsDialog(QWidget* parent);

}  // namespace editor3d
