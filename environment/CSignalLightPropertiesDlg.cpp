#include "environment/CSignalLightPropertiesDlg.h"

#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/EnvironmentDialogSupport.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CSignalLightPropertiesDlg::CSignalLightPropertiesDlg(QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    withControlId(this, IDD);
    setModal(false);
    // Closed by the user (close box, Escape, the window manager) until the 3-D editor manages it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    startEntry_ = envdlg::entryOrComplain("EnvSigLightPropsTimeStart");
    durationEntry_ = envdlg::entryOrComplain("EnvSigLightPropsTimeDuration");
    cycleEntry_ = envdlg::entryOrComplain("EnvSigLightPropsTimeCycle");
    setWindowTitle(envdlg::text("EnvSigLightPropsTitle"));

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto row = [&](int labelId, const QString& caption, QWidget* field) {
        auto* label = withControlId(new QLabel(caption), labelId);
        connectCaption(label, field);
        form->addRow(label, field);
    };
    auto* state = withControlId(new QComboBox, IDC_STATE);
    state->addItem(envdlg::text("EnvSigLightPropsLight1"));
    state->addItem(envdlg::text("EnvSigLightPropsLight2"));
    row(IDC_STATE_LABEL, envdlg::text("EnvSigLightPropsLightLbl") + " :", state);
    form->addRow(withControlId(new QCheckBox(envdlg::text("EnvSigLightPropsActive")), IDC_ACTIVE));
    auto* shape = withControlId(new QComboBox, IDC_SHAPE);
    for (int k = 0; k < 12; ++k)
        shape->addItem(envdlg::text(signalLightShapeKey(k)));
    row(IDC_SHAPE_LABEL, envdlg::text("EnvSigLightPropsShape") + " :", shape);
    auto* colour = withControlId(new QComboBox, IDC_COLOR);
    for (int k = 0; k < 4; ++k)
        colour->addItem(envdlg::text(signalLightColourKey(k)));
    row(IDC_COLOR_LABEL, envdlg::text("Color") + " :", colour);
    const auto timeRow = [&](int labelId, int editId, const ResourceNode* entry) {
        auto* edit = withControlId(new QLineEdit, editId);
        edit->setAlignment(Qt::AlignRight);
        row(labelId, entry ? fieldCaption(*entry) : QString(), edit);
        connect(edit, &QLineEdit::returnPressed, this, [this] { applyChanges(); });
    };
    timeRow(IDC_START_LABEL, IDC_START, startEntry_);
    timeRow(IDC_DURATION_LABEL, IDC_DURATION, durationEntry_);
    layout->addLayout(form);
    auto* flasher = withControlId(new QGroupBox(envdlg::text("EnvSigLightPropsFlasherLbl")), IDC_FLASHER);
    auto* flasherForm = new QFormLayout(flasher);
    flasherForm->addRow(withControlId(new QCheckBox(envdlg::text("EnvSigLightPropsFlashChkBoxLbl")), IDC_FLASHING));
    auto* cycle = withControlId(new QLineEdit, IDC_CYCLE);
    cycle->setAlignment(Qt::AlignRight);
    auto* cycleLabel = withControlId(new QLabel(cycleEntry_ ? fieldCaption(*cycleEntry_) : QString()),
                                     IDC_CYCLE_LABEL);
    connectCaption(cycleLabel, cycle);
    flasherForm->addRow(cycleLabel, cycle);
    connect(cycle, &QLineEdit::returnPressed, this, [this] { applyChanges(); });
    layout->addWidget(flasher);
    layout->addWidget(withControlId(new QCheckBox(envdlg::text("EnvSigLightPropsShroud")), IDC_SHROUD));
    layout->addWidget(withControlId(new QCheckBox(envdlg::text("EnvSigLightPropsLouvers")), IDC_LOUVERS));
    auto* apply = withControlId(new QPushButton(envdlg::text("ApplyButn")), IDC_APPLY);
    apply->setAutoDefault(false);
    layout->addWidget(apply);

    connect(state, qOverload<int>(&QComboBox::activated), this, [this](int entry) { onStateChanged(entry); });
    connect(shape, qOverload<int>(&QComboBox::activated), this, [this](int entry) {
        if (SignalLightState* s = shownState()) {
            s->shape = entry;
            applyChanges();
        }
    });
    connect(colour, qOverload<int>(&QComboBox::activated), this, [this](int entry) {
        if (SignalLightState* s = shownState()) {
            s->colour = entry;
            applyChanges();
        }
    });
    connect(findControl<QCheckBox>(this, IDC_ACTIVE), &QCheckBox::clicked, this,
            [this](bool checked) { onActive(checked); });
    connect(findControl<QCheckBox>(this, IDC_FLASHING), &QCheckBox::clicked, this, [this](bool checked) {
        if (SignalLightState* s = shownState()) {
            s->blinker = checked ? 1 : 0;
            applyChanges();
            enableControls();
        }
    });
    connect(findControl<QCheckBox>(this, IDC_SHROUD), &QCheckBox::clicked, this, [this](bool checked) {
        if (SignalLightState* s = shownState()) {
            s->hood = checked ? 1 : 0;
            applyChanges();
        }
    });
    connect(findControl<QCheckBox>(this, IDC_LOUVERS), &QCheckBox::clicked, this, [this](bool checked) {
        if (SignalLightState* s = shownState()) {
            s->louvers = checked ? 1 : 0;
            applyChanges();
        }
    });
    connect(apply, &QPushButton::clicked, this, [this] { applyChanges(); });
    enableControls();
}

