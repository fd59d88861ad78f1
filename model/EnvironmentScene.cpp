// The environment model's scene: installing a scene root, the sun, fog and sky, the sky dome,
// the pickable objects, texture embedding and ground heights.
#include "model/EnvironmentScene.h"

#include "foundation/DebugLog.h"
#include "kits/display/AxisKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PlainGeometry.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/OverlayList.h"
#include "model/PickableObjectWalk.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unordered_set>
#include <vector>

namespace {

// Carried by the environment kit in an SoInfo node, which holds text in the scene graph without
// drawing anything.
const char* const kSceneVersionMarker = "QEL VERSION 1.0 FILE";

// The source sits in a function-local static, built at first use, so installing one does not
// depend on the order in which source files are initialised. It is returned by reference so that
// the setter can assign to it.
std::function<SurfaceFilter()>& filterSource()
{
    static std::function<SurfaceFilter()> source;
    return source;
}

std::function<SoGroup*()>& editedObjectsSource()
{
    static std::function<SoGroup*()> source;
    return source;
}

std::function<bool()>& editorOpenSource()
{
    static std::function<bool()> source;
    return source;
}

void readErrorHandler(const SoError* error, void*)
{
    passSceneReadErrorReport(error->getDebugString().getString());
}

// Takes a reference on a fresh node, whose count starts at zero, and hands it on. The caller then
// owes one unref; for the scene parts the destructor of EnvironmentSceneParts pays it.
template <class T>
T* referenced(T* node)
{
    node->ref();
    return node;
}

// The sun: a sphere far away along the sun vector, drawn behind everything and hidden while
// the sun is below the horizon (z points down, so a positive z is below).
SoGroup* buildSunNode(SoTranslation* sunTranslation, SoDirectionalLight* sunLight)
{
    auto* sun = new SoGroup;
    sun->setName("sunNode");
    auto* sw = new SoSwitch;
    auto* group = new SoGroup;
    // A transform separator restores the transformation alone, so the large sun translation stays
    // in here while the light added below still reaches the nodes that follow the sun.
    auto* tsep = new SoTransformSeparator;
    auto* before = new SoCallback;
    before->setCallback(SkyDomeKit::skyDomePreRender, nullptr);
    auto* material = new SoMaterial;
    // Emissive white shows the sphere at full brightness whatever lights are set, which matters
    // because the sun's own light comes after it.
    material->emissiveColor.setValue(1, 1, 1);
    auto* sphere = new SoSphere;
    // With a unit sun vector placeSun puts the centre 3000 away, where a radius of 13.08 spans
    // about half a degree of the view (26.16 / 3000 = 0.0087 radians).
    sphere->radius = 13.08f;
    auto* after = new SoCallback;
    after->setCallback(SkyDomeKit::skyDomePostRender, nullptr);
    tsep->addChild(before);
    tsep->addChild(sunTranslation);
    tsep->addChild(material);
    tsep->addChild(sphere);
    tsep->addChild(sunLight);
    tsep->addChild(after);
    group->addChild(tsep);
    sw->addChild(group);
    sun->addChild(sw);

    auto* calc = new SoCalculator;
    calc->A.connectFrom(&sunTranslation->translation);
    // A[2] is the z of the sun's translation and oa goes to whichChild, where -1 shows no child
    // and 0 shows the group. A sun vector of (0, 0, -1) gives z = -3000 and a visible sun; (0, 0,
    // 1) gives 3000 and hides it. The connection makes the switch follow each later placeSun
    // without further code.
    calc->expression.setValue("oa=(A[2]>0)?-1:0");
    sw->whichChild.connectFrom(&calc->oa);
    return sun;
}

// Returns the paths to the nodes of the type or of a type derived from it, including those under
// switch children that are not shown. A node reached by several ways gives several paths.
SoPathList searchAll(SoNode* root, SoType type)
{
    SoSearchAction search;
    search.setType(type, TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    // Without this a search stops at node kits and misses what is inside them. The setting is
    // global to Inventor and stays on after the call.
    SoBaseKit::setSearchingChildren(TRUE);
    search.apply(root);
    return search.getPaths();
}

}  // namespace

EnvironmentSceneParts::EnvironmentSceneParts()
{
    // Inventor needs a node class initialised before the first instance of it is made, so this
    // comes before the SceneKit below. The environment kit is left null here; installScene makes
    // it.
    initKitClasses();
    fogAndSky = referenced(new SoEnvironment);
    sunTranslation = referenced(new SoTranslation);
    sceneKit = referenced(new SceneKit);
    sunLight = referenced(new SoDirectionalLight);
    sunLight->direction.setValue(0, 0, 1);
}

EnvironmentSceneParts::~EnvironmentSceneParts()
{
    // The kits hold references of their own to some of these nodes, so an unref here gives back
    // this object's share and a node goes with its last holder. The environment kit is still null
    // when no scene was installed.
    for (SoBase* node : std::initializer_list<SoBase*>{environmentKit, sunLight, sceneKit, sunTranslation, fogAndSky})
        if (node)
            node->unref();
}

void setSurfaceFilterSource(std::function<SurfaceFilter()> source)
{
    filterSource() = std::move(source);
}

SurfaceFilter currentSurfaceFilter()
{
    // With no source installed the answer is a default-constructed filter.
    return filterSource() ? filterSource()() : SurfaceFilter{};
}

// Sends Inventor's read errors to readErrorHandler while the object lives, and keeps the former
// handler with its data for the destructor to put back. Scopes may nest if they end in reverse
// order, as local variables do.
SceneErrorHandlerScope::SceneErrorHandlerScope()
{
    previous_ = reinterpret_cast<void*>(SoReadError::getHandlerCallback());
    previousData_ = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(readErrorHandler, nullptr);
}

SceneErrorHandlerScope::~SceneErrorHandlerScope()
{
    SoReadError::setHandlerCallback(reinterpret_cast<SoErrorCB*>(previous_), previousData_);
}

void setEditorOpenSource(std::function<bool()> source)
{
    editorOpenSource() = std::move(source);
}

bool isEditorOpen()
{
    return editorOpenSource() && editorOpenSource()();
}

void setEditedObjectsSource(std::function<SoGroup*()> source)
{
    editedObjectsSource() = std::move(source);
}

SoGroup* editedObjects()
{
    return editedObjectsSource() ? editedObjectsSource()() : nullptr;
}

std::string EnvironmentModel::geometryFilePath() const
{
    const EnFileRef& f = info_.geometryFile;
    // The length is bounded by the array, so a path that fills it without a terminating zero is
    // not read past its end.
    return std::string(f.path, strnlen(f.path, sizeof f.path));
}

std::string EnvironmentModel::backgroundImagePath() const
{
    const EnFileRef& f = info_.backgroundFile;
    return std::string(f.path, strnlen(f.path, sizeof f.path));
}

uint8_t EnvironmentModel::hasBackgroundImage() const
{
    return info_.backgroundFile.enabled;
}

// Without an installed source, or when the source gives no objects, the present scene stays as it
// is.
void EnvironmentModel::takeEditedScene()
{
    SoGroup* objects = editedObjectsSource() ? editedObjectsSource()() : nullptr;
    if (!objects)
        return;
    SoSeparator* scene = buildEditedScene(objects);
    // Held across the call so that the new scene has an owner throughout. installScene takes the
    // model's own reference, and the unref afterwards leaves that one in place.
    scene->ref();
    setScene(scene, true);
    scene->unref();
}

void EnvironmentModel::setScene(SoSeparator* root, bool fromEditor)
{
    // The new scene takes the place of a block kept from the file, read or not.
    stored_.reset();
    installScene(root, fromEditor, true);
}

// Makes the root the model's scene and brings the kit, the patches and the gathered objects into
// line with it. It may be called again with the same root, which refreshes the rest without
// touching the reference count, or with null, which leaves the model without a root.
void EnvironmentModel::installScene(SoSeparator* root, bool fromEditor, bool collectPatches)
{
    // Set before anything else because gatherPickableObjects below calls ensureScene, which must
    // find the scene ready and not begin to read one in the middle of this install.
    sceneReady_ = true;
    if (root != sceneRoot_) {
        if (root)
            root->ref();
        if (sceneRoot_)
            sceneRoot_->unref();
        // The new root was referenced before the old one was let go, so a new root that lived
        // inside the old one survives the exchange.
        sceneRoot_ = root;
    }
    EnvironmentSceneParts& s = *scene_;
    // The kit is built once, at the first install. Later installs keep it with its axis, info node
    // and fog node, and renew the parts that depend on the scene or the information record.
    if (s.environmentKit) {
        placeSun();
    } else {
        s.environmentKit = referenced(new EnvironmentKit);
        s.sunLight->direction.setValue(-SbVec3f(info_.sun));
        s.environmentKit->setPart("ekSun", buildSunNode(s.sunTranslation, s.sunLight));
        placeSun();
        auto* axis = new AxisKit;
        axis->setAxisLengths(120, 120, 120);
        axis->setAxisThickness(2.0f);
        s.environmentKit->setPart("ekAxis", axis);
        auto* infoNode = new SoInfo;
        infoNode->string = kSceneVersionMarker;
        s.environmentKit->setPart("ekInfoNode", infoNode);
        s.environmentKit->setPart("ekFogAndSky", s.fogAndSky);
    }
    applyFogAndSky();
    updateSkyDome();
    // The root still holds every object here; the group may hold the previous scene's.
    if (collectPatches)
        collectSurfacePatches(false);
    // Whether the scene has content is asked before the pickable objects leave the root, so
    // a scene made only of pickable objects (every imported one) still marks its file.
    bool hasContent = sceneRoot_ && sceneRoot_->getNumChildren() > 0;
    // While the editor is open on a scene it handed over, the objects are gathered without being
    // taken out of the root, so the root stays complete. In the other cases they move into the
    // group.
    bool editorOpen = editorOpenSource() && editorOpenSource()();
    gatherPickableObjects(!(fromEditor && editorOpen));
    // Follows the gathering, so that the root put into the kit no longer holds the objects that
    // moved to "ekEnvLights" and they are not drawn twice.
    s.environmentKit->setPart("ekTheGoods", sceneRoot_);
    // A scene with content was built from the ground texture when one is named, otherwise
    // from the geometry file.
    if (hasContent) {
        if (info_.textureFile.path[0] != '\0')
            info_.textureFile.enabled = 1;
        else
            info_.geometryFile.enabled = 1;
    }
    s.sceneKit->setMainObject(s.environmentKit);
}

// The objects stay in the root afterwards and the kit's group is gone, until gatherPickableObjects
// is called again.
SoSeparator* EnvironmentModel::sceneRootWithLights()
{
    ensureScene();
    restorePickableObjects();
    return sceneRoot_;
}

EnvironmentKit* EnvironmentModel::environmentKit()
{
    ensureScene();
    // The dome is rebuilt from the information record at each request, so changes to the sky
    // settings show without a new install.
    updateSkyDome();
    return scene_->environmentKit;
}

SceneKit* EnvironmentModel::sceneKit() const
{
    // The method is const for its callers, but the first use may have to read the kept scene,
    // which changes the model.
    const_cast<EnvironmentModel*>(this)->ensureScene();
    return scene_->sceneKit;
}

// The vector in the record points towards the sun. The light shines the opposite way and the
// sphere stands 3000 times the vector out: (0, 0, -1), straight overhead with z down, gives the
// direction (0, 0, 1) and the position (0, 0, -3000).
void EnvironmentModel::placeSun()
{
    SbVec3f sun(info_.sun);
    scene_->sunLight->direction.setValue(-sun);
    scene_->sunTranslation->translation.setValue(sun * 3000.0f);
}

// Writes into the node that the kit already holds as a part, so no part has to be set again. The
// one sky colour serves both the fog and the ambient light.
void EnvironmentModel::applyFogAndSky()
{
    SoEnvironment* env = scene_->fogAndSky;
    const EnSky& sky = info_.sky;
    env->ambientIntensity = sky.ambientIntensity;
    env->fogVisibility = sky.visibility;
    env->fogType = sky.fogType;
    env->fogColor.setValue(sky.skyColor);
    env->ambientColor.setValue(sky.skyColor);
}

void EnvironmentModel::updateSkyDome()
{
    EnvironmentKit* kit = scene_->environmentKit;
    // There is no kit before the first install, which calls this method itself once it has made
    // one.
    if (!kit)
        return;
    const EnSky& sky = info_.sky;
    // Both switches must be on for a dome. Otherwise the part is set to null, which also removes a
    // dome left from earlier settings.
    if (sky.useSkyDome && sky.useImage) {
        auto* dome = new SkyDomeKit;
        dome->setTextureFile(std::string(sky.imagePath, strnlen(sky.imagePath, sizeof sky.imagePath)).c_str());
        // The sky page shows the rotation in degrees; the texture transform turns by radians.
        dome->setRotation(sky.domeRotation * static_cast<float>(M_PI / 180.0));
        kit->setPart("ekSkyDome", dome);
    } else {
        kit->setPart("ekSkyDome", nullptr);
    }
}

// Moves the pickable objects among the root's direct children into a new group, the kit's part
// "ekEnvLights". With remove false they are in both places. A root [P1, X, P2] becomes [X] with
// the group [P1, P2]; objects deeper in the graph stay where they are.
void EnvironmentModel::gatherPickableObjects(bool remove)
{
    ensureScene();
    EnvironmentKit* kit = scene_->environmentKit;
    if (!kit || !sceneRoot_)
        return;
    // Found first and moved afterwards, since removing a child while counting through the root
    // would shift the next one into its place and skip it.
    std::vector<SoNode*> found;
    for (int i = 0; i < sceneRoot_->getNumChildren(); ++i)
        if (sceneRoot_->getChild(i)->isOfType(PickableShapeKit::getClassTypeId()))
            found.push_back(sceneRoot_->getChild(i));
    if (found.empty())
        return;
    auto* group = new SoGroup;
    group->ref();
    for (SoNode* node : found) {
        // The group takes its reference before the root gives one up; in the other order a node
        // held by the root alone would be destroyed.
        group->addChild(node);
        if (remove)
            sceneRoot_->removeChild(node);
    }
    kit->setPart("ekEnvLights", group);
    // Gives back the local reference without deleting the group, which now belongs to the kit.
    group->unrefNoDelete();
}

// Undoes the gathering and removes the group from the kit. For the group [P1, P2] and the root [X]
// the root becomes [P1, X] and then [P2, P1, X].
void EnvironmentModel::restorePickableObjects()
{
    ensureScene();
    EnvironmentKit* kit = scene_->environmentKit;
    if (!kit || !sceneRoot_)
        return;
    // FALSE asks for the part as it is, so a missing group is not created just to be emptied.
    auto* group = static_cast<SoGroup*>(kit->getPart("ekEnvLights", FALSE));
    if (!group)
        return;
    group->ref();
    while (group->getNumChildren() > 0) {
        SoNode* child = group->getChild(0);
        // Between leaving the group and entering the root the object may have no other owner, and
        // this reference keeps it alive.
        child->ref();
        group->removeChild(0);
        // Each goes to the head, so they come back in reverse order; one already in the root
        // (gathered without removal) is not put in twice.
        if (sceneRoot_->findChild(child) < 0)
            sceneRoot_->insertChild(child, 0);
        child->unref();
    }
    kit->setPart("ekEnvLights", nullptr);
    group->unref();
}

// Unlike restorePickableObjects, this does not put the objects back into the root. Those gathered
// with removal are destroyed here unless something else references them.
void EnvironmentModel::clearPickableGroup()
{
    ensureScene();
    EnvironmentKit* kit = scene_->environmentKit;
    if (!kit)
        return;
    if (auto* group = static_cast<SoGroup*>(kit->getPart("ekEnvLights", FALSE)))
        group->removeAllChildren();
    kit->setPart("ekEnvLights", nullptr);
}

void EnvironmentModel::attachSignalsToKits()
{
    ensureScene();
    std::vector<PickableSignalKit*> heads;
    auto collect = [&](SoNode* root) {
        for (SoNode* node : nodesOfType(root, PickableSignalKit::getClassTypeId())) {
            auto* kit = static_cast<PickableSignalKit*>(node);
            // Objects gathered without removal are in both the root and the group, so a head can
            // turn up twice. It is kept once, in the order first met.
            if (std::find(heads.begin(), heads.end(), kit) == heads.end())
                heads.push_back(kit);
        }
    };
    collect(sceneRoot_);
    if (scene_ && scene_->environmentKit)
        collect(scene_->environmentKit->getPart("ekEnvLights", FALSE));
    TrafficSignalTable& table = info_.signals;
    for (PickableSignalKit* kit : heads) {
        TrafficSignal* signal = table.findById(kit->getSignalId());
        if (!signal) {
            // The head's id has no record in the table. The new id is written back to the kit, so
            // that the next call finds this record and adds no second one.
            const int id = table.addSignals(1);
            signal = table.findById(id);
            if (!signal)
                continue;
            kit->setSignalId(id);
        }
        kit->exportToSignal(*signal);
    }
}

// Adds the labels of the pickable objects under the node to the overlay list where they are new,
// and ties each object's draw switch to the field for its label. Returns the number of direct
// children of the node, not of objects connected; 0 for a null or childless node.
int EnvironmentModel::ConnectOverlaysToScene(SoNode* node)
{
    ensureScene();
    if (!node || !node->getChildren() || node->getChildren()->getLength() == 0)
        return 0;
    int children = node->getChildren()->getLength();
    // The objects of a plain scene (an imported drawing, the editor's objects) are found by a
    // walk of its children, in the order a search finds them; others by a search.
    std::vector<PickableShapeKit*> kits;
    PickableObjectWalk walk;
    walk.visitChildrenOf(node);
    if (walk.plain) {
        // As a search leaves it.
        SoBaseKit::setSearchingChildren(TRUE);
        kits = std::move(walk.kits);
    } else {
        SoPathList paths = searchAll(node, PickableShapeKit::getClassTypeId());
        for (int i = 0; i < paths.getLength(); ++i)
            kits.push_back(static_cast<PickableShapeKit*>(paths[i]->getTail()));
    }
    std::printf("ConnectOverlaysToScene:\n\nfound %d nodes\n", static_cast<int>(kits.size()));
    for (PickableShapeKit* kit : kits) {
        std::string label = kit->getLabel();
        std::printf("Connecting overlay %s\n", label.c_str());
        // Objects may share a label: the first one adds the overlay and the others find it.
        if (overlays_.indexOf(label) < 0) {
            overlays_.add(label);
            std::printf("\t\tappending to overlay list\n");
        }
        kit->connectDrawSwitch(showOverlayField(label));
    }
    return children;
}

namespace {

// Every texture node under the node, each once: all children of groups, switches (whatever they
// choose) and node kits alike, so the textures of hidden objects are found too.
void collectTextures(SoNode* node, std::unordered_set<SoNode*>& seen, std::vector<SoTexture2*>& textures)
{
    // The set ends the walk at a node already visited, so a texture shared by many objects is
    // listed once and a shared branch is not walked again.
    if (!node || !seen.insert(node).second)
        return;
    if (node->isOfType(SoTexture2::getClassTypeId()))
        textures.push_back(static_cast<SoTexture2*>(node));
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); ++i)
            collectTextures((*children)[i], seen, textures);
}

