#include "damage/windows/CDamageStudioOptionsDlg.h"

#include "calc/CalcNode.h"
#include "damage/DSPlVarListMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ColourEditor.h"
#include "foundation/widgets/ControlIds.h"
#include "results/windows/QtText.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

std::string optionText(const char* key, const char* plain)
{
    const std::string text = languageText(key);
    return text.empty() || text == key ? plain : text;
}

QColor optionColour(const float rgb[3])
{
    return QColor::fromRgbF(qBound(0.0f, rgb[0], 1.0f), qBound(0.0f, rgb[1], 1.0f), qBound(0.0f, rgb[2], 1.0f));
}

struct OptionRadioText {
    int id;
    const char* key;
    const char* plain;
};

}  // namespace

CDamageStudioOptionsDlg::CDamageStudioOptionsDlg(DSPlVarListMgr& lists, CalcNode* event, QWidget* parent)
    : CQelDialog(parent), lists_(lists)
{
    setObjectName(QStringLiteral("DamageStudioOptions"));
    setWindowTitle(qtText(optionText("DamStudOptnLbl", "Damage Studio Options -") + "  " + (event ? event->getName() : "")));
    auto* layout = new QVBoxLayout(this);

    // One group of three choices and a colour button.
    auto group = [&](const char* key, const char* plain, const OptionRadioText (&texts)[3], QRadioButton* (&radios)[3],
                     int colourId) {
        auto* box = new QGroupBox(qtText(optionText(key, plain)), this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(qtText(optionText("DamStudOptnShow", "Show") + " :"), box), 0, 0, Qt::AlignTop);
        auto* buttons = new QButtonGroup(box);
        for (int k = 0; k < 3; ++k) {
            radios[k] = new QRadioButton(qtText(optionText(texts[k].key, texts[k].plain)), box);
            setControlId(radios[k], texts[k].id);
            buttons->addButton(radios[k], k);
            grid->addWidget(radios[k], k, 1);
        }
        auto* colour = new QPushButton(qtText(optionText("DamStudOptnColor", "Color ...")), box);
        colour->setAutoDefault(false);
        setControlId(colour, colourId);
        grid->addWidget(colour, 0, 2, Qt::AlignTop);
        grid->setColumnStretch(1, 1);
        layout->addWidget(box);
        return colour;
    };
    const OptionRadioText pdofTexts[3] = {{IDC_PDOF_NONE, "DamStudOptnNone", "None"},
                                    {IDC_PDOF_CURRENT, "DamStudOptnCurForce", "Current Force"},
                                    {IDC_PDOF_IMPULSE_CENTRE, "DamStudOptnPdofImpCtr", "PDOF/Impulse Center"}};
    const OptionRadioText vectorTexts[3] = {{IDC_VECTORS_NONE, "DamStudOptnNone", "None"},
                                      {IDC_VECTORS_CURRENT, "DamStudOptnCurElev", "Current Elevation"},
                                      {IDC_VECTORS_ALL, "DamStudOptnAllElev", "All Elevations"}};
    pdofColourButton_ = group("DamStudOptnPdofForces", " PDOF/Forces ", pdofTexts, pdof_, IDC_PDOF_COLOR);
    crushColourButton_ = group("DamStudOptnCrushVectors", " Crush Vectors ", vectorTexts, vectors_, IDC_CRUSH_COLOR);

    auto* keyResults = new QGroupBox(qtText(optionText("DamStudOptnSelectKeyRes", " Select Key Results ")), this);
    auto* keyLayout = new QVBoxLayout(keyResults);
    list_ = new QListWidget(keyResults);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    setControlId(list_, IDC_KEY_RESULTS);
    keyLayout->addWidget(list_);
    layout->addWidget(keyResults, 1);
    layout->addWidget(makeOkCancel());

    // The lists' settings as they are.
    pdof_[std::clamp(lists.pdofDisplay, 0, 2)]->setChecked(true);
    vectors_[std::clamp(lists.vectorDisplay, 0, 2)]->setChecked(true);
    lists.getPdofColor(pdofColour_);
    lists.getCrushColor(crushColour_);
    showSwatch(pdofColourButton_, pdofColour_);
    showSwatch(crushColourButton_, crushColour_);
    for (const dsvariables::OfferedVariable& v : dsvariables::offeredVariables(lists)) {
        auto* item = new QListWidgetItem(qtText(v.name), list_);
        item->setData(Qt::UserRole, v.index);
        item->setSelected(v.picked);
    }
    connect(pdofColourButton_, &QPushButton::clicked, this, [this] { editColour(true); });
    connect(crushColourButton_, &QPushButton::clicked, this, [this] { editColour(false); });

    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 50, metrics.height() * 30);
}

CDamageStudioOptionsDlg::~CDamageStudioOptionsDlg()
{
    if (colourEditor_)
        delete colourEditor_.data();
}

void CDamageStudioOptionsDlg::pdofColour(float rgb[3]) const
{
    std::copy(pdofColour_, pdofColour_ + 3, rgb);
}

void CDamageStudioOptionsDlg::crushColour(float rgb[3]) const
{
    std::copy(crushColour_, crushColour_ + 3, rgb);
}

void CDamageStudioOptionsDlg::showSwatch(QPushButton* button, const float rgb[3])
{
    const int side = std::max(8, button->fontMetrics().height() - 4);
    QPixmap swatch(side, side);
    swatch.fill(optionColour(rgb));
    button->setIcon(QIcon(swatch));
}

void CDamageStudioOptionsDlg::editColour(bool pdof)
{
    if (!colourEditor_) {
        colourEditor_ = makeColourEditor(this, "DamageStudioColourEditor", "Color");
        // Every change goes into the colour being edited at once.
        connect(colourEditor_, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
            float* target = editingPdof_ ? pdofColour_ : crushColour_;
            target[0] = float(colour.redF());
            target[1] = float(colour.greenF());
            target[2] = float(colour.blueF());
            showSwatch(editingPdof_ ? pdofColourButton_ : crushColourButton_, target);
        });
    }
    colourEditor_->hide();
    editingPdof_ = pdof;
    {
        const QSignalBlocker quiet(colourEditor_.data());
        colourEditor_->setCurrentColor(optionColour(pdof ? pdofColour_ : crushColour_));
    }
    colourEditor_->setWindowTitle(
        qtText(pdof ? optionText("DamStudOptnPdofColor", "PDOF Color Dialog") : optionText("DamStudOptnCrushColor", "Crush Color Dialog")));
    colourEditor_->show();
    colourEditor_->raise();
    colourEditor_->activateWindow();
}

bool CDamageStudioOptionsDlg::onOk()
{
    dsvariables::OptionsChoice choice;
    choice.pdofDisplay = pdof_[2]->isChecked() ? 2 : pdof_[1]->isChecked() ? 1 : 0;
    choice.vectorDisplay = vectors_[2]->isChecked() ? 2 : vectors_[1]->isChecked() ? 1 : 0;
    std::copy(pdofColour_, pdofColour_ + 3, choice.pdofColor);
    std::copy(crushColour_, crushColour_ + 3, choice.crushColor);
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            choice.picked.push_back(list_->item(row)->data(Qt::UserRole).toInt());
    dsvariables::applyOptions(lists_, choice);
    if (colourEditor_)
        colourEditor_->hide();
    return true;
}
