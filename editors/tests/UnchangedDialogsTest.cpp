// Every dialog of the editors, opened on every vehicle of the shipped database as the program
// opens it and confirmed with OK as it shows: accepted, and the vehicle's bytes as they were.
//
// Each row of a table names a dialog, the places of a vehicle it is opened for (the vehicle, each
// wheel of its axles, each side of its body, each contact surface) and how its opener runs it:
// through a folder's layer where the program asks one (the wheel menu, the vehicle menu, the
// brake and tire dialogs), else as the dialog that opens it does (a sub-dialog on a copy, taken
// back after OK). A confirmer presses the OK of every dialog that shows, and the button a row
// names on the menus; a dialog that stays open after OK is a refusal, named in the failure.
//
// One table per editor (vehicleEditorDialogs, chassisEditorDialogs, ...), one test each. Adding the
// rows of another editor (the human editor's, say): link its dialog library in
// editors/CMakeLists.txt, install its layer in the fixture when its dialogs are reached through
// one, give the fixture a list of its objects (the shipped humans) beside `shipped` with a runner
// like confirmEveryRow over them, and add its table and its test.
#include "app/api/dialogs/BrakeDialogs.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "app/api/dialogs/TireDialogs.h"
#include "app/api/dialogs/VehicleEditorDialogs.h"
#include "app/api/tests/FakeShellServices.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "editors/brake/BrakeDesignerFrame.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/CABSDesignerDlg.h"
#include "editors/brake/dialogs/CABSSystemDlg.h"
#include "editors/brake/dialogs/C2DBrakeDesigner.h"
#include "editors/brake/dialogs/CBrakeDesignMaterialProperties.h"
#include "editors/brake/dialogs/CBrakeDesignerDlg.h"
#include "editors/brake/dialogs/CLiningFrictionProperties.h"
#include "editors/brake/dialogs/CVeStrokeFactorDlg.h"
#include "editors/chassis/SuspensionRules.h"
#include "editors/chassis/dialogs/CAntiPitchDlg.h"
#include "editors/chassis/dialogs/CCamberDlg.h"
#include "editors/chassis/dialogs/CDifferentialDataDlg.h"
#include "editors/chassis/dialogs/CESSDlg.h"
#include "editors/chassis/dialogs/CJounceReboundDlg.h"
#include "editors/chassis/dialogs/CRollSteerDlg.h"
#include "editors/chassis/dialogs/CSolidAxleDlgs.h"
#include "editors/chassis/dialogs/CSpindleAxisDlg.h"
#include "editors/chassis/dialogs/CSpringsShocksDlg.h"
#include "editors/chassis/dialogs/CTransmissionDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/tire/dialogs/CFyVsSlipAngleDlg.h"
#include "editors/tire/dialogs/CSlipVsRollOffDlg.h"
#include "editors/tire/dialogs/CTireFrictionDataDlg.h"
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "editors/vehicle/VehicleInfoRules.h"
#include "editors/vehicle/VehicleMenuRules.h"
#include "editors/vehicle/dialogs/CInterVehicleConnectionDlg3D.h"
#include "editors/vehicle/dialogs/CVeInfoDlg.h"
#include "editors/vehicle/dialogs/CVe3DStiffnessDlg.h"
#include "editors/vehicle/dialogs/CVeMaterialPropertiesDlg.h"
#include "editors/vehicle/dialogs/CVehCGDlg.h"
#include "editors/vehicle/dialogs/VehicleEditorLayer.h"
#include "foundation/CBinFile.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "foundation/tests/ShippedLanguage.h"
#include "foundation/widgets/ControlIds.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/records/VeFlag.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <Inventor/SoDB.h>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace unchangeddialogs {

// Where a row opens its dialog: a wheel (axle, side), a side of the body or a slot (index).
struct Place {
    int axle = -1;
    int side = -1;
    int index = -1;
};

// The fixture's services a row runs its opener with.
struct Openers {
    apitest::FakeShellServices& shell;
    ChassisLayer& chassis;
    TireLayer& tires;
    BrakeLayer& brakes;
    // The button the confirmer presses when a wheel or vehicle menu shows (0: none shows).
    int menuButton = 0;
    // The button it presses on the vehicle information dialog instead of its OK (0: OK).
    int infoButton = 0;

    template <typename Interface, typename... Parameters, typename... Arguments>
    bool ask(bool (Interface::*run)(QWidget*, Parameters...), Arguments&&... arguments)
    {
        return shell.registry.ask(run, static_cast<QWidget*>(nullptr), std::forward<Arguments>(arguments)...);
    }
};

struct DialogRow {
    const char* name;
    // The places of the vehicle the dialog is opened for.
    std::function<std::vector<Place>(const VehicleNode&)> places;
    // Runs the opener with the confirmer answering; false when it did not end with OK (a row
    // whose dialog does not apply to the place answers true without opening it).
    std::function<bool(Openers&, VehicleNode&, Place)> run;
    // The two-dimensional model's dialog (the view's threeDMode 0).
    bool twoDimensional = false;
};

int axlesOf(const VehicleNode& v)
{
    return std::clamp(static_cast<int>(v.info.NumAxles), 0, 3);
}

std::vector<Place> wholeVehicle(const VehicleNode&)
{
    return {Place()};
}

