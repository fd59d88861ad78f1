#pragma once
// Whether the program's scene readers (foundation/SceneValidation.h) are reading a scene now, on
// this thread. A node kit that the scene library makes while it reads a file may leave unmade the
// default parts that the file will replace, and make those still missing once it has been read:
// building a road object's shape kit only for the file's to replace it is a third of the cost of
// reading the object. A kit made meanwhile that is not read itself (a default part of another
// kit) is completed when the read ends, by the hooks the kits add.
class SceneReadScope {
public:
    SceneReadScope();
    // The outermost scope runs the end hooks.
    ~SceneReadScope();
    SceneReadScope(const SceneReadScope&) = delete;
    SceneReadScope& operator=(const SceneReadScope&) = delete;

    static bool reading();
};

// Adds a hook run when the outermost scope of a thread ends (once per hook; added at start-up).
void addSceneReadEndHook(void (*hook)());
