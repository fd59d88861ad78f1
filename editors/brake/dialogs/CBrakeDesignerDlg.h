#pragma once
// A brake designer: the fields of one brake type's table (BrakeDesignerFrame), the brake's 3-D
// picture, its three results computed by the torque model, "Apply", and the friction, material and
// stroke factor dialogs on the designer's own copy (a sub-dialog's OK writes that copy, which the
// next Apply or OK computes with). Edits a copy of the wheel's record: the opener
// takes brakes(), pushOut() and torque() back after OK (program units; an undefined torque is NaN
// and must not be stored).
#include "editors/brake/BrakeDesignerFrame.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class BrakeHost;
class BrakeSceneView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class CBrakeDesignerDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDC_FRICTION = 2533, IDC_MATERIAL = 2540, IDC_APPLY = 2924, IDC_STROKE_FACTOR = 2541,
        IDC_CHAMBER = 2794, IDC_CHAMBER_LABEL = 2768, IDC_PICTURE = 2931, IDC_PISTONS = 2617,
        IDC_PISTONS_LABEL = 2599,
    };

    CBrakeDesignerDlg(BrakeHost& host, const DesignerTable& table, const VeBrakes& brakes, int axle, int side,
                      QWidget* parent = nullptr);
    ~CBrakeDesignerDlg() override;

    const VeBrakes& brakes() const { return frame_.record(); }
    float pushOut() const { return pushOut_; }
    float torque() const { return torque_; }
    BrakeSceneView* sceneView() const { return view_.get(); }
    // The box of a row (component 0 primary, 1 secondary).
    QLineEdit* box(int row, int component) const;

protected:
    bool onOk() override;

private:
    // Checks the boxes in the table's order, stores them, computes and keeps the results; false
    // (the focus on the refused box, nothing stored) when a box is refused.
    bool applyBoxes();
    void showValues();
    void showResults(const BrakeModelResult& results);
    void onChamberChange(int position);
    void onMaterial();
    void onFriction();
    void onStrokeFactor();

    BrakeHost& host_;
    BrakeDesignerFrame frame_;
    int axle_, side_;
    float pushOut_ = 0, torque_ = 0;
    std::vector<std::array<QLineEdit*, 2>> boxes_;
    std::vector<QLabel*> labels_;
    // The boxes' values while the dialog runs (program units).
    std::vector<std::array<float, 2>> values_;
    // The texts showValues wrote: a box still showing its text keeps its value exactly.
    std::vector<std::array<QString, 2>> shownTexts_;
    QComboBox* chamber_ = nullptr;
    QComboBox* pistons_ = nullptr;
    QLineEdit* results_[3] = {};
    QFrame* picture_ = nullptr;
    std::unique_ptr<BrakeSceneView> view_;
};

// The S-cam designer.
class CBrakeDesignSCam : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignSCam(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};

// The other eight designers, each on its type's table.
class CBrakeDesignDiskBrake : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignDiskBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignAirDiscBrake : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignAirDiscBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignDuoServoBrake : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignDuoServoBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignDuplexBrake : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignDuplexBrake(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignSinglePiston : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignSinglePiston(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignDualPiston : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignDualPiston(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignSingleWedge : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignSingleWedge(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
class CBrakeDesignDualWedge : public CBrakeDesignerDlg {
    Q_OBJECT
public:
    CBrakeDesignDualWedge(BrakeHost& host, const VeBrakes& brakes, int axle, int side, QWidget* parent = nullptr);
};
