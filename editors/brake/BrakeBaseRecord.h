#pragma once
// A wheel brake record holding the base designer numbers that a vehicle gets when its brake data
// are repaired (model/VehicleBrakeData.cpp), before the per-vehicle changes: both parameter
// sets, a lining table of four temperatures and a speed table of one point. Tests compare the
// model's results on it with values worked out by hand.
#include "model/records/VeChassis.h"

VeBrakes baseBrakeRecord(int type);
