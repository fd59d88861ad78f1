#pragma once
// Rows of a caption, a slider and an edit box for the numeric values of the brake dialogs, each
// bound to a language entry and to a float of the dialog's record copy (program units). The
// slider follows the edit box and moves it (CQelSlider::attachEdit and the program-wide
// slider-sync flag). OK reads and checks the rows it is given, in its order (DialogFields: a box
// without a number or a value out of its valid range keeps the focus and nothing is stored); a
// row whose text is still the one it was given keeps its exact value, so an OK without edits
// changes no byte of the record.
#include <QString>
#include <string>
#include <vector>

class CQelSlider;
class QGridLayout;
class QLabel;
class QLineEdit;

struct BrakeFieldRow {
    std::string key;
    QLabel* label = nullptr;
    CQelSlider* slider = nullptr;
    QLineEdit* edit = nullptr;
    float* value = nullptr;  // program units
    QString shown;           // the text the row was given
};

class BrakeFieldRows {
public:
    // A row on the grid's line; answers its index.
    int add(QGridLayout* grid, int line, const std::string& key, float* value, int editId, int sliderId, int labelId);
    // Captions, texts and sliders from the values.
    void load();
    // The row shows a program-unit value (its slider follows); an undefined (non-finite) value
    // shows "undefined" and leaves the slider.
    void show(int row, float programValue);
    void setEnabled(int row, bool enabled);
    // The rows in the order given, each read and range-checked; then those whose text changed
    // are stored. False, with the focus on the refused box, when one is refused.
    bool store(const std::vector<int>& rows);
    const BrakeFieldRow& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    int count() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<BrakeFieldRow> rows_;
};