std::vector<Place> everyWheel(const VehicleNode& v)
{
    std::vector<Place> places;
    for (int a = 0; a < axlesOf(v); ++a)
        for (int s = 0; s < 2; ++s)
            places.push_back({a, s, -1});
    return places;
}

std::vector<Place> indices(int count)
{
    std::vector<Place> places;
    for (int i = 0; i < count; ++i)
        places.push_back({-1, -1, i});
    return places;
}

std::string wheelCode(Place p)
{
    return std::to_string(p.axle + 1) + (p.side == 1 ? "l" : "r");
}

// A dialog on a copy of a record, taken back after OK as its opener does.
template <typename Dialog, typename Record, typename Make, typename Take>
bool onCopy(Record& record, Make make, Take take)
{
    Record copy = record;
    std::unique_ptr<Dialog> dialog = make(copy);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    take(*dialog, copy);
    record = copy;
    return true;
}

// The menu button of a vehicle menu command.
int menuButtonOf(VehicleMenuCommand command)
{
    return vehicleMenuEntry(command).buttonId;
}

// A vehicle menu command as a click on the centre of gravity runs it; the menu closes after it.
// A vehicle the menu refuses the command (the handling figures of a trailer) has no place for it:
// the refusal is the menu's, not an OK's.
DialogRow vehicleMenuRow(const char* name, VehicleMenuCommand command)
{
    const auto places = [command](const VehicleNode& v) {
        return VehicleMenuRules::refusalKey(v, command).empty() ? wholeVehicle(v) : std::vector<Place>();
    };
    return {name, places, [command](Openers& o, VehicleNode&, Place) {
                o.menuButton = menuButtonOf(command);
                o.ask(&VehicleCGDialog::vehicleCG, std::string("cg_sprung"));
                return true;  // the menu ends as Cancel after its child; the child's OK is the confirmer's
            }};
}

// A button of the wheel menu of a click on the wheel.
DialogRow wheelMenuRow(const char* name, int button, bool twoDimensional = false)
{
    DialogRow row {name, everyWheel, [button](Openers& o, VehicleNode&, Place p) {
                       o.menuButton = button;
                       o.ask(&WheelDialog::wheel, wheelCode(p));
                       return true;  // the menu closes as Cancel after its child
                   }};
    row.twoDimensional = twoDimensional;
    return row;
}

const VeSuspensionData& suspensionOf(const VehicleNode& v, Place p)
{
    return v.wheels[p.axle][p.side].suspension;
}

// The type the suspension dialog shows for the wheel (the sub-dialogs follow it).
int shownTypeOf(const VehicleNode& v, Place p)
{
    return shownSuspensionType(suspensionOf(v, p).type, offeredSuspensionTypeCount(v, p.axle));
}

std::string wordChanged(const std::string& name, const void* a, const void* b, size_t size);

// The vehicle information dialog opened on the vehicle, its Wizard pressed and the wizard
// confirmed as it opens: the vehicle the wizard laid out, null when it did not end with OK.
std::unique_ptr<VehicleNode> wizardVehicleOf(Openers& o, VehicleNode& v)
{
    VeInfo working = v.info;
    VehicleInfoRequest request;
    request.info = &working;
    request.vehicle = &v;
    request.id = v.id();
    request.edit = true;
    o.infoButton = CVeInfoDlg::IDC_WIZARD;
    const bool ended = o.ask(&VehicleInfoDialog::vehicleInfo, request);
    o.infoButton = 0;
    if (!ended || !request.wizard)
        return nullptr;
    return std::move(request.wizardVehicle);
}

// Whether the vehicle information dialog offers the vehicle a wizard.
bool wizardOffered(const VehicleNode& v)
{
    const VeDescription& d = v.info.description;
    const auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    return wizardRuleHolds(d.Type, v.info.NumAxles, v.info.NumAxles, text(d.Make, sizeof d.Make),
                           text(d.Model, sizeof d.Model), text(d.Year, sizeof d.Year), false);
}

// A designer of the brake types that have one, opened as the assembly's "Edit ..." opens it:
// on a copy whose type is the designer's. It computes the brake's results; every value it was
// given comes back as it was.
bool designerKeepsItsInput(Openers& o, VehicleNode& v, Place p, int type)
{
    const DesignerTable* table = designerTableOf(type);
    if (!table)
        return true;
    VeBrakes given = v.wheels[p.axle][p.side].brake;
    given.currentType = type;
    CBrakeDesignerDlg designer(o.brakes.host(), *table, given, p.axle, p.side);
    if (designer.exec() != QDialog::Accepted)
        return false;
    VeBrakes back = designer.brakes();
    back.torque = given.torque;
    back.brakeFactor = given.brakeFactor;
    back.actuationFactor = given.actuationFactor;
    back.pressure = given.pressure;
    EXPECT_EQ(std::memcmp(&back, &given, sizeof given), 0)
        << brakeTypeKey(type) << " designer, wheel " << wheelCode(p) << wordChanged("brake", &given, &back, sizeof given);
    return true;
}

