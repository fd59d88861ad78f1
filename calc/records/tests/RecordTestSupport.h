#pragma once
// Helpers of the exchange-record tests: write a record to memory, read bytes back into a
// record, build blocks of older versions by hand, capture the debug log.
#include "foundation/CBinFile.h"
#include "foundation/DebugLog.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

template <typename R>
std::vector<char> writeRecord(R& record)
{
    CBinFile file;
    file.openMemory();
    if (record.ReadWrite(file, kTransferWrite) != 1)
        return {};
    return file.memory();
}

// Reads the bytes into the record; the result of its routine, and in `used` the bytes read.
template <typename R>
int readRecord(R& record, const std::vector<char>& bytes, int64_t* used = nullptr)
{
    CBinFile file;
    file.openMemory(bytes);
    int r = record.ReadWrite(file, kTransferRead);
    if (used)
        *used = file.tell();
    return r;
}

// Writes the record, reads it into a fresh one and writes that again: both images must agree.
template <typename R>
bool roundTripsIdentically(R& record, std::vector<char>* first = nullptr)
{
    std::vector<char> a = writeRecord(record);
    R copy;
    if (a.empty() || readRecord(copy, a) != 1)
        return false;
    std::vector<char> b = writeRecord(copy);
    if (first)
        *first = a;
    return a == b;
}

// Fills the bytes with a changing non-zero pattern (no zero bytes, so texts stay unterminated
// until a test terminates them).
inline void scramble(void* p, size_t n, unsigned seed = 1)
{
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(((seed + i * 37u) % 90u) + 33u);
}

// Builds a block by hand, value by value, little-endian.
class BlockBuilder {
public:
    BlockBuilder& i16(int16_t v) { return raw(&v, 2); }
    BlockBuilder& i32(int32_t v) { return raw(&v, 4); }
    BlockBuilder& f32(float v) { return raw(&v, 4); }
    BlockBuilder& u8(uint8_t v) { return raw(&v, 1); }
    BlockBuilder& zeros(size_t n)
    {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    BlockBuilder& text(const std::string& s)
    {
        i32(static_cast<int32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    BlockBuilder& raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        bytes_.insert(bytes_.end(), c, c + n);
        return *this;
    }
    BlockBuilder& append(const std::vector<char>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<char>& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

private:
    std::vector<char> bytes_;
};

template <typename T>
T valueAt(const void* image, size_t offset)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(image) + offset, sizeof v);
    return v;
}

// Switches the debug log on in a scratch home folder for the life of the object.
class DebugLogCapture {
public:
    DebugLogCapture()
    {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("veldra-log-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "config" / "veldra");
        fs::create_directories(root_ / "Public" / "Documents");
        std::ofstream(root_ / "config" / "veldra" / "veldra.ini") << "[Debug]\nLogFile=1\n";
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("HOME", root_.c_str(), 1);
        reloadDebugLogSettings();
        std::filesystem::remove(debugLogPath());
    }
    ~DebugLogCapture()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        unsetenv("XDG_CONFIG_HOME");
        reloadDebugLogSettings();
    }
    // The texts of the lines written so far, without their time stamps.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::ifstream in(debugLogPath());
        std::string line;
        while (std::getline(in, line)) {
            auto dash = line.find(" - ");
            out.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        return out;
    }

private:
    std::filesystem::path root_;
};
