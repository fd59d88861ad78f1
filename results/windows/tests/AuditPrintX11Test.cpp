// The audit trail's print: lines that do not fit on one page go on further pages.
#include "results/windows/CAuditDlg.h"

#include "app/tests/window/WindowTestSupport.h"

#include <QPrinter>
#include <algorithm>
#include <QProcess>
#include <gtest/gtest.h>

// Prints 152 strings to a PDF through CAuditDlg::printLines, then extracts the text with pdftotext
// to check the returned page count against the file itself.
TEST(AuditPrintX11, LinesBeyondAPageGoOnFurtherPages)
{
    apptest::AppEnvironment environment;
    const std::string pdf = environment.file("audit-long.pdf");
    std::vector<std::string> lines = {"Preview Event Name", "\n"};
    for (int i = 0; i < 150; ++i)
        lines.push_back("line " + std::to_string(i));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const int pages = CAuditDlg::printLines(printer, lines);
    EXPECT_GE(pages, 2);
    QProcess text;
    // The "-" sends the text to standard output; if the tool cannot start, the wait below returns
    // false and ends the test.
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const std::string printed = text.readAllStandardOutput().toStdString();
    EXPECT_NE(printed.find("line 0"), std::string::npos);
    EXPECT_NE(printed.find("line 149"), std::string::npos);
    // pdftotext ends each page with a form feed, so three pages give three.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), pages);
}
