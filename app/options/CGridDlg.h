#pragma once
// Options > Grid: the grid on or off and its spacing. The check box shows or hides the grid at
// once (Cancel does not undo that); OK stores the switch and the spacing in the settings and
// sets the scene's grid size.
#include "foundation/widgets/CQelDialog.h"

class CGridDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 149, IDC_GRID_ON = 1309, IDC_SPACING_LABEL = 2276, IDC_SPACING = 1311 };

    explicit CGridDlg(QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    void applyCheckRule();
    float spacing_ = 0.0f;  // program units
};
