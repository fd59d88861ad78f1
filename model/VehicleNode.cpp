/*
 * Keeps a vehicle's records in memory: renames, copies and shifts them, derives a CG height and a
 * readable description from them, and holds the scene kit that draws them. The kit is lazy:
 * VehicleKitHandle::get falls through to firstKit, which builds it from this node, and one
 * reference is held until releaseKit or the destructor drops it. Editing records here leaves a kit
 * that is already built as it was; buildKit replaces it. terminateImageTexts belongs after a raw
 * load, because describe reads the text fields as C strings.
 */
#include "model/VehicleNode.h"

#include "foundation/FixedText.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/VehicleBodyShape.h"

#include <Inventor/SoDB.h>
#include "foundation/RecordIo.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {
bool beginsWithGeneric(const char* text) { return strncasecmp(text, "generic", 7) == 0; }
}  // namespace

// The record members exist in a light node too; only the flag differs, and copyData later
// overwrites it with the source's.
VehicleNode::VehicleNode(bool light) : ownsRecords(!light) {}

VehicleNode::~VehicleNode()
{
    releaseKit();
}

void VehicleNode::setName(const char* text)
{
    std::memset(info.name, 0, sizeof info.name);
    copyBoundedText(info.name, text, 30);
}

VehicleKit* VehicleKitHandle::get() const
{
    return kit_ ? kit_ : owner_.firstKit();
}

void VehicleNode::releaseKit()
{
    // Clearing the pointer makes a second call harmless and lets the next get() build a fresh kit.
    if (kit.kit_) {
        kit.kit_->unref();
        kit.kit_ = nullptr;
    }
}

void VehicleNode::buildKit()
{
    // The old kit goes first, so the node ends with no kit when the scene database is not running.
    releaseKit();
    if (!SoDB::isInitialized())
        return;
    initKitClasses();
    auto* built = new VehicleKit(this);
    // Inventor objects start with a count of zero, so a ref and unref pair during rebuild would
    // delete the kit without this reference.
    built->ref();
    // Stored before rebuild, so a get() made while rebuilding finds this kit instead of starting
    // another build.
    kit.kit_ = built;
    built->rebuild(1);
}

VehicleKit* VehicleNode::firstKit()
{
    buildKit();
    // Runs only on the lazy path: a direct buildKit call does not scan, and get() stops coming
    // here once the kit exists.
    if (kit.kit_ && scanKitLights_)
        kit.kit_->scanLights();
    return kit.kit_;
}

bool VehicleNode::vehicleGenericBody(std::vector<float>& points, std::vector<int32_t>& triangles) const
{
    GenericBodyShape shape;
    // A nonzero result leaves both output vectors untouched. On success they are flat, three
    // values per entry, so 8 points give 24 floats.
    if (buildGenericBodyShape(*this, shape) != 0)
        return false;
    points.assign(&shape.points[0][0], &shape.points[0][0] + 3 * shape.pointCount);
    triangles.assign(&shape.triangles[0][0], &shape.triangles[0][0] + 3 * shape.triangleCount);
    return true;
}

void VehicleNode::copyData(const VehicleNode& other)
{
    if (this == &other)
        return;
    info = other.info;
    geometry = other.geometry;
    std::memcpy(changeCG, other.changeCG, sizeof changeCG);
    std::memcpy(initialTotalCG, other.initialTotalCG, sizeof initialTotalCG);
    cgToFront = other.cgToFront;
    cgToRear = other.cgToRear;
    cgToRightSide = other.cgToRightSide;
    cgToLeftSide = other.cgToLeftSide;
    cgToTop = other.cgToTop;
    cgToBottom = other.cgToBottom;
    for (int i = 0; i < 6; ++i)
        crushStiffness[i] = other.crushStiffness[i];
    inertialData = other.inertialData;
    torsion = other.torsion;
    contactSurfaces = other.contactSurfaces;
    belts = other.belts;
    airbags = other.airbags;
    connection = other.connection;
    drag = other.drag;
    drivetrain = other.drivetrain;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s)
            wheels[a][s] = other.wheels[a][s];
    brakeSystem = other.brakeSystem;
    steering = other.steering;
    cdcZone = other.cdcZone;
    cdcExtent = other.cdcExtent;
    handling = other.handling;
    lights = other.lights;
    ownsRecords = other.ownsRecords;
}

