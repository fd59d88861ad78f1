/*
 * Moves text into and out of fixed character arrays, bounding it by a given size.
 */
#include "foundation/FixedText.h"

#include <algorithm>
#include <cstring>

std::string boundedText(const char* buffer, size_t capacity)
{
    return buffer ? std::string(buffer, strnlen(buffer, capacity)) : std::string();
}

void copyBoundedText(char* dest, const char* src, int maxChars)
{
    int n = 0;
    if (src)
        while (n < maxChars && src[n])
            ++n;
    if (dest != src && n > 0)
        std::memmove(dest, src, static_cast<size_t>(n));
    dest[n] = '\0';
}

void copyBoundedText(char* buffer, size_t capacity, const std::string& text)
{
    if (!buffer || capacity == 0)
        return;
    // With capacity 31, a 40-character text gives n = 30, and the memset below then writes just
    // the terminating zero.
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    std::memset(buffer + n, 0, capacity - n);
}
