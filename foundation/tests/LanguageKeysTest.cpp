// Every language key that the program's code names literally must be a label of the shipped
// language file: literals passed to the lookup functions, and every literal shaped like a
// message key.
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/tests/ResourceTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Literal {
    // Escapes stay as the source spells them, so \n is two characters here.
    std::string text;
    std::string before;  // the code just before the literal, blanks removed
    // The line of the opening quote, also for a raw string that runs over several lines.
    int line;
};

// The string literals of a C++ source, with the code that precedes each (comments, character
// literals and raw strings understood).
std::vector<Literal> stringLiterals(const std::string& src)
{
    std::vector<Literal> result;
    std::string code;  // code seen so far on the current statement, without blanks
    int line = 1;
    size_t i = 0;
    // Each branch that steps over text with line breaks has to pass it through here, or the later
    // line numbers come out too small.
    auto bump = [&](char c) {
        if (c == '\n')
            ++line;
    };
    while (i < src.size()) {
        char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            // Stops in front of the line break, which the last branch then counts.
            while (i < src.size() && src[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'))
                bump(src[i++]);
            i += 2;
        } else if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            // The delimiter stands between the quote and the parenthesis. It is empty for
            // R"(...)", which ends at )", while R"x(...)x" ends at )x". Without an opening or a
            // closing part the scan ends with what it has found so far.
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos)
                break;
            std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t end = src.find(close, open);
            if (end == std::string::npos)
                break;
            std::string text = src.substr(open + 1, end - open - 1);
            result.push_back({text, code, line});
            for (char t : text)
                bump(t);
            // The literal leaves an empty pair of quotes in the code, so its contents cannot be
            // taken for a call.
            code += "\"\"";
            i = end + close.size();
        } else if (c == '\'') {
            ++i;
            while (i < src.size() && src[i] != '\'') {
                // Steps over an escaped character, so that '\'' does not end at its second quote.
                // A '"' is passed here and opens no string.
                if (src[i] == '\\')
                    ++i;
                ++i;
            }
            ++i;
            code += "''";
        } else if (c == '"') {
            std::string text;
            ++i;
            while (i < src.size() && src[i] != '"') {
                // An escape is taken as a pair, so \" does not close the literal.
                if (src[i] == '\\' && i + 1 < src.size()) {
                    text += src[i];
                    ++i;
                }
                text += src[i];
                ++i;
            }
            ++i;
            result.push_back({text, code, line});
            code += "\"\"";
        } else {
            bump(c);
            // With the blanks gone, a call whose argument stands on the next line still ends in
            // showMessageKey( and is recognised.
            if (!std::isspace(static_cast<unsigned char>(c)))
                code += c;
            // The end of a statement or the edge of a block starts afresh, which keeps the text
            // before a literal to its own statement.
            if (c == ';' || c == '{' || c == '}')
                code.clear();
            ++i;
        }
    }
    return result;
}

bool isSourceFile(const fs::path& path)
{
    std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

// Folders that hold no program code of ours: tests, build trees, hidden folders.
bool isSkippedFolder(const std::string& name)
{
    // Leaving out the tests also keeps the sample keys of this file, such as ErOne, from being
    // looked up. The prefix test covers names like build-debug.
    return name == "tests" || name.rfind("build", 0) == 0 || (!name.empty() && name[0] == '.') ||
           name == "resources";
}

// A key and its place as path:line, with the path relative to the source root, for the failure
// message.
struct KeyUse {
    std::string key;
    std::string where;
};

std::vector<KeyUse> keysNamedInCode(const std::string& root)
{
    // The $ ties the name to the end of the preceding code, so the literal must come first in the
    // argument list. The front is open, so table.getText( matches too.
    static const std::regex callBefore(R"((languageText|showMessageKey|getText|findNode|showLoadProgressText)\($)");
    // A capital has to follow the prefix: ErOne is a key, the plain word Error is not.
    static const std::regex messageKey(R"(^(Er|Wr|Qu|Dirty)[A-Z][A-Za-z0-9_]*$)");
    std::vector<KeyUse> uses;
    // A written-out iterator loop, because leaving out a folder takes a call on the iterator
    // itself, made before it moves on.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && isSkippedFolder(it->path().filename().string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !isSourceFile(it->path()))
            continue;
        std::ifstream in(it->path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string relative = fs::relative(it->path(), root).string();
        for (const Literal& literal : stringLiterals(buffer.str())) {
            // Either sign is enough. In languageText("Label") + "ErTwo" the first literal counts
            // for its call, the second for its shape, as the code before it ends in a plus sign.
            if (std::regex_search(literal.before, callBefore) || std::regex_match(literal.text, messageKey))
                uses.push_back({literal.text, relative + ":" + std::to_string(literal.line)});
        }
    }
    return uses;
}

}  // namespace

