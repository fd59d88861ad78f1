#pragma once
// The body-data dialog: a human made (or made again) from its subject, age, weight and standing
// height. The dialog generates into a scratch human and puts the result into the target only when
// the whole generation succeeded and OK closes; range, name and generator errors keep it open
// with the target as it was.
#include "editors/human/HumanInfoRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <QLineEdit>
#include <QString>
#include <string>

class CQelSlider;
class HumanNode;
class QComboBox;
class QLabel;
class QRadioButton;

class HuGebodDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 536,
        IDC_NAME_LABEL = 4245, IDC_NAME = 4229,
        IDC_LOCATION_LABEL = 4243, IDC_LOCATION = 4244,
        IDC_SUBJECT_LABEL = 4230, IDC_SUBJECT = 4231,
        IDC_BASIS_LABEL = 4232, IDC_BASIS = 4242,
        IDC_AGE_LABEL = 4233, IDC_AGE_SLIDER = 4234, IDC_AGE = 4235,
        IDC_MONTHS = 1014, IDC_YEARS = 1015, IDC_OPTIONS = 4248,
        IDC_WEIGHT_LABEL = 4236, IDC_WEIGHT_SLIDER = 4237, IDC_WEIGHT = 4238,
        IDC_WEIGHT_PERCENTILE = 1019, IDC_WEIGHT_VALUE = 1017,
        IDC_HEIGHT_LABEL = 4239, IDC_HEIGHT_SLIDER = 4240, IDC_HEIGHT = 4241,
        IDC_HEIGHT_PERCENTILE = 1016, IDC_HEIGHT_VALUE = 1018,
        IDC_FILE_LABEL = 4247, IDC_FILE = 4246, IDC_SELECT = 4079,
    };

    struct Setup {
        HuInfo info;                    // the working information
        bool editable = true;           // no event using the human holds results
        bool keepOptions = false;       // the input-form choices are the human's, not the profile's
        GebodChoices choices;           // the profile's, for a new human
        const QelManager* humans = nullptr;  // the case's humans, for the name test
        int32_t humanId = 0;            // the edited human (none for a new one)
        std::string dataFile;           // empty: the installation's body-data file
    };

    // target: the human that takes the generated body and the information on OK.
    HuGebodDlg(const Setup& setup, HumanNode& target, QWidget* parent = nullptr);

    const GebodFormRules& form() const { return form_; }
    // The generator's result of the last OK (0 before one).
    int32_t lastCode() const { return lastCode_; }

protected:
    bool onOk() override;

private:
    struct Row {
        QLabel* label = nullptr;
        CQelSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
        QRadioButton* first = nullptr;   // months, or the percentile
        QRadioButton* second = nullptr;  // years, or the value
        QString shownText;               // what showRow wrote: left so, the box keeps its exact value
    };
    Row& row(GebodGroup g) { return rows_[static_cast<int>(g)]; }
    void buildRow(class QGridLayout* grid, GebodGroup g, int labelId, int sliderId, int editId, int firstId,
                  int secondId, const QString& firstText, const QString& secondText);
    void subjectChanged(int index);
    void basisChanged(int index);
    void fillBasisList();
    void showGroups();
    // The group's choice changed: what was typed is kept, then shown in the new unit.
    void choiceChanged(GebodGroup g);
    void showRow(GebodGroup g);
    void takeTyped(GebodGroup g);
    // The box still shows what showRow wrote there.
    bool untouched(GebodGroup g) { return row(g).edit && row(g).edit->text() == row(g).shownText; }
    void sliderScrolled(GebodGroup g, int code);
    void editChanged(GebodGroup g, const QString& text);
    // The typed value of the group; false (message shown, focus there) when it is no number.
    bool readValue(GebodGroup g, double& value);

    GebodFormRules form_;
    HumanNode& target_;
    const QelManager* humans_ = nullptr;
    int32_t humanId_ = 0;
    std::string dataFile_;
    int32_t lastCode_ = 0;
    bool filling_ = false;

    QLineEdit* name_ = nullptr;
    QComboBox* location_ = nullptr;
    QComboBox* subject_ = nullptr;
    QComboBox* basis_ = nullptr;
    Row rows_[3];
};
