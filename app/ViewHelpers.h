#pragma once
// Small services of the main view that need no window: the date and time texts of page headers
// and event run stamps, the comparisons of human information records that tell the human
// editor whether a human's figure must be rebuilt, and the view's vehicle-model flags.
#include "model/records/HuRecords.h"

#include <ctime>
#include <string>

// "Thu 03/05/26": weekday abbreviation, then month/day (dateStyle 0) or day/month (dateStyle 1)
// and the year modulo 100, each number with at least two digits.
std::string dateText(const std::tm& local, int dateStyle);
// "09:05:07": hours, minutes and seconds with at least two digits each.
std::string timeText(const std::tm& local);
// The present moment in local time.
std::tm localNow();
// The same for the present moment, in local time.
std::string dateTextNow(int dateStyle);
std::string timeTextNow();

// True when the four 4-byte values at bytes 36 to 51 (sex, age, weight and height codes) agree.
bool sameHumanSizeBlock(const HuInfo& a, const HuInfo& b);
// True when the 4-byte values at bytes 116, 120, 124, 128, 132, 136, 144, 148 and 152 (the
// values the body-data generator stores) agree.
bool sameHumanBodyBlock(const HuInfo& a, const HuInfo& b);

class CalcNode;

// The view's threeDMode: 1 (vehicles edited with the full three-dimensional model), or, while the
// case has a current event, that event's choice (its method's three-dimensional flag, 1 or 0).
int viewThreeDMode(const CalcNode* currentEvent);
// The view's vehicleDialogMode: 1 (two-dimensional body-side dialogs) while threeDMode is 0, else 2.
int viewVehicleDialogMode(int threeDMode);
