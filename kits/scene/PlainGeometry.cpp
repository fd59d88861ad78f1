#include "kits/scene/PlainGeometry.h"

#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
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