void clearNames(SoNode* node, std::unordered_set<SoNode*>& seen)
{
    if (!node || !seen.insert(node).second)
        return;
    static const SbName referenceOnly("_");
    // Clearing the name also takes the node out of Inventor's name dictionary, which is what the
    // early test in clearReferenceOnlyNames looks at.
    if (node->getName() == referenceOnly)
        node->setName("");
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); ++i)
            clearNames((*children)[i], seen);
}

}  // namespace

void clearReferenceOnlyNames(SoNode* root)
{
    // A scene read from a case gets no such names (its reader gives them as slots): nothing to
    // walk then.
    if (!root || !SoBase::getNamedBase(SbName("_"), SoNode::getClassTypeId()))
        return;
    std::unordered_set<SoNode*> seen;
    clearNames(root, seen);
}

void EnvironmentModel::embedTextures()
{
    ensureScene();
    std::vector<SoTexture2*> textures;
    std::unordered_set<SoNode*> seen;
    // Starts at the scene kit and not at the root, so textures in the environment kit's other
    // parts, the gathered objects among them, are reached too.
    collectTextures(scene_->sceneKit, seen, textures);
    for (SoTexture2* texture : textures) {
        SbVec2s size;
        int components = 0;
        const unsigned char* pixels = texture->image.getValue(size, components);
        // The size is multiplied as size_t, because the image sides are shorts: 256 by 256 with 3
        // components gives 196608 bytes. A texture without pixels counts as 0 bytes and its copy
        // stays empty.
        size_t bytes = pixels && size[0] > 0 && size[1] > 0 && components > 0
                           ? static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * static_cast<size_t>(components)
                           : 0;
        // getValue points into the field's own storage, so the pixels are copied before the file
        // name and the image are changed. The image is set last, so that it and not the file name
        // is the texture's content.
        std::vector<unsigned char> copy(pixels, pixels + bytes);
        texture->filename.setValue("");
        texture->image.setValue(size, components, bytes ? copy.data() : nullptr);
    }
}

