#pragma once
// The main toolbar: the file, edit and object buttons, the object combo box, the playback
// buttons and the five time fields on the first row; the mode buttons, the 3-D shape buttons,
// the camera button and combo box and the time slider on the second. Buttons are the frame's
// QActions (each carries its command id); the combo boxes, fields and slider carry their
// control ids as object names. On a window too narrow for the first row (a large scale or font),
// the time fields from the frame number back move to the second row, before the slider, as far as
// it has room, and come back when the window is wide again.
#include <QToolBar>
#include <functional>

class BusyAnimation;
class QAction;
class QComboBox;
class QLabel;
class QSlider;

class CMainToolBar : public QToolBar {
    Q_OBJECT
public:
    // actionFor: the frame's action of a command id.
    CMainToolBar(const std::function<QAction*(int)>& actionFor, QWidget* parent = nullptr);

    // The row that follows the frame-number field.
    QToolBar* secondRow() const { return secondRow_; }
    QComboBox* objectCombo() const { return objectCombo_; }
    QComboBox* cameraCombo() const { return cameraCombo_; }
    QSlider* timeSlider() const { return slider_; }
    // One of the five time fields by its control id; null for another id.
    QLabel* timeField(int id) const;
    BusyAnimation* animation() const { return animation_; }

    // The tool-tip texts of the five time fields.
    static const char* fieldTip(int id);

    // What the toolbar knows of one time field.
    struct FieldSpec;

    // How many time fields, counted from the frame number back, are on the second row.
    int fieldsOnSecondRow() const { return fieldsMoved_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* addTimeField(QToolBar* row, const FieldSpec& spec);
    void placeTimeFields(int rowWidth);

    QAction* fieldActions_[5] = {};
    QAction* spacerAction_ = nullptr;
    QAction* sliderAction_ = nullptr;
    int fieldsMoved_ = 0;

    QToolBar* secondRow_ = nullptr;
    QComboBox* objectCombo_ = nullptr;
    QComboBox* cameraCombo_ = nullptr;
    QSlider* slider_ = nullptr;
    BusyAnimation* animation_ = nullptr;
    QLabel* fields_[5] = {};
};
