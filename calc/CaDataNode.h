#pragma once
// The per-object calculation data of an event: one list for its vehicles and one for its humans,
// each node filed under the id of the object it stands for. The bases hold what every kind
// shares: the chosen key-result variables, the reconstruction key results a method sent, the
// key-results window with its remembered placement, and the shared parts of the case-file forms.
// A list also owns the lock under which the process link's receive thread appends output steps
// while the GUI thread walks the tracks.
#include "calc/records/ResultRecords.h"
#include "foundation/CBinFile.h"
#include "foundation/QelManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CalcNode;
class CaDataManager;
class KeyResultsWindow;
class PlVariableList;

class CaDataNode : public QelNode {
public:
    CaDataNode();
    ~CaDataNode() override;

    CaDataManager* manager() const { return manager_; }
    void setManager(CaDataManager* manager) { manager_ = manager; }
    // The event whose list holds the node; null for a node outside a list.
    CalcNode* event() const;

    virtual bool isVehicle() const = 0;
    // Whether output steps are stored.
    virtual bool hasOutput() const = 0;
    // Opens the key-results window of the object, or refreshes the open one.
    virtual void openKeyResultsWindow(float time, CalcNode* event, bool reload) = 0;

    // The current case-file form (block version 1): id, the reconstruction flag and record.
    virtual bool ReadWrite(CBinFile& file, int direction);
    // The old form of case files before version 58 (reading only).
    virtual bool read(CBinFile& file);

    PlVariableList* variableList() const { return variableList_.get(); }
    void replaceVariableList(std::unique_ptr<PlVariableList> list);
    // Empties the node's list and fills it with copies of the other's elements.
    void copyVariablesFrom(const PlVariableList& other);

    const RPT_RECON_KEY_RESULTS_DATA* reconKeyResults() const { return reconKeyResults_.get(); }
    // Takes the record (null drops it); an open window shows it at once.
    void setReconKeyResults(std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record);

    // From the process link's receive thread: keeps the record until the GUI thread applies it.
    void receiveReconKeyResults(std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record);
    // On the GUI thread: installs what was received since the last call and updates the open
    // window; true when something changed.
    virtual bool applyReceived();

    KeyResultsWindow* keyResultsWindow() const { return window_.get(); }
    void setKeyResultsWindow(std::unique_ptr<KeyResultsWindow> window);
    // Captures the placement and closes the window.
    void closeKeyResultsWindow();
    void updateKeyResultsWindow(float time);

    // The window's placement: taken from the window, and kept in the application profile under
    // "KeyResults-ID<object id>".
    int32_t posX = -1;
    int32_t posY = -1;
    int32_t posW = -1;
    int32_t posH = -1;
    void captureKeyResultsWindowPos();
    void saveKeyResultsWindowPos();
    void restoreKeyResultsWindowPos();
    std::string keyResultsProfileSection() const;

protected:
    // Reads the key-results table file of that kind into the node's list (a list bound to the
    // event and this node); a file that cannot be opened or read leaves the list unchanged.
    void loadKeyResultsFile(int kind, CalcNode* event);
    // Shows the list (and a reconstruction record) in the window, opening one when none is open.
    void showKeyResultsWindow(CalcNode* event, float time);

private:
    CaDataManager* manager_ = nullptr;
    std::unique_ptr<KeyResultsWindow> window_;
    std::unique_ptr<PlVariableList> variableList_;
    std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> reconKeyResults_;
    std::mutex pendingMutex_;
    std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> pendingRecon_;
    bool hasPendingRecon_ = false;
};

class CaDataManager : public QelManager {
public:
    explicit CaDataManager(CalcNode* event) : event_(event) {}
    ~CaDataManager() override;

    CalcNode* event() const { return event_; }

    virtual std::unique_ptr<CaDataNode> createNode() = 0;

    // Appends the node under the object id (a new id when 0) and makes it current; gives the
    // list position.
    int32_t add(std::unique_ptr<CaDataNode> node, int32_t id);
    CaDataNode* dataAt(int32_t index) const { return static_cast<CaDataNode*>(nodeAt(index)); }
    CaDataNode* findData(int32_t id) const { return static_cast<CaDataNode*>(findNode(id)); }
    void removeAllNodes();
    bool containsObject(int32_t id) const { return findNode(id) != nullptr; }
    void setReconKeyResults(int32_t id, std::unique_ptr<RPT_RECON_KEY_RESULTS_DATA> record);
    void openKeyResultsWindows(float time, CalcNode* event, bool reload);
    void updateKeyResultsWindows(float time);

    // The whole list: int16 1, int32 count, the nodes. Reading appends; a node that cannot be
    // read fails the list (the nodes read before stay).
    bool ReadWrite(CBinFile& file, int direction);
    // int16 1, int32 count, then per node int16 1 and its key-result list. On reading the lists
    // go to the nodes the list holds, bound to the event being read.
    bool ReadWriteVariableLists(CBinFile& file, int direction, CalcNode* loadingEvent);
    // The old forms (case files before version 58).
    bool read(CBinFile& file);
    bool readVariableLists(CBinFile& file, CalcNode* loadingEvent);

    // Guards the output tracks of the list's nodes between the receive thread and the GUI thread.
    std::mutex& trackLock() const { return trackLock_; }

private:
    CalcNode* event_;
    mutable std::mutex trackLock_;
};
