#pragma once
// The debug log: when key "LogFile" of section "Debug" in "C:\veldra.ini" is greater than 0,
// each call appends one line "hh:mm:ss:mmm - text" (UTC) to "QELLogFile.txt" in the common
// documents folder; otherwise nothing is written.
#include <string>

void logDebugLine(const std::string& text);

// Reads the switch and the log path again (they are read once, on first use).
void reloadDebugLogSettings();

// The log file's path (empty while logging is off).
std::string debugLogPath();
