// Options > Playback and View > Set Camera on the X server, driven with keys and clicks sent
// through it in the running program (the suite runs at QT_SCALE_FACTOR 1 and 1.5): the interval
// refused outside its range and rounded to whole frames, a camera saved under a new name and
// then under the same name again, Apply followed by Cancel, and the plane dialog's scale.
#include "app/CMainFrame.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/ResultsDialogs.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/PlaybackCameraDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcNode.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "kits/display/CameraKit.h"
#include "results/windows/CCameraDlg.h"
#include "results/windows/CPlaybackOptionsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kCamReturn = 0xff0d;

void camPump()
{
    QApplication::processEvents();
}

void camSavePicture(QWidget* window, const std::string& name)
{
    const std::string scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
    window->grab().save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + scale)));
}

void camClick(XServerInput& user, QWidget* widget)
{
    user.click(widget, widget->rect().center());
    user.sync();
}

// Clicks into an edit, selects its text with Ctrl+A and types the new text over it.
void camReplaceText(XServerInput& user, QLineEdit* edit, const std::string& text)
{
    camClick(user, edit);
    ASSERT_TRUE(pumpUntil(camPump, [&] { return edit->hasFocus(); }));
    user.typeKey(edit, 'a', XServerInput::kControl);
    for (char c : text)
        user.typeKey(edit, uint32_t(static_cast<unsigned char>(c)));
    user.sync();
    ASSERT_TRUE(pumpUntil(camPump, [&] { return edit->text().toStdString() == text; })) << edit->text().toStdString();
}

// Runs the action once the active modal widget is a T (polled by a timer, which never waits
// itself, so a modal loop the action opens runs above nothing of ours).
template <typename T>
void camWhenModal(std::function<void(T*)> action, std::function<bool(T*)> wanted = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action, wanted] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible() || (wanted && !wanted(widget)))
            return;
        timer->stop();
        timer->deleteLater();
        action(widget);
        // A failed step leaves no dialog waiting for input that will not come.
        if (::testing::Test::HasFailure()) {
            auto* closer = new QTimer;
            closer->setInterval(50);
            QObject::connect(closer, &QTimer::timeout, [closer] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
                else
                    closer->deleteLater();
            });
            closer->start();
        }
    });
    timer->start();
}

// The camera name dialog: the name typed over the proposed one, then Enter.
void camAnswerName(XServerInput& user, const std::string& name, bool& answered)
{
    camWhenModal<QDialog>(
        [&user, name, &answered](QDialog* names) {
            auto* edit = names->findChild<QLineEdit*>(QStringLiteral("3706"));
            ASSERT_TRUE(edit);
            camSavePicture(names, "camera-name");
            camReplaceText(user, edit, name);
            user.typeKey(edit, kCamReturn);
            user.sync();
            answered = true;
        },
        [](QDialog* shown) { return shown->findChild<QLineEdit*>(QStringLiteral("3706")) != nullptr; });
}

float camDisplay(const char* entry, float programValue)
{
    const ResourceNode* node = theResources()->findNode(entry);
    return node ? node->convert(programValue, 1) : programValue;
}

std::string camSamplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

// The eye of the rig as the view shows it now (program units).
float camKitEyeX(CameraKit& kit, const CameraSetup& setup)
{
    CameraSetup probe(setup);
    kit.getCameraRecord(probe);
    return probe.currentCamera().position[0];
}

}  // namespace

