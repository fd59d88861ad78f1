#include "events/methods/CTorvexOptionsDlg.h"

#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString torvexText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

const ResourceNode* torvexEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

}  // namespace

CTorvexOptionsDlg::CTorvexOptionsDlg(CalcNode& event, const TorvexOptions& options, int32_t* useIntervalsSetting,
                                     std::function<void(const std::string&, const std::string&)> toolbarTimes,
                                     QWidget* parent)
    : CQelDialog(parent), event_(event), working_(options), setting_(useIntervalsSetting),
      toolbarTimes_(std::move(toolbarTimes))
{
    for (const char* key : {"TorvexBoxSize", "OpSimVeTrajectory", "OpSimOutputTime"})
        if (!torvexEntry(key)) {
            showMessage(std::string("Unable to find resource for \"") + key + "\"!");
            ready_ = false;
        }
    setWindowTitle(torvexText("TORVEXOptionsTitle") + QStringLiteral("  ") + QString::fromStdString(event_.getName()));
    const TorvexDialogState state =
        shownTorvexOptions(working_, event_.info.simControls, setting_ ? *setting_ != 0 : false);

    auto* layout = new QVBoxLayout(this);
    auto* use = withControlId(new QCheckBox(torvexText("UseTorvex")), IDC_USE);
    auto* environment = withControlId(new QCheckBox(torvexText("TorvexIncludeEnvironmentCheckBox")), IDC_ENVIRONMENT);
    auto* forceXY = withControlId(new QCheckBox(torvexText("TorvexForceXYLabel")), IDC_FORCE_XY);
    for (QCheckBox* box : {use, environment, forceXY})
        layout->addWidget(box);
    use->setChecked(state.use);
    environment->setChecked(state.includeEnvironment);
    forceXY->setChecked(state.forceXYPlane);

    auto makeGroup = [this](QButtonGroup*& group, std::initializer_list<std::pair<const char*, int>> buttons,
                            QBoxLayout* into, int checked) {
        group = new QButtonGroup(this);
        int i = 0;
        for (auto [key, id] : buttons) {
            auto* button = withControlId(new QRadioButton(torvexText(key)), id);
            group->addButton(button, i++);
            into->addWidget(button);
        }
        if (QAbstractButton* b = group->button(checked))
            b->setChecked(true);
        connect(group, &QButtonGroup::idClicked, this, [this] { updateEnabled(); });
    };

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(withControlId(new QLabel(torvexText("TorvexVersionNoLbl") + QStringLiteral(" :")),
                                        IDC_VERSION_LABEL));
    makeGroup(version_, {{"TorvexVersion3Lbl", IDC_VERSION3}, {"TorvexVersion4Lbl", IDC_VERSION4}}, versionRow,
              state.version);
    versionRow->addStretch(1);
    layout->addLayout(versionRow);

    auto* searchBox = new QGroupBox(torvexText("TorvexSearchLabel"));
    auto* searchGrid = new QGridLayout(searchBox);
    searchGrid->addWidget(withControlId(new QLabel(torvexText("TorvexOptionLabel") + QStringLiteral(" :")),
                                        IDC_SEARCH_LABEL), 0, 0);
    auto* searchColumn = new QVBoxLayout;
    makeGroup(search_, {{"TorvexAutomaticLabel", IDC_AUTOMATIC}, {"TorvexBoxSizeLabel", IDC_SET_BOX}}, searchColumn,
              state.search);
    searchGrid->addLayout(searchColumn, 0, 1);
    auto* boxUnit = withControlId(new QLabel, IDC_BOX_UNIT);
    auto* boxEdit = withControlId(new QLineEdit, IDC_BOX_SIZE);
    boxEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    searchGrid->addWidget(boxUnit, 1, 1, Qt::AlignRight);
    searchGrid->addWidget(boxEdit, 1, 2);
    searchGrid->setColumnStretch(1, 1);
    layout->addWidget(searchBox);
    boxSize_ = state.boxSize;
    boxField_.add("TorvexBoxSize", boxEdit, &boxSize_);
    if (const ResourceNode* entry = torvexEntry("TorvexBoxSize")) {
        const std::optional<std::string> unit = entry->unitName();
        boxUnit->setText(QStringLiteral("(%1):").arg(QString::fromStdString(unit.value_or("*"))));
    }
    connectCaption(boxUnit, boxEdit);

    auto* smoothingBox = new QGroupBox(torvexText("TorvexSmoothingLabel"));
    auto* smoothingRow = new QHBoxLayout(smoothingBox);
    smoothingRow->addWidget(withControlId(new QLabel(torvexText("TorvexOptionLabel") + QStringLiteral(" :")),
                                          IDC_SMOOTHING_LABEL));
    makeGroup(smoothing_, {{"TorvexSmoothingV1Label", IDC_SMOOTHING1}, {"TorvexSmoothingV2Label", IDC_SMOOTHING2}},
              smoothingRow, state.smoothing);
    smoothingRow->addStretch(1);
    layout->addWidget(smoothingBox);

    auto* timesBox = new QGroupBox(torvexText("TorvexTimestepsLabel"));
    auto* timesGrid = new QGridLayout(timesBox);
    auto* useTimes = withControlId(new QCheckBox(torvexText("TorvexSetTimeCheckBox")), IDC_USE_TIMES);
    useTimes->setChecked(state.useIntervals);
    timesGrid->addWidget(useTimes, 0, 0, 1, 3);
    trajectory_ = state.trajectoryStep;
    output_ = state.outputInterval;
    const struct {
        const char* key;
        float* value;
        int label, slider, edit;
    } rows[] = {{"OpSimVeTrajectory", &trajectory_, IDC_TRAJECTORY_LABEL, IDC_TRAJECTORY_SLIDER, IDC_TRAJECTORY},
                {"OpSimOutputTime", &output_, IDC_OUTPUT_LABEL, IDC_OUTPUT_SLIDER, IDC_OUTPUT}};
    int at = 1;
    for (const auto& row : rows) {
        auto* label = withControlId(new QLabel, row.label);
        auto* slider = withControlId(new CQelSlider, row.slider);
        auto* edit = withControlId(new QLineEdit, row.edit);
        slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        timesGrid->addWidget(label, at, 0);
        timesGrid->addWidget(slider, at, 1);
        timesGrid->addWidget(edit, at, 2);
        ++at;
        timeFields_.add(row.key, edit, row.value, label);
    }
    timesGrid->setColumnStretch(1, 1);
    layout->addWidget(timesBox);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    boxField_.load();
    timeFields_.load();
    for (const auto& row : rows)
        if (const ResourceNode* entry = torvexEntry(row.key)) {
            auto* slider = control<CQelSlider>(row.slider);
            setupFieldSlider(*entry, slider, entry->convert(*row.value, 1));
            slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 5));
            slider->attachEdit(control<QLineEdit>(row.edit), sliderScaleForField(*entry), fieldFormat(*entry));
        }
    for (QCheckBox* box : {use, useTimes})
        connect(box, &QCheckBox::clicked, this, [this] { updateEnabled(); });
    updateEnabled();
}

