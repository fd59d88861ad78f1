/*
 * Edits a drivetrain in the working copy held by edit_: two engine curves that share one table,
 * the engine's name, idle speed and inertia, and three parts with dialogs of their own. The table
 * shows one curve at a time, and changing curves first checks and stores the one on display. Table
 * rows reach edit_ through the base's storeRows hook and the inertia through checkBeforeStore; the
 * idle speed and name are taken in onOk. Each part's dialog gets its piece of the working copy and
 * writes it back when accepted.
 */
#include "editors/chassis/dialogs/CDrivetrainDlg.h"

#include "editors/chassis/dialogs/CDifferentialDataDlg.h"
#include "editors/chassis/dialogs/CESSDlg.h"
#include "editors/chassis/dialogs/CTransmissionDlg.h"
#include "editors/chassis/dialogs/ChassisHost.h"
#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/DialogFields.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Empty when the resources or the entry are missing, which leaves empty brackets in the heading.
std::string engineUnitOf(const std::string& key)
{
    const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
    return entry ? entry->unitName().value_or(std::string()) : std::string();
}

TableGraphDialog::Setup drivetrainSetup()
{
    const std::vector<std::string>& keys = engine::columnKeys();
    TableGraphDialog::Setup setup;
    setup.gridId = CDrivetrainDlg::IDC_GRID;
    setup.applyId = CDrivetrainDlg::IDC_APPLY;
    setup.printId = CDrivetrainDlg::IDC_PRINT;
    setup.columnKeys = keys;
    setup.headings = {"Engine Speed    (" + engineUnitOf(keys[0]) + ")",
                      "Engine  Power      (" + engineUnitOf(keys[1]) + ")",
                      "Engine Torque    (" + engineUnitOf(keys[2]) + ")"};
    setup.recordRows = 15;
    setup.graphIds = {CDrivetrainDlg::IDC_GRAPH};
    // Speed and power are typed and checked; the torque follows from them.
    setup.checkedColumns = 2;
    return setup;
}

}  // namespace

std::vector<std::string> CDrivetrainDlg::languageKeys()
{
    return {"VehEngineSpeedColumn", "VehEnginePowerColumn", "VehEngineTorqueColumn", "VehEngineIdleSpeed",
            "VehDrivetrainInertia", "VehDrivetrainTitle",   "VehDTGraphTitle",       "VehDTyAxisTitle",
            "VehDTxAxisTitle",      "ErDuplicateRows",      "ErTableRowsMax"};
}

