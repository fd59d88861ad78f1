// The help pages the build writes (SupportFiles/Help/ of the build's root folder), read as files:
// every unit and range a page names is the language entry's, in the program's units as the page
// is written and in the user's units as the help window shows it, in each unit system; every
// topic of the map leads to a section of its page; every page can be reached from the contents;
// and every window class of the program has a page, or is named below as one that has none.
#include "foundation/HelpPageUnits.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "help/tests/HelpSweepSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// A file that can't be opened yields an empty string, not an error, so callers see it as a page or
// source with nothing in it.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pages of the help folder, by name (without ".html").
std::map<std::string, std::string> helpPages()
{
    std::map<std::string, std::string> pages;
    // Reads this one folder without descending into subfolders. The iterator throws if the folder
    // is missing, so an unbuilt help folder stops a test while its fixture is being constructed.
    for (const auto& file : std::filesystem::directory_iterator(helptest::builtHelpFolder()))
        if (file.path().extension() == ".html")
            pages[file.path().stem().string()] = fileText(file.path());
    return pages;
}

// One quantity span of a page, as the page file has it: the kind and key say what is quoted, the
// text is what the reader sees before any conversion to other units.
struct Mark {
    std::string page, kind, key, text;
    int component = 0;
};

// The marked quantities of a page.
std::vector<Mark> marksOf(const std::string& page, const std::string& html)
{
    std::vector<Mark> marks;
    // A span with data-q="valid:SomeKey:2" gives kind "valid", key "SomeKey" and component 2; the
    // last part may be left out. Keys can't contain a colon and the text can't contain a tag, so a
    // span written another way is passed over silently. The minimum counts in the tests guard
    // against that.
    static const std::regex mark("<span class=\"q\" data-q=\"([a-z]+):([^\":]+)(?::([0-9]+))?\">([^<]*)</span>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), mark); it != std::sregex_iterator(); ++it) {
        Mark m;
        m.page = page;
        m.kind = (*it)[1];
        m.key = (*it)[2];
        // An unmatched group converts to an empty string, on which std::stoi would throw, so a
        // mark without a component takes 0 here.
        m.component = (*it)[3].matched ? std::stoi((*it)[3]) : 0;
        m.text = (*it)[4];
        // The page's text is HTML: its few escapes read back.
        m.text = std::regex_replace(m.text, std::regex("&amp;"), "&");
        marks.push_back(m);
    }
    return marks;
}

// GoogleTest builds a new fixture for each test, so the pages are read from disk again and a test
// may alter its own map without affecting the next one.
class HelpPagesTest : public ::testing::Test {
protected:
    testsupport::ShippedLanguage language;
    std::map<std::string, std::string> pages = helpPages();

    // Returns void because the ASSERT macros leave the function with a plain return. The
    // conversion factors are computed after the units file is loaded, since they depend on the
    // units just read.
    void useUnits(const char* file)
    {
        ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + file));
        ASSERT_TRUE(language.table.computeConversionFactors());
    }
    // What a mark shows with the units loaded now: the unit a field's caption shows, the range
    // the range messages print.
    static std::string expectedShown(const Mark& m, const ResourceNode& entry)
    {
        // The entry must have a unit name, since the result is dereferenced here.
        if (m.kind == "unit")
            return *entry.unitName();
        // The last argument picks the range: true for a "valid" mark, false for the other range
        // kind. Leaving out the fourth argument, which the test of the written pages sets to true,
        // gives the range in the loaded units.
        return helpRangeText(fieldRangeText(entry, m.component, m.kind == "valid"));
    }
};

TEST_F(HelpPagesTest, EveryUnitAndRangeAPageShowsIsTheLanguageEntrys)
{
    // With no pages the loops below would run zero times and the test would pass, so a minimum is
    // demanded first.
    ASSERT_GT(pages.size(), 100u) << helptest::builtHelpFolder();
    size_t count = 0;
    // Mismatches are gathered into one string and checked at the end, so a single run lists all
    // the wrong marks instead of stopping at the first.
    std::string wrong;
    for (const auto& [page, html] : pages) {
        for (const Mark& m : marksOf(page, html)) {
            ++count;
            // The key of a "unittype" mark names a unit type, not a language entry, so it is
            // looked up and finished here before the entry lookup. A type whose program unit is
            // "*" may also be written as empty text.
            if (m.kind == "unittype") {
                const int type = language.table.unitTypeIndex(m.key);
                if (type < 0)
                    wrong += page + ": no unit type " + m.key + "\n";
                else if (m.text != shownUnitName(language.table.programUnitName(type)) &&
                         !(m.text.empty() && language.table.programUnitName(type) == "*"))
                    wrong += page + ": " + m.key + " written '" + m.text + "'\n";
                continue;
            }
            const ResourceNode* entry = language.table.findNode(m.key);
            if (!entry || !entry->hasUnit()) {
                wrong += page + ": " + m.kind + " of " + m.key + ", which is no numeric entry\n";
                continue;
            }
            // As the page is written: the program's units.
            const std::string written =
                m.kind == "unit" ? shownUnitName(language.table.programUnitName(entry->unitType))
                                 : helpRangeText(fieldRangeText(*entry, m.component, m.kind == "valid", true));
            if (m.text != written)
                wrong += page + ": " + m.kind + " of " + m.key + " written '" + m.text + "', the entry gives '" +
                         written + "'\n";
        }
    }
    // Fails if the mark pattern stops matching the pages' markup, which would otherwise leave
    // nothing to compare.
    EXPECT_GT(count, 1000u);
    EXPECT_TRUE(wrong.empty()) << wrong;
}