// Options > Playback: 3 s is refused with the range message and the dialog stays open; 0.033 s
// is kept as 1/30 s in the settings and in the case, 0.3 s as 0.3 s with a case step of 1/3 s.
TEST(CameraDialogsX11, PlaybackIntervalIsRangeCheckedAndRoundedToWholeFrames)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    Configuration* settings = theConfiguration();
    settings->playbackInterval = 0.04f;
    ASSERT_TRUE(view.dialogs().has<PlaybackOptionsDialog>());

    bool driven = false;
    camWhenModal<CPlaybackOptionsDlg>([&](CPlaybackOptionsDlg* dialog) {
        auto* edit = findControl<QLineEdit>(dialog, CPlaybackOptionsDlg::IDC_INTERVAL_EDIT);
        auto* slider = findControl<QSlider>(dialog, CPlaybackOptionsDlg::IDC_INTERVAL_SLIDER);
        auto* label = findControl<QLabel>(dialog, CPlaybackOptionsDlg::IDC_INTERVAL_LABEL);
        ASSERT_TRUE(edit && slider && label);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Playback Options");
        EXPECT_EQ(plainCaption(label->text()).toStdString(), "Playback Interval (sec)");
        EXPECT_EQ(edit->text().toStdString(), "0.0400");
        EXPECT_EQ(slider->value(), 400);
        camReplaceText(user, edit, "3");
        camClick(user, findControl<QPushButton>(dialog, kIdOk));
        ASSERT_TRUE(pumpUntil(camPump, [&] { return messages.shown().size() == 1; }));
        EXPECT_NE(messages.lastText().find("Playback Interval"), std::string::npos) << messages.lastText();
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_TRUE(pumpUntil(camPump, [&] { return edit->hasFocus(); }));
        camReplaceText(user, edit, "0.033");
        ASSERT_TRUE(pumpUntil(camPump, [&] { return slider->value() == 330; })) << slider->value();
        camSavePicture(dialog, "playback-options");
        driven = true;
        camClick(user, findControl<QPushButton>(dialog, kIdOk));
    });
    view.onCommand(cmd::PlaybackOptions);
    ASSERT_TRUE(driven);
    EXPECT_FLOAT_EQ(settings->playbackInterval, 1.0f / 30);
    EXPECT_FLOAT_EQ(running.document()->caseFile().timing().frameInterval, 1.0f / 30);
    EXPECT_EQ(messages.shown().size(), 1u);

    driven = false;
    camWhenModal<CPlaybackOptionsDlg>([&](CPlaybackOptionsDlg* dialog) {
        auto* edit = findControl<QLineEdit>(dialog, CPlaybackOptionsDlg::IDC_INTERVAL_EDIT);
        EXPECT_EQ(edit->text().toStdString(), "0.0333");
        camReplaceText(user, edit, "0.3");
        driven = true;
        user.typeKey(edit, kCamReturn);
        user.sync();
    });
    view.onCommand(cmd::PlaybackOptions);
    ASSERT_TRUE(driven);
    EXPECT_FLOAT_EQ(settings->playbackInterval, 0.3f);
    EXPECT_FLOAT_EQ(running.document()->caseFile().timing().frameInterval, 1.0f / 3);
}

