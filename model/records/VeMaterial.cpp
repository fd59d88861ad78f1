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

VeMaterial& VeMaterial::operator=(const VeMaterial& other)
{
    if (this == &other)
        return *this;
    std::memset(name, 0, sizeof name);
    copyBoundedText(name, other.name, 30);
    std::memcpy(values, other.values, sizeof values);
    return *this;
}

void VeMaterial::initVehicle()
{
    static const float defaults[12] = {0.0f, 982.8f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 2.5f, 740.0f, 4.0f, -999.9f, -999.9f};
    std::memset(name, 0, sizeof name);
    std::strcpy(name, "Default Vehicle Material");
    std::memcpy(values, defaults, sizeof values);
}

bool VeMaterial::transfer(CBinFile& file, int direction)
{
    VeTransfer t(file, direction);
    t.version(1);
    t.text(name, 31).f32s(values, 12);
    return t.ok();
}
