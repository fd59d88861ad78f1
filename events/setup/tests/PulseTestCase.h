#pragma once
// A case of the pulse tests' own: events with vehicles, the methods' pulse flags set by hand,
// output steps of a source event, and answers to the modal boxes a dialog opens.
#include "app/tests/AppTestSupport.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/CColPulseDlg.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "model/VehicleNode.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace pulsetest {

constexpr int32_t kCar = 0x5645001;
constexpr int32_t kVan = 0x5645002;

class PulseCase {
public:
    PulseCase()
    {
        events().setCaseFile(&file);
        for (int kind = 0; kind < 4; ++kind)
            std::filesystem::create_directories(folderPath(pulseKindInfo(kind).folderId));
    }
    CalcManager& events() { return *file.sectionAs<CalcManager>(CaseSection::Events); }

    // An event whose method accepts (and whose results supply) the kinds given as flags.
    CalcNode& addEvent(const std::string& name, std::initializer_list<int> accepts,
                       std::initializer_list<int> supplies = {})
    {
        auto* event = new CalcNode(&events());
        copyRecordText(event->eventName, name.c_str(), sizeof event->eventName);
        for (int k : accepts)
            event->header.setWord(CALC_HEADER::acceptsPulse + 4 * k, 1);
        for (int k : supplies)
            event->header.setWord(CALC_HEADER::providesPulse + 4 * k, 1);
        events().addEvent(event);
        return *event;
    }
    CaVeDataNode& addVehicle(CalcNode& event, int32_t id, const char* name)
    {
        event.vehicleData.add(event.vehicleData.createNode(), id);
        CaVeDataNode& node = *event.vehicleData.findVehicle(id);
        node.getVehicleNode().setName(name);
        return node;
    }
    PulseEditorContext context(CalcNode& event, int32_t vehicleId = kCar, const char* name = "Car")
    {
        PulseEditorContext c;
        c.event = &event;
        c.events = &events();
        c.vehicleId = vehicleId;
        c.vehicleName = name;
        c.profilePath = environment.file("profile.ini");
        return c;
    }

    apptest::AppEnvironment environment{false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    CaseFile file;
};

// Runs the step on the next modal dialog other than the one given, once it shows.
inline void onNextModal(QWidget* besides, std::function<void(QDialog*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, besides, step] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal == besides)
            return;
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}

}  // namespace pulsetest
