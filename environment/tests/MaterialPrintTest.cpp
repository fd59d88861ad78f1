// Print ... of the terrain material dialog: the print dialog is answered with a PDF file, and the
// file holds one page with the force-deflection graph of the dialog's material.
#include "EnvironmentTestSupport.h"

#include "environment/CEnvironmentMaterialProperties.h"
#include "foundation/MessageBox.h"
#include "foundation/widgets/ControlIds.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string textOfPrintedPdf(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

TEST(TerrainMaterialPrint, PrintWritesTheGraphToTheChosenFile)
{
    SoDB::init();
    ShippedEnvironmentLanguage language;
    MessageRecorder messages;
    TempDir dir;
    MaterialProperties road;
    road.initAsphalt();
    CEnvironmentMaterialProperties dialog(road);
    dialog.show();
    const std::string pdf = dir.file("material.pdf");
    bool offeredFile = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(print, nullptr);
        offeredFile = print->testOption(QAbstractPrintDialog::PrintToFile);
        // The dialog's own file box names the file on OK (the printer's name would be replaced).
        auto* fileName = print->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(fileName, nullptr);
        fileName->setText(QString::fromStdString(pdf));
        answered = true;
        print->accept();
    });
    findControl<QAbstractButton>(&dialog, CEnvironmentMaterialProperties::IDC_PRINT)->click();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    if (QPrinterInfo::availablePrinters().isEmpty())
        EXPECT_TRUE(offeredFile) << "without a printer the print dialog offers a file";

    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    const std::string text = textOfPrintedPdf(pdf);
    EXPECT_NE(text.find("Force - Deflection"), std::string::npos) << text;
    EXPECT_NE(text.find("Deflection("), std::string::npos) << text;
    // The page kept as a picture to look at, beside the other tests' screenshots.
    const std::string pictures = std::string(VELDRA_BUILD_ROOT) + "/screenshots";
    std::filesystem::create_directories(pictures);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                       QString::fromStdString(pdf), QString::fromStdString(pictures + "/terrain-material-print")});
    findControl<QAbstractButton>(&dialog, kIdCancel)->click();
}
