/*
 * Edits a copy of a transmission record: the constructor fills a gear list, a ratio grid, the type
 * buttons, six shift-point edits and a graph from it. table_ holds the ratios and the gear count
 * in force, while the grid shows just the rows of that count, so the grid's texts are read back
 * into table_ before the count changes or OK stores them. Shift points stay as text in their edits
 * until Apply or OK reads them; onOk() hands them to table_ last, after the ratio checks. Resource
 * entries convert between program units and the units shown.
 */
#include "editors/chassis/dialogs/CTransmissionDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <iterator>

namespace {

// The shift-point entries in the order of CTransmissionDlg::kShiftIds, and where each value lies
// in GearTable's order (speed, upshift, downshift of point 1, then of point 2).
const char* const kShiftKeys[6] = {"VeTransSpeedMin",   "VeTransSpeedMax",   "VeTransUpShiftMin",
                                   "VeTransUpShiftMax", "VeTransDnShiftMin", "VeTransDnShiftMax"};
// Used in both directions: the constructor reads shown[kShiftSlot[i]] and onOk() writes
// ordered[kShiftSlot[i]]. For example the second speed is edit 1 and lies in slot 3, and the first
// downshift is edit 4 and lies in slot 2.
const int kShiftSlot[6] = {0, 3, 1, 4, 2, 5};

// The list's texts, one per gear count from 2 to 12.
const char* const kGearCountKeys[11] = {"VeTrans2Speed", "VeTrans3Speed", "VeTrans4Speed",  "VeTrans5Speed",
                                        "VeTrans6Speed", "VeTrans7Speed", "VeTrans8Speed",  "VeTrans9Speed",
                                        "VeTrans10Speed", "VeTrans11Speed", "VeTrans12Speed"};

const ResourceNode* transmissionEntry(const std::string& key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

// A missing entry and an entry without a unit both give an empty string; the throttle axis title
// relies on that to leave out its brackets.
std::string transmissionUnit(const std::string& key)
{
    const ResourceNode* entry = transmissionEntry(key);
    return entry ? entry->unitName().value_or(std::string()) : std::string();
}

}  // namespace

// Must keep the order of kShiftKeys and kShiftSlot, because one index i serves an edit, its key,
// its slot, its value and its first text.
const int CTransmissionDlg::kShiftIds[6] = {IDC_SPEED1, IDC_SPEED2, IDC_UP1, IDC_UP2, IDC_DOWN1, IDC_DOWN2};

std::vector<std::string> CTransmissionDlg::languageKeys()
{
    std::vector<std::string> keys = {"VehTransDataTitle",  "VeTransGearColumn",       "VeTransRatioColumn",
                                     "VeTransType",        "VeTransManual",           "VeTransAutomatic",
                                     "VehTransmissionGraphTitle", "VehTransxAxisTitle", "VehTransyAxisTitle",
                                     "VehEngineSpeedColumn", "VehThrottleColumn",     "ErGearRatioSign",
                                     "WrTransGearsShown"};
    keys.insert(keys.end(), std::begin(kGearCountKeys), std::end(kGearCountKeys));
    // Row 1 of the grid is reverse, so the gear names run one past the highest forward count.
    for (int row = 1; row <= GearTable::kMaxGears + 1; ++row)
        keys.push_back(GearTable::gearNameKey(row));
    keys.insert(keys.end(), std::begin(kShiftKeys), std::end(kShiftKeys));
    return keys;
}

// The widgets are filled before the signals are connected, so the starting state comes from direct
// calls to showGears(), enableShiftPoints() and setUpGraph(). ratios_ has a single column, its
// column 0, which is column 1 of the grid.
CTransmissionDlg::CTransmissionDlg(const VeTransmissionData& record, const std::string& vehicleName,
                                   QWidget* parent)
    : CQelDialog(parent), table_(record), ratios_({"VeTransRatioColumn"})
{
    setWindowTitle(QString::fromStdString(languageText("VehTransDataTitle") + vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* gearRow = new QHBoxLayout;
    auto* gearLabel = new QLabel(QStringLiteral("Gears : "));
    gears_ = withControlId(new QComboBox, IDC_GEARS);
    for (const char* key : kGearCountKeys)
        gears_->addItem(QString::fromStdString(languageText(key)));
    gearRow->addWidget(gearLabel);
    gearRow->addWidget(gears_, 1);
    connectCaption(gearLabel, gears_);
    layout->addLayout(gearRow);

    grid_ = withControlId(new CEditGrid, IDC_GRID);
    grid_->setFixedRows(1);
    grid_->setFixedCols(1);
    grid_->setCols(2);
    grid_->setRows(GearTable::kMaxGears + 2);
    grid_->columnFormats = {"%s", ratios_.format(0)};
    grid_->setTextMatrix(0, 0, languageText("VeTransGearColumn"));
    grid_->setTextMatrix(0, 1, languageText("VeTransRatioColumn"));
    grid_->setAccessibleName(QStringLiteral("Gear ratios"));
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 6 + grid_->frameWidth() * 2);
    layout->addWidget(grid_, 1);

    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = withControlId(new QLabel(QString::fromStdString(languageText("VeTransType") + " :")),
                                    IDC_TYPE_LABEL);
    standard_ = withControlId(new QRadioButton(QString::fromStdString(languageText("VeTransManual"))), IDC_STANDARD);
    automatic_ =
        withControlId(new QRadioButton(QString::fromStdString(languageText("VeTransAutomatic"))), IDC_AUTOMATIC);
    // The group makes the two buttons exclusive, so choosing either one also toggles standard_,
    // and the single connection to its toggled signal below covers both directions.
    auto* types = new QButtonGroup(this);
    types->addButton(standard_);
    types->addButton(automatic_);
    (record.trailing != 0 ? automatic_ : standard_)->setChecked(true);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(standard_);
    typeRow->addWidget(automatic_);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    auto* shiftBox = withControlId(new QGroupBox(QStringLiteral(" Shift Points ")), IDC_SHIFT_GROUP);
    auto* shiftGrid = new QGridLayout(shiftBox);
    const int labelIds[3] = {IDC_SPEED_LABEL, IDC_UP_LABEL, IDC_DOWN_LABEL};
    float shown[6];
    GearTable::shiftPointsOf(record, shown);
    for (int row = 0; row < 3; ++row) {
        auto* label = withControlId(new QLabel, labelIds[row]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        shiftGrid->addWidget(label, row, 0);
        const ResourceNode* entry = transmissionEntry(kShiftKeys[row * 2]);
        if (entry)
            label->setText(fieldCaption(*entry));
        for (int k = 0; k < 2; ++k) {
            const int i = row * 2 + k;
            shift_[i] = withControlId(new QLineEdit, kShiftIds[i]);
            shift_[i]->setAlignment(Qt::AlignRight);
            shiftGrid->addWidget(shift_[i], row, 1 + k);
            shiftValues_[i] = shown[kShiftSlot[i]];
            if (const ResourceNode* e = transmissionEntry(kShiftKeys[i]))
                shift_[i]->setText(fieldText(*e, shiftValues_[i]).trimmed());
            // The text as written is kept because its format may round the value: an edit that
            // still shows this text later gives back shiftValues_[i] exactly.
            shiftTexts_[i] = shift_[i]->text();
        }
        connectCaption(label, shift_[row * 2]);
    }
    layout->addWidget(shiftBox);

    auto* area = withControlId(new QWidget, IDC_GRAPH);
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    area->setMinimumSize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 9);
    graph_.smoothing = 0;
    graph_.setWindow(area);
    layout->addWidget(area, 1);

    QDialogButtonBox* buttons = makeOkCancel();
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("&Apply")), IDC_APPLY);
    applyButton->setAutoDefault(false);
    buttons->addButton(applyButton, QDialogButtonBox::ApplyRole);
    layout->addWidget(buttons);

