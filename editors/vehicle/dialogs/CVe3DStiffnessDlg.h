#pragma once
// The crush stiffness of one side of a vehicle: the two-dimensional set (A, B, Kv) or the
// three-dimensional set per unit of height (conversion height, A, B, C, D, Kv, saturation and
// maximum crush), chosen with two radio buttons, each value with a slider, and the force curve
// with the Kv line in a graph. Apply checks the values and redraws the graph; OK stores both
// sets into the record and keeps the view for the next opening. The rules are
// CrushStiffnessRules'.
#include "editors/vehicle/CrushStiffnessRules.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"

#include <string>

class CQelSlider;
class QLabel;
class QLineEdit;
class QRadioButton;
class ResourceNode;

class CVe3DStiffnessDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 352,
        IDC_TYPE_LABEL = 3958,
        IDC_2D = 1014,
        IDC_3D = 1015,
        IDC_CONV_LABEL = 3959,
        IDC_CONV = 3960,
        IDC_GRAPH = 3380,
        IDC_PRINT = 4014,
        IDC_APPLY = 4015,
    };
    // The seven coefficient rows: label, slider and box ids.
    enum Row { Kv, A, B, C, D, Saturation, Maximum, RowCount };
    struct RowIds {
        int label, slider, box;
    };
    static const RowIds kRowIds[RowCount];

    // stiffness: the side's record (a copy; stiffness() after OK). vehicleName: for the caption.
    CVe3DStiffnessDlg(const VeCrushStiffness& stiffness, const std::string& vehicleName, QWidget* parent = nullptr);

    // A language entry is missing (said when the dialog opened): the opener does not run it.
    bool entriesMissing() const { return entriesMissing_; }
    // The record: with its three-dimensional set derived at opening when it had none; after OK
    // both sets as the dialog left them.
    const VeCrushStiffness& stiffness() const { return stiffness_; }
    CrushStiffnessView view() const { return view_; }
    GraphPlot& graph() { return graph_; }
    QLineEdit* box(Row row) const { return boxes_[row]; }

protected:
    bool onOk() override;

private:
    // The entry of a row's label, range and format in the view shown; the entry its value converts
    // with (for C and D the 3-D one).
    const ResourceNode* entryOf(Row row) const;
    const ResourceNode* conversionOf(Row row) const;
    // A box's value in program units: its exact value while it shows what was written, else its
    // text (fallback when it holds no number).
    float boxValue(Row row, float fallback) const;
    float valueOf(const CrushCoefficients& values, Row row) const;
    void setValueOf(CrushCoefficients& values, Row row, float value) const;
    void showView();
    void setView(CrushStiffnessView view);
    // The conversion height typed (3-D view): rescales the coefficients; a height refused puts
    // the previous one back into its box. False when refused.
    bool applyConversionHeight();
    // The boxes read and checked (the first refused gets the focus); the values in program units.
    bool readCoefficients(CrushCoefficients& values);
    bool apply();
    void buildGraph();

    VeCrushStiffness stiffness_;
    VeCrushStiffness working_;
    // The record as given, and as opened (a 3-D set never set up derived from the 2-D one): an
    // OK that changed nothing hands back the record as given.
    VeCrushStiffness given_;
    VeCrushStiffness opened_;
    CrushStiffnessView view_;
    bool entriesMissing_ = false;
    const ResourceNode* convEntry_ = nullptr;
    const ResourceNode* xEntry_ = nullptr;
    const ResourceNode* yEntry_ = nullptr;
    const ResourceNode* twoD_[RowCount] = {};
    const ResourceNode* threeD_[RowCount] = {};
    QRadioButton* radio2d_ = nullptr;
    QRadioButton* radio3d_ = nullptr;
    QLabel* convLabel_ = nullptr;
    QLineEdit* conv_ = nullptr;
    QLabel* labels_[RowCount] = {};
    CQelSlider* sliders_[RowCount] = {};
    QLineEdit* boxes_[RowCount] = {};
    // What each box showed when last written: a box still showing it keeps its exact value.
    QString shown_[RowCount];
    float shownValue_[RowCount] = {};
    QString shownConv_;
    // The slider scale and box format of each row in the view shown.
    int scale_[RowCount] = {};
    std::string format_[RowCount];
    bool inConversionHeight_ = false;
    QWidget* graphArea_ = nullptr;
    GraphPlot graph_;
};
