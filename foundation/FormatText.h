#pragma once
// printf formatting of texts that come from outside the program (the language file).
// A format is used only when its conversions match the arguments the call passes,
// one by one: integers take d i u x X o c, floating values e E f F g G a A, texts s.
// Flags, a width and a precision written as digits are allowed; "*", "$", "%n" and length
// modifiers are not. A format that does not match is returned as plain text.
#include <string>
#include <type_traits>
#include <vector>

namespace format_detail {

enum class ArgClass { Integer, Floating, Text };

struct Arg {
    ArgClass cls;
    long long i = 0;
    double d = 0;
    const char* s = nullptr;
};

inline Arg makeArg(const std::string& v) { return Arg{ArgClass::Text, 0, 0, v.c_str()}; }
inline Arg makeArg(const char* v) { return Arg{ArgClass::Text, 0, 0, v ? v : ""}; }
inline Arg makeArg(char* v) { return makeArg(static_cast<const char*>(v)); }

template <typename T>
Arg makeArg(T v)
{
    static_assert(std::is_arithmetic_v<T>, "formatText takes numbers and texts");
    if constexpr (std::is_floating_point_v<T>)
        return Arg{ArgClass::Floating, 0, static_cast<double>(v), nullptr};
    else
        return Arg{ArgClass::Integer, static_cast<long long>(v), 0, nullptr};
}

std::string formatChecked(const std::string& format, const std::vector<Arg>& args);

}  // namespace format_detail

// True when the format's conversions match the argument classes exactly.
bool formatMatches(const std::string& format, const std::vector<format_detail::ArgClass>& classes);

template <typename... Args>
std::string formatText(const std::string& format, const Args&... args)
{
    return format_detail::formatChecked(format, {format_detail::makeArg(args)...});
}
