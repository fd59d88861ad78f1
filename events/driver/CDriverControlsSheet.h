#pragma once
// The driver-controls sheet of one vehicle of the current event and its pages: the steer, brake
// and throttle tables, gear shifts, the path follower, wheel data and lights. Every page edits the working copy of
// the vehicle's driver controls that the sheet is given; nothing reaches the event before the
// caller writes the copy back after OK. The sheet keeps its page titles and the page in use in
// the event while the program runs.
#include "events/driver/DriverRules.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelPropertySheet.h"

#include <QPointer>
#include <array>

class CalcNode;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class VehicleNode;

class CDriverControlsSheet;

// A page of three time tables chosen in a list, shown in an edit grid.
class CTimeTablePage : public CQelPropertyPage, public PasteGrowHook {
    Q_OBJECT
public:
    CTimeTablePage(CDriverControlsSheet& sheet, driver::Page page, int listId, int captionId, int gridId);

    CEditGrid* grid() const { return grid_; }
    QComboBox* tableList() const { return list_; }
    QCheckBox* flagBox() const { return flag_; }
    // The table kind in the grid; -1 while none is shown.
    int shownTable() const { return shown_; }
    driver::TableCells gridCells() const;

    void onSetActive() override;
    bool onKillActive() override;
    bool onApply() override;
    void growTableForPaste(CEditGrid& grid, const std::string& clipboardText) override;

    // The sheet's row buttons act on the page's grid.
    void insertDuplicateRow();
    void fillRowFromCell();
    void updateRowButtons();
    // The grid no longer reports to the sheet (the sheet is going).
    void detachFromSheet();

protected:
    // The table kinds of the list's entries, in order.
    virtual std::vector<int> entries() const = 0;
    virtual std::string entryKey(int table) const = 0;
    virtual std::string captionText(int table) const = 0;
    virtual driver::TableColumns columns(int table) const = 0;
    virtual CaDynTables& record() = 0;
    virtual int32_t& selectedTable() = 0;
    // The table to show when the page is shown; -1: none (no entry selected).
    virtual int tableToShow() = 0;
    // The page's check box (Ackermann, clutch): its text and whether the table shows it.
    virtual std::string flagKey() const { return std::string(); }
    virtual bool flagShown(int /*table*/) const { return false; }
    virtual int32_t* flagWord() { return nullptr; }
    // Whether leaving the page refuses duplicate times (Apply always does).
    virtual bool duplicatesOnLeave() const { return true; }
    // Whether choosing the entry already shown rereads it.
    virtual bool rereadSameEntry() const { return true; }

    void fillTable(int table);
    void fillCells(int table, const driver::TableCells& cells);
    void storeTable(int table, const driver::TableCells& cells);
    void onTableChosen(int index);

    CDriverControlsSheet& sheet_;
    driver::Page page_;
    QComboBox* list_;
    QLabel* caption_;
    CEditGrid* grid_;
    QCheckBox* flag_;
    int shown_ = -1;
    bool filling_ = false;
    // The grid passed the checks of leaving the page and was stored; no cell changed since.
    bool checked_ = false;
};

class CSteerPage : public CTimeTablePage {
    Q_OBJECT
public:
    enum { IDD = 172, IDC_LIST = 1402, IDC_CAPTION = 1403, IDC_GRID = 1404, IDC_ACKERMANN = 4158 };
    explicit CSteerPage(CDriverControlsSheet& sheet);

protected:
    std::vector<int> entries() const override { return {0, 1}; }
    std::string entryKey(int table) const override;
    std::string captionText(int table) const override;
    driver::TableColumns columns(int table) const override;
    CaDynTables& record() override;
    int32_t& selectedTable() override;
    int tableToShow() override;
    std::string flagKey() const override { return "EventSteerTableAckermannLbl"; }
    bool flagShown(int table) const override;
    int32_t* flagWord() override;
    bool duplicatesOnLeave() const override { return false; }
    bool rereadSameEntry() const override { return false; }
};

class CBrakePage : public CTimeTablePage {
    Q_OBJECT
public:
    enum { IDD = 169, IDC_LIST = 1399, IDC_CAPTION = 1400, IDC_GRID = 1401 };
    explicit CBrakePage(CDriverControlsSheet& sheet);

protected:
    std::vector<int> entries() const override;
    std::string entryKey(int table) const override;
    std::string captionText(int table) const override;
    driver::TableColumns columns(int table) const override;
    CaDynTables& record() override;
    int32_t& selectedTable() override;
    int tableToShow() override;
};