// The vehicle editor's dialogs.
const std::vector<DialogRow>& vehicleEditorDialogs()
{
    static const std::vector<DialogRow> rows = [] {
        std::vector<DialogRow> r;
        r.push_back({"vehicle information", wholeVehicle, [](Openers& o, VehicleNode& v, Place) {
                         VeInfo working = v.info;
                         VehicleInfoRequest request;
                         request.info = &working;
                         request.vehicle = &v;
                         request.id = v.id();
                         request.edit = true;
                         if (!o.ask(&VehicleInfoDialog::vehicleInfo, request))
                             return false;
                         EXPECT_FALSE(request.wizard);
                         v.info = working;
                         return true;
                     }});
        // The Wizard button of a template (a generic make, model and year), its wizard confirmed as
        // it opens; the vehicle it lays out is not taken (the fixture runs the tables on it).
        r.push_back({"vehicle wizard",
                     [](const VehicleNode& v) { return wizardOffered(v) ? wholeVehicle(v) : std::vector<Place>(); },
                     [](Openers& o, VehicleNode& v, Place) { return wizardVehicleOf(o, v) != nullptr; }});
        r.push_back({"extent about the centre of gravity", [](const VehicleNode&) { return indices(6); },
                     [](Openers& o, VehicleNode& v, Place p) {
                         const CgExtent sides[6] = {CgExtent::Front,     CgExtent::Back, CgExtent::LeftSide,
                                                    CgExtent::RightSide, CgExtent::Top,  CgExtent::Bottom};
                         CgExtent which = sides[p.index];
                         return o.ask(&CgExtentDialog::cgExtent, which, v);
                     }});
        r.push_back({"crush stiffness", [](const VehicleNode&) { return indices(6); },
                     [](Openers&, VehicleNode& v, Place p) {
                         return onCopy<CVe3DStiffnessDlg>(
                             v.crushStiffness[p.index],
                             [&v](VeCrushStiffness& c) { return std::make_unique<CVe3DStiffnessDlg>(c, v.getName()); },
                             [](CVe3DStiffnessDlg& d, VeCrushStiffness& c) { c = d.stiffness(); });
                     }});
        r.push_back(vehicleMenuRow("inertia", VehicleMenuCommand::Inertias));
        r.push_back(vehicleMenuRow("move of the centre of gravity", VehicleMenuCommand::MoveCG));
        r.push_back(vehicleMenuRow("handling figures", VehicleMenuCommand::Handling));
        r.push_back(vehicleMenuRow("contact surfaces", VehicleMenuCommand::ContactSurfaces));
        r.push_back({"contact material",
                     [](const VehicleNode& v) {
                         return indices(std::clamp<int>(v.contactSurfaces.count, 0, VeContactSurfaces::kCapacity));
                     },
                     [](Openers&, VehicleNode& v, Place p) {
                         VeContactSurface& surface = v.contactSurfaces.surfaces[p.index];
                         return onCopy<CVeMaterialPropertiesDlg>(
                             surface.material,
                             [&surface](MaterialProperties& m) {
                                 return std::make_unique<CVeMaterialPropertiesDlg>(m, surface.name);
                             },
                             [](CVeMaterialPropertiesDlg& d, MaterialProperties& m) { m = d.material(); });
                     }});
        r.push_back(vehicleMenuRow("connections", VehicleMenuCommand::Connections));
        r.push_back({"connection properties", wholeVehicle, [](Openers&, VehicleNode& v, Place) {
                         VeConnection copy = v.connection;
                         VehConnectionPropertiesDlg dialog(copy, v.getName());
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         v.connection = copy;
                         return true;
                     }});
        r.push_back(vehicleMenuRow("lights", VehicleMenuCommand::Lights));
        r.push_back(vehicleMenuRow("aerodynamic drag", VehicleMenuCommand::Drag));
        r.push_back(vehicleMenuRow("body torsion", VehicleMenuCommand::BodyTorsion));
        r.push_back(vehicleMenuRow("airbags", VehicleMenuCommand::Airbags));
        r.push_back(vehicleMenuRow("belt restraints", VehicleMenuCommand::Belts));

        return r;
    }();
    return rows;
}

