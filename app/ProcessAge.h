#pragma once
// How long the program has been running: from the moment its code was loaded (the earliest
// static initialisation) until now. The start-up time an unattended run reports counts the
// making of the Qt application and everything after it.
#include <cstdint>

int64_t processAgeMs();
