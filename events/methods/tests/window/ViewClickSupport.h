#pragma once
// Helpers of the window tests that act on the running program's 3-D view and run its events: a
// click on a named part of the view where a pick really reaches it, and an event run by the
// stand-in method with the messages it received.
#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/commands/ObjectPicking.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "methods/StandInRecordLog.h"

#include <Inventor/SbBox.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace eventwindow {

// Where a click in the viewer's drawing area reaches the node named so (the view takes the
// deepest named node of a pick as the part clicked), in the widget's own pixels: the middle of
// the node's drawn box when picks there reach the node, else the first point of a grid over the
// box where they do (a wheel behind another shows only its edge); (-1, -1) when none does or no
// node has the name.
inline QPoint pointOfNamed(SoQtExaminerViewer* viewer, const char* name)
{
    SoSearchAction search;
    search.setName(name);
    search.setSearchingAll(TRUE);
    search.setInterest(SoSearchAction::FIRST);
    search.apply(viewer->getSceneGraph());
    SoPath* path = search.getPath();
    if (!path)
        return QPoint(-1, -1);
    const SbViewportRegion& region = viewer->getViewportRegion();
    SoGetBoundingBoxAction box(region);
    box.apply(path);
    const SbBox3f drawn = box.getXfBoundingBox().project();
    const SbViewVolume volume = viewer->getCamera()->getViewVolume(region.getViewportAspectRatio());
    // The box's corners on the screen (0..1 each way, y up).
    float left = 1, right = 0, bottom = 1, top = 0;
    SbVec3f low = drawn.getMin(), high = drawn.getMax();
    for (int corner = 0; corner < 8; ++corner) {
        const SbVec3f point(corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1], corner & 4 ? high[2] : low[2]);
        SbVec3f screen;
        volume.projectToScreen(point, screen);
        left = std::min(left, screen[0]);
        right = std::max(right, screen[0]);
        bottom = std::min(bottom, screen[1]);
        top = std::max(top, screen[1]);
    }
    SbVec3f centre;
    volume.projectToScreen(box.getXfBoundingBox().getCenter(), centre);
    const SbVec2s size = region.getViewportSizePixels();
    // The viewport is in device pixels, clicks go in the widget's own.
    const double ratio = viewer->getGLWidget()->devicePixelRatioF();
    // Whether a pick at the device pixel reaches the node.
    auto reaches = [&](int x, int y) -> bool {
        SoRayPickAction pick(region);
        pick.setPoint(SbVec2s(static_cast<short>(x), static_cast<short>(y)));
        pick.apply(viewer->getSceneGraph());
        const SoPickedPoint* picked = pick.getPickedPoint();
        if (!picked)
            return false;
        // The part the view takes as clicked.
        const SoNode* part = clickedPart(picked->getPath(), {});
        return part && part->getName() == SbName(name);
    };
    // The widget point of a screen point (0..1, y up), taken when a pick reaches the node there
    // and a few device pixels around, so that rounding between the two kinds of pixel (a scale
    // factor) cannot move the click off a thin edge.
    auto clickable = [&](float x, float y, QPoint& point) {
        point = QPoint(static_cast<int>(x * size[0] / ratio), static_cast<int>((1.0f - y) * size[1] / ratio));
        const int px = static_cast<int>(point.x() * ratio), py = size[1] - 1 - static_cast<int>(point.y() * ratio);
        const int margin = 1 + static_cast<int>(std::ceil(ratio));
        return reaches(px, py) && reaches(px - margin, py) && reaches(px + margin, py) && reaches(px, py - margin) &&
               reaches(px, py + margin);
    };
    QPoint point;
    if (clickable(centre[0], centre[1], point))
        return point;
    const int steps = 16;
    for (int j = 1; j < steps; ++j)
        for (int i = 1; i < steps; ++i)
            if (clickable(left + (right - left) * i / steps, top - (top - bottom) * j / steps, point))
                return point;
    return QPoint(-1, -1);
}

// The step that clicks the named part of the view where a pick reaches it.
inline Script::Step clickNamed(XServerInput& user, CVELDRAView* view, const char* name)
{
    return {std::string("a click on ") + name, [] { return true; }, [&user, view, name] {
                QWidget* area = view->viewer()->getGLWidget();
                const QPoint point = pointOfNamed(view->viewer(), name);
                ASSERT_TRUE(area->rect().contains(point)) << name << " at " << point.x() << "," << point.y();
                user.click(area, point);
                user.sync();
            }};
}

// The event of the name run by the stand-in method from the Event mode's Play, its record log
// written to the path: the messages of the run's last pass (none, with a failure, when it did not
// run).
inline std::vector<standin::ReceivedMessage> runWithStandIn(XServerInput& user, apptest::RunningApp& running,
                                                            const std::string& eventName, const std::string& record)
{
    CalcManager* events = running.document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    PhysicsProcess* process = running.view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = nullptr;
    for (int32_t i = 0; events && i < events->count(); ++i)
        if (std::string(events->eventAt(i)->eventName) == eventName)
            event = events->eventAt(i);
    EXPECT_NE(event, nullptr) << eventName;
    if (!event)
        return {};
    events->setCurrentId(event->id());
    auto give = [&](int id) {
        running.frame()->refreshCommandStates();
        return clickCommand(user, running.frame(), id);
    };
    EXPECT_TRUE(give(cmd::ModeEvent));
    EXPECT_TRUE(pumpUntil(pump, [&] { return running.view()->mode() == Mode::Event; }));
    EXPECT_TRUE(give(cmd::PlayPlay));
    if (!pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000)) {
        ADD_FAILURE() << "the stand-in did not finish " << eventName;
        return {};
    }
    return standin::lastPass(standin::readRecordLog(record));
}

// Whether one of the messages holds the bytes.
inline bool anyHolds(const std::vector<std::vector<unsigned char>>& messages, const std::vector<unsigned char>& bytes)
{
    return std::any_of(messages.begin(), messages.end(), [&](const std::vector<unsigned char>& m) {
        return std::search(m.begin(), m.end(), bytes.begin(), bytes.end()) != m.end();
    });
}

}  // namespace eventwindow