void VehicleNode::moveCG(float dx, float dy, float dz)
{
    const float d[3] = {dx, dy, dz};
    auto shift = [&](float* p) {
        for (int k = 0; k < 3; ++k)
            p[k] -= d[k];
    };
    // Lengths are signed coordinates on one axis, so both ends lose the same dx: 80 and -90 with
    // dx 2 become 78 and -92, still 170 apart. Overhangs and overall sizes do not depend on the CG
    // and stay.
    cgToFront.length -= dx;
    cgToRear.length -= dx;
    cgToRightSide.distance -= dy;
    cgToLeftSide.distance -= dy;
    cgToTop.distance -= dz;
    cgToBottom.distance -= dz;
    for (int i = 0; i < contactSurfaces.count && i < VeContactSurfaces::kCapacity; ++i)
        for (auto& corner : contactSurfaces.surfaces[i].corners)
            shift(corner);
    for (auto& belt : belts.belts)
        for (auto& part : belt.parts)
            for (auto& anchor : part.anchors)
                shift(anchor.point);
    for (auto& bag : airbags.airbags)
        shift(bag.coords);
    shift(connection.frontPoint);
    shift(connection.rearPoint);
    for (int a = 0; a < info.NumAxles && a < 3; ++a)
        for (int side = 0; side < 2; ++side) {
            VeWheelInfo& w = wheels[a][side];
            shift(w.location.loc);
            w.suspension.springs.rollCenter -= dz;
            // The steer axis is computed from the wheel position, so this has to follow the shift
            // of loc.
            w.suspension.spindle.computeSteerAxis(w.location.loc[0], w.location.loc[1], w.location.loc[2],
                                                  w.suspension.staticCamber(), side);
        }
}

void VehicleNode::copyAxleFromPrevious(int32_t n)
{
    if (n < 2 || n > 3)
        return;
    for (int side = 0; side < 2; ++side) {
        // Axles count from 1 but the array from 0: n = 3 copies wheels[1] into wheels[2], and a
        // wheel at x = -60 lands at -111.5.
        wheels[n - 1][side] = wheels[n - 2][side];
        wheels[n - 1][side].location.loc[0] -= 51.5f;
    }
}

float VehicleNode::computeCGHeight() const
{
    float G[6] = {}, R[6] = {}, X[6] = {}, Y[6] = {}, W[6] = {};
    int n = info.NumAxles > 3 ? 3 : info.NumAxles;
    if (n >= 1) {
        for (int a = 0; a < n; ++a)
            for (int side = 0; side < 2; ++side) {
                const VeWheelInfo& w = wheels[a][side];
                // Wheels are flattened as 2 * axle + side, so the second axle fills slots 2 and 3;
                // three axles fill the six slots exactly.
                R[2 * a + side] = w.tire.physical.unloadedRadius;
                X[2 * a + side] = w.location.loc[0];
                Y[2 * a + side] = w.location.loc[1];
                W[2 * a + side] = w.location.loc[2];
            }
    } else {
        // Without axles, two are made up from the body's CG distances, with wheel height taken
        // from the bottom distance and radii from the first two wheel records.
        n = 2;
        const float xs[4] = {cgToFront.length, cgToFront.length, cgToRear.length, cgToRear.length};
        const float ys[4] = {cgToLeftSide.distance, cgToRightSide.distance, cgToLeftSide.distance,
                             cgToRightSide.distance};
        for (int k = 0; k < 4; ++k) {
            X[k] = xs[k];
            Y[k] = ys[k];
            W[k] = cgToBottom.distance;
            R[k] = wheels[k / 2][k % 2].tire.physical.unloadedRadius;
        }
    }
    const float point[3] = {0, 0, 0};
    float height = 0, roll = 0, pitch = 0;
    // The solver also returns roll and pitch, which are dropped here.
    computeVehicleAttitude(0, 0.0f, point, n, G, R, X, Y, W, height, roll, pitch);
    return height;
}

