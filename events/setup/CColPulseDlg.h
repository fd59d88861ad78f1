#pragma once
// The collision pulse editor: one vehicle's pulse of the current event as a seven-column table
// (time and six components of the chosen kind) with a graph of its magnitude, the choice of kind
// and of data source (the user's own table, or the pulse another event's results supply for the
// same vehicle), New, Open and Save As of pulse files, and the factors and options dialogs. It
// edits its own copy of the record; the caller takes pulse() back after OK.
#include "calc/records/CollisionPulse.h"
#include "events/setup/PulseTable.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

#include <functional>
#include <memory>
#include <string>

class CalcManager;
class CalcNode;
class QComboBox;

// What the editor needs of the case around it.
struct PulseEditorContext {
    CalcNode* event = nullptr;       // the current event
    CalcManager* events = nullptr;   // the case's events, the other data sources
    int32_t vehicleId = 0;
    std::string vehicleName;
    std::string profilePath;         // where "LoseChanges" of "CollisionPulse" is kept
};

// The kinds the event's method accepts, from its four flags.
void acceptedPulseKinds(const CalcNode& event, bool accepted[4]);

class CColPulseDlg : public CQelDialog, public PasteGrowHook {
    Q_OBJECT
public:
    enum {
        IDD = 309,
        IDC_DATA_SOURCE = 1000,
        IDC_FONT_EDIT = 1001,
        IDC_FACTORS = 1050,
        IDC_NEW = 1051,
        IDC_OPEN = 1052,
        IDC_OPTIONS = 1053,
        IDC_SAVE_AS = 1054,
        IDC_PULSE_TYPE = 1958,
        IDC_APPLY = 1959,
        IDC_PRINT = 1960,
        IDC_GRID = 3371,
        IDC_GRAPH = 3377,
    };

    CColPulseDlg(const CaCollisionPulse& pulse, const PulseEditorContext& context, QWidget* parent = nullptr);
    ~CColPulseDlg() override;

    const CaCollisionPulse& pulse() const { return pulse_; }
    int currentKind() const { return kind_; }
    CEditGrid& grid() { return *grid_; }
    GraphPlot& graph() { return graph_; }
    QComboBox* kindList() const { return kindList_; }
    QComboBox* sourceList() const { return sourceList_; }

    // The file the user chooses for Open (save false) or Save As (save true), starting in the
    // folder with the filter; empty when cancelled. A file dialog unless a test sets another.
    std::function<std::string(bool save, const std::string& folder, const std::string& filter)> chooseFile;

    // The table rules on the grid as it stands.
    int countTableRows() const;
    bool isTableChanged() const;
    void storeGrid();

    void growTableForPaste(CEditGrid& grid, const std::string& clipboardText) override;

    // The buttons' handlers.
    void onApply();
    void onNew();
    void onOpen();
    void onSaveAs();
    void onFactors();
    void onOptions();
    void onPrint();

protected:
    bool onOk() override;
    // Kept within the screen's free area (a scaled desktop may be smaller than the dialog).
    void showEvent(QShowEvent* event) override;

private:
    // The grid wide enough for its seven columns, within what the screen allows.
    void fitGridWidth();
    void fillKindList();
    void fillDataSourceList();
    void fillGrid();
    void updateGraph();
    bool ownSourceSelected() const;
    int selectedKind() const;
    void selectKindEntry(int kind);
    void onKindChosen(int index);
    void onSourceChosen(int index);
    bool confirmDroppingEdits();
    // Duplicate times, incomplete rows and ranges; false (with the message shown) at the first failure.
    bool checkTable(const GridTextSnapshot& texts);
    // The grid's filled rows moved up over its blank ones; texts follows the grid.
    void removeBlankRows(GridTextSnapshot& texts);
    // The table stored from the grid's texts, the grid then showing the stored values.
    void storeGrid(GridTextSnapshot& texts);
    std::string kindFolder() const;

    CaCollisionPulse pulse_;
    PulseEditorContext context_;
    int kind_ = -1;
    int rememberedKind_ = -1;
    int rememberedSource_ = 0;
    int loadedRows_ = 0;
    QComboBox* sourceList_ = nullptr;
    QComboBox* kindList_ = nullptr;
    CEditGrid* grid_ = nullptr;
    QWidget* graphArea_ = nullptr;
    GraphPlot graph_;
    QColor ownBackground_;
};

// Whether two pulse records hold the same values (fields and all four tables).
bool samePulse(const CaCollisionPulse& a, const CaCollisionPulse& b);
