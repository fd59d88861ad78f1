#include "kits/scene/PlainGeometry.h"

#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoVertexProperty.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoVertexShape.h>

#include <cstring>
#include <vector>

namespace {

struct Conversion {
    SoSeparator* result;
    int surfaceType;
};

SoCallbackAction::Response keepPickable(void* data, SoCallbackAction*, const SoNode* node)
{
    static_cast<Conversion*>(data)->result->addChild(const_cast<SoNode*>(node));
    return SoCallbackAction::PRUNE;
}

SoCallbackAction::Response convertShape(void* data, SoCallbackAction* action, const SoNode* node)
{
    auto* conversion = static_cast<Conversion*>(data);
    auto* shape = const_cast<SoShape*>(static_cast<const SoShape*>(node));
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(conversion->surfaceType);
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));

    // The name of the nearest named node on the way down names the object.
    const SoPath* path = action->getCurPath();
    for (int i = path->getLength() - 1; i >= 0; --i) {
        if (path->getNode(i)->getName().getLength() > 0) {
            kit->setName(path->getNode(i)->getName());
            break;
        }
    }

    auto* transform = static_cast<SoTransform*>(object->getPart("transform", TRUE));
    transform->setMatrix(action->getModelMatrix());

    if (shape->isOfType(SoVertexShape::getClassTypeId()) &&
        !static_cast<SoVertexShape*>(shape)->vertexProperty.getValue()) {
        int count = action->getNumCoordinates();
        std::vector<SbVec3f> points;
        points.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i)
            points.push_back(action->getCoordinate3(i));
        auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
        coords->point.setValues(0, count, points.data());
    }

    SbColor ambient, diffuse, specular, emission;
    float shininess = 0, transparency = 0;
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency);
    auto* material = static_cast<SoMaterial*>(object->getPart("appearance.material", TRUE));
    material->ambientColor = ambient;
    material->diffuseColor = diffuse;
    material->specularColor = specular;
    material->emissiveColor = emission;
    material->shininess = shininess;
    material->transparency = transparency;

    object->setPart("shape", shape);
    conversion->result->addChild(kit);
    return SoCallbackAction::CONTINUE;
}

// A light becomes an editable light kit: the light node itself in a light kit, its placement
// (direction and location) moved into the kit's transform together with the traversal's
// transformation, the light then pointing down its own -z from its own origin.
SoCallbackAction::Response convertLight(void* data, SoCallbackAction* action, const SoNode* node)
{
    auto* conversion = static_cast<Conversion*>(data);
    auto* light = const_cast<SoLight*>(static_cast<const SoLight*>(node));
    SbVec3f direction(0, 0, -1), location(0, 0, 0);
    bool turned = false;
    if (light->isOfType(SoDirectionalLight::getClassTypeId())) {
        auto* directional = static_cast<SoDirectionalLight*>(light);
        direction = directional->direction.getValue();
        directional->direction.setValue(0, 0, -1);
        turned = true;
    } else if (light->isOfType(SoSpotLight::getClassTypeId())) {
        auto* spot = static_cast<SoSpotLight*>(light);
        direction = spot->direction.getValue();
        location = spot->location.getValue();
        spot->direction.setValue(0, 0, -1);
        spot->location.setValue(0, 0, 0);
        turned = true;
    } else if (light->isOfType(SoPointLight::getClassTypeId())) {
        auto* point = static_cast<SoPointLight*>(light);
        location = point->location.getValue();
        point->location.setValue(0, 0, 0);
    }
    SbMatrix placement = SbMatrix::identity();
    placement.setTransform(location, turned && direction.length() > 0.0f ? SbRotation(SbVec3f(0, 0, -1), direction)
                                                                         : SbRotation::identity(),
                           SbVec3f(1, 1, 1));
    placement.multRight(action->getModelMatrix());

    auto* kit = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", light);
    static_cast<SoTransform*>(lightKit->getPart("transform", TRUE))->setMatrix(placement);
    kit->setMainSwitch(0);
    kit->setLightKit(lightKit);
    conversion->result->addChild(kit);
    return SoCallbackAction::CONTINUE;
}

}  // namespace

