/*
 * Covers three services: printf-style formatting that checks its arguments, message boxes answered
 * by a recorder instead of a user, and CBinFile's binary transfers. The file tests mostly write
 * values to memory, reopen the same bytes from the start and read them with the same transfer
 * calls, where the direction is an argument. Strings are stored as an int32 length followed by the
 * characters. The last comparison test runs one list of reads through three ways of opening a file
 * and expects equal results from them.
 */
#include "foundation/CBinFile.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/tests/TestLanguageTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using format_detail::ArgClass;

TEST(FormatText, FormatsWhenConversionsMatch)
{
    EXPECT_EQ(formatText("Node %d does not exist.", 12345), "Node 12345 does not exist.");
    EXPECT_EQ(formatText("%s on line no. %d", "Bad", 7), "Bad on line no. 7");
    // Width 6 pads the four characters of 3.14 with two blanks on the left.
    EXPECT_EQ(formatText("%6.2f %%", 3.14159f), "  3.14 %");
    EXPECT_EQ(formatText("%-5d|%05d|%x", -3, 42, 255u), "-3   |00042|ff");
    EXPECT_EQ(formatText("%c", 'A'), "A");
    // The doubled percent sign is reduced even when there are no arguments, so a text without
    // conversions still goes through formatting.
    EXPECT_EQ(formatText("100%%"), "100%");
}

