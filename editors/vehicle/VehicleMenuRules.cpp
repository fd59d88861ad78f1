/*
 * Runs the commands of the vehicle menu through the host interface. For a child dialog, run looks
 * the command up in a table, refuses or runs it, and after an OK marks the case and the affected
 * events before the follow-up the table names. The geometry commands bypass that table: they
 * change the vehicle's stored file name, have the host load or export the body, and do their own
 * marking under one shared reason.
 */
#include "editors/vehicle/VehicleMenuRules.h"

#include "model/VehicleNode.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using C = VehicleMenuCommand;
using F = MenuFollowUp;

// The order of the rows is the menu order. A row with a null reason key gets no marks from run
// even after an OK, and its follow-up would not run either, so a new row that needs a follow-up
// also needs a reason.
const std::vector<VehicleMenuEntry> kEntries = {
    {C::Inertias, 2509, "Inertias...", "VehicleInertiaButn", "Vehicle - Inertial Data Dialog", "DirtyVehicleInertia",
     F::None},
    {C::MoveCG, 2510, "Move CG...", "VehicleMoveCGButn", "Vehicle - MoveCG Dialog", "DirtyVehicleMoveCG",
     F::MeshChanged},
    {C::Color, 1049, "Color...", "VehicleColorButn", nullptr, nullptr, F::None},
    {C::GeometryFile, 1452, "Geometry File...", "VehicleImageFileButn", nullptr, nullptr, F::None},
    {C::ContactSurfaces, 1453, "Contact Surfaces...", "VehicleContactButn", "Vehicle - Contact Surfaces Dialog",
     "DirtyContactSurface", F::RebuildKit},
    {C::Belts, 1454, "Belt Restraints...", "VehicleBeltRestrButn", "Vehicle - Belt Restraints Dialog",
     "DirtyRestraints", F::BeltAnchors},
    {C::Airbags, 1551, "Airbag Restraints...", "VehicleAirbagRestrButn", "Vehicle - AirBag Restraints Dialog",
     "DirtyAirbag", F::AirbagIcons},
    {C::Connections, 1075, "Connections...", "VehicleConnectionsButn", "Inter Vehicle Connections Dialog",
     "DirtyIntervehicleConnections", F::RebuildKitWithGeometry},
    {C::Drag, 2507, "Aerodynamic Drag...", "VehicleDragButn", "Vehicle - AeroDynamic Drag Dialog",
     "DirtyAerodynamicDrag", F::None},
    {C::BodyTorsion, 2508, "Body Torsion...", "VehicleTorsionStiffButn", "Body Torsion Dialog",
     "DirtyVehicleBodyTorsion", F::None},
    {C::Handling, 4191, "Handling...", "VehicleHandlingButn", "Handling Properties Dialog", nullptr, F::None},
    {C::Lights, 3, "Lights...", "VehicleLightsButn", "Vehicle Lights Dialog", "DirtyVehicleLights", F::None},
};

constexpr const char* kGeometryReason = "DirtyVehicleGeometry";

// The four-iterator form of std::equal also compares lengths, so a file that is only the beginning
// of the other counts as different.
bool sameBytes(const std::string& a, const std::string& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

}  // namespace

const std::vector<VehicleMenuEntry>& vehicleMenuEntries()
{
    return kEntries;
}

const VehicleMenuEntry& vehicleMenuEntry(VehicleMenuCommand command)
{
    for (const VehicleMenuEntry& entry : kEntries)
        if (entry.command == command)
            return entry;
    // A command without a row falls back to the first row, so every new command needs its own
    // entry in the table.
    return kEntries.front();
}

