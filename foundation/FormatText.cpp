#include "foundation/FormatText.h"

#include <cstdio>
#include <cstring>

namespace {

using format_detail::Arg;
using format_detail::ArgClass;

struct Conversion {
    size_t begin;   // index of the '%'
    size_t end;     // one past the conversion letter
    ArgClass cls;
};

// Splits the format into its conversions; false when it holds anything not allowed.
bool parseConversions(const std::string& f, std::vector<Conversion>& out)
{
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        size_t start = i++;
        if (i < f.size() && f[i] == '%')
            continue;
        while (i < f.size() && std::strchr("-+ #0", f[i]))
            ++i;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9')
            ++i;
        if (i < f.size() && f[i] == '.') {
            ++i;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9')
                ++i;
        }
        if (i >= f.size())
            return false;
        char c = f[i];
        ArgClass cls;
        if (std::strchr("diuxXoc", c))
            cls = ArgClass::Integer;
        else if (std::strchr("eEfFgGaA", c))
            cls = ArgClass::Floating;
        else if (c == 's')
            cls = ArgClass::Text;
        else
            return false;  // '*', '$' (seen as a digit run ending in '$'), 'n', length modifiers, unknown letters
        out.push_back({start, i + 1, cls});
    }
    return true;
}

std::string printOne(const std::string& spec, const Arg& arg)
{
    char small[256];
    int n = 0;
    switch (arg.cls) {
    case ArgClass::Integer: {
        // The conversion letter is kept; the value is widened with the "ll" modifier.
        std::string wide = spec.substr(0, spec.size() - 1) + "ll" + spec.back();
        if (spec.back() == 'c')
            n = std::snprintf(small, sizeof small, spec.c_str(), static_cast<int>(arg.i));
        else
            n = std::snprintf(small, sizeof small, wide.c_str(), arg.i);
        if (n >= static_cast<int>(sizeof small)) {
            std::string big(static_cast<size_t>(n) + 1, '\0');
            spec.back() == 'c' ? std::snprintf(&big[0], big.size(), spec.c_str(), static_cast<int>(arg.i))
                               : std::snprintf(&big[0], big.size(), wide.c_str(), arg.i);
            big.resize(static_cast<size_t>(n));
            return big;
        }
        break;
    }
    case ArgClass::Floating:
        n = std::snprintf(small, sizeof small, spec.c_str(), arg.d);
        if (n >= static_cast<int>(sizeof small)) {
            std::string big(static_cast<size_t>(n) + 1, '\0');
            std::snprintf(&big[0], big.size(), spec.c_str(), arg.d);
            big.resize(static_cast<size_t>(n));
            return big;
        }
        break;
    case ArgClass::Text: {
        int needed = std::snprintf(nullptr, 0, spec.c_str(), arg.s);
        std::string big(static_cast<size_t>(needed < 0 ? 0 : needed) + 1, '\0');
        std::snprintf(&big[0], big.size(), spec.c_str(), arg.s);
        big.resize(static_cast<size_t>(needed < 0 ? 0 : needed));
        return big;
    }
    }
    return n < 0 ? std::string() : std::string(small, static_cast<size_t>(n));
}

}  // namespace

bool formatMatches(const std::string& format, const std::vector<ArgClass>& classes)
{
    std::vector<Conversion> conversions;
    if (!parseConversions(format, conversions) || conversions.size() != classes.size())
        return false;
    for (size_t i = 0; i < classes.size(); ++i)
        if (conversions[i].cls != classes[i])
            return false;
    return true;
}

namespace format_detail {

std::string formatChecked(const std::string& format, const std::vector<Arg>& args)
{
    std::vector<ArgClass> classes;
    for (const Arg& a : args)
        classes.push_back(a.cls);
    if (!formatMatches(format, classes))
        return format;

    std::vector<Conversion> conversions;
    parseConversions(format, conversions);
    std::string out;
    size_t pos = 0;
    auto literal = [&out](const std::string& piece) {
        for (size_t i = 0; i < piece.size(); ++i) {
            out += piece[i];
            if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == '%')
                ++i;
        }
    };
    for (size_t k = 0; k < conversions.size(); ++k) {
        literal(format.substr(pos, conversions[k].begin - pos));
        out += printOne(format.substr(conversions[k].begin, conversions[k].end - conversions[k].begin), args[k]);
        pos = conversions[k].end;
    }
    literal(format.substr(pos));
    return out;
}

}  // namespace format_detail
