#include "events/methods/CMethodOptionsDlg.h"

#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString methodText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

const ResourceNode* methodEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

CMethodOptionsDlg::CMethodOptionsDlg(CalcOptionsDialog dialog, CalcNode& event, float gravity, QWidget* parent)
    : CQelDialog(parent), event_(event), rules_(methodOptionsRules(dialog))
{
    CalcMethodOptions& options = event_.info.methodOptions;
    // Options never set get the method's fallback at once; Cancel keeps it.
    applyMethodFallback(rules_, options, gravity);
    setWindowTitle(methodText(rules_.titleKey) + QStringLiteral("  ") + QString::fromStdString(event_.getName()));

    auto* layout = new QVBoxLayout(this);
    if (rules_.headingKey) {
        auto* heading = withControlId(new QLabel(methodText(rules_.headingKey)), IDC_HEADING);
        heading->setAlignment(Qt::AlignHCenter);
        layout->addWidget(heading);
    }
    if (rules_.checksFirst && rules_.checksTitleKey) {
        // The program options beside the choices, the numbers below them.
        auto* top = new QHBoxLayout;
        layout->addLayout(top);
        buildChecks(top);
        buildGroups(top);
        buildNumbers(layout);
    } else if (rules_.dialog == CalcOptionsDialog::Ravlin) {
        buildGroups(layout);
        buildNumbers(layout);
    } else {
        if (rules_.checksFirst)
            buildChecks(layout);
        buildTexts(layout);
        buildNumbers(layout);
        buildGroups(layout);
    }
    if (!rules_.checksFirst)
        buildChecks(layout);
    if (rules_.checksFirst && rules_.checksTitleKey)
        buildTexts(layout);
    layout->addStretch(1);
    if (!rules_.defaultsButton.empty()) {
        auto* defaults = withControlId(new QPushButton(methodText("MORDEXDefaultButton")), IDC_DEFAULTS);
        auto* row = new QHBoxLayout;
        row->addWidget(defaults);
        row->addStretch(1);
        layout->addLayout(row);
        connect(defaults, &QPushButton::clicked, this, [this] { applyDefaults(); });
    }
    layout->addWidget(makeOkCancel());

    showState(shownMethodOptions(rules_, options));
    fields().load();
    conditional_.load();
    // The sliders, from the values just shown.
    for (size_t row = 0; row < rules_.numbers.size(); ++row) {
        CQelSlider* slider = numberSliders_[row];
        if (!slider)
            continue;
        const ResourceNode* entry = methodEntry(rules_.numbers[row].key);
        if (!entry) {
            slider->setEnabled(false);
            continue;
        }
        setupFieldSlider(*entry, slider, entry->convert(numbers_[row], 1));
        slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
        slider->attachEdit(numberEdits_[row], sliderScaleForField(*entry), fieldFormat(*entry));
    }
    updateEnabled();
}

CMethodOptionsDlg::~CMethodOptionsDlg() = default;

void CMethodOptionsDlg::buildNumbers(QBoxLayout* layout)
{
    if (rules_.numbers.empty())
        return;
    const size_t n = rules_.numbers.size();
    numbers_.assign(n, 0.0f);
    numberLabels_.assign(n, nullptr);
    numberEdits_.assign(n, nullptr);
    numberSliders_.assign(n, nullptr);
    const int sections = std::max<int>(1, int(rules_.numberSections.size()));
    std::vector<QGridLayout*> grids;
    // Several sections side by side.
    QBoxLayout* row = layout;
    if (sections > 1) {
        row = new QHBoxLayout;
        layout->addLayout(row);
    }
    for (int s = 0; s < sections; ++s) {
        if (rules_.numberSections.empty()) {
            auto* grid = new QGridLayout;
            layout->addLayout(grid);
            grids.push_back(grid);
        } else {
            auto* box = new QGroupBox(methodText(rules_.numberSections[size_t(s)]) + QStringLiteral(" :"));
            grids.push_back(new QGridLayout(box));
            row->addWidget(box);
        }
        grids.back()->setColumnStretch(1, 1);
    }
    std::vector<int> rowIn(size_t(sections), 0);
    for (size_t row = 0; row < n; ++row) {
        const NumericRule& rule = rules_.numbers[row];
        const int s = std::clamp(rule.section, 0, sections - 1);
        QGridLayout* grid = grids[size_t(s)];
        const int at = rowIn[size_t(s)]++;
        auto* label = withControlId(new QLabel, IDC_NUMBER_LABEL + int(row));
        auto* edit = withControlId(new QLineEdit, IDC_NUMBER_EDIT + int(row));
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        grid->addWidget(label, at, 0);
        if (rule.slider) {
            auto* slider = withControlId(new CQelSlider, IDC_NUMBER_SLIDER + int(row));
            slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
            grid->addWidget(slider, at, 1);
            numberSliders_[row] = slider;
        }
        grid->addWidget(edit, at, 2);
        numberLabels_[row] = label;
        numberEdits_[row] = edit;
        if (rule.checkedOnlyWhenEnabled)
            conditional_.add(rule.key, edit, &numbers_[row], label);
        else
            fields().add(rule.key, edit, &numbers_[row], label);
    }
}

