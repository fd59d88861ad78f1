#pragma once
// The view's report commands: a result window of the current event per report kind, the text
// reports' font size, the variable export, and printing of the current result window (File >
// Print) or of every result window in turn (File > Print All, one print dialog for all).
//
// Result windows take part through PrintableResultWindow: they register in the view's result-window
// lists while they exist.
#include "app/ResultWindows.h"

#include <QImage>
#include <functional>
#include <string>
#include <vector>

class CVELDRAView;
class CalcNode;
class PlVariableList;
class QPrinter;
struct TableColumn;

// Result-window kinds whose print is text (16 only with variables).
bool isTextReportKind(int kind);
// Kinds printed as one picture.
bool isGraphicReportKind(int kind);

// The columns of a variable list for the printed table: owner name, label, unit and format of
// each variable, its value at t converted to display units.
std::vector<TableColumn> tableColumnsOf(const PlVariableList& list);

class ReportCommands {
public:
    explicit ReportCommands(CVELDRAView& view);

    void registerCommands();

    // The report command of a kind: the window of the current event, titled with the key's text
    // and the event's name. Nothing without a current event.
    void openReport(int kind, const char* titleKey);
    void setFontSize(int size);
    void OnFileExport();
    // File > Print: the current result window; false when nothing was printed.
    bool OnFilePrint();
    void OnFilePrintAll();

    // The name given to the result window last created from the view.
    std::string resultWindowTitle;
    // The name of the window being printed: its own title (the print header's and the offered
    // file's name).
    std::string printedWindowTitle;
    // Asks for the printer; the standard print dialog unless a test replaces it.
    std::function<bool(QPrinter&)> choosePrinter;
    // Repaints the open text and graphic report windows after a font change.
    std::function<void()> invalidateReportWindows;

private:
    bool printWindow(PrintableResultWindow& window, QPrinter& printer);
    // The window's own title; the last created one's for a window without a title.
    std::string titleOf(const PrintableResultWindow& window) const;

    CVELDRAView& view_;
};
