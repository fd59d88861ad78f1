// Help > About and Help > Tech Support: the texts they show, the support information as the
// clipboard gets it and as it is printed (to a PDF file, read back and kept as a picture).
#include "app/FeatureMgr.h"
#include "app/options/CTechSupport.h"
#include "app/options/CVeldraAbout.h"
#include "app/tests/AppTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Opens the About and Technical Support dialogs and compares the texts of their controls, which
// are found by numeric id as object name. The support lines come from techSupportLines in two
// forms, with tabs for the clipboard and with blanks for print. The print test replaces the
// printer dialog with a callback that sends the page to a PDF file in a temporary folder, and
// reads that file back with pdftotext. pdftoppm also makes a picture of it in the build's
// screenshots folder, which no check looks at.
std::string screenshotFolder()
{
    std::string folder = std::string(VELDRA_BUILD_ROOT) + "/screenshots";
    // An existing folder is no error, so repeated runs can share it.
    std::filesystem::create_directories(folder);
    return folder;
}

// The text of a PDF file as poppler reads it, page breaks as form feeds.
std::string pdfText(const std::string& pdf)
{
    QProcess process;
    // "-layout" keeps the blanks between label and value, which the print test compares, and the
    // final "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    // Waits up to 60 seconds. If the tool cannot be started, the result is an empty string and the
    // page count in the print test fails.
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

// Waits for the tool to end but ignores its exit code, so a picture that cannot be made does not
// fail the test. The tool adds the page number and the extension to the name.
void pdfPictures(const std::string& pdf, const std::string& name)
{
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                    QString::fromStdString(pdf),
                                                    QString::fromStdString(screenshotFolder() + "/" + name)});
}

class HelpDialogs : public ::testing::Test {
protected:
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    FeatureMgr features;
    // Holds the PDF of the print test.
    TempDir dir;
};

TEST_F(HelpDialogs, AboutBoxNamesTheProductVersionAndBuild)
{
    CVeldraAbout about(features);
    auto text = [&](int id) { return about.findChild<QLabel*>(QString::number(id))->text().toStdString(); };
    EXPECT_EQ(about.windowTitle().toStdString(), "About VELDRA");
    EXPECT_EQ(text(CVeldraAbout::IDC_PRODUCT), "VELDRA");
    EXPECT_EQ(text(CVeldraAbout::IDC_VERSION), "Version " + features.getVersionText());
    EXPECT_EQ(text(CVeldraAbout::IDC_SERVICE_PACK), features.getServicePackText());
    EXPECT_EQ(text(CVeldraAbout::IDC_BUILD_DATE), std::string("Built on ") + programBuildDate());
    EXPECT_EQ(text(CVeldraAbout::IDC_BUILD_TIME), std::string("at ") + programBuildTime());
    // 3 + 1 + 2 + 1 + 4 = 11 characters, so a one-digit day has to be padded to two places.
    EXPECT_EQ(std::string(programBuildDate()).size(), 11u) << "\"Mmm dd yyyy\"";
}

TEST_F(HelpDialogs, SupportInformationOnTheClipboardIsThePartsLineList)
{
    CTechSupport support(features, "Jo Smith", "Acme Reconstruction", "U-42");
    EXPECT_EQ(support.windowTitle().toStdString(), "Technical Support");
    EXPECT_EQ(support.findChild<QLineEdit*>(QString::number(CTechSupport::IDC_VERSION))->text().toStdString(),
              features.getVersionText());
    // Lines end in CR LF, and an empty line closes the text. "Name:" takes two tabs where the
    // longer labels take one, so that the values line up.
    const std::string expected = "How to reach technical support\r\n"
                                 "Phone:\t+1 555 0100\r\n"
                                 "Fax:\t+1 555 0101\r\n"
                                 "E-mail:\tsupport@veldra.example\r\n"
                                 "\r\n"
                                 "Please have this information ready when you call\r\n"
                                 "Name:\t\tJo Smith\r\n"
                                 "Company:\tAcme Reconstruction\r\n"
                                 "User ID:\tU-42\r\n"
                                 "\r\n"
                                 "Version:\t" + features.getVersionText() + "\r\n"
                                 "Release:\t" + features.getServicePackText() + "\r\n"
                                 "\r\n";
    QPushButton* copy = support.findChild<QPushButton*>(QString::number(CTechSupport::IDC_CLIPBOARD));
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
    // A second click must build the lines afresh and not append to those of the first.
    copy->click();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected) << "not doubled";

    // Empty boxes give lines that end in their separator.
    for (int id : {CTechSupport::IDC_NAME, CTechSupport::IDC_COMPANY, CTechSupport::IDC_USERID})
        support.findChild<QLineEdit*>(QString::number(id))->clear();
    // The details are read from the boxes as they are now, so clearing them shows here without
    // another click. The list has 13 lines, counting the three empty ones.
    const std::vector<std::string> lines = techSupportLines(support.details(), SupportForm::Clipboard);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[6], "Name:\t\t");
    EXPECT_EQ(lines[7], "Company:\t");
    EXPECT_EQ(lines[8], "User ID:\t");
    // Print puts four blanks where the clipboard has a tab: four after "Phone:" and eight after
    // "Name:", which has two tabs.
    const std::vector<std::string> printed = techSupportLines(support.details(), SupportForm::Print);
    EXPECT_EQ(printed[1], "Phone:    +1 555 0100");
    EXPECT_EQ(printed[6], "Name:        ");
}

TEST_F(HelpDialogs, SupportInformationPrintsOnOnePageWithBlanks)
{
    CTechSupport support(features, "Jo Smith", "Acme Reconstruction", "U-42");
    // Copying before printing shows that the two do not add to one shared list; the check for a
    // single heading below depends on this.
    support.findChild<QPushButton*>(QString::number(CTechSupport::IDC_CLIPBOARD))->click();
    const std::string pdf = dir.file("support.pdf");
    int asked = 0;
    // Takes the place of the print dialog: it sets up the printer it is given and returns true to
    // go ahead.
    support.choosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    // A hard stop, because without a printed file the checks below have nothing to read.
    ASSERT_TRUE(support.print());
    EXPECT_EQ(asked, 1);
    const std::string text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so one form feed means one page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
    EXPECT_NE(text.find("Phone:    +1 555 0100"), std::string::npos) << text;
    EXPECT_NE(text.find("Name:        Jo Smith"), std::string::npos) << text;
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // The first and the last match are at the same place when the heading is not repeated.
    EXPECT_EQ(text.find("How to reach"), text.rfind("How to reach")) << "the lines once";
    pdfPictures(pdf, "tech-support-print");

    support.choosePrinter = [](QPrinter&) { return false; };
    EXPECT_FALSE(support.print()) << "a cancelled print dialog prints nothing";
}

}  // namespace
