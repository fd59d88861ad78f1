#include "translator/SceneTextWriter.h"

#include "platform/drawing/TextEncoding.h"

#include <charconv>
#include <cmath>

namespace translator {

namespace {

constexpr size_t kFlushSize = 1 << 20;

}  // namespace

SceneTextWriter::SceneTextWriter(Sink sink) : sink_(std::move(sink))
{
    buffer_.reserve(kFlushSize + 4096);
}

void SceneTextWriter::header()
{
    buffer_ += "#Inventor V2.1 ascii\n\n";
}

void SceneTextWriter::flushIfLarge()
{
    if (buffer_.size() < kFlushSize)
        return;
    if (!failed_ && !sink_(buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
}

bool SceneTextWriter::finish()
{
    if (!buffer_.empty() && !failed_ && !sink_(buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
    return !failed_;
}

void SceneTextWriter::indent(int depth)
{
    buffer_.append(static_cast<size_t>(depth) * 2, ' ');
}

void SceneTextWriter::number(float value)
{
    if (!std::isfinite(value))
        value = 0.0f;  // the scene reader takes no other
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, static_cast<size_t>(result.ptr - text));
}

void SceneTextWriter::integer(int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    buffer_.append(text, static_cast<size_t>(result.ptr - text));
}

std::string SceneTextWriter::quoted(const std::string& text)
{
    // The scene library's reader takes every character of a quoted string as it stands, except
    // that a double quote after a backslash does not end the string and loses that backslash. So
    // a quote is written after a backslash, and a backslash before a quote (or before the end)
    // stays as it is: its quote is the escaped one. A string cannot end in a backslash there: a
    // space follows such a backslash, so the string reads back with the backslash and the space.
    const std::string valid = drawing::validUtf8(text);
    std::string out;
    out.reserve(valid.size() + 3);
    out += '"';
    for (char c : valid) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (u < 0x20 || u == 0x7F) {
            out += ' ';  // control characters cannot be told from the layout of the text
        } else {
            out += c;
        }
    }
    if (!valid.empty() && valid.back() == '\\')
        out += ' ';
    out += '"';
    return out;
}

void SceneTextWriter::string(const std::string& text)
{
    buffer_ += quoted(text);
}

void SceneTextWriter::vectors(const float* values, int count, int width, int depth)
{
    buffer_ += "[ ";
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            buffer_ += ",\n";
            indent(depth + 1);
        }
        for (int j = 0; j < width; ++j) {
            if (j > 0)
                buffer_ += ' ';
            number(values[k * width + j]);
        }
        if ((k & 1023) == 1023)
            flushIfLarge();
    }
    buffer_ += " ]\n";
}

void SceneTextWriter::write(const scene::Node& root)
{
    node(root, 0);
    flushIfLarge();
}

void SceneTextWriter::node(const scene::Node& n, int depth)
{
    indent(depth);
    if (!n.getName().empty()) {
        buffer_ += "DEF ";
        buffer_ += n.getName();
        buffer_ += ' ';
    }
    buffer_ += n.type();
    buffer_ += " {\n";
    for (const auto& [name, field] : n.fields()) {
        if (!field->isSet())
            continue;
        indent(depth + 1);
        buffer_ += name;
        buffer_ += ' ';
        field->write(*this, depth + 1);
        flushIfLarge();
    }
    if (const auto* group = dynamic_cast<const scene::Group*>(&n)) {
        for (int i = 0; i < group->getNumChildren(); ++i) {
            node(*group->getChild(i), depth + 1);
            flushIfLarge();
        }
    }
    indent(depth);
    buffer_ += "}\n";
}

std::string SceneTextWriter::toText(const scene::Node& root)
{
    std::string text;
    SceneTextWriter writer([&text](const char* data, size_t size) {
        text.append(data, size);
        return true;
    });
    writer.header();
    writer.write(root);
    writer.finish();
    return text;
}

// ---- The fields' texts ---------------------------------------------------------------------

namespace scene {

void SFFloat::write(SceneTextWriter& out, int) const
{
    out.number(value_);
    out.text("\n");
}

void SFInt32::write(SceneTextWriter& out, int) const
{
    out.integer(value_);
    out.text("\n");
}

void SFUShort::write(SceneTextWriter& out, int) const
{
    out.integer(value_);
    out.text("\n");
}

void SFVec3f::write(SceneTextWriter& out, int) const
{
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            out.text(" ");
        out.number(value_[k]);
    }
    out.text("\n");
}

void SFMatrix::write(SceneTextWriter& out, int depth) const
{
    for (size_t k = 0; k < 16; ++k) {
        if (k > 0)
            out.text(k % 4 == 0 ? "\n" : " ");
        if (k > 0 && k % 4 == 0)
            out.indent(depth + 1);
        out.number(k < value_.size() ? value_[k] : (k % 5 == 0 ? 1.0f : 0.0f));
    }
    out.text("\n");
}

void SFString::write(SceneTextWriter& out, int) const
{
    out.string(value_);
    out.text("\n");
}

void SFEnum::write(SceneTextWriter& out, int) const
{
    auto nameOf = [this](int value) -> const char* {
        for (int k = 0; k < count_; ++k)
            if (names_[k].value == value)
                return names_[k].name;
        return nullptr;
    };
    if (!mask_) {
        const char* name = nameOf(value_);
        out.text(name ? name : names_[0].name);
        out.text("\n");
        return;
    }
    std::string text;
    int named = 0;
    for (int k = 0; k < count_; ++k) {
        const int bit = names_[k].value;
        // Single bits only: a mask of several bits is written by its parts.
        if (bit != 0 && (bit & (bit - 1)) == 0 && (value_ & bit)) {
            text += named++ ? " | " : "";
            text += names_[k].name;
        }
    }
    out.text(named > 1 ? ("(" + text + ")").c_str() : named == 1 ? text.c_str() : "()");
    out.text("\n");
}

SFNode& SFNode::operator=(Node* node)
{
    node_.reset(node);
    set_ = true;
    return *this;
}

void SFNode::write(SceneTextWriter& out, int depth) const
{
    if (!node_) {
        out.text("NULL\n");
        return;
    }
    out.text("\n");
    out.node(*node_, depth + 1);
}

void MFFloat::write(SceneTextWriter& out, int depth) const
{
    out.vectors(values_.data(), getNum(), 1, depth);
}

void MFInt32::write(SceneTextWriter& out, int) const
{
    out.text("[ ");
    for (size_t k = 0; k < values_.size(); ++k) {
        if (k > 0)
            out.text(k % 16 == 0 ? ",\n" : ", ");
        out.integer(values_[k]);
    }
    out.text(" ]\n");
}

void MFVec2f::write(SceneTextWriter& out, int depth) const
{
    out.vectors(values_.empty() ? nullptr : values_[0].v, getNum(), 2, depth);
}

void MFVec3f::write(SceneTextWriter& out, int depth) const
{
    out.vectors(values_.empty() ? nullptr : values_[0].v, getNum(), 3, depth);
}

void MFVec4f::write(SceneTextWriter& out, int depth) const
{
    out.vectors(values_.empty() ? nullptr : values_[0].v, getNum(), 4, depth);
}

void MFString::write(SceneTextWriter& out, int) const
{
    out.text("[ ");
    for (size_t k = 0; k < values_.size(); ++k) {
        if (k > 0)
            out.text(", ");
        out.string(values_[k]);
    }
    out.text(" ]\n");
}

}  // namespace scene

}  // namespace translator
