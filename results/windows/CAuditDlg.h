#pragma once
// The audit trail of a Video Creator: which event drives which object over which stretch of the
// playback, as its sync table decided, in a table that can be printed (to a PDF file in the home
// folder when there is no printer). Lines that do not fit on one page go on further pages.
#include "results/VideoCreatorRules.h"

#include <QDialog>
#include <functional>

class PlaybackNode;
class QPrinter;
class QPushButton;
class QTableWidget;

class CAuditDlg : public QDialog {
    Q_OBJECT
public:
    // The controls' resource ids (F1 opens the help page at the control's section).
    enum { IDC_OK = 1, IDC_PRINT = 5, IDC_LIST = 2018 };

    CAuditDlg(PlaybackNode& node, QWidget* parent);

    QTableWidget* table() const { return table_; }
    QPushButton* printButton() const { return print_; }
    const std::vector<AuditRow>& rows() const { return rows_; }

    // Prints the rows' lines; the number of pages printed (0 when the printer could not start).
    int printTo(QPrinter& printer) const;
    // Prints lines from half an inch below the top, starting a new page when one is full.
    static int printLines(QPrinter& printer, const std::vector<std::string>& lines);
    // Lets the user choose the printer; false: nothing is printed. Tests replace it.
    static std::function<bool(QPrinter&, QWidget*)> choosePrinter;

private:
    void onPrint();

    QTableWidget* table_ = nullptr;
    QPushButton* print_ = nullptr;
    std::vector<AuditRow> rows_;
    std::string title_;
};
