#pragma once
// The base of the tire table dialogs whose pairs (load and speed, or longitudinal slip and slip
// angle) hold a few numbers shown as fields with sliders: the two lists with Add, Delete and
// Edit (LoadSpeedPanel), the fields of the selected pair, a graph drawn from them, Print, Apply,
// OK and Cancel. Leaving a pair, Apply and OK check the fields in their order (the first value
// outside its valid range keeps the focus and the pair) and store them; a value typed outside
// the valid range is held at its nearer end when its box is left. The dialog edits its own copy.
#include "editors/tire/dialogs/LoadSpeedPanel.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

#include <memory>
#include <string>
#include <vector>

class SliderRows;
struct SliderRow;

// A field's box, when left with a number outside the valid range, gets the nearer end.
void clampWhenLeft(const SliderRow& row);

class TirePairFieldsDlg : public CQelDialog {
    Q_OBJECT
public:
    ~TirePairFieldsDlg() override;

    LoadSpeedPanel& lists() { return *panel_; }
    GraphPlot& graph() { return graph_; }
    int firstIndex() const { return panel_->index(TableKind::First); }
    int secondIndex() const { return panel_->index(TableKind::Second); }
    // Apply: the fields checked and stored, the graph drawn again. False when a check refused.
    bool apply();

protected:
    struct Field {
        std::string key;
        int label, slider, edit;
    };
    struct Ids {
        int graph, print, apply;
    };
    explicit TirePairFieldsDlg(QWidget* parent);
    // Builds the lists, the graph and the fields (their values in shown(i), program units).
    void build(const LoadSpeedPanel::Setup& lists, LoadSpeedAccess access, const std::vector<Field>& fields, Ids ids);
    float& shown(int field) { return shown_.at(static_cast<size_t>(field)); }
    SliderRows& fields() { return *fields_; }

    // The selected pair into shown() and back.
    virtual void pairToShown() = 0;
    virtual void shownToPair() = 0;
    virtual void setUpGraph() = 0;
    // The selected pair shown: fields, sliders and graph.
    void showPair();
    bool onOk() override;

private:
    bool storeShown();

    GraphPlot graph_;
    std::unique_ptr<SliderRows> fields_;
    std::unique_ptr<LoadSpeedPanel> panel_;
    std::vector<float> shown_;
};
