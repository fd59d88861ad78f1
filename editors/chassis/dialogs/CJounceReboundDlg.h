#pragma once
// The jounce (compression) and rebound (extension) stops of one wheel's suspension: one set of
// four fields shows one stop at a time, the two radio buttons switch between them (the values
// shown are kept for their stop). OK checks both stops and shows the one that fails. Edits a
// copy; the caller takes record() after OK.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeChassis.h"

#include <array>
#include <memory>

class QRadioButton;
class SliderRows;

class CJounceReboundDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 273,
        IDC_JOUNCE = 1671, IDC_REBOUND = 1672,
        IDC_DEFLECTION = 1674, IDC_DEFLECTION_SLIDER = 1673, IDC_DEFLECTION_LABEL = 2232,
        IDC_LINEAR = 1676, IDC_LINEAR_SLIDER = 1675, IDC_LINEAR_LABEL = 2233,
        IDC_CUBIC = 1678, IDC_CUBIC_SLIDER = 1677, IDC_CUBIC_LABEL = 2234,
        IDC_ENERGY = 1680, IDC_ENERGY_SLIDER = 1679, IDC_ENERGY_LABEL = 2235,
    };

    CJounceReboundDlg(const VeJounceRebound& record, int axle, int side, QWidget* parent = nullptr);
    ~CJounceReboundDlg() override;

    const VeJounceRebound& record() const { return work_; }
    // 0 the jounce stop, 1 the rebound stop.
    int shownStop() const { return shown_; }

protected:
    bool onOk() override;

private:
    // The stop clicked: the values shown go to their stop, then the clicked one is shown.
    void onStop(int stop);
    // The fields show the stop.
    void showStop(int stop);
    // The shown values read without range checks into their stop; false when a text is no number.
    bool keepShown();

    VeJounceRebound work_;
    int shown_ = 0;
    std::array<float, 4> values_ {};
    std::unique_ptr<SliderRows> rows_;
    QRadioButton* buttons_[2] = {};
};