CDrivetrainDlg::CDrivetrainDlg(const VeDrivetrain& record, const std::string& vehicleName, QWidget* parent)
    : TableGraphDialog(drivetrainSetup(), parent), edit_(record), vehicleName_(vehicleName), inertia_(record.inertia),
      idleSpeed_(record.engine.idleSpeed), inertiaRow_(std::make_unique<SliderRows>())
{
    setWindowTitle(QString::fromStdString(languageText("VehDrivetrainTitle") + vehicleName));
    // The torque cells cannot be typed in; storeRows fills them after each store.
    grid()->options.readOnlyColumns = {engine::Torque};
    // The table is three wide columns: a narrower graph keeps the dialog on a small screen.
    if (QWidget* area = control(IDC_GRAPH))
        area->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    // Above the table: the engine's name and the curve the table shows.
    auto* engineBox = new QGroupBox;
    auto* engineForm = new QFormLayout(engineBox);
    auto* nameLabel = new QLabel(QStringLiteral("Engine Name : "));
    name_ = withControlId(new QLineEdit, IDC_NAME);
    name_->setText(QString::fromStdString(engine::nameOf(record.engine)));
    engineForm->addRow(nameLabel, name_);
    connectCaption(nameLabel, name_);
    auto* throttleLabel = new QLabel(QStringLiteral("Throttle Position : "));
    wideOpen_ = withControlId(new QRadioButton(QStringLiteral("Wide Open Throttle")), IDC_WIDE_OPEN);
    closed_ = withControlId(new QRadioButton(QStringLiteral("Closed Throttle")), IDC_CLOSED);
    auto* curves = new QButtonGroup(this);
    curves->addButton(wideOpen_, engine::WideOpen);
    curves->addButton(closed_, engine::Closed);
    auto* throttleRow = new QHBoxLayout;
    throttleRow->addWidget(wideOpen_);
    throttleRow->addWidget(closed_);
    throttleRow->addStretch(1);
    engineForm->addRow(throttleLabel, throttleRow);
    // The base has already put its widgets in this column, so position 0 places the box above the
    // table.
    tableColumn()->insertWidget(0, engineBox);

    // Below the table: idle speed, inertia and the drivetrain's other parts.
    auto* fieldGrid = new QGridLayout;
    auto* idleLabel = withControlId(new QLabel, IDC_IDLE_LABEL);
    idleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    idle_ = withControlId(new QLineEdit, IDC_IDLE);
    idle_->setAlignment(Qt::AlignRight);
    fieldGrid->addWidget(idleLabel, 0, 0);
    fieldGrid->addWidget(idle_, 0, 2);
    inertiaRow_->add(fieldGrid, 1, "VehDrivetrainInertia", &inertia_, IDC_INERTIA, IDC_INERTIA_SLIDER,
                     IDC_INERTIA_LABEL);
    tableColumn()->addLayout(fieldGrid);
    auto* parts = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } partButtons[3] = {{IDC_TRANSMISSION, "&Transmission..."}, {IDC_DIFFERENTIAL, "&Differential..."},
                        {IDC_STABILITY, "TCS/&YSC..."}};
    for (const auto& b : partButtons) {
        auto* button = withControlId(new QPushButton(QString::fromLatin1(b.text)), b.id);
        // Otherwise Enter in a text field could press one of these buttons and open its dialog.
        button->setAutoDefault(false);
        parts->addWidget(button);
    }
    tableColumn()->addLayout(parts);

    // Needed just for the first fill; onOk builds its own for the same box and float.
    DialogFields idleFields;
    idleFields.add("VehEngineIdleSpeed", idle_, &idleSpeed_, idleLabel);
    idleFields.load();
    // Trimmed before it is remembered, because onOk compares the trimmed text of the box with
    // idleText_.
    idle_->setText(idle_->text().trimmed());
    idleText_ = idle_->text();
    inertiaRow_->load();

    connect(control<QPushButton>(IDC_TRANSMISSION), &QPushButton::clicked, this, [this] {
        // The part's texts must be present before its dialog is built; without them the button
        // does nothing more.
        if (!languageKeysPresent(CTransmissionDlg::languageKeys()))
            return;
        runPart("Transmission Dialog", [this] {
            // The part's dialog edits a copy of its own. Accepting it changes the working copy
            // here, not the caller's record, so Cancel in this dialog still drops the change.
            CTransmissionDlg dialog(edit_.work().transmission, vehicleName_, this);
            if (dialog.exec() == QDialog::Accepted)
                edit_.work().transmission = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_DIFFERENTIAL), &QPushButton::clicked, this, [this] {
        if (!languageKeysPresent(CDifferentialDataDlg::languageKeys()))
            return;
        runPart("Differential Data Dialog", [this] {
            CDifferentialDataDlg dialog(edit_.work().differential, vehicleName_, this);
            if (dialog.exec() == QDialog::Accepted)
                edit_.work().differential = dialog.record();
        });
    });
    connect(control<QPushButton>(IDC_STABILITY), &QPushButton::clicked, this, [this] {
        if (!languageKeysPresent(CESSDlg::languageKeys()))
            return;
        runPart("ESS Dialog", [this] {
            CESSDlg dialog(edit_.work().ess, vehicleName_, this);
            if (dialog.exec() == QDialog::Accepted)
                edit_.work().ess = dialog.record();
        });
    });

    // The buttons are connected to clicked, which setChecked does not emit, so setting them from
    // code never starts a curve change.
    checkCurveButton();
    connect(wideOpen_, &QRadioButton::clicked, this, [this] { showCurve(engine::WideOpen); });
    connect(closed_, &QRadioButton::clicked, this, [this] { showCurve(engine::Closed); });
    showRows(edit_.shownRows());
    setUpGraphs();
    // Top to bottom beside the graph, then the print button, OK and Cancel.
    QWidget* order[] = {name_, wideOpen_, closed_, grid(), control(IDC_APPLY), idle_,
                        inertiaRow_->row(0).slider, inertiaRow_->row(0).edit, control(IDC_TRANSMISSION),
                        control(IDC_DIFFERENTIAL), control(IDC_STABILITY), control(IDC_PRINT), control(kIdOk),
                        control(kIdCancel)};
    // Links neighbours pair by pair from the front; the 14 widgets take 13 calls. A new widget
    // belongs in the array at its place on the screen.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);
    name_->setFocus();
}

// Stands here because the unique_ptr member needs SliderRows complete when it is destroyed.
CDrivetrainDlg::~CDrivetrainDlg() = default;

// Shows the part's name in the host's status line while its dialog is open, then puts the earlier
// text back. Without a host the part runs all the same.
void CDrivetrainDlg::runPart(const char* statusText, const std::function<void()>& run)
{
    const std::string saved = host_ ? host_->statusText() : std::string();
    if (host_)
        host_->setStatusText(statusText);
    run();
    if (host_)
        host_->setStatusText(saved);
}

// Sets the radio buttons from the curve edit_ holds, whatever was clicked.
void CDrivetrainDlg::checkCurveButton()
{
    (edit_.currentCurve() == engine::Closed ? closed_ : wideOpen_)->setChecked(true);
}

// A click has already moved the radio button by the time this runs, so a refusal has to move it
// back. The store must come before edit_.showCurve: storeRows writes into the current curve, and
// switching first would put the old curve's rows into the new one.
bool CDrivetrainDlg::showCurve(int curve)
{
    // The table shown is checked and stored first, as Apply does; a refused table keeps its curve.
    if (!checkAndStore()) {
        checkCurveButton();
        return false;
    }
    edit_.showCurve(curve);
    checkCurveButton();
    showRows(edit_.shownRows());
    return true;
}

void CDrivetrainDlg::storeRows(const TableRows& rows)
{
    edit_.storeShownRows(rows);
    // The torque column shows what was stored (the other cells are shown already).
    const TableRows stored = edit_.shownRows();
    // Row 0 of the grid is the heading, so stored row r belongs in grid row r + 1. The values are
    // read back from edit_ because the torque is worked out during the store.
    for (size_t r = 0; r < stored.size(); ++r)
        grid()->setTextMatrix(static_cast<int>(r) + 1, engine::Torque, copy().cellText(static_cast<int>(r) + 1, engine::Torque, stored[r][engine::Torque]));
}

// Takes the inertia along with the table; a refused inertia returns false. The idle speed is not
// read here but waits for OK.
bool CDrivetrainDlg::checkBeforeStore()
{
    if (!inertiaRow_->store())
        return false;
    edit_.work().inertia = inertia_;
    return true;
}

bool CDrivetrainDlg::onOk()
{
    // The base's checks and store come first; if they refuse, neither the idle speed nor the name
    // is taken.
    if (!TableGraphDialog::onOk())
        return false;
    // Reads the box into idleSpeed_. A refusal keeps the dialog open, with the table already
    // stored in the working copy.
    DialogFields idleFields;
    idleFields.add("VehEngineIdleSpeed", idle_, &idleSpeed_);
    if (!idleFields.store())
        return false;
    // An idle speed left as shown keeps its stored value exactly.
    edit_.work().engine.idleSpeed = idle_->text().trimmed() == idleText_ ? record().engine.idleSpeed : idleSpeed_;
    // The name is handed over last, once nothing can refuse any more.
    edit_.finish(name_->text().toStdString());
    return true;
}

// Draws power against speed for both curves, whichever one the table shows. The rows come from
// record(), so cells not yet stored do not appear.
void CDrivetrainDlg::setUpGraphs()
{
    GraphPlot& plot = graph(0);
    plot.clear();
    plot.setTitle(languageText("VehDTGraphTitle"));
    plot.setXAxisTitle(languageText("VehDTyAxisTitle") + "(" + copy().unitName(engine::Speed) + ")");
    plot.xLabelFormat = copy().format(engine::Speed);
    plot.setYAxisTitle(languageText("VehDTxAxisTitle") + "(" + copy().unitName(engine::Power) + ")");
    plot.yLabelFormat = copy().format(engine::Power);
    const struct {
        const char* name;
        uint8_t red, green;
    } series[2] = {{"WOT", 255, 0}, {"CT", 0, 255}};
    for (int s = 0; s < 2; ++s) {
        const TableRows rows = engine::shownRows(record().engine.table[s]);
        // The name, colour, size and points that follow go to the current series, so it is chosen
        // first in each round.
        plot.currentSeries = s;
        plot.setSeriesName(series[s].name);
        plot.setSeriesColor(series[s].red, series[s].green, 0);
        plot.allocateSeries(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            plot.setPoint(static_cast<int>(i), copy().shownValue(engine::Speed, rows[i][engine::Speed]),
                          copy().shownValue(engine::Power, rows[i][engine::Power]));
    }
    // The graph draws the series up to the current one: both, or the wide-open curve alone
    // while the closed-throttle curve has no rows.
    plot.currentSeries = plot.series(1).count > 0 ? 1 : 0;
    // The plot may have no window; there is then nothing to repaint.
    if (plot.window())
        plot.window()->update();
}
