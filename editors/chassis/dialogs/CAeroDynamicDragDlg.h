#pragma once
// The aerodynamics of the vehicle: eight surfaces (the body's six sides, a front and a back
// device), each with its in-use box, drag and lift coefficients, projected area and centre of
// pressure (in the user's dimensions basis). The list switches surfaces, keeping what was typed;
// OK checks every surface shown that is in use, shows the first that fails, and only then
// stores. Edits a copy; the caller takes record() after OK.
#include "editors/chassis/BodyRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>
#include <string>

class CAeroDynamicDragDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 268,
        IDC_SURFACE_LABEL = 2024, IDC_SURFACE = 1559, IDC_INSTALLED = 1560,
        IDC_DRAG = 1561, IDC_LIFT = 1562, IDC_AREA = 1563, IDC_X = 1564, IDC_Y = 1565, IDC_Z = 1566,
        IDC_DRAG_LABEL = 2025, IDC_LIFT_LABEL = 2026, IDC_AREA_LABEL = 2027,
        IDC_X_LABEL = 2028, IDC_Y_LABEL = 2029, IDC_Z_LABEL = 2030,
    };

    CAeroDynamicDragDlg(const VeDrag& record, const std::string& vehicleName, const BasisOffset& offset,
                        QWidget* parent = nullptr);

    const VeDrag& record() const { return work_; }
    int shownSurface() const { return slots_.shown(); }

protected:
    bool onOk() override;

private:
    void onSurfaceChosen(int index);
    void onInstalled();
    // The shown surface into the boxes; the boxes read into the working copy (false: a box held
    // no number, it has the focus).
    void showSurface(int surface);
    bool readShownSurface();
    // The surface's first value outside its valid range: its box's id, or 0.
    int firstRefusedField(int surface);

    VeDrag work_;
    BasisOffset offset_;
    SlotSwitch slots_;
    QString shownTexts_[6];
    DragSurfaceValues shownValues_;
};