TEST_F(HelpPagesTest, TheHelpWindowShowsThemInTheUnitsOfEachSystem)
{
    for (const char* system : {"units.us", "units.si", "units.custom"}) {
        SCOPED_TRACE(system);
        useUnits(system);
        std::string wrong;
        size_t changed = 0;
        for (const auto& [page, html] : pages) {
            // The conversion is checked in two ways: the whole page is converted here and searched
            // for each expected text, and each quantity is also asked for singly below.
            const std::string shown = helpPageInDisplayUnits(html);
            for (const Mark& m : marksOf(page, html)) {
                if (m.kind == "unittype")
                    continue;
                const ResourceNode* entry = language.table.findNode(m.key);
                // Stops the test on an unknown key, because the next step dereferences the entry.
                ASSERT_NE(entry, nullptr) << m.key;
                const std::string expected = expectedShown(m, *entry);
                // Rebuilds the data-q value from the mark: "unit:SomeKey" for a unit,
                // "valid:SomeKey:0" for a range. The component is written out even where the page
                // left it out.
                EXPECT_EQ(helpQuantityText(m.kind + ":" + m.key + (m.kind == "unit" ? "" : ":" + std::to_string(m.component))),
                          expected)
                    << page << " " << m.key;
                if (shown.find("<span class=\"q\">" + expected + "</span>") == std::string::npos)
                    wrong += page + ": " + m.key + " not shown as '" + expected + "'\n";
                // Adds 1 when the text in these units differs from the text in the page file.
                changed += expected != m.text;
            }
        }
        EXPECT_TRUE(wrong.empty()) << wrong;
        // The program's own units are not every system's.
        if (std::string(system) == "units.si") {
            // Expected and shown texts come from the same loaded units, so they would still agree
            // if loading changed nothing. Requiring many changed marks shows that the switch took
            // effect.
            EXPECT_GT(changed, 500u);
        }
    }
}

