#pragma once
// Help > About: the product, its version and service pack, and when the program was built.
#include <QDialog>

class FeatureMgr;

class CVeldraAbout : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 305, IDC_PRODUCT = 3226, IDC_DESCRIPTION = 3227, IDC_SERVICE_PACK = 3228, IDC_VERSION = 3229,
        IDC_LEGAL = 3460, IDC_BUILD_DATE = 3073, IDC_BUILD_TIME = 3074, IDC_ICON = 128
    };

    explicit CVeldraAbout(const FeatureMgr& features, QWidget* parent = nullptr);
};

// The build's date and time as the compiler gives them ("Mar  4 2025", "12:34:56").
const char* programBuildDate();
const char* programBuildTime();
