// Single-line and multiline text as 3-D text of the scene: the front of each character, at a
// font size from the text height.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include <cmath>

namespace translator {

namespace {

float nonNegative(double value)
{
    return std::isfinite(value) && value > 0.0 ? static_cast<float>(std::min(value, 1e6)) : 0.0f;
}

const drawing::TextStyle* styleOf(const Translation& t, int style)
{
    if (style < 0 || static_cast<size_t>(style) >= t.drawing.styles.size())
        return nullptr;
    return &t.drawing.styles[static_cast<size_t>(style)];
}

size_t characters(const std::string& text)
{
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The typeface of a style: its TrueType family when it names one, else the name of its TrueType
// font file without the extension; empty for the drawing program's own fonts.
std::string typefaceOf(const drawing::TextStyle& style)
{
    if (!style.typeface.empty())
        return style.typeface;
    const std::string& file = style.fontFile;
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && dot + 4 == file.size()) {
        std::string extension = file.substr(dot + 1);
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "ttf" || extension == "otf") {
            const size_t slash = file.find_last_of("/\\");
            return file.substr(slash == std::string::npos ? 0 : slash + 1, dot - (slash == std::string::npos ? 0 : slash + 1));
        }
    }
    return std::string();
}

}  // namespace

std::vector<std::string> wrapWords(const std::string& contents, double width)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < contents.size()) {
        while (start < contents.size() && contents[start] == ' ')
            ++start;
        size_t end = start;
        while (end < contents.size() && contents[end] != ' ')
            ++end;
        if (end > start)
            words.push_back(contents.substr(start, end - start));
        start = end;
    }
    std::vector<std::string> lines;
    if (words.empty())
        return lines;
    std::string current = words[0];
    for (size_t k = 1; k < words.size(); ++k) {
        const std::string& word = words[k];
        if (static_cast<double>(characters(word) + characters(current)) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current += ' ';
            current += word;
        }
    }
    lines.push_back(current);
    return lines;
}

void drawText(Translation& t, const drawing::Entity& entity)
{
    if (t.skipIfLayerOff(entity))
        return;
    t.applyEntityColor(entity);
    t.logLine("PROCESSING TEXT STARTED...");
    buildTextNodes(t, entity);
    t.logLine("PROCESSING TEXT SUCCESS...");
}

void buildTextNodes(Translation& t, const drawing::Entity& entity)
{
    const auto* text = std::get_if<drawing::TextData>(&entity.data);
    if (!text)
        return;
    const drawing::TextStyle* style = styleOf(t, text->style);
    const Vec3f position = t.offsetOnly(text->position);

    auto* drawStyle = new scene::DrawStyle;
    drawStyle->lineWidth = nonNegative(entity.thickness);
    t.append(drawStyle);
    // The text's place and turn stay with the text: later shapes of the layer are not moved.
    auto* placed = new scene::TransformSeparator;
    auto* translation = new scene::Translation;
    translation->translation = position;
    placed->addChild(translation);
    auto* rotation = new scene::RotationXYZ;
    rotation->axis = scene::RotationXYZ::Z;
    rotation->angle = t.single(text->rotation);
    placed->addChild(rotation);
    auto* font = new scene::Font;
    font->name = style ? style->name.c_str() : "Standard";
    font->size = t.single(2.0 * text->height);
    placed->addChild(font);
    auto* text3 = new scene::Text3;
    text3->string = text->text.c_str();
    text3->spacing = 1.0f;
    text3->parts = scene::Text3::FRONT;
    text3->justification = scene::Text3::LEFT;
    placed->addChild(text3);
    t.append(placed);
}

void drawMText(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING MTEXT STARTED...");
    const auto* mtext = std::get_if<drawing::MTextData>(&entity.data);
    if (!mtext)
        return;
    const drawing::TextStyle* style = styleOf(t, mtext->style);
    auto* text3 = new scene::Text3;
    switch (mtext->attachment) {
    case 1: case 4: case 7: text3->justification = scene::Text3::LEFT; break;
    case 2: case 5: case 8: text3->justification = scene::Text3::CENTER; break;
    case 3: case 6: case 9: text3->justification = scene::Text3::RIGHT; break;
    default: break;
    }
    const double h = mtext->height;
    if (mtext->actualHeight > 2.0 * h) {
        const std::vector<std::string> lines = wrapWords(mtext->contents, mtext->actualWidth);
        text3->string.setNum(static_cast<int>(lines.size()));
        for (size_t k = 0; k < lines.size(); ++k)
            text3->string.set1Value(static_cast<int>(k), lines[k].c_str());
    } else {
        text3->string = mtext->contents.c_str();
    }
    text3->spacing = t.single(mtext->lineSpacingFactor);
    text3->parts = scene::Text3::FRONT;
    auto* font = new scene::Font;
    font->size = t.single(1.38 * h);
    if (style) {
        const std::string typeface = typefaceOf(*style);
        if (!typeface.empty())
            font->name = typeface.c_str();
    }
    const Vec3f at(t.single(mtext->location.x), t.single(mtext->location.y - h), t.single(mtext->location.z));
    auto* to = new scene::Translation;
    to->translation = at;
    t.append(to);
    t.append(font);
    t.append(text3);
    auto* back = new scene::Translation;
    back->translation = -at;
    t.append(back);
    t.logLine("PROCESSING MTEXT SUCCESS...");
}

}  // namespace translator
