#pragma once
// The material of a terrain surface, edited in place: name, the force-deflection law, friction,
// soil values and micro-texture, each a field with a slider, and the loading curve up to the
// maximum force with the unloading line in a graph. New, Open..., Save As... and Apply change the
// record at once; OK stores the remaining edits, and only when the curve and every field pass.
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"
#include "foundation/widgets/MaterialFieldSet.h"
#include "model/MaterialCurve.h"
#include "model/records/MaterialProperties.h"


class CEnvironmentMaterialProperties : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 517, IDC_GRAPH = 3380, IDC_NAME = 4039, IDC_NAME_LABEL = 4040, IDC_PRINT = 4014, IDC_APPLY = 4015,
           IDC_NEW = 4016, IDC_OPEN = 4017, IDC_SAVE_AS = 4018 };
    using Field = MaterialFieldSet::Field;
    // In check order; field i is record value i.
    static const Field kFields[MaterialProperties::kValueCount];

    explicit CEnvironmentMaterialProperties(MaterialProperties& record, QWidget* parent = nullptr);

    bool curveRejected() const { return curveRejected_; }
    const GraphPlot& graph() const { return graph_; }
    const TerrainMaterialCurve& curve() const { return curve_; }

    void apply();
    void makeNew();
    void openFile();
    void saveAs();

protected:
    bool onOk() override;

private:
    void loadFromRecord();
    // The curve of the shown values into the graph; false (after its message) when refused.
    bool buildCurve();
    bool checkFieldsAndName();
    void storeValues();
    std::string nameText() const;
    float working(int field) const { return static_cast<float>(fields_.working(field)); }

    MaterialProperties& record_;
    MaterialFieldSet fields_;
    GraphPlot graph_;
    TerrainMaterialCurve curve_;
    bool curveRejected_ = false;
};
