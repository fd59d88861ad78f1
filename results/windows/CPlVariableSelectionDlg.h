#pragma once
// The output-variable selection: an object of an event, one of its output groups, and variables
// of that group. Its callers each use a mode: the variable export (the export list, every vehicle
// of the event at once), the variable output window (the window list, every vehicle and human),
// the key-results lists (the key-results list of one object, written to the user's list file on
// OK) and the Video Creator (one list per object of the playback's events).
#include "calc/PlVariableList.h"
#include "foundation/widgets/CQelDialog.h"
#include "results/VariableGroups.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CaDataNode;
class CalcNode;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;

class CPlVariableSelectionDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 372,
        IDC_GROUPS = 3075,
        IDC_GROUP_LABEL = 3077,
        IDC_OBJECT = 3079,
        IDC_VARIABLES = 3084,
        IDC_CLEAR_SELECTION = 3085,
        IDC_CLEAR_ALL = 3086,
    };
    enum class Mode { Export, Playback, Window, KeyResults };
    // The contact menus' item ids: the contacted object's surfaces and ellipsoids.
    static constexpr int kSurfaceMenuBase = 4000;
    static constexpr int kEllipsoidMenuBase = 5000;

    CPlVariableSelectionDlg(Mode mode, CalcNode* event, QWidget* parent = nullptr);
    ~CPlVariableSelectionDlg() override;

    // ---- set by the caller before exec, read afterwards
    int32_t currentObject = 0;
    int currentGroup = 0;
    bool custom = false;         // key-results mode: the custom list (files 2 and 3)
    std::string profilePath;     // where Clear All's don't-ask-again choice is kept
    std::function<void()> markModified;
    PlVariableList exportList;      // export mode
    PlVariableList windowList;      // window mode, in the order chosen
    PlVariableList keyResultsList;  // key-results mode
    // Playback mode: the events (ten at most) and one list per object id.
    void addEventId(int32_t id);
    const std::vector<int32_t>& eventIds() const { return eventIds_; }
    std::map<int32_t, PlVariableList> objectLists;

    Mode mode() const { return mode_; }
    CalcNode* event() const { return event_; }
    // The objects offered by the combo, by id (vehicles first).
    const std::vector<int32_t>& objectIds() const { return objectIds_; }
    // The rows of the Output Groups list.
    const std::vector<vargroups::GroupRow>& groupRows() const { return rows_; }

    int exec() override;

protected:
    bool onOk() override;

private:
    void initialise();
    void onSelChangeObject();
    void onSelChangeGroup();
    void onSelChangeVariables();
    void onClearSelection();
    void onClearAll();
    bool chooseContact();
    void showChosen();
    CaDataNode* objectNode(int32_t id) const;
    // Playback mode: the events given by addEventId that the case holds; the event that holds
    // an object (other modes: the dialog's event).
    std::vector<CalcNode*> playedEvents() const;
    CalcNode* objectEvent(int32_t id) const;
    bool rowValid(const vargroups::GroupRow& row) const;
    bool eventHasContacts() const;
    PlVariableList* workingList();
    // Whether the working list holds the variable for the current object.
    bool chosen(const VariableIdentity& identity) const;
    bool add(const VariableIdentity& identity);
    void remove(const VariableIdentity& identity);

    Mode mode_;
    CalcNode* event_;
    std::vector<int32_t> eventIds_;
    std::vector<int32_t> objectIds_;
    std::vector<vargroups::GroupRow> rows_;
    VariableIdentity current_;
    int leading_ = 1;
    bool vehicle_ = true;
    bool initialised_ = false;
    bool syncing_ = false;
    QComboBox* objects_;
    QListWidget* groups_;
    QLabel* groupLabel_;
    QListWidget* variables_;
};