// Each format is called with the single integer 5. On a mismatch the format itself comes back
// unchanged, so a wrong text from a translation shows up on screen instead of making printf read
// arguments that were not passed.
TEST(FormatText, MismatchedFormatsAreShownAsPlainText)
{
    struct Case {
        const char* format;
    } cases[] = {
        {"%s"},          // text conversion for an integer
        {"%d %d"},       // more conversions than arguments
        {"none"},        // fewer
        {"%n"},          // writes memory
        {"%*d"},         // takes an extra argument
        {"%1$d"},        // positional
        {"%ld"},         // length modifier
        {"%"},           // unfinished
        {"%q"},          // unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatText(c.format, 5), c.format) << c.format;
    EXPECT_TRUE(formatMatches("%d of %d", {ArgClass::Integer, ArgClass::Integer}));
    EXPECT_FALSE(formatMatches("%d of %f", {ArgClass::Integer, ArgClass::Integer}));
}

TEST(MessageBox, RecorderKeepsMessagesAndAnswersFromItsScript)
{
    MessageRecorder recorder;
    // The script holds one answer, which the first question uses up. After that the recorder falls
    // back on Yes for YesNo and on Ok for a plain message.
    recorder.answerNext(MsgAnswer::No);
    EXPECT_EQ(showMessage("Save?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(showMessage("Again?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(showMessage("Done"), MsgAnswer::Ok);
    ASSERT_EQ(recorder.shown().size(), 3u);
    EXPECT_EQ(recorder.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(recorder.lastText(), "Done");
}

// The letter in the third column picks the icon: Q question, W warning, and both E and F error. A
// label has no letter, so its icon follows the buttons: Question with YesNo, None with the default
// button. An icon passed by the caller wins over the letter, as the last call shows.
TEST(MessageBox, AMessageOfTheLanguageFileCarriesTheIconOfItsType)
{
    TestLanguageTable language("Error\tQuSave\tQ\n\t\"Save?\"\n"
                               "Error\tErBroken\tE\n\t\"Broken.\"\n"
                               "Error\tWrCareful\tW\n\t\"Careful.\"\n"
                               "Error\tErFatal\tF\n\t\"Fatal.\"\n"
                               "Label\tPlainText\n\t\"Plain.\"\n");
    MessageRecorder recorder;
    showMessageKey("QuSave", MsgButtons::YesNoCancel);
    showMessageKey("ErBroken");
    showMessageKey("WrCareful");
    showMessageKey("ErFatal");
    showMessageKey("PlainText", MsgButtons::YesNo);
    showMessageKey("PlainText");
    showMessageKey("ErBroken", MsgButtons::Ok, MsgIcon::Information);
    const MsgIcon expected[] = {MsgIcon::Question, MsgIcon::Error, MsgIcon::Warning, MsgIcon::Error,
                                MsgIcon::Question, MsgIcon::None, MsgIcon::Information};
    // Must be an ASSERT, because the loop below indexes the shown messages up to this count.
    ASSERT_EQ(recorder.shown().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(recorder.shown()[i].icon, expected[i]) << recorder.shown()[i].text;
}

namespace {

// A memory file holding the given bytes, positioned at the start.
void reopen(CBinFile& file)
{
    // Copied out first, because openMemory refills the very file that holds these bytes.
    std::vector<char> bytes = file.memory();
    file.openMemory(bytes);
}

// The caller must make sure that four bytes follow the offset; memcpy lets it be unaligned.
int32_t int32At(const std::vector<char>& bytes, size_t offset)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

}  // namespace

TEST(CBinFile, FixedBufferStrings)
{
    CBinFile file;
    file.openMemory();
    char name[31] = "Asphalt";
    char empty[31] = "";
    ASSERT_EQ(file.transferString(name, 31, kTransferWrite), 1);
    ASSERT_EQ(file.transferString(empty, 31, kTransferWrite), 1);
    // A length and seven characters for "Asphalt", then only a length for the empty text: 15
    // bytes. The terminator is not stored.
    ASSERT_EQ(file.memory().size(), 4u + 7u + 4u);
    EXPECT_EQ(int32At(file.memory(), 0), 7);
    EXPECT_EQ(std::string(file.memory().data() + 4, 7), "Asphalt");

    reopen(file);
    char back[31];
    // Filled with x, so that the string can only end correctly if the read adds the terminator
    // itself.
    std::memset(back, 'x', sizeof back);
    char back2[31] = "old";
    ASSERT_EQ(file.transferString(back, 31, kTransferRead), 1);
    EXPECT_STREQ(back, "Asphalt");
    // A stored length of 0 still counts as success and must clear the old text.
    ASSERT_EQ(file.transferString(back2, 31, kTransferRead), 1);
    EXPECT_STREQ(back2, "");
    EXPECT_EQ(file.tell(), 15);
    EXPECT_EQ(file.transferString(back, 31, kTransferRead), 0) << "end of file";
}

TEST(CBinFile, OverlongStoredTextKeepsTheReaderInStep)
{
    CBinFile file;
    file.openMemory();
    int32_t length = 40;
    file.transferValue(length, kTransferWrite);
    std::string text(40, 'a');
    // The length and the characters are written separately, because transferString would not store
    // more than its buffer holds.
    file.writeChecked(text.data(), 40);
    reopen(file);
    char buffer[31];
    ASSERT_EQ(file.transferString(buffer, 31, kTransferRead), 1);
    EXPECT_EQ(std::strlen(buffer), 30u);
    // The file has 4 + 40 = 44 bytes. Nine left means that the read took the length and 31
    // characters, as many as the buffer has room for; the last of them gave way to the terminator,
    // and the rest of the text is still unread.
    EXPECT_EQ(file.bytesLeft(), 9);
}

TEST(CBinFile, NegativeAndOversizedLengthsFail)
{
    CBinFile file;
    file.openMemory();
    int32_t negative = -1;
    file.transferValue(negative, kTransferWrite);
    reopen(file);
    char buffer[31];
    EXPECT_EQ(file.transferString(buffer, 31, kTransferRead), 0);
    // Starts again from the first byte, so that the heap variant meets the same negative length.
    reopen(file);
    std::string heap = "keep";
    EXPECT_EQ(file.transferAllocString(heap, kTransferRead), 0);

    // A heap string longer than the bytes left is refused before anything is allocated.
    CBinFile big;
    big.openMemory();
    // The largest int32, with only three bytes behind it.
    int32_t huge = 0x7fffffff;
    big.transferValue(huge, kTransferWrite);
    big.writeChecked("abc", 3);
    reopen(big);
    EXPECT_EQ(big.transferAllocString(heap, kTransferRead), 0);
    EXPECT_EQ(heap, "keep");
}

TEST(CBinFile, HeapStringsReplaceTheOldText)
{
    CBinFile file;
    file.openMemory();
    std::string text = "hello";
    std::string none;
    ASSERT_EQ(file.transferAllocString(text, kTransferWrite), 1);
    // An empty string is written too, as a bare length, so that the reader finds one entry for
    // each write.
    ASSERT_EQ(file.transferAllocString(none, kTransferWrite), 1);
    reopen(file);
    std::string back = "an older and longer text";
    ASSERT_EQ(file.transferAllocString(back, kTransferRead), 1);
    EXPECT_EQ(back, "hello");
    std::string emptied = "x";
    ASSERT_EQ(file.transferAllocString(emptied, kTransferRead), 1);
    EXPECT_EQ(emptied, "");
}

TEST(CBinFile, DiskFileReadPastEndReturnsZero)
{
    // mkstemp replaces the X's with a unique name and creates the file. Its descriptor is closed
    // at once, because CBinFile opens by path.
    char path[] = "/tmp/veldra-binfile-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner scope ends the writer's life before the file is opened again for reading.
        CBinFile file;
        ASSERT_TRUE(file.open(path, CBinFile::modeCreate));
        int16_t version = 57;
        double value = 1.5;
        file.transferValue(version, kTransferWrite);
        file.transferValue(value, kTransferWrite);
    }
    CBinFile file;
    ASSERT_TRUE(file.open(path, CBinFile::modeRead));
    // 2 bytes for the int16 and 8 for the double, without padding between them.
    EXPECT_EQ(file.length(), 10);
    int16_t version = 0;
    double value = 0;
    EXPECT_EQ(file.transferValue(version, kTransferRead), 1);
    EXPECT_EQ(file.transferValue(value, kTransferRead), 1);
    EXPECT_EQ(version, 57);
    EXPECT_EQ(value, 1.5);
    int32_t more = 0;
    EXPECT_EQ(file.transferValue(more, kTransferRead), 0);
    EXPECT_FALSE(file.open("/nonexistent/folder/file", CBinFile::modeRead));

    // Read whole into memory: the same bytes and the same end, and the file's path kept.
    CBinFile whole;
    ASSERT_TRUE(whole.openWholeForReading(path));
    EXPECT_TRUE(whole.isInMemory());
    EXPECT_EQ(whole.path(), path);
    EXPECT_EQ(whole.length(), 10);
    version = 0;
    value = 0;
    EXPECT_EQ(whole.transferValue(version, kTransferRead), 1);
    EXPECT_EQ(whole.transferValue(value, kTransferRead), 1);
    EXPECT_EQ(version, 57);
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(whole.transferValue(more, kTransferRead), 0);
    // The object still held the earlier file; a failed open leaves it closed rather than on the
    // old content.
    EXPECT_FALSE(whole.openWholeForReading("/nonexistent/folder/file"));
    EXPECT_FALSE(whole.isOpen());
    std::remove(path);
}

// A file read whole copies small reads out of its bytes where they are asked for; the general
// path takes everything else. Every read of a run, the short ones at the end included, gives the
// same answer, bytes and position read whole as from the disk or from a memory copy.
TEST(CBinFile, AFileReadWholeReadsAsTheDiskFileAndAMemoryCopy)
{
    char path[] = "/tmp/veldra-binfile-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<char> bytes(300);
    // Multiplying by 7 gives 256 different bytes in a row before the pattern repeats, so a read
    // from a slightly wrong position yields different data.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    bytes[100] = 5;  // a string length at 100: five characters follow
    bytes[101] = bytes[102] = bytes[103] = 0;
    {
        CBinFile file;
        ASSERT_TRUE(file.open(path, CBinFile::modeCreate));
        file.writeChecked(bytes.data(), int32_t(bytes.size()));
    }
    CBinFile disk, copy, whole;
    ASSERT_TRUE(disk.open(path, CBinFile::modeRead));
    copy.openMemory(bytes);
    ASSERT_TRUE(whole.openWholeForReading(path));
    // On POSIX a removed file stays readable through a handle that is already open, so the disk
    // reader keeps working and nothing is left behind if a later check fails.
    std::remove(path);

    struct Step {
        int64_t seekTo;  // -1: read on from where the file is
        int32_t count;
        bool checked;    // readChecked rather than transfer
        bool string;     // transferString into 31 characters
    };
    // Order matters, since a step with -1 goes on from where the one before it stopped. The list
    // has empty and negative counts, a string, reads across the end (16 bytes asked at 294 of
    // 300), seeks past the end and the whole file at once.
    const Step steps[] = {{-1, 4, false, false},   {-1, 1, false, false},    {-1, 0, false, false},
                          {-1, -3, false, false},  {-1, 90, true, false},    {100, 0, false, true},
                          {-1, 8, false, false},   {290, 4, false, false},   {-1, 16, false, false},
                          {-1, 8, true, false},    {295, 12, true, false},   {-1, 4, false, false},
                          {400, 4, false, false},  {400, 2, true, false},    {0, 300, false, false},
                          {299, 1, false, false},  {10, 200, true, false}};
    for (const Step& step : steps) {
        std::vector<std::vector<char>> got;
        std::vector<std::vector<int64_t>> state;
        for (CBinFile* file : {&disk, &copy, &whole}) {
            if (step.seekTo >= 0)
                file->seek(step.seekTo, CBinFile::begin);
            // The filler shows which bytes a read touched: writing too much or too little changes
            // the comparison even when the returned counts agree.
            std::vector<char> out(512, '#');
            int64_t answer = 0;
            if (step.string)
                answer = file->transferString(out.data(), 31, kTransferRead);
            else if (step.checked)
                answer = file->readChecked(out.data(), step.count);
            else
                answer = file->transfer(out.data(), step.count, kTransferRead);
            got.push_back(out);
            state.push_back({answer, file->tell(), file->bytesLeft(), file->length()});
        }
        const int64_t at = step.seekTo;
        // Index 2 is the file read whole, 0 the disk file and 1 the memory copy, in the order of
        // the loop above.
        EXPECT_EQ(state[2], state[0]) << "step at " << at << " of " << step.count;
        EXPECT_EQ(state[2], state[1]) << "step at " << at << " of " << step.count;
        EXPECT_EQ(got[2], got[0]) << "step at " << at << " of " << step.count;
        EXPECT_EQ(got[2], got[1]) << "step at " << at << " of " << step.count;
    }
}

TEST(CBinFile, AFullBufferWithoutTerminatorIsWrittenWithinItsCapacity)
{
    CBinFile file;
    file.openMemory();
    char code[10];
    std::memcpy(code, "ABCDEFGHIJ", 10);  // no terminator, as a record filled by another program
    ASSERT_EQ(file.transferString(code, 10, kTransferWrite), 1);
    ASSERT_EQ(file.memory().size(), 14u);
    // The stored length is the full capacity of 10, but the tenth character is written as a
    // terminator, so J is lost and the total is 4 + 10 = 14 bytes.
    EXPECT_EQ(int32At(file.memory(), 0), 10);
    EXPECT_EQ(std::string(file.memory().data() + 4, 9), "ABCDEFGHI");
    EXPECT_EQ(file.memory()[13], '\0');
    reopen(file);
    char back[10];
    ASSERT_EQ(file.transferString(back, 10, kTransferRead), 1);
    EXPECT_STREQ(back, "ABCDEFGHI");
    EXPECT_EQ(file.bytesLeft(), 0);
}
