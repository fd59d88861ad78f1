#pragma once
// The distance tool: a modeless window of the main view that measures the line between a "from"
// and a "to" point of the scene. The points are placed by clicks into the view (the view's
// selection hands every mouse event to handlePick while the tool is attached) or typed and
// applied; they show as two markers, green for "from" and red for "to". The window shows the
// coordinate differences, the total distance and the line's azimuth and zenith in the current
// units. Cancel and close hide the window and remove the markers; the window keeps its values,
// so opening it again with a non-zero distance puts the markers back.
#include "app/options/DistanceMeasure.h"

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class ResourceNode;
class CDistanceToolDlg;

// The view's side of the tool.
class DistanceToolHost {
public:
    virtual ~DistanceToolHost() = default;
    // The markers in the view (created when there are none).
    virtual DistanceMarkers& distanceMarkers() = 0;
    // Routes the view's mouse events to the tool first; null stops that.
    virtual void attachDistanceTool(CDistanceToolDlg* tool) = 0;
    // The window's close button: the view clears its selection and status text and repaints.
    virtual void distanceToolClosed() {}
};

class CDistanceToolDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 508,
        IDC_FROM_X = 3882, IDC_FROM_Y = 3883, IDC_FROM_Z = 3884,
        IDC_TO_X = 3889, IDC_TO_Y = 3890, IDC_TO_Z = 3891,
        IDC_X_LABEL = 3885, IDC_Y_LABEL = 3886, IDC_Z_LABEL = 3887,
        IDC_SLASH_X = 3888, IDC_SLASH_Y = 3892, IDC_SLASH_Z = 3893,
        IDC_DIST_X = 3895, IDC_DIST_Y = 3896, IDC_DIST_Z = 3897,
        IDC_TOTAL = 3901, IDC_AZIMUTH = 3903, IDC_ZENITH = 3904,
        IDC_DIST_X_LABEL = 3894, IDC_DIST_Y_LABEL = 3898, IDC_DIST_Z_LABEL = 3899,
        IDC_TOTAL_LABEL = 3900, IDC_AZIMUTH_LABEL = 3902, IDC_ZENITH_LABEL = 3906,
        IDC_RESULTS_GROUP = 3908, IDC_POINTS_GROUP = 3909,
        IDC_APPLY = 3, IDC_CLEAR = 3881,
    };

    // The twelve values the window shows, in display units (angles in the display angle unit).
    enum Value {
        FromX, ToX, FromY, ToY, FromZ, ToZ, DistX, DistY, DistZ, Total, Azimuth, Zenith, ValueCount
    };

    explicit CDistanceToolDlg(DistanceToolHost& host, QWidget* parent = nullptr);

    // False when a language entry of the tool is missing (each was named in a message box);
    // such a tool does not open.
    bool ready() const { return ready_; }

    // Shows the window, attaches it to the view, and with a stored distance above 0 puts the
    // markers back at the stored points.
    void openTool();
    // A mouse event of the view, picked against the markers; true when the tool consumed it.
    bool handlePick(const MarkerPick& pick);
    // The unit system changed: labels and formats again, the points and results in the new units.
    void onUnitsChanged();
    // Stops receiving the view's mouse events and removes the markers.
    void detach();

    // Apply (also Enter): the typed points become the markers. False (with a message) when a
    // coordinate is no number.
    bool apply();
    // Clear: every value 0, the markers put at the origin and then removed.
    void clear();

    float value(Value which) const { return values_[which]; }
    int currentMarker() const { return rules_.currentMarker; }

    // Cancel (Escape): detaches and hides; the window keeps its values.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool lookUpEntries(bool report);
    void setLabels();
    void refreshDisplay();
    void show(Value which, const std::string& format, float displayValue);

    DistanceToolHost& host_;
    DistanceToolRules rules_;
    bool ready_ = false;
    float values_[ValueCount] = {};
    const ResourceNode* x_ = nullptr;
    const ResourceNode* y_ = nullptr;
    const ResourceNode* z_ = nullptr;
    const ResourceNode* distance_ = nullptr;
    const ResourceNode* total_ = nullptr;
    const ResourceNode* angle_ = nullptr;
    QLineEdit* edits_[ValueCount] = {};
};
