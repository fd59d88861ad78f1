#pragma once
// Field-by-field transfer of records through a CBinFile. One chain of calls serves both
// directions (0 writes, anything else reads); after the first failed transfer every later call
// does nothing, so a routine transfers its fields in order and checks once at the end.
#include "foundation/CBinFile.h"

#include <cstdint>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "record images are little-endian memory images"
#endif

class RecordIo {
public:
    RecordIo(CBinFile& file, int direction) : file_(file), direction_(direction) {}

    bool reading() const { return isReading(direction_); }
    bool ok() const { return ok_; }
    int result() const { return ok_ ? 1 : 0; }
    void fail() { ok_ = false; }
    CBinFile& file() { return file_; }
    int direction() const { return direction_; }

    // The block's int16 version: writes `newest`; returns the version read (or `newest`).
    int16_t version(int16_t newest)
    {
        int16_t v = newest;
        bytes(&v, 2);
        return reading() ? v : newest;
    }

    // n bytes as they lie in memory.
    RecordIo& bytes(void* p, int32_t n)
    {
        if (ok_ && n > 0)
            ok_ = file_.transfer(p, n, direction_) != 0;
        return *this;
    }
    // One 1-byte flag.
    RecordIo& byte(void* p) { return bytes(p, 1); }
    // One 4-byte value (int32 or float32).
    RecordIo& word(void* p) { return bytes(p, 4); }
    RecordIo& i32(int32_t& v) { return bytes(&v, 4); }
    RecordIo& f32(float& v) { return bytes(&v, 4); }
    // n consecutive 4-byte values as one block: the same bytes as one transfer each, and a
    // short read leaves the same bytes behind.
    RecordIo& words(void* first, int n) { return bytes(first, 4 * n); }
    RecordIo& i32s(int32_t* v, int n) { return words(v, n); }
    RecordIo& f32s(float* v, int n) { return words(v, n); }
    // A boolean in a 32-bit word: written as 0 or 1, any non-zero value read becomes 1.
    RecordIo& flag(int32_t& v)
    {
        int32_t w = v ? 1 : 0;
        i32(w);
        if (ok_)
            v = w ? 1 : 0;
        return *this;
    }
    // A fixed-buffer string of the given capacity (at most capacity - 1 characters kept).
    RecordIo& text(char* buffer, int32_t capacity)
    {
        if (ok_)
            ok_ = file_.transferString(buffer, capacity, direction_) != 0;
        return *this;
    }
    // An int32 count that bounds a loop or an allocation: a value read outside lo..hi fails the
    // block before anything uses it, and the record keeps its previous value.
    RecordIo& count(int32_t& v, int32_t lo, int32_t hi)
    {
        int32_t read = v;
        word(&read);
        if (ok_ && reading()) {
            if (read < lo || read > hi)
                ok_ = false;
            else
                v = read;
        }
        return *this;
    }
    // A count within 0..capacity.
    RecordIo& count(int32_t& v, int32_t capacity) { return count(v, 0, capacity); }
    // Reading: fails unless `n` items of at least `minBytes` each can still follow in the file,
    // so that a damaged count never drives an allocation.
    RecordIo& fits(int32_t n, int64_t minBytes)
    {
        if (ok_ && reading() && (n < 0 || static_cast<int64_t>(n) * minBytes > file_.bytesLeft()))
            ok_ = false;
        return *this;
    }
    // A nested record's own routine (returning 1/0).
    RecordIo& nested(int r)
    {
        if (ok_ && r != 1)
            ok_ = false;
        return *this;
    }
    // Runs a nested routine only while everything so far succeeded.
    template <typename F>
    RecordIo& then(F&& f)
    {
        if (ok_)
            ok_ = f() == 1;
        return *this;
    }
    // A sub-record with its own transfer(file, direction) routine.
    template <typename R>
    RecordIo& record(R& r)
    {
        if (ok_)
            ok_ = r.transfer(file_, direction_);
        return *this;
    }

private:
    CBinFile& file_;
    int direction_;
    bool ok_ = true;
};

// Several values of fixed size in order, each as its memory image; false at the first failure.
template <typename... T>
bool transferAll(CBinFile& file, int direction, T&... values)
{
    return (... && (file.transferValue(values, direction) != 0));
}
