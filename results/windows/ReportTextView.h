#pragma once
// The text of a report, painted line by line in the report font ("Courier New", which fontconfig
// resolves to a metric-compatible monospace font) and scrolled by the report's own arithmetic:
// 60-pixel line steps, page steps of the visible size, wheel turns by the system's wheel lines.
// Both bars always stand; a bar that is not needed is disabled. The text's size is measured again
// whenever the text or the font changes, so its end can always be reached.
#include <QAbstractScrollArea>
#include <QStringList>

class ReportTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportTextView(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The view's report font size in points; the font's height is 1.5 times it, in pixels.
    void setReportFontSize(int size);
    const QString& text() const { return text_; }
    int lineCount() const { return lines_.size(); }
    QSize textSize() const { return QSize(textWidth_, textHeight_); }
    QPoint scrollPosition() const { return QPoint(hPos_, vPos_); }
    QFont reportFont() const;

    // The text drawn at the view's size from its scroll position, on white.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void measure();
    void updateScrollBars();
    void scrollVertically(int code);
    void scrollHorizontally(int code);
    void paintText(QPainter& painter) const;

    QString text_;
    QStringList lines_;
    int fontSize_ = 10;
    int textWidth_ = 0;
    int textHeight_ = 0;
    int hPos_ = 0, vPos_ = 0;
    int hPage_ = 0, vPage_ = 0;
    bool settingBars_ = false;
};
