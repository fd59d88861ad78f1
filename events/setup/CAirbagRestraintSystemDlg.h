#pragma once
// The airbag of each occupied seat of the event's vehicle: in use or not, the occupant's contact
// ellipsoids it can touch, and when it starts to fill and for how long, unless it starts by
// itself. The dialog edits a copy of the event's airbag record; the opener takes the copy back on
// OK, so Cancel leaves the event as it was.
#include "events/setup/RestraintRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace contacts {

struct AirbagOccupant {
    std::array<int, 15> ellipsoidCounts {};
    std::vector<std::string> ellipsoidNames;  // one per row of airbagRows(ellipsoidCounts)
};

struct AirbagContext {
    std::vector<Occupant> occupants;
    // By occupant, in the order of occupants.
    std::vector<AirbagOccupant> contacts;
    int32_t selectedId = 0;
    // The vehicle has an airbag at the seat.
    std::array<bool, kSeatCount> vehicleAirbag {};
    std::string cannotStoreKey;
};

}  // namespace contacts

class CAirbagRestraintSystemDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 339,
        IDC_SEAT = 3000,
        IDC_IN_USE = 2476,
        IDC_AUTO_START = 2477,
        IDC_CONTACTS = 2018,
        IDC_BEGIN_LABEL = 2478,
        IDC_DURATION_LABEL = 2479,
        IDC_BEGIN = 2480,
        IDC_DURATION = 2481,
    };

    CAirbagRestraintSystemDlg(const CaAirbagRestraints& record, contacts::AirbagContext context,
                              QWidget* parent = nullptr);

    const CaAirbagRestraints& record() const { return edit_.record(); }
    int currentSeat() const { return seat_; }
    QListWidget* contactList() const { return list_; }

protected:
    bool onOk() override;

private:
    void onSeatChosen(int row);
    void onInUse();
    void onAutoStart();
    void loadAirbag();
    bool readAirbag(contacts::AirbagValues& values);
    void enableAirbag();
    void selectSeatRow(int seat);

    contacts::AirbagContext context_;
    contacts::AirbagEdit edit_;
    contacts::AirbagUnits units_;
    contacts::AirbagRows rows_;
    int seat_ = 0;
    contacts::AirbagValues shown_;
    QString shownBegin_;
    QString shownDuration_;
    QComboBox* seats_ = nullptr;
    QCheckBox* inUse_ = nullptr;
    QCheckBox* autoStart_ = nullptr;
    QListWidget* list_ = nullptr;
    QLineEdit* begin_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QLabel* beginLabel_ = nullptr;
    QLabel* durationLabel_ = nullptr;
};