// View > Set Camera in Event mode: a camera a hair left of the axis shows "0.0"; the view saved
// as "Side", edited and saved as "Side" again overwrites that camera; the last camera cannot be
// deleted. Then Apply shows a new camera in the view and Cancel puts back the one it had.
TEST(CameraDialogsX11, SaveOverwritesByNameAndCancelAfterApplyRestoresTheView)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running({camSamplePath()});
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    view.onCommand(cmd::ModeEvent);
    CalcNode* event = view.currentEvent();
    ASSERT_TRUE(event);
    ASSERT_TRUE(view.cameraKit());
    CameraSetup& cameras = event->cameras;
    cameras.setCount(1);
    cameras.setCurrent(0);
    cameras.camera(0).position[0] = -0.01f;
    view.cameraKit()->setCameraRecord(cameras);
    view.fillCameraCombo(1);
    running.frame()->refreshCommandStates();
    ASSERT_TRUE(running.frame()->action(cmd::SetCameraMenu)->isEnabled());

    bool driven = false;
    bool named = false;
    camWhenModal<CCameraDlg>([&](CCameraDlg* dialog) {
        auto* list = findControl<QListWidget>(dialog, CCameraDlg::IDC_CAMERA_LIST);
        auto* eyeX = findControl<QLineEdit>(dialog, CCameraDlg::IDC_EYE_X);
        auto* save = findControl<QPushButton>(dialog, CCameraDlg::IDC_SAVE);
        auto* remove = findControl<QPushButton>(dialog, CCameraDlg::IDC_DELETE);
        auto* viewFrom = findControl<QComboBox>(dialog, CCameraDlg::IDC_VIEW_FROM_LIST);
        ASSERT_TRUE(list && eyeX && save && remove && viewFrom);
        EXPECT_FALSE(findControl<QPushButton>(dialog, CCameraDlg::IDC_RENAME)->isVisible());
        EXPECT_EQ(eyeX->text().toStdString(), "0.0");
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(save->isEnabled());
        EXPECT_FALSE(remove->isEnabled()) << "the last camera stays";
        EXPECT_GE(viewFrom->count(), 2) << "the environment and the event's objects";
        camSavePicture(dialog, "camera-setup-open");

        camAnswerName(user, "Side", named);
        camClick(user, save);
        ASSERT_TRUE(pumpUntil(camPump, [&] { return named && list->count() == 2; }));
        EXPECT_EQ(list->item(1)->text().toStdString(), "Side");
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_TRUE(remove->isEnabled());

        // A value typed: the edited view comes first and is selected.
        camReplaceText(user, eyeX, "5");
        ASSERT_TRUE(pumpUntil(camPump, [&] { return list->count() == 3; }));
        EXPECT_EQ(list->item(0)->text().toStdString(), "Edited View");
        EXPECT_EQ(list->currentRow(), 0);
        camSavePicture(dialog, "camera-setup-edited");

        named = false;
        camAnswerName(user, "Side", named);
        camClick(user, save);
        ASSERT_TRUE(pumpUntil(camPump, [&] { return named && list->count() == 2; }));
        EXPECT_EQ(list->item(1)->text().toStdString(), "Side");
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(eyeX->text().toStdString(), "5.0");
        driven = true;
        camClick(user, findControl<QPushButton>(dialog, kIdOk));
    });
    running.frame()->action(cmd::SetCameraMenu)->trigger();
    ASSERT_TRUE(driven);
    ASSERT_EQ(cameras.count(), 2);
    EXPECT_EQ(cameras.current(), 1);
    EXPECT_STREQ(cameras.camera(1).name, "Side");
    EXPECT_NEAR(camDisplay("EnvCameraPos", cameras.camera(1).position[0]), 5.0f, 1e-4);
    EXPECT_TRUE(running.document()->modified());
    EXPECT_NEAR(camDisplay("EnvCameraPos", camKitEyeX(*view.cameraKit(), cameras)), 5.0f, 1e-3);
    // The toolbar's camera list names the cameras, the saved one chosen.
    QComboBox* combo = running.frame()->toolBar()->cameraCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText().toStdString(), "Side");

    // Apply shows the typed camera at once; Cancel puts back the camera of the opening.
    driven = false;
    bool applied = false;
    camWhenModal<CCameraDlg>([&](CCameraDlg* dialog) {
        auto* eyeX = findControl<QLineEdit>(dialog, CCameraDlg::IDC_EYE_X);
        EXPECT_EQ(eyeX->text().toStdString(), "5.0");
        camReplaceText(user, eyeX, "40");
        camClick(user, findControl<QPushButton>(dialog, CCameraDlg::IDC_APPLY));
        ASSERT_TRUE(pumpUntil(camPump, [&] {
            return std::fabs(camDisplay("EnvCameraPos", camKitEyeX(*view.cameraKit(), cameras)) - 40.0f) < 1e-3;
        }));
        applied = true;
        camSavePicture(dialog, "camera-setup-applied");
        driven = true;
        camClick(user, findControl<QPushButton>(dialog, kIdCancel));
    });
    view.onCommand(cmd::SetCameraMenu);
    ASSERT_TRUE(driven && applied);
    EXPECT_NEAR(camDisplay("EnvCameraPos", camKitEyeX(*view.cameraKit(), cameras)), 5.0f, 1e-3);
    EXPECT_NEAR(camDisplay("EnvCameraPos", cameras.camera(1).position[0]), 5.0f, 1e-4) << "Cancel stores nothing";
    EXPECT_EQ(cameras.count(), 2);
}

