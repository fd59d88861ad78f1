#pragma once
// Rows of a caption, a slider and an edit box for the numeric fields of the suspension dialogs.
// Each row is a numeric field (DialogFields: caption, text, the range check and store of OK)
// whose slider follows the edit box and moves it (CQelSlider). A disabled row is kept as it was
// at OK: it is neither checked nor stored; a row whose text was not changed keeps its value.
#include <string>
#include <vector>

class CQelSlider;
class QGridLayout;
class QLabel;
class QLineEdit;

struct SliderRow {
    std::string key;
    QLabel* label = nullptr;
    CQelSlider* slider = nullptr;
    QLineEdit* edit = nullptr;
    float* value = nullptr;  // program units
    // The text load() wrote and the value it stood for: a row whose text is still that one
    // keeps its value exactly at store(), so an unchanged OK stores the same bytes.
    std::string loadedText;
    float loadedValue = 0;
};

class SliderRows {
public:

    // A row on the grid's line: the language key's field bound to the value.
    const SliderRow& add(QGridLayout* grid, int line, const std::string& key, float* value, int editId, int sliderId,
                         int labelId);
    // Captions and texts from the values, then each slider's range and position.
    void load();
    // The enabled rows read and checked in their order (the first refused keeps the focus and
    // nothing is stored), then stored in program units. The dialog's OK calls it first.
    bool store();
    // The same with the rows checked in another order than they were added (row indices).
    bool store(const std::vector<int>& checkOrder);
    void setEnabled(int row, bool enabled);
    const SliderRow& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    // The value a row's text stands for now, in program units (0 for a text that is no number).
    float typedValue(int index) const;
    // The same, false (value untouched) for a text that is no number.
    bool readValue(int index, float& value) const;
    // Whether the row's text is no longer the one load() wrote.
    bool changed(int index) const;
    int count() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<SliderRow> rows_;
};
