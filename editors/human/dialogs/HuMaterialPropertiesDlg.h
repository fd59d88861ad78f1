#pragma once
// The contact material of one contact ellipsoid: its name and ten values, each a slider paired
// with an edit box, above them the force-deflection graph with its unloading line. New sets the
// human defaults; Open... and Save As... read and write human material files; the graph can be
// printed. Works on a copy; the opener takes result() after OK.
#include "editors/human/HumanMaterialCurve.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/FileChooser.h"
#include "foundation/widgets/GraphPlot.h"
#include "model/records/MaterialProperties.h"

#include <functional>
#include <string>

class CQelSlider;
class QLineEdit;
class ResourceNode;

class HuMaterialPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 244,
        IDC_GRAPH = 3383, IDC_NAME = 1511, IDC_PRINT = 1522, IDC_APPLY = 1523, IDC_NEW = 1524, IDC_OPEN = 1525,
        IDC_SAVE_AS = 1526,
    };
    static constexpr int kRows = 10;
    struct Row {
        const char* key;
        int label, slider, edit;
    };
    // Row i is value i of the material.
    static const Row kRowTable[kRows];

    HuMaterialPropertiesDlg(const MaterialProperties& material, const std::string& segmentText,
                            QWidget* parent = nullptr);

    // The file dialog (tests and the program's shell answer it); unset: Qt's own.
    std::function<std::string(const FileRequest&)> chooseFile;

    const MaterialProperties& result() const { return working_; }
    const HumanMaterialCurve& curve() const { return curve_; }
    const GraphPlot& graph() const { return graph_; }

    void apply();
    void makeNew();
    void openFile();
    void saveAs();

protected:
    bool onOk() override;

private:
    // The shown values (display units) from program values, into the boxes and sliders.
    void show(const float (&programValues)[kRows], const std::string& name);
    // The boxes read (a text that is no number refused with the focus there).
    bool readShown();
    // Each value in its valid range (warnings pass), then the name's length.
    bool checkShown();
    void storeShown(bool withName);
    // False (message shown, focus on the name) for a material without a name.
    bool namedOrRefused();
    // The curve of the shown values; its warnings shown; a refused unloading slope replaced.
    void computeCurve();
    std::string nameText() const;
    std::string chosenFile(const FileRequest& request);
    QLineEdit* edit(int row) const;
    CQelSlider* slider(int row) const;

    MaterialProperties working_;
    const ResourceNode* entries_[kRows] = {};
    double shown_[kRows] = {};
    // What show() wrote into each box and the program value behind it: a box left so keeps the
    // value's bytes.
    QString shownTexts_[kRows];
    float shownProgram_[kRows] = {};
    double acceptedSlope_ = 0;  // display units
    GraphPlot graph_;
    HumanMaterialCurve curve_;
};
