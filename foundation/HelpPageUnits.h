#pragma once
// The quantities of a help page in the user's units. The pages (SupportFiles/Help/, made by the
// build from the language file) mark every unit and range they name with the language entry it
// belongs to:
//   <span class="q" data-q="unit:BrakeLiningTemp">degF</span>           the entry's unit
//   <span class="q" data-q="valid:BrakeLiningTemp:0">-40.0 to 815.6 degF</span>   its valid range
//   <span class="q" data-q="typical:VehInertia:2">9700.0 to 100000.0 lb*sec2*in</span>  typical, a component
//   <span class="q" data-q="unittype:UNIT_LENGTH">in</span>            a unit type's unit
// with the program units in between, so a page read elsewhere still says something true. The
// help window shows each marked quantity as the dialogs show it now: in the display units of the
// unit system the user chose, with the numbers the range messages print.
#include "foundation/NumericChecks.h"

#include <string>

// The range as a page says it: "0.00 to 500.00 in", "at least 0.0 lb", "at most 2.00",
// "any value".
std::string helpRangeText(const FieldRangeText& range);

// The text a marked quantity shows in the user's units now; empty when the mark names no entry
// (or unit type) of the language table.
std::string helpQuantityText(const std::string& mark);

// The page with every marked quantity replaced by its text in the user's units (a mark whose
// entry is unknown keeps the page's own text).
std::string helpPageInDisplayUnits(const std::string& html);