void CMethodOptionsDlg::buildGroups(QBoxLayout* layout)
{
    if (rules_.groups.empty())
        return;
    // Many groups side by side, three to a row, so that the dialog stays on the screen.
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const int perRow = rules_.groups.size() > 4 ? 3 : 2;
    for (size_t g = 0; g < rules_.groups.size(); ++g) {
        const RadioGroupRule& rule = rules_.groups[g];
        auto* box = new QGroupBox(rule.titleKey ? methodText(rule.titleKey) : QString());
        auto* column = new QVBoxLayout(box);
        if (rule.labelKey)
            column->addWidget(withControlId(new QLabel(methodText(rule.labelKey) + QStringLiteral(" :")),
                                            IDC_GROUP_LABEL + int(g)));
        auto* buttons = new QButtonGroup(this);
        buttons->setExclusive(true);
        for (size_t b = 0; b < rule.buttonKeys.size(); ++b) {
            auto* button = withControlId(new QRadioButton(methodText(rule.buttonKeys[b])),
                                         IDC_GROUP_BUTTON + int(g) * 10 + int(b));
            buttons->addButton(button, int(b));
            column->addWidget(button);
        }
        for (int b : rule.disabledButtons)
            if (QAbstractButton* button = buttons->button(b))
                button->setEnabled(false);
        column->addStretch(1);
        connect(buttons, &QButtonGroup::idClicked, this, [this] { updateEnabled(); });
        grid->addWidget(box, int(g) / perRow, int(g) % perRow);
        groups_.push_back(buttons);
        groupBoxes_.push_back(box);
    }
}

void CMethodOptionsDlg::buildChecks(QBoxLayout* layout)
{
    if (rules_.checks.empty())
        return;
    QBoxLayout* column = layout;
    if (rules_.checksTitleKey) {
        auto* box = new QGroupBox(methodText(rules_.checksTitleKey) + QStringLiteral(" :"));
        column = new QVBoxLayout(box);
        layout->addWidget(box);
    }
    for (size_t i = 0; i < rules_.checks.size(); ++i) {
        auto* check = withControlId(new QCheckBox(methodText(rules_.checks[i].key)), IDC_CHECK + int(i));
        column->addWidget(check);
        connect(check, &QCheckBox::clicked, this, [this] { updateEnabled(); });
        checks_.push_back(check);
    }
}

void CMethodOptionsDlg::buildTexts(QBoxLayout* layout)
{
    for (size_t i = 0; i < rules_.texts.size(); ++i) {
        const TextRule& rule = rules_.texts[i];
        auto* row = new QHBoxLayout;
        auto* label = withControlId(new QLabel(methodText(rule.labelKey) + QStringLiteral(" :")),
                                    IDC_TEXT_LABEL + int(i));
        auto* edit = withControlId(new QLineEdit, IDC_TEXT_EDIT + int(i));
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * (rule.browse ? 24 : 16));
        row->addWidget(label);
        row->addWidget(edit, 1);
        connectCaption(label, edit);
        QPushButton* browseButton = nullptr;
        if (rule.browse) {
            browseButton = withControlId(new QPushButton(methodText("Browse")), IDC_TEXT_BROWSE + int(i));
            row->addWidget(browseButton);
            connect(browseButton, &QPushButton::clicked, this, [this, i] { browse(int(i)); });
        }
        if (rule.browse) {
            auto* box = new QGroupBox(methodText("GRIMELDownloadFileLabel"));
            box->setLayout(row);
            layout->addWidget(box);
        } else {
            layout->addLayout(row);
        }
        textLabels_.push_back(label);
        textEdits_.push_back(edit);
        textBrowse_.push_back(browseButton);
    }
}

