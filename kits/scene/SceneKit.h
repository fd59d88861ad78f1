#pragma once
// The root kit of a scene: one ordered list of content nodes, the main object (the
// environment's kit) kept at its head.
#include <Inventor/nodekits/SoBaseKit.h>

class SceneKit : public SoBaseKit {
    SO_KIT_HEADER(SceneKit);
    SO_KIT_CATALOG_ENTRY_HEADER(skMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(skCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(skSAESwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(skChildList);

public:
    static void initClass();
    SceneKit();

    // Removes every child and forgets the main object.
    void clear();
    void setChanged() { touch(); }
    void addChild(SoNode* node);
    bool hasChild(SoNode* node);
    void removeChild(SoNode* node);
    void insertFirstChild(SoNode* node);
    // Replaces the main object in the child list, or puts it at the head.
    void setMainObject(SoNode* node);
    SoNode* mainObject() const { return mainObject_; }
    int numChildren();
    SoNode* child(int index);

protected:
    ~SceneKit() override;

private:
    class SoNodeKitListPart* list();
    SoNode* mainObject_ = nullptr;
};
