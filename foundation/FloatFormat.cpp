#include "foundation/FloatFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>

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
    char* end = digitsBuffer;
    if (std::isnan(value) || std::isinf(value)) {
        const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        for (const char* c = text; *c; ++c)
            *end++ = *c;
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
        for (char* c = digitsBuffer; c != end; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    const size_t length = static_cast<size_t>(end - digitsBuffer);
    const size_t pad = static_cast<size_t>(width_) > length ? static_cast<size_t>(width_) - length : 0;
    out.assign(before_);
    if (!left_)
        out.append(pad, ' ');
    out.append(digitsBuffer, length);
    if (left_)
        out.append(pad, ' ');
    out.append(after_);
}
