#include "kits/display/KitParts.h"

#include <Inventor/nodekits/SoNodekitCatalog.h>

#include <cstring>

namespace {
// Names the protected part access through a class derived from the base kit, which the
// language allows; the member pointers then work on any kit.
struct PartAccess : SoBaseKit {
    using Get = SoNode* (SoBaseKit::*)(const SbName&, SbBool, SbBool, SbBool);
    using Set = SbBool (SoBaseKit::*)(const SbName&, SoNode*, SbBool);
    static Get get() { return &PartAccess::getAnyPart; }
    static Set set() { return &PartAccess::setAnyPart; }
};
}  // namespace

SoNode* anyPartOf(SoBaseKit* kit, const char* name, bool make)
{
    if (!kit)
        return nullptr;
    // A plain name must be in the catalogue (the kit would complain on the error stream); a
    // path of names is checked by the kit itself.
    const bool plain = std::strpbrk(name, ".[") == nullptr;
    if (plain && kit->getNodekitCatalog()->getPartNumber(name) == SO_CATALOG_NAME_NOT_FOUND)
        return nullptr;
    return (kit->*PartAccess::get())(name, make ? TRUE : FALSE, FALSE, FALSE);
}

bool setAnyPartOf(SoBaseKit* kit, const char* name, SoNode* node)
{
    if (!kit)
        return false;
    return (kit->*PartAccess::set())(name, node, TRUE) != FALSE;
}
