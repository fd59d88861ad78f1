// The report commands of the running program: the report windows they ask for, the font size,
// the export's status text, and printing the current result window or all of them to PDF.
#include "app/CommandIds.h"
#include "app/commands/ReportCommands.h"
#include "app/tests/RecordingDialogLayer.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"

#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Drives the report commands of a running application and checks what they leave behind: recorded
// dialog calls, action states, status text, and a printed PDF read back as text. The fake window
// stands in for a result window and counts the pictures and activations that print jobs ask of it.
// The print test registers three fakes with the view by plain pointer and takes them out again
// before they go out of scope. Header words and the current event have to be set before a report
// is asked for, because they decide whether it opens.
class FakeResultWindow : public PrintableResultWindow {
public:
    FakeResultWindow(int kind, CalcNode* event, std::string title = std::string())
        : kind_(kind), event_(event), title_(std::move(title))
    {
    }
    int kind() const override { return kind_; }
    std::string name() const override { return title_; }
    CalcNode* reportEvent() const override { return event_; }
    // The count shows that a window was printed as a picture. The blank white image puts no words
    // into the PDF, so text found there has another source.
    QImage printPicture() override
    {
        ++pictures;
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    void activate() override { ++activations; }
    int pictures = 0;
    int activations = 0;

private:
    int kind_;
    CalcNode* event_;
    std::string title_;
};

// Each test makes its own RunningApp as a local, so the application is gone before these members
// are destroyed.
class ReportCommandsWindow : public ::testing::Test {
protected:
    apptest::AppEnvironment environment;
    MessageRecorder messages;
};

// The last "-" sends the text to standard output, where it is read back. If the tool is missing
// the result is empty: checks for expected text then fail, but a check that some text is absent
// would still pass.
std::string pdfText(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

TEST_F(ReportCommandsWindow, ReportCommandsOpenTheEventsWindowsWithTheirTitles)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    auto factory = std::make_unique<apptest::RecordingDialogLayer>();
    // Taken before the pointer is moved into the view, so the test can go on setting answers and
    // reading calls.
    apptest::RecordingDialogLayer& dialogs = *factory;
    running.view()->replaceDialogs(std::move(factory));
    dialogs.answers["reportWindow"] = true;

    running.view()->reportCommands().openReport(8, "Messages");
    EXPECT_TRUE(dialogs.calls.empty()) << "no current event: nothing";

    CalcNode* event = apptest::addEvent(running.document()->caseFile(), "Crash");
    ASSERT_NE(event, nullptr);
    // The method header received last enables the Messages report (report index 10).
    int32_t words[91] = {};
    // Sets word 80 and leaves the others zero, which is why Messages becomes enabled and Results
    // does not.
    words[70 + 10] = 1;
    running.view()->events()->setLastHeaderWords(words);
    // Refreshed by hand before the trigger, since a disabled QAction ignores trigger().
    running.frame()->refreshCommandStates();
    EXPECT_TRUE(running.frame()->action(cmd::ReportMessages)->isEnabled());
    EXPECT_FALSE(running.frame()->action(cmd::ReportResults)->isEnabled());
    running.frame()->action(cmd::ReportMessages)->trigger();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    // The leading 8 is the number passed to openReport, not the report index 10 used in the header
    // words.
    EXPECT_EQ(dialogs.calls[0].detail, "8 Messages : Crash");
    EXPECT_EQ(running.view()->reportCommands().resultWindowTitle, "Messages : Crash");

    // Damage profiles need a method that describes the event's positions.
    running.view()->reportCommands().openReport(2, "DamageProfiles");
    // Still one call: the request was dropped while the event's own header word 0 was unset.
    EXPECT_EQ(dialogs.calls.size(), 1u);
    event->header.setWord(0, 1);
    running.view()->reportCommands().openReport(2, "DamageProfiles");
    EXPECT_EQ(dialogs.calls.back().detail, "2 Damage Profiles : Crash");

    // Font sizes: one mark.
    running.frame()->action(cmd::FontSize14)->trigger();
    EXPECT_EQ(theConfiguration()->uiFontSize, 14);
    running.frame()->refreshCommandStates();
    EXPECT_TRUE(running.frame()->action(cmd::FontSize14)->isChecked());
    EXPECT_FALSE(running.frame()->action(cmd::FontSize10)->isChecked());

    // Export: the status text names the file only after OK with a path.
    dialogs.exportPath = "/tmp/out.csv";
    // A path alone is not enough, as exportVariables has no answer yet.
    running.view()->reportCommands().OnFileExport();
    EXPECT_NE(running.frame()->getStatusText(), "Variables exported to /tmp/out.csv");
    dialogs.answers["exportVariables"] = true;
    running.view()->reportCommands().OnFileExport();
    EXPECT_EQ(running.frame()->getStatusText(), "Variables exported to /tmp/out.csv");
    dialogs.exportPath.clear();
    // Cleared first, so the text of the successful export cannot be mistaken for a new one.
    running.view()->setStatusText("");
    running.view()->reportCommands().OnFileExport();
    EXPECT_EQ(running.frame()->getStatusText(), "");
}

TEST_F(ReportCommandsWindow, PrintAndPrintAllOfTheResultWindows)
{
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    CalcNode* event = apptest::addEvent(running.document()->caseFile(), "Crash");
    ASSERT_NE(event, nullptr);
    // Section 8 matches the kind of the text window below. The fake holds no report text itself,
    // so the printed sentence must come from here.
    MsgList& messagesSection = event->report.ensureSection(8);
    messagesSection.push_back(std::make_unique<StringMsg>("TALVEC run of Crash\nVehicle 1 slides to rest.\n"));
    FakeResultWindow text(8, event, "Messages : Crash"), site(14, event), mom(10, event);
    running.view()->resultWindows.add(ResultList::TextReport, &text);
    running.view()->resultWindows.add(ResultList::SceneReport, &site);
    running.view()->resultWindows.add(ResultList::SceneReport, &mom);
    running.view()->currentResultWindow = &text;
    running.view()->openResultWindowCount = 3;
    running.frame()->action(cmd::ModePlayback)->trigger();
    running.frame()->refreshCommandStates();
    ASSERT_TRUE(running.frame()->action(cmd::FilePrint)->isEnabled());

    TempDir dir;
    int asked = 0;
    ReportCommands& reports = running.view()->reportCommands();
    // The window last opened is another one: the printed window goes under its own name.
    reports.resultWindowTitle = "Results : Crash";
    // Takes the place of the print dialog: it counts the question, directs the output to a PDF
    // file and accepts.
    reports.choosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("print.pdf")));
        return true;
    };
    running.frame()->action(cmd::FilePrint)->trigger();
    EXPECT_EQ(asked, 1);
    const std::string printed = pdfText(dir.file("print.pdf"));
    EXPECT_NE(printed.find("Vehicle 1 slides to rest."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Messages : Crash"), std::string::npos);
    EXPECT_EQ(printed.find("Results : Crash"), std::string::npos);
    EXPECT_EQ(reports.printedWindowTitle, "Messages : Crash") << "the name the file is offered under";
    EXPECT_NE(printed.find("PAGE 1"), std::string::npos);
    EXPECT_NE(printed.find("VELDRA Version"), std::string::npos);

    // Restarted so that the count covers Print All alone. That job goes to the same print.pdf,
    // whose earlier text has already been read.
    asked = 0;
    running.frame()->action(cmd::FilePrintAll)->trigger();
    EXPECT_EQ(asked, 1) << "one print dialog for all";
    EXPECT_EQ(site.pictures, 1);
    EXPECT_EQ(mom.pictures, 1);
    EXPECT_EQ(text.activations, 2) << "made current for its job, and again at the end";
    EXPECT_EQ(running.view()->currentResultWindow, &text);

    // The fakes are declared after the application and so are destroyed before it; left
    // registered, they would be dangling pointers while it shuts down.
    running.view()->resultWindows.clear();
    running.view()->currentResultWindow = nullptr;
    running.view()->openResultWindowCount = 0;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
