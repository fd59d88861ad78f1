#include "app/CMainToolBar.h"

#include "app/BusyAnimation.h"
#include "app/CommandIds.h"
#include "app/FrameRules.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>
#include <QSlider>
#include <QStyle>

#include <algorithm>
#include <utility>

struct CMainToolBar::FieldSpec {
    int id;
    const char* widthKey;
    int defaultWidth;
    const char* initialText;
    const char* tip;
    // The widest value the field shows: the field is never narrower than it in the font used.
    const char* widest;
};

namespace {

const CMainToolBar::FieldSpec kFields[5] = {
    {cmd::FieldMaxSimTime, "MaxSimTimeWidth", 74, "0.0000", "Max Sim Time", "8888.8888"},
    {cmd::FieldIntegrationStep, "IntegrationTimeStepWidth", 60, "0.0000", "Integration Time Step", "88.8888"},
    {cmd::FieldOutputInterval, "OutputIntervalWidth", 60, "0.0000", "Output Time Interval", "88.8888"},
    {cmd::FieldCurrentTime, "CurrentTimeWidth", 74, "0.0000", "Current Time", "8888.8888"},
    {cmd::FieldFrameNumber, "FrameNumberWidth", 50, "0", "Frame No", "888888"},
};

// A combo box or slider that asks for its configured width but gives way to the buttons and time
// fields beside it when the window is narrow (a larger scale or font): the toolbar shrinks it, down
// to `least`, before it moves anything behind its overflow button.
template <class Base>
class YieldingWidget : public Base {
public:
    template <class... Args>
    YieldingWidget(int preferred, int least, Args&&... args)
        : Base(std::forward<Args>(args)...), preferred_(preferred), least_(std::min(least, preferred))
    {
        this->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        this->setMaximumWidth(preferred_);
    }
    QSize sizeHint() const override { return QSize(preferred_, Base::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(least_, Base::minimumSizeHint().height()); }

private:
    int preferred_;
    int least_;
};

// The least width a toolbar row takes with every item shown: its buttons and fields whole, its
// yielding combo boxes and slider at their narrowest, its spacers at nothing.
int leastRowWidth(const QToolBar* row)
{
    const int spacing = row->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, row);
    int width = 2 * (row->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, row) +
                     row->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, row));
    int items = 0;
    for (QAction* action : row->actions()) {
        QWidget* widget = row->widgetForAction(action);
        if (!action->isVisible() || !widget)
            continue;
        const bool shrinks = widget->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
        const int least = shrinks ? widget->minimumSizeHint().width() : widget->sizeHint().width();
        width += std::max({widget->minimumWidth(), least, 0});
        ++items;
    }
    return width + std::max(0, items - 1) * spacing;
}

// The narrowest the object and camera combo boxes and the time slider become on a narrow window.
constexpr int kLeastComboWidth = 110;
constexpr int kLeastSliderWidth = 120;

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

    objectCombo_ = withControlId(
        new YieldingWidget<QComboBox>(toolbarFieldWidth("ObjectComboWidth", 293), kLeastComboWidth, this),
        cmd::ObjectCombo);
    objectCombo_->setMaxVisibleItems(20);
    objectCombo_->setAccessibleName(QString::fromStdString(languageText("ToolbarObjectList")));
    objectCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addWidget(objectCombo_);
    addSeparator();

    for (int id : {cmd::PlayReset, cmd::PlayRewind, cmd::PlayReverse, cmd::PlayPause, cmd::PlayPlay, cmd::PlayEnd})
        addAction(actionFor(id));
    addSeparator();
    for (int i = 0; i < 5; ++i) {
        fields_[i] = addTimeField(this, kFields[i]);
        fieldActions_[i] = actions().back();
    }
    QWidget* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacerAction_ = addWidget(spacer);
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
    cameraCombo_ = withControlId(
        new YieldingWidget<QComboBox>(toolbarFieldWidth("CameraComboWidth", 178), kLeastComboWidth, secondRow_),
        cmd::CameraCombo);
    cameraCombo_->setMaxVisibleItems(20);
    cameraCombo_->setAccessibleName(QString::fromStdString(languageText("ToolbarCameraList")));
    secondRow_->addWidget(cameraCombo_);
    secondRow_->addSeparator();
    slider_ = withControlId(new YieldingWidget<QSlider>(toolbarFieldWidth("TimeSliderWidth", 469), kLeastSliderWidth,
                                                        Qt::Horizontal, secondRow_),
                            cmd::TimeSlider);
    slider_->setAccessibleName(QString::fromStdString(languageText("ToolbarTimeSlider")));
    slider_->setRange(0, 0);
    slider_->setEnabled(false);
    sliderAction_ = secondRow_->addWidget(slider_);
}

void CMainToolBar::resizeEvent(QResizeEvent* event)
{
    QToolBar::resizeEvent(event);
    placeTimeFields(event->size().width());
}

void CMainToolBar::placeTimeFields(int rowWidth)
{
    const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
    auto fieldRoom = [&](int i) { return fields_[i]->width() + spacing; };
    // Both rows as they would be with every field on the first.
    int first = leastRowWidth(this);
    int second = leastRowWidth(secondRow_);
    for (int i = 5 - fieldsMoved_; i < 5; ++i) {
        first += fieldRoom(i);
        second -= fieldRoom(i);
    }
    int moved = 0;
    while (first > rowWidth && moved < 5) {
        ++moved;
        first -= fieldRoom(5 - moved);
        second += fieldRoom(5 - moved);
    }
    // Where the second row cannot take them either, they stay where they belong, behind the
    // first row's overflow button.
    if (second > rowWidth)
        moved = 0;
    if (moved == fieldsMoved_)
        return;
    // Each field leaves its row and takes its place again: the first row's before the spacer, the
    // second row's before the slider.
    for (int i = 0; i < 5; ++i) {
        removeAction(fieldActions_[i]);
        secondRow_->removeAction(fieldActions_[i]);
    }
    for (int i = 0; i < 5; ++i) {
        if (i < 5 - moved)
            insertAction(spacerAction_, fieldActions_[i]);
        else
            secondRow_->insertAction(sliderAction_, fieldActions_[i]);
    }
    fieldsMoved_ = moved;
}

QLabel* CMainToolBar::addTimeField(QToolBar* row, const FieldSpec& spec)
{
    auto* field = withControlId(new QLabel(QString::fromLatin1(spec.initialText), row), spec.id);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width of the resources, or that of the widest value in the field's font (a larger font
    // or a screen of more dots per inch) with the frame and a little room.
    const int needed = field->fontMetrics().horizontalAdvance(QString::fromLatin1(spec.widest)) +
                       2 * (field->frameWidth() + field->margin()) + field->fontMetrics().averageCharWidth();
    field->setFixedWidth(std::max(toolbarFieldWidth(spec.widthKey, spec.defaultWidth), needed));
    field->setToolTip(QString::fromLatin1(spec.tip));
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