QLineEdit* CMethodOptionsDlg::numberEdit(int row) const
{
    return row >= 0 && row < int(numberEdits_.size()) ? numberEdits_[size_t(row)] : nullptr;
}

CQelSlider* CMethodOptionsDlg::numberSlider(int row) const
{
    return row >= 0 && row < int(numberSliders_.size()) ? numberSliders_[size_t(row)] : nullptr;
}

QRadioButton* CMethodOptionsDlg::groupButton(int group, int button) const
{
    QButtonGroup* g = buttonGroup(group);
    return g ? qobject_cast<QRadioButton*>(g->button(button)) : nullptr;
}

QButtonGroup* CMethodOptionsDlg::buttonGroup(int group) const
{
    return group >= 0 && group < int(groups_.size()) ? groups_[size_t(group)] : nullptr;
}

QCheckBox* CMethodOptionsDlg::checkBox(int index) const
{
    return index >= 0 && index < int(checks_.size()) ? checks_[size_t(index)] : nullptr;
}

QLineEdit* CMethodOptionsDlg::textEdit(int index) const
{
    return index >= 0 && index < int(textEdits_.size()) ? textEdits_[size_t(index)] : nullptr;
}

MethodOptionsState CMethodOptionsDlg::controlState() const
{
    MethodOptionsState s;
    s.numbers = numbers_;
    for (QButtonGroup* g : groups_)
        s.checkedButtons.push_back(g->checkedId());
    for (QCheckBox* c : checks_)
        s.checks.push_back(c->isChecked());
    for (QLineEdit* e : textEdits_)
        s.texts.push_back(e->text().toStdString());
    return s;
}