TEST_F(HelpPagesTest, EveryTopicLeadsToASectionOfItsPage)
{
    std::ifstream map(helptest::builtHelpFolder() + "topics.map");
    ASSERT_TRUE(map.good());
    std::string line, wrong;
    size_t topics = 0;
    while (std::getline(map, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // A topic line is a number, a tab and a page name without ".html"; everything after the
        // tab is the name.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const int topic = std::stoi(line.substr(0, tab));
        const std::string page = line.substr(tab + 1);
        ++topics;
        auto found = pages.find(page);
        if (found == pages.end()) {
            wrong += line + ": no page\n";
            continue;
        }
        // Sections are anchored by the topic number less the base: topic kContextHelpTopicBase +
        // 12 needs an anchor named "12" in its page.
        if (found->second.find("<a name=\"" + std::to_string(topic - kContextHelpTopicBase) + "\">") ==
            std::string::npos)
            wrong += line + ": no section\n";
    }
    EXPECT_GT(topics, 1500u);
    EXPECT_TRUE(wrong.empty()) << wrong;
}

TEST_F(HelpPagesTest, EveryPageCanBeReachedFromTheContents)
{
    ASSERT_TRUE(pages.count("contents"));
    // Pages enter this set when they are first seen and are queued only then, so pages that link
    // to each other can't keep the walk going forever.
    std::set<std::string> reached {"contents"};
    std::vector<std::string> open {"contents"};
    // Takes the page name up to ".html", so a link to "run.html#12" counts as a link to "run".
    // Links that start with "#" stay within their page and don't match.
    static const std::regex link("<a href=\"([^\"#]+)\\.html");
    while (!open.empty()) {
        const std::string page = open.back();
        open.pop_back();
        // A linked name with no page gets an empty text here, which has no links, so the walk ends
        // there.
        const std::string& html = pages[page];
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
            if (reached.insert((*it)[1]).second)
                open.push_back((*it)[1]);
    }
    std::string unreached;
    for (const auto& [page, html] : pages)
        if (!reached.count(page))
            unreached += page + " ";
    EXPECT_TRUE(unreached.empty()) << unreached;
    // Being reachable isn't enough for these pages: the contents page itself must name each of
    // them.
    for (const char* road : {"objects", "environment", "events", "run", "results", "video", "drawings", "editors"})
        EXPECT_TRUE(pages["contents"].find(std::string("road-") + road + ".html") != std::string::npos) << road;
}

// The window classes of the program's sources: the classes that derive from a dialog, a property
// page or sheet, a result window or a marked page, directly or through another.
std::map<std::string, std::string> windowClasses()
{
    // Compared by bare class name. Some of these are themselves declared in the sources with a
    // listed parent, so they can turn up in the result and need an entry in the noPage table.
    const std::set<std::string> bases {"QDialog", "CQelDialog", "CQelPropertyPage", "CQelPropertySheet",
                                       "TableGraphDialog", "CResultWindow", "QFileDialog", "CEnvInfoPage",
                                       "QColorDialog"};
    std::map<std::string, std::vector<std::string>> parents;
    std::map<std::string, std::string> files;
    // Matches a class at the very start of a line that has a base list and a body. Forward
    // declarations, classes without a base and indented nested classes don't match.
    static const std::regex declaration("\\nclass\\s+(\\w+)\\s*(?:final\\s*)?:\\s*([^{;]+)\\{");
    const std::filesystem::path root(VELDRA_SOURCE_ROOT);
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "tests" || name == "build" || name == "bench" || name == "fuzz" ||
                                   name == "node_modules" || name[0] == '.')) {
            // The continue alone would skip only the folder's own entry; this keeps the iterator
            // from descending into it.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || (it->path().extension() != ".h" && it->path().extension() != ".cpp"))
            continue;
        // The pattern needs a newline before "class", so one is put in front for a declaration on
        // the first line of a file.
        const std::string text = "\n" + fileText(it->path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), declaration); m != std::sregex_iterator(); ++m) {
            std::stringstream list((*m)[2]);
            std::string parent;
            while (std::getline(list, parent, ',')) {
                // Strips the access word, any template arguments and trailing space: "public
                // SomePage<Row> " becomes "SomePage", the name under which the template itself is
                // recorded.
                parent = std::regex_replace(parent, std::regex("^\\s*(public|protected|private)\\s+|<.*|\\s+$"), "");
                parents[(*m)[1]].push_back(parent);
            }
            files[(*m)[1]] = std::filesystem::relative(it->path(), root).string();
        }
    }
    std::map<std::string, std::string> windows;
    // Repeats until a pass adds nothing, because the map runs in name order and a class may come
    // before its parent. If A derives from B and B from QDialog, the first pass adds B, the second
    // A, and the third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, of] : parents) {
            if (windows.count(name))
                continue;
            for (const std::string& parent : of)
                if (bases.count(parent) || windows.count(parent)) {
                    windows[name] = files[name];
                    grew = true;
                    break;
                }
        }
    }
    return windows;
}

TEST_F(HelpPagesTest, EveryWindowOfTheProgramHasAPage)
{
    // Classes that are no window of their own, with why.
    static const std::map<std::string, const char*> noPage = {
        {"CQelDialog", "the base of the dialogs"},
        {"CQelPropertySheet", "the base of the property sheets"},
        {"TableGraphDialog", "the base of the table dialogs with graphs"},
        {"CResultWindow", "the base of the result windows"},
        {"CBrakeDesignerDlg", "each brake type's designer has its own page"},
        {"CCGExtentDlg", "the base of the six CG-extent dialogs"},
        {"CSolidAxleValueDlg", "the base of the solid axle's single-value dialogs"},
        {"CStiffDlg", "the base of the A and B stiffness dialogs"},
        {"CTableValueDlg", "the base of the tire tables' value dialogs"},
        {"CFyTableDlg", "the base of the two lateral force tables"},
        {"CMethodOptionsDlg", "the base of the method option dialogs"},
        {"CTimeTablePage", "the base of the driver controls' table pages"},
        {"CWheelRecordPage", "the base of the wheels sheet's pages"},
        {"CWheelRecordPageOf", "the base of the wheels sheet's pages"},
        {"TirePairFieldsDlg", "the base of the friction and roll-off tables"},
        {"CVehWizardDlg", "each layout's wizard has its own page"},
        {"CEnvInfoPage", "the base of the environment information's pages"},
        {"CTireTerrainSheet", "the program shows the tire-terrain page in the wheels sheet"},
    };
    // A window's page file carries the class name exactly, so CSomeDlg needs CSomeDlg.html. Of the
    // table above only the class names are used; the reasons are for the reader.
    std::string missing;
    for (const auto& [name, file] : windowClasses()) {
        if (noPage.count(name))
            continue;
        if (!pages.count(name))
            missing += name + " (" + file + ")\n";
    }
    EXPECT_TRUE(missing.empty()) << "windows without a help page (give them a page, or say why they need "
                                    "none):\n"
                                 << missing;
}

}  // namespace
