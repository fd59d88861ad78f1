// F1 in a dialog, typed through the X server: the status text where no page helps, else the page
// of the control's dialog (or property page) in the dialog's help window, at the control's
// section; a control id that two dialogs use opens each dialog's own page.
#include "X11TestSupport.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/CQelPropertySheet.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/HelpWindow.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class CHelpSampleDlg : public CQelDialog {
public:
    enum { IDC_X = 1811, IDC_Y = 1812, IDC_COUNT = 1813 };
    CHelpSampleDlg()
    {
        setWindowTitle(QStringLiteral("Wheel Location"));
        QFormLayout* form = makeFormWithOkCancel();
        form->addRow(new QLabel(QStringLiteral("x :")), withControlId(new QLineEdit(QStringLiteral("100.0")), IDC_X));
        form->addRow(new QLabel(QStringLiteral("y :")), withControlId(new QLineEdit(QStringLiteral("30.0")), IDC_Y));
        // A compound control: the focus is on its inner edit, which has no id of its own.
        form->addRow(new QLabel(QStringLiteral("Count :")), withControlId(new QSpinBox, IDC_COUNT));
        setGeometry(80, 80, 320, 160);
    }
};

// Another dialog that uses the id 1811 for a control of its own.
class CHelpOtherDlg : public CQelDialog {
public:
    CHelpOtherDlg()
    {
        QFormLayout* form = makeFormWithOkCancel();
        form->addRow(new QLabel(QStringLiteral("Lag :")), withControlId(new QLineEdit(QStringLiteral("0.1")), 1811));
        setGeometry(80, 80, 320, 120);
    }
};

// A sheet whose page has a page of its own.
class CHelpSamplePage : public CQelPropertyPage {
public:
    CHelpSamplePage() : CQelPropertyPage(QStringLiteral("Steer"))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(withControlId(new QLineEdit(QStringLiteral("5")), 1811));
    }
};

class ContextHelpX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previousFolder = setContextHelpFolder(folder.path().toStdString() + "/");
        previousSink = setContextHelpStatusSink([this](const std::string& text) { statusTexts.push_back(text); });
    }
    void TearDown() override
    {
        setContextHelpStatusSink(std::move(previousSink));
        setContextHelpFolder(previousFolder);
    }
    void write(const QString& name, const char* text)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A page with a section for each control id.
    void writePage(const char* page, const char* title, std::initializer_list<std::pair<int, const char*>> sections)
    {
        std::string html = std::string("<html><head><title>") + title + "</title></head><body><h1>" + title + "</h1>";
        for (const auto& [id, heading] : sections)
            html += "<h3><a name=\"" + std::to_string(id) + "\">" + heading + "</a></h3><p>About " + heading + ".</p>";
        html += "</body></html>";
        write(QString::fromLatin1(page) + QStringLiteral(".html"), html.c_str());
    }
    // F1 typed on the focused control, through the X server; true once the program has read it.
    bool pressF1(QWidget* window, const std::function<bool()>& done)
    {
        input.typeKey(window, XServerInput::kKeyF1);
        input.sync();
        return pumpUntil([] { QApplication::processEvents(); }, done);
    }
    bool helpShown(QWidget* window)
    {
        HelpWindow* help = contextHelpWindowOf(window);
        return help && help->isVisible();
    }

    QTemporaryDir folder;
    std::string previousFolder;
    ContextHelpStatusSink previousSink;
    std::vector<std::string> statusTexts;
    XServerInput input;
};

TEST_F(ContextHelpX11, TopicIsTheControlUnderTheFocusOrTheNearestParentWithAnId)
{
    CHelpSampleDlg dialog;
    ASSERT_TRUE(showAndWait(&dialog));
    dialog.control(CHelpSampleDlg::IDC_Y)->setFocus();
    EXPECT_EQ(contextHelpTopic(&dialog), 65536 + 1812);
    dialog.control<QSpinBox>(CHelpSampleDlg::IDC_COUNT)->setFocus();
    EXPECT_EQ(contextHelpTopic(&dialog), 65536 + 1813);
    EXPECT_EQ(helpPageName(&dialog), "CHelpSampleDlg");
    EXPECT_EQ(helpPageFile("CHelpSampleDlg"), folder.path().toStdString() + "/CHelpSampleDlg.html");
}