SoSeparator* buildEditedScene(SoGroup* objectRoot)
{
    auto* scene = new SoSeparator;
    for (int i = 5; objectRoot && i < objectRoot->getNumChildren(); ++i)
        scene->addChild(objectRoot->getChild(i));
    auto* marker = new SoInfo;
    marker->string = "QEL VERSION 1.0 FILE";
    scene->addChild(marker);
    return scene;
}

void convertPlainGeometry(SoNode* scene, SoSeparator* result, int surfaceType)
{
    if (!scene || !result)
        return;
    Conversion conversion{result, surfaceType};
    SoCallbackAction action;
    action.addPreCallback(PickableShapeKit::getClassTypeId(), keepPickable, &conversion);
    action.addPreCallback(SoShape::getClassTypeId(), convertShape, &conversion);
    action.addPreCallback(SoLight::getClassTypeId(), convertLight, &conversion);
    action.apply(scene);
}

// --- The editor's import -------------------------------------------------------------------------

namespace {

struct CachedImage {
    SbVec2s size;
    int components = 0;
    std::vector<unsigned char> bytes;
    const unsigned char* source = nullptr;
    SoTexture2* node = nullptr;
};

struct Wrapping {
    SoSeparator* destination;
    int surfaceType;
    // The textures made so far, by their image: shapes sharing an image share the node.
    std::vector<CachedImage> images;
    // The progress told, of the shapes met against those counted before.
    const std::function<void(double)>* progress = nullptr;
    size_t shapesMet = 0;
    size_t shapesCounted = 0;
    ~Wrapping()
    {
        for (CachedImage& image : images)
            image.node->unref();
    }
};

SoTexture2* textureFor(Wrapping& wrapping, const unsigned char* image, const SbVec2s& size, int components)
{
    const size_t length = size_t(size[0] > 0 ? size[0] : 0) * size_t(size[1] > 0 ? size[1] : 0) *
                          size_t(components > 0 ? components : 0);
    for (CachedImage& cached : wrapping.images) {
        if (cached.size != size || cached.components != components)
            continue;
        if (cached.source == image || std::memcmp(cached.bytes.data(), image, length) == 0)
            return cached.node;
    }
    CachedImage made;
    made.size = size;
    made.components = components;
    made.bytes.assign(image, image + length);
    made.source = image;
    made.node = new SoTexture2;
    made.node->ref();
    made.node->image.setValue(size, components, image);
    wrapping.images.push_back(std::move(made));
    return wrapping.images.back().node;
}

void setObjectPart(SoBaseKit* object, const char* part, SoNode* node)
{
    object->setPart(part, node);
}

SoCallbackAction::Response keepPickableWhole(void* data, SoCallbackAction*, const SoNode* node)
{
    auto* wrapping = static_cast<Wrapping*>(data);
    auto* holder = new SoSeparator;
    holder->addChild(const_cast<SoNode*>(node));
    wrapping->destination->addChild(holder);
    return SoCallbackAction::PRUNE;
}

SoCallbackAction::Response wrapLight(void* data, SoCallbackAction* action, const SoNode* node)
{
    Conversion conversion{static_cast<Wrapping*>(data)->destination, 0};
    convertLight(&conversion, action, node);
    return SoCallbackAction::CONTINUE;
}

// The points of the traversal up to the highest index an index list names (the -1 ends
// skipped), in a node as long as that index; points past the traversal's are left at 0. A point
// no index names is kept as well, so that every stored value is one of the scene's.
template <typename Get>
void fillAtIndices(SoMFVec3f& points, const SoMFInt32& indices, int available, Get get)
{
    int highest = -1;
    for (int i = 0; i < indices.getNum(); ++i)
        if (indices[i] > highest)
            highest = indices[i];
    if (highest < 0)
        return;
    points.setNum(highest + 1);
    SbVec3f* out = points.startEditing();
    for (int index = 0; index <= highest; ++index)
        out[index] = index < available ? get(index) : SbVec3f(0, 0, 0);
    points.finishEditing();
}

SoCallbackAction::Response wrapShape(void* data, SoCallbackAction* action, const SoNode* node)
{
    auto* wrapping = static_cast<Wrapping*>(data);
    if (wrapping->progress && ++wrapping->shapesMet % 32 == 0 && wrapping->shapesCounted > 0)
        (*wrapping->progress)(double(wrapping->shapesMet) / double(wrapping->shapesCounted));
    auto* shape = const_cast<SoShape*>(static_cast<const SoShape*>(node));
    const SoType type = shape->getTypeId();
    const bool faceSet = type.isDerivedFrom(SoFaceSet::getClassTypeId());
    const bool indexedFaceSet = type.isDerivedFrom(SoIndexedFaceSet::getClassTypeId());
    const bool lineSet = type.isDerivedFrom(SoLineSet::getClassTypeId());
    const bool indexedLineSet = type.isDerivedFrom(SoIndexedLineSet::getClassTypeId());
    const bool vrmlFaces = type.isDerivedFrom(SoVRMLIndexedFaceSet::getClassTypeId());
    const bool vertexShape = type.isDerivedFrom(SoVertexShape::getClassTypeId());
    // Strips, meshes and point sets have no editable form: left out.
    if (vertexShape && !faceSet && !indexedFaceSet && !lineSet && !indexedLineSet)
        return SoCallbackAction::CONTINUE;

    PickableShapeKit* kit = nullptr;
    if (vertexShape && !indexedLineSet) {
        // Its shape, coordinates, hints and transform are set below.
        PickableSurfaceKit::ObjectPartsGiven given;
        kit = new PickableSurfaceKit;
    } else if (vrmlFaces) {
        kit = new PickableSurfaceKit;
    } else if (type.isDerivedFrom(SoText3::getClassTypeId())) {
        kit = new PickableTextKit;
    } else {
        kit = new PickableShapeKit;
    }
    if (!kit->isOfType(PickableTextKit::getClassTypeId()))
        kit->setSurfaceType(wrapping->surfaceType);
    const SoPath* path = action->getCurPath();
    for (int i = path->getLength() - 1; i >= 0; --i) {
        if (path->getNode(i)->getName().getLength() > 0) {
            kit->setName(path->getNode(i)->getName());
            break;
        }
    }
    // The object's separator holds it from here on.
    auto* holder = new SoSeparator;
    holder->addChild(kit);
    auto* object = static_cast<SoBaseKit*>(kit->getPart("poObject", TRUE));
    std::vector<std::pair<SoNode*, SbBool>> quiet;
    {
        std::vector<SoNode*> pending {kit};
        while (!pending.empty()) {
            SoNode* n = pending.back();
            pending.pop_back();
            n->ref();
            quiet.emplace_back(n, n->enableNotify(FALSE));
            if (SoChildList* c = n->getChildren())
                for (int i = 0; i < c->getLength(); ++i)
                    pending.push_back((*c)[i]);
        }
    }

    SbColor ambient, diffuse, specular, emission;
    float shininess = 0, transparency = 0;
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency);
    auto* material = new SoMaterial;
    material->ambientColor = ambient;
    material->diffuseColor = diffuse;
    material->specularColor = specular;
    material->emissiveColor = emission;
    material->transparency = transparency;
    setObjectPart(object, "appearance.material", material);

