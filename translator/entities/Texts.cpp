// Single-line and multiline text as 3-D text of the scene: the front of each character, at a
// font size from the text height.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"


#include "platform/drawing/TextEncoding.h"

#include <cctype>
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


// A "%%" code of a text at `at`: the character it stands for appended to out; the length of the
// code, 0 when there is none there.
size_t specialCharacter(const std::string& text, size_t at, std::string& out)
{
    if (at + 2 >= text.size() || text[at] != '%' || text[at + 1] != '%')
        return 0;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 2])));
    switch (c) {
    case 'c': out += "\xE2\x8C\x80"; return 3;  // diameter sign
    case 'd': out += "\xC2\xB0"; return 3;        // degree sign
    case 'p': out += "\xC2\xB1"; return 3;        // plus-minus sign
    case '%': out += '%'; return 3;
    case 'u': case 'o': case 'k': return 3;        // underline, overline, strike-through toggles
    default: break;
    }
    if (c >= '0' && c <= '9') {
        size_t end = at + 2;
        unsigned long code = 0;
        while (end < text.size() && end < at + 5 && std::isdigit(static_cast<unsigned char>(text[end])))
            code = code * 10 + static_cast<unsigned long>(text[end++] - '0');
        if (code >= 32)
            drawing::appendUtf8(out, code);
        return end - at;
    }
    return 0;
}


// The placement of a text in its separator: at its position, turned by its rotation about its
// normal and moved `down` along its own y axis, in the place the block references put it. A
// text outside references, flat in the drawing's plane, gets a translation and a turn; any other
// one the matrix of its whole placement.
void placeText(Translation& t, scene::TransformSeparator& placed, const drawing::Vec3& position, const drawing::Vec3& normal,
               double rotation, double down)
{
    const bool flat = normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0;
    const double c = std::cos(rotation), s = std::sin(rotation);
    if (flat && t.insertTransform.isIdentity()) {
        auto* translation = new scene::Translation;
        translation->translation = t.plain({position.x - s * down, position.y + c * down, position.z});
        placed.addChild(translation);
        if (rotation != 0.0 || down == 0.0) {
            auto* turn = new scene::RotationXYZ;
            turn->axis = scene::RotationXYZ::Z;
            turn->angle = t.single(rotation);
            placed.addChild(turn);
        }
        return;
    }
    // The text's own axes in the world, then through the references.
    drawing::Vec3 ax, ay, az;
    drawing::objectAxes(normal, ax, ay, az);
    const drawing::Vec3 x {c * ax.x + s * ay.x, c * ax.y + s * ay.y, c * ax.z + s * ay.z};
    const drawing::Vec3 y {-s * ax.x + c * ay.x, -s * ax.y + c * ay.y, -s * ax.z + c * ay.z};
    const drawing::Vec3 origin {position.x + y.x * down, position.y + y.y * down, position.z + y.z * down};
    const drawing::Vec3 wx = t.insertTransform.applyDirection(x);
    const drawing::Vec3 wy = t.insertTransform.applyDirection(y);
    const drawing::Vec3 wz = t.insertTransform.applyDirection(az);
    const drawing::Vec3 wo = t.placeDouble(origin);
    // The text format's matrices take row vectors: each row an axis, the last the move.
    auto* matrix = new scene::MatrixTransform;
    matrix->matrix = std::vector<float> {t.single(wx.x), t.single(wx.y), t.single(wx.z), 0.0f,
                                         t.single(wy.x), t.single(wy.y), t.single(wy.z), 0.0f,
                                         t.single(wz.x), t.single(wz.y), t.single(wz.z), 0.0f,
                                         t.single(wo.x), t.single(wo.y), t.single(wo.z), 1.0f};
    placed.addChild(matrix);
}

}  // namespace

std::string plainText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size();) {
        if (const size_t n = text[k] == '%' ? specialCharacter(text, k, out) : 0) {
            k += n;
            continue;
        }
        out += text[k++];
    }
    return out;
}

