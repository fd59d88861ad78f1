/*
 * Shows the audit rows of a playback node in a read-only table and prints them. The constructor
 * takes the rows once, and both the table and the printout are made from that copy, so later
 * changes to the node do not show. Printing goes from the button through the choice of a printer
 * to printLines, which lays out plain text lines page by page.
 */
#include "results/windows/CAuditDlg.h"

#include "foundation/Resources.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "results/PlaybackNode.h"
#include "results/SyncTable.h"
#include "results/windows/QtText.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Held in a variable so that the choice can be replaced, for instance to print without a dialog.
// Returning false cancels the printing. Print-to-file is preset only when onPrint has already
// switched the printer to PDF.
std::function<bool(QPrinter&, QWidget*)> CAuditDlg::choosePrinter = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, printer.outputFormat() == QPrinter::PdfFormat);
    return dialog.exec() == QDialog::Accepted;
};

CAuditDlg::CAuditDlg(PlaybackNode& node, QWidget* parent) : QDialog(parent)
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    setObjectName(QStringLiteral("AuditTrail"));
    const std::string name = node.getName().substr(0, 120);
    const std::string heading = languageText("AuditTrailDialog");
    title_ = name + "  " + (heading.empty() ? std::string("Audit Trail") : heading);
    setWindowTitle(qtText(title_));
    // Without a sync table the rows stay empty and the table shows only its headings.
    if (const SyncTable* table = node.syncTable())
        rows_ = auditRows(node, *table);

    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(int(rows_.size()), 5, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("Preview Name"), QStringLiteral("Event Name"),
                                       QStringLiteral("Object Name"), QStringLiteral("startT (sec)"),
                                       QStringLiteral("endT (sec)")});
    setControlId(table_, IDC_LIST);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    const int widths[5] = {85, 120, 100, 70, 70};
    for (int c = 0; c < 5; ++c)
        table_->setColumnWidth(c, widths[c]);
    for (size_t r = 0; r < rows_.size(); ++r) {
        const AuditRow& row = rows_[r];
        const std::string cells[5] = {row.preview, row.eventName, row.objectName, row.start, row.end};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(qtText(cells[c]));
            // Columns 3 and 4, the start and end times, are right-aligned so that their digits
            // line up; the three names are left-aligned.
            item->setTextAlignment(Qt::AlignVCenter | (c >= 3 ? Qt::AlignRight : Qt::AlignLeft));
            table_->setItem(int(r), c, item);
        }
    }
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    setControlId(ok, IDC_OK);
    ok->setDefault(true);
    print_ = new QPushButton(qtText(languageText("AuditTrailPrintButton").empty() ? std::string("Print")
                                                                                 : languageText("AuditTrailPrintButton")),
                             this);
    setControlId(print_, IDC_PRINT);
    // Keeps Print from becoming the default button when it gets the focus, so Enter there does not
    // start a printout.
    print_->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(print_);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, &CAuditDlg::onPrint);
    const QFontMetrics metrics(font());
    resize(metrics.averageCharWidth() * 80, metrics.height() * 22);
}

void CAuditDlg::onPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the dialog offers a PDF file in the home folder, named after the window.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        QString name = qtText(title_).trimmed();
        // A slash in the title would be read as a folder separator in the file path.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        printer.setOutputFileName(QDir::home().filePath((name.isEmpty() ? QStringLiteral("audit") : name) + QStringLiteral(".pdf")));
    }
    printer.setDocName(QApplication::applicationName());
    // An empty choosePrinter counts as a cancel.
    if (!choosePrinter || !choosePrinter(printer, this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printTo(printer);
    QApplication::restoreOverrideCursor();
}

int CAuditDlg::printTo(QPrinter& printer) const
{
    return printLines(printer, auditPrintLines(rows_));
}

// Returns the number of pages, or 0 if the printer cannot be started. An empty list still gives
// one blank page.
int CAuditDlg::printLines(QPrinter& printer, const std::vector<std::string>& lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // A fixed-pitch font of 10.5 points; lines from half an inch below the top of the printable
    // area, a line height apart, 100 twips from its left edge.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10.5);
    painter.setFont(font);
    // Measured against the printer, not the screen, so that the line height is in the same device
    // pixels as the positions below.
    const QFontMetricsF metrics(font, &printer);
    const double dpi = printer.resolution();
    const double lineHeight = metrics.height() + metrics.leading();
    // There are 1440 twips to an inch: at 600 dpi the left edge is about 41.7 pixels and the top
    // 300.
    const double left = 100.0 / 1440.0 * dpi;
    const double top = 720.0 / 1440.0 * dpi;
    const double bottom = printer.pageRect(QPrinter::DevicePixel).height();
    int pages = 1;
    // drawText takes the baseline, so the first line sits one line height below the top margin.
    double y = top + lineHeight;
    for (const std::string& line : lines) {
        // Tested before drawing, so a new page starts only when a line is left to go on it.
        if (y > bottom) {
            printer.newPage();
            ++pages;
            y = top + lineHeight;
        }
        // A line holding just a newline is a blank one: nothing is drawn, but it still takes up
        // its height.
        if (line != "\n")
            painter.drawText(QPointF(left, y), qtText(line));
        y += lineHeight;
    }
    painter.end();
    return pages;
}