    SbVec2s imageSize(0, 0);
    int components = 0;
    const unsigned char* image = action->getTextureImage(imageSize, components);
    if (image && imageSize[0] > 0 && imageSize[1] > 0 && components > 0) {
        SbVec3f translation, scale;
        SbRotation rotation, orientation;
        action->getTextureMatrix().getTransform(translation, rotation, scale, orientation);
        auto* placement = new SoTexture2Transform;
        placement->translation.setValue(translation[0], translation[1]);
        SbVec3f axis;
        float angle = 0;
        rotation.getValue(axis, angle);
        placement->rotation = axis[2] < 0 ? -angle : angle;
        placement->scaleFactor.setValue(scale[0], scale[1]);
        placement->center.setValue(0, 0);
        setObjectPart(object, "texture2Transform", placement);
        const int count = action->getNumTextureCoordinates();
        if (count > 0) {
            auto* coordinates = new SoTextureCoordinate2;
            coordinates->point.setNum(count);
            SbVec2f* out = coordinates->point.startEditing();
            for (int i = 0; i < count; ++i)
                out[i] = action->getTextureCoordinate2(i);
            coordinates->point.finishEditing();
            setObjectPart(object, "textureCoordinate2", coordinates);
        }
        setObjectPart(object, "appearance.texture2", textureFor(*wrapping, image, imageSize, components));
    }
    auto* lightModel = new SoLightModel;
    lightModel->model = action->getLightModel();
    setObjectPart(object, "appearance.lightModel", lightModel);
    auto* transform = new SoTransform;
    transform->setMatrix(action->getModelMatrix());
    setObjectPart(object, "transform", transform);