CSignalLightPropertiesDlg::~CSignalLightPropertiesDlg() = default;

void CSignalLightPropertiesDlg::setSignal(TrafficSignal* source, CTrafficSignalEditorDlg* owner)
{
    if (owner)
        owner_ = owner;
    if (!source)
        return;
    source_ = source;
    working_ = std::make_unique<TrafficSignal>(*source);
    light_ = source->currentLight;
    loadLight();
}

void CSignalLightPropertiesDlg::selectLight(int light)
{
    light_ = light;
    state_ = 0;
    if (working_ && light >= 0 && light < kSignalLightSlots)
        working_->lights[light].value = 0;
    loadLight();
}

SignalLightState* CSignalLightPropertiesDlg::shownState()
{
    if (!working_ || light_ < 0 || light_ >= kSignalLightSlots || state_ < 0 || state_ > 1)
        return nullptr;
    return state_ == 0 ? &working_->lights[light_].primary : &working_->lights[light_].secondary;
}

void CSignalLightPropertiesDlg::loadLight()
{
    if (!working_ || light_ < 0 || light_ >= kSignalLightSlots)
        return;
    state_ = working_->lights[light_].value == 1 ? 1 : 0;
    SignalLightState* s = shownState();
    if (!s)
        return;
    loading_ = true;
    findControl<QComboBox>(this, IDC_STATE)->setCurrentIndex(state_);
    findControl<QCheckBox>(this, IDC_ACTIVE)->setChecked(s->active != 0);
    findControl<QCheckBox>(this, IDC_FLASHING)->setChecked(s->blinker != 0);
    findControl<QCheckBox>(this, IDC_SHROUD)->setChecked(s->hood != 0);
    findControl<QCheckBox>(this, IDC_LOUVERS)->setChecked(s->louvers != 0);
    findControl<QComboBox>(this, IDC_SHAPE)->setCurrentIndex(s->shape >= 0 && s->shape < 12 ? s->shape : -1);
    findControl<QComboBox>(this, IDC_COLOR)->setCurrentIndex(s->colour >= 0 && s->colour < 4 ? s->colour : -1);
    if (startEntry_)
        findControl<QLineEdit>(this, IDC_START)->setText(fieldText(*startEntry_, s->start));
    if (durationEntry_)
        findControl<QLineEdit>(this, IDC_DURATION)->setText(fieldText(*durationEntry_, s->duration));
    if (cycleEntry_)
        findControl<QLineEdit>(this, IDC_CYCLE)->setText(fieldText(*cycleEntry_, s->blinkerCycle));
    loading_ = false;
    enableControls();
}

