#include "foundation/CommentLineReader.h"

#include <cstring>

namespace {

// Reads one piece of a line like fgets and folds a "\r\n" ending into "\n", so files written
// on Windows read the same.
char* readPiece(std::FILE* stream, char* buffer, int size)
{
    if (!std::fgets(buffer, size, stream))
        return nullptr;
    size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
        buffer[n - 2] = '\n';
        buffer[n - 1] = '\0';
    }
    return buffer;
}

}  // namespace

CommentLineReader::CommentLineReader(const std::string& path)
{
    open(path);
}

CommentLineReader::~CommentLineReader()
{
    close();
}

int CommentLineReader::open(const std::string& path)
{
    close();
    stream_ = std::fopen(path.c_str(), "r");
    return stream_ ? 0 : 1;
}

void CommentLineReader::close()
{
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

bool CommentLineReader::atEnd() const
{
    return !stream_ || std::feof(stream_);
}

char* CommentLineReader::readLine(char* buffer, int size)
{
    if (!buffer || size <= 1 || !stream_ || std::feof(stream_))
        return nullptr;
    if (!readPiece(stream_, buffer, size)) {
        buffer[0] = '\0';
        return nullptr;
    }
    size_t length = std::strlen(buffer);
    if (length == 0)
        return buffer;
    bool wholeLine = buffer[length - 1] == '\n';

    char* hash = std::strchr(buffer, '#');
    while (hash && hash != buffer && hash[-1] == '\\') {
        // Drop the backslash; the '#' moves one place left and stays as a literal.
        std::memmove(hash - 1, hash, std::strlen(hash) + 1);
        hash = std::strchr(hash, '#');
    }
    if (!hash)
        return buffer;

    *hash = '\0';
    if (!wholeLine) {
        // Skip the rest of the commented physical line.
        char rest[255];
        while (readPiece(stream_, rest, sizeof rest)) {
            size_t n = std::strlen(rest);
            if (n > 0 && rest[n - 1] == '\n')
                break;
        }
    }
    return buffer;
}