std::string geometryFileName(const std::string& path)
{
    // Either separator counts, whichever comes last: "bodies\old/van.dat" gives "van.dat". A path
    // ending in a separator gives an empty name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

VehicleMenuRules::VehicleMenuRules(VehicleNode& vehicle, VehicleMenuHost& host) : vehicle_(vehicle), host_(host) {}

std::string VehicleMenuRules::refusalKey(const VehicleNode& vehicle, VehicleMenuCommand command)
{
    if (command == C::Lights && vehicle.lights.count() < 1)
        return "ErNoVehLights";
    // Both conditions must hold for handling: a one-axle trailer is refused whatever its driver
    // setting, and so is a two-axle vehicle whose DriverSide is 0.
    if (command == C::Handling && (vehicle.info.NumAxles < 2 || vehicle.info.DriverSide == 0))
        return "ErVehHandling";
    return std::string();
}

VehicleMenuRules::Outcome VehicleMenuRules::run(VehicleMenuCommand command)
{
    // Refused before the host is called at all, so the status text and the case stay untouched;
    // the caller gets the message by asking refusalKey again.
    if (!refusalKey(vehicle_, command).empty())
        return Outcome::Refused;
    const VehicleMenuEntry& entry = vehicleMenuEntry(command);
    if (entry.statusText)
        host_.setStatusText(entry.statusText);
    const bool accepted = host_.runChild(command);
    // A cancelled child leaves no marks. The marks come before the follow-up, which then works on
    // what the child has written into the vehicle.
    if (accepted && entry.reasonKey) {
        host_.setCaseModified();
        host_.markEventsUsingObject(vehicle_.id(), entry.reasonKey);
        switch (entry.followUp) {
        case F::None:
            break;
        case F::MeshChanged:
            host_.markMeshDirty(vehicle_.id());
            break;
        case F::RebuildKit:
            host_.rebuildKit(false);
            break;
        case F::RebuildKitWithGeometry:
            host_.rebuildKit(true);
            break;
        case F::BeltAnchors:
            host_.buildBeltAnchors();
            break;
        case F::AirbagIcons:
            host_.buildAirbagIcons();
            break;
        }
    }
    // Reached after OK and Cancel alike, so the child's status text does not outlive it.
    host_.setStatusText(std::string());
    return accepted ? Outcome::Accepted : Outcome::Cancelled;
}

void VehicleMenuRules::markGeometryChanged()
{
    host_.setCaseModified();
    host_.markEventsUsingObject(vehicle_.id(), kGeometryReason);
}

void VehicleMenuRules::newGeometry()
{
    vehicle_.info.description.ImageFilename[0] = '\0';
    // An empty name tells the host to remove the body.
    host_.loadGeometry(std::string(), true);
    markGeometryChanged();
    host_.markMeshDirty(vehicle_.id());
    host_.redraw();
}

VehicleMenuRules::OpenResult VehicleMenuRules::openGeometry(const std::string& path, const std::string& imagesFolder)
{
    const std::string name = geometryFileName(path);
    // Checked before any file or vehicle data is touched: 30 characters pass, 31 are refused.
    if (name.size() > kLongestGeometryName)
        return OpenResult::NameTooLong;
    // The vehicle keeps only the name: the file has to be in the vehicle images folder, where
    // every later reload of the body looks for it.
    const std::string inFolder = imagesFolder + name;
    // The comparison is by text only, so the same file spelled differently enters this branch. It
    // then has equal bytes, so no question is asked, and it is read completely before being
    // written over itself.
    if (path != inFolder) {
        if (platform::fileExists(inFolder) && !sameBytes(path, inFolder) && !host_.confirmReplaceGeometry(name))
            return OpenResult::Kept;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterators read the stream's buffer directly and do not set its flags, so this test
        // catches a file that could not be opened.
        if (!in.good() && !in.eof())
            return OpenResult::CopyFailed;
        platform::makeDirectories(imagesFolder);
        if (!platform::writeFileAtomically(inFolder, bytes.data(), bytes.size()))
            return OpenResult::CopyFailed;
    }
    // Placed after the copy, so that a refusal or a failed copy returns with the vehicle and the
    // case unmarked and its old geometry name kept.
    markGeometryChanged();
    std::snprintf(vehicle_.info.description.ImageFilename, sizeof vehicle_.info.description.ImageFilename, "%s",
                  name.c_str());
    host_.loadGeometry(inFolder, false);
    host_.scanLights();
    // Raised after the scan, so the increase applies to the list as the scan leaves it.
    ++vehicle_.lights.changeStamp;
    host_.markMeshDirty(vehicle_.id());
    return OpenResult::Opened;
}

VehicleMenuRules::SaveResult VehicleMenuRules::saveGeometryAs(const std::string& path)
{
    // The name is not stored, but openGeometry accepts at most 30 characters, so a longer one
    // could not be opened again from this menu.
    if (geometryFileName(path).size() > kLongestGeometryName)
        return SaveResult::NameTooLong;
    markGeometryChanged();
    return host_.exportBodyGeometry(path) ? SaveResult::Saved : SaveResult::Failed;
}
