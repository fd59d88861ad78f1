#pragma once
// A horizontal slider paired with a numeric edit box. Positions are the value times a scale
// (10 to the number of decimals of the field's format). Up, Right and Page Up increase the
// value, Down, Left and Page Down decrease it, and every key step starts from the value shown
// in the edit box, not from the thumb.
#include <QSlider>
#include <string>

class QLineEdit;

// Set while a slider writes its partner's text, so the edit's change handler leaves the slider
// alone. One flag for every dialog of the program.
extern int sliderEditGuard;

class CQelSlider : public QSlider {
    Q_OBJECT
public:
    // Scroll notification codes, as the owner's scroll handler receives them.
    enum ScrollCode {
        LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4,
        ThumbTrack = 5, Top = 6, Bottom = 7, EndTrack = 8
    };

    explicit CQelSlider(QWidget* parent = nullptr);

    // Keeps the edit box in step after a scroll notification. format: a printf format with its
    // "%" for one floating-point value.
    void syncEdit(int scale, const std::string& format, QLineEdit* edit, int code);

    // The whole owner contract in one call: scroll notifications run syncEdit, and typing in
    // the edit moves the slider while sliderEditGuard is 0.
    void attachEdit(QLineEdit* edit, int scale, const std::string& format);

    bool upPressed = false, downPressed = false, pageUpPressed = false, pageDownPressed = false;
    bool rightPressed = false, leftPressed = false, endPressed = false, homePressed = false;
    bool inKey = false;

Q_SIGNALS:
    // The horizontal scroll notification of the owner dialog, with its code.
    void scrolled(int code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onAction(int action);
    int pendingCode_ = -1;
};

// Sets the slider position from an edit text as the owner's edit handler does: the integer
// part of scale times the text's value, unless a slider is writing the text.
void moveSliderFromEdit(QSlider* slider, int scale, const QString& text);