TEST(LanguageKeys, LiteralsAreFoundWithTheirCalls)
{
    auto literals = stringLiterals("x = a ? '\"' : b; // \"ErNot\"\n/* \"ErNot2\" */ showMessageKey(\n  \"ErOne\");\n"
                                   "t = R\"(Er\"raw)\"; y = languageText(\"Label\") + \"ErTwo\";");
    ASSERT_EQ(literals.size(), 4u);
    EXPECT_EQ(literals[0].text, "ErOne");
    EXPECT_EQ(literals[0].before, "showMessageKey(");
    EXPECT_EQ(literals[0].line, 3);
    EXPECT_EQ(literals[1].text, "Er\"raw");
    EXPECT_EQ(literals[2].text, "Label");
    EXPECT_EQ(literals[2].before, "y=languageText(");
    EXPECT_EQ(literals[3].text, "ErTwo");
}

TEST(LanguageKeys, EveryKeyTheCodeNamesIsInTheShippedLanguageFile)
{
    Resources table;
    MessageRecorder recorder;
    std::string sys = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/";
    std::vector<std::string> names;
    std::vector<int32_t> values;
    // The unit names come from the shipped header and must be set before the load, which refuses
    // an entry with an unknown unit type.
    ASSERT_TRUE(table.parseEnumHeader(sys + "units.h", names, values));
    table.setUnitTypes(names);
    ASSERT_TRUE(table.loadLanguageFile(sys + "language.rsc")) << recorder.lastText();

    std::vector<KeyUse> uses = keysNamedInCode(VELDRA_SOURCE_ROOT);
    // A wrong root or a scanner that finds nothing would leave the loop below without work and let
    // the test pass.
    EXPECT_FALSE(uses.empty());
    std::set<std::string> missing;
    for (const KeyUse& use : uses) {
        // insert() tells whether the key is new to the set, so a missing key is reported once, at
        // the first place found.
        if (!table.hasLabel(use.key) && missing.insert(use.key).second)
            ADD_FAILURE() << "\"" << use.key << "\" (" << use.where << ") is no label of language.rsc";
    }
}

TEST(LanguageKeys, ShippedTextLinesHoldTheirTexts)
{
    // A text line without indentation before its opening quote reads as an empty line break.
    Resources table;
    MessageRecorder recorder;
    std::string sys = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/";
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(table.parseEnumHeader(sys + "units.h", names, values));
    table.setUnitTypes(names);
    ASSERT_TRUE(table.loadLanguageFile(sys + "language.rsc"));
    for (const auto& entry : table.entries()) {
        // Line breaks belong to Error texts; an entry of another kind that holds one fails.
        EXPECT_EQ(entry->text.find('\n') == std::string::npos || entry->kind == ResourceKind::Error, true)
            << entry->label;
        EXPECT_NE(entry->text, "\n") << entry->label;
    }
}

// The reader cuts a text at its kind's length (an Error's text with its line breaks) and reads a
// line of at most 511 characters: every text of the shipped file fits, so none is shown cut.
TEST(LanguageKeys, ShippedTextsFitTheLengthsTheReaderKeeps)
{
    // Opened as binary so that a carriage return is kept on all platforms and the loop removes it
    // itself.
    std::ifstream in(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/language.rsc", std::ios::binary);
    ASSERT_TRUE(in);
    std::string line, kind, label;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_LT(line.size(), 511u) << "line " << lineNo;
        if (line.empty() || line[0] == '-' || line[0] == ';')
            continue;
        // A line without indentation is the head of an entry. Its kind and label stay in force for
        // the indented lines after it, where the kind decides the length allowed.
        if (line[0] != '\t' && line[0] != ' ') {
            std::istringstream head(line);
            head >> kind >> label;
            continue;
        }
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        // Lines without a quoted part, such as rows of limits, have no text to measure.
        if (close == std::string::npos)
            continue;
        std::string text = line.substr(open + 1, close - open - 1);
        const bool error = kind == "Error";
        if (error)
            text = std::regex_replace(text, std::regex("\\\\n"), "\n");
        EXPECT_LE(text.size(), error ? kMaxErrorTextLength : kMaxTextLength)
            << label << " (line " << lineNo << "): " << text;
    }
}
