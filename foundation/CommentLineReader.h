#pragma once
// Reads a text file line by line and strips comments: '#' starts a comment that runs to the
// end of the line; a backslash directly before '#' makes it a literal '#'.
#include <cstdio>
#include <string>

class CommentLineReader {
public:
    CommentLineReader() = default;
    // Opens the file; when it cannot be opened the reader simply has no stream.
    explicit CommentLineReader(const std::string& path);
    ~CommentLineReader();
    CommentLineReader(const CommentLineReader&) = delete;
    CommentLineReader& operator=(const CommentLineReader&) = delete;

    // 0 on success, 1 when the file cannot be opened.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return stream_ != nullptr; }
    // True once a read has reached the end of the file (or when there is no stream).
    bool atEnd() const;

    // Reads at most size - 1 characters of one line into the buffer (a newline stays in the
    // text when the line has no comment). A comment is cut together with the rest of its
    // physical line. Null at the end of the file, with a null buffer or a size of 1 or less.
    char* readLine(char* buffer, int size);

private:
    std::FILE* stream_ = nullptr;
};