// Returns the height of the first patch in list order that has the point inside its outline seen
// from above. It works from the patches in the information record and does not cause a kept scene
// to be read. Where no patch matches it returns 0, which a caller can't tell from ground at height
// 0.
float EnvironmentModel::groundHeightAt(float x, float y) const
{
    const EnPatchList& list = info_.patches;
    int64_t count = static_cast<int64_t>(list.zoneCount) + list.roadCount + list.curbCount + list.waterCount;
    // The four counts are stored apart from the merged list, so their sum is limited to what the
    // list holds before it is used as an index bound.
    if (count > list.total())
        count = list.total();
    for (int64_t i = 0; i < count; ++i) {
        const EnSurfacePatch& p = list.merged[static_cast<size_t>(i)];
        float xa = p.corners[0][0], ya = p.corners[0][1], za = p.corners[0][2];
        float xb = p.corners[1][0], yb = p.corners[1][1], zb = p.corners[1][2];
        float xc = p.corners[2][0], yc = p.corners[2][1], zc = p.corners[2][2];
        // Each product tells on which side of one edge the point lies. The point is inside when
        // all three agree, whichever way round the corners run.
        float sBC = (x - xc) * (yb - yc) - (y - yc) * (xb - xc);
        float sAB = (x - xb) * (ya - yb) - (y - yb) * (xa - xb);
        float sCA = (x - xa) * (yc - ya) - (y - ya) * (xc - xa);
        bool b1 = sBC > 0, b2 = sAB > 0, b3 = sCA > 0;
        if (b1 != b2 || b2 != b3)
            continue;
        // A level patch needs no plane equation and is accepted with either winding.
        if (za == zb && zb == zc)
            return za;
        SbVec3f n = (SbVec3f(xb, yb, zb) - SbVec3f(xa, ya, za)).cross(SbVec3f(xc, yc, zc) - SbVec3f(xa, ya, za));
        // Skips sloping patches whose normal points down (z points down) and upright ones, where
        // the division by n[2] below would fail.
        if (n[2] >= 0)
            continue;
        n = -n;
        // Solves the patch's plane for z. Corners (0, 0, 0), (0, 10, 0), (10, 0, -5) give the
        // normal (-50, 0, -100), turned to (50, 0, 100); at x = 2, y = 2 the height is 0 - (2 * 50
        // + 2 * 0) / 100 = -1.
        return za - ((x - xa) * n[0] + (y - ya) * n[1]) / n[2];
    }
    return 0.0f;
}
