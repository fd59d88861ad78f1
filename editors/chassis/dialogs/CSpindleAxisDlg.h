#pragma once
// The steering geometry of one wheel: caster, king-pin inclination, steering offset, stub-axle
// length, toe-in and steer-axis friction, and the two steering stops (right and left, one shown
// at a time). Offset and stub-axle length are tied through the king-pin, the static camber and
// the tire's radius (SpindleGeometry): typing or sliding either one, or the king-pin, works out
// the other. OK checks the fields shown, then the stop not shown (shown with the focus on its
// field when it fails). Edits a copy; the caller takes record() after OK.
#include "editors/chassis/SpindleGeometry.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QRadioButton;
class SliderRows;
class VehicleNode;

class CSpindleAxisDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 274,
        IDC_CASTER = 1700, IDC_CASTER_SLIDER = 1699, IDC_CASTER_LABEL = 2292,
        IDC_KING_PIN = 1702, IDC_KING_PIN_SLIDER = 1701, IDC_KING_PIN_LABEL = 2293,
        IDC_OFFSET = 1704, IDC_OFFSET_SLIDER = 1703, IDC_OFFSET_LABEL = 2294,
        IDC_STUB_AXLE = 1718, IDC_STUB_AXLE_SLIDER = 1717, IDC_STUB_AXLE_LABEL = 2300,
        IDC_TOE = 1706, IDC_TOE_SLIDER = 1705, IDC_TOE_LABEL = 2295,
        IDC_FRICTION = 1708, IDC_FRICTION_SLIDER = 1707, IDC_FRICTION_LABEL = 2296,
        IDC_STOP_ANGLE = 1712, IDC_STOP_ANGLE_SLIDER = 1711, IDC_STOP_ANGLE_LABEL = 2297,
        IDC_STOP_RATE = 1714, IDC_STOP_RATE_SLIDER = 1713, IDC_STOP_RATE_LABEL = 2298,
        IDC_STOP_DAMPING = 1716, IDC_STOP_DAMPING_SLIDER = 1715, IDC_STOP_DAMPING_LABEL = 2299,
        IDC_RIGHT_STOP = 1709, IDC_LEFT_STOP = 1710,
    };

    // suspension: the suspension dialog's copy (its static camber); the tire's radius comes from
    // the vehicle's wheel.
    CSpindleAxisDlg(const VehicleNode& vehicle, const VeSuspensionData& suspension, int axle, int side,
                    QWidget* parent = nullptr);
    ~CSpindleAxisDlg() override;

    const VeSpindle& record() const { return work_; }
    // 0 the right stop, 1 the left one.
    int shownStop() const { return shown_; }
    // Every language key the dialog reads, checked before it is made.
    static std::vector<std::string> languageKeys();

protected:
    bool onOk() override;

private:
    void showStop(int stop);
    void onStop(int stop);
    // The offset worked out from the stub-axle length and the king-pin, and the reverse.
    void offsetFromLength();
    void lengthFromOffset();
    void writeCoupled(int row, float programValue);

    VeSpindle work_;
    SpindleCoupling coupling_;
    int shown_ = 0;
    std::array<float, 3> stopValues_ {};
    std::unique_ptr<SliderRows> alignment_;
    std::unique_ptr<SliderRows> stops_;
    QRadioButton* buttons_[2] = {};
    // Set while the dialog writes the offset (the length) so that its change does not work out
    // the other one again.
    bool writingOffset_ = true;
    bool writingLength_ = true;
};
