#pragma once
// Options > Preferences: diagnostic level, automatic backups, date style, key results, the
// vehicle dimension basis, the view's background colour, the skid-mark height, the report font
// size and the monitor width. OK checks every field first and only then stores all settings;
// Cancel leaves the settings as they were.
#include "foundation/widgets/CQelDialog.h"

#include <QPointer>
#include <QColorDialog>
#include <QPushButton>
#include <cstdint>

class QColorDialog;
class QRadioButton;
class ResourceNode;
class SettingsRefresh;

// The backup interval after a step of the spin buttons: the minutes typed plus the step, held
// inside the whole minutes of the entry's valid range.
int steppedBackupMinutes(const QString& typed, int step, const ResourceNode* entry);

// The report font sizes of the list, by position.
constexpr int kReportFontSizes[5] = {8, 10, 12, 14, 16};

class CUserPrefDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 325,
        IDC_LEVEL1 = 1014, IDC_LEVEL2 = 3220, IDC_LEVEL3 = 1016, IDC_LEVEL4 = 1017,
        IDC_BACKUP_OFF = 1019, IDC_BACKUP_ON = 1018, IDC_BACKUP_AT_MODE = 1013,
        IDC_BACKUP_OPTION_LABEL = 3604, IDC_MINUTES = 3605, IDC_MINUTES_SPIN = 1064, IDC_MINUTES_LABEL = 3603,
        IDC_DATE_MDY = 3218, IDC_DATE_DMY = 3219,
        IDC_KEYRES_LABEL = 3269, IDC_KEYRES_DEFAULT = 3221, IDC_KEYRES_PREVIOUS = 3223, IDC_KEYRES_CUSTOM = 3224,
        IDC_KEYRES_EDIT = 1011, IDC_KEYRES_COPY = 1015,
        IDC_BASIS_LABEL = 3270, IDC_BASIS_SPRUNG = 3222, IDC_BASIS_TOTAL = 3225,
        IDC_BACK_COLOR = 1010,
        IDC_SKID_LABEL = 2376, IDC_SKID = 2377,
        IDC_FONT_SIZE = 1000,
        IDC_MONITOR_LABEL = 3540, IDC_MONITOR = 2378,
    };

    // refresh: the open windows to refresh after OK (may be null).
    explicit CUserPrefDlg(SettingsRefresh* refresh, QWidget* parent = nullptr);
    ~CUserPrefDlg() override;

    int fontSize() const { return fontSize_; }
    const float* workingColour() const { return colour_; }
    // The colour editor opened by Set Background Color (null until then and after closing).
    QColorDialog* colourEditor() const { return colourEditor_.data(); }

protected:
    bool onOk() override;
    void done(int result) override;

private:
    QRadioButton* radio(int id) const;
    void onKeyResultsSource();
    void onBackupSwitch();
    void stepMinutes(int step);
    void openColourEditor();

    SettingsRefresh* refresh_;
    bool customKeyResultsEditable_ = false;
    float skidMarkDelta_ = 0.0f;  // program units
    float monitorWidth_ = 0.0f;
    float minutes_ = 0.0f;
    int fontSize_ = 10;
    float colour_[3] = {0, 0, 0};
    QPointer<QColorDialog> colourEditor_;
};
