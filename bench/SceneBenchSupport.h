#pragma once
// What the benchmarks that draw an event's scene share: the program's start-up without windows,
// vehicles loaded from the shipped database, the global time, the wheels of an output step, and
// an offscreen OpenGL frame buffer with a render action that finishes each frame before it returns
// (so that the time of a frame is the time of its drawing).
#include "calc/CalcManager.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SbColor.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace scenebench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The program's data, paths, kit classes, global fields and the case sections of objects and
// events, as the program starts them; false with a line on stderr when the data folder is missing.
inline bool startProgram(Resources& resources)
{
    if (resources.startUp() != kStartUpOk) {
        std::fprintf(stderr, "the program's data folder was not found\n");
        return false;
    }
    setTheResources(&resources);
    thePathMgr().init(PathMgr::ModeAutomatic);
    initKitClasses();
    createGlobalFields();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();
    registerEventSection();
    return true;
}

// Vehicle i of the catalog (round the list) added to the case as "Vehicle i+1"; its id, or 0 when
// it cannot be loaded.
inline int32_t addCatalogVehicle(VdbCatalog& catalog, CaseFile& file, VehicleManager& vehicles, int i)
{
    const VdbVehicleSummary& summary = catalog.vehicles()[size_t(i) % catalog.vehicles().size()];
    catalog.setSelectedType(summary.info.description.Type);
    catalog.setSelectedMake(summary.info.description.Make);
    catalog.setSelectedModel(summary.info.description.Model);
    catalog.setSelectedYear(summary.info.description.Year);
    catalog.setSelectedStyle(summary.info.description.Style);
    catalog.setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
    std::unique_ptr<VehicleNode> vehicle = catalog.loadSelectedVehicle(&file);
    if (!vehicle)
        return 0;
    vehicle->setName(("Vehicle " + std::to_string(i + 1)).c_str());
    VehicleNode* added = vehicle.get();
    vehicles.addNode(vehicle.release());
    return added->id();
}

// The global "time" set and the scene's delayed work done, as a frame of the playback does.
inline void setTime(float t)
{
    if (auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time")))
        time->setValue(t);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

// Where the kit put each wheel of its first three axles (zero where it has none).
struct WheelPlaces {
    SbVec3f at[3][2];
    explicit WheelPlaces(VehicleKit* kit)
    {
        for (int a = 0; a < 3; ++a)
            for (int s = 0; s < 2; ++s) {
                WheelSystemKit* wheel = kit && a < kit->axleCount() ? kit->wheel(a, s) : nullptr;
                at[a][s] = wheel ? wheel->getPosition() : SbVec3f(0, 0, 0);
            }
    }
    // The wheel records of an output step: each wheel at its place, spinning with the time.
    float* wheel(float* wheels, int a, int s, float t) const
    {
        float* w = wheels + a * 134 + s * 67;
        w[0] = at[a][s][0];
        w[1] = at[a][s][1];
        w[2] = at[a][s][2];
        w[6] = 30.0f * t;
        return w;
    }
};

// An OpenGL context on an offscreen surface with a bound frame buffer (depth and stencil).
struct OffscreenGl {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    uint32_t cacheContext = 0;
    int width = 0;
    int height = 0;

    bool make(int frameWidth, int frameHeight)
    {
        width = frameWidth;
        height = frameHeight;
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        if (!context->create() || !context->makeCurrent(surface.get()))
            return false;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
        cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
        return fbo->bind();
    }
    bool savePng(const std::string& path) const { return fbo->toImage().save(QString::fromStdString(path)); }
};

// One scene drawn into the frame buffer on a clear colour, with its own render action.
class OffscreenDrawing {
public:
    OffscreenDrawing(OffscreenGl& gl, SoNode* root, const SbColor& clear)
        : gl_(gl), root_(root), clear_(clear), action_(SbViewportRegion(gl.width, gl.height))
    {
        action_.setCacheContext(gl.cacheContext);
        action_.setTransparencyType(SoGLRenderAction::SORTED_OBJECT_BLEND);
    }
    SoGLRenderAction* action() { return &action_; }
    void draw()
    {
        QOpenGLFunctions* f = gl_.context->functions();
        f->glViewport(0, 0, gl_.width, gl_.height);
        f->glClearColor(clear_[0], clear_[1], clear_[2], 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        f->glEnable(GL_DEPTH_TEST);
        action_.apply(root_);
        f->glFinish();
    }

private:
    OffscreenGl& gl_;
    SoNode* root_;
    SbColor clear_;
    SoGLRenderAction action_;
};

}  // namespace scenebench
