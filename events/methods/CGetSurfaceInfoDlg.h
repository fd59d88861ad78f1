#pragma once
// The surface information options of an event (template 497): how the method searches the
// environment's triangles and which triangles count by their facing direction. It edits a copy
// of the event's SurfaceInfoOptions that the caller takes back after OK.
#include "calc/records/CalcInfo.h"
#include "events/methods/CollisionOptionRules.h"
#include "foundation/widgets/CQelDialog.h"

class QButtonGroup;

class CGetSurfaceInfoDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 497,
        IDC_METHOD_LABEL = 4970,
        IDC_METHOD = 4971,  // + 0..3
        IDC_DIRECTION_LABEL = 4975,
        IDC_DIRECTION = 4976,  // + 0..2
        IDC_Z_LABEL = 4979,
        IDC_Z = 4980,
    };

    explicit CGetSurfaceInfoDlg(const SurfaceInfoOptions& options, QWidget* parent = nullptr);

    // False when the language entry of the z value is missing (named in a box): it is not run.
    bool ready() const { return ready_; }
    const SurfaceInfoOptions& options() const { return options_; }
    SurfaceInfoState controlState() const;

protected:
    bool onOk() override;

private:
    void updateEnabled();

    SurfaceInfoOptions options_;
    float z_ = 0.0f;
    DialogFields zField_;
    QButtonGroup* method_ = nullptr;
    QButtonGroup* direction_ = nullptr;
    bool ready_ = true;
};
