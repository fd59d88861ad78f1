#pragma once
// The crush stiffness zone dialogs: the nine A (CAStiffDlg) or B (CBStiffDlg) coefficients of a
// damage record, one row per zone with its caption, a slider and a text field that follow each
// other, and "All Same As Zone 1". Zones beyond the record's zone count are disabled. Nothing
// reaches the record before OK; OK checks the zones in use and writes all nine coefficients.
#include "events/setup/CrushStiffnessRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <string>

class CQelSlider;
class QLabel;
class QLineEdit;
struct VehicleDamageData;

class CStiffDlg : public CQelDialog {
    Q_OBJECT
public:
    // sideKey: the language key of the damaged side ("Front", "Back", "RightSide", "LeftSide"),
    // shown after the title; empty for none.
    CStiffDlg(const stiffness::StiffnessTwin& twin, VehicleDamageData& record, const std::string& sideKey,
              QWidget* parent = nullptr);

    const stiffness::StiffnessTwin& twin() const { return twin_; }
    // Zone 0..8 (the user's zone 1..9).
    QLabel* zoneLabel(int zone) const;
    CQelSlider* zoneSlider(int zone) const;
    QLineEdit* zoneEdit(int zone) const;

    // Zone 1's value into every other zone in use.
    void allSameAsZone1();

protected:
    bool onOk() override;

private:
    void showZone(int zone);
    void focusZone(int zone);

    const stiffness::StiffnessTwin& twin_;
    VehicleDamageData& record_;
    std::array<const ResourceNode*, stiffness::kZoneCount> entries_ {};
    stiffness::StiffnessZones zones_;
};

// The A coefficients (the damage-profile dialog's "A Stiff...").
class CAStiffDlg : public CStiffDlg {
public:
    CAStiffDlg(VehicleDamageData& record, const std::string& sideKey, QWidget* parent = nullptr);
};

// The B coefficients (the damage-profile dialog's "B Stiff...").
class CBStiffDlg : public CStiffDlg {
public:
    CBStiffDlg(VehicleDamageData& record, const std::string& sideKey, QWidget* parent = nullptr);
};
