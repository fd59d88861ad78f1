#pragma once
// The lateral force tables of one tire, per load and speed: for the selected pair a table of
// angle and lateral force (at most nine points) with its stiffness, the in-use factor of the
// whole record, and the graph of the forces times the in-use factor. CFyVsSlipAngleDlg edits
// the force against slip angle, CFyVsCamberAngleDlg against inclination angle; both on a copy
// the caller takes back after OK (record()); Cancel, also after Apply, leaves the caller's tire.
#include "editors/tire/TireTables.h"
#include "foundation/widgets/TableGraphDialog.h"
#include "model/records/VeTireInfo.h"

#include <memory>
#include <string>
#include <vector>

class LoadSpeedPanel;
class SliderRows;

class CFyTableDlg : public TableGraphDialog {
    Q_OBJECT
public:
    enum { IDD = 286, IDC_GRAPH = 3381, IDC_LOAD_LABEL = 2371, IDC_LOADS = 1644, IDC_SPEED_LABEL = 2372,
           IDC_SPEEDS = 1645, IDC_GRID = 3374, IDC_STIFFNESS_LABEL = 2168, IDC_STIFFNESS_SLIDER = 1646,
           IDC_STIFFNESS = 1647, IDC_IN_USE_LABEL = 2169, IDC_IN_USE_SLIDER = 1648, IDC_IN_USE = 1649,
           IDC_ADD = 3197, IDC_DELETE = 1010, IDC_EDIT = 1011, IDC_PRINT = 1926, IDC_APPLY = 1981 };

    // The keys of one of the two tables.
    struct Keys {
        std::string title, stiffness, angle, force, graphTitle, graphX, graphY, angleHeading;
    };
    static const Keys& slipKeys();
    static const Keys& camberKeys();
    static std::vector<std::string> languageKeys(const Keys& keys);

    ~CFyTableDlg() override;

    int loadIndex() const;
    int speedIndex() const;
    LoadSpeedPanel& lists() { return *panel_; }
    // Whether the record's counts had to be held inside its sizes when the dialog opened.
    bool countsClamped() const { return clamped_; }

protected:
    CFyTableDlg(const Keys& keys, const VeFyTable& record, const VeTireInfo& tire, bool threeD, QWidget* parent);
    const VeFyTable& work() const { return table_; }
    void storeRows(const TableRows& rows) override;
    void setUpGraphs() override;
    bool onOk() override;

private:
    VeTireCurve& selectedCurve();
    void showPair();
    bool storeShown();

    const Keys& keys_;
    VeFyTable table_;
    FyTableLists lists_;
    std::unique_ptr<LoadSpeedPanel> panel_;
    std::unique_ptr<SliderRows> fields_;
    float stiffness_ = 0;  // the selected curve's stiffness while shown
    float inUse_ = 0;
    bool clamped_ = false;
};

class CFyVsSlipAngleDlg : public CFyTableDlg {
    Q_OBJECT
public:
    CFyVsSlipAngleDlg(const VeTireInfo& tire, bool threeD, QWidget* parent = nullptr);
    VeFyVsSlipAngle record() const;
    static std::vector<std::string> languageKeys() { return CFyTableDlg::languageKeys(slipKeys()); }
};

class CFyVsCamberAngleDlg : public CFyTableDlg {
    Q_OBJECT
public:
    CFyVsCamberAngleDlg(const VeTireInfo& tire, bool threeD, QWidget* parent = nullptr);
    VeFyVsCamberAngle record() const;
    static std::vector<std::string> languageKeys() { return CFyTableDlg::languageKeys(camberKeys()); }
};
