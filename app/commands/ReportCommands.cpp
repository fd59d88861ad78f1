/*
 * Opens a result window for the current event from a table of report commands, and turns open
 * windows into print jobs. The kind number links the two halves: it comes from the table, goes to
 * the window dialog, and on printing decides between one picture and lines of text. Printing takes
 * its window from the view's current result window, so Print All sets that pointer to each window
 * in turn and puts it back at the end. Font size and playback interval are read from the shared
 * configuration at print time, not from the window.
 */
#include "app/commands/ReportCommands.h"

#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/CommandState.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/ViewHelpers.h"
#include "app/commands/EventMarks.h"
#include "app/commands/ReportPrinting.h"
#include "calc/CalcNode.h"
#include "calc/PlVariableList.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QPrintDialog>
#include <QPrinterInfo>
#include <QDir>
#include <QPrinter>

namespace {

struct ReportRow {
    int command;
    const char* titleKey;
    // Passed to the window dialog by openReport. The values 15, 18 and 19, which
    // isGraphicReportKind also accepts, have no report command here.
    int kind;
};

// The report commands with the language key of their title and the kind of window they open.
const ReportRow kReports[] = {
    {cmd::ReportAccidentHistory, "AccidentHistory", 0}, {cmd::ReportDamageData, "DamageData", 1},
    {cmd::ReportDamageProfiles, "DamageProfiles", 2},   {cmd::ReportDriverData, "DriverData", 3},
    {cmd::ReportEnvironmentData, "EnvironmentData", 4}, {cmd::ReportEventData, "EventData", 5},
    {cmd::ReportHumanData, "HumanData", 6},             {cmd::ReportInjuryData, "InjuryData", 7},
    {cmd::ReportMessages, "Messages", 8},               {cmd::ReportMomDiagramDamage, "MomDiagramDamage", 9},
    {cmd::ReportMomDiagramScene, "MomDiagramScene", 10}, {cmd::ReportProgramData, "ProgramData", 11},
    {cmd::ReportReferences, "References", 12},          {cmd::ReportResults, "Results", 13},
    {cmd::ReportSiteDrawing, "SiteDrawing", 14},        {cmd::ReportVariableOutput, "VariableOutput", 16},
    {cmd::ReportVehicleData, "VehicleData", 17},
};

}  // namespace

// Together with isGraphicReportKind this divides the kinds 0 to 19 without overlap. A kind in
// neither list makes printWindow return false.
bool isTextReportKind(int kind)
{
    switch (kind) {
    case 0: case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 11: case 12: case 13: case 16: case 17:
        return true;
    default:
        return false;
    }
}

bool isGraphicReportKind(int kind)
{
    switch (kind) {
    case 2: case 9: case 10: case 14: case 15: case 18: case 19:
        return true;
    default:
        return false;
    }
}

std::vector<TableColumn> tableColumnsOf(const PlVariableList& list)
{
    std::vector<TableColumn> columns;
    for (const PlVariableElement& element : list.elements()) {
        TableColumn column;
        column.objectName = element.object ? element.object->getName() : std::string();
        if (element.label) {
            column.label = element.label->realName();
            column.unit = element.label->unitName().value_or(std::string());
            column.format = element.label->format;
        } else {
            column.label = element.fullName.value_or(std::string());
        }
        // Comes after the label's format so that the element's own display format wins when it has
        // one.
        if (const std::string* format = element.displayFormat())
            column.format = *format;
        // The element is captured by value, because the loop variable refers into the list while
        // the column is called later, once per table row. Without a label the raw value is shown,
        // unconverted.
        column.value = [element](float t) {
            const float v = element.valueAt(t);
            return element.label ? element.label->convert(v, 1) : v;
        };
        columns.push_back(std::move(column));
    }
    return columns;
}

ReportCommands::ReportCommands(CVELDRAView& view) : view_(view)
{
    choosePrinter = [this](QPrinter& printer) {
        // Without a printer the dialog offers a PDF file in the home folder.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            QString name = printedWindowTitle.empty() ? QStringLiteral("report") : QString::fromStdString(printedWindowTitle);
            // A slash would be taken as a folder separator: the title "A/B" is offered as
            // "A_B.pdf".
            name.replace(QLatin1Char('/'), QLatin1Char('_'));
            printer.setOutputFileName(QDir::home().filePath(name + QStringLiteral(".pdf")));
        }
        QPrintDialog dialog(&printer, view_.frame());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        return dialog.exec() == QDialog::Accepted;
    };
}

void ReportCommands::registerCommands()
{
    for (const ReportRow& row : kReports) {
        // The handler keeps copies of the two row values. The key points at a string literal, so
        // it stays valid for the whole run of the program.
        const int kind = row.kind;
        const char* key = row.titleKey;
        view_.registerCommand(row.command, [this, kind, key] { openReport(kind, key); });
    }
    // The trajectory simulation has no report of its own.
    view_.registerCommand(cmd::ReportNoAction, [] {});
    for (int command : {cmd::FontSize8, cmd::FontSize10, cmd::FontSize12, cmd::FontSize14, cmd::FontSize16}) {
        const int size = fontSizeOfCommand(command);
        view_.registerCommand(command, [this, size] { setFontSize(size); });
    }
    view_.registerCommand(cmd::FileExport, [this] { OnFileExport(); });
    view_.registerCommand(cmd::FilePrint, [this] { OnFilePrint(); });
    view_.registerCommand(cmd::FilePrintAll, [this] { OnFilePrintAll(); });
}

