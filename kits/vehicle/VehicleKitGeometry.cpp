// The body of a vehicle kit: the complex body read from the vehicle's geometry file, the
// generic body, the body colour, the vehicle's lights found in the geometry and the export of
// the complex body.
#include "kits/vehicle/VehicleKit.h"

#include "kits/runtime/SceneWalk.h"

#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleFolders.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cstring>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

constexpr char kLightPrefix[] = "QEL_LIGHT_";
constexpr char kLightIdPrefix[] = "QEL_LIGHTID_";
constexpr char kScanComplete[] = "QEL_LIGHT_SCAN_COMPLETE";

// The light type names of a light switch ("QEL_LIGHT_" type "_" identifier), by index.
const char* const kLightTypes[] = {"UNKNOWNLIGHT", "HEADLIGHT",   "FOGLIGHT",  "DRIVINGLIGHT", "RUNNINGLIGHT",
                                   "TAILLIGHT",    "BRAKELIGHT",  "BACKUPLIGHT", "SIGNALLIGHT", "EMERGENCYFLASHERLIGHT"};

// Each missing or refused geometry file is reported once in a run, however often its vehicles
// are rebuilt or copied.
bool firstReport(const std::string& what)
{
    static std::set<std::string> reported;
    return reported.insert(what).second;
}

void report(const std::string& key, const std::string& fallback, const std::string& path)
{
    if (!firstReport(key + ":" + path))
        return;
    const std::string format = languageText(key);
    std::string text = formatMatches(format, {format_detail::ArgClass::Text}) ? formatText(format, path)
                                                                               : fallback + " " + path;
    logDebugLine(text);
    kitHost().errorConsole(text + "\n\n");
}

void copyText(char* target, size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::strncpy(target, text.c_str(), size - 1);
}

// Moves a word to the front of a text (the light description's identifier), as "lo left"
// becomes "left lo" and "turn right rear" becomes "right turn rear".
std::string wordToFront(const std::string& text, const std::string& word)
{
    const size_t at = text.find(word);
    if (at == std::string::npos || at == 0)
        return text;
    const std::string spaced = " " + word;
    const size_t spacedAt = text.find(spaced);
    if (spacedAt == std::string::npos)
        return text;
    if (spacedAt == 0)
        return text.substr(1);
    std::string rest = text;
    for (size_t p = rest.find(spaced); p != std::string::npos; p = rest.find(spaced))
        rest.erase(p, spaced.size());
    return word + " " + rest;
}

std::string readableIdentifier(std::string identifier)
{
    for (char& c : identifier) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '_')
            c = ' ';
    }
    for (const char* word : {"left", "center", "right"})
        identifier = wordToFront(identifier, word);
    return identifier;
}

SoMaterial* childMaterial(SoSwitch* light)
{
    if (light->getNumChildren() < 1 || !light->getChild(0)->isOfType(SoMaterial::getClassTypeId()))
        return nullptr;
    return static_cast<SoMaterial*>(light->getChild(0));
}

// Every switch under the root (derived types too, inside kits too), in traversal order.
std::vector<SoSwitch*> switchesUnder(SoNode* root)
{
    std::vector<SoSwitch*> found;
    for (SoNode* node : nodesOfType(root, SoSwitch::getClassTypeId()))
        found.push_back(static_cast<SoSwitch*>(node));
    return found;
}

// The centre of the light's shape, in the complex body's coordinates: the bounding box of the
// first shape among the switch's following siblings.
bool lightShapeCentre(SoSeparator* body, SoSwitch* light, SbVec3f& centre)
{
    SoSearchAction search;
    search.setNode(light);
    search.apply(body);
    SoPath* path = search.getPath();
    if (!path || path->getLength() < 2)
        return false;
    SoNode* parent = path->getNodeFromTail(1);
    if (!parent->isOfType(SoGroup::getClassTypeId()))
        return false;
    auto* group = static_cast<SoGroup*>(parent);
    const int index = group->findChild(light);
    for (int i = index + 1; i < group->getNumChildren(); ++i) {
        SoNode* sibling = group->getChild(i);
        if (!sibling->isOfType(SoShape::getClassTypeId()))
            continue;
        SoPath* toShape = path->copy(0, path->getLength() - 1);
        toShape->ref();
        toShape->append(i);
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(toShape);
        toShape->unref();
        centre = box.getBoundingBox().getCenter();
        return true;
    }
    return false;
}

}  // namespace

