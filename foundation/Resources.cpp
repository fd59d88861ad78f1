/*
 * Loads the program's texts, limits, formats and unit conversions from plain text files, then
 * answers lookups by label and converts values between program and display units. Start-up runs in
 * a fixed order: root folder, configuration, two enumeration headers, language file, units file,
 * conversion factors; later steps use what earlier ones stored. The language loader appends
 * entries to the table while a label index follows them, and a lookup walks the whole table when
 * that index is behind. Type name, program unit, display unit and factor lie in parallel arrays
 * under one unit type number. File-level pointers tie a table to the global accessors and to
 * reloads after a change of unit system.
 */
#include "foundation/Resources.h"

#include "foundation/AppServices.h"
#include "foundation/CommentLineReader.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PlainNumbers.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/PathMapping.h"
#include "platform/ProfileFile.h"
#include "platform/ShellFolders.h"

#include <atomic>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

// Not owned. It is set through setTheResources and cleared by the destructor of the table it
// points to, so the accessors see null instead of a destroyed table.
Resources* g_resources = nullptr;
// Told of every entry a lookup finds (the help's control tables are made with it); null: none.
ResourceLookupObserver g_lookupObserver = nullptr;
// A copy taken in startUp(); a later setRootFolder on a table does not change it.
std::string g_rootFolder;
// The table whose units follow the configuration's unit system (the one that started up).
Resources* g_unitsTable = nullptr;

// A change of the unit system: the units file of the new system is read and the factors are
// computed again, whatever the read answered (a failed read has shown its message).
void reloadUnitsOfSystem(int16_t system)
{
    // Null until a start-up has gone through completely, and again once that table is destroyed.
    if (!g_unitsTable)
        return;
    // Lines read before a failure have already replaced their display units, so the factors have
    // to be computed again even then, or names and factors would disagree.
    g_unitsTable->loadUnitsFile(g_unitsTable->sysFolder() + Resources::unitsFileName(system));
    g_unitsTable->computeConversionFactors();
}

// The order must match ResourceKind: load() casts the position found here straight to the
// enumeration, so "Coord3" at position 3 becomes kind 3. The search loop there runs over exactly
// ten names, so a new kind changes both places.
const char* const kOpCodes[] = {"Numeric", "Calc",    "Coord2", "Coord3", "Label",
                                "Convert", "Menu",    "Error",  "Column", "Picture"};

// printf into a std::string, for the program's own fixed message texts.
std::string fixedText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer first and only builds a larger string when that is too small. The
// count returned by vsnprintf leaves out the closing zero: 511 characters still fit the 512 bytes,
// while 512 characters take the second pass.
std::string fixedText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char small[512];
    va_list copy;
    // The first vsnprintf uses up the list it is given, so it works on a copy and the original
    // stays usable for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string result;
    if (n < 0) {
        result = format;
    } else if (static_cast<size_t>(n) < sizeof small) {
        result.assign(small, static_cast<size_t>(n));
    } else {
        // One character more than the text, because vsnprintf also writes a closing zero; the
        // resize after it drops that zero again.
        result.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&result[0], result.size(), format, args);
        result.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return result;
}

void showPlain(const std::string& text)
{
    showMessage(text, MsgButtons::Ok, MsgIcon::None);
}

// Only the first kLabelCompareLength characters count, so two labels that differ only after them
// are the same label. The keys of the label index are cut at the same length; both must change
// together.
bool labelsMatch(const std::string& a, const std::string& b)
{
    return a.compare(0, kLabelCompareLength, b, 0, kLabelCompareLength) == 0;
}

// Reads a decimal number the way atof does (leading number, 0 when there is none): the
// language and units files always write a point, whatever the process locale is.
double parseDecimal(const std::string& word)
{
    return plainAtof(word.c_str());
}

