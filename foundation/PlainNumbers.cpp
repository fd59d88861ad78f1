/*
 * Runs the C library's number conversions with the calling thread switched to the "C" locale, and
 * puts the former locale back when the scope object goes. Other threads keep theirs, because
 * uselocale acts on one thread.
 */
#include "foundation/PlainNumbers.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// Switches the calling thread to the "C" locale for the life of the scope.
class CLocaleScope {
public:
    CLocaleScope()
    {
        // Created once and kept for the life of the process. If creation fails, previous_ is null
        // and the thread's locale stays untouched.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        previous_ = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~CLocaleScope()
    {
        if (previous_)
            uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

double plainStrtod(const char* text, char** end)
{
    CLocaleScope scope;
    return std::strtod(text, end);
}

float plainStrtof(const char* text, char** end)
{
    CLocaleScope scope;
    return std::strtof(text, end);
}

long plainStrtol(const char* text, char** end, int base)
{
    CLocaleScope scope;
    return std::strtol(text, end, base);
}

std::string plainFormat(const char* format, ...)
{
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    // The first pass uses up its argument list, so the second pass needs its own.
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string result;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        result.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // One extra character for the terminating null: 300 characters need 301, then shrink back.
        result.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&result[0], result.size(), format, args);
        result.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return result;
}
