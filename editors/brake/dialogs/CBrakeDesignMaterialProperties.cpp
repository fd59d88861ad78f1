/*
 * Shows ten material values of a brake as slider rows, five for the rotor and five for the lining,
 * and stores them into a private copy at OK. The table kRows drives the layout: the constructor
 * binds each row to its entry of work_.data[0], and onOk has the same rows stored by index. The
 * record passed in is copied and not written to.
 */
#include "editors/brake/dialogs/CBrakeDesignMaterialProperties.h"

#include "editors/brake/dialogs/BrakeFieldRows.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <vector>

// The order matters: the first five go to the rotor group and the last five to the lining, so a
// new row cannot simply be appended.
const CBrakeDesignMaterialProperties::Row CBrakeDesignMaterialProperties::kRows[10] = {
    {"Density", 20, 2908, 2905, 2895},       {"SpecificHeat", 19, 2909, 2906, 2896},
    {"Conduction", 18, 2910, 2907, 2897},    {"Convection", 21, 2911, 2476, 2898},
    {"ConvectionVel", 22, 2912, 2477, 2899}, {"Density", 25, 2913, 2478, 2900},
    {"SpecificHeat", 24, 2914, 2479, 2901},  {"Conduction", 23, 2915, 2480, 2902},
    {"Convection", 26, 2916, 2481, 2903},    {"ConvectionVel", 27, 1010, 2482, 2904},
};

CBrakeDesignMaterialProperties::CBrakeDesignMaterialProperties(const VeBrakes& brakes, const std::string& typeText,
                                                               QWidget* parent)
    : CQelDialog(parent), work_(brakes), rows_(std::make_unique<BrakeFieldRows>())
{
    setWindowTitle(QString::fromStdString(languageText("BrakeMaterialTitle") + typeText));
    auto* layout = new QVBoxLayout(this);
    auto* rotor = withControlId(new QGroupBox(QString::fromStdString(languageText("BrakeRotorPropLabel"))),
                                IDC_ROTOR_GROUP);
    auto* lining = withControlId(new QGroupBox(QString::fromStdString(languageText("BrakeLiningPropLabel"))),
                                 IDC_LINING_GROUP);
    auto* rotorRows = new QGridLayout(rotor);
    auto* liningRows = new QGridLayout(lining);
    for (int i = 0; i < 10; ++i) {
        const Row& r = kRows[i];
        rows_->add(i < 5 ? rotorRows : liningRows, i % 5, r.key, &work_.data[0].var[r.entry], r.edit, r.slider,
                   r.label);
    }
    layout->addWidget(rotor);
    layout->addWidget(lining);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    rows_->load();
}

CBrakeDesignMaterialProperties::~CBrakeDesignMaterialProperties() = default;

bool CBrakeDesignMaterialProperties::onOk()
{
    // All ten rows are passed in dialog order; a refusal returns false.
    std::vector<int> order(10);
    for (int i = 0; i < 10; ++i)
        order[static_cast<size_t>(i)] = i;
    return rows_->store(order);
}
