#pragma once
// The six dialogs of a vehicle's extents about its centre of gravity: each edits the distance to
// one side in the user's dimensions basis, shows the sizes that follow from it (overall length
// and overhang, overall width, height of the top, ground clearance) and opens the crush
// stiffness of that side (CVe3DStiffnessDlg) on a working copy. OK writes the side's extent and
// crush records (ExtentRules); Cancel writes nothing. The opener marks the document and the
// events and rebuilds the vehicle's kit.
#include "editors/vehicle/ExtentRules.h"
#include "foundation/widgets/CQelDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ResourceNode;
class VehicleNode;

class CCGExtentDlg : public CQelDialog {
    Q_OBJECT
public:
    // offset: the user's dimensions basis for this vehicle (BasisOffset::ofVehicle).
    CCGExtentDlg(ExtentSide side, VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr);

    // A language entry of the dialog is missing (said when it opened): the opener does not run it.
    bool entriesMissing() const { return entriesMissing_; }
    const ExtentRules& rules() const { return rules_; }
    const VeCrushStiffness& crushCopy() const { return crushCopy_; }

    QLineEdit* distanceBox() const { return distance_; }

protected:
    bool onOk() override;

private:
    // The derived sizes for the box's text, when it holds a number.
    void preview(bool sayBelowGround);
    // The distance shows the stored one and nothing else on the dialog asks for a new store.
    bool leftAsStored() const;
    // The stored-basis distance of the box's text; false (said) when it is no number or is out
    // of its valid range.
    bool readDistance(float& stored);
    void onStiffness();

    VehicleNode& vehicle_;
    ExtentRules rules_;
    VeCrushStiffness crushCopy_;
    const ResourceNode* distanceEntry_ = nullptr;
    const ResourceNode* derivedEntries_[2] = {};
    QLineEdit* distance_ = nullptr;
    QLineEdit* derived_[2] = {};
    QCheckBox* copy_ = nullptr;
    QPushButton* stiffness_ = nullptr;
    // The distance as it was shown at opening: an unchanged box stores the distance as it was.
    QString shownText_;
    bool entriesMissing_ = false;
    bool saidBelowGround_ = false;
};

class CCGToFrontDlg : public CCGExtentDlg {
    Q_OBJECT
public:
    CCGToFrontDlg(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::Front, vehicle, offset, parent)
    {
    }
};
class CCGToBackDlg : public CCGExtentDlg {
    Q_OBJECT
public:
    CCGToBackDlg(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::Back, vehicle, offset, parent)
    {
    }
};
class CCgToRightSideDlg : public CCGExtentDlg {
    Q_OBJECT
public:
    CCgToRightSideDlg(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::RightSide, vehicle, offset, parent)
    {
    }
};
class CCgToLeftSideDlg : public CCGExtentDlg {
    Q_OBJECT
public:
    CCgToLeftSideDlg(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::LeftSide, vehicle, offset, parent)
    {
    }
};
class CCgToTop : public CCGExtentDlg {
    Q_OBJECT
public:
    CCgToTop(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::Top, vehicle, offset, parent)
    {
    }
};
class CCgToBottDlg : public CCGExtentDlg {
    Q_OBJECT
public:
    CCgToBottDlg(VehicleNode& vehicle, const BasisOffset& offset, QWidget* parent = nullptr)
        : CCGExtentDlg(ExtentSide::Bottom, vehicle, offset, parent)
    {
    }
};