// The chassis editors' dialogs: the wheel menu's, then what the suspension and the drivetrain open.
const std::vector<DialogRow>& chassisEditorDialogs()
{
    static const std::vector<DialogRow> rows = [] {
        std::vector<DialogRow> r;
        r.push_back(wheelMenuRow("wheel location", CWheelDlg::IDC_LOCATION));
        r.push_back(wheelMenuRow("suspension", CWheelDlg::IDC_SUSPENSION));
        r.push_back(wheelMenuRow("two-dimensional suspension", CWheelDlg::IDC_SUSPENSION, true));
        r.push_back({"springs and shocks", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeSuspensionData& s = v.wheels[p.axle][p.side].suspension;
                         const int type = shownTypeOf(v, p);
                         return onCopy<CSpringsShocksDlg>(
                             s.springs,
                             [p, type](VeSpringsShocks& c) {
                                 return std::make_unique<CSpringsShocksDlg>(c, p.axle, p.side, type);
                             },
                             [](CSpringsShocksDlg& d, VeSpringsShocks& c) { c = d.record(); });
                     }});
        r.push_back({"solid-axle inertias", everyWheel, [](Openers& o, VehicleNode& v, Place p) {
                         if (shownTypeOf(v, p) == kIndependent)
                             return true;
                         const float g = o.shell.gravity();
                         return onCopy<CInertiasDlg>(
                             v.wheels[p.axle][p.side].suspension.inertias,
                             [p, g](VeInertias& c) { return std::make_unique<CInertiasDlg>(c, p.axle, g); },
                             [](CInertiasDlg& d, VeInertias& c) { c = d.record(); });
                     }});
        r.push_back({"jounce and rebound stops", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         return onCopy<CJounceReboundDlg>(
                             v.wheels[p.axle][p.side].suspension.jounceRebound,
                             [p](VeJounceRebound& c) { return std::make_unique<CJounceReboundDlg>(c, p.axle, p.side); },
                             [](CJounceReboundDlg& d, VeJounceRebound& c) { c = d.record(); });
                     }});
        r.push_back({"spindle axis", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         if (!veFlagSet(v.steering.axles[p.axle].isSteerable))
                             return true;
                         VeSuspensionData& s = v.wheels[p.axle][p.side].suspension;
                         CSpindleAxisDlg dialog(v, s, p.axle, p.side);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         s.spindle = dialog.record();
                         return true;
                     }});
        r.push_back({"camber", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeCamber& camber = v.wheels[p.axle][p.side].suspension.camber;
                         if (shownTypeOf(v, p) != kIndependent)
                             return onCopy<CSmallCamberDlg>(
                                 camber.solidCamber,
                                 [p](float& c) { return std::make_unique<CSmallCamberDlg>(c, p.axle, p.side); },
                                 [](CSmallCamberDlg& d, float& c) { c = d.value(); });
                         return onCopy<CCamberDlg>(
                             camber, [p](VeCamber& c) { return std::make_unique<CCamberDlg>(c, p.axle, p.side); },
                             [](CCamberDlg& d, VeCamber& c) { c = d.record(); });
                     }});
        r.push_back({"anti-pitch", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         if (shownTypeOf(v, p) != kIndependent)
                             return true;
                         return onCopy<CAntiPitchDlg>(
                             v.wheels[p.axle][p.side].suspension.antiPitch,
                             [p](VeAntiPitch& c) { return std::make_unique<CAntiPitchDlg>(c, p.axle, p.side); },
                             [](CAntiPitchDlg& d, VeAntiPitch& c) { c = d.record(); });
                     }});
        r.push_back({"roll steer", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeRollSteer& steer = v.wheels[p.axle][p.side].suspension.rollSteer;
                         if (shownTypeOf(v, p) != kIndependent)
                             return onCopy<CSmallRollSteerDlg>(
                                 steer.solidCoefficient,
                                 [p](float& c) { return std::make_unique<CSmallRollSteerDlg>(c, p.axle); },
                                 [](CSmallRollSteerDlg& d, float& c) { c = d.value(); });
                         return onCopy<CRollSteerDlg>(
                             steer, [p](VeRollSteer& c) { return std::make_unique<CRollSteerDlg>(c, p.axle, p.side); },
                             [](CRollSteerDlg& d, VeRollSteer& c) { c = d.record(); });
                     }});
        r.push_back({"drivetrain", wholeVehicle, [](Openers& o, VehicleNode& v, Place) {
                         return o.ask(&DrivetrainDialog::drivetrain, v.drivetrain);
                     }});
        r.push_back({"transmission", wholeVehicle, [](Openers&, VehicleNode& v, Place) {
                         return onCopy<CTransmissionDlg>(
                             v.drivetrain.transmission,
                             [&v](VeTransmissionData& c) { return std::make_unique<CTransmissionDlg>(c, v.getName()); },
                             [](CTransmissionDlg& d, VeTransmissionData& c) { c = d.record(); });
                     }});
        r.push_back({"differential", wholeVehicle, [](Openers&, VehicleNode& v, Place) {
                         return onCopy<CDifferentialDataDlg>(
                             v.drivetrain.differential,
                             [&v](VeDifferentialData& c) {
                                 return std::make_unique<CDifferentialDataDlg>(c, v.getName());
                             },
                             [](CDifferentialDataDlg& d, VeDifferentialData& c) { c = d.record(); });
                     }});
        r.push_back({"stability systems", wholeVehicle, [](Openers&, VehicleNode& v, Place) {
                         return onCopy<CESSDlg>(
                             v.drivetrain.ess, [&v](VeESS& c) { return std::make_unique<CESSDlg>(c, v.getName()); },
                             [](CESSDlg& d, VeESS& c) { c = d.record(); });
                     }});
        r.push_back({"steering system", wholeVehicle, [](Openers& o, VehicleNode& v, Place) {
                         return o.ask(&SteeringSystemDialog::steeringSystem, v.steering);
                     }});
        DialogRow steering2D {"two-dimensional steering", wholeVehicle, [](Openers& o, VehicleNode& v, Place) {
                                  return o.ask(&SteeringSystemDialog::steeringSystem, v.steering);
                              }};
        steering2D.twoDimensional = true;
        r.push_back(steering2D);
        DialogRow sides2D {"two-dimensional centre of gravity and crush stiffness",
                           [](const VehicleNode&) { return indices(4); },
                           [](Openers& o, VehicleNode& v, Place p) {
                               const CgExtent sides[4] = {CgExtent::Front, CgExtent::Back, CgExtent::RightSide,
                                                          CgExtent::LeftSide};
                               CgExtent which = sides[p.index];
                               return o.ask(&CgExtentDialog::cgExtent, which, v);
                           }};
        sides2D.twoDimensional = true;
        r.push_back(sides2D);

        return r;
    }();
    return rows;
}

