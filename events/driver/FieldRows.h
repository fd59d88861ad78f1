#pragma once
// Rows of a label, a slider and an edit box, each driven by one numeric language entry: the
// caption "text (unit) :", the value in display units written with the entry's format, the
// slider's range and scale from the entry. Reading the rows checks them in row order (a text that
// is no number or a value outside its valid range stops there with the focus on its edit box).
#include <QString>
#include <string>
#include <vector>

class CQelSlider;
class QGridLayout;
class QLabel;
class QLineEdit;

class FieldRows {
public:
    struct Row {
        std::string key;
        QLabel* label = nullptr;
        CQelSlider* slider = nullptr;  // null for a row without slider
        QLineEdit* edit = nullptr;
        QString prefix;  // put before the entry's caption ("x", a component name)
        bool mnemonic = false;
    };

    // Adds a row on a line of the grid, from the given column; the edit takes the control id.
    int add(QGridLayout* grid, int line, const std::string& key, int editId, bool withSlider = true,
            int column = 0, const QString& prefix = QString());
    int count() const { return static_cast<int>(rows_.size()); }
    const Row& row(int index) const { return rows_.at(index); }

    // Shows a value in program units (caption, text and slider).
    void show(int index, float programValue);
    // The row's texts read and checked in row order; on success the values in program units.
    // On failure: the row's edit box has the focus; failedRow names it.
    bool read(std::vector<float>& programValues, int* failedRow = nullptr) const;
    // Reads without range checks (a wheel is left for another): false only when a text is no
    // number (the message was shown, the edit has the focus).
    bool readNumbers(std::vector<float>& programValues) const;
    void setRowEnabled(int index, bool enabled);
    void focusRow(int index) const;

private:
    std::vector<Row> rows_;
};