    gears_->setCurrentIndex(table_.gears() - GearTable::kMinGears);
    // Has to run before the two texts below are set, since it writes column 0 of every gear row
    // and would replace them.
    showGears();
    // The first two rows say "Reverse" and "First" until another count is chosen.
    grid_->setTextMatrix(1, 0, "Reverse");
    grid_->setTextMatrix(2, 0, "First");
    grid_->fitColumnWidths();
    enableShiftPoints();
    setUpGraph(shiftValues_);

    // activated comes from the user's choice and not from setCurrentIndex(), so chooseGears() can
    // set the list back without calling itself.
    connect(gears_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { chooseGears(index + GearTable::kMinGears); });
    connect(standard_, &QRadioButton::toggled, this, [this] { enableShiftPoints(); });
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    if (table_.clamped())
        showMessageKey("WrTransGearsShown", MsgButtons::Ok, MsgIcon::Warning);
}

// Shows the ratios table_ keeps for its current count, ratio i in row i + 1. With 5 gears they
// fill rows 1 to 6, and the rows from 7 on are blanked so that nothing of a larger count stays
// visible.
void CTransmissionDlg::showGears()
{
    const std::vector<float> ratios = table_.ratios(table_.gears());
    for (int r = 1; r < grid_->rows(); ++r) {
        const size_t i = static_cast<size_t>(r - 1);
        const bool used = i < ratios.size();
        grid_->setTextMatrix(r, 0, used ? languageText(GearTable::gearNameKey(r)) : std::string());
        grid_->setTextMatrix(r, 1, used ? ratios_.cellText(r, 0, ratios[i]) : std::string());
    }
}

