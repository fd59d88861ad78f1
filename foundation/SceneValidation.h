#pragma once
// Checks a scene read from outside the program (a case file's scene block, an imported scene
// file, vehicle geometry, a converter's output) before anything draws, picks or tessellates it.
//
// The scene library reads the coordinates, normals, texture coordinates and colours of a shape
// through the shape's index lists without checking them: one index beyond its array, an index
// list shorter than the one it runs beside, or an indexed shape with no coordinates crashes the
// first traversal that generates primitives. The check walks every node the way a traversal
// would (separators keep their state to themselves; every child of a switch is checked, since
// any of them may be shown later) and refuses the scene at the first shape that would read
// outside its arrays, naming that shape.
//
// The readers below read a scene and check it in one step; a refused scene is destroyed and the
// caller gets a message it can show as it stands, or the fault to word its own. Before the scene
// library reads a binary scene, the scanner (foundation/SceneScan.h) walks it; the library only
// ever sees the bytes of the scene the scan accepted.
#include "foundation/SceneScan.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a checked read found wrong: bytes the scene library could not read as a scene, or a fault
// the checks name (a damaged count, an index outside its array, a scene that needs more memory
// than there is).
struct SceneFault {
    enum Kind { None, Unreadable, Refused };
    SceneFault() = default;
    SceneFault(Kind k, std::string what, std::string left = std::string())
        : kind(k), detail(std::move(what)), leftOut(std::move(left))
    {
    }
    Kind kind = None;
    std::string detail;
    // What a read left out of the scene it gave (the draggers of a text scene, by class, one
    // name each), for the reader to say; empty when nothing was.
    std::string leftOut;
};

class SoNode;
class SoSeparator;

// True when every shape below root reads only inside its arrays: every coordinate index within
// -1 .. coordinates-1 with a coordinate node present, the normal, texture-coordinate and colour
// indices in use within their arrays and their index lists long enough, the vertices of
// non-indexed shapes present. Otherwise false, with the first fault described in problem (when
// given). A null root is valid.
bool sceneIndicesValid(SoNode* root, std::string* problem);

// The message a reader shows for a refused scene: the language text "ErSceneRefused" with the
// fault filled in.
std::string sceneRefusedMessage(const std::string& fault);
// The message of the readers below for bytes that are no scene at all ("ErSceneUnreadable"); the
// scene library's read-error handler has then named the fault.
std::string sceneUnreadableMessage();
// The message for a fault: the two above without a path; with one, the texts that name the file
// ("ErSceneFileRefused", "ErSceneFileUnreadable").
std::string sceneFaultMessage(const SceneFault& fault, const std::string& path = std::string());
// The message for a scene file whose draggers were left out ("WrSceneDraggersLeftOut").
std::string sceneDraggersLeftOutMessage(const std::string& path, const std::string& leftOut);

// The file the scene library would open for a file name a scene gives (a texture or picture when
// pictureFolders, an included scene otherwise), searched as the library searches: the name as it
// stands, then in each of its search folders. Empty when that file is a regular one or no file is
// found; otherwise its path. Opening a pipe waits for a writer, a device may never end, so the
// readers below leave such names out of the scenes they read (the rest of the scene is read as
// before) and report each through the scene library's read-error handler ("ErSceneFileNotRegular").
std::string nonRegularSceneFile(const std::string& name, bool pictureFolders);
// Makes the scene library check such names on the nodes that open files (textures, pictures,
// included scenes) whenever it reads one or a name is set on one it made, as the readers below
// do. Needs the library set up; done once, later calls do nothing.
void checkSceneFileNames();

// Pictures a scene names (textures, images, backgrounds) that the program does not read: a damaged
// file or a format its image readers do not know. The picture's node keeps an empty image and
// the scene goes on without it; the file is told to the sink, from the thread that read it (the
// application shows the message once the work at hand is done). Without a sink it goes to the
// debug log.
using RefusedPictureSink = std::function<void(const std::string& file)>;
void setRefusedPictureSink(RefusedPictureSink sink);
void notePictureRefused(const std::string& file);
// The message for such files ("ErPictureRefused"), one line each.
std::string pictureRefusedMessage(const std::vector<std::string>& files);

// Reads every node of a scene held in memory (as SoDB::readAll) and checks it. The root comes
// back unreferenced (ref it to keep it); null when the bytes are no scene or the check fails,
// with the message in problem (when given). A packed (gzip) scene is unpacked first; a text
// scene with a number longer than the scene library's reader can hold is refused unread.
SoSeparator* readCheckedScene(const void* bytes, size_t size, std::string* problem);
SoSeparator* readCheckedScene(const void* bytes, size_t size, SceneFault& fault);
// The same for a scene file; names of files in the scene are looked for beside it first. A path that
// is no regular file is unreadable, and is not opened.
SoSeparator* readCheckedSceneFile(const std::string& path, std::string* problem);
SoSeparator* readCheckedSceneFile(const std::string& path, SceneFault& fault);
// Reads the first node of the bytes (as SoDB::read), for readers that go on after the scene,
// and checks it. True with node set (referenced once, for the caller to unref) and used set to
// the bytes the scene took; false with node null and the message in problem.
bool readCheckedNode(const void* bytes, size_t size, SoNode*& node, size_t* used, std::string* problem);
bool readCheckedNode(const void* bytes, size_t size, SoNode*& node, size_t* used, SceneFault& fault);
// How far a read has come, 0 to 1, told every so often while the scene library reads.
using SceneReadProgress = std::function<void(double)>;
// As readCheckedNode for a binary scene of exactly these bytes that scanBinaryScene (first node)
// found sound before: the scan is not repeated, and the read tells its progress when asked. Any
// other scan: readCheckedNode.
bool readScannedNode(const void* bytes, size_t size, const SceneScan& scan, SoNode*& node, SceneFault& fault,
                     const SceneReadProgress& progress = {});
