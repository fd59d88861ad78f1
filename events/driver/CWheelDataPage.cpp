/*
 * Edits one drag value before impact, a skidding flag, and lock-up and steer for the wheels of
 * three axles. The constructor builds a row of label, slider and edit box per value and ties the
 * edit box to its float in the sheet's controls. onInitPage loads the texts and sets the sliders
 * from them, onSetActive disables rows beyond the vehicle's axles, and onKillActive stores the
 * texts back.
 */
#include "events/driver/CDriverControlsSheet.h"

#include "calc/CalcNode.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace driver;

CWheelDataPage::CWheelDataPage(CDriverControlsSheet& sheet)
    : CQelPropertyPage(QString::fromStdString(languageText("WheelDataPage"))), sheet_(sheet)
{
    CaWheelData& w = sheet_.controls().wheels;
    auto* layout = new QVBoxLayout(this);
    auto* pre = new QGroupBox(QString::fromStdString(languageText("PreImpLabel")));
    auto* preRows = new QGridLayout(pre);
    auto* post = new QGroupBox(QString::fromStdString(languageText("PostImpLabel")));
    auto* postLayout = new QVBoxLayout(post);
    skidding_ = withControlId(new QCheckBox(QString::fromStdString(languageText("WheelDataSkidding"))), IDC_SKIDDING);
    auto* postRows = new QGridLayout;
    layout->addWidget(pre);
    layout->addWidget(post);
    layout->addStretch(1);

    // id counts rows from 0 across both groups, so a row's slider and edit box share one offset.
    // The order of the addRow calls also fixes the index in rows_ and sliders_, from which
    // onSetActive works out the axle.
    int id = 0;
    auto addRow = [&](QGridLayout* grid, int row, const std::string& key, float* value) {
        auto* label = new QLabel;
        auto* slider = withControlId(new CQelSlider, IDC_FIRST_SLIDER + id);
        slider->setOrientation(Qt::Horizontal);
        auto* edit = withControlId(new QLineEdit, IDC_FIRST_EDIT + id);
        ++id;
        grid->addWidget(label, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(edit, row, 2);
        fields().add(key, edit, value, label);
        rows_.emplace_back(key, edit);
        sliders_.push_back(slider);
    };
    addRow(preRows, 0, "EventPreImpDrag", &w.preImpactDrag);
    postLayout->addWidget(skidding_);
    postLayout->addLayout(postRows);
    for (int axle = 0; axle < 3; ++axle) {
        const std::string right = "EventWheelData_" + std::to_string(axle + 1) + "R_Lock";
        addRow(postRows, axle * 4 + 0, right, &w.wheels[axle * 2].lockUp);
        addRow(postRows, axle * 4 + 1, "EventWheelData_Steer", &w.wheels[axle * 2].steer);
        addRow(postRows, axle * 4 + 2, "EventWheelData_L_Lock", &w.wheels[axle * 2 + 1].lockUp);
        addRow(postRows, axle * 4 + 3, "EventWheelData_Steer", &w.wheels[axle * 2 + 1].steer);
    }
}

void CWheelDataPage::onInitPage()
{
    fields().load();
    Resources* table = theResources();
    for (size_t i = 0; i < rows_.size() && table; ++i) {
        const ResourceNode* entry = table->findNode(rows_[i].first);
        auto* slider = static_cast<CQelSlider*>(sliders_[i]);
        if (!entry)
            continue;
        // The slider starts from the text that load() has just written, so load() must come first.
        // A row without a resource entry keeps its slider unattached.
        const double value = std::strtod(rows_[i].second->text().toStdString().c_str(), nullptr);
        setupFieldSlider(*entry, slider, value);
        slider->attachEdit(rows_[i].second, sliderScaleForField(*entry), fieldFormat(*entry));
    }
}

void CWheelDataPage::onSetActive()
{
    const int axles = axleCount(sheet_.vehicle());
    // Rows of axles the vehicle lacks keep their values but cannot be edited.
    for (size_t i = 1; i < rows_.size(); ++i) {
        // Row 0 is the drag value; after it come four rows per axle. Row 5 gives (5 - 1) / 4 = 1,
        // the second axle, and a two-axle vehicle leaves rows 9 to 12 disabled.
        const bool enabled = static_cast<int>((i - 1) / 4) < axles;
        rows_[i].second->setEnabled(enabled);
        sliders_[i]->setEnabled(enabled);
    }
    skidding_->setChecked(sheet_.controls().wheels.skidding != 0);
    sheet_.enableRowButtons(false, false);
}

bool CWheelDataPage::onKillActive()
{
    // When the header does not accept wheel data the page is left with nothing stored, so a bad
    // text cannot hold the user here.
    if (sheet_.header().word(CALC_HEADER::acceptsWheelData) == 0)
        return true;
    if (!fields().store())
        return false;
    // Reached only after the numbers were stored; a refused text leaves the skidding flag and the
    // remembered page as they were.
    sheet_.controls().wheels.skidding = skidding_->isChecked() ? 1 : 0;
    sheet_.rememberPage(windowTitle());
    return true;
}