    const int available = action->getNumCoordinates();
    if (indexedFaceSet || indexedLineSet) {
        auto* indexed = static_cast<SoIndexedShape*>(shape);
        setObjectPart(object, "shape", shape);
        auto* coordinates = new SoCoordinate3;
        fillAtIndices(coordinates->point, indexed->coordIndex, available,
                      [&](int i) { return action->getCoordinate3(i); });
        setObjectPart(object, "coordinate3", coordinates);
        auto* normals = new SoNormal;
        const int normalCount = int(action->getNumNormals());
        fillAtIndices(normals->vector, indexed->normalIndex, normalCount, [&](int i) { return action->getNormal(i); });
        setObjectPart(object, "normal", normals);
        // Normals indexed otherwise than per vertex keep their binding: under the kit's own (per
        // vertex) the shape would read more normal indices than it has, and the stored case would
        // be refused when read again.
        const int binding = action->getNormalBinding();
        if (indexed->normalIndex.getNum() > 0 && binding != SoNormalBinding::PER_VERTEX_INDEXED &&
            binding != SoNormalBinding::DEFAULT) {
            auto* bound = new SoNormalBinding;
            bound->value = binding;
            setObjectPart(object, "normalBinding", bound);
        }
    } else if (faceSet || lineSet) {
        const int start = faceSet ? static_cast<SoFaceSet*>(shape)->startIndex.getValue()
                                  : static_cast<SoLineSet*>(shape)->startIndex.getValue();
        const SoMFInt32& counts = faceSet ? static_cast<SoFaceSet*>(shape)->numVertices
                                          : static_cast<SoLineSet*>(shape)->numVertices;
        // The points come from the shape's own vertex property when it has one.
        const SoVertexProperty* own = static_cast<const SoVertexProperty*>(
            static_cast<SoVertexShape*>(shape)->vertexProperty.getValue());
        const int ownCount = own && own->isOfType(SoVertexProperty::getClassTypeId()) ? own->vertex.getNum() : -1;
        const int total = ownCount >= 0 ? ownCount : available;
        auto point = [&](int i) { return ownCount >= 0 ? own->vertex[i] : action->getCoordinate3(i); };
        auto* coordinates = new SoCoordinate3;
        // A new coordinate node holds one point of its own.
        coordinates->point.setNum(0);
        std::vector<int32_t> indices;
        int next = start < 0 ? 0 : start;
        for (int f = 0; f < counts.getNum() && next < total; ++f) {
            int n = counts[f];
            if (n == -1)
                n = total - next;
            for (int k = 0; k < n && next < total; ++k, ++next) {
                indices.push_back(coordinates->point.getNum());
                coordinates->point.set1Value(coordinates->point.getNum(), point(next));
            }
            indices.push_back(-1);
        }
        SoIndexedShape* made = faceSet ? static_cast<SoIndexedShape*>(new SoIndexedFaceSet)
                                       : static_cast<SoIndexedShape*>(new SoIndexedLineSet);
        made->coordIndex.setValues(0, int(indices.size()), indices.data());
        setObjectPart(object, "shape", made);
        setObjectPart(object, "coordinate3", coordinates);
        auto* normals = new SoNormal;
        const int normalCount = int(action->getNumNormals());
        normals->vector.setNum(normalCount);
        SbVec3f* out = normals->vector.startEditing();
        for (int i = 0; i < normalCount; ++i)
            out[i] = action->getNormal(i);
        normals->vector.finishEditing();
        setObjectPart(object, "normal", normals);
        if (faceSet) {
            auto* binding = new SoNormalBinding;
            binding->value = action->getNormalBinding();
            setObjectPart(object, "normalBinding", binding);
        }
    } else if (type.isDerivedFrom(SoNurbsCurve::getClassTypeId())) {
        setObjectPart(object, "shape", shape);
        auto* coordinates = new SoCoordinate3;
        coordinates->point.setNum(available);
        SbVec3f* out = coordinates->point.startEditing();
        for (int i = 0; i < available; ++i)
            out[i] = action->getCoordinate3(i);
        coordinates->point.finishEditing();
        setObjectPart(object, "coordinate3", coordinates);
    } else if (vrmlFaces) {
        auto* vrml = static_cast<SoVRMLIndexedFaceSet*>(shape);
        auto* made = new SoIndexedFaceSet;
        made->coordIndex = vrml->coordIndex;
        auto* coordinates = new SoCoordinate3;
        if (auto* points = static_cast<SoVRMLCoordinate*>(vrml->coord.getValue());
            points && points->isOfType(SoVRMLCoordinate::getClassTypeId()))
            coordinates->point = points->point;
        auto* texturePoints = static_cast<SoVRMLTextureCoordinate*>(vrml->texCoord.getValue());
        if (texturePoints && texturePoints->isOfType(SoVRMLTextureCoordinate::getClassTypeId()) &&
            vrml->texCoordIndex.getNum() > 0) {
            auto* coordinates2 = new SoTextureCoordinate2;
            coordinates2->point = texturePoints->point;
            setObjectPart(object, "textureCoordinate2", coordinates2);
            made->textureCoordIndex = vrml->texCoordIndex;
        }
        setObjectPart(object, "shape", made);
        setObjectPart(object, "coordinate3", coordinates);
    } else {
        setObjectPart(object, "shape", shape);
        if (kit->isOfType(PickableTextKit::getClassTypeId()))
            static_cast<PickableTextKit*>(kit)->setTextHeight(action->getFontSize());
    }
    if (vertexShape) {
        auto* hints = new SoShapeHints;
        hints->vertexOrdering = action->getVertexOrdering();
        hints->shapeType = action->getShapeType();
        hints->faceType = action->getFaceType();
        setObjectPart(object, "shapeHints", hints);
    }
    for (auto it = quiet.rbegin(); it != quiet.rend(); ++it) {
        it->first->enableNotify(it->second);
        it->first->unref();
    }
    wrapping->destination->addChild(holder);
    return SoCallbackAction::CONTINUE;
}

