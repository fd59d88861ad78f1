#pragma once
// The drivetrain of a vehicle: the engine's name, its wide-open and closed-throttle power curves
// (engine speed and power typed, the torque worked out and shown read-only) with the graph of
// both, the idle speed and the drivetrain inertia. Switching the curve checks and stores the
// table shown first (a refused table keeps the curve shown). Edits a copy; the caller takes
// record() after OK. Cancel, also after Apply, leaves the caller's record as it was.
#include "editors/chassis/EngineTable.h"
#include "foundation/widgets/TableGraphDialog.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QRadioButton;
class SliderRows;

class CDrivetrainDlg : public TableGraphDialog {
    Q_OBJECT
public:
    enum {
        IDD = 260,
        IDC_GRAPH = 3379, IDC_NAME = 1639, IDC_WIDE_OPEN = 1640, IDC_CLOSED = 1641, IDC_GRID = 3373,
        IDC_APPLY = 1979, IDC_IDLE_LABEL = 4084, IDC_IDLE = 1644, IDC_TRANSMISSION = 1886,
        IDC_DIFFERENTIAL = 1887, IDC_STABILITY = 1888, IDC_INERTIA_LABEL = 2152, IDC_INERTIA_SLIDER = 1642,
        IDC_INERTIA = 1643, IDC_PRINT = 1925,
    };

    CDrivetrainDlg(const VeDrivetrain& record, const std::string& vehicleName, QWidget* parent = nullptr);
    ~CDrivetrainDlg() override;

    const VeDrivetrain& record() const { return edit_.work(); }
    int currentCurve() const { return edit_.currentCurve(); }
    // The curve shown switched as a click on its button does; false when the table shown was
    // refused (the curve stays).
    bool showCurve(int curve);
    static std::vector<std::string> languageKeys();

protected:
    void storeRows(const TableRows& rows) override;
    void setUpGraphs() override;
    bool checkBeforeStore() override;
    bool onOk() override;

private:
    void checkCurveButton();

    DrivetrainEdit edit_;
    float inertia_ = 0;
    float idleSpeed_ = 0;
    QString idleText_;
    std::unique_ptr<SliderRows> inertiaRow_;
    QLineEdit* name_ = nullptr;
    QLineEdit* idle_ = nullptr;
    QRadioButton* wideOpen_ = nullptr;
    QRadioButton* closed_ = nullptr;
};