// The tire editors' dialogs: the wheel menu's "Tire...", then the tables of the tire.
const std::vector<DialogRow>& tireEditorDialogs()
{
    static const std::vector<DialogRow> rows = [] {
        std::vector<DialogRow> r;
        r.push_back(wheelMenuRow("tire selection", CWheelDlg::IDC_TIRE));
        r.push_back(wheelMenuRow("two-dimensional tire page", CWheelDlg::IDC_TIRE, true));
        r.push_back({"tire physical data", everyWheel, [](Openers& o, VehicleNode& v, Place p) {
                         VeTireInfo& tire = v.wheels[p.axle][p.side].tire;
                         CTirePhysicalDataDlg dialog(tire, o.shell.gravity());
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         tire.physical = dialog.record();
                         return true;
                     }});
        r.push_back({"tire friction", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeTireInfo& tire = v.wheels[p.axle][p.side].tire;
                         CTireFrictionDataDlg dialog(tire, true);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         tire.friction = dialog.record();
                         return true;
                     }});
        r.push_back({"lateral force against slip angle", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeTireInfo& tire = v.wheels[p.axle][p.side].tire;
                         CFyVsSlipAngleDlg dialog(tire, true);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         tire.fyVsSlip = dialog.record();
                         return true;
                     }});
        r.push_back({"lateral force against inclination angle", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeTireInfo& tire = v.wheels[p.axle][p.side].tire;
                         CFyVsCamberAngleDlg dialog(tire, true);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         tire.fyVsCamber = dialog.record();
                         return true;
                     }});
        r.push_back({"slip against roll-off", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeTireInfo& tire = v.wheels[p.axle][p.side].tire;
                         for (bool threeD : {true, false}) {
                             CSlipVsRollOffDlg dialog(tire.rollOff, tire, threeD);
                             if (dialog.exec() != QDialog::Accepted)
                                 return false;
                             tire.rollOff = dialog.record();
                         }
                         return true;
                     }});

        return r;
    }();
    return rows;
}

// The brake editors' dialogs: the view's brake of a wheel, then what the assembly opens, and the
// vehicle's brake system.
const std::vector<DialogRow>& brakeEditorDialogs()
{
    static const std::vector<DialogRow> rows = [] {
        std::vector<DialogRow> r;
        r.push_back({"brake assembly", everyWheel, [](Openers& o, VehicleNode& v, Place p) {
                         VeBrakes copy = v.wheels[p.axle][p.side].brake;
                         if (!o.ask(&BrakeAssemblyDialog::brakeAssembly, copy, v, p.axle, p.side))
                             return false;
                         v.wheels[p.axle][p.side].brake = copy;
                         return true;
                     }});
        DialogRow brake2D {"two-dimensional brake assembly", everyWheel, [](Openers& o, VehicleNode& v, Place p) {
                               VeBrakes copy = v.wheels[p.axle][p.side].brake;
                               if (!o.ask(&BrakeAssembly2DDialog::brakeAssembly2D, copy, v, p.axle, p.side))
                                   return false;
                               v.wheels[p.axle][p.side].brake = copy;
                               return true;
                           }};
        brake2D.twoDimensional = true;
        r.push_back(brake2D);
        r.push_back({"two-dimensional brake designer", everyWheel, [](Openers& o, VehicleNode& v, Place p) {
                         const int32_t type = v.info.description.Type;
                         if (type < 4 || type > 6)
                             return true;  // trucks, trailers and dollies only
                         VeBrakes& brake = v.wheels[p.axle][p.side].brake;
                         C2DBrakeDesigner designer(o.brakes.host(), brake, kBrakeSCam);
                         if (designer.exec() != QDialog::Accepted)
                             return false;
                         VeBrakes back = designer.brakes();
                         if (brake.currentType != kBrakeSCam) {
                             // An S-cam wheel's results follow its geometry; others keep theirs.
                             EXPECT_EQ(std::memcmp(&back, &brake, sizeof brake), 0) << wheelCode(p);
                         }
                         return true;
                     }});
        for (int type = kBrakeDisc; type <= kBrakeAirDisc; ++type)
            r.push_back({brakeTypeKey(type), everyWheel, [type](Openers& o, VehicleNode& v, Place p) {
                             return designerKeepsItsInput(o, v, p, type);
                         }});
        r.push_back({"brake materials", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeBrakes& brake = v.wheels[p.axle][p.side].brake;
                         CBrakeDesignMaterialProperties dialog(brake, brakeTypeKey(brake.currentType));
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         brake = dialog.brakes();
                         return true;
                     }});
        r.push_back({"lining friction", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeBrakes& brake = v.wheels[p.axle][p.side].brake;
                         CLiningFrictionProperties dialog(brake, brakeTypeKey(brake.currentType));
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         brake = dialog.brakes();
                         return true;
                     }});
        r.push_back({"stroke factor", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeBrakes& brake = v.wheels[p.axle][p.side].brake;
                         CVeStrokeFactorDlg dialog(brake, p.axle, p.side);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         brake = dialog.brakes();
                         return true;
                     }});
        r.push_back({"wheel anti-lock", everyWheel, [](Openers&, VehicleNode& v, Place p) {
                         VeBrakes copy = v.wheels[p.axle][p.side].brake;
                         CABSDesignerDlg dialog(copy, v, p.axle, p.side);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         v.wheels[p.axle][p.side].brake = copy;
                         return true;
                     }});
        r.push_back({"brake system", wholeVehicle, [](Openers& o, VehicleNode& v, Place) {
                         VeBrakeSystem copy = v.brakeSystem;
                         if (!o.ask(&BrakeSystemPressureDialog::brakeSystemPressure, copy))
                             return false;
                         v.brakeSystem = copy;
                         return true;
                     }});
        r.push_back({"anti-lock system", wholeVehicle, [](Openers&, VehicleNode& v, Place) {
                         VeBrakeSystem copy = v.brakeSystem;
                         CABSSystemDlg dialog(copy, v);
                         if (dialog.exec() != QDialog::Accepted)
                             return false;
                         v.brakeSystem = copy;
                         return true;
                     }});
        return r;
    }();
    return rows;
}