// A decimal number as float32; numbers beyond its range become its largest values.
float parseFloat(const std::string& word)
{
    double value = parseDecimal(word);
    // Tested before the clamp, since comparisons with NaN are false and the clamp would hand it
    // through unchanged.
    if (std::isnan(value))
        return 0.0f;
    // The clamp is done in double, because converting a double beyond the range of float is
    // undefined behaviour. A value of 1e50 becomes FLT_MAX.
    return static_cast<float>(std::clamp(value, static_cast<double>(-FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A "*" stands for an open limit and becomes one of two marker values. The unit conversion and the
// weight limits recognise these markers and leave them unscaled.
float parseLimit(const std::string& word, bool isMinimum)
{
    if (word == "*")
        return isMinimum ? kNoLimitMin : kNoLimitMax;
    return parseFloat(word);
}

std::string baseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads one line of at most maxChars characters like fgets (a longer physical line comes in
// pieces); a "\r\n" ending reads as "\n".
bool readTextLine(std::FILE* file, size_t maxChars, std::string& line)
{
    char buffer[512];
    // fgets stores at most size - 1 characters, hence the + 1: a maxChars of 259 gives a size of
    // 260. Whatever the caller asks for, the local buffer caps a piece at 511 characters.
    int size = static_cast<int>(std::min(maxChars + 1, sizeof buffer));
    if (!std::fgets(buffer, size, file))
        return false;
    line = buffer;
    // Only a complete "\r\n" pair is joined. A lone "\r" at the end of the file stays in the line,
    // which is one reason why the word separators include it.
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
        line.erase(line.size() - 2, 1);
    return true;
}

// Cuts a text into words like strtok: separators before a word are skipped, the separator
// that ends a word is consumed. Each call may use other separators.
class WordCursor {
public:
    explicit WordCursor(std::string text) : text_(std::move(text)) {}

    // A run of separators counts as one, so empty fields do not show up: "a,,b" cut at commas
    // gives "a", then "b". When no word is left the result is false, word keeps its old content
    // and the position moves to the end.
    bool next(const char* separators, std::string& word)
    {
        size_t begin = text_.find_first_not_of(separators, pos_);
        if (begin == std::string::npos) {
            pos_ = text_.size();
            return false;
        }
        size_t end = text_.find_first_of(separators, begin);
        if (end == std::string::npos) {
            word = text_.substr(begin);
            pos_ = text_.size();
        } else {
            word = text_.substr(begin, end - begin);
            pos_ = end + 1;
        }
        return true;
    }

    // Begins after the separator that ended the last word, so that separator is not part of the
    // result.
    std::string rest() const { return pos_ < text_.size() ? text_.substr(pos_) : std::string(); }

private:
    std::string text_;
    // The first character not yet consumed; it equals the text's length once everything is used
    // up.
    size_t pos_ = 0;
};

// Words of a head line, limit lines and picture lines: blanks and tabs; a line break ends the
// last word of a line.
const char* const kWordSeparators = " \t\r\n";

std::vector<std::string> splitWords(const std::string& text, const char* separators)
{
    std::vector<std::string> words;
    WordCursor cursor(text);
    std::string word;
    while (cursor.next(separators, word))
        words.push_back(word);
    return words;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The language file loader.

class LanguageFileLoader {
public:
    // The file is borrowed: the caller opened it and closes it after load() has returned.
    LanguageFileLoader(Resources& table, std::FILE* file, std::string fileName)
        : table_(table), file_(file), fileName_(std::move(fileName))
    {
    }

    bool load();

private:
    // Reads the next line into line_; false at the end of the file.
    bool nextLine()
    {
        if (!readTextLine(file_, 259, line_))
            return false;
        ++lineNo_;
        // Without this, missingWord would quote a word from an earlier line next to the number of
        // the current one.
        lineWord_.clear();
        return true;
    }

    // Shows the message and answers false, so that callers can report and give up in a single
    // return statement.
    bool fail(const std::string& text)
    {
        showPlain(text);
        return false;
    }

    // The line is passed in because it may be one that does not exist: callers that hit the end of
    // the file give the number after the last line read.
    bool missingTranslation(const std::string& word, int line)
    {
        return fail(fixedText("Error in file '%s':\nMissing translation '%s' on line no. %d\n", fileName_.c_str(),
                              word.c_str(), line));
    }

    // A line that lacks a word: names the word before the gap on that line.
    bool missingWord(int line)
    {
        if (lineWord_.empty())
            return fail(fixedText("Error in file '%s':\nMissing word on line no. %d\n", fileName_.c_str(), line));
        return fail(fixedText("Error in file '%s':\nMissing word after '%s' on line no. %d\n", fileName_.c_str(),
                              lineWord_.c_str(), line));
    }

    // Remembers a word read from the current line.
    void tookWord(const std::string& word)
    {
        // Two memories with different lifetimes: lastRead_ survives into the following lines,
        // lineWord_ is cleared with each new line.
        lastRead_ = word;
        lineWord_ = word;
    }

    // The next word of the head line; a load error when it is missing.
    bool headWord(WordCursor& cursor, std::string& word)
    {
        if (!cursor.next(kWordSeparators, word))
            return missingWord(headLineNo_);
        tookWord(word);
        return true;
    }

    // A value of exactly limit characters is accepted. Labels, unit names and formats that are too
    // long stop the load, whereas displayed texts are cut to length.
    bool checkLength(const std::string& what, const std::string& value, size_t limit, int line)
    {
        if (value.size() <= limit)
            return true;
        return fail(fixedText("Error in file '%s':\n%s '%s' is longer than %zu characters on line no. %d\n",
                              fileName_.c_str(), what.c_str(), value.c_str(), limit, line));
    }

    // Skipped word, unit-type name, program unit name; sets the entry's unit type.
    bool readUnitWords(WordCursor& cursor, ResourceNode& node);
    bool readFormat(WordCursor& cursor, ResourceNode& node);

    // Reads a text line of the entry; the text is its first quoted piece ("NULL": empty).
    // found is false when the line holds no quoted text.
    bool readText(std::string& text, bool& found, size_t maxLength);
    bool readLimitWords(WordCursor& cursor, ResourceLimits& limits, int line);

    bool readEntry(ResourceKind kind, ResourceNode& node, WordCursor& cursor);

    Resources& table_;
    std::FILE* file_;
    std::string fileName_;
    std::string line_;
    int lineNo_ = 0;
    int headLineNo_ = 0;
    // The word or text read last (labels and opCodes not counted); the missing-line message
    // quotes it.
    std::string lastRead_;
    // The last word read from the current line (the label on a head line).
    std::string lineWord_;
};

// Each pass handles one entry. The head line gives the opCode and label, and readEntry consumes
// the lines that belong to it, so the next pass starts behind them. The first error ends the load
// with a message; entries added up to then stay in the table.
bool LanguageFileLoader::load()
{
    while (nextLine()) {
        // Kept apart from lineNo_, which moves on while readEntry takes further lines; errors in
        // head-line words must still name the head line.
        headLineNo_ = lineNo_;
        WordCursor cursor(line_);
        std::string opCode;
        // Blank lines and lines with a "-" in the very first column are skipped. An indented "-"
        // is not a comment and would be taken as an opCode.
        if (line_.empty() || line_[0] == '-' || !cursor.next(kWordSeparators, opCode))
            continue;

        int kindNumber = -1;
        for (int i = 0; i < 10; ++i) {
            if (opCode == kOpCodes[i])
                kindNumber = i;
        }
        if (kindNumber < 0)
            return fail(fixedText("Error in file '%s':\nBad opCode '%s' on line no. %d\n", fileName_.c_str(),
                                  opCode.c_str(), lineNo_));
        ResourceKind kind = static_cast<ResourceKind>(kindNumber);

        std::string label;
        if (!cursor.next(kWordSeparators, label))
            return fail(fixedText("Error in file '%s':\nBad program label on line no. %d\n", fileName_.c_str(), lineNo_));
        if (!checkLength(kind == ResourceKind::Convert ? "Unit name" : "Program label", label, kMaxLabelLength,
                         lineNo_))
            return false;
        // The label of a Convert entry is its first unit, which may recur in several conversions,
        // so it is exempt. For the others uniqueness holds over the compared prefix only, because
        // hasLabel compares no more than that.
        if (kind != ResourceKind::Convert && table_.hasLabel(label))
            return fail(fixedText("Error in file '%s':\nDuplicate Program Label '%s' found on line no. %d\n",
                                  fileName_.c_str(), label.c_str(), lineNo_));

        lineWord_ = label;
        // The entry joins the table before its fields are read. The reference stays valid while
        // the table grows, since the table holds pointers and the entry itself does not move.
        ResourceNode& node = table_.addEntry(std::make_unique<ResourceNode>(kind, label, &table_));
        if (!readEntry(kind, node, cursor))
            return false;
    }
    return true;
}

bool LanguageFileLoader::readUnitWords(WordCursor& cursor, ResourceNode& node)
{
    std::string skipped, unitType, programUnit;
    if (!headWord(cursor, skipped) || !headWord(cursor, unitType))
        return false;
    // The name must be one of those from the units header, which therefore has to be read before
    // the language file. The position found is the unit type number used in all the unit arrays.
    int index = table_.unitTypeIndex(unitType);
    if (index < 0)
        return fail(fixedText("Error in file '%s':\nBad units name '%s' on line no. %d\n", fileName_.c_str(),
                              unitType.c_str(), headLineNo_));
    node.unitType = index;
    if (!headWord(cursor, programUnit))
        return false;
    table_.setProgramUnit(index, programUnit);
    return true;
}

bool LanguageFileLoader::readFormat(WordCursor& cursor, ResourceNode& node)
{
    if (!headWord(cursor, node.format))
        return false;
    return checkLength("Format", node.format, kMaxFormatLength, headLineNo_);
}

// The piece before the first quote is taken as a word of its own, so a text line needs at least
// one character, normally indentation, ahead of the quote. From a line holding two blanks and then
// "Speed" in quotes, the first call takes the blanks and the second takes Speed.
bool LanguageFileLoader::readText(std::string& text, bool& found, size_t maxLength)
{
    WordCursor pieces(line_);
    std::string indentation, quoted;
    found = pieces.next("\"", indentation) && pieces.next("\"", quoted);
    if (!found)
        return true;
    // The cursor skips adjacent quotes as one run, so a pair of empty quotes cannot express an
    // empty text; the word NULL does. Texts longer than maxLength are cut without a message.
    text = quoted == "NULL" ? std::string() : quoted.substr(0, maxLength);
    lastRead_ = text;
    return true;
}

// Expects four words in the order typical minimum, typical maximum, valid minimum, valid maximum.
// "0 100 * *" gives a typical range of 0 to 100 and an open valid range. The limits are stored
// only after all four words were found.
bool LanguageFileLoader::readLimitWords(WordCursor& cursor, ResourceLimits& limits, int line)
{
    std::string words[4];
    for (std::string& word : words) {
        if (!cursor.next(kWordSeparators, word))
            return missingWord(line);
        tookWord(word);
    }
    limits.typicalMin = parseLimit(words[0], true);
    limits.typicalMax = parseLimit(words[1], false);
    limits.validMin = parseLimit(words[2], true);
    limits.validMax = parseLimit(words[3], false);
    return true;
}

// Takes the rest of the head line through the cursor, then as many lines as the kind needs: none
// for Convert, three for Column, one text line plus one per component for Coord2 and Coord3 (three
// or four in all), and one for the other kinds. Reading one line too few or too many would make
// load() take the wrong line as the next head line.
bool LanguageFileLoader::readEntry(ResourceKind kind, ResourceNode& node, WordCursor& cursor)
{
    bool found = false;
    switch (kind) {
    case ResourceKind::Numeric:
    case ResourceKind::Calc: {
        // The words are consumed strictly from left to right, so the order of these calls is the
        // order on the head line: skipped word, unit type, program unit, four limits, format.
        if (!readUnitWords(cursor, node) || !readLimitWords(cursor, node.limits[0], headLineNo_) ||
            !readFormat(cursor, node))
            return false;
        // At the end of the file lineNo_ still holds the number of the last line read, so lineNo_
        // + 1 names the line that is absent.
        if (!nextLine())
            return kind == ResourceKind::Numeric ? missingTranslation(node.format, headLineNo_)
                                                 : missingTranslation(node.label, lineNo_ + 1);
        if (!readText(node.text, found, kMaxTextLength))
            return false;
        if (!found)
            return missingTranslation(node.label, lineNo_);
        return true;
    }
    case ResourceKind::Column: {
        if (!readUnitWords(cursor, node) || !readFormat(cursor, node))
            return false;
        // Both lines must be present, but either may be NULL; getText turns to the second text
        // when the first is empty.
        std::string* texts[2] = {&node.text, &node.text2};
        for (std::string* text : texts) {
            if (!nextLine())
                return missingTranslation(lastRead_, lineNo_ + 1);
            if (!readText(*text, found, kMaxTextLength))
                return false;
            if (!found)
                return missingTranslation(node.label, lineNo_);
        }
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        // The limits of a column stand on a line of their own after the two texts, not on the head
        // line as for Numeric and Calc, so they need a fresh cursor and their own line number.
        WordCursor limitCursor(line_);
        return readLimitWords(limitCursor, node.limits[0], lineNo_);
    }
    case ResourceKind::Coord2:
    case ResourceKind::Coord3: {
        if (!readUnitWords(cursor, node) || !readFormat(cursor, node))
            return false;
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        if (!readText(node.text, found, kMaxTextLength))
            return false;
        if (!found)
            return missingTranslation(node.label, lineNo_);
        int components = kind == ResourceKind::Coord3 ? 3 : 2;
        for (int c = 0; c < components; ++c) {
            if (!nextLine())
                return missingTranslation(lastRead_, lineNo_ + 1);
            // Each component line carries its own four limits followed by the component's name.
            // The first line fills index 0 of both arrays, the next one index 1, and so on.
            WordCursor componentCursor(line_);
            if (!readLimitWords(componentCursor, node.limits[c], lineNo_))
                return false;
            // The name ends at a blank, tab or double quote, so a quoted name reads as well.
            std::string name;
            if (!componentCursor.next(" \t\"\r\n", name))
                return missingWord(lineNo_);
            tookWord(name);
            node.componentNames[c] = name == "NULL" ? std::string() : name.substr(0, kMaxTextLength);
        }
        return true;
    }
    case ResourceKind::Label:
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        if (!readText(node.text, found, kMaxTextLength))
            return false;
        if (!found)
            return missingTranslation(std::string(), lineNo_ + 1);
        return true;
    case ResourceKind::Convert: {
        std::string factor;
        // The label is the first unit, followed by the second unit and the number of second units
        // in one first unit: a line "Convert ft in 12" stores ft, in and 12. The whole entry
        // stands on the head line.
        if (!headWord(cursor, node.secondUnit) ||
            !checkLength("Unit name", node.secondUnit, kMaxLabelLength, headLineNo_) || !headWord(cursor, factor))
            return false;
        node.factor = parseFloat(factor);
        return true;
    }
    case ResourceKind::Menu: {
        std::string word;
        if (!headWord(cursor, word))
            return false;
        // The cursor does not return empty words, so there is a first character; the rest of the
        // word is ignored.
        node.menuChar = word[0];
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        if (!readText(node.text, found, kMaxTextLength))
            return false;
        if (!found)
            return missingTranslation(node.label, lineNo_);
        return true;
    }
    case ResourceKind::Error: {
        std::string typeWord;
        if (!headWord(cursor, typeWord))
            return false;
        // The error type is the position of the word's first letter in this string: W is 0, E is
        // 1, F is 2, Q is 3. The word is not empty, so strchr is not asked for a zero character,
        // which it would find at the string's end.
        const char* letters = "WEFQ";
        const char* letter = std::strchr(letters, typeWord[0]);
        if (!letter)
            return missingTranslation(typeWord, headLineNo_ + 1);
        node.errorType = static_cast<int32_t>(letter - letters);
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        std::string raw;
        // Read without a length limit here and cut further down, after the escapes are replaced.
        // Cutting first could split an escape in two and would count it as two characters.
        if (!readText(raw, found, std::string::npos))
            return false;
        if (!found)
            return missingTranslation(node.label, lineNo_);
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Only a backslash followed by n is an escape. Other backslashes, including one at the
            // very end, are copied as they stand.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += raw[i];
            }
        }
        node.text = text.substr(0, kMaxErrorTextLength);
        // readText remembered the raw text; later messages should quote the form that was stored.
        lastRead_ = node.text;
        return true;
    }
    case ResourceKind::Picture: {
        if (!nextLine())
            return missingTranslation(lastRead_, lineNo_ + 1);
        WordCursor words(line_);
        if (!words.next(kWordSeparators, node.pictureWord1))
            return missingWord(lineNo_);
        // The full word is remembered for messages; the entry's own copy is cut to length only
        // after both words were read.
        tookWord(node.pictureWord1);
        if (!words.next(kWordSeparators, node.pictureWord2))
            return missingWord(lineNo_);
        tookWord(node.pictureWord2);
        node.pictureLabel = node.label;
        node.pictureWord1 = node.pictureWord1.substr(0, kMaxTextLength);
        node.pictureWord2 = node.pictureWord2.substr(0, kMaxTextLength);
        return true;
    }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// ResourceNode

ResourceNode::ResourceNode(ResourceKind k, const std::string& l, const Resources* owner)
    : kind(k), label(l), owner_(owner)
{
}

// Tells how many elements of limits the loader fills for this kind; kinds without limits answer 0,
// so a loop over the components does nothing for them.
int ResourceNode::componentCount() const
{
    switch (kind) {
    case ResourceKind::Coord3:
        return 3;
    case ResourceKind::Coord2:
        return 2;
    case ResourceKind::Numeric:
    case ResourceKind::Calc:
    case ResourceKind::Column:
        return 1;
    default:
        return 0;
    }
}

bool ResourceNode::hasUnit() const
{
    return isNumericKind(kind);
}

// toDisplay is 1 for program to display units; any other value goes the other way. An entry
// without a unit, or without an owning table, answers 0 and not the value it was given.
float ResourceNode::convert(float value, int toDisplay) const
{
    if (!hasUnit() || !owner_)
        return 0.0f;
    return owner_->convertUnits(unitType, value, toDisplay);
}

// For showing only. conversionFactor and convertSpecialUnits compare with the spelling of the
// files, so they must be given the stored name and not this result.
std::string shownUnitName(const std::string& unitName)
{
    // The unit files name the unit "Farenheit" and the conversion goes by that name; people read
    // it spelled right.
    return unitName == "Farenheit" ? std::string("Fahrenheit") : unitName;
}

// No value means that the kind has no unit. An empty string means that it has one but no name is
// known, for example because the entry has no owning table.
std::optional<std::string> ResourceNode::unitName() const
{
    if (hasUnit()) {
        return shownUnitName(owner_ ? owner_->displayUnitName(unitType) : std::string());
    }
    if (kind == ResourceKind::Error || kind == ResourceKind::Picture)
        showPlain("Warning: unitName requested for >>unknown<< node!\n");
    return std::nullopt;
}

std::string ResourceNode::realName() const
{
    switch (kind) {
    case ResourceKind::Convert:
        showPlain("Warning: realName requested for CONVERT node!\n");
        return std::string();
    case ResourceKind::Error:
    case ResourceKind::Picture:
        showPlain("Warning: realName requested for >>unknown<< node!\n");
        return std::string();
    default:
        return text;
    }
}

// ---------------------------------------------------------------------------------------------
// Resources: start-up and files

Resources::Resources() = default;

uint64_t Resources::nextSerial()
{
    // The increment is atomic, so callers on different threads get different numbers. The first
    // number handed out is 1.
    static std::atomic<uint64_t> serials {0};
    return ++serials;
}

Resources::~Resources()
{
    // The global pointers are cleared only where they refer to this table, so destroying a second
    // table leaves the active one in place. The configuration is a member and dies after this
    // body, hence its global pointer has to be withdrawn here.
    if (configuration_ && theConfiguration() == configuration_.get())
        setTheConfiguration(nullptr);
    if (g_resources == this)
        g_resources = nullptr;
    if (g_unitsTable == this) {
        g_unitsTable = nullptr;
        // The reload function works through g_unitsTable, so it is withdrawn together with the
        // pointer.
        setUnitSystemReloader(nullptr);
    }
}

// Stops at the first step that fails, after that step has reported the reason. A failed start-up
// does not register this table for reloads, but the configuration made here is already the global
// one by then.
int Resources::startUp()
{
    findRootFolder();
    g_rootFolder = rootFolder_;

    // Must come after the root folder is known and before loadUnitsFile(), which asks the global
    // configuration for the unit system to choose its file.
    configuration_ = std::make_unique<Configuration>(rootFolder_);
    setTheConfiguration(configuration_.get());

    // The scene-graph kit's variables. Coin must never load a library for an unknown node type
    // named in a scene file: scenes come from case files and imported drawings.
    platform::setEnv("SO_DRAGGER_DIR", sysFolder(), false);
    platform::setEnv("QELSYSFILES", sysFolder(), false);
    platform::setEnv("OIV_OLD_ERROR_HANDLER", "1");
    platform::setEnv("COIN_NO_SOTYPE_DYNLOAD", "1");

    std::vector<std::string> names;
    std::vector<int32_t> values;
    if (!parseEnumHeader(sysFolder() + "units.h", names, values))
        return kStartUpFailed;
    // Sizes the unit arrays and gives the type names their numbers; the language file refers to
    // these names, so it cannot be read earlier.
    setUnitTypes(names);

    std::vector<std::string> errorNames;
    std::vector<int32_t> errorValues;
    if (!parseEnumHeader(sysFolder() + "ErrorRet.h", errorNames, errorValues))
        return kStartUpFailed;
    setErrorCodes(errorNames, errorValues);

    if (!loadLanguageFile())
        return kStartUpFailed;
    if (!loadUnitsFile())
        return kStartUpFailed;
    // Needs three things from the steps before: the program units and Convert entries of the
    // language file, and the display units of the units file.
    computeConversionFactors();
    // Registered last, so a change of the unit system can only reach a table that is completely
    // loaded.
    g_unitsTable = this;
    setUnitSystemReloader(&reloadUnitsOfSystem);
    return kStartUpOk;
}

// The first source that fits wins. A folder named in the ini file is taken without looking whether
// it exists; the common documents folder counts only if it really holds language.rsc; otherwise
// the shipped folder is used.
void Resources::findRootFolder()
{
    std::string root = platform::getProfileString(platform::mapWindowsPath("C:\\qel.ini"), "QELFiles", "QELRoot", "",
                                                  259);
    if (!root.empty()) {
        rootFolder_ = platform::withTrailingSeparator(platform::mapWindowsPath(root));
        return;
    }
    std::string documents = platform::shellFolder(platform::ShellFolder::CommonDocuments);
    if (!documents.empty() && platform::fileExists(documents + "/VRK/QEL/SupportFiles/sys/language.rsc")) {
        rootFolder_ = documents + "/VRK/QEL/";
        return;
    }
    rootFolder_ = platform::shippedRootFolder();
}

void Resources::setRootFolder(const std::string& folder)
{
    // File paths are made by appending directly to this text, so it has to end in a separator.
    rootFolder_ = platform::withTrailingSeparator(folder);
}

std::string Resources::sysFolder() const
{
    return rootFolder_ + "SupportFiles/sys/";
}

namespace {

// The user's "VRK/QEL/" folder in the roaming application data, created when missing.
std::string userQelFolder()
{
    std::string roaming = platform::shellFolder(platform::ShellFolder::RoamingAppData);
    if (roaming.empty())
        return std::string();
    std::string folder = roaming + "/VRK/QEL";
    platform::makeDirectories(folder);
    return folder + "/";
}

}  // namespace

// The result is empty when there is no roaming folder. Asking for the path has a side effect: the
// user's folder is created if it is missing.
std::string Resources::configFilePath()
{
    std::string folder = userQelFolder();
    return folder.empty() ? folder : folder + "qel.cfg";
}

std::string Resources::keyResultsPath(int kind)
{
    static const char* const names[] = {
        "KeyResults_VehPreviousSim.dat", "KeyResults_HumPreviousSim.dat", "KeyResults_VehCustomSim.dat",
        "KeyResults_HumCustomSim.dat",   "KeyResults_VehPreviousRec.dat", "KeyResults_HumPreviousRec.dat",
        "KeyResults_VehCustomRec.dat",   "KeyResults_HumCustomRec.dat",
    };
    std::string folder = userQelFolder();
    if (folder.empty())
        return folder;
    // Kinds 1 to 7 pick the name at that position, and every other number falls back to the first:
    // 3 gives KeyResults_HumCustomSim.dat, while 0, 8 or -1 give KeyResults_VehPreviousSim.dat.
    return folder + names[kind >= 1 && kind <= 7 ? kind : 0];
}

// ---------------------------------------------------------------------------------------------
// Resources: enumeration headers

bool Resources::parseEnumHeader(const std::string& path, std::vector<std::string>& names, std::vector<int32_t>& values)
{
    // Works in three stages: find the line that starts with the enum keyword, skip to the opening
    // brace, then take the pieces between commas until the closing brace. Both lists are emptied
    // first because the length of names supplies default values. They grow together, so a name and
    // its value share an index.
    names.clear();
    values.clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        // At start-up the language file is not read yet: then a fixed text names the file.
        ResourceNode* node = findNode("ErNoUnitsFile");
        showPlain(node ? formatText(node->text, path)
                       : fixedText("Cannot open the file '%s'.\nThe program cannot run without it.", path.c_str()));
        return false;
    }
    // Closes the file on every way out, including the early returns below.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};

    std::string line;
    // Find the line whose first word is "enum".
    std::string afterEnum;
    for (;;) {
        if (!readTextLine(file, 259, line)) {
            std::fprintf(stderr, "Error reading file '%s':  No 'enum' keyword\n", path.c_str());
            return false;
        }
        WordCursor cursor(line);
        std::string first;
        // Only the first word of a line is looked at, so a line starting with "typedef enum" is
        // passed over.
        if (cursor.next(" \t{,/*#\r\n", first) && first == "enum") {
            afterEnum = cursor.rest();
            break;
        }
    }

    // Words up to the one that begins with "{" (the enumeration's name may stand before it,
    // the brace may stand on a later line).
    std::string firstPiece;
    std::string restOfLine;
    {
        // Held by pointer so that the cursor can be replaced by one over a new line while the loop
        // goes on.
        auto cursor = std::make_unique<WordCursor>(afterEnum);
        std::string word;
        for (;;) {
            bool have = cursor->next(" ,\t", word);
            // Line breaks are not among the separators here, so a word that starts with one marks
            // the end of the line, and the search goes on in the next line.
            if (!have || word[0] == '\n' || word[0] == '\r') {
                if (!readTextLine(file, 259, line)) {
                    std::fprintf(stderr, "Error reading file '%s':  No '{' after 'enum'\n", path.c_str());
                    return false;
                }
                cursor = std::make_unique<WordCursor>(line);
                if (!cursor->next(" \t", word))
                    continue;
            }
            if (word[0] == '{')
                break;
        }
        // Takes off the brace; a member may follow it directly, as in "{A,", which leaves "A". If
        // the brace stood alone, the first piece behind it is used: for "{ A, B };" that is "A",
        // and " B };" remains as the rest of the line.
        word.erase(0, 1);
        restOfLine = cursor->rest();
        if (word.empty()) {
            WordCursor pieces(restOfLine);
            if (!pieces.next(",;", word))
                word.clear();
            restOfLine = pieces.rest();
        }
        firstPiece = word;
    }

    // Members: one per piece; a piece ending in a line break or without a word is none.
    bool ended = false;
    // Turns one piece into at most one member. The piece " B }" loses everything from the brace
    // on, sets ended and still adds B, so the last member needs no comma after it when the brace
    // is on the same line.
    auto takePiece = [&](std::string piece) {
        if (!ended) {
            auto brace = piece.find('}');
            if (brace != std::string::npos) {
                piece.erase(brace);
                ended = true;
            }
        }
        if (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r'))
            return;
        std::vector<std::string> words = splitWords(piece, " \t=");
        if (words.empty())
            return;
        // A member without a number gets its position in the list, not the previous value plus
        // one: "A, B=5, C" gives 0, 5 and 2.
        int32_t value = static_cast<int32_t>(names.size());
        if (words.size() > 1) {
            const std::string& v = words[1];
            char* end = nullptr;
            long long parsed = std::strtoll(v.c_str(), &end, 10);
            // When the second word does not start with a number, end stays at its beginning and
            // the position is kept. Numbers outside the range of int32 become its nearest end;
            // strtoll itself stops at the limits of long long, so even longer ones end up there
            // too.
            if (end != v.c_str()) {
                if (parsed > INT32_MAX)
                    parsed = INT32_MAX;
                if (parsed < INT32_MIN)
                    parsed = INT32_MIN;
                value = static_cast<int32_t>(parsed);
            }
        }
        names.push_back(words[0]);
        values.push_back(value);
    };

    auto takeRest = [&](const std::string& rest) {
        WordCursor pieces(rest);
        std::string piece;
        while (pieces.next("\t,;", piece))
            takePiece(piece);
    };

    takePiece(firstPiece);
    takeRest(restOfLine);
    while (!ended && readTextLine(file, 259, line)) {
        // The first piece is cut only at commas and semicolons, so tabs may stand around the "=".
        // With "LEN = 3," followed by a tab and a comment without commas, the piece gives LEN the
        // value 3; the comment goes to takeRest and is dropped because it ends in the line break.
        WordCursor pieces(line);
        std::string piece;
        if (pieces.next(",;", piece))
            takePiece(piece);
        takeRest(pieces.rest());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Resources: language file and lookups

bool Resources::loadLanguageFile()
{
    return loadLanguageFile(sysFolder() + "language.rsc");
}

namespace {

// The line of the first byte that no text file holds (a zero byte or a control character other
// than tab and line ends); 0 when there is none. The file is left at its start.
int firstLineWithBinaryData(std::FILE* file)
{
    int line = 1;
    // fgetc gives bytes as 0 to 255, so accented characters from 0x80 up pass the test, and the
    // negative EOF cannot be mistaken for a byte; c must therefore stay an int.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n')
            ++line;
        else if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            return line;
    }
    // The loader reads on through the same handle and has to begin at line one.
    std::rewind(file);
    return 0;
}

}  // namespace

bool Resources::loadLanguageFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        showPlain("Language Resource File (Language.rsc) not found.\nCannot run QEL.");
        return false;
    }
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};
    const std::string name = baseName(path);
    // A damaged or foreign file is refused before any of its words reach a message.
    if (int line = firstLineWithBinaryData(file)) {
        showPlain(fixedText("Error in file '%s':\nNot a text file: binary data on line no. %d\n", name.c_str(), line));
        return false;
    }
    // Loading adds to what the table already holds, so the test for an empty file must count only
    // the entries of this one.
    const size_t before = entries_.size();
    LanguageFileLoader loader(*this, file, name);
    const bool loaded = loader.load();
    // Done before the result is looked at, so lookups after a failed load also match the entries
    // that were read up to the error.
    indexLabels();
    if (!loaded)
        return false;
    // Without a single entry the program would run without any of its texts.
    if (entries_.size() == before) {
        showPlain(fixedText("Error in file '%s':\nThe file holds no entries\n", name.c_str()));
        return false;
    }
    return true;
}

void Resources::setUnitTypes(const std::vector<std::string>& names)
{
    // A unit type number is a position in this list; the values from the header play no part. All
    // four arrays get the same length, which lets the range checks elsewhere test a single count.
    // A factor of 1 leaves values unchanged until the real factors are computed.
    unitTypes_ = names;
    programUnits_.assign(names.size(), std::string());
    displayUnits_.assign(names.size(), std::string());
    factors_.assign(names.size(), 1.0f);
}

void Resources::setErrorCodes(const std::vector<std::string>& names, const std::vector<int32_t>& values)
{
    errorNames_ = names;
    errorValues_ = values;
    // errorText walks the values and uses the same index for the names, so both lists need one
    // length; missing values become 0 and surplus ones are dropped.
    errorValues_.resize(errorNames_.size(), 0);
}

int Resources::findNode(const std::string& label, ResourceNode*& node) const
{
    ResourceNode* found = findNode(label);
    if (!found)
        return kResourceNotFound;
    // Written only on success; for an unknown label the caller's pointer keeps its old value.
    node = found;
    return 0;
}

// Entries are grouped by the compared prefix of their label and kept in table order within a
// group, so an indexed lookup finds the same first entry as a walk over the table. The stored
// pointers stay good while the table grows, because the entries are held by pointer.
void Resources::indexLabels()
{
    labelIndex_.clear();
    conversions_.clear();
    for (const auto& entry : entries_) {
        labelIndex_[entry->label.substr(0, kLabelCompareLength)].push_back(entry.get());
        if (entry->kind == ResourceKind::Convert)
            conversions_.push_back(entry.get());
    }
    indexedEntries_ = entries_.size();
}

ResourceNode& Resources::addEntry(std::unique_ptr<ResourceNode> entry)
{
    // An index that was current stays current, so the duplicate check of every new label does
    // not walk the whole table.
    const bool current = indexedEntries_ == entries_.size();
    entries_.push_back(std::move(entry));
    ResourceNode& added = *entries_.back();
    // If the index was already behind, it is left behind. Adding just this entry would make the
    // counts agree while earlier entries were still absent from the index, and lookups would then
    // miss them.
    if (current) {
        labelIndex_[added.label.substr(0, kLabelCompareLength)].push_back(&added);
        if (added.kind == ResourceKind::Convert)
            conversions_.push_back(&added);
        indexedEntries_ = entries_.size();
    }
    return added;
}

const ResourceNode* Resources::firstLabelled(const std::string& label, bool skipPictures) const
{
    // The search itself tells nobody; the observer is called here, once for each entry found and
    // not for failed lookups.
    const ResourceNode* found = findLabelled(label, skipPictures);
    if (found && g_lookupObserver)
        g_lookupObserver(*found);
    return found;
}

const ResourceNode* Resources::findLabelled(const std::string& label, bool skipPictures) const
{
    // Convert entries are not found by label, since theirs is the name of a unit and could hide a
    // text with the same label. Pictures are left out only on request, as getText does.
    auto accepted = [skipPictures](const ResourceNode& entry) {
        return entry.kind != ResourceKind::Convert && !(skipPictures && entry.kind == ResourceKind::Picture);
    };
    // Equal counts are the sign that the index is current; the other branch gives the same answer
    // more slowly.
    if (indexedEntries_ == entries_.size()) {
        auto it = labelIndex_.find(label.substr(0, kLabelCompareLength));
        if (it == labelIndex_.end())
            return nullptr;
        for (const ResourceNode* entry : it->second)
            if (accepted(*entry))
                return entry;
        return nullptr;
    }
    // Entries added since the last index: the whole table is walked.
    for (const auto& entry : entries_)
        if (accepted(*entry) && labelsMatch(entry->label, label))
            return entry.get();
    return nullptr;
}

ResourceLookupObserver setResourceLookupObserver(ResourceLookupObserver observer)
{
    // The previous observer is handed back so that a caller can put it back when done.
    ResourceLookupObserver previous = g_lookupObserver;
    g_lookupObserver = observer;
    return previous;
}

ResourceNode* Resources::findNode(const std::string& label) const
{
    if (label.empty())
        return nullptr;
    // Entries are handed out writable even from a const table; setWeightLimitsFromMass changes
    // limits through such a pointer.
    return const_cast<ResourceNode*>(firstLabelled(label, false));
}

bool Resources::hasLabel(const std::string& label) const
{
    return findNode(label) != nullptr;
}

// Returns a displayable text in every case: for an unknown label, or one that belongs only to a
// Picture entry, a marker text that quotes the label. Callers that must tell the difference should
// use findNode.
std::string Resources::getText(const std::string& label) const
{
    if (const ResourceNode* entry = firstLabelled(label, true)) {
        switch (entry->kind) {
        case ResourceKind::Column:
            return entry->text.empty() ? entry->text2 : entry->text;
        case ResourceKind::Coord2:
            return "?\?!! COORD2 ?\?!!";
        case ResourceKind::Coord3:
            return "?\?!! COORD3 ?\?!!";
        default:
            return entry->text;
        }
    }
    return "!!!ERROR!!!! Translation Not found for '" + label + "'";
}

// Goes from the code to its name in the error header, and from there to the Error entry with
// exactly that label, compared in full and not by prefix. The type is set in every case: the
// entry's own, 2 if the code has a name but no entry, 1 if the code is not known. With a code
// listed twice, the first name decides.
std::string Resources::errorText(int32_t code, int32_t& type) const
{
    for (size_t i = 0; i < errorValues_.size(); ++i) {
        if (errorValues_[i] != code)
            continue;
        for (const auto& entry : entries_) {
            if (entry->kind == ResourceKind::Error && entry->label == errorNames_[i]) {
                type = entry->errorType;
                return entry->text;
            }
        }
        type = 2;
        return fixedText("Unknown error (%d)", code);
    }
    type = 1;
    return fixedText("Unknown error (%d)", code);
}

// ---------------------------------------------------------------------------------------------
// Resources: units

int Resources::unitTypeIndex(const std::string& name) const
{
    for (size_t i = 0; i < unitTypes_.size(); ++i) {
        if (unitTypes_[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Resources::setProgramUnit(int unitType, const std::string& unitName)
{
    if (unitType < 0 || unitType >= unitTypeCount())
        return;
    // The first name given for a unit type stays. The factor array has one place per type, so
    // later entries of that type cannot bring in a different program unit.
    if (programUnits_[unitType].empty())
        programUnits_[unitType] = unitName;
}

std::string Resources::programUnitName(int unitType) const
{
    return unitType >= 0 && unitType < unitTypeCount() ? programUnits_[unitType] : std::string();
}

std::string Resources::displayUnitName(int unitType) const
{
    return unitType >= 0 && unitType < unitTypeCount() ? displayUnits_[unitType] : std::string();
}

// A result of 0 is not a factor to multiply by; it marks pairs that need a formula. Unit types out
// of range answer 1.
float Resources::conversionFactorOf(int unitType) const
{
    return unitType >= 0 && unitType < unitTypeCount() ? factors_[unitType] : 1.0f;
}

// System 1 and 2 have their own files and every other number gives the US file, which is also the
// choice when there is no configuration.
std::string Resources::unitsFileName(int unitSystem)
{
    switch (unitSystem) {
    case 1:
        return "units.si";
    case 2:
        return "units.custom";
    default:
        return "units.us";
    }
}

bool Resources::loadUnitsFile()
{
    Configuration* configuration = theConfiguration();
    return loadUnitsFile(sysFolder() + unitsFileName(configuration ? configuration->unitSystem : 0));
}

bool Resources::loadUnitsFile(const std::string& path)
{
    CommentLineReader reader(path);
    if (!reader.isOpen()) {
        showPlain("ERROR: Could not find Units file " + path);
        return false;
    }
    char buffer[255];
    while (reader.readLine(buffer, sizeof buffer)) {
        // The first word is the unit type and the second its display unit; further words are
        // ignored. Quotes, commas and colons are cut away like blanks, so a quoted unit reads the
        // same as a bare one.
        std::vector<std::string> words = splitWords(buffer, " \t\b\r\n\"',;:");
        if (!words.empty()) {
            int index = unitTypeIndex(words[0]);
            if (words.size() < 2) {
                // Only the type with number 0 may stand without a unit. An unknown name has the
                // index -1 and so also ends here when it stands alone on its line.
                if (index != 0) {
                    showPlain("No unit specified for " + words[0] + ": Unit file corrupted!");
                    return false;
                }
                // The "*" means no unit, for which computeConversionFactors sets the factor to 1.
                displayUnits_[0] = "*";
            } else if (index < 0) {
                showPlain("Bad Type name " + words[0] + ": Unit file corrupted!");
                return false;
            } else {
                displayUnits_[index] = words[1];
            }
        }
        if (reader.atEnd())
            break;
    }
    return true;
}

bool Resources::computeConversionFactors()
{
    // Sets every factor anew from the current names, so it has to run again after each change to
    // the program or display units.
    for (int i = 0; i < unitTypeCount(); ++i) {
        const std::string& program = programUnits_[i];
        const std::string& display = displayUnits_[i];
        if (program.empty() || display.empty() || program == "*" || display == "*")
            factors_[i] = 1.0f;
        else
            factors_[i] = conversionFactor(program, display);
    }
    return true;
}

// Answers 1 for equal units and for pairs without a Convert entry, which leaves values unchanged.
// The answer 0 is a marker that sends convertUnits to convertSpecialUnits.
float Resources::conversionFactor(const std::string& first, const std::string& second) const
{
    if (first == second)
        return 1.0f;
    // Temperature scales differ by an offset as well as a factor, so no single number can convert
    // them.
    if (first == "Farenheit" || first == "Celsius")
        return 0.0f;
    // This pair depends on the gravity setting, which is read at each conversion, so the stored
    // factors need not be computed again when it changes.
    if ((first == "in/sec2" && second == "g") || (first == "g" && second == "in/sec2"))
        return 0.0f;
    auto factorOf = [&](const ResourceNode& entry, float& factor) {
        // An entry serves both directions. With ft, in and 12, asking for ft to in gives 12, and
        // in to ft gives 1/12, about 0.0833.
        if (labelsMatch(entry.label, first) && labelsMatch(entry.secondUnit, second)) {
            factor = entry.factor;
            return true;
        }
        if (labelsMatch(entry.label, second) && labelsMatch(entry.secondUnit, first)) {
            factor = 1.0f / entry.factor;
            return true;
        }
        return false;
    };
    float factor = 1.0f;
    if (indexedEntries_ == entries_.size()) {
        // The indexed Convert entries, in file order.
        for (const ResourceNode* entry : conversions_)
            if (factorOf(*entry, factor))
                return factor;
        return 1.0f;
    }
    for (const auto& entry : entries_)
        if (entry->kind == ResourceKind::Convert && factorOf(*entry, factor))
            return factor;
    return 1.0f;
}

float Resources::convertUnits(int unitType, float value, int toDisplay) const
{
    // An unknown unit type throws here, unlike in the name and factor queries, which answer with a
    // default.
    if (unitType < 0 || unitType >= unitTypeCount())
        throw std::invalid_argument("convertUnits: unit type " + std::to_string(unitType) + " is not defined");
    if (value == kNoDataValue)
        return value;
    float factor = factors_[unitType];
    // The open-limit markers must come back bit for bit; once scaled they would no longer be
    // recognised as open limits.
    if (factor == 1.0f || value == kNoLimitMax || value == kNoLimitMin)
        return value;
    // With a factor of 12, a program value of 2 is shown as 24, and 24 entered by the user goes
    // back to 2.
    if (factor != 0.0f)
        return toDisplay == 1 ? value * factor : value / factor;
    // The same function serves both ways; for the way back the two unit names simply change
    // places.
    return toDisplay == 1 ? convertSpecialUnits(programUnits_[unitType], displayUnits_[unitType], value)
                          : convertSpecialUnits(displayUnits_[unitType], programUnits_[unitType], value);
}

float convertSpecialUnits(const std::string& from, const std::string& to, float value)
{
    // Compared as views: the lengths decide most cases (playback converts every shown value).
    using namespace std::string_view_literals;
    const std::string_view source = from, target = to;
    // The target is not checked for temperatures, the source alone decides: 212 becomes (212 - 32)
    // / 1.8 = 100, and 100 Celsius becomes 100 * 1.8 + 32 = 212. The sums are done in double and
    // rounded to float once.
    if (source == "Farenheit"sv)
        return static_cast<float>((static_cast<double>(value) - 32.0) / 1.8);
    if (source == "Celsius"sv)
        return static_cast<float>(static_cast<double>(value) * 1.8 + 32.0);
    if (source == "in/sec2"sv && target == "g"sv)
        return value / appServices().getGravity();
    if (source == "g"sv && target == "in/sec2"sv)
        return value * appServices().getGravity();
    // Pairs without a formula come back unchanged.
    return value;
}

// Both entries are looked up before anything is written, so an unknown label leaves the limits as
// they were. Only the first set of limits is filled.
int Resources::setWeightLimitsFromMass(const std::string& weightLabel, const std::string& massLabel)
{
    ResourceNode* mass = findNode(massLabel);
    if (!mass)
        return kResourceNotFound;
    ResourceNode* weight = findNode(weightLabel);
    if (!weight)
        return kResourceNotFound;
    float gravity = appServices().getGravity();
    auto scaled = [gravity](float limit) {
        // An open limit stays open; multiplying the marker by gravity would turn it into an
        // ordinary number.
        return limit == kNoLimitMax || limit == kNoLimitMin ? limit : limit * gravity;
    };
    weight->limits[0].typicalMin = scaled(mass->limits[0].typicalMin);
    weight->limits[0].typicalMax = scaled(mass->limits[0].typicalMax);
    weight->limits[0].validMin = scaled(mass->limits[0].validMin);
    weight->limits[0].validMax = scaled(mass->limits[0].validMax);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The global table

Resources* theResources()
{
    return g_resources;
}

// startUp() does not set this pointer. Until it is set here, languageText has no table to ask.
void setTheResources(Resources* table)
{
    g_resources = table;
}

std::string languageText(const std::string& label)
{
    // Without a table the label itself serves as the text, so messages can be built before
    // start-up. With a table, an unknown label gives getText's marker text instead.
    return g_resources ? g_resources->getText(label) : label;
}

const std::string& applicationRootFolder()
{
    // Empty until a startUp() has determined its folder. The reference is to the shared string, so
    // a later start-up changes what it shows.
    return g_rootFolder;
}