SoSeparator* readVehicleBodyGeometry(const VehicleKitSource& vehicle, const std::string& name, bool inImagesFolder)
{
    if (name.empty() || strcasecmp(name.c_str(), "none") == 0)
        return nullptr;
    std::string path;
    if (inImagesFolder) {
        // The name comes from a case or database file: a file of the vehicle images folder.
        switch (findFolderFile(DP_VEHICLESIMAGES, name, path)) {
        case FolderFile::Found: break;
        case FolderFile::Outside:
            report("ErVehGeomFileRefused", "The vehicle geometry file lies outside the vehicle images folder:",
                   name);
            return nullptr;
        case FolderFile::Missing:
            // The name stays in the records: a file that is away for a while is found again.
            report("ErVehGeomFileNotFound", "The vehicle geometry file was not found:", vehicleFolder(DP_VEHICLESIMAGES) + name);
            return nullptr;
        }
    } else {
        path = name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            report("ErVehGeomFileNotFound", "The vehicle geometry file was not found:", path);
            return nullptr;
        }
    }
    std::string problem;
    SoSeparator* scene = vehicle.vehicleReadGeometry(path, problem);
    if (!scene && !problem.empty())
        kitHost().errorConsole(problem + "\n\n");
    return scene;
}

void VehicleKit::loadGeometry(const std::string& name, bool inImagesFolder)
{
    SoSeparator* scene = vehicle_ ? readVehicleBodyGeometry(*vehicle_, name, inImagesFolder) : nullptr;
    if (!scene) {
        setBodyGeometry(false, nullptr);
        return;
    }
    scene->ref();
    setBodyGeometry(false, scene);
    scene->unref();
    const float* colour = vehicle_->vehicleInfo().headerVector;
    setBodyColor(colour[0], colour[1], colour[2]);
}

void VehicleKit::reloadGeometry()
{
    if (!vehicle_)
        return;
    SoSeparator* old = bodyGeometry_ ? body()->getComplexSeparator() : nullptr;
    const bool scanned = old && old->getName() == SbName(kScanComplete);
    // The engines are held while their switches go with the old body.
    std::vector<std::pair<SbName, SoEngineOutput*>> drivers;
    for (SoSwitch* light : old ? switchesUnder(old) : std::vector<SoSwitch*>()) {
        SoEngineOutput* output = nullptr;
        if (!light->whichChild.getConnectedEngine(output) || !output || !output->getContainer())
            continue;
        output->getContainer()->ref();
        drivers.emplace_back(light->getName(), output);
    }
    loadGeometry(vehicle_->vehicleGeometryFileName(), true);
    SoSeparator* fresh = bodyGeometry_ ? body()->getComplexSeparator() : nullptr;
    if (fresh && scanned) {
        // Named as the list names them, the list left as it is (the case saves the same bytes).
        VeLightList& lights = vehicle_->vehicleLights();
        std::vector<bool> taken(lights.entries.size(), false);
        for (SoSwitch* light : switchesUnder(fresh)) {
            const std::string switchName = light->getName().getString();
            SoMaterial* material = childMaterial(light);
            if (switchName.compare(0, std::strlen(kLightPrefix), kLightPrefix) != 0 || !material)
                continue;
            for (size_t i = 0; i < lights.entries.size(); ++i) {
                if (taken[i] || strcasecmp(lights.entries[i].nodeName, switchName.c_str()) != 0)
                    continue;
                taken[i] = true;
                light->replaceChild(0, static_cast<SoMaterial*>(material->copy()));
                light->setName((kLightIdPrefix + std::string(lights.entries[i].name)).c_str());
                break;
            }
        }
        fresh->setName(kScanComplete);
        applyVehicleLightColors(lights, fresh);
    }
    for (SoSwitch* light : fresh ? switchesUnder(fresh) : std::vector<SoSwitch*>()) {
        for (const auto& driver : drivers) {
            if (driver.first == light->getName()) {
                light->whichChild.connectFrom(driver.second);
                break;
            }
        }
    }
    for (const auto& driver : drivers)
        driver.second->getContainer()->unref();
}

void VehicleKit::setBodyGeometry(bool generic, SoSeparator* separator)
{
    VehicleBodyKit* b = body();
    if (separator)
        separator->setName((makeKitName() + (generic ? "_generic" : "_complex")).c_str());
    if (generic) {
        // The generic body's index in the geometry switch must stay: it is replaced, never removed.
        if (separator)
            b->setGenericGeometry(separator);
    } else {
        b->setComplexGeometry(separator);
        bodyGeometry_ = separator != nullptr;
    }
}

void VehicleKit::setBodyColor(float r, float g, float b)
{
    body()->setBodyColor(r, g, b);
}

void VehicleKit::scanLights()
{
    if (!vehicle_)
        return;
    SoSeparator* complex = body()->getComplexSeparator();
    // Without a body geometry (none named, or its file away for now) there is nothing to scan:
    // the list stored with the vehicle is kept rather than emptied.
    if (!complex || !bodyGeometry_)
        return;
    if (complex->getName() == SbName(kScanComplete))
        return;
    complex->setName(kScanComplete);
    scanVehicleLightSwitches(*vehicle_, complex);
}

bool scanVehicleBodyLights(VehicleKitSource& vehicle)
{
    SoSeparator* complex = readVehicleBodyGeometry(vehicle, vehicle.vehicleGeometryFileName(), true);
    if (!complex)
        return false;
    complex->ref();
    // Coloured as the kit colours its body before its scan, so the lights read the same.
    const float* colour = vehicle.vehicleInfo().headerVector;
    VehicleBodyKit::colorBodyMaterial(complex, colour[0], colour[1], colour[2]);
    scanVehicleLightSwitches(vehicle, complex);
    complex->unref();
    return true;
}

