#pragma once
// The panel a click on a segment of the shown human opens: one button per kind of segment data.
// A data button closes the panel with the editor it asks for; the colour button (and Enter)
// closes it with OK, for the view's colour editor; Cancel closes it with nothing.
#include "editors/human/HumanSegmentRules.h"

#include <QDialog>

class CHumCGDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 342,
        IDC_INERTIA = 2505, IDC_COLOR = 2506, IDC_ELLIPSOIDS = 1049, IDC_TOLERANCE = 1452, IDC_JOINTS = 1453,
    };
    enum class Choice { None, Colour, Editor };

    // offered: whether the editor of each data button is there (a missing one's button is
    // disabled).
    CHumCGDlg(int segment, const bool (&offered)[4], QWidget* parent = nullptr);

    Choice choice() const { return choice_; }
    // The editor asked for (after Choice::Editor).
    SegmentEditor editor() const { return editor_; }

private:
    Choice choice_ = Choice::None;
    SegmentEditor editor_ = SegmentEditor::Inertia;
};
