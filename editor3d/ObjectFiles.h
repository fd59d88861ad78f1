#pragma once
// Objects of the 3-D editor as bytes: the object file (".q3d", a scene in the ASCII scene
// format), scene files loaded as one object, and the clipboard text of copied objects. The
// readers take the bytes through the checked scene reader (foundation/SceneValidation.h), so a
// damaged file or pasted text is refused with a message and never crashes a traversal.
#include <string>

class SoNode;
class SoSeparator;

namespace editor3d {

// The MIME type of the editor's objects on the clipboard (the text is an ASCII scene).
extern const char kObjectMimeType[];

// What a name may hold: a file name (without its folder) of 31 characters or more is refused.
constexpr int kMaxObjectFileName = 30;
bool objectFileNameTooLong(const std::string& path);

// The name of a pasted signal: the copy prefix and the old name, cut to 30 characters.
std::string pastedSignalName(const std::string& prefix, const std::string& name);

// The node written as an ASCII scene (empty for null).
std::string sceneText(SoNode* node);

// A scene file read and checked; null with the message in problem. The root comes back
// referenced once.
SoSeparator* readObjectScene(const std::string& path, std::string& problem);
// The same for scene text held in memory (the clipboard).
SoSeparator* readObjectSceneText(const std::string& text, std::string& problem);

}  // namespace editor3d
