#pragma once
// Saves the tire being edited into the user's tire database under a manufacturer, model and size
// the user may change (the type is shown only). A tire of the same key is replaced after a
// question; the file is written whole and the database catalogue made again, so the selection
// lists show the tire at once. OK writes only the database and the catalogue.
#include "foundation/widgets/CQelDialog.h"
#include "model/records/VeTireInfo.h"

#include <string>

class CTireInfoSaveAs : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 347,
        IDC_TYPE = 2509, IDC_MANUFACTURER = 2510, IDC_MODEL = 2511, IDC_SIZE = 2512, IDC_VERSION = 2514,
    };

    CTireInfoSaveAs(const VeTireInfo& tire, const std::string& categoryText, const std::string& manufacturer,
                    const std::string& model, const std::string& size, const std::string& version,
                    const std::string& saveName, QWidget* parent = nullptr);

protected:
    bool onOk() override;

private:
    VeTireInfo tire_;
    std::string saveName_;
};
