/*
 * Writes a node as scene text into a growing memory buffer, and reads scenes back from a file or
 * from text through the checked reader. Both readers clear the problem message first and return a
 * root with one reference, which the caller must release with unref.
 */
#include "editor3d/ObjectFiles.h"

#include "foundation/SceneValidation.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <filesystem>

namespace editor3d {

const char kObjectMimeType[] = "application/x-veldra-objects";

bool objectFileNameTooLong(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return static_cast<int>(name.size()) > kMaxObjectFileName;
}

std::string pastedSignalName(const std::string& prefix, const std::string& name)
{
    // The prefix is kept first, so a long name loses its end: a prefix of 5 leaves room for 25.
    return (prefix + name).substr(0, 30);
}

namespace {

void* growBuffer(void* buffer, size_t size)
{
    return std::realloc(buffer, size);
}

}  // namespace

std::string sceneText(SoNode* node)
{
    if (!node)
        return std::string();
    SoOutput out;
    // The block must come from malloc, because growBuffer hands it to realloc when the output
    // outgrows 4096 bytes.
    void* start = std::malloc(4096);
    out.setBuffer(start, 4096, growBuffer);
    SoWriteAction writer(&out);
    writer.apply(node);
    // Growth may have moved the block, so the pointer from getBuffer is the one to copy from and
    // free, not start.
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    out.resetBuffer();
    std::free(buffer);
    // The writer ends its buffer with a terminating zero.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

SoSeparator* readObjectScene(const std::string& path, std::string& problem)
{
    problem.clear();
    SoSeparator* root = readCheckedSceneFile(path, &problem);
    if (root)
        root->ref();
    return root;
}

SoSeparator* readObjectSceneText(const std::string& text, std::string& problem)
{
    problem.clear();
    if (text.empty()) {
        problem = sceneUnreadableMessage();
        return nullptr;
    }
    SoSeparator* root = readCheckedScene(text.data(), text.size(), &problem);
    if (root)
        root->ref();
    return root;
}

}  // namespace editor3d
