#pragma once
// The text report window: one section of a calculated event's messages report (the section of
// the window's kind) as plain monospaced text, scrolled with the bars, keys and the wheel. The
// text is read again every time the window is shown, and the report font size of the view
// applies at once (refresh). Escape closes it, as its close box does.
#include "results/windows/CResultWindow.h"

class ReportTextView;

class CCommReportsDlg : public CResultWindow {
    Q_OBJECT
public:
    CCommReportsDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                    const std::string& title, bool restoring);

    ReportTextView* textView() const { return view_; }
    // The section's text and the report font size taken again.
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ReportTextView* view_ = nullptr;
};

// The section of the event's report with the kind's index as text (empty without one).
std::string reportSectionText(CalcNode* event, int kind);
