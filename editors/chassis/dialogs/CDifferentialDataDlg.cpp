/*
 * Edits the differential through table_, which keeps the ratios for each number of speeds, while
 * the grid shows those of the current number. showSpeeds copies from the table to the grid and
 * shownRatios reads the grid back. Any change of speeds, and OK, first commits the open cell and
 * hands the shown ratios to table_, so nothing typed is lost. ratios_ formats and parses the cells
 * and knows which texts still stand for the record's own values.
 */
#include "editors/chassis/dialogs/CDifferentialDataDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/ControlIds.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <cstdlib>

std::vector<std::string> CDifferentialDataDlg::languageKeys()
{
    return {"VehDiffDataTitle", "VeDiff1Speed",   "VeDiff2Speed",  "VeDiff3Speed",     "VeDiffGearHigh",
            "VeDiffGearMed",    "VeDiffGearLow",  "VeTransGearColumn", "VeDiffRatioColumn", "VeDiffTypeLbl",
            "VeDiffTypeStdLbl", "VeDiffTypeLimSlipLbl", "VeDiffTypeLockedLbl", "WrDiffSpeedsShown"};
}

CDifferentialDataDlg::CDifferentialDataDlg(const VeDifferentialData& record, const std::string& vehicleName,
                                           QWidget* parent)
    : CQelDialog(parent), table_(record), ratios_({"VeDiffRatioColumn"})
{
    setWindowTitle(QString::fromStdString(languageText("VehDiffDataTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* speedRow = new QHBoxLayout;
    auto* speedLabel = new QLabel(QStringLiteral("Gears : "));
    speeds_ = withControlId(new QComboBox, IDC_SPEEDS);
    for (const char* key : {"VeDiff1Speed", "VeDiff2Speed", "VeDiff3Speed"})
        speeds_->addItem(QString::fromStdString(languageText(key)));
    speedRow->addWidget(speedLabel);
    speedRow->addWidget(speeds_, 1);
    connectCaption(speedLabel, speeds_);
    layout->addLayout(speedRow);

    grid_ = withControlId(new CEditGrid, IDC_GRID);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->setCols(2);
    grid_->setRows(4);
    // ratios_ knows a single column, the ratio, so its column 0 is the grid's column 1 throughout
    // this dialog.
    grid_->columnFormats = {"%s", ratios_.format(0)};
    grid_->setTextMatrix(0, 0, languageText("VeTransGearColumn"));
    grid_->setTextMatrix(0, 1, languageText("VeDiffRatioColumn"));
    grid_->setAccessibleName(QStringLiteral("Ratios"));
    grid_->fitColumnWidths();
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 5 + grid_->frameWidth() * 2);
    layout->addWidget(grid_, 1);

    auto* typeBox = new QGroupBox;
    auto* typeRow = new QHBoxLayout(typeBox);
    auto* typeLabel = withControlId(new QLabel(QString::fromStdString(languageText("VeDiffTypeLbl") + " :")),
                                    IDC_TYPE_LABEL);
    typeRow->addWidget(typeLabel);
    // One exclusive group.
    auto* group = new QButtonGroup(this);
    const struct {
        int id;
        const char* key;
    } typeButtons[3] = {{IDC_STANDARD, "VeDiffTypeStdLbl"}, {IDC_LIMITED_SLIP, "VeDiffTypeLimSlipLbl"},
                        {IDC_LOCKED, "VeDiffTypeLockedLbl"}};
    for (int t = 0; t < 3; ++t) {
        types_[t] = withControlId(new QRadioButton(QString::fromStdString(languageText(typeButtons[t].key))),
                                  typeButtons[t].id);
        group->addButton(types_[t], t);
        typeRow->addWidget(types_[t]);
    }
    // A limited-slip differential can be chosen, and the stored type again once it is left.
    const int32_t type = record.trailing;
    // With a stored type of 0, buttons 0 and 1 are enabled and 2 is grey. With a stored type
    // outside 0 to 2, only button 1 is enabled and none is checked.
    for (int t = 0; t < 3; ++t)
        types_[t]->setEnabled(t == 1 || t == type);
    if (type >= 0 && type <= 2)
        types_[type]->setChecked(true);
    layout->addWidget(typeBox);
    layout->addWidget(makeOkCancel());

    // List positions count from 0 and speeds from 1, hence the minus 1 here and the plus 1 in the
    // connection below.
    speeds_->setCurrentIndex(table_.speeds() - 1);
    showSpeeds();
    connect(speeds_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { chooseSpeeds(index + 1); });
    if (table_.reset())
        showMessageKey("WrDiffSpeedsShown", MsgButtons::Ok, MsgIcon::Warning);
}

// Writes all three rows each time, so going from three speeds to two blanks row 3 and leaves no
// old ratio behind.
void CDifferentialDataDlg::showSpeeds()
{
    const std::vector<std::string> names = DifferentialTable::speedNameKeys(table_.speeds());
    const std::vector<float> ratios = table_.ratios(table_.speeds());
    for (int r = 1; r <= 3; ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        grid_->setTextMatrix(r, 0, i < names.size() ? languageText(names[i]) : std::string());
        grid_->setTextMatrix(r, 1, i < ratios.size() ? ratios_.cellText(r, 0, ratios[i]) : std::string());
    }
}

std::vector<float> CDifferentialDataDlg::shownRatios() const
{
    std::vector<float> ratios;
    for (int r = 1; r <= table_.speeds(); ++r)
        ratios.push_back(ratios_.cellValue(r, 0, grid_->textMatrix(r, 1).toStdString()));
    return ratios;
}

void CDifferentialDataDlg::chooseSpeeds(int speeds)
{
    // Text still in the open cell editor has to reach the grid before shownRatios reads it.
    grid_->commitEdit();
    // shownRatios is evaluated before choose changes the number of speeds, so it reads the rows of
    // the old number.
    table_.choose(speeds, shownRatios());
    // The list follows the table, which also covers a call that did not come from the list.
    speeds_->setCurrentIndex(table_.speeds() - 1);
    showSpeeds();
}

bool CDifferentialDataDlg::onOk()
{
    grid_->commitEdit();
    const ResourceNode* entry = ratios_.entry(0);
    for (int r = 1; r <= table_.speeds(); ++r) {
        const std::string text = grid_->textMatrix(r, 1).toStdString();
        // A ratio still showing the record's value is stored as it is.
        if (!entry || ratios_.showsWrittenValue(r, 0, text))
            continue;
        // strtod yields 0 for text without a number, so such a cell is checked as the ratio 0. A
        // refused cell gets the focus and the dialog stays open.
        if (checkGridCellRange(std::strtod(text.c_str(), nullptr), *entry, r, 1)) {
            grid_->setRowCol(r, 1);
            grid_->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Stays -1 when no button is checked, as happens when the stored type is outside the list and
    // the user chose none.
    int type = -1;
    for (int t = 0; t < 3; ++t)
        if (types_[t]->isChecked())
            type = t;
    table_.finish(shownRatios(), type);
    return true;
}
