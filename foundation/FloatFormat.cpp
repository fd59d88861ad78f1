#include "foundation/FloatFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Precisions beyond this go through printf (the digits must fit the buffer below).
constexpr int kMostDigits = 100;

// Plain text of a format up to its next conversion: "%%" is one '%'. False at a lone '%' or at
// the end of text without one.
bool plainText(const std::string& format, size_t& at, std::string& text, bool untilEnd)
{
    while (at < format.size()) {
        if (format[at] != '%') {
            text += format[at++];
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            text += '%';
            at += 2;
            continue;
        }
        return !untilEnd;
    }
    return untilEnd;
}

// A number of at most three digits.
bool digits(const std::string& format, size_t& at, int& value)
{
    const size_t start = at;
    value = 0;
    while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])) && at - start < 3)
        value = value * 10 + (format[at++] - '0');
    return at < format.size() && !std::isdigit(static_cast<unsigned char>(format[at]));
}

// Fixed notation of a value that a float holds exactly (what the result windows show) with at
// most nine decimals, worked out in integers: the value is m * 2^e with m below 2^24, so
// m * 10^precision fits 64 bits and is rounded to a whole number exactly as printf rounds (to
// the nearer, an exact half to even). The text is written backwards to end; its first
// character, or null for any other value, which to_chars writes.
char* exactFloatFixed(double value, int precision, char* end)
{
    static constexpr uint64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};
    if (precision < 0 || precision > 9 || !std::isfinite(value))
        return nullptr;
    const float single = static_cast<float>(value);
    if (static_cast<double>(single) != value)
        return nullptr;
    uint32_t bits = 0;
    std::memcpy(&bits, &single, sizeof bits);
    const uint32_t biased = (bits >> 23) & 0xffu;
    const uint64_t m = biased == 0 ? (bits & 0x7fffffu) : ((bits & 0x7fffffu) | 0x800000u);
    const int e = biased == 0 ? -149 : int(biased) - 150;
    const uint64_t n = m * kPowers[precision];  // below 2^54
    uint64_t q = 0;
    if (e >= 0) {
        if (e > 9)
            return nullptr;  // 2^34 and more: left to to_chars
        q = n << e;
    } else if (-e < 64) {
        const int k = -e;
        q = n >> k;
        const uint64_t rest = n & ((uint64_t(1) << k) - 1);
        const uint64_t half = uint64_t(1) << (k - 1);
        if (rest > half || (rest == half && (q & 1) != 0))
            ++q;
    }
    // (Below 2^-64 the value rounds to zero at nine decimals.)
    char* at = end;
    // The decimals (zeros where q is short of them), then the point.
    for (int i = 0; i < precision; ++i, q /= 10)
        *--at = char('0' + q % 10);
    if (precision > 0)
        *--at = '.';
    // The whole part, at least one digit, two at a time.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    while (q >= 100) {
        const size_t pair = size_t(q % 100) * 2;
        q /= 100;
        *--at = kPairs[pair + 1];
        *--at = kPairs[pair];
    }
    if (q >= 10) {
        *--at = kPairs[q * 2 + 1];
        *--at = kPairs[q * 2];
    } else {
        *--at = char('0' + q);
    }
    if (bits >> 31)
        *--at = '-';
    return at;
}

}  // namespace

std::optional<FloatFormat> FloatFormat::parse(const std::string& format)
{
    FloatFormat f;
    size_t at = 0;
    if (!plainText(format, at, f.before_, false))
        return std::nullopt;
    ++at;  // '%'
    if (at < format.size() && format[at] == '-') {
        f.left_ = true;
        ++at;
    }
    // Other flags ('+', ' ', '#', '0') are printf's alone.
    if (at < format.size() && (format[at] == '+' || format[at] == ' ' || format[at] == '#' || format[at] == '0' ||
                               format[at] == '-'))
        return std::nullopt;
    if (!digits(format, at, f.width_))
        return std::nullopt;
    if (at < format.size() && format[at] == '.') {
        ++at;
        if (!digits(format, at, f.precision_) || f.precision_ > kMostDigits)
            return std::nullopt;
    }
    if (at >= format.size())
        return std::nullopt;
    const char conversion = format[at++];
    if (std::string("fFeEgG").find(conversion) == std::string::npos)
        return std::nullopt;
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(conversion)));
    f.style_ = lower == 'f' ? std::chars_format::fixed
               : lower == 'e' ? std::chars_format::scientific
                              : std::chars_format::general;
    f.upper_ = conversion != lower;
    if (!plainText(format, at, f.after_, true))
        return std::nullopt;
    return f;
}

void FloatFormat::format(double value, std::string& out) const
{
    char digitsBuffer[512];
    char* text = digitsBuffer;
    char* end = digitsBuffer;
    if (std::isnan(value) || std::isinf(value)) {
        const char* word = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        for (const char* c = word; *c; ++c)
            *end++ = *c;
    } else if (char* exact = style_ == std::chars_format::fixed
                                 ? exactFloatFixed(value, precision_, digitsBuffer + sizeof digitsBuffer)
                                 : nullptr) {
        // Written by the integer path, at the end of the buffer.
        text = exact;
        end = digitsBuffer + sizeof digitsBuffer;
    } else {
        const std::to_chars_result done =
            std::to_chars(digitsBuffer, digitsBuffer + sizeof digitsBuffer, value, style_, precision_);
        if (done.ec != std::errc()) {
            out.assign("?");
            return;
        }
        end = done.ptr;
        // printf writes an exponent of at least two digits, as to_chars does.
    }
    if (upper_)
        for (char* c = text; c != end; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    const size_t length = static_cast<size_t>(end - text);
    const size_t pad = static_cast<size_t>(width_) > length ? static_cast<size_t>(width_) - length : 0;
    const size_t total = before_.size() + pad + length + after_.size();
    // Put together in out itself (sized to the line, its capacity kept): a box writes its
    // lines into the same strings again and again.
    out.resize(total);
    char* at = out.data();
    if (!before_.empty()) {
        std::memcpy(at, before_.data(), before_.size());
        at += before_.size();
    }
    if (!left_) {
        std::memset(at, ' ', pad);
        at += pad;
    }
    std::memcpy(at, text, length);
    at += length;
    if (left_)
        std::memset(at, ' ', pad);
    if (!after_.empty())
        std::memcpy(at + (left_ ? pad : 0), after_.data(), after_.size());
}
