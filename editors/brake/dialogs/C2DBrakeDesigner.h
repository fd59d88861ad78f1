#pragma once
// The S-cam geometry of an air brake in the two-dimensional model: chamber, maximum stroke,
// slack adjuster length, S-cam effective radius and drum diameter. The chamber list has six
// chambers; the record keeps the position of the full designer's seven-entry list, mapped by
// area. On an S-cam wheel OK recomputes the brake's factors and torque ratio from the new
// geometry. Edits a copy: the opener takes brakes() back after OK.
#include "editors/brake/BrakeSystemRules.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

class BrakeHost;
class QComboBox;
class QLabel;
class QLineEdit;

class C2DBrakeDesigner : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 496,
        IDC_CHAMBER = 2794, IDC_CHAMBER_LABEL = 2768,
        IDC_SLACK = 2797, IDC_SLACK_LABEL = 2772,
        IDC_RADIUS = 3792, IDC_RADIUS_LABEL = 3791,
        IDC_DRUM = 2803, IDC_DRUM_LABEL = 2779,
        IDC_STROKE = 2798, IDC_STROKE_LABEL = 2773,
    };

    // brakeType chooses the parameter set (the S-cam's for the assembly dialog).
    C2DBrakeDesigner(BrakeHost& host, const VeBrakes& brakes, int brakeType, QWidget* parent = nullptr);

    const VeBrakes& brakes() const { return work_; }

protected:
    bool onOk() override;

private:
    BrakeHost& host_;
    VeBrakes work_;
    int brakeType_;
    TwoDBrakeDesign design_;
    QComboBox* chamber_ = nullptr;
    QLineEdit* slack_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QLineEdit* drum_ = nullptr;
    QLineEdit* stroke_ = nullptr;
    QLabel* labels_[4] = {};
    QString shown_[4];
};