void CSignalLightPropertiesDlg::enableControls()
{
    auto* active = findControl<QCheckBox>(this, IDC_ACTIVE);
    // The primary state is always in use.
    if (state_ == 0) {
        active->setChecked(true);
        active->setEnabled(false);
    } else {
        active->setEnabled(working_ != nullptr);
    }
    const bool a = working_ && active->isChecked();
    const bool sequence = working_ && working_->type == 1;
    const bool flashing = findControl<QCheckBox>(this, IDC_FLASHING)->isChecked();
    for (int id : {IDC_SHAPE_LABEL, IDC_SHAPE, IDC_COLOR_LABEL, IDC_COLOR, IDC_FLASHER, IDC_SHROUD, IDC_LOUVERS,
                   IDC_APPLY})
        findControl<QWidget>(this, id)->setEnabled(a);
    for (int id : {IDC_START_LABEL, IDC_START, IDC_DURATION_LABEL, IDC_DURATION, IDC_FLASHING})
        findControl<QWidget>(this, id)->setEnabled(a && sequence);
    for (int id : {IDC_CYCLE_LABEL, IDC_CYCLE})
        findControl<QWidget>(this, id)->setEnabled(a && flashing);
}

bool CSignalLightPropertiesDlg::checkTimes(float& start, float& duration, float& cycle)
{
    const bool sequence = working_ && working_->type == 1;
    return envdlg::readChecked(findControl<QLineEdit>(this, IDC_START), startEntry_, sequence, start) &&
           envdlg::readChecked(findControl<QLineEdit>(this, IDC_DURATION), durationEntry_, sequence, duration) &&
           envdlg::readChecked(findControl<QLineEdit>(this, IDC_CYCLE), cycleEntry_, true, cycle);
}

bool CSignalLightPropertiesDlg::applyChanges()
{
    SignalLightState* s = shownState();
    if (!s || loading_)
        return false;
    float start = s->start, duration = s->duration, cycle = s->blinkerCycle;
    if (!checkTimes(start, duration, cycle))
        return false;
    if (startEntry_)
        findControl<QLineEdit>(this, IDC_START)->setText(fieldText(*startEntry_, start));
    if (durationEntry_)
        findControl<QLineEdit>(this, IDC_DURATION)->setText(fieldText(*durationEntry_, duration));
    if (cycleEntry_)
        findControl<QLineEdit>(this, IDC_CYCLE)->setText(fieldText(*cycleEntry_, cycle));
    working_->lights[light_].value = state_;
    s->start = start;
    s->duration = duration;
    s->blinkerCycle = cycle;
    if (source_)
        *source_ = *working_;
    if (owner_) {
        owner_->refreshPreview();
        owner_->OnOK();
    }
    return true;
}

void CSignalLightPropertiesDlg::onStateChanged(int entry)
{
    if (entry == state_ || !working_)
        return;
    auto* combo = findControl<QComboBox>(this, IDC_STATE);
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(state_);
    }
    // What was typed for the old state is stored with it first.
    applyChanges();
    if (!working_)
        return;
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(entry);
    }
    state_ = entry;
    working_->lights[light_].value = entry;
    loadLight();
    applyChanges();
}

void CSignalLightPropertiesDlg::onActive(bool checked)
{
    SignalLightState* s = shownState();
    if (!s)
        return;
    s->active = !checked && state_ == 1 ? 0 : 1;
    applyChanges();
    enableControls();
}

void CSignalLightPropertiesDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        applyChanges();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSignalLightPropertiesDlg::reject()
{
    // Hidden; the editor shows it again with the next signal.
    QDialog::reject();
}
