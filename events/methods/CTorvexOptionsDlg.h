#pragma once
// The TORVEX collision-mesh options of an event (template 462): whether the model is used, the
// environment, the x-y plane, the model version, the contact search box, the smoothing model and
// the model's own time intervals. It edits a working copy of the event's TorvexOptions, which
// the view copies into the event after OK; OK itself writes the time intervals into the event's
// simulation controls and the user setting that keeps the time check box.
#include "calc/records/CalcInfo.h"
#include "events/methods/CollisionOptionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <functional>
#include <string>

class CalcNode;
class CQelSlider;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

class CTorvexOptionsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 462,
        IDC_USE = 1001,
        IDC_ENVIRONMENT = 1002,
        IDC_BOX_SIZE = 1003,
        IDC_FORCE_XY = 1004,
        IDC_VERSION_LABEL = 1009,
        IDC_VERSION3 = 1010,
        IDC_VERSION4 = 1011,
        IDC_SEARCH_LABEL = 1019,
        IDC_AUTOMATIC = 1020,
        IDC_SET_BOX = 1021,
        IDC_BOX_UNIT = 1022,
        IDC_SMOOTHING_LABEL = 1029,
        IDC_SMOOTHING1 = 1030,
        IDC_SMOOTHING2 = 1031,
        IDC_USE_TIMES = 1040,
        IDC_TRAJECTORY_LABEL = 1041,
        IDC_TRAJECTORY_SLIDER = 1042,
        IDC_OUTPUT_LABEL = 1043,
        IDC_OUTPUT_SLIDER = 1044,
        IDC_TRAJECTORY = 1348,
        IDC_OUTPUT = 1349,
    };

    // toolbarTimes: shows the new trajectory step and output interval (display texts) in the
    // main toolbar after OK applied the TORVEX intervals.
    CTorvexOptionsDlg(CalcNode& event, const TorvexOptions& options, int32_t* useIntervalsSetting,
                      std::function<void(const std::string&, const std::string&)> toolbarTimes = {},
                      QWidget* parent = nullptr);

    // False when a language entry it needs is missing (each named in a box): it is not run.
    bool ready() const { return ready_; }
    const TorvexOptions& options() const { return working_; }
    TorvexDialogState controlState() const;

protected:
    bool onOk() override;

private:
    void updateEnabled();
    void setupTimeRow(const char* key, float value, int sliderId, int editId);

    CalcNode& event_;
    TorvexOptions working_;
    int32_t* setting_;
    std::function<void(const std::string&, const std::string&)> toolbarTimes_;
    bool ready_ = true;
    float boxSize_ = 0.0f;
    float trajectory_ = 0.0f;
    float output_ = 0.0f;
    DialogFields boxField_;
    DialogFields timeFields_;
    QButtonGroup* version_ = nullptr;
    QButtonGroup* search_ = nullptr;
    QButtonGroup* smoothing_ = nullptr;
};
