/*
 * Edits the grid switch and the grid spacing, starting from the settings. Each toggle of the check
 * box writes the global field at once through applyCheckRule, while the spacing reaches the
 * settings and the scene in onOk.
 */
#include "app/options/CGridDlg.h"

#include "app/GlobalFieldAccess.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

CGridDlg::CGridDlg(QWidget* parent) : CQelDialog(parent)
{
    setWindowTitle(QString::fromStdString(languageText("GridTitle")));
    const Configuration* configuration = theConfiguration();
    spacing_ = configuration ? configuration->gridSize : 120.0f;

    QFormLayout* form = makeFormWithOkCancel();
    auto* on = withControlId(new QCheckBox(tr("&Turn Grid On")), IDC_GRID_ON);
    form->addRow(on);
    auto* label = withControlId(new QLabel, IDC_SPACING_LABEL);
    auto* edit = withControlId(new QLineEdit, IDC_SPACING);
    form->addRow(label, edit);
    fields().add("GridDimension", edit, &spacing_, label);
    fields().load();

    on->setChecked(configuration && configuration->gridOn != 0);
    connect(on, &QCheckBox::toggled, this, [this] { applyCheckRule(); });
    // The handler is connected after setChecked, so the first state has to be applied by hand.
    // Opening the dialog therefore already writes showGrid.
    applyCheckRule();
}

void CGridDlg::applyCheckRule()
{
    const bool on = control<QCheckBox>(IDC_GRID_ON)->isChecked();
    control(IDC_SPACING_LABEL)->setEnabled(on);
    control(IDC_SPACING)->setEnabled(on);
    // The field takes 0 for a shown grid and -1 for a hidden one.
    setGlobalInt("showGrid", on ? 0 : -1);
}

bool CGridDlg::onOk()
{
    if (Configuration* configuration = theConfiguration()) {
        configuration->gridSize = spacing_;
        configuration->gridOn = control<QCheckBox>(IDC_GRID_ON)->isChecked() ? 1 : 0;
    }
    setGlobalFloat("gridSize", spacing_);
    return true;
}
