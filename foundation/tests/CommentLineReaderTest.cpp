/*
 * Reads small text files line by line through the reader and checks what becomes of comments, line
 * ends, long lines and bad arguments.
 */
#include "foundation/CommentLineReader.h"
#include "foundation/tests/ResourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Turns the null at the end of the text into a visible marker, so it differs from an empty line;
// size must not exceed 512.
std::string readOne(CommentLineReader& reader, int size = 255)
{
    char buffer[512];
    char* line = reader.readLine(buffer, size);
    return line ? std::string(line) : std::string("<null>");
}

}  // namespace

TEST(CommentLineReader, StripsCommentsAndKeepsEscapedHashes)
{
    TempDir dir;
    std::string path = dir.file("units.us");
    writeTextFile(path, "word   # a comment\n"
                        "a\\#b c # cut here\n"
                        "# whole line\n"
                        "plain line\n"
                        "windows line\r\n");
    CommentLineReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    // A cut line loses its newline with its comment; a line without one keeps it, with CR LF
    // turned into one newline.
    EXPECT_EQ(readOne(reader), "word   ");
    EXPECT_EQ(readOne(reader), "a#b c ");
    EXPECT_EQ(readOne(reader), "");
    EXPECT_EQ(readOne(reader), "plain line\n");
    EXPECT_EQ(readOne(reader), "windows line\n");
    EXPECT_EQ(readOne(reader), "<null>");
    EXPECT_TRUE(reader.atEnd());
}

TEST(CommentLineReader, LongLinesComeInPiecesUnlessACommentCutsThem)
{
    TempDir dir;
    std::string path = dir.file("long.txt");
    std::string withComment = std::string(10, 'a') + "#" + std::string(389, 'b') + "\n";
    std::string withoutComment = std::string(400, 'c') + "\n";
    writeTextFile(path, withComment + "next\n" + withoutComment + "last");
    CommentLineReader reader(path);
    EXPECT_EQ(readOne(reader), std::string(10, 'a'));
    EXPECT_EQ(readOne(reader), "next\n");
    // The size of 255 leaves room for 254 characters and the terminator, so the 401-character line
    // comes as 254 and 147. The commented line, just as long, gives only its start and the rest is
    // skipped.
    EXPECT_EQ(readOne(reader), std::string(254, 'c'));
    EXPECT_EQ(readOne(reader), std::string(146, 'c') + "\n");
    EXPECT_EQ(readOne(reader), "last");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(readOne(reader), "<null>");
}

TEST(CommentLineReader, RefusesBadArgumentsAndMissingFiles)
{
    TempDir dir;
    CommentLineReader missing(dir.file("none"));
    EXPECT_FALSE(missing.isOpen());
    char buffer[16] = "untouched";
    EXPECT_EQ(missing.readLine(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "untouched");

    writeTextFile(dir.file("a.txt"), "text\n");
    CommentLineReader reader;
    EXPECT_EQ(reader.open(dir.file("none")), 1);
    EXPECT_EQ(reader.open(dir.file("a.txt")), 0);
    EXPECT_EQ(reader.readLine(nullptr, 10), nullptr);
    // Size 1 has no room for a character. The refused reads use up nothing: the line is still
    // there below.
    EXPECT_EQ(reader.readLine(buffer, 1), nullptr);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(readOne(reader), "text\n");
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.readLine(buffer, sizeof buffer), nullptr);
}
