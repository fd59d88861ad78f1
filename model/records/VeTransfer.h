#pragma once
// Field-by-field transfer of the vehicle sub-records through a CBinFile: one chain of calls
// serves both directions, and the first failed transfer makes every later one a no-op.
#include "foundation/CBinFile.h"

#include <cstdint>

class VeTransfer {
public:
    VeTransfer(CBinFile& file, int direction) : file_(file), direction_(direction) {}

    bool reading() const { return isReading(direction_); }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }
    CBinFile& file() { return file_; }
    int direction() const { return direction_; }

    // The sub-record's int16 version: writes `newest`, returns what was read (or `newest`).
    int16_t version(int16_t newest)
    {
        int16_t v = newest;
        if (ok_)
            ok_ = file_.transferValue(v, direction_) != 0;
        return reading() ? v : newest;
    }
    VeTransfer& i32(int32_t& v)
    {
        if (ok_)
            ok_ = file_.transferValue(v, direction_) != 0;
        return *this;
    }
    VeTransfer& f32(float& v)
    {
        if (ok_)
            ok_ = file_.transferValue(v, direction_) != 0;
        return *this;
    }
    VeTransfer& f32s(float* v, int n)
    {
        for (int i = 0; i < n && ok_; ++i)
            f32(v[i]);
        return *this;
    }
    VeTransfer& i32s(int32_t* v, int n)
    {
        for (int i = 0; i < n && ok_; ++i)
            i32(v[i]);
        return *this;
    }
    // n consecutive 4-byte words (int32 or float32) of a record, each as its image.
    VeTransfer& words(void* first, int n)
    {
        char* p = static_cast<char*>(first);
        for (int i = 0; i < n && ok_; ++i)
            ok_ = file_.transfer(p + 4 * i, 4, direction_) != 0;
        return *this;
    }
    // A count read from the file must lie within 0..capacity; otherwise the record is damaged.
    VeTransfer& count(int32_t& v, int32_t capacity)
    {
        i32(v);
        if (ok_ && reading() && (v < 0 || v > capacity))
            ok_ = false;
        return *this;
    }
    // A boolean in a 32-bit word: written as 0 or 1, any non-zero value read becomes 1.
    VeTransfer& flag(int32_t& v)
    {
        int32_t w = v ? 1 : 0;
        i32(w);
        if (ok_)
            v = w ? 1 : 0;
        return *this;
    }
    // int32 length and the text; at most capacity - 1 characters are kept.
    VeTransfer& text(char* buffer, int32_t capacity)
    {
        if (ok_)
            ok_ = file_.transferString(buffer, capacity, direction_) != 0;
        return *this;
    }
    // A sub-record with its own transfer routine.
    template <typename R>
    VeTransfer& record(R& r)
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

// Copies a text into a fixed field: at most maxChars characters, always terminated.
void copyBoundedText(char* dest, const char* src, int maxChars);