void scanVehicleLightSwitches(VehicleKitSource& vehicle, SoSeparator* complex)
{
    VeLightList& lights = vehicle.vehicleLights();
    lights.clearUsedFlags();
    lights.ownerId = vehicle.vehicleId();
    const VehicleExtents extents = vehicle.vehicleExtents();
    const int driverSide = vehicle.vehicleInfo().DriverSide;
    for (SoSwitch* light : switchesUnder(complex)) {
        const std::string switchName = light->getName().getString();
        if (switchName.compare(0, std::strlen(kLightPrefix), kLightPrefix) != 0)
            continue;
        SoMaterial* material = childMaterial(light);
        if (!material)
            continue;
        // Each light switch gets a material of its own.
        material = static_cast<SoMaterial*>(material->copy());
        light->replaceChild(0, material);
        const std::string rest = switchName.substr(std::strlen(kLightPrefix));
        const size_t underscore = rest.find('_');
        const std::string typeText = rest.substr(0, underscore);
        const std::string identifier = underscore == std::string::npos ? std::string() : rest.substr(underscore + 1);

        std::string lightName;
        if (VeLight* claimed = lights.claimByNodeName(switchName.c_str())) {
            lightName = claimed->name;
        } else {
            VeLight added;
            int type = 0;
            for (int t = 0; t < 10; ++t)
                if (typeText == kLightTypes[t])
                    type = t;
            const std::string description =
                formatText("%s, %s", languageText(typeText), readableIdentifier(identifier));
            copyText(added.nodeName, sizeof added.nodeName, switchName);
            copyText(added.description, sizeof added.description, description);
            added.lightType = type;
            const SbColor diffuse = material->diffuseColor.getNum() ? material->diffuseColor[0] : SbColor(1, 1, 1);
            const SbColor emissive = material->emissiveColor.getNum() ? material->emissiveColor[0] : SbColor(0, 0, 0);
            const SbColor specular = material->specularColor.getNum() ? material->specularColor[0] : SbColor(0, 0, 0);
            for (int i = 0; i < 3; ++i) {
                added.color1[i] = diffuse[i];
                added.color2[i] = emissive[i];
                added.color3[i] = specular[i];
            }
            added.shininess = material->shininess.getNum() ? material->shininess[0] : 0.2f;
            added.transparency = material->transparency.getNum() ? material->transparency[0] : 0.0f;
            SbVec3f centre(0, 0, 0);
            const bool shaped = lightShapeCentre(complex, light, centre);
            // The x is the front of the vehicle, for rear lights too.
            added.location[0] = extents.front;
            added.location[1] = shaped ? centre[1] : 0;
            added.location[2] = shaped ? centre[2] : 0;
            if (!shaped)
                added.location[0] = 0;
            if (description.find("lo") != std::string::npos && description.find("hi") == std::string::npos) {
                constexpr float kDegree = 0.017453277f;
                added.direction[0] = driverSide == 1 ? 5 * kDegree : driverSide == 3 ? -5 * kDegree : 0.0f;
                added.direction[1] = -10 * kDegree;
            }
            lightName = lights.add(added);
        }
        light->setName((kLightIdPrefix + lightName).c_str());
    }
    lights.compact();
}

void applyVehicleLightColors(VeLightList& lights, SoNode* root)
{
    if (!root)
        return;
    for (SoSwitch* light : switchesUnder(root)) {
        const std::string name = light->getName().getString();
        if (name.compare(0, std::strlen(kLightIdPrefix), kLightIdPrefix) != 0)
            continue;
        VeLight* entry = lights.findByName(name.substr(std::strlen(kLightIdPrefix)).c_str());
        SoMaterial* material = entry ? childMaterial(light) : nullptr;
        if (!material)
            continue;
        const SbColor colour(entry->color1);
        material->diffuseColor.setValue(colour);
        material->emissiveColor.setValue(colour * entry->intensity);
    }
}

bool VehicleKit::exportBodyGeometry(const std::string& fileName)
{
    SoSeparator* complex = body()->getComplexSeparator();
    if (!complex) {
        showMessage("Sorry, No specific geometry found for this vehicle.\nOperation failed.");
        return false;
    }
    const size_t dot = fileName.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    if (strcasecmp(extension.c_str(), "q3d") != 0) {
        showMessage("Sorry, exports to non-QEL files not supported here yet.");
        return false;
    }
    // The stored export names hold 199 characters: a longer one is refused, not cut short.
    if (fileName.size() > 199) {
        showMessageKey("BadFile");
        return false;
    }
    SoOutput out;
    if (!out.openFile(fileName.c_str())) {
        showMessageKey("BadFile");
        return false;
    }
    SoWriteAction writer(&out);
    writer.apply(complex);
    out.closeFile();
    return true;
}
