#pragma once
// The direction of the sun from a place, a date and a time of day as the user typed them, and
// the three text parsers behind it. The parsers report by value only: -1 (date), -2 (time),
// -999.9 (angle).
#include "foundation/EnLoc.h"
#include "model/records/Vector3.h"

#include <string>

constexpr float kBadAngle = -999.9f;

// Day of the year (1 to 366) of a date text "mm/dd/yy" (orderFlag 0) or "dd/mm/yy" (orderFlag 1;
// "-" and ":" separate as well); -1 for a text that is no valid date.
int dayOfYear(int orderFlag, const std::string& date);

// Time of day from "hhmm" or "hh:mm" (minutes above 59 carry into the hour, 2400 is 0:00);
// 0, or -2 for a text that is no time.
int parseTimeOfDay(const std::string& time, int& hours, float& minutes);

// Degrees, minutes and seconds separated by points ("12.30.45N") in radians. kind 1 latitude
// (N positive, S negative), 2 longitude (W positive, E negative), other: letters skipped.
// kBadAngle on error.
float parseAngleDMS(const std::string& text, int kind);

// The unit vector towards the sun (z points down: a sun above the horizon has negative z).
// gmtOffsetSeconds: local time minus GMT. 0; -1 bad date; -2 bad time; -3 bad angle.
int computeSunDirection(const std::string& date, int orderFlag, const std::string& latitude,
                        const std::string& longitude, float gmtOffsetSeconds, const std::string& time,
                        float northAngle, Vector3& sun);

// The sun vector of an environment's information from its own fields (location, date and time
// texts of 31 characters, north angle): the date month first, the GMT offset in hours. On 0 the
// vector becomes the computed one; on an error it stays as it was. The result of the computation.
int updateSunDirection(const EnLoc& location, const char* date, const char* time, float northAngle,
                       Vector3& sunVector);
