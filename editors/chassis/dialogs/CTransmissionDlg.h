#pragma once
// The transmission of a drivetrain: the number of forward gears, the ratios of that count
// (reverse not above 0, forward gears not below 0), standard or automatic, and the two shift
// points of an automatic transmission drawn as shift lines. The ratios of each gear count are
// kept apart, so choosing another count shows its own. Edits a copy; the caller takes record()
// after OK.
#include "editors/chassis/DrivetrainParts.h"
#include "foundation/TableRecordCopy.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

#include <QString>
#include <string>
#include <vector>

class CEditGrid;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CTransmissionDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 262, IDC_GEARS = 1757, IDC_GRID = 3284, IDC_TYPE_LABEL = 3920, IDC_STANDARD = 1014,
        IDC_AUTOMATIC = 1015, IDC_SHIFT_GROUP = 3931, IDC_SPEED_LABEL = 3921, IDC_SPEED1 = 3922, IDC_SPEED2 = 3923,
        IDC_UP_LABEL = 3926, IDC_UP1 = 3929, IDC_UP2 = 3930, IDC_DOWN_LABEL = 3925, IDC_DOWN1 = 3927,
        IDC_DOWN2 = 3928, IDC_GRAPH = 3995, IDC_APPLY = 3932,
    };
    // The six shift-point edits in the order they are checked and stored.
    static const int kShiftIds[6];

    CTransmissionDlg(const VeTransmissionData& record, const std::string& vehicleName, QWidget* parent = nullptr);

    const VeTransmissionData& record() const { return table_.record(); }
    int shownGears() const { return table_.gears(); }
    CEditGrid* grid() const { return grid_; }
    GraphPlot& graph() { return graph_; }
    // Another gear count chosen, as the list does; false when a ratio of the wrong sign kept the
    // count shown.
    bool chooseGears(int gears);
    // Apply: the shift points checked (those enabled) and the shift lines drawn again.
    bool apply();
    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void showGears();
    std::vector<float> shownRatios() const;
    // The enabled shift points checked in their order (check) or only read; values in the order
    // of kShiftIds, program units (a point not changed or disabled keeps its value).
    bool readShiftPoints(float values[6], bool check);
    void setUpGraph(const float values[6]);
    void enableShiftPoints();

    GearTable table_;
    TableRecordCopy ratios_;
    CEditGrid* grid_ = nullptr;
    QComboBox* gears_ = nullptr;
    QRadioButton* standard_ = nullptr;
    QRadioButton* automatic_ = nullptr;
    QLineEdit* shift_[6] = {};
    QString shiftTexts_[6];
    float shiftValues_[6] = {};
    GraphPlot graph_;
};
