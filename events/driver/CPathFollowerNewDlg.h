#pragma once
// The path-follower page of the driver-controls sheet: "Use Path Follower", the model version and
// a tab control of five sub-pages (path source, driver model, steering, speed, neuro-muscular
// filter) that all edit the sheet's working copy of the path-follower record. The sub-pages get
// no page notifications: the page enables them and has them store on OK, which checks every field
// of every sub-page (also while the path follower is off) and shows the first one that refuses.
#include "events/driver/FieldRows.h"
#include "events/driver/WheelRules.h"
#include "foundation/widgets/CQelPropertySheet.h"

#include <QTabWidget>

struct CaPathFollower;
class CDriverControlsSheet;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// A sub-page of the tab control.
class CPathSubPage : public QWidget {
    Q_OBJECT
public:
    CPathSubPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    // Fills the controls from the record (once, when the tab control creates the sub-page).
    virtual void initDialog() {}
    virtual void enableControls(bool on) = 0;
    // Checks the values and writes them into the record; false keeps the record's fields.
    virtual bool store() = 0;
    // The controls are switched off for good (language entries missing); store writes nothing.
    bool switchedOff() const { return switchedOff_; }
    const FieldRows& rows() const { return rows_; }

protected:
    bool allows(int word) const;
    // Builds the rows of the keys into the grid, one per line from line 0.
    void addRows(QGridLayout* grid, const std::vector<std::string>& keys, int firstId, int firstLine = 0);
    void showRows(const std::vector<float*>& fields);
    bool storeRows(const std::vector<float*>& fields);
    void enableRows(int first, int last, bool on);
    // Missing entries: one message, the sub-page switched off.
    bool switchOffWhenMissing(const std::vector<std::string>& keys);

    CDriverControlsSheet& sheet_;
    CaPathFollower& record_;
    FieldRows rows_;
    bool switchedOff_ = false;
};

class CPathFollowerPathPage : public CPathSubPage {
    Q_OBJECT
public:
    enum { IDC_POSITIONS = 4201, IDC_TABLE = 4202 };
    CPathFollowerPathPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    void enableControls(bool on) override;
    bool store() override { return true; }

private:
    QLabel* label_;
    QRadioButton* positions_;
    QRadioButton* table_;
};

class CPathFollowerDriverPage : public CPathSubPage {
    Q_OBJECT
public:
    enum { IDC_FIRST_EDIT = 4210 };
    CPathFollowerDriverPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    void initDialog() override;
    void enableControls(bool on) override;
    bool store() override;

private:
    QGroupBox* group_;
};

class CPathFollowerMethodPage : public CPathSubPage {
    Q_OBJECT
public:
    enum { IDC_STEERING = 4220, IDC_TORQUE = 4221, IDC_FIRST_EDIT = 4222 };
    CPathFollowerMethodPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    void initDialog() override;
    void enableControls(bool on) override;
    bool store() override;
    // The "Use Path Follower" state store checks the way against.
    void setPathFollowerOn(bool on) { pathFollowerOn_ = on; }
    QRadioButton* steering() const { return steering_; }
    QRadioButton* torque() const { return torque_; }

private:
    void applyView(const driver::SteerWayView& view);
    void onSteering();

    QGroupBox* group_;
    QRadioButton* steering_;
    QRadioButton* torque_;
    bool pathFollowerOn_ = false;
};

class CPathFollowerSpeedPage : public CPathSubPage {
    Q_OBJECT
public:
    enum { IDC_USE = 4240, IDC_FIRST_EDIT = 4241 };
    CPathFollowerSpeedPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    void initDialog() override;
    void enableControls(bool on) override;
    bool store() override;
    QCheckBox* useBox() const { return use_; }

private:
    void boxRule();
    QCheckBox* use_;
    QGroupBox* throttle_;
    QGroupBox* brake_;
    bool on_ = true;
};

class CPathFollowerFilterPage : public CPathSubPage {
    Q_OBJECT
public:
    enum { IDC_USE = 4260, IDC_FIRST_EDIT = 4261 };
    CPathFollowerFilterPage(CDriverControlsSheet& sheet, CaPathFollower& record);
    void initDialog() override;
    void enableControls(bool on) override;
    bool store() override;
    QCheckBox* useBox() const { return use_; }

private:
    void boxRule();
    QCheckBox* use_;
    QGroupBox* group_;
    bool on_ = true;
};

// The five sub-pages in tab order; a click or a key on a tab shows its sub-page.
class CPathTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    enum { IDC_TABS = 4200 };
    CPathTabCtrl(CDriverControlsSheet& sheet, CaPathFollower& record);

    // Once: every sub-page fills itself from the record.
    void createPages();
    void showPage(int index);
    void enablePages(bool on);
    // Stores every sub-page in tab order; the first that refuses is shown and answers false.
    bool storePages();
    CPathSubPage* subPage(int index) const { return pages_.at(index); }

private:
    std::vector<CPathSubPage*> pages_;
    bool created_ = false;
};

class CPathFollowerNewDlg : public CQelPropertyPage {
    Q_OBJECT
public:
    enum { IDC_USE = 4190, IDC_VER1 = 4191, IDC_VER2 = 4192 };
    CPathFollowerNewDlg(CDriverControlsSheet& sheet, CaPathFollower& record);

    void onSetActive() override;
    bool onKillActive() override;
    bool onApply() override;

    CPathTabCtrl* tabControl() const { return tabs_; }
    QCheckBox* useBox() const { return use_; }

private:
    void onUsePathFollower();

    CDriverControlsSheet& sheet_;
    CaPathFollower& record_;
    QCheckBox* use_;
    QLabel* model_;
    QRadioButton* ver1_;
    QRadioButton* ver2_;
    CPathTabCtrl* tabs_;
};