std::string VehicleNode::describe() const
{
    const VeDescription& d = info.description;
    // One generic field among the four is enough to switch to the style and type form.
    if (!beginsWithGeneric(d.Year) && !beginsWithGeneric(d.Make) && !beginsWithGeneric(d.Model) &&
        !beginsWithGeneric(d.Style))
        return std::string(d.Year) + " " + d.Make + " " + d.Model + " " + d.Style;
    static const char* const typeNames[10] = {"Passenger Car", "Pickup", "Multi Purpose", "Van", "Truck",
                                              "Trailer", "Dolly", "Fixed Barrier", "Movable Barrier", "Other"};
    std::string text = std::string(d.Style) + " ";
    if (d.Type >= 0 && d.Type <= 9) {
        // A style that already ends with the type's name, or its last word ("Crew Cab Pickup",
        // "Passenger Van", "2-Axle Car"), does not get it twice.
        const auto lower = [](std::string text) {
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        const std::string type = typeNames[d.Type];
        const std::string style = d.Style;
        // For a one-word type rfind gives npos, and adding 1 wraps to 0, so the whole word is
        // taken; "Passenger Car" gives "Car".
        const std::string typeWord = type.substr(type.rfind(' ') + 1);
        // The blank before the match matters: "Minivan" ends in "van" but is not the word, so it
        // becomes "Minivan Van".
        const bool named = style.size() >= typeWord.size() &&
                           lower(style.substr(style.size() - typeWord.size())) == lower(typeWord) &&
                           (style.size() == typeWord.size() || style[style.size() - typeWord.size() - 1] == ' ');
        if (named)
            return style;
        text += type;
    }
    return text;
}

std::string VehicleNode::describedName() const
{
    // At most 30 characters, cut between words; a description that does not fit is the style
    // alone when that fits ("4-Door Sport-Utility", not "4-Door Sport-Utility Multi Pur").
    const std::string text = describe();
    if (text.size() <= 30)
        return text;
    const std::string style = info.description.Style;
    if (!style.empty() && style.size() <= 30 && text.compare(0, style.size(), style) == 0)
        return style;
    // Searching from index 30 rather than 29 keeps a word that ends exactly at the 30th character.
    const size_t blank = text.rfind(' ', 30);
    return blank != std::string::npos && blank > 0 ? text.substr(0, blank) : text.substr(0, 30);
}

void VehicleNode::terminateImageTexts()
{
    info.name[sizeof info.name - 1] = '\0';
    info.description.terminateTexts();
    auto material = [](VeMaterial& m) { m.name[sizeof m.name - 1] = '\0'; };
    for (auto& s : contactSurfaces.surfaces) {
        s.name[sizeof s.name - 1] = '\0';
        material(s.material);
    }
    for (auto& belt : belts.belts)
        for (auto& part : belt.parts)
            for (auto& anchor : part.anchors)
                material(anchor.material);
    for (auto& bag : airbags.airbags)
        bag.name[sizeof bag.name - 1] = '\0';
    drivetrain.engine.name[sizeof drivetrain.engine.name - 1] = '\0';
    for (auto& axle : wheels)
        for (auto& w : axle) {
            w.wheelImage[sizeof w.wheelImage - 1] = '\0';
            w.tire.name[sizeof w.tire.name - 1] = '\0';
            VeTireDescription& t = w.tire.description;
            // Sizes are lost once the arrays become char pointers, so index 30 is fixed and each
            // of these fields must hold at least 31 characters.
            for (char* text : {t.manufacturer, t.model, t.sizeDesignation, t.databaseName, t.spareText})
                text[30] = '\0';
        }
}

int32_t convertCGDimensionBasis(int32_t mode, float Ws, float wA, float wB, float L, float& x, float& dRear)
{
    // Written as a negated comparison so that a NaN weight is refused too.
    if (!(Ws > 0) || (mode != 0 && mode != 1))
        return -999;
    float total = Ws + wA + wB;
    float result;
    // Mode 1 takes a sprung coordinate to the total one as a weighted mean, with wA at 0 and wB at
    // L; mode 0 inverts it. With Ws 3000, wA and wB 500, L -100 and x -40, mode 1 gives -170000 /
    // 4000 = -42.5, mode 0 turns that back into -40, and dRear is 57.5 after mode 1.
    if (mode == 1)
        result = total != 0 ? (x * Ws + wB * L) / total : x;
    else
        result = (x * total - wB * L) / Ws;
    x = result;
    dRear = wB != 0 ? result - L : 0.0f;
    return 0;
}
