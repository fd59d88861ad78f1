/*
 * Runs the stored sun direction through the global solver as a vector and copies it back whatever
 * the result code.
 */
#include "model/SunPosition.h"
#include "model/records/EnInfo.h"

int EnInfo::updateSunDirection()
{
    Vector3 vector(sun[0], sun[1], sun[2]);
    int result = ::updateSunDirection(location, date, time, northAngle, vector);
    sun[0] = vector.x;
    sun[1] = vector.y;
    sun[2] = vector.z;
    return result;
}
