#pragma once
// The steering system of the vehicle on show, one axle at a time (SteeringRules): the axle
// chosen in a list, "Steerable Axle", and the gear ratio with the column and linkage values
// (the full model) or the gear ratio alone (the two-dimensional model, C2DSteeringSystemDlg).
// The dialog edits a copy: leaving an axle keeps what was typed for it, OK checks every axle
// shown and steering and shows the first refusal; the caller takes record() after OK.
#include "editors/chassis/SteeringRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class SliderRows;

class CSteeringSystemDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 298,
        IDC_AXLE = 1905, IDC_STEERABLE = 1906,
        IDC_RATIO = 1907, IDC_RATIO_SLIDER = 1897, IDC_RATIO_LABEL = 2307,
        IDC_COLUMN_FRICTION = 1908, IDC_COLUMN_INERTIA = 1909, IDC_COLUMN_STIFFNESS = 1910,
        IDC_LINKAGE_MASS = 1911, IDC_LINKAGE_STIFFNESS = 1912, IDC_LINKAGE_DAMPING = 1913,
        IDC_FRICTION_LAG = 1914,
    };
    // The eight rows: edit 1907 + i, slider 1897 + i, label 2307 + i.

    CSteeringSystemDlg(const std::string& vehicleName, int numAxles, const VeSteeringSystem& record,
                       QWidget* parent = nullptr);
    ~CSteeringSystemDlg() override;

    // The record as OK stored it.
    const VeSteeringSystem& record() const { return stored_; }
    const SteeringEditor& editor() const { return editor_; }
    // The axle whose values are shown (0 to 2).
    int shownAxle() const { return editor_.shownAxle(); }

    // The control ids of a model's dialog.
    struct Ids {
        int axleList, steerable;
        std::vector<std::array<int, 3>> rows;  // edit, slider, label
    };

protected:
    CSteeringSystemDlg(const std::string& vehicleName, int numAxles, const VeSteeringSystem& record,
                       bool twoDimensional, const Ids& ids, QWidget* parent);
    bool onOk() override;

private:
    void build(const std::string& vehicleName, int numAxles, const Ids& ids);
    void showAxle(int axle);
    void keepShown();
    void applyEnableRule();
    std::vector<std::string> shownTexts() const;

    SteeringEditor editor_;
    VeSteeringSystem stored_;
    std::unique_ptr<SliderRows> rows_;
    std::vector<float> sliderValues_;
    QComboBox* axles_ = nullptr;
    QCheckBox* steerable_ = nullptr;
};

// The two-dimensional model's steering: the gear ratio alone, by its magnitude as well (a
// negative ratio of the full model is shown and kept as it is).
class C2DSteeringSystemDlg : public CSteeringSystemDlg {
    Q_OBJECT
public:
    enum { IDD = 464, IDC_AXLE = 1000, IDC_STEERABLE = 1013, IDC_RATIO = 1001, IDC_RATIO_SLIDER = 2473,
           IDC_RATIO_LABEL = 3465 };

    C2DSteeringSystemDlg(const std::string& vehicleName, int numAxles, const VeSteeringSystem& record,
                         QWidget* parent = nullptr);
};