// Presses OK of every dialog that shows (on a menu the button the row names); a dialog still
// open after it is a refusal: named, with the messages it gave, and closed as Cancel.
class Confirmer : public QObject {
public:
    explicit Confirmer(Openers& openers, MessageRecorder& messages) : openers_(openers), messages_(messages)
    {
        qApp->installEventFilter(this);
    }
    ~Confirmer() override { qApp->removeEventFilter(this); }

    std::vector<std::string> confirmed, refused;
    // The dialog each message came from, by its place in the recorder (a message of a dialog
    // opened from another's OK is its own dialog's).
    std::map<size_t, std::string> messageDialogs;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                QPointer<QDialog> shown(dialog);
                QMetaObject::invokeMethod(this, [this, shown] { confirm(shown); }, Qt::QueuedConnection);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    void confirm(QPointer<QDialog> dialog)
    {
        if (!dialog || !dialog->isVisible())
            return;
        const std::string name = dialog->metaObject()->className();
        const bool menu = qobject_cast<CWheelDlg*>(dialog) || qobject_cast<CVehCGDlg*>(dialog);
        int id = menu ? openers_.menuButton : kIdOk;
        if (openers_.infoButton && qobject_cast<CVeInfoDlg*>(dialog))
            id = openers_.infoButton;
        auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
        if (!button)
            button = dialog->findChild<QAbstractButton*>(QString::number(kIdCancel));  // a dialog that only shows
        const size_t before = messages_.shown().size();
        // An OK that is off (the contact surfaces of a vehicle that has none): nothing to
        // confirm, the dialog closes with Cancel.
        if (button && !button->isEnabled() && id == kIdOk) {
            dialog->reject();
            confirmed.push_back(name + " (OK off)");
            return;
        }
        if (button && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        for (size_t i = before; i < messages_.shown().size(); ++i)
            messageDialogs.emplace(i, name);
        if (dialog && dialog->isVisible()) {
            std::string said;
            for (size_t i = before; i < messages_.shown().size(); ++i)
                said += "\n  " + messages_.shown()[i].text;
            refused.push_back(name + (button ? "" : " (no button)") + said);
            dialog->reject();
            return;
        }
        confirmed.push_back(name);
    }

    Openers& openers_;
    MessageRecorder& messages_;
};

// A warning (a value outside its usual range) or an error.
bool warnsOrRefuses(const MessageRecorder::Shown& shown)
{
    const auto begins = [&shown](const char* word) { return shown.text.compare(0, std::strlen(word), word) == 0; };
    return shown.icon == MsgIcon::Warning || shown.icon == MsgIcon::Error || begins("Warning") || begins("Error");
}

// A message's text on one line, as a failure names it.
std::string oneLine(std::string text)
{
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        const size_t end = text.find_first_not_of('\n', at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, " ");
    }
    return text;
}

std::vector<char> vehicleBytes(VehicleNode& vehicle)
{
    CBinFile file;
    file.openMemory();
    vehicle.ReadWrite(file, false, 0, true);
    return file.takeMemory();
}

void restoreVehicle(VehicleNode& vehicle, const std::vector<char>& bytes)
{
    CBinFile file;
    file.openMemory(bytes);
    vehicle.ReadWrite(file, true, 0, true);
}

// The records of two vehicles that differ, each with its first word that does (as a float),
// as the failure names them.
std::string wordChanged(const std::string& name, const void* a, const void* b, size_t size)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < size; ++i) {
        if (x[i] == y[i])
            continue;
        const size_t word = i / 4 * 4;
        float before = 0, after = 0;
        if (word + 4 <= size) {
            std::memcpy(&before, x + word, 4);
            std::memcpy(&after, y + word, 4);
        }
        return "\n  " + name + " at byte " + std::to_string(i) + ": " + std::to_string(before) + " -> " +
               std::to_string(after);
    }
    return std::string();
}

