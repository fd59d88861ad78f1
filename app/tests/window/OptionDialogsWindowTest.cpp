// The option dialogs as the X server shows them: each one's picture (left in the build tree's
// "screenshots" folder), nothing clipped or overlapping, the buttons kept at the bottom when a
// dialog grows; the render options applied to a real examiner viewer.
#include "app/FeatureMgr.h"
#include "app/options/CDistanceToolDlg.h"
#include "app/options/CErrorDlg.h"
#include "app/options/CGridDlg.h"
#include "app/options/CRenderDlg.h"
#include "app/options/CTechSupport.h"
#include "app/options/CUnitsDlg.h"
#include "app/options/CUserPrefDlg.h"
#include "app/options/CVeldraAbout.h"
#include "app/options/CameraNameDlg.h"
#include "app/tests/window/WindowTestSupport.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/LayoutChecks.h"
#include "kits/scene/GlobalFields.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Shows the option dialogs on their own, without the program's main window, and checks their
// layout at the first size and again after growing. The fixture's look() does this for one dialog
// and saves a picture at both sizes, so a dialog must be filled in before it is passed there. The
// distance tool needs a host, and the small view class gives it a plain marker list to work on.
// The last test sets CRenderDlg on a real viewer in a bare window and reads the draw style, light
// model and antialiasing back after OK.
class NoMarkersView : public DistanceToolHost {
public:
    DistanceMarkers& distanceMarkers() override { return markers; }
    void attachDistanceTool(CDistanceToolDlg*) override {}
    MarkerList markers;
};

// The members are ready before the constructor's body runs, so the scene graph is initialised with
// the language and the message recorder in place. That has to happen before a test creates a
// viewer or a scene node. The temporary folder takes the settings file of the render dialog.
class OptionDialogsWindow : public ::testing::Test {
protected:
    OptionDialogsWindow()
    {
        CVELDRAApp::initSceneGraph();
    }
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    TempDir dir;

    // Shows the dialog, leaves its picture, checks its layout; then grows it and checks again.
    void look(QWidget& dialog, const std::string& name)
    {
        dialog.move(30, 30);
        dialog.show();
        // The window system maps windows in its own time, and a picture taken earlier could be
        // empty. A failing ASSERT leaves only look(), so the calling test goes on to its next
        // dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000)) << name;
        QApplication::processEvents();
        // The GL libraries the window system loaded stay until the leak check at exit.
        holdGraphicsLibraries();
        dialog.repaint();
        ASSERT_TRUE(apptest::windowPicture(&dialog).save(QString::fromStdString(apptest::screenshotPath(name))));
        expectNothingClippedOrOverlapping(&dialog);
        // Kept to work out the larger size and to notice when the resize has taken effect.
        const QSize first = dialog.size();
        dialog.resize(first.width() + 120, first.height() + 100);
        ASSERT_TRUE(apptest::waitFor([&] { return dialog.size() != first; })) << name;
        QApplication::processEvents();
        expectNothingClippedOrOverlapping(&dialog);
        // A dialog without an OK button skips this check and still has its layout checked.
        if (QWidget* ok = findControl<QWidget>(&dialog, kIdOk)) {
            // The button's lower edge in the dialog's coordinates must be less than one button
            // height from the bottom: in a dialog 400 high with a button of 25, below 375.
            const int bottom = ok->mapTo(&dialog, QPoint(0, ok->height())).y();
            EXPECT_GT(bottom, dialog.height() - ok->height()) << name << ": OK stays at the bottom";
        }
        dialog.repaint();
        apptest::windowPicture(&dialog).save(QString::fromStdString(apptest::screenshotPath(name + "-grown")));
    }
};

