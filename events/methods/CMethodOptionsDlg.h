#pragma once
// The options dialog of a calculation method, built from the method's rules (MethodOptionRules):
// numeric fields (caption, optional slider, edit box in the entry's display units), radio groups
// (QButtonGroup; a disabled button still shows a stored choice), check boxes and texts. It edits
// the event's CalcMethodOptions: the fallback is written when the dialog opens on options never
// set (Cancel keeps it); OK checks every value first and then stores everything, or nothing.
// One small class per method names the dialog (CTalvecDlg, CMordexCalculationOptionsDlg, ...).
#include "events/methods/MethodOptionRules.h"
#include "foundation/widgets/CQelDialog.h"

#include <memory>
#include <vector>

class CalcNode;
class CQelSlider;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMethodOptionsDlg : public CQelDialog {
    Q_OBJECT
public:
    enum {
        IDC_HEADING = 1001,
        IDC_DEFAULTS = 1002,
        IDC_NUMBER_LABEL = 1100,   // + row
        IDC_NUMBER_SLIDER = 1130,  // + row
        IDC_NUMBER_EDIT = 1160,    // + row
        IDC_GROUP_LABEL = 1200,    // + group
        IDC_GROUP_BUTTON = 1300,   // + group * 10 + button
        IDC_CHECK = 1400,          // + check box
        IDC_TEXT_LABEL = 1500,     // + text
        IDC_TEXT_EDIT = 1510,      // + text
        IDC_TEXT_BROWSE = 1520,    // + text
    };

    // gravity: the case's gravitational acceleration (program units), for the fallbacks that use it.
    CMethodOptionsDlg(CalcOptionsDialog dialog, CalcNode& event, float gravity, QWidget* parent = nullptr);
    ~CMethodOptionsDlg() override;

    const MethodOptionsRules& rules() const { return rules_; }
    QLineEdit* numberEdit(int row) const;
    CQelSlider* numberSlider(int row) const;
    QRadioButton* groupButton(int group, int button) const;
    QButtonGroup* buttonGroup(int group) const;
    QCheckBox* checkBox(int index) const;
    QLineEdit* textEdit(int index) const;
    // What the controls hold now (numbers as last stored, in program units).
    MethodOptionsState controlState() const;

protected:
    bool onOk() override;

private:
    void buildNumbers(class QBoxLayout* layout);
    void buildGroups(class QBoxLayout* layout);
    void buildChecks(class QBoxLayout* layout);
    void buildTexts(class QBoxLayout* layout);
    void showState(const MethodOptionsState& state);
    void updateEnabled();
    void applyDefaults();
    void browse(int text);

    CalcNode& event_;
    const MethodOptionsRules& rules_;
    std::vector<float> numbers_;  // program units, bound to the edit boxes
    // Numbers checked only while enabled: their own fields, stored by onOk.
    DialogFields conditional_;
    std::vector<QLabel*> numberLabels_;
    std::vector<QLineEdit*> numberEdits_;
    std::vector<CQelSlider*> numberSliders_;
    std::vector<QButtonGroup*> groups_;
    std::vector<QWidget*> groupBoxes_;
    std::vector<QCheckBox*> checks_;
    std::vector<QLabel*> textLabels_;
    std::vector<QLineEdit*> textEdits_;
    std::vector<QPushButton*> textBrowse_;
};

// The dialog of a method family; each reads and writes the event's options itself.
std::unique_ptr<CMethodOptionsDlg> makeMethodOptionsDialog(CalcOptionsDialog dialog, CalcNode& event, float gravity,
                                                           QWidget* parent = nullptr);

// The dialog of each method.
class CTalvecDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CTalvecDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Talvec, event, gravity, parent)
    {
    }
};
class CTalvecFourDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CTalvecFourDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::TalvecFour, event, gravity, parent)
    {
    }
};
class CSolparDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CSolparDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Solpar, event, gravity, parent)
    {
    }
};
class CBrunikDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CBrunikDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Brunik, event, gravity, parent)
    {
    }
};
class CDowrinDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CDowrinDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Dowrin, event, gravity, parent)
    {
    }
};
class CFaxeltDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CFaxeltDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Faxelt, event, gravity, parent)
    {
    }
};
class CGrimelCalcOptionsDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CGrimelCalcOptionsDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Grimel, event, gravity, parent)
    {
    }
};
class CVuskCalcOptionsDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CVuskCalcOptionsDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Vusk, event, gravity, parent)
    {
    }
};
class CQOJCalcOptionsDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CQOJCalcOptionsDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Qoj, event, gravity, parent)
    {
    }
};
class CRavlinCalcOptionsDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CRavlinCalcOptionsDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Ravlin, event, gravity, parent)
    {
    }
};
class CMordexCalculationOptionsDlg : public CMethodOptionsDlg {
    Q_OBJECT
public:
    CMordexCalculationOptionsDlg(CalcNode& event, float gravity, QWidget* parent = nullptr)
        : CMethodOptionsDlg(CalcOptionsDialog::Mordex, event, gravity, parent)
    {
    }
};
