#pragma once
// The key-results window of one human or vehicle of an event, as the calculation data sees it.
// The results windows implement it with a real window and install a factory; without one no
// window is opened, so the event runs the same with and without a display. Every call comes from
// the GUI thread: the process link's receive thread only stores, and the event applies what
// changed once the link has posted it to the GUI thread.
#include <cstdint>
#include <memory>
#include <string>

class CaDataNode;
class CalcNode;
class PlVariableList;
struct RPT_RECON_KEY_RESULTS_DATA;

class KeyResultsWindow {
public:
    virtual ~KeyResultsWindow() = default;

    // The list the window shows (owned by the calculation data, not by the window).
    virtual void setVariableList(PlVariableList* list) = 0;
    // The reconstruction record to show instead of the list (null: the list).
    virtual void setReconRecord(const RPT_RECON_KEY_RESULTS_DATA* record) = 0;
    // A copy of the flags of the reconstruction results the method delivers.
    virtual void setReconResultsSetup(const int32_t flags[16]) = 0;
    virtual void buildTable() = 0;
    // Fills the result column for that time; -1 keeps the window's time.
    virtual void updateValues(float time) = 0;
    virtual void setTitle(const std::string& title) = 0;

    // The screen rectangle; false while the window has no system window.
    virtual bool geometry(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const = 0;
    virtual void moveTo(int32_t x, int32_t y, int32_t width, int32_t height) = 0;

    // Whether a system window stands behind the object, whether it is shown, and showing or
    // hiding it (the Show Key Results command).
    virtual bool exists() const { return true; }
    virtual bool isShown() const { return true; }
    virtual void setShown(bool /*shown*/) {}
};

class KeyResultsWindowFactory {
public:
    virtual ~KeyResultsWindowFactory() = default;
    // A new window for the object of the node in the event, at that time.
    virtual std::unique_ptr<KeyResultsWindow> create(CalcNode& event, CaDataNode& node, bool vehicle, float time) = 0;
};

// Installs the factory (not owned); null: no windows. Returns the previous one.
KeyResultsWindowFactory* setKeyResultsWindowFactory(KeyResultsWindowFactory* factory);
KeyResultsWindowFactory* keyResultsWindowFactory();