// The plane dialog: one camera cannot be deleted; a scale typed moves the eye to the height that
// gives it, and OK stores a camera looking straight down at the ground below the eye.
TEST(CameraDialogsX11, PlaneDialogSetsTheHeightFromTheScale)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running({camSamplePath()});
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    view.onCommand(cmd::ModeEvent);
    CalcNode* event = view.currentEvent();
    ASSERT_TRUE(event);
    CameraSetup& cameras = event->cameras;
    cameras.setCount(1);
    cameras.setCurrent(0);
    cameras.camera(0).position[0] = 120;
    cameras.camera(0).position[1] = 60;
    cameras.camera(0).position[2] = -1200;
    for (float& v : cameras.camera(0).orientation)
        v = 0;
    cameras.camera(0).orientation[0] = 120;
    cameras.camera(0).orientation[1] = 60;
    view.cameraKit()->setCameraRecord(cameras);

    CameraDialogScene scene = cameraDialogSceneOf(view);
    // 600 pixels high on a screen of 100 pixels per inch: 6 inches.
    scene.viewportHeightPixels = 600;
    scene.screenWidthPixels = 1150;
    scene.screenInches = 0;
    C2DCameraSetUpDialog dialog(std::move(scene), running.frame());
    bool driven = false;
    camWhenModal<C2DCameraSetUpDialog>([&](C2DCameraSetUpDialog* shown) {
        auto* scale = findControl<QLineEdit>(shown, C2DCameraSetUpDialog::IDC_SCALE);
        auto* z = findControl<QLineEdit>(shown, C2DCameraSetUpDialog::IDC_Z);
        ASSERT_TRUE(scale && z);
        EXPECT_FALSE(findControl<QPushButton>(shown, C2DCameraSetUpDialog::IDC_DELETE)->isEnabled());
        EXPECT_TRUE(findControl<QPushButton>(shown, C2DCameraSetUpDialog::IDC_ADD)->isEnabled());
        EXPECT_EQ(findControl<QPushButton>(shown, C2DCameraSetUpDialog::IDC_ADD)->text().toStdString(), "Add Camera");
        // The scale of the eye 1200 in above its point: 2 d tan(angle / 2) per 6 inches, with
        // the height angle of the rig's lens.
        const double halfAngleTan = std::tan(shown->editor().working().camera(0).heightAngle / 2.0);
        const float expectedScale = camDisplay("EnScaleToZ", float(2 * 1200 * halfAngleTan / 6));
        EXPECT_NEAR(scale->text().toDouble(), expectedScale, 0.01) << scale->text().toStdString();
        camSavePicture(shown, "camera-setup-plane");
        // Half the scale: half the height.
        const std::string half = QString::number(expectedScale / 2, 'f', 2).toStdString();
        camReplaceText(user, scale, half);
        ASSERT_TRUE(pumpUntil(camPump, [&] {
            return std::fabs(z->text().toDouble() - camDisplay("EnvCameraPos", -600)) < 0.2;
        })) << z->text().toStdString();
        driven = true;
        camClick(user, findControl<QPushButton>(shown, kIdOk));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(driven);
    const CameraEntry& stored = cameras.currentCamera();
    EXPECT_NEAR(stored.position[2], -600, 5);
    EXPECT_FLOAT_EQ(stored.orientation[0], stored.position[0]);
    EXPECT_FLOAT_EQ(stored.orientation[1], stored.position[1]);
    EXPECT_FLOAT_EQ(stored.orientation[2], 0);
    EXPECT_EQ(stored.viewValue, stored.selectedView);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Environment mode: the environment's cameras look at a point, never at an object; Escape
// without Apply leaves the scene and its cameras as they were.
TEST(CameraDialogsX11, EscapeWithoutApplyLeavesTheEnvironmentCamerasAlone)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running({camSamplePath()});
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    CVELDRAView& view = *running.view();
    view.onCommand(cmd::ModeEnvironment);
    CameraSetup* cameras = view.getCurrentCameraSetup();
    ASSERT_TRUE(cameras && view.cameraKit());
    running.frame()->refreshCommandStates();
    ASSERT_TRUE(running.frame()->action(cmd::SetCameraMenu)->isEnabled());
    const int count = cameras->count();
    const float eyeBefore = camKitEyeX(*view.cameraKit(), *cameras);

    bool driven = false;
    camWhenModal<CCameraDlg>([&](CCameraDlg* dialog) {
        auto* eyeX = findControl<QLineEdit>(dialog, CCameraDlg::IDC_EYE_X);
        EXPECT_FALSE(findControl<QComboBox>(dialog, CCameraDlg::IDC_LOOK_AT_LIST)->isEnabled());
        camReplaceText(user, eyeX, "77");
        camSavePicture(dialog, "camera-setup-environment");
        driven = true;
        user.typeKey(eyeX, 0xff1b);
        user.sync();
    });
    running.frame()->action(cmd::SetCameraMenu)->trigger();
    ASSERT_TRUE(driven);
    EXPECT_EQ(cameras->count(), count);
    EXPECT_NEAR(camKitEyeX(*view.cameraKit(), *cameras), eyeBefore, 1e-3);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
