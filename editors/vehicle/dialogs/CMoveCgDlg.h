#pragma once
// Moves a vehicle's reference point: the shift from where the vehicle's coordinates were first
// measured, in the user's dimensions basis, with the height of the centre of gravity above the
// ground it leaves (Apply shows it). OK moves every stored coordinate of the vehicle by the
// change of the shift, translates the body geometry by minus the new shift and rebuilds the kit;
// the opener stores moveVector() as the vehicle's shift. The rules are MoveCgRules'.
#include "editors/vehicle/MassPropertiesRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <memory>

class QLineEdit;
class ResourceNode;

class CMoveCgDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 163,
        IDC_DX = 1681,
        IDC_DY = 1682,
        IDC_DZ = 1683,
        IDC_HEIGHT = 1684,
        IDC_DX_LABEL = 2236,
        IDC_DY_LABEL = 2237,
        IDC_DZ_LABEL = 2238,
        IDC_HEIGHT_LABEL = 2239,
        IDC_APPLY = 3261,
    };

    CMoveCgDlg(VehicleNode& vehicle, const BasisOffset& offset, bool totalMassBasis, float gravity,
               QWidget* parent = nullptr);
    ~CMoveCgDlg() override;

    bool entriesMissing() const { return entriesMissing_; }
    // After OK: the new shift of the reference point.
    const std::array<float, 3>& moveVector() const { return moveVector_; }
    QLineEdit* box(int id) const;

    // Apply: the height the typed Dz leaves; false when refused.
    bool apply();

protected:
    bool onOk() override;

private:
    // The boxes read and checked (a Dz above the height shown, a component out of range); the
    // shift in program units.
    bool validate(std::array<float, 3>& shift);
    float boxValue(int component) const;

    VehicleNode& vehicle_;
    std::unique_ptr<MoveCgRules> rules_;
    const ResourceNode* shiftEntry_ = nullptr;
    const ResourceNode* heightEntry_ = nullptr;
    bool entriesMissing_ = false;
    std::array<float, 3> moveVector_ {};
    // What each shift box showed when written: one still showing it keeps its exact value.
    QString shown_[3];
    float heightShown_ = 0;
};
