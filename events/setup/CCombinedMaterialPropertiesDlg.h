#pragma once
// One combined contact material: its name and eleven values, each an edit with a slider, the
// force-deflection graph (loading curve capped at the maximum force, unloading line in red), New,
// Open..., Save As... and Apply. The dialog edits a working copy; OK checks every value and the
// name and only then writes the copy into the material it was opened on, so Cancel leaves that
// material as it was, even after Apply, New or Open.
#include "events/setup/CombinedMaterialRules.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"
#include "model/records/MaterialProperties.h"

#include <array>
#include <functional>
#include <string>

class CQelSlider;
class QLineEdit;
class ResourceNode;

class CCombinedMaterialPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 406,
        IDC_NAME = 3229,
        IDC_GRAPH = 3378,
        IDC_PRINT = 3260,
        IDC_APPLY = 3261,
        IDC_NEW = 3262,
        IDC_OPEN = 3263,
        IDC_SAVE_AS = 3264,
    };
    struct Field {
        int label, slider, edit;
    };
    // Field i is value i of the record, in the order of the checks.
    static const Field kFields[contacts::kCombinedFieldCount];

    CCombinedMaterialPropertiesDlg(MaterialProperties& target, const std::string& nameText, QWidget* parent = nullptr);

    const MaterialProperties& working() const { return working_; }
    std::string nameText() const;
    const contacts::ForceDeflection& graphValues() const { return graphValues_; }
    const GraphPlot& graph() const { return graph_; }

    // The file chooser (a file dialog of Qt's own; tests may put another one in).
    using FileChooser = std::function<std::string(QWidget* parent, const std::string& title, bool save)>;
    static void setFileChooser(FileChooser chooser);

    void apply();
    void makeNew();
    void openFile();
    void saveAs();

protected:
    bool onOk() override;

private:
    void showValues();
    bool readValues();
    void drawGraph();
    bool validate();
    void storeValues();
    QLineEdit* edit(int field) const;
    CQelSlider* slider(int field) const;

    MaterialProperties& target_;
    MaterialProperties working_;
    const ResourceNode* entries_[contacts::kCombinedFieldCount] = {};
    std::array<double, contacts::kCombinedFieldCount> shown_ {};
    std::array<QString, contacts::kCombinedFieldCount> shownTexts_ {};
    GraphPlot graph_;
    contacts::ForceDeflection graphValues_;
};
