#pragma once
// A printf format of one floating value ("%8.3f", "%-10.2e", "%g"), parsed once and applied to
// many values without printf: what the result windows and variable boxes do for every value of
// every playback step. Only the simple forms are taken (a '-' flag, a width and a precision,
// conversion f F e E g G); parse() gives nothing for any other format, which then goes through
// formatText. The text is the one printf gives in the "C" locale, as the program runs.
#include <charconv>
#include <optional>
#include <string>

class FloatFormat {
public:
    static std::optional<FloatFormat> parse(const std::string& format);
    // Writes the value as the format would into out (its capacity is kept).
    void format(double value, std::string& out) const;

private:
    std::string before_;  // the text before the conversion (a %% written as %)
    std::string after_;
    int width_ = 0;
    int precision_ = 6;
    std::chars_format style_ = std::chars_format::fixed;
    bool upper_ = false;
    bool left_ = false;
};
