#pragma once
// Numbers in files, in tire size designations and in resource texts always have a decimal point,
// whatever the user's locale says (the toolkit takes the numeric locale from the environment,
// where a decimal comma is common). Every such number is read and written through these
// routines: the C library's own conversions, run in the "C" locale on the calling thread.
#include <string>

// strtod, strtof and strtol as the "C" locale reads: leading blanks skipped, the number's end
// in *end (the text itself when there is no number), HUGE_VAL beyond the range.
double plainStrtod(const char* text, char** end = nullptr);
float plainStrtof(const char* text, char** end = nullptr);
long plainStrtol(const char* text, char** end = nullptr, int base = 10);

// atof and atoi: the leading number, 0 when there is none.
inline double plainAtof(const char* text) { return plainStrtod(text); }
inline int plainAtoi(const char* text) { return static_cast<int>(plainStrtol(text)); }

// printf into a text, numbers written as the "C" locale writes them.
std::string plainFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
