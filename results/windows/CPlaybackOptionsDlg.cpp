#include "results/windows/CPlaybackOptionsDlg.h"

#include "foundation/CaseFile.h"
#include "foundation/Configuration.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/PlaybackStep.h"
#include "results/windows/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CPlaybackOptionsDlg::CPlaybackOptionsDlg(Configuration& settings, CaseTiming* caseTiming, QWidget* parent)
    : CQelDialog(parent), settings_(settings), caseTiming_(caseTiming)
{
    setWindowTitle(QString::fromStdString(languageText("OpPlayOpTitle")));
    interval_ = opened_ = settings_.playbackInterval;

    QFormLayout* form = makeFormWithOkCancel();
    auto* label = withControlId(new QLabel, IDC_INTERVAL_LABEL);
    auto* row = new QHBoxLayout;
    auto* slider = withControlId(new CQelSlider, IDC_INTERVAL_SLIDER);
    slider->setOrientation(Qt::Horizontal);
    slider->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 30);
    auto* edit = withControlId(new QLineEdit, IDC_INTERVAL_EDIT);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    row->addWidget(slider, 1);
    row->addWidget(edit);
    form->addRow(label, row);
    fields().add("OpPlayOpInterval", edit, &interval_, label);
    fields().load();
    if (const ResourceNode* entry = theResources() ? theResources()->findNode("OpPlayOpInterval") : nullptr) {
        setupFieldSlider(*entry, slider, entry->convert(interval_, 1));
        slider->attachEdit(edit, sliderScaleForField(*entry), fieldFormat(*entry));
    }
    edit->setFocus();
}

bool CPlaybackOptionsDlg::onOk()
{
    // The fields stored the interval in seconds once it passed its range check.
    const playbackoptions::PlaybackStep step = playbackoptions::stepForInterval(interval_);
    if (caseTiming_)
        caseTiming_->frameInterval = step.caseStep;
    settings_.playbackInterval = step.interval;
    changed_ = playbackoptions::intervalChanged(opened_, step.interval);
    return true;
}
