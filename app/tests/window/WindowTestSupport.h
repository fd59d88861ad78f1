#pragma once
// The whole application in the test process: started with a home and data root of the test's
// own, its messages kept by a recorder, and screenshots of its window.
#include "app/CMainFrame.h"
#include "app/CVELDRAApp.h"
#include "app/CVELDRAView.h"
#include "platform/GraphicsLibraries.h"
#include "app/tests/AppTestSupport.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/VdbCatalog.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QGLWidget>
#include <QPainter>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <functional>

namespace apptest {

// Puts the database's vehicle of the given index (of the shipped catalogue) into the case, as
// the object commands do, with its kit.
inline VehicleNode* addDatabaseVehicle(CVELDRADoc& document, size_t index, const std::string& name)
{
    VdbCatalog* catalog = theVdbCatalog();
    if (!catalog || catalog->vehicles().empty())
        return nullptr;
    const VdbVehicleSummary& summary = catalog->vehicles()[index % catalog->vehicles().size()];
    catalog->setSelectedType(summary.info.description.Type);
    catalog->setSelectedMake(summary.info.description.Make);
    catalog->setSelectedModel(summary.info.description.Model);
    catalog->setSelectedYear(summary.info.description.Year);
    catalog->setSelectedStyle(summary.info.description.Style);
    catalog->setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
    std::unique_ptr<VehicleNode> vehicle = catalog->loadSelectedVehicle(&document.caseFile());
    if (!vehicle)
        return nullptr;
    vehicle->setName(name.c_str());
    VehicleNode* added = vehicle.get();
    document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(vehicle.release());
    return added;
}

inline HumanNode* addDatabaseHuman(CVELDRADoc& document, size_t index, const std::string& name)
{
    VdbCatalog* catalog = theVdbCatalog();
    if (!catalog || catalog->humans().empty())
        return nullptr;
    const VdbHumanSummary& summary = catalog->humans()[index % catalog->humans().size()];
    std::unique_ptr<HumanNode> human = catalog->loadHumanByInfo(summary.info);
    if (!human)
        return nullptr;
    std::snprintf(human->info.name, sizeof human->info.name, "%s", name.c_str());
    HumanNode* added = human.get();
    document.caseFile().sectionAs<HumanManager>(CaseSection::Humans)->addNode(human.release());
    return added;
}

// Gives the case an environment whose geometry is the scene file at path.
inline EnvironmentModel* setEnvironmentGeometry(CVELDRADoc& document, const std::string& path, const char* name)
{
    auto* holder = document.caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    EnvironmentModel* model = holder ? holder->model() : nullptr;
    if (!model)
        return nullptr;
    EnInfo& info = model->info();
    std::snprintf(info.name, sizeof info.name, "%s", name);
    std::snprintf(info.geometryFile.path, sizeof info.geometryFile.path, "%s", path.c_str());
    info.geometryFile.changed = 1;
    info.geometryFile.enabled = 1;
    info.terrain.type = 1;
    info.terrain.scale = 1.0f;
    model->setLoadedFlag(1);
    return model;
}

// Runs events until the condition holds or the generous bound has passed.
inline bool waitFor(const std::function<bool()>& condition, int boundMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(10);
    }
    return true;
}

// Runs the action on the next modal window of the type once it is shown and has the focus; a
// timer looks for it from inside that window's own event loop.
template <typename T>
void whenModal(std::function<void(T*)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!found || !found->windowHandle() || !found->windowHandle()->isExposed())
            return;
        if (!found->isActiveWindow()) {
            found->activateWindow();  // no window manager: the program gives the focus itself
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

// The folder where the tests leave their screenshots.
inline std::string screenshotPath(const std::string& name)
{
    std::string folder = std::string(VELDRA_BUILD_ROOT) + "/screenshots";
    std::filesystem::create_directories(folder);
    return folder + "/" + name + ".png";
}

// The window as it draws itself: the widgets rendered by Qt and every OpenGL area read back
// from its own frame buffer, so that another test's window over it on the shared X server never
// shows in the picture. In device pixels (the window's size times its pixel ratio).
inline QImage windowPicture(QWidget* window)
{
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    const QList<QGLWidget*> areas = window->findChildren<QGLWidget*>();
    for (QGLWidget* area : areas) {
        if (!area->isVisible())
            continue;
        QImage frame = area->grabFrameBuffer();
        if (frame.isNull())
            continue;
        // The frame buffer holds device pixels; the painter places in the window's pixels.
        frame.setDevicePixelRatio(area->devicePixelRatioF());
        painter.drawImage(area->mapTo(window, QPoint(0, 0)), frame);
    }
    return picture;
}

class RunningApp {
public:
    explicit RunningApp(const std::vector<std::string>& arguments = {})
    {
        CVELDRAApp::Options options;
        options.installMessageSink = false;
        app = std::make_unique<CVELDRAApp>(options);
        started = app->initInstance(arguments);
        if (started) {
            waitFor([this] { return app->frame()->isVisible(); });
            QApplication::processEvents();
            holdGraphicsLibraries();
        }
    }
    ~RunningApp()
    {
        if (app && app->frame() && app->frame()->isVisible() && !app->frame()->closing())
            app->frame()->close();
        app.reset();
        QApplication::processEvents();
    }

    // The window at the size the tests take their pictures at, once the X server has it.
    void placeForPictures()
    {
        frame()->setGeometry(20, 20, 1100, 760);
        waitFor([this] { return frame()->geometry().width() == 1100; });
    }

    CMainFrame* frame() const { return app->frame(); }
    CVELDRAView* view() const { return app->view(); }
    CVELDRADoc* document() const { return app->document(); }

    // Redraws the view until its area shows something, then keeps the window's picture. Under
    // load the X server can lag behind the resize and the first frames: the picture counts as
    // settled once it has the window's size and the middle of the 3-D view is neither the
    // blank white nor the black of an undrawn area.
    QImage settledPicture(const std::string& screenshotName)
    {
        QImage picture;
        auto drawn = [&] {
            const double ratio = frame()->devicePixelRatioF();
            if (picture.isNull() || std::abs(picture.width() - frame()->width() * ratio) > 1.0 ||
                std::abs(picture.height() - frame()->height() * ratio) > 1.0)
                return false;
            if (!view()->viewer())
                return true;
            QWidget* area = view()->viewer()->getGLWidget();
            QPoint centre = area->mapTo(frame(), area->rect().center()) * ratio;
            if (!picture.rect().contains(centre))
                return false;
            QRgb pixel = picture.pixel(centre) & 0xffffff;
            return pixel != 0xffffff && pixel != 0;
        };
        waitFor([&] {
            if (view()->viewer())
                view()->viewer()->render();
            QApplication::processEvents();
            QTest::qWait(30);
            picture = windowPicture(frame());
            return drawn();
        });
        picture.save(QString::fromStdString(screenshotPath(screenshotName)));
        return picture;
    }

    std::unique_ptr<CVELDRAApp> app;
    bool started = false;
};

}  // namespace apptest
