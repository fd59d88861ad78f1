#pragma once
// The three small dialogs that ask a tire table for one key of its lists: a new value
// (CAddToComboBoxDlg), a new value in place of the selected one (CEditTheComboDlg), and which
// list's selected value to delete (CDeleteFromComboDlg). Each knows two kinds of key: the first
// (a load, or a longitudinal slip) and the second (a speed, or a slip angle), each a language
// entry giving its text, unit, format and valid range. The table dialog owns the lists; these
// only answer a value (display units) and its kind. With the two-dimensional vehicle model only
// the first kind can be chosen.
#include "foundation/widgets/CQelDialog.h"

#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;

class CTableValueDlg : public CQelDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, Delete };
    struct Ids {
        int first, second, caption, edit;
    };

    // The texts of the two radio buttons and captions: the entries' "text (unit)".
    std::string loadButtonText, speedButtonText, loadLabelText, speedLabelText;
    // The two kinds' language keys.
    std::string loadEntry, speedEntry;
    // Edit and delete: the selected values (display units) and the lists' sizes.
    float currentLoad = 0, currentSpeed = 0;
    int loadItemCount = 0, speedItemCount = 0;
    // Results.
    float value = 0;
    bool isLoad = false, isSpeed = false;

    // Fills the texts and entries of a table's two kinds of key.
    void setKinds(const std::string& firstKey, const std::string& secondKey);
    // "text (unit)" of an entry ("text" alone without a unit).
    static std::string kindText(const std::string& key);

protected:
    CTableValueDlg(Mode mode, const char* caption, Ids ids, bool threeD, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool onOk() override;

private:
    void opening();
    void choose(bool first, bool byClick);
    std::string formatted(bool first, float v) const;

    Mode mode_;
    Ids ids_;
    QRadioButton* first_ = nullptr;
    QRadioButton* second_ = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* edit_ = nullptr;
    bool opened_ = false;
};

class CAddToComboBoxDlg : public CTableValueDlg {
    Q_OBJECT
public:
    enum { IDD = 402, IDC_LOAD = 1014, IDC_SPEED = 3421, IDC_CAPTION = 3226, IDC_VALUE = 1001 };
    explicit CAddToComboBoxDlg(bool threeD, QWidget* parent = nullptr);
};

class CEditTheComboDlg : public CTableValueDlg {
    Q_OBJECT
public:
    enum { IDD = 415, IDC_LOAD = 3413, IDC_SPEED = 3414, IDC_CAPTION = 3415, IDC_VALUE = 3416 };
    explicit CEditTheComboDlg(bool threeD, QWidget* parent = nullptr);
};

class CDeleteFromComboDlg : public CTableValueDlg {
    Q_OBJECT
public:
    enum { IDD = 414, IDC_LOAD = 3417, IDC_SPEED = 3418, IDC_CAPTION = 3419, IDC_VALUE = 3420 };
    explicit CDeleteFromComboDlg(bool threeD, QWidget* parent = nullptr);
};