std::string recordsChanged(const VehicleNode& was, const VehicleNode& is)
{
    std::string changed;
    const auto compare = [&changed](const std::string& name, const void* a, const void* b, size_t size) {
        changed += wordChanged(name, a, b, size);
    };
#define UNCHANGED_RECORD(member) compare(#member, &was.member, &is.member, sizeof was.member)
    UNCHANGED_RECORD(info);
    UNCHANGED_RECORD(geometry);
    UNCHANGED_RECORD(changeCG);
    UNCHANGED_RECORD(initialTotalCG);
    UNCHANGED_RECORD(cgToFront);
    UNCHANGED_RECORD(cgToRear);
    UNCHANGED_RECORD(cgToRightSide);
    UNCHANGED_RECORD(cgToLeftSide);
    UNCHANGED_RECORD(cgToTop);
    UNCHANGED_RECORD(cgToBottom);
    UNCHANGED_RECORD(crushStiffness);
    UNCHANGED_RECORD(inertialData);
    UNCHANGED_RECORD(torsion);
    UNCHANGED_RECORD(contactSurfaces);
    UNCHANGED_RECORD(belts);
    UNCHANGED_RECORD(airbags);
    UNCHANGED_RECORD(connection);
    UNCHANGED_RECORD(drag);
    UNCHANGED_RECORD(drivetrain);
    UNCHANGED_RECORD(brakeSystem);
    UNCHANGED_RECORD(steering);
    UNCHANGED_RECORD(cdcZone);
    UNCHANGED_RECORD(cdcExtent);
    UNCHANGED_RECORD(handling);
#undef UNCHANGED_RECORD
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            const std::string wheel = "wheel " + std::to_string(a) + std::to_string(s) + " ";
            const VeWheelInfo& x = was.wheels[a][s];
            const VeWheelInfo& y = is.wheels[a][s];
            compare(wheel + "location", &x.location, &y.location, sizeof x.location);
            compare(wheel + "suspension", &x.suspension, &y.suspension, sizeof x.suspension);
            compare(wheel + "tires", &x.numTires, &y.numTires, sizeof x.numTires + sizeof x.tireSpacing);
            compare(wheel + "tire", &x.tire, &y.tire, sizeof x.tire);
            compare(wheel + "brake", &x.brake, &y.brake, sizeof x.brake);
            compare(wheel + "image", x.wheelImage, y.wheelImage, sizeof x.wheelImage);
        }
    return changed.empty() ? "\n  (the lights or the geometry file)" : changed;
}

class UnchangedDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        env.set("HOME", home.path());
        env.set("XDG_CONFIG_HOME", home.path() + "/.config");
        // The user's databases of a folder of the test's own: nothing is written beside the
        // shipped one.
        folderPath(DP_DB);
        folderPath(DP_VEHICLESIMAGES);
        for (bool perUser : {false, true}) {
            thePathMgr().setPath(DP_DB, database.path() + "/", perUser);
            thePathMgr().setPath(DP_VEHICLESIMAGES,
                                 std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Vehicles/", perUser);
        }
        // The scene kit reads the bodies, whose lights the lights dialog shows.
        setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
        SoDB::init();
        const std::string shippedFile = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
        ASSERT_TRUE(shippedCase.load(shippedFile, true)) << messages.lastText();
        shipped = shippedCase.sectionAs<VehicleManager>(CaseSection::Vehicles);
        ASSERT_NE(shipped, nullptr);
        ASSERT_GT(shipped->count(), 0);
        ASSERT_TRUE(createDatabaseCatalog(0, shippedFile));
        shell.vehicles = &vehicles;
        shell.events = &events;
        shell.caseGravity = 386.4f;
        shell.registry.add(std::make_unique<VehicleEditorLayer>(shell));
        chassis = static_cast<ChassisLayer*>(shell.registry.add(std::make_unique<ChassisLayer>(shell)));
        tires = static_cast<TireLayer*>(shell.registry.add(std::make_unique<TireLayer>(shell)));
        brakes = static_cast<BrakeLayer*>(shell.registry.add(std::make_unique<BrakeLayer>(shell)));
    }
    void TearDown() override
    {
        shell.registry.clear();
        if (VdbCatalog* catalog = theVdbCatalog())
            catalog->clear();
        thePathMgr().init(PathMgr::ModeClassic);
    }

    void confirmEveryRow(const std::vector<DialogRow>& table);
    // A vehicle the tables run on and how the failures name it.
    struct Subject {
        std::string name;
        std::unique_ptr<VehicleNode> vehicle;
    };
    // The shipped vehicles, then what each template's wizard lays out when it is confirmed as it
    // opens.
    std::vector<Subject> subjects();

    // A copy of the vehicle as the case's current one, used by an event, its lights found in
    // its body as the program finds them.
    VehicleNode* caseVehicleOf(const VehicleNode& source)
    {
        vehicles.deleteAll();
        auto copy = std::make_unique<VehicleNode>(false);
        copy->copyData(source);
        copy->setName(source.getName().c_str());
        copy->scanLights();
        // Every shipped body has lamps: a vehicle that names one and shows none was not read.
        EXPECT_TRUE(copy->vehicleGeometryFileName().empty() || copy->lights.count() > 0) << source.getName();
        VehicleNode* vehicle = copy.get();
        vehicles.setCurrentId(vehicles.addNode(std::move(copy)));
        if (events.count() == 0) {
            auto* event = new CalcNode(&events);
            std::strcpy(event->eventName, "Crossing");
            events.addEvent(event);
        }
        CalcNode* event = events.eventAt(0);
        event->info.numVehicles = 1;
        event->info.vehicleIds[0] = vehicle->id();
        return vehicle;
    }

    TempDir home;
    TempDir database;
    EnvGuard env;
    testsupport::ShippedLanguage language;
    ScopedGravity gravity {386.4f};
    MessageRecorder messages;
    CaseFile shippedCase {true};
    VehicleManager* shipped = nullptr;
    VehicleManager vehicles;
    CalcManager events;
    apitest::FakeShellServices shell;
    ChassisLayer* chassis = nullptr;
    TireLayer* tires = nullptr;
    BrakeLayer* brakes = nullptr;
};

}  // namespace unchangeddialogs