// Reads gears() + 1 cells, reverse first, so element i belongs to grid row i + 1. It relies on
// table_.gears() still being the count the grid shows, so it has to run before the count changes.
std::vector<float> CTransmissionDlg::shownRatios() const
{
    std::vector<float> ratios;
    for (int r = 1; r <= table_.gears() + 1; ++r)
        ratios.push_back(ratios_.cellValue(r, 0, grid_->textMatrix(r, 1).toStdString()));
    return ratios;
}

// The ratios shown go to table_ together with the new count. choose() answers 0 when it took them,
// or else the grid row of the refused ratio; the list then goes back to the count still in force
// and the cell at fault gets the focus.
bool CTransmissionDlg::chooseGears(int gears)
{
    // Closes an open cell editor first; otherwise the number being typed would be missing from
    // shownRatios().
    grid_->commitEdit();
    const int refused = table_.choose(gears, shownRatios());
    if (refused != 0) {
        showMessageKey("ErGearRatioSign", MsgButtons::Ok, MsgIcon::Error);
        gears_->setCurrentIndex(table_.gears() - GearTable::kMinGears);
        grid_->setRowCol(refused, 1);
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    gears_->setCurrentIndex(table_.gears() - GearTable::kMinGears);
    showGears();
    return true;
}

// The enabled state also decides what is read: readShiftPoints() skips disabled edits, so numbers
// typed before a change to standard are ignored and the record's points kept.
void CTransmissionDlg::enableShiftPoints()
{
    for (QLineEdit* edit : shift_)
        edit->setEnabled(automatic_->isChecked());
}

// With check it stops at the first refused point and leaves the later elements of values unset, so
// they may be used only after true. Without check it fills all six and returns true; a text that
// is no number falls back to the record's value.
bool CTransmissionDlg::readShiftPoints(float values[6], bool check)
{
    for (int i = 0; i < 6; ++i) {
        values[i] = shiftValues_[i];
        // A disabled point (a standard transmission) is neither checked nor read.
        if (!shift_[i]->isEnabled() || shift_[i]->text() == shiftTexts_[i])
            continue;
        float value = shiftValues_[i];
        // A fresh DialogFields for each point limits store() to this one edit, so points that were
        // not changed are not checked again.
        DialogFields field;
        field.add(kShiftKeys[i], shift_[i], &value);
        if (check) {
            if (!field.store())
                return false;
        } else {
            double typed = 0;
            const ResourceNode* e = transmissionEntry(kShiftKeys[i]);
            if (readFieldNumber(shift_[i]->text(), typed) && e)
                value = static_cast<float>(e->convert(typed, 0));
        }
        values[i] = value;
    }
    return true;
}

// Two reads are needed: the checked one may stop early with values partly unset, and the graph
// needs all six. table_ is not touched, so Apply stores nothing.
bool CTransmissionDlg::apply()
{
    float values[6];
    const bool passed = readShiftPoints(values, true);
    // The shift lines drawn from the values shown, also when one was refused.
    float shown[6];
    readShiftPoints(shown, false);
    setUpGraph(shown);
    return passed;
}

// Takes program units and draws four lines of two points each: the downshift and the upshift line
// from the first speed to the second, and an upright line at each speed from 0 to full throttle,
// which is 1 before conversion.
void CTransmissionDlg::setUpGraph(const float values[6])
{
    graph_.clear();
    graph_.setTitle(languageText("VehTransmissionGraphTitle"));
    graph_.setXAxisTitle(languageText("VehTransxAxisTitle") + "(" + transmissionUnit("VehEngineSpeedColumn") + ")");
    const ResourceNode* speed = transmissionEntry("VehEngineSpeedColumn");
    const ResourceNode* throttle = transmissionEntry("VehThrottleColumn");
    graph_.xLabelFormat = speed ? "%" + speed->format : "%g";
    // A throttle is a fraction without unit: no "(*)" after its title.
    const std::string throttleUnit = transmissionUnit("VehThrottleColumn");
    graph_.setYAxisTitle(languageText("VehTransyAxisTitle") +
                         (throttleUnit.empty() || throttleUnit == "*" ? std::string() : "(" + throttleUnit + ")"));
    graph_.yLabelFormat = throttle ? "%" + throttle->format : "%g";
    auto shownSpeed = [&](float v) { return static_cast<float>(speed ? speed->convert(v, 1) : v); };
    auto shownThrottle = [&](float v) { return static_cast<float>(throttle ? throttle->convert(v, 1) : v); };
    // values in the order of kShiftIds: the two speeds, the two upshifts, the two downshifts.
    const float s1 = shownSpeed(values[0]), s2 = shownSpeed(values[1]);
    const float up1 = shownThrottle(values[2]), up2 = shownThrottle(values[3]);
    const float down1 = shownThrottle(values[4]), down2 = shownThrottle(values[5]);
    const struct {
        const char* name;
        uint8_t red, green;
        float x0, y0, x1, y1;
    } series[4] = {{"Downshift", 0, 255, s1, down1, s2, down2},
                   {"Upshift", 255, 0, s1, up1, s2, up2},
                   {"", 0, 255, s1, 0, s1, shownThrottle(1)},
                   {"", 255, 0, s2, 0, s2, shownThrottle(1)}};
    for (int s = 0; s < 4; ++s) {
        // The series has to be chosen first, since the name, colour and points that follow go to
        // the current one.
        graph_.currentSeries = s;
        graph_.setSeriesName(series[s].name);
        graph_.setSeriesColor(series[s].red, series[s].green, 0);
        graph_.allocateSeries(2);
        graph_.setPoint(0, series[s].x0, series[s].y0);
        graph_.setPoint(1, series[s].x1, series[s].y1);
    }
    // The graph draws the series up to the current one: all four.
    if (graph_.window())
        graph_.window()->update();
}

// The checks run in a fixed order: the range of each changed ratio, the signs of all ratios, then
// the shift points. The first refusal keeps the dialog open, and finish() is reached only when all
// have passed.
bool CTransmissionDlg::onOk()
{
    grid_->commitEdit();
    const ResourceNode* entry = ratios_.entry(0);
    for (int r = 1; r <= table_.gears() + 1; ++r) {
        const std::string text = grid_->textMatrix(r, 1).toStdString();
        // A ratio still showing the record's value is stored as it is.
        if (!entry || ratios_.showsWrittenValue(r, 0, text))
            continue;
        if (checkGridCellRange(std::strtod(text.c_str(), nullptr), *entry, r, 1)) {
            grid_->setRowCol(r, 1);
            grid_->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    const int refused = table_.store(shownRatios());
    if (refused != 0) {
        showMessageKey("ErGearRatioSign", MsgButtons::Ok, MsgIcon::Error);
        grid_->setRowCol(refused, 1);
        grid_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    float values[6];
    if (!readShiftPoints(values, true))
        return false;
    // Puts the values back into the order of table_: edit 3, the second upshift, goes to slot 4.
    // For a standard transmission they are the record's own, as the disabled edits were skipped.
    float ordered[6];
    for (int i = 0; i < 6; ++i)
        ordered[kShiftSlot[i]] = values[i];
    table_.finish(automatic_->isChecked(), ordered);
    return true;
}
