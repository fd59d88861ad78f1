#pragma once
// The numeric fields of a dialog or property page, each bound to a language entry and to a
// float of the record copy the dialog edits (in program units).
//   load():  caption "text (unit) :", value converted to display units and written with the
//            entry's format (without the padding of its width); the caption becomes the edit's
//            buddy, gives the edit its accessible name ("text (unit)") and a mnemonic letter not
//            yet used in the window;
//   store(): every value read back and range-checked; the first one outside its valid range
//            (or not a number, a message that names the field) gets the focus and nothing is
//            stored; otherwise all are converted back and stored. A box that still shows what
//            load() wrote keeps its exact value (checked as it is), not the rounded text; one
//            the user cannot change (disabled or read-only) is not checked at all.
#include <QPointer>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class ResourceNode;

class DialogFields {
public:
    struct Field {
        std::string entryLabel;
        QPointer<QLineEdit> edit;
        QPointer<QLabel> caption;
        float* value = nullptr;
        int component = -1;  // 0..2 for a coordinate entry's x, y, z
        bool magnitude = false;  // the range check takes the value without its sign
        // What load() wrote and the value it showed: a box whose text is still that keeps the
        // value exactly (the shown text is rounded), so an untouched OK stores the same bytes.
        QString loadedText;
        float loadedValue = 0;
        bool loaded = false;
    };

    // Binds a field; caption may be null. The float lives as long as the dialog.
    void add(const std::string& entryLabel, QLineEdit* edit, float* value, QLabel* caption = nullptr);
    // A component (0 x, 1 y, 2 z) of a Coord2 or Coord3 entry; with magnitude its range is that
    // of the value without its sign (a y that is negative on the left of a vehicle).
    void addCoordinate(const std::string& entryLabel, int component, QLineEdit* edit, float* value,
                       QLabel* caption = nullptr, bool magnitude = false);

    void load();
    bool store();
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// The number an edit box's whole text holds (blanks around it allowed): false for a text that
// is no number, such as "", "x" or "abc5", and for one with more after its number ("5x").
bool readFieldNumber(const QString& text, double& value);
// The same for a field a dialog reads itself: a text that is no number is refused with
// "ErFieldNotANumber", naming the field (its caption without mnemonic and unit colon) and showing
// what was typed, and the edit box gets the focus with its text selected. False when refused;
// value is then left as it was.
bool takeFieldNumber(QLineEdit* edit, const QString& fieldName, double& value);

// A box that only shows a value: read-only, filled with the window's colour as a box that takes
// no typing looks, and left out of the focus chain (Tab passes it, a click gives it no keys).
void showAsReadOnly(QLineEdit* edit);

// Makes the caption the edit's buddy, names the edit after it for assistive tools, and gives the
// caption a mnemonic letter that no other label or button of its window uses (none when every
// letter is taken or the caption has one already).
void connectCaption(QLabel* caption, QWidget* edit);
// A caption without its mnemonic marks and the trailing " :" ("&Mass (lb) :" gives "Mass (lb)").
QString plainCaption(const QString& caption);

// The caption of a numeric field: the entry's text and its display unit, "Mass (lb) :", or
// "Mass :" for a quantity without unit.
QString fieldCaption(const ResourceNode& entry);
// A program-unit value as the field shows it.
QString fieldText(const ResourceNode& entry, float programValue);

// Sets the slider's range from the entry's valid range and its position from the value (in
// display units), both times the field's scale.
void setupFieldSlider(const ResourceNode& entry, QSlider* slider, double value);
