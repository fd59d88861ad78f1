#pragma once
// The vehicle menu of a click on a vehicle's centre of gravity without its widgets: its commands
// as a table (button, caption key, status text while the child runs, recalculation reason, what
// follows an OK), the refusals before a child runs, and the geometry file commands (a new empty
// body, a geometry file opened, the body saved as a file). The menu asks the view and the child
// dialogs only through VehicleMenuHost.
#include <cstdint>
#include <string>
#include <vector>

class VehicleNode;

enum class VehicleMenuCommand {
    Inertias,
    MoveCG,
    Color,
    GeometryFile,
    ContactSurfaces,
    Belts,
    Airbags,
    Connections,
    Drag,
    BodyTorsion,
    Handling,
    Lights,
};

// What follows an OK of a command's child, besides the document marked modified and the events
// marked with the command's reason.
enum class MenuFollowUp {
    None,
    MeshChanged,            // the vehicle's body mesh changed in every event (a moved reference point)
    RebuildKit,             // the vehicle's kit built again from the records
    RebuildKitWithGeometry, // the same with the body geometry read again
    BeltAnchors,            // the kit's belt anchors from the vehicle's belts
    AirbagIcons,            // the kit's airbag icons from the vehicle's airbags
};

struct VehicleMenuEntry {
    VehicleMenuCommand command;
    int buttonId;
    const char* templateText;
    const char* captionKey;
    const char* statusText;  // while the child runs; null: none
    const char* reasonKey;   // of the events' mark; null: the child changes nothing
    MenuFollowUp followUp;
};
// In the menu's order, top to bottom.
const std::vector<VehicleMenuEntry>& vehicleMenuEntries();
const VehicleMenuEntry& vehicleMenuEntry(VehicleMenuCommand command);

// What the menu needs of the program around it.
class VehicleMenuHost {
public:
    virtual ~VehicleMenuHost() = default;
    virtual void setCaseModified() = 0;
    virtual void markEventsUsingObject(int32_t vehicleId, const std::string& reasonKey) = 0;
    virtual void markMeshDirty(int32_t vehicleId) = 0;
    virtual void rebuildKit(bool reloadGeometry) = 0;
    virtual void buildBeltAnchors() = 0;
    virtual void buildAirbagIcons() = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void redraw() = 0;
    // Runs the command's child dialog on the vehicle: true when it ended with OK, having written
    // what it edits.
    virtual bool runChild(VehicleMenuCommand command) = 0;
    // The body geometry: loaded from the vehicle images folder (a name) or a full path; an empty
    // name removes it.
    virtual void loadGeometry(const std::string& name, bool inImagesFolder) = 0;
    virtual void scanLights() = 0;
    virtual bool exportBodyGeometry(const std::string& path) = 0;
    // Whether a file of another folder may replace the vehicle images folder's file of that name.
    virtual bool confirmReplaceGeometry(const std::string& name) = 0;
};

// The longest geometry file name a vehicle stores.
constexpr size_t kLongestGeometryName = 30;

class VehicleMenuRules {
public:
    VehicleMenuRules(VehicleNode& vehicle, VehicleMenuHost& host);

    // The message key that refuses a command before its child runs: no light ("ErNoVehLights"),
    // fewer than two axles or no driver ("ErVehHandling"); empty when the command may run.
    static std::string refusalKey(const VehicleNode& vehicle, VehicleMenuCommand command);

    enum class Outcome { Refused, Cancelled, Accepted };
    // A child command: the status text, the child, after OK the marks and the follow-up; the
    // status emptied at the end. A refusal is the caller's to say (refusalKey).
    Outcome run(VehicleMenuCommand command);

    // Geometry New: the body removed, the vehicle's geometry file name emptied.
    void newGeometry();
    // Geometry Open of a file. A file of another folder is copied into the vehicle images folder
    // (imagesFolder, ending with a separator) first, so that the vehicle's body reloads later
    // from there; a different file of that name there is replaced only when the host agrees.
    enum class OpenResult { Opened, NameTooLong, Kept, CopyFailed };
    OpenResult openGeometry(const std::string& path, const std::string& imagesFolder);
    // Geometry Save As: the body written to the path (its name is not stored).
    enum class SaveResult { Saved, NameTooLong, Failed };
    SaveResult saveGeometryAs(const std::string& path);

private:
    void markGeometryChanged();

    VehicleNode& vehicle_;
    VehicleMenuHost& host_;
};

// The file part of a path (after its last '/' or '\').
std::string geometryFileName(const std::string& path);
