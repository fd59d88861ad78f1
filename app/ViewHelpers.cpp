#include "app/ViewHelpers.h"

#include "calc/CalcNode.h"

#include <cstring>

namespace {

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

bool sameWordAt(const HuInfo& a, const HuInfo& b, size_t offset)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    return std::memcmp(pa + offset, pb + offset, 4) == 0;
}

}  // namespace

std::tm localNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

std::string dateText(const std::tm& local, int dateStyle)
{
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* weekday = local.tm_wday >= 0 && local.tm_wday < 7 ? weekdays[local.tm_wday] : "";
    const std::string month = twoDigits(local.tm_mon + 1);
    const std::string day = twoDigits(local.tm_mday);
    const std::string year = twoDigits((local.tm_year + 1900) % 100);
    const std::string& first = dateStyle == 1 ? day : month;
    const std::string& second = dateStyle == 1 ? month : day;
    return std::string(weekday) + " " + first + "/" + second + "/" + year;
}

std::string timeText(const std::tm& local)
{
    return twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec);
}

std::string dateTextNow(int dateStyle)
{
    return dateText(localNow(), dateStyle);
}

std::string timeTextNow()
{
    return timeText(localNow());
}

bool sameHumanSizeBlock(const HuInfo& a, const HuInfo& b)
{
    for (size_t offset : {36, 40, 44, 48})
        if (!sameWordAt(a, b, offset))
            return false;
    return true;
}

bool sameHumanBodyBlock(const HuInfo& a, const HuInfo& b)
{
    for (size_t offset : {116, 120, 124, 128, 132, 136, 144, 148, 152})
        if (!sameWordAt(a, b, offset))
            return false;
    return true;
}

int viewThreeDMode(const CalcNode* currentEvent)
{
    if (!currentEvent)
        return 1;
    return currentEvent->header.word(CALC_HEADER::isThreeDimensional) != 0 ? 1 : 0;
}

int viewVehicleDialogMode(int threeDMode)
{
    return threeDMode == 0 ? 1 : 2;
}
