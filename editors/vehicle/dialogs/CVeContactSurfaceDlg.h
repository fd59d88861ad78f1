#pragma once
// The contact surfaces of a vehicle: the list of up to 25 named triangles, the three corners of
// the current one (in the user's dimensions basis), its location (interior or exterior), the
// record's "Bind Material To" setting and the name of the surface's contact material, with Add,
// Delete Surface and Material.... The dialog edits a copy; the opener keeps it after OK. The
// rules are ContactSurfaceRules'.
#include "editors/vehicle/ContactSurfaceRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The name of a new contact surface.
class CVehicleContactNameDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 308, IDC_NAME = 3009 };
    explicit CVehicleContactNameDlg(QWidget* parent = nullptr);
    std::string name() const;
};

class CVeContactSurfaceDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 248,
        IDC_LIST = 1780,
        IDC_INTERIOR = 1781,
        IDC_EXTERIOR = 1782,
        IDC_VERTEX = 1783,
        IDC_FACE = 1784,
        IDC_GROUP = 1785,
        IDC_FIRST_CORNER_X = 1786,  // corner c, axis a: 1786 + 3 c + a
        IDC_MATERIAL_NAME = 1795,
        IDC_ROW_X = 2338,
        IDC_ROW_Y = 2339,
        IDC_ROW_Z = 2340,
        IDC_MATERIAL_LABEL = 3391,
        IDC_ADD = 3001,
        IDC_DELETE = 2010,
        IDC_MATERIAL = 1885,
    };
    static int cornerId(int corner, int axis) { return IDC_FIRST_CORNER_X + 3 * corner + axis; }

    // What the dialog asks of the program while a child dialog runs.
    struct StatusText {
        std::function<std::string()> get;
        std::function<void(const std::string&)> set;
    };

    CVeContactSurfaceDlg(const VeContactSurfaces& record, const std::string& vehicleName, const BasisOffset& offset,
                         StatusText status = StatusText(), QWidget* parent = nullptr);

    bool entriesMissing() const { return entriesMissing_; }
    const ContactSurfaceRules& rules() const { return *rules_; }

protected:
    bool onOk() override;

private:
    // The boxes and radios as they are; false (after the message) when a box holds no number.
    bool readFields(ContactSurfaceRules::Fields& fields);
    // The nine values against their corner entries, x of the three corners, then y, then z.
    bool checkRanges(const ContactSurfaceRules::Fields& fields);
    // The corner check ("ErBadCoorforSurface"), then the ranges.
    bool checkCorners(const ContactSurfaceRules::Fields& fields);
    void showSurface();
    void fillList();
    void updateEnabling();
    void selectionChanged(int index);
    void addSurface();
    void deleteSurface();
    void editMaterial();
    void reformatCorner(int corner, int axis);
    void setStatus(const std::string& text);
    std::string status() const;

    std::unique_ptr<ContactSurfaceRules> rules_;
    const ResourceNode* entries_[3] = {};
    bool entriesMissing_ = false;
    StatusText status_;
    QComboBox* list_ = nullptr;
    QRadioButton* location_[2] = {};
    QRadioButton* bind_[3] = {};
    QLineEdit* corners_[3][3] = {};
    QString shown_[3][3];
    float shownValue_[3][3] = {};
    QLineEdit* materialName_ = nullptr;
    QLabel* rowLabels_[3] = {};
    QPushButton* materialButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};
