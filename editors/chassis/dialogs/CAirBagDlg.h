#pragma once
// The airbags of the vehicle: one slot per seat position, each with its "Device Installed" box,
// deployment point (in the user's dimensions basis), nineteen bag, gas and column values and the
// contact surface that backs the bag. The seat list switches slots, keeping what was typed; OK
// checks every slot shown that is installed, shows the first that fails, and only then stores.
// Edits a copy; the caller takes record() after OK.
#include "editors/chassis/RestraintRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>
#include <string>
#include <vector>

class CAirBagDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 266,
        IDC_SEAT_LABEL = 2031, IDC_SEAT = 1567, IDC_INSTALLED = 1568,
        IDC_SURFACE_LABEL = 2045, IDC_SURFACE = 1582,
    };
    // The edit box and the caption of each of the 22 values, in check order.
    static int editOf(int field);
    static int labelOf(int field);

    CAirBagDlg(const VeAirbags& record, const std::string& vehicleName, const VeContactSurfaces& surfaces,
               const BasisOffset& offset, QWidget* parent = nullptr);

    const VeAirbags& record() const { return work_; }
    int shownSeat() const { return slots_.shown(); }

protected:
    bool onOk() override;

private:
    void onSeatChosen(int index);
    void onInstalled();
    void showSeat(int seat);
    // The boxes into the working copy (false: a box held no number, it has the focus).
    bool readShownSeat();
    // The slot's first value outside its valid range: its box's id, or 0.
    int firstRefusedField(int seat);

    VeAirbags work_;
    BasisOffset offset_;
    SlotSwitch slots_;
    std::vector<std::string> surfaceNames_;
    QString shownTexts_[kAirbagFields];
    QString shownSurface_;  // the backing surface the list showed
    AirbagSlot shownValues_;
};
