#pragma once
// The error console: a modeless window that collects error texts of the model, the scenes and
// the editors, so they do not interrupt the user with a box each. The view creates it on first
// use and appends each text; Cancel only hides it (it keeps its text).
#include <QDialog>

class QScrollBar;
class QTextEdit;

// The first visible line of the console for a scroll bar position: the share pos/limit of the
// line count, ten lines back (0 when the bar has no range).
int errorConsoleFirstLine(int lineCount, int position, int limit);

class CErrorDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 492, IDC_TEXT = 3715, IDC_SCROLL = 3709, IDC_COPY = 3710, IDC_CLEAR = 3714 };

    explicit CErrorDlg(QWidget* parent = nullptr);

    // Appends the text at the end (a text that should end a line carries its own line break),
    // keeps the last lines in view and sets the scroll bar to the end.
    void appendText(const QString& text);
    QString text() const;
    int lineCount() const;
    // The text line shown at the top.
    int firstVisibleLine() const;

    void copyAll();
    void clearAll();

private:
    void scrollTextTo(int line);
    void onScrollBar(int position);

    QTextEdit* edit_;
    QScrollBar* bar_;
};
