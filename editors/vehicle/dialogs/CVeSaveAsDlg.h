#pragma once
// "Save As New Vehicle": stores a copy of a vehicle in the user database "user.DB" under a key the
// user may change (make, model, year, body style, version information, geometry file name; the
// type stays). A vehicle already stored under the same type, make, model, year and style is
// replaced only after the user agreed; Cancel at that question ends the dialog as Cancel and
// writes nothing. After a save the database catalogue points at the saved vehicle.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeInfo.h"

#include <string>

class QLineEdit;
class VehicleNode;

class CVeSaveAsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 300,
        IDC_TYPE = 3327,
        IDC_MAKE = 1131,
        IDC_MODEL = 1132,
        IDC_YEAR = 1133,
        IDC_STYLE = 1134,
        IDC_VERSION = 1919,
        IDC_GEOMETRY = 1920,
    };
    // The fixed text of the question before a stored vehicle is replaced.
    static constexpr const char* kOverwriteQuestion = "Duplicate values not allowed,overwrite it ?";

    explicit CVeSaveAsDlg(QWidget* parent = nullptr);

    // The vehicle to save (not owned, never changed) and the key the boxes start with: its type
    // index and text, make, model, year, style, version (VerNum) and geometry file
    // (ImageFilename).
    void setVehicle(const VehicleNode& vehicle, int32_t type, const std::string& typeText,
                    const VeDescription& key);

protected:
    bool onOk() override;

private:
    const VehicleNode* vehicle_ = nullptr;
    int32_t type_ = 0;
    QLineEdit* edits_[7] = {};
};
