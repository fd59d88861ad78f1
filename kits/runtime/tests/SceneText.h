#pragma once
// A scene written to memory as a scene file does it (Inventor text, or the binary form), and
// read back.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdlib>
#include <string>

inline std::string sceneText(SoNode* root, bool binary = false)
{
    SoOutput out;
    out.setBinary(binary ? TRUE : FALSE);
    out.setBuffer(std::malloc(4096), 4096, std::realloc);
    SoWriteAction write(&out);
    write.apply(root);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    out.resetBuffer();
    std::free(buffer);
    return text;
}

// The scene read back under a separator, referenced once (the caller unrefs); null when it does
// not read.
inline SoSeparator* readSceneText(const std::string& text)
{
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&in);
    if (root)
        root->ref();
    return root;
}
