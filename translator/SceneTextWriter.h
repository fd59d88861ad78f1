#pragma once
// Writes the translator's scenes (SceneGraph.h) in the scene library's text format, fast: the
// coordinate, index and number fields that make up nearly all of a translated drawing are
// formatted here as the shortest text that reads back as the same single-precision number.
//
// Every string (texts, names, file names) is written quoted so that the program's checked scene
// reader takes it back unchanged: each double quote after a backslash, the backslashes as they
// stand (the reader keeps them, and a quote after one is the escaped quote). What that reader
// cannot take back is written as the nearest it can: a control character as a space, bytes that
// are no UTF-8 as U+FFFD, and a backslash at the very end of a string with a space after it (the
// reader has no form for a string that ends in a backslash).
#include "translator/SceneGraph.h"

#include <functional>
#include <string>

namespace translator {

class SceneTextWriter {
public:
    // The sink takes the text as it grows (in pieces of about a megabyte); false from it ends the
    // writing (failed() then tells).
    using Sink = std::function<bool(const char* data, size_t size)>;
    explicit SceneTextWriter(Sink sink);

    // The file header: "#Inventor V2.1 ascii" and a blank line.
    void header();
    // One top-level node with everything below it.
    void write(const scene::Node& root);
    // Hands the rest of the text to the sink; false when any hand-over failed.
    bool finish();
    bool failed() const { return failed_; }

    // The text of a scene as this writer makes it (tests, small scenes).
    static std::string toText(const scene::Node& root);
    // A string as the text format quotes it.
    static std::string quoted(const std::string& text);

    // The pieces the fields write with.
    void node(const scene::Node& node, int depth);
    void number(float value);
    void integer(int64_t value);
    void string(const std::string& text);
    void text(const char* text) { buffer_ += text; }
    void vectors(const float* values, int count, int width, int depth);
    void indent(int depth);
    void flushIfLarge();

private:
    Sink sink_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace translator
