// F1 in a dialog, typed through the X server: the status text when the control under the focus
// has no help page, the page in the dialog's help window when it has one.
#include "X11TestSupport.h"
#include "foundation/widgets/CQelDialog.h"
#include "foundation/widgets/ContextHelp.h"

#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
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
    void writePage(int topic, const char* html)
    {
        QFile page(folder.filePath(QString::number(topic) + QStringLiteral(".html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(html);
    }
    // F1 typed on the focused control, through the X server; true once the program has read it.
    bool pressF1(QWidget* window, const std::function<bool()>& done)
    {
        input.typeKey(window, XServerInput::kKeyF1);
        input.sync();
        return pumpUntil([] { QApplication::processEvents(); }, done);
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
    EXPECT_EQ(contextHelpPage(65536 + 1813), folder.path().toStdString() + "/67349.html");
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

TEST_F(ContextHelpX11, APageOfTheFocusedControlOpensInTheHelpWindow)
{
    ASSERT_TRUE(input.connected());
    writePage(65536 + 1812, "<html><head><title>Wheel location: y</title></head><body><h1>y</h1>"
                            "<p>The lateral position of the wheel centre, positive to the right.</p></body></html>");
    CHelpSampleDlg dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(showAndWait(&dialog));
    dialog.control(CHelpSampleDlg::IDC_Y)->setFocus();
    ASSERT_TRUE(pressF1(&dialog, [&] {
        QWidget* help = contextHelpWindowOf(&dialog);
        return help && help->isVisible();
    }));
    QWidget* help = contextHelpWindowOf(&dialog);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Wheel location: y"));
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("lateral position of the wheel centre")));
    EXPECT_TRUE(statusTexts.empty());
    // The modal dialog does not block its help window: it takes the focus.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help, 30000));
    EXPECT_TRUE(QTest::qWaitForWindowActive(help, 30000));
    saveScreenshot(help, QStringLiteral("context-help"));

    // F1 on another control of the same dialog without a page: the status text, the window stays.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 30000));
    dialog.control(CHelpSampleDlg::IDC_X)->setFocus();
    ASSERT_TRUE(pressF1(&dialog, [&] { return !statusTexts.empty(); }));
    EXPECT_EQ(statusTexts.back(), "No help is available for this item.");
}

}  // namespace
