#pragma once
// The debug log: when key "LogFile" of section "Debug" in "C:\veldra.ini" is greater than 0,
// each call appends one line "hh:mm:ss:mmm - text" (UTC) to "QELLogFile.txt" in the user's own
// state folder ($XDG_STATE_HOME/veldra, owner-only; the file is readable by its owner only);
// otherwise nothing is written. A log that reaches kDebugLogSizeCap bytes is kept once as
// "QELLogFile.txt.1" and a new one is begun.
#include <string>

constexpr long kDebugLogSizeCap = 4L * 1024 * 1024;

void logDebugLine(const std::string& text);

// Reads the switch and the log path again (they are read once, on first use).
void reloadDebugLogSettings();

// The log file's path (empty while logging is off).
std::string debugLogPath();
