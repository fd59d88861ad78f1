#pragma once
// The "Show Path" dialog: whether the current event draws the curved path of its vehicles, as a
// circular or a spiral curve, and the spiral tangent to the heading or to the velocity. It edits
// a copy of the event's options; the caller takes options() back after OK.
#include "calc/records/CalcInfo.h"
#include "foundation/widgets/CQelDialog.h"

class QCheckBox;
class QRadioButton;

class CShowPathDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 554,
        IDC_SHOW = 4426,
        IDC_TYPE_LABEL = 4427,
        IDC_CIRCULAR = 4428,
        IDC_SPIRAL = 4429,
        IDC_TANGENT_LABEL = 4430,
        IDC_HEADING = 4431,
        IDC_VELOCITY = 4432,
        IDC_GROUP = 4433,
    };

    explicit CShowPathDlg(const ShowPathOptions& options, QWidget* parent = nullptr);

    const ShowPathOptions& options() const { return options_; }

protected:
    bool onOk() override;

private:
    // Enables the curve choice while a path is shown, the tangent choice for a shown spiral.
    void updateControls();

    ShowPathOptions before_;
    ShowPathOptions options_;
};
