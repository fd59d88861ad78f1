#pragma once
// The background image tool: calibrates the environment's aerial photo against the scene in
// three steps, one tab each. Scale: two markers on points of known distance; Rotate: the turn
// about the scene origin; Origin: the picture point that becomes the scene origin. Apply changes
// the picture in the scene at once and writes its angle, origin and extent into the
// environment's record. Modeless; closing it ends the kit's tool mode.
#include "kits/scene/EnvironmentKit.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QTabWidget;
class ResourceNode;
struct EnTerrain;

// What the tool needs of the program: the environment kit of the active view (none without
// one), the environment's terrain record, and the document's modified flag.
struct ImageToolServices {
    std::function<EnvironmentKit*()> kit;
    std::function<EnTerrain*()> terrain;
    std::function<void()> setModified;
};

// Ends the tool on the kit: the origin sphere pickable again, tool mode 3, no marker callback.
void endImageTool(EnvironmentKit* kit);

class CImageToolDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 561, IDC_TABS = 3870, IDC_APPLY = 4453, IDC_RESET = 4447,
        // Scale page (558)
        IDC_DISTANCE_LABEL = 4439, IDC_DISTANCE = 4440, IDC_PIXELS_LABEL = 4441, IDC_PIXELS = 4442,
        // Rotate page (559): its own 4441 and 4442
        IDD_ROTATE = 559, IDC_ROTATION_LABEL = 4441, IDC_ROTATION = 4442,
        // Origin page (560)
        IDD_ORIGIN = 560, IDC_ORIGIN_X_LABEL = 4443, IDC_ORIGIN_X = 4445, IDC_ORIGIN_Y_LABEL = 4444,
        IDC_ORIGIN_Y = 4446, IDD_SCALE = 558
    };
    enum Tab { ScaleTab = 0, RotateTab = 1, OriginTab = 2 };

    CImageToolDlg(ImageToolServices services, QWidget* parent = nullptr);
    ~CImageToolDlg() override;

    QTabWidget* tabs() const { return tabs_; }
    QWidget* page(int tab) const { return pages_[tab]; }
    // The kit's marker callback (user data: the tool).
    static int onMarkerChange(EnvironmentKit* kit, void* data, bool released);
    // Applies the current tab; false when its check or the calibration refused.
    bool applyCurrentPage();
    void resetCurrentPage();
    // Starts the tool on the kit: scale tab, marker callback set, origin sphere unpickable.
    void startOnKit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void activatePage(int tab, bool throughTab);
    void showReadout(int tab);
    bool applyTool(int tab);
    void endTool();

    ImageToolServices services_;
    QTabWidget* tabs_ = nullptr;
    QWidget* pages_[3] = {};
    const ResourceNode* distanceEntry_ = nullptr;
    const ResourceNode* pixelsEntry_ = nullptr;
    const ResourceNode* rotationEntry_ = nullptr;
    const ResourceNode* originEntry_ = nullptr;
    // What Apply uses, program units.
    float originX_ = 0, originY_ = 0, angle_ = 0, knownDistance_ = 0, pixelCount_ = 0;
    // What Reset puts back, remembered when the tab was activated.
    ImagePlacement scaleReset_, originReset_;
    ImageMarkerPair markersReset_;
    float angleReset_ = 0;
    int current_ = ScaleTab;
    bool activating_ = false;
};
