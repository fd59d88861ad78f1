#pragma once
// The lights of a vehicle's body geometry: each light's name, type, colour, intensity, direction
// (azimuth and zenith), cone angle and drop-off, on a working copy of the vehicle's light list.
// Test switches the lights of the view on or off and colours them from the working copy; OK, Cancel
// and the dialog's end switch the test off, and Cancel colours the lights from the vehicle's own
// list again. The rules are VehicleLightRules'.
#include "editors/vehicle/VehicleLightRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QColorDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CQelSlider;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class VehLightsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 537,
        IDC_LIST = 4251,
        IDC_NAME = 4268,
        IDC_TYPE = 4082,
        IDC_COLOR = 4079,
        IDC_SWATCH = 4272,
        IDC_TEST = 4080,
    };
    struct Row {
        int edit, slider, label;
    };
    static const Row kRows[VehicleLightRules::ValueCount];

    // colourLights: colours the lights shown in the view from a list (the vehicle's kit).
    VehLightsDlg(const VeLightList& lights, const std::string& vehicleName,
                 std::function<void(VeLightList&)> colourLights = {}, QWidget* parent = nullptr);
    ~VehLightsDlg() override;

    bool entriesMissing() const { return entriesMissing_; }
    // After OK: the list for the vehicle (its change stamp raised for every type changed).
    const VeLightList& result() const { return result_; }
    const VehicleLightRules& rules() const { return *rules_; }
    bool testing() const { return testing_; }
    QLineEdit* edit(int value) const;
    QColorDialog* colourEditor() const { return colourEditor_; }

    // The program-wide light test: the global scene field "vehicleModeTestingLights".
    static void setLightTest(bool on);

    void reject() override;

protected:
    bool onOk() override;

private:
    bool readFields(VehicleLightRules::Fields& fields);
    // The checks in order; false (after the message, the focus on the box) at the first failure.
    bool checkFields(const VehicleLightRules::Fields& fields);
    void showLight(int index);
    void selectionChanged();
    void typeChanged(int type);
    void enableDirection(int type);
    void test();
    void editColour();
    void showSwatch();
    void endTest();

    std::unique_ptr<VehicleLightRules> rules_;
    VeLightList vehicleLights_;
    VeLightList result_;
    std::function<void(VeLightList&)> colourLights_;
    const ResourceNode* entries_[4] = {};
    const ResourceNode* directionSlider_ = nullptr;
    bool entriesMissing_ = false;
    bool testing_ = false;
    int shownIndex_ = -1;
    float colour_[3] = {1, 1, 1};
    QString shown_[VehicleLightRules::ValueCount];
    float shownValue_[VehicleLightRules::ValueCount] = {};
    QListWidget* list_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* swatch_ = nullptr;
    QPointer<QColorDialog> colourEditor_;
};