TEST_F(ContextHelpX11, WithoutAPageTheStatusBarSaysSo)
{
    ASSERT_TRUE(input.connected());
    CHelpSampleDlg dialog;
    ASSERT_TRUE(showAndWait(&dialog));
    dialog.control(CHelpSampleDlg::IDC_X)->setFocus();
    ASSERT_TRUE(pressF1(&dialog, [&] { return !statusTexts.empty(); }));
    EXPECT_EQ(statusTexts, std::vector<std::string> {"No help is available for this item."});
    EXPECT_EQ(contextHelpWindowOf(&dialog), nullptr);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ContextHelpX11, TheDialogsPageOpensAtTheSectionOfTheFocusedControl)
{
    ASSERT_TRUE(input.connected());
    writePage("CHelpSampleDlg", "Wheel Location", {{1811, "x"}, {1812, "y"}});
    write(QStringLiteral("topics.map"), "67347\tCHelpSampleDlg\n67348\tCHelpSampleDlg\n67347\tCHelpOtherDlg\n");
    CHelpSampleDlg dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(showAndWait(&dialog));
    dialog.control(CHelpSampleDlg::IDC_Y)->setFocus();
    ASSERT_TRUE(pressF1(&dialog, [&] { return helpShown(&dialog); }));
    HelpWindow* help = contextHelpWindowOf(&dialog);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Wheel Location"));
    EXPECT_TRUE(help->pageFile().endsWith(QStringLiteral("/CHelpSampleDlg.html")));
    EXPECT_EQ(help->anchor(), QStringLiteral("1812"));
    EXPECT_EQ(help->sectionHeading(QStringLiteral("1812")), QStringLiteral("y"));
    EXPECT_TRUE(statusTexts.empty());
    // The modal dialog does not block its help window: it takes the focus.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help, 30000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(help, 30000));
    saveScreenshot(help, QStringLiteral("context-help"));

    // A control without a section (the count): the dialog's page at its top, no status text.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000));
    dialog.control<QSpinBox>(CHelpSampleDlg::IDC_COUNT)->setFocus();
    help->hide();
    ASSERT_TRUE(pressF1(&dialog, [&] { return helpShown(&dialog); }));
    EXPECT_TRUE(contextHelpWindowOf(&dialog)->anchor().isEmpty());
    EXPECT_TRUE(statusTexts.empty());
}

TEST_F(ContextHelpX11, AnIdThatTwoDialogsUseOpensEachDialogsOwnPage)
{
    ASSERT_TRUE(input.connected());
    writePage("CHelpSampleDlg", "Wheel Location", {{1811, "x"}});
    writePage("CHelpOtherDlg", "Brake Assembly", {{1811, "Lag"}});
    writePage("CHelpSamplePage", "Steer Table", {{1811, "Steer"}});
    write(QStringLiteral("topics.map"),
          "# topics\n67347\tCHelpSampleDlg\n67347\tCHelpOtherDlg\n67347\tCHelpSamplePage\n");
    {
        CHelpOtherDlg other;
        ASSERT_TRUE(showAndWait(&other));
        other.control(1811)->setFocus();
        ASSERT_TRUE(pressF1(&other, [&] { return helpShown(&other); }));
        EXPECT_TRUE(contextHelpWindowOf(&other)->pageFile().endsWith(QStringLiteral("/CHelpOtherDlg.html")));
        EXPECT_EQ(contextHelpWindowOf(&other)->sectionHeading(QStringLiteral("1811")), QStringLiteral("Lag"));
    }
    {
        // In a property sheet the page's own page comes first.
        CQelPropertySheet sheet(QStringLiteral("Driver Controls"));
        auto* page = new CHelpSamplePage;
        sheet.addPage(page);
        ASSERT_TRUE(showAndWait(&sheet));
        page->control(1811)->setFocus();
        ASSERT_TRUE(pressF1(&sheet, [&] { return helpShown(&sheet); }));
        EXPECT_TRUE(contextHelpWindowOf(&sheet)->pageFile().endsWith(QStringLiteral("/CHelpSamplePage.html")));
        EXPECT_EQ(contextHelpWindowOf(&sheet)->anchor(), QStringLiteral("1811"));
    }
    EXPECT_TRUE(statusTexts.empty());
}

}  // namespace

