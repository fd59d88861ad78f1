#pragma once
// The torso and lap belt of each occupied seat of the event's vehicle: worn or not, the body
// segment it attaches to, its left and right attachment points and slacks. The dialog edits a
// copy of the event's belt record, seat by seat and belt by belt; the opener takes the copy back
// on OK, so Cancel leaves the event as it was.
#include "events/setup/RestraintRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ResourceNode;

namespace contacts {

struct BeltContext {
    std::string vehicleName;
    std::vector<Occupant> occupants;
    int32_t selectedId = 0;
    // The vehicle defines the torso (lap) belt of the seat.
    std::array<bool, kSeatCount> torso {};
    std::array<bool, kSeatCount> lap {};
    // The names of the five body segments a belt can attach to.
    std::array<std::string, 5> segmentNames;
    // Empty when OK may store; else the language key of why it may not (the vehicle's scene or
    // the current human is missing).
    std::string cannotStoreKey;
};

}  // namespace contacts

class CBeltRestraintSystemDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 338,
        IDC_ATTACHED_TO = 2472,
        IDC_BELT = 2471,
        IDC_SEAT = 2494,
        IDC_IN_USE = 2495,
        IDC_LEFT_I = 2486,
        IDC_LEFT_J = 2487,
        IDC_LEFT_K = 2488,
        IDC_RIGHT_I = 2489,
        IDC_RIGHT_J = 2490,
        IDC_RIGHT_K = 2491,
        IDC_LEFT_SLACK = 2492,
        IDC_RIGHT_SLACK = 2493,
    };

    CBeltRestraintSystemDlg(const CaBeltRestraints& record, contacts::BeltContext context, QWidget* parent = nullptr);

    const CaBeltRestraints& record() const { return edit_.record(); }
    int currentSeat() const { return seat_; }
    int currentBelt() const { return belt_; }

protected:
    bool onOk() override;

private:
    void onSeatChosen(int row);
    void onBeltChosen(int row);
    void onInUse();
    void loadBelt();
    // Reads and checks the edits (in the order left slack, left i, j, k, right slack, right i,
    // j, k); false after the message of the first bad one.
    bool readBelt(contacts::BeltValues& values);
    void storeBelt();
    void enableBelt();
    void selectSeatRow(int seat);
    QLineEdit* edit(int index) const;

    contacts::BeltContext context_;
    contacts::BeltEdit edit_;
    contacts::BeltUnits units_;
    int seat_ = 0;
    int belt_ = 0;
    bool occupantFound_ = false;
    contacts::BeltValues shown_;
    std::array<QString, 8> shownTexts_;
    QComboBox* seats_ = nullptr;
    QComboBox* belts_ = nullptr;
    QComboBox* attachedTo_ = nullptr;
    QCheckBox* inUse_ = nullptr;
    std::vector<QWidget*> beltFields_;
};
