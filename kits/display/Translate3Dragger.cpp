// CLASS Translate3Dragger: the drag-point dragger's catalogue, nothing added. The x one-axis
// translator's rest and active parts hold this dragger's own handle geometry.
#include "kits/display/Translate3Dragger.h"

#include "kits/display/DraggerSets.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstring>

SO_KIT_SOURCE(Translate3Dragger);

namespace {

// The x handle: the drag-point dragger's grey stick (yellow while dragged), laid along x, with
// its own cylinder so that it can be sized apart from the y and z handles.
const char kXHandleScene[] =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  DEF translate3XHandle Separator {\n"
    "    Material { diffuseColor 0.5 0.5 0.5 emissiveColor 0.5 0.5 0.5 }\n"
    "    Rotation { rotation 0 0 1 1.57 }\n"
    "    DEF XCYLINDER Cylinder { height 1.5 radius 0.2 }\n"
    "  }\n"
    "  DEF translate3XHandleActive Separator {\n"
    "    Material { diffuseColor 0.5 0.5 0 emissiveColor 0.5 0.5 0 }\n"
    "    Rotation { rotation 0 0 1 1.57 }\n"
    "    Cylinder { height 1.5 radius 0.2 }\n"
    "  }\n"
    "}\n";

// Reads the handle scene once; the named handles are copied for every dragger.
SoNode* namedHandle(const char* name)
{
    static SoSeparator* scene = [] {
        SoInput in;
        in.setBuffer(kXHandleScene, std::strlen(kXHandleScene));
        SoSeparator* root = SoDB::readAll(&in);
        if (root)
            root->ref();
        return root;
    }();
    if (!scene)
        return nullptr;
    SoSearchAction search;
    search.setName(SbName(name));
    search.setInterest(SoSearchAction::FIRST);
    search.apply(scene);
    return search.getPath() ? search.getPath()->getTail() : nullptr;
}

SoNode* ownCopy(const char* name)
{
    SoNode* handle = namedHandle(name);
    if (!handle)
        return nullptr;
    SoNode* copy = handle->copy();
    copy->ref();
    copy->setName("");
    return copy;
}

} // namespace

void Translate3Dragger::initClass()
{
    SO_KIT_INIT_CLASS(Translate3Dragger, SoDragPointDragger, "DragPointDragger");
}

Translate3Dragger::Translate3Dragger()
{
    SO_KIT_CONSTRUCTOR(Translate3Dragger);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();

    xHandle_ = ownCopy("translate3XHandle");
    xHandleActive_ = ownCopy("translate3XHandleActive");
    // One-axis handles along x, y and z; no plane handle. The set is ours: Ctrl keeps it.
    keepDraggerSet(this);
    setDragPointSwitch(this, "xTranslatorSwitch", 0);
    setDragPointSwitch(this, "zTranslatorSwitch", 0);
    setDragPointSwitch(this, "xzTranslatorSwitch", -1);
    addStartCallback(showDragFeedback);
    // The base has connected its handles already (a second connection would register them
    // twice); only the x handle is put in.
    installXHandle();
}

Translate3Dragger::~Translate3Dragger()
{
    if (xHandle_)
        xHandle_->unref();
    if (xHandleActive_)
        xHandleActive_->unref();
}

SbBool Translate3Dragger::setUpConnections(SbBool onoff, SbBool doitalways)
{
    const SbBool previous = inherited::setUpConnections(onoff, doitalways);
    // The base puts its shared stick into every one-axis handle when it connects; the x handle
    // is ours.
    if (onoff)
        installXHandle();
    return previous;
}

void Translate3Dragger::installXHandle()
{
    if (!xHandle_ || !xHandleActive_)
        return;
    SoNode* x = getAnyPart("xTranslator", TRUE);
    if (!x || !x->isOfType(SoDragger::getClassTypeId()))
        return;
    static_cast<SoDragger*>(x)->setPartAsDefault("translator", xHandle_);
    static_cast<SoDragger*>(x)->setPartAsDefault("translatorActive", xHandleActive_);
}

void Translate3Dragger::resizeXTranslator()
{
    SoNode* x = getAnyPart("xTranslator", TRUE);
    if (!x || !x->isOfType(SoDragger::getClassTypeId()))
        return;
    SoNode* rest = static_cast<SoDragger*>(x)->getPart("translator", TRUE);
    if (!rest)
        return;
    SoSearchAction search;
    search.setName(SbName("XCYLINDER"));
    search.setInterest(SoSearchAction::FIRST);
    search.apply(rest);
    if (!search.getPath() || !search.getPath()->getTail()->isOfType(SoCylinder::getClassTypeId()))
        return;
    auto* cylinder = static_cast<SoCylinder*>(search.getPath()->getTail());
    cylinder->height = 120.0f;
    cylinder->radius = 10.0f;
}

void Translate3Dragger::showDragFeedback(void*, SoDragger* dragger)
{
    // The base shows the feedback line of its current set, which is the y set here: show the
    // line of the handle actually dragged.
    auto* self = static_cast<Translate3Dragger*>(dragger);
    SoDragger* active = self->getActiveChildDragger();
    if (!active || !active->isOfType(SoTranslate1Dragger::getClassTypeId()))
        return;
    static const char* const kHandles[3] = {"xTranslator", "yTranslator", "zTranslator"};
    static const char* const kFeedback[3] = {"xFeedbackSwitch", "yFeedbackSwitch", "zFeedbackSwitch"};
    for (int axis = 0; axis < 3; ++axis)
        setDragPointSwitch(self, kFeedback[axis], self->getAnyPart(kHandles[axis], FALSE) == active ? 0 : -1);
}
