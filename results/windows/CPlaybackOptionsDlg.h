#pragma once
// Options > Playback: the playback interval, the step in seconds at which playback and the
// variable output tables go through the results. OK keeps the interval in the settings and sets
// the open case's playback step (short intervals become whole fractions of a second); the
// caller then refreshes the view, and refills the variable output windows when the interval
// changed.
#include "foundation/widgets/CQelDialog.h"

class CQelSlider;
class Configuration;
struct CaseTiming;

class CPlaybackOptionsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 153, IDC_INTERVAL_LABEL = 2252, IDC_INTERVAL_EDIT = 2378, IDC_INTERVAL_SLIDER = 2473 };

    // settings: the user's settings (their interval is shown and set); caseTiming: the open
    // case's playback step (may be null).
    CPlaybackOptionsDlg(Configuration& settings, CaseTiming* caseTiming, QWidget* parent = nullptr);

    // After OK: whether the interval differs from the one the dialog opened with.
    bool intervalChanged() const { return changed_; }

protected:
    bool onOk() override;

private:
    Configuration& settings_;
    CaseTiming* caseTiming_;
    float interval_ = 0.0f;  // seconds, bound to the edit
    float opened_ = 0.0f;
    bool changed_ = false;
};