TorvexDialogState CTorvexOptionsDlg::controlState() const
{
    TorvexDialogState s;
    s.use = control<QCheckBox>(IDC_USE)->isChecked();
    s.includeEnvironment = control<QCheckBox>(IDC_ENVIRONMENT)->isChecked();
    s.forceXYPlane = control<QCheckBox>(IDC_FORCE_XY)->isChecked();
    s.version = version_->checkedId();
    s.search = search_->checkedId();
    s.smoothing = smoothing_->checkedId();
    s.useIntervals = control<QCheckBox>(IDC_USE_TIMES)->isChecked();
    s.boxSize = boxSize_;
    s.trajectoryStep = trajectory_;
    s.outputInterval = output_;
    return s;
}

void CTorvexOptionsDlg::updateEnabled()
{
    const TorvexDialogState s = controlState();
    for (int id : {IDC_ENVIRONMENT, IDC_FORCE_XY, IDC_VERSION_LABEL, IDC_VERSION3, IDC_VERSION4, IDC_SEARCH_LABEL,
                   IDC_AUTOMATIC, IDC_SET_BOX, IDC_SMOOTHING_LABEL, IDC_SMOOTHING1, IDC_SMOOTHING2, IDC_USE_TIMES})
        control(id)->setEnabled(s.use);
    for (QWidget* box : findChildren<QGroupBox*>())
        box->setEnabled(s.use);
    const bool times = torvexTimesEnabled(s);
    for (int id : {IDC_TRAJECTORY_LABEL, IDC_TRAJECTORY_SLIDER, IDC_TRAJECTORY, IDC_OUTPUT_LABEL, IDC_OUTPUT_SLIDER,
                   IDC_OUTPUT})
        control(id)->setEnabled(times);
    const bool box = torvexBoxSizeEnabled(s);
    control(IDC_BOX_SIZE)->setEnabled(box);
    control(IDC_BOX_UNIT)->setEnabled(box);
}

bool CTorvexOptionsDlg::onOk()
{
    TorvexDialogState s = controlState();
    if (torvexChecksBoxSize(s) && !boxField_.store())
        return false;
    if (torvexChecksTimes(s) && !timeFields_.store())
        return false;
    s = controlState();
    const TorvexOkResult result = torvexOk(s, working_);
    if (result.writeTimes) {
        event_.info.simControls.vehicleTrajectoryStep = result.trajectoryStep;
        event_.info.simControls.outputInterval = result.outputInterval;
        if (toolbarTimes_) {
            const ResourceNode* trajectory = torvexEntry("OpSimVeTrajectory");
            const ResourceNode* output = torvexEntry("OpSimOutputTime");
            toolbarTimes_(trajectory ? fieldText(*trajectory, result.trajectoryStep).trimmed().toStdString() : "",
                          output ? fieldText(*output, result.outputInterval).trimmed().toStdString() : "");
        }
    }
    if (setting_ && result.userSetting >= 0)
        *setting_ = result.userSetting;
    working_ = result.options;
    return true;
}
