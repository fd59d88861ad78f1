/*
 * Shows one axle's steering values at a time, while a SteeringEditor holds the texts and the
 * steerable flag of each axle. What is on screen goes back to the editor before another axle is
 * shown and before OK checks, so the editor has the latest input. The same code serves the full
 * and the two-dimensional model, which differ in a flag and in their control ids.
 */
#include "editors/chassis/dialogs/CSteeringSystemDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>
#include <cstdlib>

namespace {

// Ids run in step with the row: row 7 gets edit 1914, slider 1904 and label 2314. A ninth row
// would give its slider 1905, which is already the axle list.
CSteeringSystemDlg::Ids fullModelIds()
{
    CSteeringSystemDlg::Ids ids {CSteeringSystemDlg::IDC_AXLE, CSteeringSystemDlg::IDC_STEERABLE, {}};
    for (int i = 0; i < 8; ++i)
        ids.rows.push_back({CSteeringSystemDlg::IDC_RATIO + i, CSteeringSystemDlg::IDC_RATIO_SLIDER + i,
                            CSteeringSystemDlg::IDC_RATIO_LABEL + i});
    return ids;
}

// Has a single row, so the editor may offer only one field for this model.
CSteeringSystemDlg::Ids twoDimensionalIds()
{
    return {C2DSteeringSystemDlg::IDC_AXLE,
            C2DSteeringSystemDlg::IDC_STEERABLE,
            {{C2DSteeringSystemDlg::IDC_RATIO, C2DSteeringSystemDlg::IDC_RATIO_SLIDER,
              C2DSteeringSystemDlg::IDC_RATIO_LABEL}}};
}

const ResourceNode* steeringDialogEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

CSteeringSystemDlg::CSteeringSystemDlg(const std::string& vehicleName, int numAxles, const VeSteeringSystem& record,
                                       QWidget* parent)
    : CSteeringSystemDlg(vehicleName, numAxles, record, false, fullModelIds(), parent)
{
}

// The stored record starts as the caller's, so record() returns the original values until an OK
// succeeds.
CSteeringSystemDlg::CSteeringSystemDlg(const std::string& vehicleName, int numAxles, const VeSteeringSystem& record,
                                       bool twoDimensional, const Ids& ids, QWidget* parent)
    : CQelDialog(parent), editor_(record, twoDimensional, numAxles), stored_(record),
      rows_(std::make_unique<SliderRows>())
{
    build(vehicleName, numAxles, ids);
}

CSteeringSystemDlg::~CSteeringSystemDlg() = default;

void CSteeringSystemDlg::build(const std::string& vehicleName, int numAxles, const Ids& ids)
{
    setWindowTitle(QString::fromStdString(languageText("SteerSystemInfoTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* axleRow = new QHBoxLayout;
    auto* axleLabel = new QLabel(QStringLiteral("Steering Data For : "));
    axleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    axles_ = withControlId(new QComboBox, ids.axleList);
    connectCaption(axleLabel, axles_);
    axleRow->addWidget(axleLabel);
    axleRow->addWidget(axles_, 1);
    layout->addLayout(axleRow);
    steerable_ = withControlId(new QCheckBox(QStringLiteral("Steerable &Axle")), ids.steerable);
    layout->addWidget(steerable_);
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    // Sized once before the rows take pointers into it; resizing it later would leave them
    // dangling. The values are only what the rows are bound to, since this dialog moves texts
    // through the editor and does not load or store its rows.
    sliderValues_.assign(static_cast<size_t>(editor_.fieldCount()), 0.0f);
    for (int f = 0; f < editor_.fieldCount(); ++f)
        rows_->add(grid, f, editor_.field(f).key, &sliderValues_[static_cast<size_t>(f)], ids.rows[static_cast<size_t>(f)][0],
                   ids.rows[static_cast<size_t>(f)][1], ids.rows[static_cast<size_t>(f)][2]);
    layout->addWidget(box);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // Captions once: the entry's text and its unit.
    for (int f = 0; f < rows_->count(); ++f)
        if (const ResourceNode* entry = steeringDialogEntry(rows_->row(f).key)) {
            rows_->row(f).label->setText(fieldCaption(*entry));
            connectCaption(rows_->row(f).label, rows_->row(f).edit);
        }
    // Three keys, so the number of axles offered must not exceed three.
    const char* axleKeys[3] = {"SteerDataAxle1", "SteerDataAxle2", "SteerDataAxle3"};
    for (int a = 0; a < offeredSteeringAxles(numAxles); ++a)
        axles_->addItem(QString::fromStdString(languageText(axleKeys[a])));
    showAxle(editor_.shownAxle());
    connect(axles_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // Has to come before the editor changes axle: keep() is given no axle, so the texts would
        // otherwise go to the new one.
        keepShown();
        editor_.showAxle(index);
        showAxle(index);
    });
    connect(steerable_, &QCheckBox::clicked, this, [this] { applyEnableRule(); });
}

// Collected as text, not numbers, so an unfinished or invalid entry survives a change of axle and
// is judged only at OK.
std::vector<std::string> CSteeringSystemDlg::shownTexts() const
{
    std::vector<std::string> texts;
    for (int f = 0; f < rows_->count(); ++f)
        texts.push_back(rows_->row(f).edit->text().toStdString());
    return texts;
}

void CSteeringSystemDlg::keepShown()
{
    editor_.keep(shownTexts(), steerable_->isChecked());
}

void CSteeringSystemDlg::showAxle(int axle)
{
    const std::vector<std::string>& texts = editor_.texts(axle);
    for (int f = 0; f < rows_->count(); ++f) {
        const SliderRow& row = rows_->row(f);
        row.edit->setText(QString::fromStdString(texts[static_cast<size_t>(f)]));
        // The slider follows the text; strtod gives 0 for a text that is no number.
        if (const ResourceNode* entry = steeringDialogEntry(row.key))
            setupFieldSlider(*entry, row.slider, std::strtod(texts[static_cast<size_t>(f)].c_str(), nullptr));
    }
    steerable_->setChecked(editor_.steerable(axle));
    // Setting the index from code does not emit activated, so the handler that keeps the shown
    // texts does not run here.
    if (axle < axles_->count())
        axles_->setCurrentIndex(axle);
    applyEnableRule();
}

// Only enables or disables; the texts of an axle that does not steer stay in their fields and are
// still kept.
void CSteeringSystemDlg::applyEnableRule()
{
    for (int f = 0; f < rows_->count(); ++f)
        rows_->setEnabled(f, steerable_->isChecked());
}

bool CSteeringSystemDlg::onOk()
{
    keepShown();
    const SteeringEditor::Refusal refusal = editor_.check();
    // A negative axle means nothing was refused.
    if (refusal.axle >= 0) {
        // The refused axle is brought up first, so that the focus lands on the text that failed.
        if (refusal.axle != editor_.shownAxle()) {
            editor_.showAxle(refusal.axle);
            showAxle(refusal.axle);
        }
        // A refusal that names no field puts the focus on the first row.
        QLineEdit* edit = rows_->row(refusal.field >= 0 ? refusal.field : 0).edit;
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
    stored_ = editor_.stored();
    return true;
}

C2DSteeringSystemDlg::C2DSteeringSystemDlg(const std::string& vehicleName, int numAxles,
                                           const VeSteeringSystem& record, QWidget* parent)
    : CSteeringSystemDlg(vehicleName, numAxles, record, true, twoDimensionalIds(), parent)
{
}