TEST_F(OptionDialogsWindow, EveryDialogLaidOut)
{
    {
        // Without a viewer or a light model the dialog is only laid out, never accepted.
        CRenderDlg dlg(nullptr, nullptr, dir.file("p.ini"));
        look(dlg, "render-options");
    }
    {
        // Declared before the dialog, which refers to it, and so destroyed after it.
        NoMarkersView view;
        CDistanceToolDlg dlg(view);
        // With the "from" point at zero, 3 and 4 give a round distance of 5. apply() comes before
        // look(), so the picture shows worked-out values.
        dlg.findChild<QLineEdit*>(QString::number(CDistanceToolDlg::IDC_TO_X))->setText("3");
        dlg.findChild<QLineEdit*>(QString::number(CDistanceToolDlg::IDC_TO_Y))->setText("4");
        ASSERT_TRUE(dlg.apply());
        look(dlg, "distance-tool");
    }
    {
        CUserPrefDlg dlg(nullptr);
        look(dlg, "user-preferences");
    }
    {
        CUnitsDlg dlg(nullptr);
        look(dlg, "units");
    }
    {
        CGridDlg dlg;
        look(dlg, "grid");
    }
    {
        CameraSetup cameras;
        CameraNameDlg dlg(cameras);
        dlg.name = "Looking north";
        look(dlg, "camera-name");
    }
    {
        CErrorDlg console;
        // Thirty lines give the console a long text to show while its layout is checked.
        for (int i = 1; i <= 30; ++i)
            console.appendText(QStringLiteral("Environment: surface %1 has no material; drawn grey.\n").arg(i));
        look(console, "error-console");
    }
    {
        FeatureMgr features;
        CVeldraAbout about(features);
        look(about, "about");
        CTechSupport support(features, "Jo Smith", "Acme Reconstruction", "U-42");
        look(support, "tech-support");
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(OptionDialogsWindow, RenderOptionsReachTheViewer)
{
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new SoQtExaminerViewer(&window, "RenderTarget", TRUE, SoQtFullViewer::BUILD_NONE);
    layout->addWidget(viewer->getWidget());
    auto* root = new SoSeparator;
    // The test's own reference keeps the scene alive after the viewer has let go of it.
    root->ref();
    // Added ahead of the cone because it affects only the nodes after it. The dialog gets this
    // same node and changes it in place.
    auto* lightModel = new SoLightModel;
    lightModel->model = SoLightModel::PHONG;
    root->addChild(lightModel);
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(0.9f, 0.6f, 0.1f);
    root->addChild(material);
    root->addChild(new SoCone);
    viewer->setSceneGraph(root);
    viewer->setBackgroundColor(SbColor(0.07f, 0.54f, 0.84f));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    viewer->viewAll();

    struct Case {
        int shadingButton;
        const char* passes;
        SoQtViewer::DrawStyle style;
        int lightModel;
        const char* picture;
    };
    // The order of the rows matters: the flat row leaves the light model at BASE_COLOR, so the
    // hidden-line row after it shows that the dialog also sets PHONG back.
    const Case cases[] = {
        {CRenderDlg::IDC_WIREFRAME, "2", SoQtViewer::VIEW_LINE, SoLightModel::PHONG, "render-wireframe"},
        {CRenderDlg::IDC_FLAT, "1", SoQtViewer::VIEW_NO_TEXTURE, SoLightModel::BASE_COLOR, "render-flat"},
        {CRenderDlg::IDC_HIDDEN, "1", SoQtViewer::VIEW_HIDDEN_LINE, SoLightModel::PHONG, "render-hidden"},
        {CRenderDlg::IDC_PHONG, "3", SoQtViewer::VIEW_AS_IS, SoLightModel::PHONG, "render-phong"},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, but with the same viewer, light model and settings file, so
        // each starts from what the row before left.
        CRenderDlg dlg(viewer, lightModel, dir.file("p.ini"));
        dlg.findChild<QRadioButton*>(QString::number(c.shadingButton))->click();
        dlg.findChild<QLineEdit*>(QString::number(CRenderDlg::IDC_ANTIALIAS_EDIT))->setText(c.passes);
        dlg.accept();
        // The result tells whether accept() really closed the dialog; if it did not, the last
        // message is printed and the checks below would mean nothing.
        ASSERT_EQ(dlg.result(), QDialog::Accepted) << messages.lastText();
        EXPECT_EQ(viewer->getDrawStyle(SoQtViewer::STILL), c.style) << c.picture;
        EXPECT_EQ(lightModel->model.getValue(), c.lightModel) << c.picture;
        // Both start with values the checks would refuse, so a pass shows that the viewer filled
        // them in.
        SbBool smoothing = TRUE;
        int passes = 0;
        viewer->getAntialiasing(smoothing, passes);
        EXPECT_FALSE(smoothing);
        EXPECT_EQ(passes, std::atoi(c.passes)) << c.picture;
        viewer->render();
        QApplication::processEvents();
        viewer->render();
        holdGraphicsLibraries();
        apptest::windowPicture(&window).save(QString::fromStdString(apptest::screenshotPath(c.picture)));
    }
    viewer->setSceneGraph(nullptr);
    // Only the viewer's widget belongs to the window, so the viewer itself is deleted by hand,
    // after its scene is taken off and while the window still exists.
    delete viewer;
    root->unref();
}

}  // namespace
