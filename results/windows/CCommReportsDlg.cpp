/*
 * Shows one section of an event's report as text inside a result window. The view holds a copy of
 * the text, which refresh takes from the event in the constructor and again at each show event, so
 * a change in the report appears only after one of these or another call of refresh.
 */
#include "results/windows/CCommReportsDlg.h"

#include "calc/CalcNode.h"
#include "calc/records/MsgReport.h"
#include "foundation/Configuration.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportTextView.h"

#include <QKeyEvent>
#include <QVBoxLayout>

// A missing event, a missing section and a section without text all give an empty string, so the
// caller needs no test of its own.
std::string reportSectionText(CalcNode* event, int kind)
{
    const MsgList* section = event ? event->report.section(kind) : nullptr;
    return section ? getMsgListText(*section).value_or(std::string()) : std::string();
}

CCommReportsDlg::CCommReportsDlg(ResultWindowHost& host, PlayPrevNode& node, CalcNode* event, ResultWindowPlace place,
                                 const std::string& title, bool restoring)
    : CResultWindow(host, node, event, place, title, OwnContent {})
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new ReportTextView(this);
    layout->addWidget(view_);
    setFocusProxy(view_);
    refresh();
    const QFontMetrics metrics(font());
    // About 80 columns by 18 lines of the dialog font, as the report window's layout has it.
    openWindow(restoring, QSize(metrics.averageCharWidth() * 100, metrics.height() * 18));
}

void CCommReportsDlg::refresh()
{
    const Configuration* settings = theConfiguration();
    // Without a configuration the font size falls back to 10.
    view_->setReportFontSize(settings ? settings->uiFontSize : 10);
    view_->setText(qtText(reportSectionText(event(), kind())));
}

void CCommReportsDlg::showEvent(QShowEvent* event)
{
    CResultWindow::showEvent(event);
    refresh();
}

void CCommReportsDlg::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class, which therefore never sees Escape.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    CResultWindow::keyPressEvent(event);
}

void CCommReportsDlg::mousePressEvent(QMouseEvent* event)
{
    // A click takes the keyboard focus, so the wheel and keys reach the text.
    view_->setFocus(Qt::MouseFocusReason);
    CResultWindow::mousePressEvent(event);
}