// The shapes the traversal will meet below the node (each time a shared one is met), pickable
// objects passed over as the import keeps them whole.
size_t shapesBelow(SoNode* root)
{
    size_t count = 0;
    std::vector<SoNode*> pending{root};
    while (!pending.empty()) {
        SoNode* node = pending.back();
        pending.pop_back();
        if (node->isOfType(PickableShapeKit::getClassTypeId()))
            continue;
        if (node->isOfType(SoShape::getClassTypeId()))
            ++count;
        if (SoChildList* children = node->getChildren())
            for (int i = 0; i < children->getLength(); ++i)
                pending.push_back((*children)[i]);
    }
    return count;
}

}  // namespace

void wrapSceneInPickableKits(SoNode* source, SoSeparator* destination, int surfaceType,
                             const std::function<void(double)>& progress)
{
    if (!source || !destination)
        return;
    {
        Wrapping wrapping{destination, surfaceType, {}};
        if (progress) {
            wrapping.progress = &progress;
            wrapping.shapesCounted = shapesBelow(source);
        }
        SoCallbackAction action;
        action.addPreCallback(PickableShapeKit::getClassTypeId(), keepPickableWhole, &wrapping);
        action.addPreCallback(SoShape::getClassTypeId(), wrapShape, &wrapping);
        action.addPreCallback(SoLight::getClassTypeId(), wrapLight, &wrapping);
        action.apply(source);
    }
    SoSearchAction search;
    search.setType(SoInfo::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(destination);
    for (int i = 0; i < search.getPaths().getLength(); ++i)
        if (static_cast<SoInfo*>(search.getPaths()[i]->getTail())->string.getValue() == "QEL VERSION 1.0 FILE")
            return;
    auto* marker = new SoInfo;
    marker->string = "QEL VERSION 1.0 FILE";
    destination->insertChild(marker, 0);
}
