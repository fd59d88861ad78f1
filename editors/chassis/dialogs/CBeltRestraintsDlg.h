#pragma once
// The seat belts of the vehicle: a torso and a lap belt at each of the nine seat positions, each
// with its "Device Installed" box and two anchor points (the left column anchor 1, the right
// anchor 0): position (in the user's dimensions basis) and six webbing values. The two lists
// switch belts, keeping what was typed; OK checks every belt shown that is installed, shows the
// first that fails, and only then stores. Edits a copy; the caller takes record() after OK.
#include "editors/chassis/RestraintRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>
#include <string>

class CBeltRestraintsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 265,
        IDC_SEAT_LABEL = 2055, IDC_BELT_LABEL = 2056, IDC_SEAT = 1588, IDC_BELT = 1589, IDC_INSTALLED = 1590,
        IDC_LEFT_HEADER = 2506, IDC_RIGHT_HEADER = 2507,
    };
    // The edit box of a value (column 0 left, 1 right; rows as BeltAnchors) and a row's caption.
    static int editOf(int column, int row);
    static int labelOf(int row);

    CBeltRestraintsDlg(const VeBeltRestraints& record, const std::string& vehicleName, const BasisOffset& offset,
                       QWidget* parent = nullptr);

    const VeBeltRestraints& record() const { return work_; }
    int shownSeat() const { return slots_.shown() / kBeltsPerSeat; }
    int shownBelt() const { return slots_.shown() % kBeltsPerSeat; }

protected:
    bool onOk() override;

private:
    void onListChosen();
    void onInstalled();
    void showBelt(int slot);
    // The boxes into the working copy (false: a box held no number, it has the focus).
    bool readShownBelt();
    // The belt's first value outside its valid range in check order: its box's id, or 0.
    int firstRefusedField(int slot);
    VeBeltPart& beltOf(int slot);

    VeBeltRestraints work_;
    BasisOffset offset_;
    SlotSwitch slots_;
    QString shownTexts_[BeltAnchors::kColumns][BeltAnchors::kRows];
    BeltValues shownValues_;
};
