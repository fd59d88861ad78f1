#pragma once
// The numeric fields of a material dialog (vehicle contact material, terrain material): per field
// a language entry, a caption "text (unit) :", a slider and an edit box kept in step, and a
// working value in display units. The set loads and stores the record's program-unit values,
// shows and reads the boxes, checks the values in field order (the first one outside its valid
// range gets the focus), checks the material name, sets up the force-deflection graph and makes
// the material file dialogs' requests.
#include "foundation/widgets/FileChooser.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class CQelSlider;
class GraphPlot;
class QGridLayout;
class QLineEdit;
class QWidget;
class ResourceNode;

class MaterialFieldSet {
public:
    struct Field {
        const char* key;
        int label, edit, slider;
        // Kept in double precision (else rounded to single when read).
        bool wide = false;
    };
    // How a box's text becomes a number; false when refused (the reader has said why and put the
    // focus in the box).
    using Reader = std::function<bool(QLineEdit*, const ResourceNode&, double&)>;

    // The entries are looked up at once; a missing one is said ("Unable to find resource for ...").
    // Without a reader, a text that is no number is refused with "ErFieldNotANumber".
    MaterialFieldSet(const Field* fields, int count, Reader reader = Reader());

    int count() const { return int(fields_.size()); }
    const Field& field(int i) const { return fields_[size_t(i)]; }
    const ResourceNode* entry(int i) const { return entries_[size_t(i)]; }
    bool entriesMissing() const;

    // The field's caption, slider and box in a new row of the grid, the slider kept in step with
    // the box. The controls carry the field's ids and belong to the grid's widget.
    void addRow(QGridLayout* grid, int i);
    QLineEdit* edit(int i) const { return edits_[size_t(i)]; }
    CQelSlider* slider(int i) const { return sliders_[size_t(i)]; }

    double working(int i) const { return working_[size_t(i)]; }
    void setWorking(int i, double value) { working_[size_t(i)] = value; }

    // Working values from program units (the record's values, defaults or a file's).
    void load(const float* programValues);
    // Program units of the working values; a value still the one loaded gives its loaded
    // program value back exactly.
    float programValue(int i) const;
    void store(float* programValues) const;

    // The boxes and sliders from the working values.
    void show();
    // The boxes into the working values (a box still showing the text show() wrote keeps its
    // value unrounded); false when one holds no number.
    bool read();
    // Each working value against its entry in field order: a value outside the typical range
    // warns, the first outside the valid range gets the error box and the focus: false.
    bool checkRanges();
    // A name longer than the limit: "ErNameTooLong", the focus in its box, false.
    static bool checkName(QLineEdit* nameBox, size_t limit);

private:
    std::vector<Field> fields_;
    std::vector<const ResourceNode*> entries_;
    std::vector<double> working_;
    std::vector<double> loadedWorking_;
    std::vector<float> loadedProgram_;
    std::vector<QString> shownTexts_;
    std::vector<QLineEdit*> edits_;
    std::vector<CQelSlider*> sliders_;
    Reader reader_;
};

// The graph of a material dialog: its title, the axis titles (the key's text directly followed by
// "(" unit ")") and the label formats of the deflection and force entries (either may be null).
void setupMaterialGraph(GraphPlot& graph, const std::string& titleKey, const std::string& xTitleKey,
                        const ResourceNode* deflection, const std::string& yTitleKey, const ResourceNode* force);

// The file dialog of a material dialog's Open... or Save As...: material files first.
FileRequest materialFileRequest(const std::string& title, const std::string& folder, bool save);
