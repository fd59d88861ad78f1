/*
 * Lets the user choose between U.S., S.I. and custom units. The constructor checks the button of
 * the stored system, and onOk stores the choice and then has the refresh object update what
 * depends on it.
 */
#include "app/options/CUnitsDlg.h"

#include "app/options/SettingsRefresh.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CUnitsDlg::CUnitsDlg(SettingsRefresh* refresh, QWidget* parent) : CQelDialog(parent), refresh_(refresh)
{
    setWindowTitle(QString::fromStdString(languageText("OpUnitTitle")));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Current Units"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* us = withControlId(new QRadioButton(QStringLiteral("U.S")), IDC_US);
    auto* si = withControlId(new QRadioButton(QStringLiteral("S.I")), IDC_SI);
    auto* custom = withControlId(new QRadioButton(QStringLiteral("Custom")), IDC_CUSTOM);
    auto* setCustom = withControlId(new QPushButton(QStringLiteral("Set Custom Units...")), IDC_SET_CUSTOM);
    // The casts give the list one common element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(us), static_cast<QWidget*>(si), static_cast<QWidget*>(custom),
                       static_cast<QWidget*>(setCustom)})
        groupLayout->addWidget(w);
    layout->addWidget(group);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // 2 selects Custom and 1 S.I.; any other value, or no settings at all, selects U.S.
    const int system = theConfiguration() ? theConfiguration()->unitSystem : 0;
    (system == 2 ? custom : system == 1 ? si : us)->setChecked(true);
    // Custom units are edited in their file; the button stays disabled.
    setCustom->setEnabled(false);
    for (QRadioButton* button : {us, si, custom})
        connect(button, &QRadioButton::clicked, setCustom, [setCustom] { setCustom->setEnabled(false); });
}

bool CUnitsDlg::onOk()
{
    // The numbers must match those the constructor reads: 2 for Custom, 1 for S.I., 0 otherwise.
    const int16_t system = control<QRadioButton>(IDC_CUSTOM)->isChecked() ? 2
                           : control<QRadioButton>(IDC_SI)->isChecked()   ? 1
                                                                          : 0;
    if (Configuration* settings = theConfiguration())
        settings->setUnitSystem(system);
    // The refresh follows the store so that it runs with the new system already set. It also runs
    // when the choice is unchanged, and is skipped when no refresh object was given.
    if (refresh_) {
        refresh_->refreshKeyResults();
        refresh_->refillVariableOutputWindows();
        refresh_->unitsChanged();
    }
    return true;
}