void CMethodOptionsDlg::showState(const MethodOptionsState& state)
{
    for (size_t i = 0; i < numbers_.size() && i < state.numbers.size(); ++i)
        numbers_[i] = state.numbers[i];
    for (size_t g = 0; g < groups_.size() && g < state.checkedButtons.size(); ++g) {
        QButtonGroup* group = groups_[g];
        const int shown = state.checkedButtons[g];
        if (QAbstractButton* button = group->button(shown)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // No button for the value: none checked (an exclusive group needs a pause for that).
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
    for (size_t i = 0; i < checks_.size() && i < state.checks.size(); ++i)
        checks_[i]->setChecked(state.checks[i]);
    for (size_t i = 0; i < textEdits_.size() && i < state.texts.size(); ++i)
        textEdits_[i]->setText(QString::fromStdString(state.texts[i]));
    for (size_t i = 0; i < rules_.checks.size(); ++i)
        if (rules_.checks[i].disabled)
            checks_[i]->setEnabled(false);
}

void CMethodOptionsDlg::updateEnabled()
{
    const MethodOptionsState state = controlState();
    for (size_t row = 0; row < rules_.numbers.size(); ++row) {
        const bool on = conditionHolds(rules_.numbers[row].enabledWhen, state);
        numberLabels_[row]->setEnabled(on);
        numberEdits_[row]->setEnabled(on);
        if (numberSliders_[row] && methodEntry(rules_.numbers[row].key))
            numberSliders_[row]->setEnabled(on);
    }
    for (size_t g = 0; g < rules_.groups.size(); ++g) {
        const RadioGroupRule& rule = rules_.groups[g];
        const bool on = conditionHolds(rule.enabledWhen, state);
        if (QWidget* label = control<QLabel>(IDC_GROUP_LABEL + int(g)))
            label->setEnabled(on);
        for (QAbstractButton* button : groups_[g]->buttons()) {
            const int id = groups_[g]->id(button);
            const bool fixedOff = std::find(rule.disabledButtons.begin(), rule.disabledButtons.end(), id) !=
                                  rule.disabledButtons.end();
            button->setEnabled(on && !fixedOff);
        }
    }
    for (size_t i = 0; i < rules_.checks.size(); ++i)
        checks_[i]->setEnabled(!rules_.checks[i].disabled && conditionHolds(rules_.checks[i].enabledWhen, state));
    for (size_t i = 0; i < rules_.texts.size(); ++i) {
        const bool on = conditionHolds(rules_.texts[i].enabledWhen, state);
        textLabels_[i]->setEnabled(on);
        textEdits_[i]->setEnabled(on);
        if (textBrowse_[i])
            textBrowse_[i]->setEnabled(on);
    }
}

void CMethodOptionsDlg::applyDefaults()
{
    // The method's defaults over a scratch copy; nothing reaches the event before OK.
    CalcMethodOptions defaults = event_.info.methodOptions;
    for (const FallbackEntry& f : rules_.defaultsButton)
        writeSlot(defaults, f.slot, f.value);
    const MethodOptionsState state = shownMethodOptions(rules_, defaults);
    showState(state);
    for (size_t row = 0; row < rules_.numbers.size(); ++row)
        if (const ResourceNode* entry = methodEntry(rules_.numbers[row].key))
            numberEdits_[row]->setText(fieldText(*entry, numbers_[row]));
    updateEnabled();
}

void CMethodOptionsDlg::browse(int text)
{
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(folderPath(DP_CALCMETHODSSUPPORT)),
        QStringLiteral("*.xml (*.xml);;*.* (*)"));
    if (!file.isEmpty())
        textEdits_[size_t(text)]->setText(file);
}

bool CMethodOptionsDlg::onOk()
{
    MethodOptionsState state = controlState();
    // The numbers that count only while enabled are checked only then.
    bool conditionalOn = true;
    for (const NumericRule& rule : rules_.numbers)
        if (rule.checkedOnlyWhenEnabled && !conditionHolds(rule.enabledWhen, state))
            conditionalOn = false;
    if (conditionalOn && !conditional_.store())
        return false;
    state.numbers = numbers_;
    if (rules_.dialog == CalcOptionsDialog::Grimel && !state.texts.empty()) {
        const std::string refusal = grimelFileNameRefusal(state.texts[0]);
        if (!refusal.empty()) {
            showMessage(refusal, MsgButtons::Ok, MsgIcon::Error);
            textEdits_[0]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    storeMethodOptions(rules_, state, event_.info.methodOptions);
    return true;
}

std::unique_ptr<CMethodOptionsDlg> makeMethodOptionsDialog(CalcOptionsDialog dialog, CalcNode& event, float gravity,
                                                           QWidget* parent)
{
    switch (dialog) {
    case CalcOptionsDialog::Talvec: return std::make_unique<CTalvecDlg>(event, gravity, parent);
    case CalcOptionsDialog::TalvecFour: return std::make_unique<CTalvecFourDlg>(event, gravity, parent);
    case CalcOptionsDialog::Solpar: return std::make_unique<CSolparDlg>(event, gravity, parent);
    case CalcOptionsDialog::Brunik: return std::make_unique<CBrunikDlg>(event, gravity, parent);
    case CalcOptionsDialog::Dowrin: return std::make_unique<CDowrinDlg>(event, gravity, parent);
    case CalcOptionsDialog::Faxelt: return std::make_unique<CFaxeltDlg>(event, gravity, parent);
    case CalcOptionsDialog::Grimel: return std::make_unique<CGrimelCalcOptionsDlg>(event, gravity, parent);
    case CalcOptionsDialog::Vusk: return std::make_unique<CVuskCalcOptionsDlg>(event, gravity, parent);
    case CalcOptionsDialog::Qoj: return std::make_unique<CQOJCalcOptionsDlg>(event, gravity, parent);
    case CalcOptionsDialog::Ravlin: return std::make_unique<CRavlinCalcOptionsDlg>(event, gravity, parent);
    case CalcOptionsDialog::Mordex: return std::make_unique<CMordexCalculationOptionsDlg>(event, gravity, parent);
    }
    return nullptr;
}
