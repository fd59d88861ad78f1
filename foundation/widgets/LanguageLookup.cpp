#include "foundation/widgets/LanguageLookup.h"

#include "foundation/Resources.h"

bool findLanguageText(const std::string& label, std::string& text)
{
    if (!theResources())
        return false;
    std::string found = theResources()->getText(label);
    // An absent label comes back as itself or as the not-found text.
    if (found == label || found.rfind("!!!ERROR!!!!", 0) == 0)
        return false;
    text = found;
    return true;
}
