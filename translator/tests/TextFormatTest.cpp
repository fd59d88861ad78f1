// Texts as they read: the format codes of multiline texts and the "%%" codes of texts, and texts
// of any characters through drawconv's written scene and the checked scene reader.
#include "TranslatorTestSupport.h"

#include "foundation/SceneValidation.h"
#include "translator/entities/EntityHandlers.h"

#include <Inventor/SoPath.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoText3.h>

namespace {

using namespace translatortest;
using Lines = std::vector<std::string>;

TEST(TextFormat, MultilineTextCodesAreTakenAsTheyAreMeant)
{
    struct Case {
        const char* contents;
        Lines paragraphs;
    };
    const Case cases[] = {
        {"Line 1\\PLine 2\\PLine 3", {"Line 1", "Line 2", "Line 3"}},
        {"{\\fArial|b1|i0|c0|p34;Kerb} stone", {"Kerb stone"}},
        {"\\A1;\\H2.5x;\\W0.8;\\Q15;\\T1.1;\\C1;red\\c255;", {"red"}},
        {"\\LUnder\\l and \\OOver\\o \\Kstruck\\k", {"Under and Over struck"}},
        {"C:\\\\TEMP\\\\", {"C:\\TEMP\\"}},
        {"\\{literal braces\\}", {"{literal braces}"}},
        {"non\\~breaking", {"non breaking"}},
        {"\\S1^2; and \\S3/4; and \\S5#8;", {"1/2 and 3/4 and 5/8"}},
        {"%%c 12, 30%%d, %%p0.5, 100%%%", {"\xE2\x8C\x80 12, 30\xC2\xB0, \xC2\xB1" "0.5, 100%"}},
        {"ends with a code\\P", {"ends with a code", ""}},
        {"a stray backslash at the end\\", {"a stray backslash at the end\\"}},
        {"\\pxi-3,l3,t4;Indented", {"Indented"}},
        {"unknown \\Zcode", {"unknown Zcode"}},
        {"\\fArial", {""}},  // a setting cut off at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(translator::mtextParagraphs(c.contents), c.paragraphs) << c.contents;
}

TEST(TextFormat, SingleLineTextsReadTheirPercentCodes)
{
    EXPECT_EQ(translator::plainText("%%c50 %%D %%P %%%"), "\xE2\x8C\x80" "50 \xC2\xB0 \xC2\xB1 %");
    EXPECT_EQ(translator::plainText("%%uUnderlined%%u"), "Underlined");
    EXPECT_EQ(translator::plainText("%%065"), "A");
    EXPECT_EQ(translator::plainText("50% %"), "50% %");
    EXPECT_EQ(translator::plainText("%%"), "%%");
}

// The drawing that showed it: texts ending in a backslash, a multiline text with backslashes and
// quotes between paragraphs, and one more text after them. drawconv's scene is read back by the
// checked reader with every text as it reads.
TEST(TextFormat, TextsWithBackslashesAndQuotesComeBackFromTheWrittenScene)
{
    DrawingText d;
    d.tables({{"0"}});
    const std::string bytes = entitiesOnly(d, [](DrawingText& t) {
        t.dxf.entity("TEXT", "0").point(10, 0, 0, 0).real(40, 1).text(1, "C:\\TEMP\\");
        t.dxf.entity("MTEXT", "0").point(10, 0, 10, 0).real(40, 1).real(41, 60).integer(71, 1)
            .text(1, "Line\\P1\\\\\\PLine \"2\"\\PLine 3\\");
        t.dxf.entity("TEXT", "0").point(10, 0, 20, 0).real(40, 1).text(1, "Elm \"Street\" 12");
    });
    Translated out(bytes);
    ASSERT_EQ(out.layers.texts.size(), 1u);
    std::string problem;
    SoSeparator* scene = readCheckedScene(out.layers.texts[0].data(), out.layers.texts[0].size(), &problem);
    ASSERT_NE(scene, nullptr) << problem << "\n" << out.layers.texts[0];
    scene->ref();
    std::vector<Lines> texts;
    SoSearchAction search;
    search.setType(SoText3::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(scene);
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        auto* text = static_cast<SoText3*>(search.getPaths()[i]->getTail());
        Lines lines;
        for (int k = 0; k < text->string.getNum(); ++k)
            lines.emplace_back(text->string[k].getString());
        texts.push_back(lines);
    }
    scene->unref();
    // A string (each line of a text too) cannot end in a backslash in the scene's text: a space
    // follows it.
    const std::vector<Lines> expected = {{"C:\\TEMP\\ "}, {"Line", "1\\ ", "Line \"2\"", "Line 3\\ "}, {"Elm \"Street\" 12"}};
    EXPECT_EQ(texts, expected);
}

}  // namespace

namespace {

// Texts keep their characters, wide ones too, also where a tall multiline text is wrapped into
// lines: the scene holds them as UTF-8.
TEST(TextFormat, WideCharactersStayWholeInTextsAndWrappedLines)
{
    DrawingText d;
    d.dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1021").endSection();
    d.tables({{"0"}});
    const std::string bytes = entitiesOnly(d, [](DrawingText& t) {
        t.dxf.entity("TEXT", "0").point(10, 0, 0, 0).real(40, 1).text(1, "Stra\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \\U+00E9");
        // Column 4 units wide at height 1: about five characters a line; 6 units tall.
        t.dxf.entity("MTEXT", "0").point(10, 0, 10, 0).real(40, 1).real(41, 4).real(43, 6).integer(71, 1)
            .text(1, "\xC3\x9C" "ber \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xCE\x94\xCE\xB4 \xC3\xBC");
    });
    Translated out(bytes);
    ASSERT_EQ(out.layers.roots.size(), 1u);
    std::vector<Lines> texts;
    SoSearchAction search;
    search.setType(SoText3::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.apply(out.layer(0));
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        auto* text = static_cast<SoText3*>(search.getPaths()[i]->getTail());
        Lines lines;
        for (int k = 0; k < text->string.getNum(); ++k)
            lines.emplace_back(text->string[k].getString());
        texts.push_back(lines);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (Lines {"Stra\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9"}));
    // Words counted in characters, not bytes: "日本語 Δδ" is five.
    EXPECT_EQ(texts[1], (Lines {"\xC3\x9C" "ber", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xCE\x94\xCE\xB4", "\xC3\xBC"}));
}

}  // namespace

namespace {

// A text of nothing shows nothing: an empty text in the scene is boxed as endless by the scene
// library, and View All would frame nothing.
TEST(TextFormat, EmptyTextsLeaveNoTextInTheScene)
{
    DrawingText d;
    d.tables({{"0"}});
    Translated out(entitiesOnly(d, [](DrawingText& t) {
        t.line("0", 0, 0, 10, 5);
        t.dxf.entity("TEXT", "0").point(10, 1, 1, 0).real(40, 1).text(1, "");
        t.dxf.entity("MTEXT", "0").point(10, 0, 10, 0).real(40, 1).text(1, "{\\fArial;}\\P ");
    }));
    ASSERT_EQ(out.layers.roots.size(), 1u);
    SoSearchAction search;
    search.setType(SoText3::getClassTypeId());
    search.apply(out.layer(0));
    EXPECT_EQ(search.getPath(), nullptr);
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(out.layer(0));
    EXPECT_EQ(box.getBoundingBox().getMax(), SbVec3f(10, 5, 0));
}

}  // namespace
