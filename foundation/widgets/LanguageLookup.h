#pragma once
// Language lookups the widgets need beyond the plain text.
#include <string>

// The text of a label when the language table holds it; false (text untouched) otherwise.
bool findLanguageText(const std::string& label, std::string& text);
