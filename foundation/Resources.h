#pragma once
// The language resource table (texts, units, input limits, messages).
// Minimal form: the global table and the text lookup every subsystem uses.
#include <string>

class Resources {
public:
    virtual ~Resources() = default;
    virtual std::string getText(const std::string& label) const = 0;
};

// The one table of the process; null before start-up.
Resources* theResources();
void setTheResources(Resources* table);

// The display text of a label from the global table; the label itself while there is none.
std::string languageText(const std::string& label);
