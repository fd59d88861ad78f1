#pragma once
// Reading and setting the program's global scene fields by name (the switches, "time",
// "qelMode"). The fields are created once at start-up with their types; these calls only set
// values and do nothing for a field that does not exist or has another type.
#include <cstdint>

bool setGlobalInt(const char* name, int32_t value);
bool setGlobalFloat(const char* name, float value);
// The value, or the fallback when the field does not exist.
int32_t globalInt(const char* name, int32_t fallback = 0);
float globalFloat(const char* name, float fallback = 0.0f);
bool hasGlobalField(const char* name);
