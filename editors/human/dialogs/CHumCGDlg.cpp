/*
 * Builds a column of buttons and turns the one pressed into choice() and editor(), which the
 * opener reads after the panel has closed. The result code alone is not enough: an editor button
 * ends with reject(), just as Cancel does, and choice() is what tells the two apart.
 */
#include "editors/human/dialogs/CHumCGDlg.h"

#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QPushButton>
#include <QVBoxLayout>

CHumCGDlg::CHumCGDlg(int segment, const bool (&offered)[4], QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setWindowTitle(QString::fromStdString(segmentCaption(segment)));
    auto* column = new QVBoxLayout(this);
    auto addButton = [&](int id, const char* key) {
        auto* button = withControlId(new QPushButton(QString::fromStdString(languageText(key))), id);
        button->setAutoDefault(false);
        column->addWidget(button);
        return button;
    };
    const struct {
        int id;
        const char* key;
        SegmentEditor editor;
    } editors[] = {
        {IDC_INERTIA, "HumanSegInertiaButn", SegmentEditor::Inertia},
        {IDC_ELLIPSOIDS, "HumanSegEllipsButn", SegmentEditor::Ellipsoids},
        {IDC_TOLERANCE, "HumanToleranceButn", SegmentEditor::InjuryTolerance},
        {IDC_JOINTS, "HumanJointsButn", SegmentEditor::Joints},
    };
    // Set in the loop at the ellipsoids entry, which puts the colour button between inertia and
    // ellipsoids. Without that entry it would stay null and setDefault() below would crash.
    QPushButton* colour = nullptr;
    for (const auto& e : editors) {
        if (e.id == IDC_ELLIPSOIDS)
            colour = addButton(IDC_COLOR, "HumanSegColorButn");
        QPushButton* button = addButton(e.id, e.key);
        // offered is indexed by the value of the enum, not by the row of this table.
        button->setEnabled(offered[static_cast<int>(e.editor)]);
        connect(button, &QPushButton::clicked, this, [this, editor = e.editor] {
            choice_ = Choice::Editor;
            editor_ = editor;
            reject();
        });
    }
    // Enter closes the panel as the colour button does.
    colour->setDefault(true);
    connect(colour, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Colour;
        accept();
    });
    QPushButton* cancel = addButton(kIdCancel, "CancelButn");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
