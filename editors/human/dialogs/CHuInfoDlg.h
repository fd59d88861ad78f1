#pragma once
// The information of a human taken from the human databases: its name, its seat (or
// pedestrian) and the four classes that choose the database human, each list offering only what
// the databases hold for the classes chosen before it. Edits a copy of the information.
#include "editors/human/HumanInfoRules.h"
#include "foundation/widgets/CQelDialog.h"

class QComboBox;
class QLineEdit;

class CHuInfoDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 137,
        IDC_NAME_LABEL = 3083, IDC_NAME = 1123,
        IDC_LOCATION_LABEL = 3084, IDC_LOCATION = 1124,
        IDC_SEX_LABEL = 3085, IDC_SEX = 1125,
        IDC_AGE_LABEL = 3086, IDC_AGE = 1126,
        IDC_WEIGHT_LABEL = 3087, IDC_WEIGHT = 1127,
        IDC_HEIGHT_LABEL = 3088, IDC_HEIGHT = 1128,
    };

    // catalog: the human databases (none: the class lists stay empty); humans: the case's humans
    // for the name test; editable: the lists may change (no event using the human holds results).
    CHuInfoDlg(const HuInfo& info, const VdbCatalog* catalog, const QelManager* humans, int32_t humanId,
               bool editable, QWidget* parent = nullptr);

    // The information as OK left it.
    const HuInfo& info() const { return info_; }
    const HumanClassRules& rules() const { return rules_; }

protected:
    bool onOk() override;

private:
    QComboBox* list(HumanClass c) const { return lists_[static_cast<int>(c)]; }
    void fillList(HumanClass c);
    void classChanged(HumanClass c, int index);

    HuInfo info_;
    HumanClassRules rules_;
    const QelManager* humans_ = nullptr;
    int32_t humanId_ = 0;
    bool editable_ = true;
    bool filling_ = false;
    QLineEdit* name_ = nullptr;
    QComboBox* location_ = nullptr;
    QComboBox* lists_[4] = {};
};
