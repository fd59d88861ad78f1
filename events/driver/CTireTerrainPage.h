#pragma once
// The tire-terrain page of the wheels sheet: per tire of the vehicle the terrain model, the
// radial-spring values and the sidewall springs. It edits a working copy of the record and writes
// it into the record it was given on Apply and OK. The axle, side and location chooser is a small
// widget of its own, for the other per-wheel pages of the wheels sheet.
#include "calc/records/VehicleCalcRecords.h"
#include "foundation/widgets/CQelPropertySheet.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class VehicleNode;

// Chooses one tire of a vehicle: axle (as many as the vehicle has), side and location (enabled
// where the wheel carries two tires).
class WheelChooser : public QWidget {
    Q_OBJECT
public:
    enum { IDC_AXLE = 1600, IDC_RIGHT = 1601, IDC_LEFT = 1602, IDC_OUTER = 1603, IDC_INNER = 1604 };
    explicit WheelChooser(const VehicleNode& vehicle, QWidget* parent = nullptr);

    // Shows the tire; values outside their ranges read as 0.
    void show(int axle, int side, int location);
    int axle() const;
    int side() const;
    int location() const;
    // Whether the vehicle's wheel at (axle, side) carries two tires.
    bool dual(int axle, int side) const;
    // While locked (apply to all tires) the axle and side cannot be changed.
    void setLocked(bool locked);
    // Pages of one brake or one damage per wheel have no location to choose.
    void setLocationShown(bool shown);

    QComboBox* axleList() const { return axle_; }
    QRadioButton* button(int id) const;

Q_SIGNALS:
    // The user chose another axle, side or location.
    void changing();
    void changed();

private:
    const VehicleNode& vehicle_;
    QComboBox* axle_;
    QRadioButton* right_;
    QRadioButton* left_;
    QRadioButton* outer_;
    QRadioButton* inner_;
    QWidget* locationBox_;
    bool filling_ = false;
    bool locked_ = false;
};

class CTireTerrainPage : public CQelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 493, IDC_APPLY_ALL = 1610, IDC_POINT = 1611, IDC_SOFT = 1612, IDC_RADIAL = 1613, IDC_SIDEWALL = 1614,
        IDC_TWO_SIDES = 1615, IDC_CURB = 1616, IDC_COUNT2 = 1617, IDC_COUNT4 = 1618, IDC_COUNT6 = 1619,
        IDC_SPRING = 1620, IDC_RAD_INC = 1630, IDC_ANG_SPAN = 1631, IDC_ANG_INC = 1632, IDC_MU = 1633,
        IDC_RAD_DIST = 1634, IDC_LAT_DIST = 1635, IDC_STIFF = 1636, IDC_MAX_DEFL = 1637
    };
    CTireTerrainPage(CaTireTerrainData& target, const VehicleNode& vehicle);

    void onInitPage() override;
    void onSetActive() override;
    bool onKillActive() override;
    bool onApply() override;

    WheelChooser* chooser() const { return chooser_; }
    const CaTireTerrainData& working() const { return working_; }
    // The shown spring (0-based) and the limits of its radial distance for the shown wheel.
    int shownSpring() const { return spring_; }
    std::pair<float, float> radialLimits() const { return {rimRadius_, unloadedRadius_}; }

private:
    TireTerrainTire& shownTire();
    void refresh();
    void showSpring(int spring);
    void storeShownTire();
    void storeShownSpring();
    void enableByModel();
    void onCountChosen(int count);
    bool checkShownTire();
    bool checkValue(QLineEdit* edit, const char* key, bool radialDistance = false);
    // Every value shown is a number; the first that is not is refused with its message.
    bool shownTextsAreNumbers();

    CaTireTerrainData& target_;
    CaTireTerrainData working_;
    const VehicleNode& vehicle_;
    WheelChooser* chooser_;
    QCheckBox* applyAll_;
    QRadioButton* point_;
    QRadioButton* soft_;
    QRadioButton* radial_;
    QCheckBox* sidewall_;
    QCheckBox* twoSides_;
    QCheckBox* curb_;
    std::array<QRadioButton*, 3> counts_{};
    QComboBox* springList_;
    QLineEdit* radInc_;
    QLineEdit* angSpan_;
    QLineEdit* angInc_;
    QLineEdit* mu_;
    QLineEdit* radDist_;
    QLineEdit* latDist_;
    QLineEdit* stiff_;
    QLineEdit* maxDefl_;
    QWidget* radialGroup_;
    QWidget* sidewallGroup_;
    int axle_ = 0, side_ = 0, location_ = 0, spring_ = 0;
    float rimRadius_ = 0, unloadedRadius_ = 0;
    bool filling_ = false;
};

// A sheet of the tire-terrain page alone (the wheels sheet holds it among its other pages).
class CTireTerrainSheet : public CQelPropertySheet {
    Q_OBJECT
public:
    CTireTerrainSheet(CaTireTerrainData& target, const VehicleNode& vehicle, QWidget* parent = nullptr);
    CTireTerrainPage* tirePage() const { return page_; }

private:
    CTireTerrainPage* page_;
};
