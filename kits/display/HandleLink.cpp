#include "kits/display/HandleLink.h"

#include <Inventor/fields/SoField.h>
#include <Inventor/sensors/SoFieldSensor.h>

SoFieldSensor* followHandle(SoField& field, SoField& handle, void (*report)(void* data, SoSensor* sensor), void* data)
{
    handle.copyFrom(field);
    field.disconnect();
    field.connectFrom(&handle);
    field.enableConnection(TRUE);
    auto* sensor = new SoFieldSensor(report, data);
    sensor->attach(&field);
    return sensor;
}