class CThrottlePage : public CTimeTablePage {
    Q_OBJECT
public:
    enum { IDD = 167, IDC_LIST = 1396, IDC_CAPTION = 1397, IDC_GRID = 3372, IDC_CLUTCH = 4080 };
    explicit CThrottlePage(CDriverControlsSheet& sheet);

protected:
    std::vector<int> entries() const override;
    std::string entryKey(int table) const override;
    std::string captionText(int table) const override;
    driver::TableColumns columns(int table) const override;
    CaDynTables& record() override;
    int32_t& selectedTable() override;
    int tableToShow() override;
    std::string flagKey() const override { return "EventThrottleTableClutch"; }
    bool flagShown(int table) const override { return table == 0; }
    int32_t* flagWord() override;
};

class CGearPage : public CQelPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 171, IDC_TABLE = 1405, IDC_COUNT = 1406, IDC_TIME1 = 1407, IDC_GEAR1 = 1040 };
    explicit CGearPage(CDriverControlsSheet& sheet);

    void onSetActive() override;
    bool onKillActive() override;
    bool onApply() override;

private:
    void fillGearChoices(int list);
    void showList(int list);
    bool storeShownList();
    void enableRows(int count);
    void onTableChosen(int index);
    GearShift* shiftsOf(int list);
    int32_t& countOf(int list);

    CDriverControlsSheet& sheet_;
    QComboBox* table_;
    QComboBox* count_;
    std::array<QLineEdit*, 10> times_{};
    std::array<QComboBox*, 10> gears_{};
    // What each row showed of the list shown: a row left so keeps its time and gear exactly.
    std::array<QString, 10> shownTimes_{};
    std::array<int, 10> shownGears_{};
    int shownList_ = 0;
    bool filling_ = false;
};

class CWheelDataPage : public CQelPropertyPage {
    Q_OBJECT
public:
    enum { IDD = 175, IDC_SKIDDING = 1450, IDC_FIRST_EDIT = 1460, IDC_FIRST_SLIDER = 1480 };
    explicit CWheelDataPage(CDriverControlsSheet& sheet);

    void onInitPage() override;
    void onSetActive() override;
    bool onKillActive() override;

private:
    CDriverControlsSheet& sheet_;
    QCheckBox* skidding_;
    std::vector<std::pair<std::string, QLineEdit*>> rows_;
    std::vector<class QSlider*> sliders_;
};

class CEvtLightsPage : public CQelPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 538, IDC_LIST = 1500, IDC_TYPE = 1501, IDC_ACTIVE = 1502, IDC_DRIVER = 1503, IDC_TABLE_RADIO = 1504,
        IDC_GRID = 1505, IDC_CYCLE = 1506, IDC_TOGGLE = 1507
    };
    explicit CEvtLightsPage(CDriverControlsSheet& sheet);

    void onInitPage() override;
    bool onKillActive() override;
    // The light whose settings the controls show; -1 while none.
    int currentLight() const { return current_; }
    const std::vector<int>& multiSelection() const { return multi_; }
    // Switched off because language entries of its numbers are missing: nothing is stored.
    bool switchedOff() const { return switchedOff_; }

private:
    void showLight(int index);
    void applyEnabling();
    bool validateShown();
    void storeShown();
    void onSelectionChanged();

    CDriverControlsSheet& sheet_;
    QListWidget* list_;
    QLineEdit* type_;
    QCheckBox* active_;
    QRadioButton* driver_;
    QRadioButton* table_;
    CEditGrid* grid_;
    QLineEdit* cycle_;
    QLineEdit* toggle_;
    QWidget* inUse_;
    int current_ = -1;
    std::vector<int> multi_;
    bool switching_ = false;
    bool switchedOff_ = false;
};

class CDriverControlsSheet : public CQelPropertySheet {
    Q_OBJECT
public:
    enum { ID_FILL_ROW = 3877, ID_INSERT_ROW = 3878 };

    // The sheet for the vehicle in the event, on the working copy of its driver controls.
    CDriverControlsSheet(CalcNode& event, const VehicleNode& vehicle, CaDriverControls& controls,
                         QWidget* parent = nullptr);
    ~CDriverControlsSheet() override;

    CalcNode& event() const { return event_; }
    const VehicleNode& vehicle() const { return vehicle_; }
    CaDriverControls& controls() const { return controls_; }
    const CALC_HEADER& header() const;
    // The pages in tab order, as the rules chose them.
    const std::vector<driver::Page>& pageKinds() const { return kinds_; }
    CQelPropertyPage* pageOf(driver::Page kind) const;

    QPushButton* fillRowButton() const { return fill_; }
    QPushButton* insertRowButton() const { return insert_; }
    void enableRowButtons(bool insert, bool fill);
    // Records the page with this title as the page to open next time.
    void rememberPage(const QString& title);

private:
    void onFillRow();
    void onInsertRow();

    CalcNode& event_;
    const VehicleNode& vehicle_;
    CaDriverControls& controls_;
    std::vector<driver::Page> kinds_;
    QPushButton* fill_ = nullptr;
    QPushButton* insert_ = nullptr;
};
