#pragma once
// The key results window of one vehicle or human of an event: a two-column table "Variable" /
// "Result". For a simulated event it lists the object's chosen output variables grouped by
// output group (a blue group row in a smaller font opens each group) with their values at the
// playback time; for a reconstruction it lists the results the method sent for the object. The
// object's calculation data makes, keeps and drives it (calc/KeyResultsWindow.h); the window is
// never closed by the user: its close box hides it and switches Show Key Results off.
#include "calc/KeyResultsWindow.h"

#include <QDialog>
#include <functional>

class CaDataNode;
class CaHuDataNode;
class CaVeDataNode;
class KeyResultValueItem;
class QPushButton;
class QTableWidget;

class CKeyResultsDlg : public QDialog, public KeyResultsWindow {
    Q_OBJECT
public:
    CKeyResultsDlg(CalcNode& event, CaDataNode& node, bool vehicle, float time, QWidget* parent);
    ~CKeyResultsDlg() override;

    // ---- KeyResultsWindow
    void setVariableList(PlVariableList* list) override;
    void setReconRecord(const RPT_RECON_KEY_RESULTS_DATA* record) override;
    void setReconResultsSetup(const int32_t flags[16]) override;
    void buildTable() override;
    void updateValues(float time) override;
    void setTitle(const std::string& title) override;
    bool geometry(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const override;
    void moveTo(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool isShown() const override { return isVisible(); }
    void setShown(bool shown) override;

    QTableWidget* table() const { return table_; }
    QPushButton* selectButton() const { return select_; }
    float time() const { return time_; }
    // The window comes back onto the screens when it left them (110, 110).
    void ensureOnScreen();
    // The first place of the window of the event's index-th object: beside the others, inside
    // the main view's area (the parent's central widget), clear of the toolbar and of the
    // window given (the event objects window at the view's right edge), whole on the screen.
    void placeAmongOthers(int index, const QWidget* keepClear = nullptr);

    // What the application gives the window: the variable selection (the custom key-results
    // dialog on a copy of the list; true on OK), and what closing the window does to the Show
    // Key Results option (switched off).
    static std::function<bool(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list)> selectVariables;
    static std::function<void(bool shown)> keyResultsShown;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSelectVariable();
    void layoutColumns();
    void buildReconTable();
    void fillReconValues();
    bool isReconstruction() const;
    std::string keyResultsObjectName() const;
    QColor objectColour() const;
    void setCell(int row, int column, const QString& text);
    // Makes the Result cell of the variable when it has none; false when its row is not in the table.
    bool valueItem(int32_t variable);

    CalcNode& event_;
    CaDataNode& node_;
    bool vehicle_;
    float time_;
    PlVariableList* variables_ = nullptr;
    const RPT_RECON_KEY_RESULTS_DATA* reconRecord_ = nullptr;
    int32_t reconFlags_[16] = {};
    std::string valueFormat_;
    QPushButton* select_ = nullptr;
    QTableWidget* table_ = nullptr;
    std::vector<int> variableRows_;
    // The Result cells of the variables (owned by the table; made at the first value).
    std::vector<KeyResultValueItem*> valueItems_;
    static bool selectionInProgress_;
};

// Installs the factory that gives the objects of events a CKeyResultsDlg over parent, clear of
// the window keepClear gives (the previous factory comes back when the returned object goes).
class KeyResultsWindowsInstaller {
public:
    explicit KeyResultsWindowsInstaller(std::function<QWidget*()> parent,
                                        std::function<QWidget*()> keepClear = {});
    ~KeyResultsWindowsInstaller();

private:
    class Factory;
    std::unique_ptr<Factory> factory_;
    KeyResultsWindowFactory* previous_ = nullptr;
};
