#include "app/CMainToolBar.h"

#include "app/BusyAnimation.h"
#include "app/CommandIds.h"
#include "app/FrameRules.h"
#include "foundation/widgets/ControlIds.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

struct FieldSpec {
    int id;
    const char* widthKey;
    int defaultWidth;
    const char* initialText;
    const char* tip;
};

const FieldSpec kFields[5] = {
    {cmd::FieldMaxSimTime, "MaxSimTimeWidth", 74, "0.0000", "Max Sim Time"},
    {cmd::FieldIntegrationStep, "IntegrationTimeStepWidth", 60, "0.0000", "Integration Time Step"},
    {cmd::FieldOutputInterval, "OutputIntervalWidth", 60, "0.0000", "Output Time Interval"},
    {cmd::FieldCurrentTime, "CurrentTimeWidth", 74, "0.0000", "Current Time"},
    {cmd::FieldFrameNumber, "FrameNumberWidth", 50, "0", "Frame No"},
};

}  // namespace

CMainToolBar::CMainToolBar(const std::function<QAction*(int)>& actionFor, QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("MainToolBar"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setIconSize(QSize(16, 16));
    setMovable(false);
    secondRow_ = new QToolBar(parent);
    secondRow_->setObjectName(QStringLiteral("MainToolBarSecondRow"));
    secondRow_->setWindowTitle(QStringLiteral("Toolbar (second row)"));
    secondRow_->setIconSize(QSize(16, 16));
    secondRow_->setMovable(false);

    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FilePrint})
        addAction(actionFor(id));
    addSeparator();
    for (int id : {cmd::EditCut, cmd::EditCopy, cmd::EditPaste, cmd::EditDelete})
        addAction(actionFor(id));
    addSeparator();
    for (int id : {cmd::AddNewObject, cmd::ObjectInfo})
        addAction(actionFor(id));

    objectCombo_ = withControlId(new QComboBox(this), cmd::ObjectCombo);
    objectCombo_->setFixedWidth(toolbarFieldWidth("ObjectComboWidth", 293));
    objectCombo_->setMaxVisibleItems(20);
    objectCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addWidget(objectCombo_);
    addSeparator();

    for (int id : {cmd::PlayReset, cmd::PlayRewind, cmd::PlayReverse, cmd::PlayPause, cmd::PlayPlay, cmd::PlayEnd})
        addAction(actionFor(id));
    addSeparator();
    for (int i = 0; i < 5; ++i)
        fields_[i] = addTimeField(this, kFields[i].id, kFields[i].widthKey, kFields[i].defaultWidth,
                                  kFields[i].initialText, kFields[i].tip);
    QWidget* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);
    animation_ = new BusyAnimation(this);
    addWidget(animation_);

    for (int id : {cmd::ModeHuman, cmd::ModeVehicle, cmd::ModeEnvironment, cmd::ModeEvent, cmd::ModePlayback})
        secondRow_->addAction(actionFor(id));
    secondRow_->addSeparator();
    secondRow_->addAction(actionFor(cmd::DistanceTool));
    secondRow_->addSeparator();
    for (int id : {cmd::ShapeSurface, cmd::ShapeCone, cmd::ShapeCylinder, cmd::ShapeSphere, cmd::ShapeBox,
                   cmd::ShapeText, cmd::ShapeLight, cmd::ShapeSignal, cmd::ShapeEdit})
        secondRow_->addAction(actionFor(id));
    secondRow_->addSeparator();
    secondRow_->addAction(actionFor(cmd::SetCamera));
    cameraCombo_ = withControlId(new QComboBox(secondRow_), cmd::CameraCombo);
    cameraCombo_->setFixedWidth(toolbarFieldWidth("CameraComboWidth", 178));
    cameraCombo_->setMaxVisibleItems(20);
    secondRow_->addWidget(cameraCombo_);
    secondRow_->addSeparator();
    slider_ = withControlId(new QSlider(Qt::Horizontal, secondRow_), cmd::TimeSlider);
    slider_->setFixedWidth(toolbarFieldWidth("TimeSliderWidth", 469));
    slider_->setRange(0, 0);
    slider_->setEnabled(false);
    secondRow_->addWidget(slider_);
}

QLabel* CMainToolBar::addTimeField(QToolBar* row, int id, const char* widthKey, int defaultWidth,
                                   const char* initialText, const char* tip)
{
    auto* field = withControlId(new QLabel(QString::fromLatin1(initialText), row), id);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFixedWidth(toolbarFieldWidth(widthKey, defaultWidth));
    field->setToolTip(QString::fromLatin1(tip));
    field->setEnabled(false);
    row->addWidget(field);
    return field;
}

QLabel* CMainToolBar::timeField(int id) const
{
    for (int i = 0; i < 5; ++i)
        if (kFields[i].id == id)
            return fields_[i];
    return nullptr;
}

const char* CMainToolBar::fieldTip(int id)
{
    for (const FieldSpec& field : kFields)
        if (field.id == id)
            return field.tip;
    return "";
}
