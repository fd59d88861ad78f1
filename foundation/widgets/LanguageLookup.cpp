/*
 * Copies a label's text out of the global language table, if that is loaded and has it.
 */
#include "foundation/widgets/LanguageLookup.h"

#include "foundation/Resources.h"

bool findLanguageText(const std::string& label, std::string& text)
{
    const Resources* table = theResources();
    if (!table || !table->hasLabel(label))
        return false;
    text = table->getText(label);
    return true;
}
