#pragma once
// The contact material of one contact surface of a vehicle: its name and the ten values of its
// force-deflection law, each a field with a slider, the loading curve up to the maximum
// deflection and the unloading line in a graph. The maximum force must be reachable on the
// loading curve and the unloading line must end at a non-negative deflection: Apply, OK and Save
// As put a refused value back to the one of the previous curve (the stored one after opening),
// and OK then keeps the dialog open. Opening draws the stored values as they are. New, Open... and
// Apply change the dialog's copy; Save As... writes the checked values to a file only.
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/GraphPlot.h"
#include "foundation/widgets/MaterialFieldSet.h"
#include "model/MaterialCurve.h"
#include "model/records/MaterialProperties.h"

#include <string>

class QLineEdit;

class CVeMaterialPropertiesDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 249,
        IDC_GRAPH = 3386,
        IDC_NAME = 1802,
        IDC_NAME_LABEL = 3392,
        IDC_PRINT = 1931,
        IDC_APPLY = 2013,
        IDC_NEW = 1049,
        IDC_OPEN = 1452,
        IDC_SAVE_AS = 1932,
    };
    enum Value { C, K1, K2, K3, Damping, Friction, ForceMax, DeflectionMax, Unload, PenetrationMax, ValueCount };
    // In check order; field i is material value i.
    static const MaterialFieldSet::Field kFields[ValueCount];

    // material: a copy of the surface's material; surfaceName: shown in the caption.
    CVeMaterialPropertiesDlg(const MaterialProperties& material, const std::string& surfaceName,
                             QWidget* parent = nullptr);

    bool entriesMissing() const { return fields_.entriesMissing(); }
    // After OK: the edited material, its name the one typed.
    const MaterialProperties& material() const { return material_; }
    std::string nameText() const;
    const VehicleMaterialCurve& curve() const { return curve_; }
    const GraphPlot& graph() const { return graph_; }
    QLineEdit* edit(int field) const { return fields_.edit(field); }

    void apply();
    void makeNew();
    void openFile();
    void saveAs();

protected:
    bool onOk() override;

private:
    // The curve of the shown values into the graph. With check, a maximum force the loading curve
    // cannot reach or a refused unloading slope has said so and gone back to the previous curve's
    // value: false.
    bool buildCurve(bool check = true);
    // "ErVehMatBadFmax" with the deflection and force where the loading curve turns down.
    void showForceRefused();
    void redrawCurve();
    bool checkFieldsAndName();
    void storeValues();

    MaterialProperties material_;
    MaterialFieldSet fields_;
    GraphPlot graph_;
    VehicleMaterialCurve curve_;
    double lastForceMax_ = 0;
    double lastUnloadSlope_ = 0;
};