using namespace unchangeddialogs;

std::vector<UnchangedDialogsTest::Subject> unchangeddialogs::UnchangedDialogsTest::subjects()
{
    std::vector<Subject> made;
    for (int32_t i = 0; i < shipped->count(); ++i) {
        auto copy = std::make_unique<VehicleNode>(false);
        copy->copyData(*shipped->vehicleAt(i));
        copy->setName(shipped->vehicleAt(i)->getName().c_str());
        made.push_back({copy->getName(), std::move(copy)});
    }
    // The wizards' own messages are the "vehicle wizard" row's to check.
    Openers openers {shell, *chassis, *tires, *brakes};
    for (int32_t i = 0; i < shipped->count(); ++i) {
        VehicleNode* vehicle = caseVehicleOf(*shipped->vehicleAt(i));
        if (!wizardOffered(*vehicle))
            continue;
        Confirmer confirmer(openers, messages);
        std::unique_ptr<VehicleNode> laidOut = wizardVehicleOf(openers, *vehicle);
        QApplication::processEvents();
        messages.clear();
        if (!laidOut) {
            ADD_FAILURE() << vehicle->getName() << ": its wizard did not end with OK";
            continue;
        }
        made.push_back({vehicle->getName() + " as its wizard lays it out", std::move(laidOut)});
    }
    return made;
}

// Every row of the table on every vehicle, each place in turn on the vehicle as it was: each
// ends with OK, leaves the vehicle's bytes as they were and shows no warning and no error (a
// message named with the dialog that showed it; one of no dialog came as the row opened it).
void unchangeddialogs::UnchangedDialogsTest::confirmEveryRow(const std::vector<DialogRow>& table)
{
    Openers openers {shell, *chassis, *tires, *brakes};
    int opened = 0;
    for (const Subject& subject : subjects()) {
        VehicleNode* vehicle = caseVehicleOf(*subject.vehicle);
        const std::string& vehicleName = subject.name;
        const std::vector<char> original = vehicleBytes(*vehicle);
        auto pristine = std::make_unique<VehicleNode>(false);
        restoreVehicle(*pristine, original);
        for (const DialogRow& row : table) {
            shell.threeD = row.twoDimensional ? 0 : 1;
            for (const Place& place : row.places(*vehicle)) {
                const std::string where = vehicleName + ", " + row.name +
                                          (place.axle >= 0 ? " of wheel " + wheelCode(place) : std::string()) +
                                          (place.index >= 0 ? " " + std::to_string(place.index) : std::string());
                messages.clear();
                Confirmer confirmer(openers, messages);
                openers.menuButton = 0;
                const bool ended = row.run(openers, *vehicle, place);
                QApplication::processEvents();
                opened += static_cast<int>(confirmer.confirmed.size());
                for (const std::string& refusal : confirmer.refused)
                    ADD_FAILURE() << where << ": " << refusal;
                EXPECT_TRUE(ended || !confirmer.refused.empty()) << where << ": did not end with OK";
                std::vector<char> after = vehicleBytes(*vehicle);
                // The shipped roll couple shares form a valid distribution: an OK that shares
                // them out again (and says so) found shipped data unsound.
                const std::string sharedText = languageText("WrVehSuspLatLoadXferShared");
                for (size_t m = 0; m < messages.shown().size(); ++m) {
                    const MessageRecorder::Shown& shown = messages.shown()[m];
                    const auto from = confirmer.messageDialogs.find(m);
                    const std::string said = where + " [" +
                                             (from == confirmer.messageDialogs.end() ? "opening" : from->second) +
                                             "]: " + oneLine(shown.text);
                    if (shown.text.compare(0, 40, sharedText, 0, 40) == 0)
                        ADD_FAILURE() << where << ": the shipped roll couple shares were shared out again";
                    else if (warnsOrRefuses(shown))
                        ADD_FAILURE() << said;
                    else
                        std::cout << "message shown: " << said << "\n";
                }
                if (after != original) {
                    ADD_FAILURE() << where << ": the vehicle changed" << recordsChanged(*pristine, *vehicle);
                    restoreVehicle(*vehicle, original);
                }
            }
        }
    }
    EXPECT_GT(opened, 0);
    std::cout << opened << " dialogs confirmed\n";
}

TEST_F(UnchangedDialogsTest, VehicleEditorDialogsConfirmedUnchangedKeepTheCase)
{
    confirmEveryRow(vehicleEditorDialogs());
}

TEST_F(UnchangedDialogsTest, ChassisEditorDialogsConfirmedUnchangedKeepTheCase)
{
    confirmEveryRow(chassisEditorDialogs());
}

TEST_F(UnchangedDialogsTest, TireEditorDialogsConfirmedUnchangedKeepTheCase)
{
    confirmEveryRow(tireEditorDialogs());
}

TEST_F(UnchangedDialogsTest, BrakeEditorDialogsConfirmedUnchangedKeepTheCase)
{
    confirmEveryRow(brakeEditorDialogs());
}