void ReportCommands::openReport(int kind, const char* titleKey)
{
    CalcNode* event = currentEvent(view_.document());
    if (!event)
        return;
    const std::string title = languageText(titleKey) + " : " + event->eventName;
    // Damage profiles need a method that describes the event's positions.
    if (kind == 2 && event->header.word(0) == 0)
        return;
    // The title is remembered only when a window was opened, because titleOf falls back on it for
    // windows without a name.
    if (view_.dialogs().ask(&ReportWindowDialog::openReportWindow, view_.frame(), kind, *event, title))
        resultWindowTitle = title;
}

void ReportCommands::setFontSize(int size)
{
    // printWindow reads the same setting as its point size, so the choice also governs later
    // prints. Without a configuration nothing is stored, but the windows are still told to
    // repaint.
    if (Configuration* settings = theConfiguration())
        settings->uiFontSize = size;
    if (invalidateReportWindows)
        invalidateReportWindows();
}

void ReportCommands::OnFileExport()
{
    std::string path;
    if (!view_.dialogs().ask(&ExportVariablesDialog::exportVariables, view_.frame(), path) || path.empty())
        return;
    if (view_.frame() && view_.frame()->toolBar())
        view_.setStatusText(formatText(languageText("ExportFileWritten"), path));
}

std::string ReportCommands::titleOf(const PrintableResultWindow& window) const
{
    const std::string own = window.name();
    return own.empty() ? resultWindowTitle : own;
}

bool ReportCommands::printWindow(PrintableResultWindow& window, QPrinter& printer)
{
    const int kind = window.kind();
    const std::string title = titleOf(window);
    CalcNode* event = window.reportEvent();
    if (isGraphicReportKind(kind)) {
        // The view keeps a renderer on white for the window's picture while the job lasts.
        PrintableResultWindow* remembered = view_.currentResultWindow;
        view_.currentResultWindow = &window;
        view_.setCurrentWindowKind(kind);
        view_.OnBeginPrinting();
        // The picture has to be asked for between the begin and end calls, while the printing
        // renderer exists. The result is held back so that the end call and the restoring of the
        // pointer also happen when the job fails.
        const bool printed = printPictureJob(printer, window.printPicture(), title);
        view_.OnEndPrinting();
        view_.currentResultWindow = remembered;
        return printed;
    }
    // The text branch needs the event for its report sections or its end time. Pictures have
    // already returned above and print without one.
    if (!isTextReportKind(kind) || !event)
        return false;
    TextPrintJob job;
    const Configuration* settings = theConfiguration();
    job.fontSize = settings ? settings->uiFontSize : 10;
    job.header.caseTitle = view_.document() ? view_.document()->caseFile().title() : std::string();
    job.header.date = dateTextNow(settings ? settings->getDateStyle() : 0);
    job.header.time = timeTextNow();
    job.header.windowTitle = title;
    job.header.productVersion = view_.productVersionText();
    // Only a first value: printTextJob sets it again once it has decided whether to turn the page.
    job.header.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (kind == 16) {
        const PlVariableList* variables = window.variables();
        if (!variables || variables->isEmpty())
            return false;
        const ResourceNode* time = theResources() ? theResources()->findNode("TimeDisplay") : nullptr;
        const float interval = settings ? settings->playbackInterval : 0.0f;
        // An interval of 0, which is also used when there is no configuration, makes the line
        // builder return false. The user is then told, and the printer is never started.
        if (!variableOutputLines(tableColumnsOf(*variables), event->report.endTime(), interval,
                                 time ? time->format : std::string("10.3f"), job.lines)) {
            showMessageKey("ErPlaybackIntervalZero");
            return false;
        }
        job.repeatedHeadingLines = kTableHeadingLines;
        job.keptLeftCharacters = kTableTimeCharacters;
        job.columnCharacters = kTableColumnCharacters;
    } else {
        // A missing section becomes an empty text, which still counts as one empty line, so the
        // print is a page with the header alone.
        const MsgList* section = event->report.section(kind);
        job.lines = reportTextLines(section ? getMsgListText(*section).value_or(std::string()) : std::string());
    }
    printer.setDocName(QString::fromStdString(title));
    return printTextJob(printer, job) > 0;
}

bool ReportCommands::OnFilePrint()
{
    PrintableResultWindow* window = view_.currentResultWindow;
    if (!window)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Has to be set before the printer is asked for, because the default chooser builds the PDF
    // file name from it.
    printedWindowTitle = titleOf(*window);
    if (!choosePrinter || !choosePrinter(printer))
        return false;
    return printWindow(*window, printer);
}

void ReportCommands::OnFilePrintAll()
{
    // The loop runs over its own copy, so a change to the view's lists while windows are activated
    // cannot upset it.
    const std::vector<PrintableResultWindow*> windows = view_.resultWindows.all();
    PrintableResultWindow* remembered = view_.currentResultWindow;
    // The printer chosen for the first window serves them all.
    QPrinter printer(QPrinter::HighResolution);
    bool chosen = false;
    for (PrintableResultWindow* window : windows) {
        window->activate();
        view_.currentResultWindow = window;
        if (!chosen) {
            printedWindowTitle = titleOf(*window);
            // Leaves the loop instead of returning, so that a cancelled dialog still gets the
            // earlier window back below.
            if (!choosePrinter || !choosePrinter(printer))
                break;
            chosen = true;
        }
        // The result is not looked at: a window that prints nothing does not keep the following
        // ones from the printer.
        printWindow(*window, printer);
    }
    // Activation comes first and the pointer last, so the pointer ends on the remembered window
    // whatever activation did to it, or on null when there was none.
    if (remembered)
        remembered->activate();
    view_.currentResultWindow = remembered;
}