std::vector<std::string> mtextParagraphs(const std::string& contents)
{
    std::vector<std::string> paragraphs(1);
    const size_t n = contents.size();
    // The text up to the next ';' (a setting's value), with the ';'.
    auto skipSetting = [&](size_t k) {
        const size_t end = contents.find(';', k);
        return end == std::string::npos ? n : end + 1;
    };
    for (size_t k = 0; k < n;) {
        const char c = contents[k];
        if (c == '{' || c == '}') {
            ++k;  // a group of settings: the braces are not text
            continue;
        }
        if (c == '%') {
            if (const size_t used = specialCharacter(contents, k, paragraphs.back())) {
                k += used;
                continue;
            }
        }
        if (c != '\\' || k + 1 >= n) {
            paragraphs.back() += c;
            ++k;
            continue;
        }
        const char code = contents[k + 1];
        switch (code) {
        case 'P':
        case 'X':
        case 'N':
            paragraphs.emplace_back();
            k += 2;
            break;
        case '~':
            paragraphs.back() += ' ';
            k += 2;
            break;
        case '\\':
        case '{':
        case '}':
            paragraphs.back() += code;
            k += 2;
            break;
        case 'S': {
            // Stacked text: numerator and denominator split by ^, / or #, up to ';'.
            const size_t end = skipSetting(k + 2);
            std::string stacked = contents.substr(k + 2, end - (k + 2));
            if (!stacked.empty() && stacked.back() == ';')
                stacked.pop_back();
            for (char& s : stacked)
                if (s == '^' || s == '#')
                    s = '/';
            paragraphs.back() += stacked;
            k = end;
            break;
        }
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            k += 2;  // underline, overline and strike-through toggles
            break;
        case 'f': case 'F': case 'H': case 'h': case 'W': case 'w': case 'Q': case 'q': case 'T': case 't':
        case 'A': case 'a': case 'C': case 'c': case 'p':
            k = skipSetting(k + 2);  // a setting up to its ';'
            break;
        default:
            // Any other escaped character stands for itself.
            paragraphs.back() += code;
            k += 2;
            break;
        }
    }
    return paragraphs;
}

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
    const std::string shown = plainText(text->text);
    // A text of nothing (or of blanks) shows nothing: the scene library boxes it as endless.
    if (shown.find_first_not_of(' ') == std::string::npos)
        return;
    auto* drawStyle = new scene::DrawStyle;
    drawStyle->lineWidth = nonNegative(entity.thickness);
    t.append(drawStyle);
    // The text's place and turn stay with the text: later shapes of the layer are not moved.
    auto* placed = new scene::TransformSeparator;
    placeText(t, *placed, text->position, entity.normal, text->rotation, 0.0);
    auto* font = new scene::Font;
    font->name = style ? style->name.c_str() : "Standard";
    font->size = t.single(2.0 * text->height);
    placed->addChild(font);
    auto* text3 = new scene::Text3;
    text3->string = shown;
    text3->spacing = 1.0f;
    text3->parts = scene::Text3::FRONT;
    text3->justification = scene::Text3::LEFT;
    placed->addChild(text3);
    t.append(placed);
}

// The lines of a multiline text: one for each paragraph; a tall text's paragraphs wrapped at its
// column width (else its actual width), counted in characters of about 0.75 of the text height.
std::vector<std::string> mtextLines(const drawing::MTextData& mtext)
{
    const double h = mtext.height;
    const double column = mtext.referenceWidth > 0.0 ? mtext.referenceWidth : mtext.actualWidth;
    const double perLine = h > 0.0 ? column / (0.75 * h) : 0.0;
    std::vector<std::string> lines;
    for (const std::string& paragraph : mtextParagraphs(mtext.contents)) {
        if (mtext.actualHeight > 2.0 * h && std::isfinite(perLine) && perLine > 0.0) {
            const std::vector<std::string> wrapped = wrapWords(paragraph, perLine);
            if (wrapped.empty())
                lines.emplace_back();
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        } else {
            lines.push_back(paragraph);
        }
    }
    return lines;
}

void drawMText(Translation& t, const drawing::Entity& entity)
{
    t.applyEntityColor(entity);
    t.logLine("PROCESSING MTEXT STARTED...");
    const auto* mtext = std::get_if<drawing::MTextData>(&entity.data);
    if (!mtext)
        return;
    const drawing::TextStyle* style = styleOf(t, mtext->style);
    const std::vector<std::string> lines = mtextLines(*mtext);
    // A text of nothing (or of blanks) shows nothing: the scene library boxes it as endless.
    bool blank = true;
    for (const std::string& line : lines)
        blank = blank && line.find_first_not_of(' ') == std::string::npos;
    if (blank) {
        t.logLine("PROCESSING MTEXT SUCCESS...");
        return;
    }
    auto* text3 = new scene::Text3;
    switch (mtext->attachment) {
    case 1: case 4: case 7: text3->justification = scene::Text3::LEFT; break;
    case 2: case 5: case 8: text3->justification = scene::Text3::CENTER; break;
    case 3: case 6: case 9: text3->justification = scene::Text3::RIGHT; break;
    default: break;
    }
    const double h = mtext->height;
    text3->string.setNum(static_cast<int>(lines.size()));
    for (size_t k = 0; k < lines.size(); ++k)
        text3->string.set1Value(static_cast<int>(k), lines[k]);
    text3->spacing = t.single(mtext->lineSpacingFactor);
    text3->parts = scene::Text3::FRONT;
    auto* font = new scene::Font;
    font->size = t.single(1.38 * h);
    if (style) {
        const std::string typeface = typefaceOf(*style);
        if (!typeface.empty())
            font->name = typeface.c_str();
    }
    // The first line's top at the text's location: the text is placed one height lower.
    auto* placed = new scene::TransformSeparator;
    placeText(t, *placed, mtext->location, entity.normal, mtext->rotation, -h);
    placed->addChild(font);
    placed->addChild(text3);
    t.append(placed);
    t.logLine("PROCESSING MTEXT SUCCESS...");
}

}  // namespace translator
