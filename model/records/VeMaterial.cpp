#include "model/records/VeMaterial.h"

#include "model/records/VeTransfer.h"

#include <cstring>

void copyBoundedText(char* dest, const char* src, int maxChars)
{
    int n = 0;
    if (src)
        while (n < maxChars && src[n])
            ++n;
    if (dest != src)
        std::memmove(dest, src, static_cast<size_t>(n));
    dest[n] = '\0';
}
