#pragma once
// "Damage Data": the damage of one vehicle of an event, on the caller's copy of its record. The
// analyst types a deformation code (its profile, stiffness and results fill in), or the crush
// depths measured at the stations of the damaged side, and Apply shows the crush energy, peak
// force and delta-V with the profile and the force direction in a top view. OK stores what the
// fields show, analysed as Apply analyses it when something was typed since; the caller stores
// the record and marks the event.
#include "damage/DamageDataDiagram.h"
#include "damage/DamageProfileEditor.h"
#include "foundation/widgets/CQelDialog.h"

#include <functional>
#include <string>
#include <vector>

class CEditGrid;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ResourceNode;
class SoQtRenderArea;
struct VehicleDamageData;

// What the dialog needs of the case beyond the record.
struct DamageProfileContext {
    std::string vehicleName;
    // The vehicle's extents, mass and yaw inertia now (read again when the dialog refreshes).
    std::function<CdcVehicleData()> vehicle;
    damageprofile::VehicleStiffness stiffness;
    // The A (true) or B stiffness dialog of the zones on the record, for the damaged side (0
    // front, 1 back, 2 right, 3 left); true after OK. Null: the buttons stay disabled.
    std::function<bool(QWidget* parent, bool aCoefficients, VehicleDamageData& record, int side)> editStiffness;
};

class CDamageProfileDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 210,
        IDC_NEWTONS_LAW = 1013,
        IDC_TABLE = 1063,
        IDC_CDC = 1223,
        IDC_PDOF = 1224,
        IDC_IMPULSE_X = 1225,
        IDC_IMPULSE_Y = 1226,
        IDC_EES = 1227,
        IDC_PROFILE = 1228,
        IDC_EBS = 1229,
        IDC_ZONES = 1230,
        IDC_WIDTH = 1231,
        IDC_OFFSET = 1232,
        IDC_DV_TOTAL = 1233,
        IDC_DV_LONG = 1234,
        IDC_DV_LAT = 1235,
        IDC_ENERGY = 1236,
        IDC_FORCE = 1237,
        IDC_A_STIFF = 1238,
        IDC_B_STIFF = 1239,
        IDC_APPLY = 1963,
        IDC_TOP_VIEW = 3087,
    };

    CDamageProfileDlg(VehicleDamageData& record, DamageProfileContext context, QWidget* parent = nullptr);
    ~CDamageProfileDlg() override;

    const damageprofile::DamageProfileEditor& editor() const { return editor_; }
    const DamageDataDiagram& diagram() const { return diagram_; }
    CEditGrid* table() const { return table_; }
    // The top view drawn now (null where no OpenGL is, on the offscreen platform).
    SoQtRenderArea* renderArea() const { return renderArea_; }

    void onApply();

protected:
    bool onOk() override;
    // The top view's camera follows the shape of its area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A value box with its language entry: its caption, and whether the value shown is cut
    // toward zero to hundredths.
    struct ValueBox {
        const ResourceNode* entry = nullptr;
        QLineEdit* edit = nullptr;
        QLabel* caption = nullptr;
        int component = -1;
        bool cut = false;
        QString shown;  // the text showValue wrote, while the box still holds it
    };
    ValueBox makeValueBox(const char* entry, int id, bool cut, int component = -1);
    void showValue(ValueBox& box, float programValue);
    // The number a box holds, checked against its entry's range, in program units; false (with
    // the message and the focus on the box) when it holds none or one out of range. A box that
    // still shows the text showValue wrote leaves programValue (the stored value) as it is, and
    // is not checked while disabled.
    bool readValue(const ValueBox& box, float& programValue);

    void commitCodeText();
    void applyCode(const std::string& text);
    void showCodeOfRecord();
    // The checks of the value boxes and the table, then the values into the record; false (the
    // focus on what failed) when a check failed.
    bool readIntoRecord();
    bool checkTable(int zones, float (&depths)[10]);
    int countTableRows() const;
    void refreshFromRecord();
    void fillControls();
    void fillGrid();
    void enableControls();
    void onZonesChange(int index);
    void onStiffness(bool aCoefficients);
    // The analysis as at opening and after a refresh: the arrow and the profile drawn on success.
    void analyseAndDraw();
    void drawDiagram();
    int selectedZones() const;

    VehicleDamageData& record_;
    DamageProfileContext context_;
    damageprofile::DamageProfileEditor editor_;
    DamageDataDiagram diagram_;
    SoQtRenderArea* renderArea_ = nullptr;
    QWidget* topView_ = nullptr;

    QLineEdit* cdc_ = nullptr;
    ValueBox pdof_, impulseX_, impulseY_, ebs_, width_, offset_;
    ValueBox deltaVTotal_, deltaVLong_, deltaVLat_, energy_, force_;
    QCheckBox* newtonsLaw_ = nullptr;
    QRadioButton* ees_ = nullptr;
    QRadioButton* profile_ = nullptr;
    QComboBox* zones_ = nullptr;
    QPushButton* aStiff_ = nullptr;
    QPushButton* bStiff_ = nullptr;
    CEditGrid* table_ = nullptr;
    const ResourceNode* stationEntry_ = nullptr;
    const ResourceNode* depthEntry_ = nullptr;
    // The code the box showed when it was last filled (a typed code is taken when it differs).
    QString shownCode_;
    // The depth texts the table was filled with, by station (a typed depth is taken when it differs).
    std::vector<QString> shownDepths_;
};
