- Language resources of VELDRA (English).
- A line starting with "-" and a blank line between entries are comments. An entry is a head line
- (words separated by tabs or blanks: kind, program label, then the kind's words) and the kind's
- follow-up lines. A text line holds an indentation, then the text in double quotes ("NULL": no
- text). Numeric and Calc head lines: kind, label, a type word, unit type (a member of units.h),
- program unit, typical minimum, typical maximum, valid minimum, valid maximum ("*": no limit),
- display format (a printf conversion without "%"). Error head lines: kind, label, W, E, F or Q.
- Labels hold at most 31 characters and are unique in their first 30; formats at most 9.
- Each area adds its keys in a block of its own, introduced by a comment line naming the area.
-
- Units: the program unit of every unit type (the first entry naming a type sets it)
Calc	UnitNone	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Number"
Calc	UnitLength	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Length"
Calc	UnitSmallLength	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Dimension"
Calc	UnitVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Velocity"
Calc	UnitSmallVelocity	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.3f
	"Velocity change"
Calc	UnitAcceleration	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Acceleration"
Calc	UnitLinearAcceleration	float	UNIT_LINEAR_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Acceleration"
Calc	UnitForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Force"
Calc	UnitMass	float	UNIT_MASS	lb*sec2/in	*	*	*	*	10.3f
	"Mass"
Calc	UnitWeight	float	UNIT_WEIGHT	lb	*	*	*	*	10.1f
	"Weight"
Calc	UnitPressure	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Pressure"
Calc	UnitAngle	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Angle"
Calc	UnitAngularVelocity	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Angular velocity"
Calc	UnitAngularAcceleration	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Angular acceleration"
Calc	UnitRotationalSpeed	float	UNIT_ROTATIONAL_SPEED	rad/sec	*	*	*	*	10.1f
	"Rotational speed"
Calc	UnitLinearStiffness	float	UNIT_LINEAR_STIFFNESS	lb/in	*	*	*	*	10.2f
	"Stiffness"
Calc	UnitTorsionalStiffness	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	*	*	*	*	10.3f
	"Torsional stiffness"
Calc	UnitLinearDamping	float	UNIT_LINEAR_DAMPING	lb*sec/in	*	*	*	*	10.3f
	"Damping"
Calc	UnitTorsionalDamping	float	UNIT_TORSIONAL_DAMPING	in*lb*sec/rad	*	*	*	*	10.4f
	"Torsional damping"
Calc	UnitInertia	float	UNIT_INERTIA	lb*sec2*in	*	*	*	*	10.2f
	"Moment of inertia"
Calc	UnitTime	float	UNIT_TIME	sec	*	*	*	*	10.3f
	"Time"
Calc	UnitSmallTime	float	UNIT_SMALL_TIME	sec	*	*	*	*	10.1f
	"Time"
Calc	UnitTemperature	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Temperature"
Calc	UnitEnergy	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Energy"
Calc	UnitPower	float	UNIT_POWER	in*lb/sec	*	*	*	*	10.2f
	"Power"
Calc	UnitTorque	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Torque"
Calc	UnitArea	float	UNIT_AREA	in2	*	*	*	*	10.2f
	"Area"
Calc	UnitVolume	float	UNIT_VOLUME	in3	*	*	*	*	10.1f
	"Volume"
Calc	UnitDensity	float	UNIT_DENSITY	lb*sec2/in4	*	*	*	*	10.6f
	"Density"
Calc	UnitFriction	float	UNIT_FRICTION	*	*	*	*	*	10.3f
	"Friction coefficient"
Calc	UnitPercent	float	UNIT_PERCENT	%	*	*	*	*	10.1f
	"Percent"
Calc	UnitFrequency	float	UNIT_FREQUENCY	Hz	*	*	*	*	10.2f
	"Frequency"
Calc	UnitCrushStiffnessA	float	UNIT_CRUSH_STIFFNESS_A	lb/in	*	*	*	*	10.2f
	"Crush stiffness A"
Calc	UnitCrushStiffnessB	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	*	*	*	*	10.3f
	"Crush stiffness B"
Calc	UnitLinearDensity	float	UNIT_LINEAR_DENSITY	lb*sec2/in2	*	*	*	*	10.4f
	"Mass per length"
Calc	UnitUndersteerGradient	float	UNIT_UNDERSTEER_GRADIENT	rad/g	*	*	*	*	10.3f
	"Understeer gradient"
Calc	UnitPerLength	float	UNIT_PER_LENGTH	1/in	*	*	*	*	10.5f
	"Curvature"
Calc	UnitPerSmallLength	float	UNIT_PER_SMALL_LENGTH	1/in	*	*	*	*	10.7f
	"Coefficient per length"
Calc	UnitPerSmallArea	float	UNIT_PER_SMALL_AREA	1/in2	*	*	*	*	10.4E
	"Coefficient per area"
Calc	UnitCrushStiffnessA3D	float	UNIT_CRUSH_STIFFNESS_A3D	lb/in2	*	*	*	*	10.3f
	"Crush stiffness A per height"
Calc	UnitCrushStiffnessB3D	float	UNIT_CRUSH_STIFFNESS_B3D	lb/in3	*	*	*	*	10.4f
	"Crush stiffness B per height"
Calc	UnitCrushStiffnessC3D	float	UNIT_CRUSH_STIFFNESS_C3D	lb/in4	*	*	*	*	10.5f
	"Crush stiffness C per height"
Calc	UnitCrushStiffnessD3D	float	UNIT_CRUSH_STIFFNESS_D3D	lb/in5	*	*	*	*	10.6f
	"Crush stiffness D per height"
Calc	UnitTorsionalStiffnessQuad	float	UNIT_TORSIONAL_STIFFNESS_QUADRATIC	in*lb/rad2	*	*	*	*	10.4E
	"Quadratic torsional stiffness"
Calc	UnitTorsionalStiffnessCubic	float	UNIT_TORSIONAL_STIFFNESS_CUBIC	in*lb/rad3	*	*	*	*	10.4E
	"Cubic torsional stiffness"
Calc	UnitPressureRate	float	UNIT_PRESSURE_RATE	psi/sec	*	*	*	*	10.1f
	"Pressure rate"
Calc	UnitTorqueRatio	float	UNIT_TORQUE_RATIO	in*lb/psi	*	*	*	*	10.2f
	"Torque ratio"
Calc	UnitQuadraticStiffness	float	UNIT_QUADRATIC_STIFFNESS	lb/in2	*	*	*	*	10.3f
	"Quadratic stiffness"
Calc	UnitCubicStiffness	float	UNIT_CUBIC_STIFFNESS	lb/in3	*	*	*	*	10.4f
	"Cubic stiffness"
Calc	UnitBulkDensity	float	UNIT_BULK_DENSITY	lb/in3	*	*	*	*	10.3f
	"Density"
Calc	UnitSpecificHeat	float	UNIT_SPECIFIC_HEAT	in*lb/lb/degF	*	*	*	*	10.1f
	"Specific heat"
Calc	UnitConduction	float	UNIT_CONDUCTION	in*lb/in2/hr/degF/in	*	*	*	*	10.3f
	"Conduction coefficient"
Calc	UnitConvection	float	UNIT_CONVECTION	in*lb/in2/hr/degF	*	*	*	*	10.4f
	"Convection coefficient"
Calc	UnitConvectionVelocity	float	UNIT_CONVECTION_VELOCITY	in*lb*sec/in2/hr/degF/in	*	*	*	*	10.4f
	"Velocity dependence of convection"

- Units: conversion factors, from the first unit to the second
Convert	in	ft	0.083333333
Convert	in	m	0.0254
Convert	in	mm	25.4
Convert	in/sec	mph	0.056818182
Convert	in/sec	km/h	0.09144
Convert	in/sec	ft/sec	0.083333333
Convert	in/sec	m/sec	0.0254
Convert	in/sec2	ft/sec2	0.083333333
Convert	in/sec2	m/sec2	0.0254
Convert	lb	N	4.4482216
Convert	lb*sec2/in	kg	175.12684
Convert	psi	kPa	6.8947573
Convert	rad	deg	57.29578
Convert	rad/sec	deg/sec	57.29578
Convert	rad/sec2	deg/sec2	57.29578
Convert	rad/sec	rpm	9.5492966
Convert	lb/in	N/mm	0.17512684
Convert	in*lb/rad	ft*lb/deg	0.001454441
Convert	in*lb/rad	N*m/deg	0.0019719573
Convert	lb*sec/in	N*sec/m	175.12684
Convert	lb*sec	N*sec	4.4482216
Convert	in*lb*sec/rad	ft*lb*sec/deg	0.001454441
Convert	in*lb*sec/rad	N*m*sec/deg	0.0019719573
Convert	in*lb/rad	in*lb/deg	0.017453293
Convert	in*lb/rad2	ft*lb/deg2	2.5384785e-05
Convert	in*lb/rad2	N*m/deg2	3.4417147e-05
Convert	in*lb/rad2	in*lb/deg2	0.00030461742
Convert	in*lb/rad3	ft*lb/deg3	4.4304808e-07
Convert	in*lb/rad3	N*m/deg3	6.0069254e-07
Convert	in*lb/rad3	in*lb/deg3	5.3165769e-06
Convert	in*lb*sec/rad	in*lb*sec/deg	0.017453293
Convert	lb/rad	lb/deg	0.017453293
Convert	lb/rad	N/deg	0.077636113
Convert	lb*sec2*in	lb*sec2*ft	0.083333333
Convert	lb*sec2*in	kg*m2	0.11298483
Convert	sec	msec	1000
Convert	in*lb	ft*lb	0.083333333
Convert	in*lb	J	0.11298483
Convert	in*lb/sec	hp	0.00015151515
Convert	in*lb/sec	kW	0.00011298483
Convert	in*lb	N*m	0.11298483
Convert	in2	cm2	6.4516
Convert	in3	cm3	16.387064
Convert	lb*sec2/in4	kg/m3	10686895
Convert	lb/in	N/cm	1.7512684
Convert	lb/in2	N/cm2	0.68947573
Convert	lb*sec2/in2	kg/m	6894.7573
Convert	rad/g	deg/g	57.29578
Convert	1/in	1/ft	12
Convert	1/in	1/m	39.370079
Convert	1/in	1/mm	0.039370079
Convert	1/in2	1/mm2	0.0015500031
- 1 lb = 4.448222 N, 1 in = 2.54 cm (NIST SP 811)
Convert	lb/in3	N/cm3	0.27144714
Convert	lb/in4	N/cm4	0.10686895
Convert	lb/in5	N/cm5	0.042074390
Convert	psi/sec	kPa/sec	6.8947573
Convert	in*lb/psi	N*m/kPa	0.016387064
Convert	lb/in2	N/mm2	0.0068947573
Convert	lb/in3	N/mm3	0.00027144714

- Foundation: language resources and units
Error	ErNoUnitsFile	E
	"Cannot open the resource file '%s'.\nThe program cannot run without it."

- Dialog toolkit: numeric fields, edit grid, graph plot, confirmations
Error	ErFieldNotANumber	E
	"%s : '%s' is not a number.\n\nPlease type a number written with a decimal point."
Error	ErPasteTooManyCols	E
	"Unable to paste data from clipboard - reason: too many columns to be pasted (%d columns, %d expected)."
Error	ErPasteTooFewCols	E
	"Unable to paste data from clipboard - reason: too few columns to be pasted (%d columns, %d expected)."
Error	ErPasteTooManyRows	E
	"Unable to paste data from clipboard - reason: too many rows to be pasted (%d rows, the table holds %d)."
Error	ErPasteTooMuchData	E
	"Unable to paste data from clipboard - reason: too much data to be pasted beyond the current position (%d, room for %d)."
Error	ErNegativeValue	E
	"Negative values are not allowed here."
Error	ErGraphCanNotDrawMsg	E
	"The graph cannot be drawn: it has no window to draw into."
Error	ErGraphMemNotAllotMsg	E
	"Graph: the series has no room for its points."
Error	ErGraphOutOfBoundMsg	E
	"Graph: the point lies outside the series."
Error	ErGraphPointsOutBoundMsg	E
	"Graph: the point asked for lies outside the series."
Error	ErGraphPrnNotAtchMsg	E
	"No printer is attached."
Label	DontBugMeAnyMore
	"Do not ask this again"
Label	MediumFontWidthMultiplier
	"1.15"
Label	LargeFontWidthMultiplier
	"1.40"
Error	ErPasteNotANumber	E
	"Unable to paste data from clipboard - reason: row %d, column %d holds '%s', which is not a number written with a decimal point."
Label	GridKeyRefused
	"Only digits, a minus sign at the start and one decimal point can be typed here."
Label	GridKeyUseDecimalPoint
	"Numbers are written with a decimal point (.), not a comma."
Label	GridAccessibleName
	"Table"
Label	GraphAccessibleName
	"Graph"
- Foundation: error codes reported by calculation methods (members of ErrorRet.h)
Error	ERR_NONE	W
	"No error."
Error	ERR_GENERAL	E
	"The calculation method reported an error."
Error	ERR_OUT_OF_MEMORY	F
	"The calculation method ran out of memory."
Error	ERR_FILE_OPEN	E
	"The calculation method could not open a file."
Error	ERR_FILE_READ	E
	"The calculation method could not read a file."
Error	ERR_FILE_WRITE	E
	"The calculation method could not write a file."
Error	ERR_BAD_VERSION	E
	"The data have a version the calculation method does not know."
Error	ERR_BAD_DATA	E
	"The calculation method received data it cannot use."
Error	ERR_NO_VEHICLES	E
	"The event has no vehicle for this calculation method."
Error	ERR_TOO_MANY_OBJECTS	E
	"The event has more objects than the calculation method can take."
Error	ERR_BAD_TIME_STEP	E
	"The time step of the event is not valid for this calculation method."
Error	ERR_NO_CONVERGENCE	W
	"The calculation did not converge."
Error	ERR_NUMERIC_OVERFLOW	E
	"The calculation became numerically unstable."
Error	ERR_BAD_TIRE_DATA	E
	"Bad or incompatible tire data."
Error	ERR_BAD_SUSPENSION_DATA	E
	"Bad or incompatible suspension data."
Error	ERR_BAD_ENVIRONMENT	E
	"The environment cannot be used by the calculation method."
Error	ERR_NO_TERRAIN_CONTACT	W
	"A wheel lost contact with the terrain."
Error	ERR_BAD_DRIVER_CONTROLS	E
	"The driver controls of the event are not valid."
Error	ERR_BAD_COLLISION_DATA	E
	"The collision data of the event are not valid."
Error	ERR_USER_STOP	W
	"The calculation was stopped by the user."
Error	ERR_TIME_LIMIT	W
	"The calculation reached its time limit."
Error	ERR_CHANNEL	F
	"The connection to the calculation method failed."
Error	ERR_LICENSE	F
	"The calculation method is not licensed on this computer."
Error	ERR_BAD_CALC_OPTIONS	E
	"The calculation method does not know a value of the event's calculation options. Set them again in Calculation Options."

- Vehicle information and the user database
Label	PassengerCar
	"Passenger Car"
Label	Pickup
	"Pickup"
Label	MultiPurpose
	"Sport Utility"
Label	Van
	"Van"
Label	Truck
	"Truck"
Label	Trailer
	"Trailer"
Label	Dolly
	"Dolly"
Label	FixedBarrier
	"Fixed Barrier"
Label	MovableBarrier
	"Movable Barrier"
Label	One
	"One"
Label	Two
	"Two"
Label	Three
	"Three"
Label	Center
	"Center"
Label	Mid
	"Mid"
Label	Rear
	"Rear"
Label	VeAxle12
	"Axles 1 and 2"
Label	VeAxle23
	"Axles 2 and 3"
Label	VeAxleAll
	"All axles"
Label	Unknown
	"Unknown"
Error	ErDupName	E
	"The name is empty or another object of the same kind in the case has it already. Please choose another name."
Error	QuDeleteVehicle	Q
	"Delete the selected vehicle from the user database?"
Error	ErInDeleti	E
	"The vehicle could not be deleted from the user database."
- Vehicle extents and crush stiffness. Typical extents are estimates spanning cars to heavy
- trucks, widths to 102 in (23 CFR 658.15); valid ranges are wider estimates. Typical crush
- stiffness ranges follow resources-src/crush-stiffness.py (Campbell's linear model over
- representative 35 mph barrier tests: estimates); valid ranges are wider estimates.
Numeric	Xf	float	UNIT_LENGTH	in	20	360	0	1200	10.3f
	"CG to front"
Numeric	Xr	float	UNIT_LENGTH	in	-400	-20	-1200	0	10.3f
	"CG to back"
Numeric	Yr	float	UNIT_LENGTH	in	20	51	0	200	10.3f
	"CG to right side"
Numeric	Yl	float	UNIT_LENGTH	in	-51	-20	-200	0	10.3f
	"CG to left side"
Numeric	Zt	float	UNIT_LENGTH	in	-120	-10	-400	0	10.3f
	"CG to top"
Numeric	Zb	float	UNIT_LENGTH	in	0	40	-100	200	10.3f
	"CG to bottom"
Calc	FrontOhang	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Front overhang"
Calc	OverallLength	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Overall length"
Calc	RearOhang	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Rear overhang"
Calc	OverallLengthXr	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Overall length"
Calc	OverallWidthYr	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Overall width"
Calc	OverallWidthYl	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Overall width"
Calc	OverallHeightZt	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Height of the top"
Calc	OverallHeightZb	float	UNIT_LENGTH	in	*	*	*	*	10.3f
	"Ground clearance"
Label	VehicleCGFrontTitle
	"CG to Front"
Label	VehicleCGRearTitle
	"CG to Back"
Label	VehicleCGRtSideTitle
	"CG to Right Side"
Label	VehicleCGLtSideTitle
	"CG to Left Side"
Label	VehicleCGTopTitle
	"CG to Top"
Label	VehicleCGBottomTitle
	"CG to Bottom"
Label	VehicleStiffnessButn
	"Stiffness..."
Error	ErGroundClearance	E
	"The bottom of the vehicle lies below the ground. Please enter a distance to the bottom that keeps it above the ground."
Label	Vehicle3DStiffTitle
	"Vehicle Exterior Stiffness: "
Label	Vehicle3DStiffTypeLbl
	"Type"
Label	Vehicle3DStiff2DLbl
	"2-D"
Label	Vehicle3DStiff3DLbl
	"3-D"
Numeric	Vehicle3DStiffConvHt	float	UNIT_SMALL_LENGTH	in	15	45	0.1	400	10.2f
	"Conversion height"
Calc	Vehicle3DStiffGraphXLbl	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.1f
	"Crush"
Calc	Vehicle3DStiffGraphYLbl	float	UNIT_CRUSH_STIFFNESS_A	lb/in	*	*	*	*	10.1f
	"Force per width"
Numeric	Vehicle3DStiff2DKv	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	25	350	0	5000	10.3f
	"Kv"
Numeric	Vehicle3DStiff3DKv	float	UNIT_CRUSH_STIFFNESS_B3D	lb/in3	0.6	18	0	250	10.4f
	"Kv"
Numeric	Vehicle3DStiff2DA	float	UNIT_CRUSH_STIFFNESS_A	lb/in	100	850	0	10000	10.2f
	"A"
Numeric	Vehicle3DStiff3DA	float	UNIT_CRUSH_STIFFNESS_A3D	lb/in2	3	45	0	500	10.3f
	"A"
Numeric	Vehicle3DStiff2DB	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	25	350	0	5000	10.3f
	"B"
Numeric	Vehicle3DStiff3DB	float	UNIT_CRUSH_STIFFNESS_B3D	lb/in3	0.6	18	0	250	10.4f
	"B"
Numeric	Vehicle3DStiff2DC	float	UNIT_CRUSH_STIFFNESS_C3D	lb/in4	-1	1	-100	100	10.5f
	"C"
Numeric	Vehicle3DStiff3DC	float	UNIT_CRUSH_STIFFNESS_C3D	lb/in4	-1	1	-100	100	10.5f
	"C"
Numeric	Vehicle3DStiff2DD	float	UNIT_CRUSH_STIFFNESS_D3D	lb/in5	-0.05	0.05	-10	10	10.6f
	"D"
Numeric	Vehicle3DStiff3DD	float	UNIT_CRUSH_STIFFNESS_D3D	lb/in5	-0.05	0.05	-10	10	10.6f
	"D"
Numeric	Vehicle3DStiff3DSatCrush	float	UNIT_SMALL_LENGTH	in	5	80	0	500	10.2f
	"Saturation crush"
Numeric	Vehicle3DStiff3DMaxCrush	float	UNIT_SMALL_LENGTH	in	10	80	0.1	500	10.2f
	"Maximum crush"
Label	Vehicle3StiffGraph2DLbl
	"2-D Crush Stiffness"
Label	Vehicle3StiffGraph3DLbl
	"3-D Crush Stiffness (per unit height)"
- The vehicle menu: inertias, moving the reference point, handling, geometry. Typical weights run
- from a light trailer's to the 80,000 lb federal gross limit (23 U.S.C. 127); the inertias from
- the lightest of NHTSA's measured vehicles (Heydinger et al. 1999, SAE 1999-01-1336) to a 53 ft van
- trailer of that weight as a box: estimates (resources-src/reference-data.md), as are the valid
- ranges.
Label	VehicleSprungMassLabel
	"Sprung Mass"
Label	VehicleInertiaButn
	"Inertias..."
Label	VehicleMoveCGButn
	"Move CG..."
Label	VehicleColorButn
	"Color..."
Label	VehicleImageFileButn
	"Geometry File..."
Label	VehicleContactButn
	"Contact Surfaces..."
Label	VehicleBeltRestrButn
	"Belt Restraints..."
Label	VehicleAirbagRestrButn
	"Airbag Restraints..."
Label	VehicleConnectionsButn
	"Connections..."
Label	VehicleDragButn
	"Aerodynamic Drag..."
Label	VehicleTorsionStiffButn
	"Body Torsion..."
Label	VehicleHandlingButn
	"Handling..."
Label	VehicleLightsButn
	"Lights..."
Label	VehicleInertiaDataTitle
	"Vehicle Inertia: "
Label	VehicleInertiaAutoUpdate
	"Update the inertias with the weight"
Label	VehicleInertiaComplex
	"Sprung >>"
Label	VehicleInertiaBasic
	"<< Total only"
Numeric	VehWeight	float	UNIT_WEIGHT	lb	500	80000	39	193000	10.1f
	"Weight"
Numeric	VehMass	float	UNIT_MASS	lb*sec2/in	1.294	207.04	0.1	500	10.3f
	"Mass"
Coord3	VehInertia	float	UNIT_INERTIA	lb*sec2*in	10.1f
	"Inertia"
	2200	650000	1	10000000	Roll
	8800	7500000	1	50000000	Pitch
	9700	7500000	1	50000000	Yaw
Numeric	VehProdInertia	float	UNIT_INERTIA	lb*sec2*in	-5000	5000	-10000000	10000000	10.1f
	"XZ product of inertia"
Error	ErVehWeightRefused	E
	"The weight typed leaves no sprung weight: the tires and axles weigh more. Please enter a larger weight."
Error	ErVehInertiaRefused	E
	"The moment of inertia typed leaves the sprung body none about that axis: the tires and axles carry more. Please enter a larger moment of inertia."
Label	VeChangeCGTitle
	"Move CG: "
Coord3	VeChangeCG	float	UNIT_SMALL_LENGTH	in	10.2f
	"Shift of the CG"
	-100	100	-1000	1000	Dx
	-50	50	-500	500	Dy
	-50	50	-500	500	Dz
Numeric	VeCGHeight	float	UNIT_SMALL_LENGTH	in	10	80	0	1000	10.2f
	"CG height"
Error	ErBadCGHeight	E
	"The CG cannot be moved below the ground: Dz is larger than the height of the CG above the ground."
Label	VehicleHandlingDataTitle
	"Handling Properties: "
Calc	VehicleHandlingUndersteer	float	UNIT_UNDERSTEER_GRADIENT	rad/g	*	*	*	*	10.3f
	"Total understeer gradient"
Calc	VehicleHandlingSteerSens	float	UNIT_UNDERSTEER_GRADIENT	rad/g	*	*	*	*	10.2f
	"Steering wheel sensitivity"
Calc	VehicleHandlingRollGrad	float	UNIT_UNDERSTEER_GRADIENT	rad/g	*	*	*	*	10.3f
	"Roll gradient"
Calc	VehicleHandlingRollCplDist	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Roll couple distribution, F/R"
Calc	VehicleHandlingWeightDist	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Weight distribution, F/R"
Calc	VehicleHandlingStaticWtFrt	float	UNIT_WEIGHT	lb	*	*	*	*	10.1f
	"Static weight, front tires"
Calc	VehicleHandlingStaticWtRear	float	UNIT_WEIGHT	lb	*	*	*	*	10.1f
	"Static weight, rear tires"
Error	ErNoVehLights	E
	"The vehicle has no lights: its geometry file holds no light switches."
Error	ErVehHandling	E
	"Handling figures need a vehicle of at least two axles with a driver location."
Error	QuReplaceGeometryFile	Q
	"The vehicle images folder already holds another file named %s. Replace it with the file opened?"
Label	DirtyVehicleInertia
	"Vehicle inertia changed"
Label	DirtyVehicleMoveCG
	"Vehicle reference point moved"
Label	DirtyVehicleGeometry
	"Vehicle geometry changed"
Label	DirtyContactSurface
	"Vehicle contact surfaces changed"
Label	DirtyRestraints
	"Vehicle belt restraints changed"
Label	DirtyAirbag
	"Vehicle airbags changed"
Label	DirtyAerodynamicDrag
	"Vehicle aerodynamic drag changed"
Label	DirtyVehicleBodyTorsion
	"Vehicle body torsion changed"
Label	DirtyVehicleLights
	"Vehicle lights changed"
- Object lists
Error	ErNoNodeExists	E
	"Object %d does not exist"
Error	ErListFull	E
	"The list already holds %d objects, the most it can hold. The new object was not added."
- Humans and tires
Error	ErHumBadFileReadMsg	E
	"The human data of the file could not be read. The file may be damaged."
Error	ErFileRead	E
	"Error reading the file."
Error	ErFileWrite	E
	"Error writing the file."
Label	PaneTextHumanObjectRead
	"Reading human %d of %d"
Label	HumanSegment0
	"Pelvis"
Label	HumanSegment1
	"Abdomen"
Label	HumanSegment2
	"Chest"
Label	HumanSegment3
	"Neck"
Label	HumanSegment4
	"Head"
Label	HumanSegment5
	"Rt Upper Leg"
Label	HumanSegment6
	"Rt Lower Leg"
Label	HumanSegment7
	"Rt Foot"
Label	HumanSegment8
	"Lt Upper Leg"
Label	HumanSegment9
	"Lt Lower Leg"
Label	HumanSegment10
	"Lt Foot"
Label	HumanSegment11
	"Rt Upper Arm"
Label	HumanSegment12
	"Rt Lower Arm"
Label	HumanSegment13
	"Lt Upper Arm"
Label	HumanSegment14
	"Lt Lower Arm"
- Case and database files, user settings
Error	ErCaseFromFuture	E
	"The file %s was written by a newer version of the program and cannot be opened."
Error	ErSaveFilePermissionDenied	E
	"The file cannot be saved: permission denied."
Error	ErCaseSectionBadFileReadMsg	E
	"The file could not be read: one of its sections is damaged or holds data this program cannot read."
Error	ErConfigFileNotFoundMsg	E
	"The configuration file cannot be created. The settings are not saved."
Error	ErWritingConfigFile	E
	"Error writing the configuration file. The settings are not saved."
Label	DefaultTitleName
	"Untitled"
Label	PaneTextLoadHumanData
	"Loading human data..."
Label	PaneTextLoadVehicleData
	"Loading vehicle data..."
Label	PaneTextLoadTireData
	"Loading tire data..."
Label	PaneTextLoadEnvironmentData
	"Loading environment data..."
Label	PaneTextLoadEventData
	"Loading event data..."
Label	PaneTextLoadPlaybackData
	"Loading result windows..."
- Environment: model, section, overlays, cameras and traffic signals
Error	ErEnvBadFileReadMsg	E
	"The environment in this file could not be read. The file may be damaged."
Error	ErEnvFileWriteMemAlloc	E
	"There is not enough memory to store the environment's scene."
Error	ErOverlayBackdropNameMsg	E
	"That name is reserved for the background image overlay."
Error	ErOverlayDupNameAddMsg	E
	"An overlay with that name already exists."
Error	ErOverlayListNotInseertedMsg	E
	"The overlay list is not attached to a scene; the overlay was not added."
Error	ErOverlayBadFileMsg	E
	"The overlay list in this file is damaged and was not read."
Error	ErOverlayDupFileMsg	E
	"The file lists an overlay twice; the second one was dropped."
Error	ErOverlayUntitledFileMsg	E
	"The file's overlay list has no default overlay; it was added."
Label	BitmapOverlayName
	"Background Image"
Label	DefaultOverlayName
	"Untitled Overlay"
Label	DefaultCameraName
	"Default Camera"
Label	UnnamedCamera
	"Unnamed Camera"
Label	EnvSigLightPropsShapeSolid
	"Solid"
Label	EnvSigLightPropsShapeArrowRt
	"Right arrow"
Label	EnvSigLightPropsShapeArrowRt45
	"Right arrow 45"
Label	EnvSigLightPropsShapeArrowRt135
	"Right arrow 135"
Label	EnvSigLightPropsShapeArrowLt
	"Left arrow"
Label	EnvSigLightPropsShapeArrowLt45
	"Left arrow 45"
Label	EnvSigLightPropsShapeArrowLt135
	"Left arrow 135"
Label	EnvSigLightPropsShapeArrowUp
	"Up arrow"
Label	EnvSigLightPropsShapeArrowDn
	"Down arrow"
Label	EnvSigLightPropsShapeCross
	"Cross"
Label	EnvSigLightPropsShapeBarHorz
	"Horizontal bar"
Label	EnvSigLightPropsShapeBarVert
	"Vertical bar"
Label	EnvSigLightPropsColorRed
	"Red"
Label	EnvSigLightPropsColorYellow
	"Yellow"
Label	EnvSigLightPropsColorGreen
	"Green"
Label	EnvSigLightPropsColorWhite
	"White"
- Calculation-process link
Error	ErCannotExecute	E
	"The calculation method cannot be started: its program is missing from the calculation-methods folder or cannot be run."
Error	ErCannotConnect	E
	"Cannot connect to the calculation method. The method has been ended."
Error	ErChannelBadLength	E
	"Error transmitting data to physics:  a message of length %d was received. The connection is closed."
Label	VeAxle1
	"Axle 1"
Label	VeAxle2
	"Axle 2"
Label	VeAxle3
	"Axle 3"
Label	VeBadAxle
	"Unknown Axle"
Label	VeRightSide
	"Right"
Label	VeLeftSide
	"Left"
Label	VeNoSide
	"No"
Label	OuterOut
	"Outer Tire"
Label	InnerOut
	"Inner Tire"
- Vehicles: records, vehicle files and tire size designations
Error	ErVehBadFileReadMsg	E
	"The vehicle data of the file could not be read. The file may be damaged."
Label	PaneTextVehicleObjectRead
	"Reading vehicle %d of %d"
Error	ErPhys5501	E
	"The tire size designation could not be read. Use a form such as P215/65R15, 7.50-15 or 31X10.50R15LT."
Error	ErPhys5503	E
	"The tire size designation is incomplete."

- Event exchange records: simulation controls, positions, damage, driver controls, pulses, vehicle records, key results
Numeric	OpSimHuCollision	float	UNIT_TIME	sec	0.00001	0.01	0	1	10.5f
	"Human collision time step"
Numeric	OpSimVeCollision	float	UNIT_TIME	sec	0.0001	0.01	0	1	10.4f
	"Vehicle collision time step"
Numeric	OpSimCurbImpact	float	UNIT_TIME	sec	0.0001	0.01	0	1	10.4f
	"Curb impact time step"
Numeric	OpSimVeSeparation	float	UNIT_TIME	sec	0.001	0.1	0	1	10.4f
	"Vehicle separation time step"
Numeric	OpSimVeTrajectory	float	UNIT_TIME	sec	0.001	0.5	0	1	10.4f
	"Vehicle trajectory time step"
Numeric	OpSimOutputTime	float	UNIT_TIME	sec	0.001	1	0	10	10.4f
	"Output time interval"
Numeric	OpSimMaxTime	float	UNIT_TIME	sec	0.1	60	0	600	10.2f
	"Maximum simulation time"
Numeric	OpSimLinearVel	float	UNIT_VELOCITY	in/sec	0	100	0	1000	10.2f
	"Linear velocity end condition"
Numeric	OpSimAngularVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	0	1	0	10	10.4f
	"Angular velocity end condition"
Numeric	OpSimMaxBisections	float	UNIT_NONE	*	1	20	0	100	10.0f
	"Maximum number of bisections"
Numeric	OpSimVelConvergance	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Velocity convergence"
Numeric	OpSimVelChange	float	UNIT_SMALL_VELOCITY	in/sec	0	100	0	1000	10.3f
	"Velocity change limit"
Numeric	OpSimAccelChange	float	UNIT_LINEAR_ACCELERATION	in/sec2	0	10000	0	100000	10.3f
	"Acceleration change limit"
Label	GetSurfaceMethod1
	"From the first polygon"
Label	GetSurfaceMethod2
	"From the previous polygon"
Label	GetSurfaceMethod3
	"From the previous polygon, sorted"
Label	GetSurfaceMethod4
	"By elevation"
Label	GetSurfaceDir1
	"All directions"
Label	GetSurfaceDir2
	"Upward-facing only"
Label	GetSurfaceDir3
	"By z component greater than"
Label	EPVInitial
	"Initial"
Label	EPVBegPerception
	"Begin perception"
Label	EPVBegBraking
	"Begin braking"
Label	EPVImpact
	"Impact"
Label	EPVSeparation
	"Separation"
Label	EPVPointOnCurve
	"Point on curve"
Label	EPVEndOfRot
	"End of rotation"
Label	EPVRest
	"Rest"
Numeric	EventSideslipVel	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Sideslip angle"
Numeric	EventTotVelocity	float	UNIT_VELOCITY	in/sec	0	*	0	*	10.2f
	"Total velocity"
Numeric	EventTotHumVelocity	float	UNIT_VELOCITY	in/sec	0	*	0	*	10.2f
	"Total segment velocity"
Numeric	EventRollVelocity	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Roll velocity"
Numeric	EventPitchVelocity	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Pitch velocity"
Numeric	EventYawVelocity	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Yaw velocity"
Numeric	EventAStiffZone1	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 1"
Numeric	EventAStiffZone2	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 2"
Numeric	EventAStiffZone3	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 3"
Numeric	EventAStiffZone4	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 4"
Numeric	EventAStiffZone5	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 5"
Numeric	EventAStiffZone6	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 6"
Numeric	EventAStiffZone7	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 7"
Numeric	EventAStiffZone8	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 8"
Numeric	EventAStiffZone9	float	UNIT_CRUSH_STIFFNESS_A	lb/in	0	*	0	*	10.2f
	"A stiffness, zone 9"
Numeric	EventBStiffZone1	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 1"
Numeric	EventBStiffZone2	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 2"
Numeric	EventBStiffZone3	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 3"
Numeric	EventBStiffZone4	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 4"
Numeric	EventBStiffZone5	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 5"
Numeric	EventBStiffZone6	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 6"
Numeric	EventBStiffZone7	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 7"
Numeric	EventBStiffZone8	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 8"
Numeric	EventBStiffZone9	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	0	*	0	*	10.3f
	"B stiffness, zone 9"
Label	ShiftReverse
	"Reverse"
Label	ShiftNeutral
	"Neutral"
Label	ShiftFirst
	"First"
Label	ShiftSecond
	"Second"
Label	ShiftThird
	"Third"
Label	ShiftFourth
	"Fourth"
Label	ShiftFifth
	"Fifth"
Label	ShiftSixth
	"Sixth"
Label	ShiftSeventh
	"Seventh"
Label	ShiftEighth
	"Eighth"
Label	ShiftNinth
	"Ninth"
Label	ShiftTenth
	"Tenth"
Label	ShiftEleventh
	"Eleventh"
Label	ShiftTwelfth
	"Twelfth"
Label	ShiftDrive
	"Drive"
Label	ShiftHigh
	"High"
Label	ShiftMed
	"Medium"
Label	ShiftLow
	"Low"
Numeric	EventPreImpDrag	float	UNIT_NONE	*	0	1	0	*	10.3f
	"Pre-impact drag factor"
Numeric	EventWheelData_1R_Lock	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Axle 1 lock-up"
Numeric	EventWheelData_2R_Lock	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Axle 2 lock-up"
Numeric	EventWheelData_3R_Lock	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Axle 3 lock-up"
Numeric	EventWheelData_L_Lock	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Left lock-up"
Numeric	EventWheelData_Steer	float	UNIT_ANGLE	rad	-0.8	0.8	*	*	10.2f
	"Steer angle"
Numeric	EventDriverTstart	float	UNIT_TIME	sec	0	10	0	*	10.3f
	"Start time"
Numeric	EventDriverdtSample	float	UNIT_TIME	sec	0.01	1	0.001	*	10.3f
	"Sample interval"
Numeric	EventDriverPreviewDist	float	UNIT_TIME	sec	0.1	5	0	*	10.3f
	"Preview time"
Numeric	EventDriverMaxPathError	float	UNIT_LENGTH	in	0	240	0	*	10.2f
	"Maximum path error"
Numeric	EventDriverMaxLatAccel	float	UNIT_LINEAR_ACCELERATION	in/sec2	0	386.4	0	*	10.2f
	"Maximum lateral acceleration"
Numeric	EventDriverInitialSteer	float	UNIT_ANGLE	rad	*	*	*	*	10.3f
	"Initial steer angle"
Numeric	EventDriverMaxSteerVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Maximum steer velocity"
Numeric	EventDriverSteerCor	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Steer correction gain"
Numeric	EventDriverSteerDamp	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Steer damping gain"
Numeric	EventDriverInitialSteerTorq	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Initial steer torque"
Numeric	EventDriverMaxSteerTorq	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Maximum steer torque"
Numeric	EventDriverSteerTorqCor	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Steer torque correction gain"
Numeric	EventDriverSteerTorqDamp	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Steer torque damping gain"
Numeric	EventDriverMaxSpeedError	float	UNIT_VELOCITY	in/sec	0	176	0	*	10.2f
	"Maximum speed error"
Numeric	EventDriverMaxThrottlePedal	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Maximum throttle pedal"
Numeric	EventDriverMaxBrakePedal	float	UNIT_FORCE	lb	0	300	0	*	10.1f
	"Maximum brake pedal force"
Numeric	EventDriverInitThrottlePedal	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Initial throttle pedal"
Numeric	EventDriverThrottleCor	float	UNIT_NONE	*	*	*	*	*	10.6f
	"Throttle correction gain"
Numeric	EventDriverThrottleDamp	float	UNIT_NONE	*	*	*	*	*	10.6f
	"Throttle damping gain"
Numeric	EventDriverInitBrakePedal	float	UNIT_FORCE	lb	0	300	0	*	10.1f
	"Initial brake pedal force"
Numeric	EventDriverBrakeCor	float	UNIT_NONE	*	*	*	*	*	10.6f
	"Brake correction gain"
Numeric	EventDriverBrakeDamp	float	UNIT_NONE	*	*	*	*	*	10.6f
	"Brake damping gain"
Numeric	EventDriverPedalSwitchDelay	float	UNIT_TIME	sec	0	2	0	*	10.3f
	"Pedal switch delay"
Numeric	EventDriverTimeLag	float	UNIT_TIME	sec	0	1	0	*	10.4f
	"Time lag"
Numeric	EventDriverTimeLead	float	UNIT_TIME	sec	0	1	0	*	10.5f
	"Time lead"
Numeric	EventDriverTimeDelay	float	UNIT_TIME	sec	0	1	0	*	10.4f
	"Time delay"
Numeric	EventDriverMinPreviewDist	float	UNIT_LENGTH	in	0	1200	0	*	10.1f
	"Minimum preview distance"
Label	HeadLight
	"Head light"
Label	TailLight
	"Tail light"
Label	BrakeLight
	"Brake light"
Label	BackupLight
	"Backup light"
Label	SignalLight
	"Signal light"
Numeric	VehLightCycleTime	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"On/off cycle time"
Numeric	VehLightToggleAng	float	UNIT_ANGLE	rad	0	*	0	*	10.2f
	"Toggle steer angle"
Numeric	VehLightTimeStart	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Start time"
Numeric	VehLightTimeEnd	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"End time"
Numeric	PulseFactorFwd	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Forward factor"
Numeric	PulseFactorLat	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Lateral factor"
Numeric	PulseFactorVert	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Vertical factor"
Numeric	PulseFactorRoll	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Roll factor"
Numeric	PulseFactorPitch	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Pitch factor"
Numeric	PulseFactorYaw	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Yaw factor"
Numeric	PulseOptionsThreshold	float	UNIT_LINEAR_ACCELERATION	in/sec2	0	*	0	*	10.3f
	"Acceleration threshold"
Numeric	PulseOptionsStart	float	UNIT_TIME	sec	0	*	*	*	10.4f
	"Start time"
Coord3	PulseOptionsImpulseCtr	float	UNIT_SMALL_LENGTH	in	10.2f
	"Impulse centre"
	*	*	*	*	x
	*	*	*	*	y
	*	*	*	*	z
Column	PulseTime	float	UNIT_TIME	sec	10.4f
	"Time"
	" "
	0	*	-100	1000
Numeric	EventBlownTireAutoStart	float	UNIT_NONE	*	0	1	0	1	10.0f
	"Automatic start"
Numeric	EventBlownTireStart	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Start time"
Numeric	EventBlownTireDelta	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Duration"
Numeric	EventBlownTireStiffMult	float	UNIT_NONE	*	0	1	0	*	10.3f
	"Stiffness multiplier"
Numeric	EventBlownTireRollMult	float	UNIT_NONE	*	1	100	0	*	10.2f
	"Rolling resistance multiplier"
Label	EventTireTerrainPointContact
	"Point contact"
Label	EventTireTerrainSoftSoil
	"Soft soil"
Label	EventTireTerrainRadialSpring
	"Radial spring"
Numeric	EventTireTerrainRadInc	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.3f
	"Radial adjustment increment"
Numeric	EventTireTerrainAngSpan	float	UNIT_ANGLE	rad	0	3.1415927	0	6.2831853	10.2f
	"Angular span"
Numeric	EventTireTerrainAngInc	float	UNIT_ANGLE	rad	0	0.5	0	*	10.4f
	"Angular increment"
Label	EventTireTerrainSidewallContact
	"Sidewall contact"
Label	EventTireTerrainCurbOnly
	"Curb polygons only"
Numeric	EventTireTerrainSidewallRadDist	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Radial distance from the wheel centre"
Numeric	EventTireTerrainSidewallLatDist	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Lateral distance from the wheel centre"
Numeric	EventTireTerrainSidewallStiff	float	UNIT_LINEAR_STIFFNESS	lb/in	0	*	0	*	10.2f
	"Sidewall spring stiffness"
Numeric	EventTireTerrainSidewallMaxDefl	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Maximum deflection"
Numeric	EventTireTerrainSidewallMu	float	UNIT_FRICTION	*	0	2	0	*	10.3f
	"Sidewall slide friction"
Numeric	EventWheelDispStart	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Start time"
Numeric	EventWheelDispDelta	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Duration"
Numeric	EventWheelDispCoord	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Displacement"
Numeric	EventWheelDispCamber	float	UNIT_ANGLE	rad	*	*	*	*	10.3f
	"Camber change"
Numeric	EventWheelDamageTorque	float	UNIT_TORQUE	in*lb	*	*	*	*	10.1f
	"Torque"
Numeric	EventWheelDamageInitialForce	float	UNIT_FORCE	lb	0	*	0	*	10.1f
	"Initial force"
Numeric	EventWheelDamageForceRate	float	UNIT_NONE	*	0	*	0	*	10.1f
	"Force rate"
Numeric	EventWheelDamageForceMax	float	UNIT_FORCE	lb	0	*	0	*	10.1f
	"Maximum force"
Numeric	EventWheelDamageInitialMoment	float	UNIT_TORQUE	in*lb	0	*	0	*	10.1f
	"Initial moment"
Numeric	EventWheelDamageMomentRate	float	UNIT_NONE	*	0	*	0	*	10.1f
	"Moment rate"
Numeric	EventWheelDamageMomentMax	float	UNIT_TORQUE	in*lb	0	*	0	*	10.1f
	"Maximum moment"
Numeric	EventBrakeLiningT0	float	UNIT_TEMPERATURE	Farenheit	0	800	-40	2000	10.1f
	"Lining temperature at start"
Numeric	EventBrakeDrumT0	float	UNIT_TEMPERATURE	Farenheit	0	800	-40	2000	10.1f
	"Drum temperature at start"
Numeric	EventBrakeAdjustSlack	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Adjustment slack"
Numeric	EventBrakeFailureTstart	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Failure start time"
Numeric	EventBrakeFailureDt	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Failure duration"
Numeric	EventBrakeFailureExtent	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Failure extent"
Coord3	EventAccelDeviceCoord	float	UNIT_SMALL_LENGTH	in	10.2f
	"Accelerometer location"
	-1000	1000	-10000	10000	x
	-1000	1000	-10000	10000	y
	-1000	1000	-10000	10000	z
Numeric	BeltAttachCoordRight	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Right attachment point"
Numeric	BeltAttachCoordLeft	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Left attachment point"
Numeric	BeltSlack	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Slack"
Numeric	AirbagBeginFill	float	UNIT_TIME	sec	0	*	0	*	10.4f
	"Begin fill time"
Numeric	AirbagFillDuration	float	UNIT_TIME	sec	0	*	0	*	10.4f
	"Fill duration"
Numeric	MaxSideLength	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Maximum side length"
Numeric	MeshVertexWeldDistance	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.3f
	"Vertex weld distance"
Label	MeshGroupBody
	"Body"
Label	MeshGroupChrome
	"Chrome"
Label	MeshGroupGlass
	"Glass"
Label	MeshGroupInterior
	"Interior"
Label	MeshGroupLights
	"Lights"
Label	MeshGroupTrim
	"Trim"
Label	MeshGroupOther
	"Other"
Numeric	InterVehicleMu	float	UNIT_FRICTION	*	0	2	0	*	10.3f
	"Inter-vehicle friction"
Numeric	InterVehicleRestitution	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Restitution"
Numeric	InterVehicleRelaxation	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.3f
	"Relaxation length"
Coord2	AdvancedMeshOptSuperTessCtr	float	UNIT_SMALL_LENGTH	in	10.2f
	"Super-tessellation centre"
	*	*	*	*	x
	*	*	*	*	y
Numeric	AdvancedMeshOptSuperTessRad	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Super-tessellation radius"
Numeric	AdvancedMeshOptMaxSide	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Super-tessellation maximum side length"
Coord2	AdvancedMeshOptCullCtr	float	UNIT_SMALL_LENGTH	in	10.2f
	"Cull centre"
	*	*	*	*	x
	*	*	*	*	y
Numeric	AdvancedMeshOptCullRad	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Cull radius"
Numeric	VehKeyResVinit	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Initial velocity"
Numeric	VehKeyResDecelInit	float	UNIT_LINEAR_ACCELERATION	in/sec2	*	*	*	*	10.2f
	"Initial deceleration"
Numeric	VehKeyResVimp	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Impact velocity"
Numeric	VehKeyResPsidImp	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Yaw rate at impact"
Numeric	VehKeyResImpBeta	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Sideslip angle at impact"
Numeric	VehKeyResDeltaV	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V"
Numeric	VehKeyResDeltPsi	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Heading change"
Numeric	VehKeyResPDOF	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Principal direction of force"
Numeric	VehKeyResDtImpact	float	UNIT_TIME	sec	*	*	*	*	10.4f
	"Impact duration"
Numeric	VehKeyResVsep	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Separation velocity"
Numeric	VehKeyResPsidSep	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.3f
	"Yaw rate at separation"
Numeric	VehKeyResDecelPostImp	float	UNIT_LINEAR_ACCELERATION	in/sec2	*	*	*	*	10.2f
	"Post-impact deceleration"
Numeric	VehKeyResVfinal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Final velocity"
Numeric	VehKeyResFimpact	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Impact force"
Numeric	VehKeyResDamEnrg	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Damage energy"
Numeric	VehKeyResNumWarn	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Number of warnings"
Label	Front
	"Front"
Label	Right
	"Right"
Label	Back
	"Back"
Label	Left
	"Left"
Label	Top
	"Top"
Label	Bottom
	"Bottom"
Label	Oblique
	"Oblique"
- Databases: database index, basic database build
Error	ErDBNotLoaded	E
	"The database could not be read. Its objects are not offered for selection."
Error	ErFileOpen	E
	"The file could not be opened."
Error	ErDBOverWrite	Q
	"The database file already exists. Add the library objects to it?"
Error	ErDBNotBuilt	E
	"No database was built: no library file could be read for %s."
Error	ErDBCreated	W
	"The database has been created."
Label	VdbUnreadableEntry
	"(unreadable entry)"

- Application shell: start-up, case document, main frame and main view
Error	ErShutDownPhysicsBeforeFileOps	E
	"A calculation is running. Stop it before opening, saving or replacing the case."
Error	ErShutDownPhysicsBeforeMode	E
	"A calculation is running. Stop it before changing the mode."
Error	ErShutDownPhysicsBeforeClosing	E
	"A calculation is running. Stop it before closing the program."
Error	ErOpenDocumentFailed	E
	"The file %s cannot be opened."
Error	ErCaseFileNotRead	E
	"The case file %s could not be read. It may be damaged or not be a case file."
Error	ErSaveConfirmMsg	Q
	"The case has been changed. Do you want to save the changes?"
Error	ErNameTooLong	E
	"The file name is too long. A case file name may have at most 30 characters."
Error	ErWriteFileMsg	E
	"The case could not be saved. The case file on disk was not changed."
Error	WrUserDBMoved	W
	"For file compatibility, your user.db file has been renamed to %s."
Error	WrMeFileExists	Q
	"A file of that name exists already. Do you want to replace it?"
Label	PaneTextCaseSave
	"Saving the case..."
Label	MenuFileNew
	"&New"
Label	MenuFileOpen
	"&Open..."
Label	MenuFileSave
	"&Save"
Label	MenuFileSaveAs
	"Save &As..."
Label	MenuFilePrint
	"&Print..."
Label	MenuFilePrintAll
	"Print All..."
Label	MenuFileVideo
	"&Video Creator..."
Label	MenuFileExit
	"E&xit"
Label	StatusTextLblUsUnits
	"U.S. Units"
Label	StatusTextLblSiUnits
	"S.I. Units"
Label	StatusTextLblCustomUnits
	"Custom Units"
Label	StatusTextLblDimBasisTotal
	"Total Mass"
Label	StatusTextLblDimBasisSprung
	"Sprung Mass"
Label	StatusTextLblAutoBackupOn
	"Auto Backup   ON"
Label	StatusTextLblAutoBackupOff
	"Auto Backup   OFF"
Label	DirtyEvent
	"Needs Recalculation"
Label	CleanEvent
	"Calculated"
Label	NotCalculatedEvent
	"Not Calculated"
Label	ObjectComboWidth
	"293"
Label	MaxSimTimeWidth
	"74"
Label	IntegrationTimeStepWidth
	"60"
Label	OutputIntervalWidth
	"60"
Label	CurrentTimeWidth
	"74"
Label	FrameNumberWidth
	"50"
Label	CameraComboWidth
	"178"
Label	TimeSliderWidth
	"469"
Label	ToolbarObjectList
	"Objects of the mode"
Label	ToolbarCameraList
	"Camera"
Label	ToolbarTimeSlider
	"Playback time"
Label	PaneTextHumanEditor
	"Human Mode"
Label	PaneTextVehicleEditor
	"Vehicle Mode"
Label	PaneTextEnvironmentEditor
	"Environment Mode"
Label	PaneTextEventEditor
	"Event Mode"
Label	PaneTextPlaybackEditor
	"Playback Mode"
Numeric	TimeDisplay	float	UNIT_TIME	sec	*	*	*	*	.4f
	"Time"
Label	PaneTextAutoSave
	"Saving an auto-save copy of the case..."
Label	EditedViewLabel
	"Edited View"
- Application shell: objects in the main view (adding, information, copy, delete, clicks)
Error	ErHuFailedGetHumanMsg	E
	"No human could be made from the body data."
Error	ErVehFailedGetVehicleMsg	E
	"The vehicle could not be loaded from its database."
Error	ErEnvironExists	Q
	"Environment already exists, would you like to overwrite it?"
Error	ErNoItemsExistsMsg	E
	"No object is selected."
Error	ErHuNameExistingMsg	E
	"A human of that name is already in the case."
Error	ErVehNameExistingMsg	E
	"A vehicle of that name is already in the case."
Error	ErHuExistsMsg	E
	"Two humans of the event sit in the same seat of a vehicle."
Error	ErHumanNameTooLong	E
	"The human's name is too long. A name may have at most 30 characters."
Error	ErVehicleNameTooLong	E
	"The vehicle's name is too long. A name may have at most 30 characters."
Error	ErIllegalHumanName	E
	"The name is empty or another human has it already."
Error	ErIllegalVehicleName	E
	"The name is empty or another vehicle has it already."
Error	ErHuDeleteConfirmMsg	Q
	"Delete the human?"
Error	ErVehDeleteConfirmMsg	Q
	"Delete the vehicle?"
Error	ErVeInitInstanceDelete	E
	"The initial position of a vehicle of a simulation cannot be deleted."
Error	ErEventDeleteConfirmMsg	Q
	"Delete the event?"
Error	ErHuInstanceDeleteConfirmMsg	Q
	"Delete this position of the human?"
Error	ErVehInstanceDeleteConfirmMsg	Q
	"Delete this position of the vehicle?"
Error	ErNoNodeExistsMsg	E
	"The object does not exist."
Label	CopyOfLbl
	"Copy of "
Label	CopyHumanTitle
	"Copy Human"
Label	CopyVehicleTitle
	"Copy Vehicle"
Label	HumanName
	"Human Name"
Label	VehicleName
	"Vehicle Name"
Label	DirtyEnvironmentInfo
	"Environment changed"
Label	DirtyHumanInfo
	"Human information changed"
Label	DirtyVehicleInfo
	"Vehicle information changed"
Label	DirtyIntervehicleConnections
	"Vehicle connections changed"
Label	DirtyVehicleFrontCgStiff
	"Vehicle front extent or stiffness changed"
Label	DirtyVehicleBackCgStiff
	"Vehicle rear extent or stiffness changed"
Label	DirtyVehicleLeftCgStiff
	"Vehicle left extent or stiffness changed"
Label	DirtyVehicleRightCgStiff
	"Vehicle right extent or stiffness changed"
Label	DirtyVehicleTopCgStiff
	"Vehicle top extent or stiffness changed"
Label	DirtyVehicleBottomCgStiff
	"Vehicle bottom extent or stiffness changed"

- Output variables: one entry per value of an output step, with its unit and display format
Calc	HumOccKinematicx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Segment X position"
Calc	HumOccKinematicy	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Segment Y position"
Calc	HumOccKinematicz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Segment Z position"
Calc	HumKinematicRoll	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Roll angle"
Calc	HumKinematicPitch	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Pitch angle"
Calc	HumKinematicYaw	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Yaw angle"
Calc	HumKinematicVTotal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Total velocity"
Calc	HumKinematicVFwd	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Forward velocity"
Calc	HumKinematicVLat	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral velocity"
Calc	HumKinematicVVert	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Vertical velocity"
Calc	HumKinematicVRoll	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Roll rate"
Calc	HumKinematicVPitch	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Pitch rate"
Calc	HumKinematicVYaw	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Yaw rate"
Calc	HumKinematicAccTotal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Total acceleration"
Calc	HumKinematicAccLong	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Longitudinal acceleration"
Calc	HumKinematicAccSide	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Lateral acceleration"
Calc	HumKinematicAccNormal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Normal acceleration"
Calc	HumKinematicAccRoll	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Roll acceleration"
Calc	HumKinematicAccPitch	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Pitch acceleration"
Calc	HumKinematicAccYaw	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Yaw acceleration"
Calc	HumKinematicTransKE	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Translational kinetic energy"
Calc	HumKinematicRotKE	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Rotational kinetic energy"
Calc	HumPedKinematicX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"X position (earth)"
Calc	HumPedKinematicY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Y position (earth)"
Calc	HumPedKinematicZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Z position (earth)"
Calc	HumJointRoll	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Joint roll angle"
Calc	HumJointPitch	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Joint pitch angle"
Calc	HumJointYaw	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Joint yaw angle"
Calc	HumJointElasticTorquex	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Elastic torque x"
Calc	HumJointElasticTorquey	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Elastic torque y"
Calc	HumJointElasticTorquez	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Elastic torque z"
Calc	HumJointDampTorquex	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Damping torque x"
Calc	HumJointDampTorquey	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Damping torque y"
Calc	HumJointDampTorquez	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Damping torque z"
Calc	HumJointTotalTorquex	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Total torque x"
Calc	HumJointTotalTorquey	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Total torque y"
Calc	HumJointTotalTorquez	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Total torque z"
Calc	HumJointElasticFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Elastic force x"
Calc	HumJointElasticFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Elastic force y"
Calc	HumJointElasticFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Elastic force z"
Calc	HumJointDampingFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damping force x"
Calc	HumJointDampingFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damping force y"
Calc	HumJointDampingFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damping force z"
Calc	HumJointTotalFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Total force x"
Calc	HumJointTotalFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Total force y"
Calc	HumJointTotalFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Total force z"
Calc	HumContactLocx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact X location"
Calc	HumContactLocy	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact Y location"
Calc	HumContactLocz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact Z location"
Calc	HumContactDeflection	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Contact deflection"
Calc	HumContactForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Contact force"
Calc	HumContactForceNorm	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Normal contact force"
Calc	HumContactForceFrict	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Friction contact force"
Calc	HumBeltLocx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt X location"
Calc	HumBeltLocy	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt Y location"
Calc	HumBeltLocz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt Z location"
Calc	HumBeltDeflection	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Belt deflection"
Calc	HumBeltForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Belt force"
Calc	HumBeltEllipsoidPress	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Belt pressure on ellipsoid"
Calc	HumAirbagPressure	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Airbag pressure"
Calc	HumAirbagRadius	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Airbag radius"
Calc	HumAirbagNormalForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Airbag normal force"
Calc	HumAirbagFrictionForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Airbag friction force"
Calc	HumAirbagContactX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag contact X"
Calc	HumAirbagContactY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag contact Y"
Calc	HumAirbagContactZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag contact Z"
Calc	VehKinematicX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"X position"
Calc	VehKinematicY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Y position"
Calc	VehKinematicZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Z position"
Calc	VehKinematicRoll	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Roll angle"
Calc	VehKinematicPitch	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Pitch angle"
Calc	VehKinematicYaw	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Yaw angle"
Calc	VehKinematicRadius	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Path radius"
Calc	VehKinematicCourseAng	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Course angle"
Calc	VehKinematicVTotal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Total velocity"
Calc	VehKinematicSideslip	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Sideslip angle"
Calc	VehKinematicVLong	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Longitudinal velocity"
Calc	VehKinematicVSide	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral velocity"
Calc	VehKinematicVNormal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Normal velocity"
Calc	VehKinematicVFwd	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Forward velocity (earth)"
Calc	VehKinematicVLat	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral velocity (earth)"
Calc	VehKinematicVRoll	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Roll rate"
Calc	VehKinematicVPitch	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Pitch rate"
Calc	VehKinematicVYaw	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Yaw rate"
Calc	VehKinematicAccTotal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Total acceleration"
Calc	VehKinematicAccLong	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Longitudinal acceleration"
Calc	VehKinematicAccSide	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Lateral acceleration"
Calc	VehKinematicAccNormal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Normal acceleration"
Calc	VehKinematicAccFwd	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Forward acceleration (earth)"
Calc	VehKinematicAccLat	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Lateral acceleration (earth)"
Calc	VehKinematicAccTangent	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Tangential acceleration"
Calc	VehKinematicAccCentrip	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Centripetal acceleration"
Calc	VehKinematicAccRoll	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Roll acceleration"
Calc	VehKinematicAccPitch	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Pitch acceleration"
Calc	VehKinematicAccYaw	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Yaw acceleration"
Calc	VehKinematicTransKE	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Translational kinetic energy"
Calc	VehKinematicRotKE	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Rotational kinetic energy"
Calc	VehKinematicTotalKE	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Total kinetic energy"
Calc	VehKineticFxTires	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"X tire force"
Calc	VehKineticFyTires	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Y tire force"
Calc	VehKineticFzTires	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Z tire force"
Calc	VehKineticMxTires	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"X tire moment"
Calc	VehKineticMyTires	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Y tire moment"
Calc	VehKineticMzTires	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Z tire moment"
Calc	VehKineticFxImpact	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"X impact force"
Calc	VehKineticFyImpact	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Y impact force"
Calc	VehKineticFzImpact	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Z impact force"
Calc	VehKineticMxImpact	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"X impact moment"
Calc	VehKineticMyImpact	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Y impact moment"
Calc	VehKineticMzImpact	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Z impact moment"
Calc	VehKineticFxAero	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"X aerodynamic force"
Calc	VehKineticFyAero	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Y aerodynamic force"
Calc	VehKineticFzAero	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Z aerodynamic force"
Calc	VehKineticMxAero	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"X aerodynamic moment"
Calc	VehKineticMyAero	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Y aerodynamic moment"
Calc	VehKineticMzAero	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Z aerodynamic moment"
Calc	VehKineticFxConnect	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"X connection force"
Calc	VehKineticFyConnect	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Y connection force"
Calc	VehKineticFzConnect	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Z connection force"
Calc	VehKineticMxConnect	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"X connection moment"
Calc	VehKineticMyConnect	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Y connection moment"
Calc	VehKineticMzConnect	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Z connection moment"
Calc	VehAccelX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Accelerometer X location"
Calc	VehAccelY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Accelerometer Y location"
Calc	VehAccelZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Accelerometer Z location"
Calc	VehAccelVTotal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Total velocity"
Calc	VehAccelVLong	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Longitudinal velocity"
Calc	VehAccelVSide	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral velocity"
Calc	VehAccelVNormal	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Normal velocity"
Calc	VehAccelXDot	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"X velocity (earth)"
Calc	VehAccelYDot	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Y velocity (earth)"
Calc	VehAccelZDot	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Z velocity (earth)"
Calc	VehAccelAccTotal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Total acceleration"
Calc	VehAccelAccLong	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Longitudinal acceleration"
Calc	VehAccelAccSide	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Lateral acceleration"
Calc	VehAccelAccNormal	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Normal acceleration"
Calc	VehAccelAccUDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"U-dot acceleration"
Calc	VehAccelAccVDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"V-dot acceleration"
Calc	VehAccelAccWDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"W-dot acceleration"
Calc	VehDamageIsDamaged	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Damaged"
Calc	VehDamageBodyMeshVertexNum	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Body mesh vertex"
Calc	VehDamageX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Damage X"
Calc	VehDamageY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Damage Y"
Calc	VehDamageZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Damage Z"
Calc	VehDamageFX	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damage force X"
Calc	VehDamageFY	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damage force Y"
Calc	VehDamageFZ	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damage force Z"
Calc	VehDamageFConst	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Constant force"
Calc	VehDamageFLinear	float	UNIT_LINEAR_STIFFNESS	lb/in	*	*	*	*	10.2f
	"Linear stiffness"
Calc	VehDamageFQuad	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Quadratic stiffness"
Calc	VehDamageFCubic	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Cubic stiffness"
Calc	VehDamageDamping	float	UNIT_LINEAR_DAMPING	lb*sec/in	*	*	*	*	10.3f
	"Damping"
Calc	VehDamageFriction	float	UNIT_FRICTION	*	*	*	*	*	10.3f
	"Friction"
Calc	VehDamageFMax	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Maximum force"
Calc	VehDamageDeflMax	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Maximum deflection"
Calc	VehDamageFUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	*	*	*	*	10.2f
	"Unloading stiffness"
Calc	VehTirex	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire x (vehicle)"
Calc	VehTirey	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire y (vehicle)"
Calc	VehTirez	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire z (vehicle)"
Calc	VehTireX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire X (earth)"
Calc	VehTireY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire Y (earth)"
Calc	VehTireZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Tire Z (earth)"
Calc	VehTireFLong	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Longitudinal tire force"
Calc	VehTireFLat	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Lateral tire force"
Calc	VehTireFNorm	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Normal tire force"
Calc	VehTireMx	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Overturning moment"
Calc	VehTireMy	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Rolling resistance moment"
Calc	VehTireMz	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Aligning moment"
Calc	VehTireRadius	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Tire radius"
Calc	VehTireDefl	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Tire deflection"
Calc	VehTireLongSlip	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Longitudinal slip"
Calc	VehTireSlip	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Slip angle"
Calc	VehTireInclination	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Inclination angle"
Calc	VehTireSkidFlag	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Skidding"
Calc	VehTireFrictionFactor	float	UNIT_FRICTION	*	*	*	*	*	10.3f
	"Friction factor"
Calc	VehTireNormal0	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Ground normal x"
Calc	VehTireNormal1	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Ground normal y"
Calc	VehTireNormal2	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Ground normal z"
Calc	VehTireFConst	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Ground constant force"
Calc	VehTireFLinear	float	UNIT_LINEAR_STIFFNESS	lb/in	*	*	*	*	10.2f
	"Ground linear stiffness"
Calc	VehTireFQuad	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Ground quadratic stiffness"
Calc	VehTireFCubic	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Ground cubic stiffness"
Calc	VehTireBekker	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Bekker constant"
Calc	VehTireKphi	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Soil Kphi"
Calc	VehTireKc	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Soil Kc"
Calc	VehTireMoist	float	UNIT_PERCENT	%	*	*	*	*	10.1f
	"Soil moisture"
Calc	VehTireClay	float	UNIT_PERCENT	%	*	*	*	*	10.1f
	"Soil clay content"
Calc	VehTireSink	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Sinkage"
Calc	VehTirePlowFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Plowing force X"
Calc	VehTirePlowFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Plowing force Y"
Calc	VehTireSidewallFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Sidewall force X"
Calc	VehTireSidewallFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Sidewall force Y"
Calc	VehTireSidewallFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Sidewall force Z"
Calc	VehTireWaterDepth	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Water depth"
Calc	VehTireMicroTex	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Micro texture"
Calc	VehTireWaterMu	float	UNIT_FRICTION	*	*	*	*	*	10.3f
	"Wet friction"
Calc	VehTireWaterRollResist	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Water rolling resistance"
Calc	VehTireWaterFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Water force X"
Calc	VehTireWaterFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Water force Y"
Calc	VehWheelx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Wheel x"
Calc	VehWheely	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Wheel y"
Calc	VehWheelz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Wheel z"
Calc	VehWheelAxleDefl	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Axle deflection"
Calc	VehWheelAxleRoll	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Axle roll"
Calc	VehWheelGamma	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Camber angle"
Calc	VehWheelSpin	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Spin angle"
Calc	VehWheelSteerDelta	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Steer angle"
Calc	VehWheelEarthVTot	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Total velocity (earth)"
Calc	VehWheelEarthVelX	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"X velocity (earth)"
Calc	VehWheelEarthVelY	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Y velocity (earth)"
Calc	VehWheelEarthVelZ	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Z velocity (earth)"
Calc	VehWheelVehVTot	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Total velocity (vehicle)"
Calc	VehWheelVehVelu	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"U velocity (vehicle)"
Calc	VehWheelVehVelv	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"V velocity (vehicle)"
Calc	VehWheelVehVelw	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"W velocity (vehicle)"
Calc	VehWheelVehVelwAxle	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"W velocity (axle)"
Calc	VehWheelVehVelRollAxle	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Axle roll rate"
Calc	VehWheelCamberVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Camber rate"
Calc	VehWheelSpinVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Spin rate"
Calc	VehWheelSteerVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Steer rate"
Calc	VehWheelAccel	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Total acceleration"
Calc	VehWheeluDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"U acceleration"
Calc	VehWheelvDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"V acceleration"
Calc	VehWheelwDot	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"W acceleration"
Calc	VehWheelVehAlong	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Longitudinal acceleration"
Calc	VehWheelVehAlat	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Lateral acceleration"
Calc	VehWheelVehAvert	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Vertical acceleration"
Calc	VehWheelAxleAvert	float	UNIT_ACCELERATION	in/sec2	*	*	*	*	10.3f
	"Axle vertical acceleration"
Calc	VehWheelRollAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Roll acceleration"
Calc	VehWheelCamberAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Camber acceleration"
Calc	VehWheelSpinAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Spin acceleration"
Calc	VehWheelSteerAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Steer acceleration"
Calc	VehWheelFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Wheel force X"
Calc	VehWheelFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Wheel force Y"
Calc	VehWheelFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Wheel force Z"
Calc	VehWheelMx	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Wheel moment X"
Calc	VehWheelMz	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Wheel moment Z"
Calc	VehWheelMzConPatch	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Contact patch moment"
Calc	VehWheelMzSidewall	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Sidewall moment"
Calc	VehWheeldeltaz	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Suspension deflection"
Calc	VehWheeldeltazdot	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.3f
	"Suspension deflection rate"
Calc	VehWheelFzTotal	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Total suspension force"
Calc	VehWheelFzSusp	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Spring force"
Calc	VehWheelFzDamping	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Damping force"
Calc	VehWheelFzAntiPitch	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Anti-pitch force"
Calc	VehWheelAuxMy	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Auxiliary moment"
Calc	VehWheelDriveTq	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Drive torque"
Calc	VehWheelBrakeTq	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Brake torque"
Calc	VehWheelPcntMu	float	UNIT_PERCENT	%	*	*	*	*	10.1f
	"Friction used"
Calc	VehWheelFTractAttempt	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Attempted tractive force"
Calc	VehWheelFBrakeAttempt	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Attempted braking force"
Calc	VehWheelBrakeStroke	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Brake stroke"
Calc	VehWheelBrakePress	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Brake pressure"
Calc	VehWheelBrakeFPiston	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Brake piston force"
Calc	VehWheelInterfaceTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Interface temperature"
Calc	VehWheelDrumTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Drum temperature"
Calc	VehWheelLiningTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Lining temperature"
Calc	VehWheelRotInPadInterfaceTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Rotor inner pad interface temperature"
Calc	VehWheelRotOutPadInterfaceTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Rotor outer pad interface temperature"
Calc	VehWheelRotTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Rotor temperature"
Calc	VehWheelInPadTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Inner pad temperature"
Calc	VehWheelOutPadTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Outer pad temperature"
Calc	VehWheelRotInSurfTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Rotor inner surface temperature"
Calc	VehWheelRotOutSurfTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Rotor outer surface temperature"
Calc	VehWheelInPadExtSurfTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Inner pad outer surface temperature"
Calc	VehWheelOutPadExtSurfTemp	float	UNIT_TEMPERATURE	Farenheit	*	*	*	*	10.1f
	"Outer pad outer surface temperature"
Calc	VehConnectionRoll	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Hitch roll angle"
Calc	VehConnectionPitch	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Hitch pitch angle"
Calc	VehConnectionYaw	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Hitch yaw angle"
Calc	VehConnectionRollVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Hitch roll rate"
Calc	VehConnectionPitchVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Hitch pitch rate"
Calc	VehConnectionYawVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Hitch yaw rate"
Calc	VehConnectionRollAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Hitch roll acceleration"
Calc	VehConnectionPitchAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Hitch pitch acceleration"
Calc	VehConnectionYawAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Hitch yaw acceleration"
Calc	VehConnectionFx	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Hitch force X"
Calc	VehConnectionFy	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Hitch force Y"
Calc	VehConnectionFz	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Hitch force Z"
Calc	VehConnectionMx	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Hitch moment X"
Calc	VehConnectionMy	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Hitch moment Y"
Calc	VehConnectionMz	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Hitch moment Z"
Calc	VehDrivetrainEngVel	float	UNIT_ROTATIONAL_SPEED	rad/sec	*	*	*	*	10.1f
	"Engine speed"
Calc	VehDrivetrainEngPower	float	UNIT_POWER	in*lb/sec	*	*	*	*	10.2f
	"Engine power"
Calc	VehDrivetrainEngTorque	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Engine torque"
Calc	VehDrivetrainTransRatio	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Transmission ratio"
Calc	VehDrivetrainDiffRatio	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Differential ratio"
Calc	VehDrivetrainClutch	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Clutch engagement"
Calc	VehDrivetrainTcsStatus	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Traction control active"
Calc	VehDrivetrainYscStatus	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Stability control active"
Calc	VehDriverThrottlePos	float	UNIT_PERCENT	%	*	*	*	*	10.1f
	"Throttle position"
Calc	VehDriverThrottleVel	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Throttle rate"
Calc	VehDriverBrakePdlForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Brake pedal force"
Calc	VehDriverBrakePdlVel	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Brake pedal force rate"
Calc	VehDriverBrakePress	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Brake system pressure"
Calc	VehDriverTransGear	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Transmission gear"
Calc	VehDriverDiffGear	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Differential range"
Calc	VehDriverSteerAngle	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Steering wheel angle"
Calc	VehDriverSteerAngVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	*	*	*	*	10.2f
	"Steering wheel rate"
Calc	VehDriverSteerAngAccel	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	*	*	*	*	10.2f
	"Steering wheel acceleration"
Calc	VehDriverSteerTorq	float	UNIT_TORQUE	in*lb	*	*	*	*	10.2f
	"Steering wheel torque"
Calc	VehDriverCGErr	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Path error at CG"
Calc	VehDriverCGVel	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Velocity at CG"
Calc	VehDriverCGVelErr	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Velocity error at CG"
Calc	VehDriverPreviewDist	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Preview distance"
Calc	VehDriverPathDesiredX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Desired path X"
Calc	VehDriverPathDesiredY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Desired path Y"
Calc	VehDriverPathErr	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Path error"
Calc	VehDriverPathVel	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Path velocity"
Calc	VehDriverPathVelErr	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Path velocity error"
Calc	VehDriverPrevDistX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Preview point X"
Calc	VehDriverPrevDistY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Preview point Y"
Calc	VehContactLocx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact X location"
Calc	VehContactLocy	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact Y location"
Calc	VehContactLocz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Contact Z location"
Calc	VehContactDeflection	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Contact deflection"
Calc	VehContactForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Contact force"
Calc	VehContactForceNorm	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Normal contact force"
Calc	VehContactForceFrict	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Friction contact force"
Calc	VehBeltLocx	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt X location"
Calc	VehBeltLocy	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt Y location"
Calc	VehBeltLocz	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Belt Z location"
Calc	VehBeltAzimuth	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Belt azimuth"
Calc	VehBeltZenith	float	UNIT_ANGLE	rad	*	*	*	*	10.2f
	"Belt zenith"
Calc	VehBeltStrain	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Belt strain"
Calc	VehBeltDeflection	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Belt deflection"
Calc	VehBeltForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Belt force"
Calc	VehAirbagPressure	float	UNIT_PRESSURE	psi	*	*	*	*	10.2f
	"Airbag pressure"
Calc	VehAirbagRadius	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Airbag radius"
Calc	VehAirbagDefl	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Airbag deflection"
Calc	VehAirbagNormalForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Airbag normal force"
Calc	VehAirbagFrictionForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Airbag friction force"
Calc	VehAirbagDeployX	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag X"
Calc	VehAirbagDeployY	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag Y"
Calc	VehAirbagDeployZ	float	UNIT_LENGTH	in	*	*	*	*	10.2f
	"Airbag Z"
Calc	VehLightNum	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Light number"
Calc	VehLightIsChanged	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Light changed"
Calc	VehLightState	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Light state"
Calc	VehLightOther1	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Light value 1"
Calc	VehLightOther2	float	UNIT_NONE	*	*	*	*	*	10.3f
	"Light value 2"
- Output variables: the places their names go through
Label	KinematicOut
	"Kinematics"
Label	JointOut
	"Joints"
Label	ContactOut
	"Contacts"
Label	BeltOut
	"Belts"
Label	AirbagOut
	"Airbags"
Label	KineticOut
	"Forces and moments"
Label	AccelerometerOut
	"Accelerometers"
Label	DamageOut
	"Damage"
Label	TiresOut
	"Tires"
Label	WheelsOut
	"Wheels"
Label	ConnectionsOut
	"Connections"
Label	DrivetrainOut
	"Drivetrain"
Label	DriverOut
	"Driver"
Label	LightOut
	"Lights"
Label	HumanJoint0
	"Joint 1"
Label	HumanJoint1
	"Joint 2"
Label	HumanJoint2
	"Joint 3"
Label	HumanJoint3
	"Joint 4"
Label	HumanJoint4
	"Joint 5"
Label	HumanJoint5
	"Joint 6"
Label	HumanJoint6
	"Joint 7"
Label	HumanJoint7
	"Joint 8"
Label	HumanJoint8
	"Joint 9"
Label	HumanJoint9
	"Joint 10"
Label	HumanJoint10
	"Joint 11"
Label	HumanJoint11
	"Joint 12"
Label	HumanJoint12
	"Joint 13"
Label	HumanJoint13
	"Joint 14"
Label	VehicleFRBeltLocnButn
	"Front right"
Label	VehicleFCBeltLocnButn
	"Front centre"
Label	VehicleFLBeltLocnButn
	"Front left"
Label	VehicleBRBeltLocnButn
	"Second row right"
Label	VehicleBCBeltLocnButn
	"Second row centre"
Label	VehicleBLBeltLocnButn
	"Second row left"
Label	VehicleRRBeltLocnButn
	"Third row right"
Label	VehicleRCBeltLocnButn
	"Third row centre"
Label	VehicleRLBeltLocnButn
	"Third row left"
Label	RtShoulderOut
	"Right shoulder belt"
Label	LtShoulderOut
	"Left shoulder belt"
Label	RtLapOut
	"Right lap belt"
Label	LtLapOut
	"Left lap belt"
Label	Accel1Out
	"Accelerometer 1"
Label	Accel2Out
	"Accelerometer 2"
Label	Accel3Out
	"Accelerometer 3"
Label	Accel4Out
	"Accelerometer 4"
Label	Accel5Out
	"Accelerometer 5"
Label	Axle1Out
	"Axle 1"
Label	Axle2Out
	"Axle 2"
Label	Axle3Out
	"Axle 3"
- Messages report: the report kinds of the result windows, one section each
Label	AccidentHistory
	"Accident History"
Label	DamageData
	"Damage Data"
Label	DamageProfiles
	"Damage Profiles"
Label	DriverData
	"Driver Data"
Label	EnvironmentData
	"Environment Data"
Label	EventData
	"Event Data"
Label	HumanData
	"Human Data"
Label	InjuryData
	"Injury Data"
Label	Messages
	"Messages"
Label	MomDiagramDamage
	"Momentum Diagram (Damage)"
Label	MomDiagramScene
	"Momentum Diagram (Scene)"
Label	ProgramData
	"Program Data"
Label	References
	"References"
Label	Results
	"Results"
Label	SiteDrawing
	"Site Drawing"
Label	TrajectorySimulation
	"Trajectory Simulation"
Label	VariableOutput
	"Variable Output"
Label	VehicleData
	"Vehicle Data"
Label	Playback
	"Playback"
Label	DamageStudio
	"Damage Studio"
- Messages report and output tracks: file messages (labels longer than 31 characters are kept as
- their first 30, which is what lookups compare)
Error	ErPBReportBadFileReadMsg	E
	"The messages report of an event could not be read. The file may be damaged."
Error	ErOTinvalidTime	E
	"The output track holds no steps for this time."
Error	ErHumOutputTrackBadFileReadMsg	E
	"The output track of a human could not be read. The file may be damaged."
Error	ErHumOutputTrackSetupBadFileRe	E
	"The output-track set-up of a human could not be read. The file may be damaged."
Error	ErVehOutputTrackBadFileReadMsg	E
	"The output track of a vehicle could not be read. The file may be damaged."
Error	ErVehOutputTrackSetupBadFileRe	E
	"The output-track set-up of a vehicle could not be read. The file may be damaged."
- Calculation data of event objects
Error	ErOutOfMemory	E
	"Not enough memory for the calculation data."
Error	ErVehCalcBadFileReadMsg	E
	"The calculation data of a vehicle in an event could not be read. The file may be damaged."
Error	ErHumCalcBadFileReadMsg	E
	"The calculation data of a human in an event could not be read. The file may be damaged."
- Scenes read from files
Error	ErSceneUnreadable	E
	"The scene could not be read. The file may be damaged."
Error	ErSceneRefused	E
	"The scene cannot be used: %s. The file may be damaged."
Error	ErConverterFailed	E
	"The file %s could not be converted: %s."
- Events: event list, results, event section
Error	WrCaPulseIncrement	W
	"The trajectory time step of the source event (%g s) is larger than 0.01 s: the derived pulse may miss the peak of the collision."
Error	ErNoPulseDataFound	E
	"The source event holds no output step for this pulse. A single row at the pulse start time is used."
Error	ErCaBadIdInReconKeyResults	E
	"The calculation method sent key results for an object that is neither a human nor a vehicle. They were discarded."
Error	ErEventBadFileReadMsg	E
	"The events of the file could not be read. The file may be damaged."
Error	ErEventBadFileWriteMsg	E
	"The events could not be written. The case file was not saved."
Label	PaneTextEventObjectRead
	"Reading event %d of %d"
- Calculation flow
Error	ErMethodEndedDuringRun	E
	"The calculation method ended before it finished the calculation. The event holds the results that arrived and is marked as not calculated."
Label	DirtyCalculationIncomplete
	"The last calculation ended early."
Error	ErMethodStepsRefused	W
	"%d steps of the method were refused: %s. The event holds the results that arrived without them."
Label	DirtyStepsRefused
	"%d steps of the method were refused"
- Vehicle kits: body geometry files, light types and export
Error	ErVehGeomFileNotFound	W
	"The vehicle geometry file %s was not found; the vehicle is drawn with its generic body."
Error	ErVehGeomFileRefused	W
	"The vehicle geometry file %s lies outside the vehicle images folder and is not read; the vehicle is drawn with its generic body."
Error	BadFile	E
	"The file could not be opened for writing."
Label	UNKNOWNLIGHT
	"Unknown light"
Label	HEADLIGHT
	"Headlight"
Label	FOGLIGHT
	"Fog light"
Label	DRIVINGLIGHT
	"Driving light"
Label	RUNNINGLIGHT
	"Running light"
Label	TAILLIGHT
	"Tail light"
Label	BRAKELIGHT
	"Brake light"
Label	BACKUPLIGHT
	"Backup light"
Label	SIGNALLIGHT
	"Signal light"
Label	EMERGENCYFLASHERLIGHT
	"Emergency flasher light"
- Application shell: option dialogs (render options, distance tool, preferences, units, grid,
- camera name, error console, about and technical support)
Label	OpSurfaceTitle
	"Render Options"
Label	OpSurfaceLights
	"Light Sources On"
Label	OpFacesOnly
	"Show Only Faces"
Numeric	OpSurfaceRenderQuality	float	UNIT_NONE	*	1	10	0	10	.1f
	"Render quality"
Numeric	OpSurfaceTextureQuality	float	UNIT_NONE	*	0.5	1	0	1	.2f
	"Texture quality"
Numeric	OpSurfaceAntiAliasing	float	UNIT_NONE	*	1	4	1	16	.0f
	"Anti-aliasing passes"
Label	DistanceToolTitle
	"Distance Tool"
Numeric	DistanceToolX	float	UNIT_LENGTH	in	-1000000	1000000	-1000000	1000000	.2f
	"X"
Numeric	DistanceToolY	float	UNIT_LENGTH	in	-1000000	1000000	-1000000	1000000	.2f
	"Y"
Numeric	DistanceToolZ	float	UNIT_LENGTH	in	-1000000	1000000	-1000000	1000000	.2f
	"Z"
Coord3	DistanceToolDistance	float	UNIT_LENGTH	in	.2f
	"Distance"
	*	*	*	*	X
	*	*	*	*	Y
	*	*	*	*	Z
Numeric	DistanceToolTotal	float	UNIT_LENGTH	in	*	*	*	*	.2f
	"Total distance"
Coord2	DistanceToolAngle	float	UNIT_ANGLE	rad	.2f
	"Angle"
	*	*	*	*	Azimuth
	*	*	*	*	Zenith
Label	DistanceToolSlashLbl
	"/"
Label	OpUserPrefTitle
	"User Preferences"
Label	OpPrefAutoSaveOption
	"Automatic backups are written at the first mode change after the interval"
Label	OpPrefAutoSaveTimeLabel
	"minutes"
Numeric	OpPrefAutoSaveEdit	float	UNIT_NONE	*	1	60	1	1440	.0f
	"Backup interval"
Label	OpPrefKeyResultsLbl
	"Key results"
Label	OpPrefKeyResultsDfltLbl
	"Use Default"
Label	OpPrefKeyResultsPrevLbl
	"Use Previous"
Label	OpPrefKeyResultsCstmLbl
	"Use Custom"
Label	EditBtn
	"Edit..."
Label	OpPrefKeyResultsCopyLbl
	"Copy to Variable Output"
Label	OpPrefVehDimBasisLbl
	"Vehicle dimension basis"
Label	OpPrefVehDimSprungLbl
	"Sprung Mass"
Label	OpPrefVehDimTotalLbl
	"Total Mass"
Numeric	OpPrefSkidMarkDelta	float	UNIT_SMALL_LENGTH	in	0	2	0	24	.2f
	"Skid mark height"
Numeric	OpPrefMonitorWidth	float	UNIT_SMALL_LENGTH	in	10	40	5	100	.1f
	"Physical monitor width"
Label	OpUnitTitle
	"Units"
Label	GridTitle
	"Grid"
Numeric	GridDimension	float	UNIT_LENGTH	in	12	1200	1	12000	.2f
	"Grid spacing"
Label	RenameCameraDialogTitle
	"Camera Name"
Label	CameraName
	"Camera name"
Error	ErBadCameraName	E
	"A camera needs a name. Please type one."
- The help window: a page of SupportFiles/Help, Back, Forward, Contents and the search in the page
Label	HelpWindowTitle
	"Help"
Label	HelpBack
	"Back"
Label	HelpForward
	"Forward"
Label	HelpContents
	"Contents"
Label	HelpFindLabel
	"Find in page:"
Label	HelpFindNext
	"Next"
Label	HelpFindPrevious
	"Previous"
Label	HelpNotFound
	"Not found"
Label	helpAboutQelTitle
	"About VELDRA"
Label	helpAboutQelVersion
	"Version "
Label	helpAboutQelDate
	"Built on %s"
Label	helpAboutQelTime
	"at %s"
Label	TechSupportDlgTitle
	"Technical Support"
Label	TechSupportInstr
	"  How to reach technical support"
Label	TechSupportPhone
	"Phone:"
Label	TechSupportFax
	"Fax:"
Label	TechSupportEmail
	"E-mail:"
Label	TechSupportPhoneNum
	"+1 555 0100"
Label	TechSupportFaxNum
	"+1 555 0101"
Label	TechSupportEmailAddy
	"support@veldra.example"
Label	TechSupportInstr2
	"  Please have this information ready when you call"
Label	TechSupportName
	"Name:"
Label	TechSupportCompany
	"Company:"
Label	TechSupportUserID
	"User ID:"
Label	TechSupportInfo
	"Software information"
Label	TechSupportQELVerLabel
	"Version:"
Label	TechSupportQELRelLabel
	"Release:"
Label	TechSupportPrint
	"Print"
Label	TechSupportClipboard
	"Copy to Clipboard"
- Application shell: reasons why events need recalculation after the view's commands
Label	DirtyEventOptionsPrefs
	"The user preferences changed"
Label	DirtyEventOptionsUnits
	"The units changed"
- Application shell: report commands and printing
Label	ExportFileWritten
	"Variables exported to %s"
Error	ErPlaybackIntervalZero	E
	"The playback interval is 0: the variable output table cannot be printed. Set an interval above 0 in the playback options."
- Application shell: outside converters and the library builder
Error	ErDrawingNotConverted	E
	"The drawing %s could not be converted into a scene. The environment was not changed."
Error	ErPhys5701	E
	"The library builder was started with wrong arguments."
Error	ErPhys5702	E
	"The library builder could not read the text source."
Error	ErPhys5703	E
	"The text source describes no object the library builder understands."
Error	ErPhys5704	E
	"A text source must describe exactly one object of its kind."
Error	ErPhys5705	E
	"The library builder could not write the library file."
- Application shell: reasons why events need recalculation after the set-up and editor commands
Label	DirtyEventSetupDriverControls
	"The driver controls changed"
Label	DirtyEventSetupDamageProfile
	"The damage profile changed"
Label	DirtyEventSetupPulse
	"The collision pulse changed"
Label	DirtyEventSetupPayload
	"The payload changed"
Label	DirtyEventSetupWheels
	"The wheels changed"
Label	DirtyEventSetupAccel
	"The accelerometers changed"
Label	DirtyEventSetupContacts
	"The contacts changed"
Label	DirtyEventSetupAirbag
	"The airbags changed"
Label	DirtyEventSetupBelts
	"The belts changed"
Label	DirtyEventCalcOptions
	"The calculation options changed"
Label	DirtyEventTorvexOptions
	"The TORVEX options changed"
Label	DirtyEventGetSurfaceInfo
	"The surface information options changed"
Label	DirtyEventShowCurvedPath
	"The curved path options changed"
Label	DirtyEventSimulationControls
	"The simulation controls changed"
Label	DirtyEnvironmentTerrain
	"The environment's terrain changed"
- Key-results box: the colour of its panel ("white", "gray", anything else a see-through grey)
Label	PlaybackVarListBgdColor
	"white"
- Playing an event
Error	ErEventPlayStartMsg	E
	"The calculation of the event could not be started or did not finish."
Error	ErOTdoNotExist	E
	"The vehicles of the event do not match the vehicles its calculation lists."
Error	ErInvalidSceneMsg	E
	"There is no event whose scene could be shown."
Error	ErContactsChanged	E
	"The contact surfaces of objects in this event have changed. The contact settings of the event are set up again."
Error	ErNoNodeRemovedOrDeletedMsg	E
	"The event could not be removed from the list of events."

- Environment editing: the environment information dialog and its pages, the overlays dialog, the terrain material dialog
Label	EnvironInfoDlgTitle
	"Environment Information Dialog"
Label	EnvironName
	"Name"
Label	EnvironDate
	"Date"
Label	EnvironTime
	"Time"
Label	EnvironInfoTerrainPage
	"Terrain"
Label	EnvironInfoSkyPage
	"Sky"
Label	EnvironInfoPhysicalDataPage
	"Physical Data"
Label	EnvironInfoLocationPage
	"Location"
Label	EnvironInfoTrafficSignalPage
	"Traffic Signals"
Label	Type
	"Type"
Label	None
	"None"
Label	TerrainMapLbl
	"Terrain Map (Geometry)"
Label	AerialPhotoLbl
	"Aerial Photo (Bitmap)"
Label	TerrainMapGoupLbl
	" Terrain Map "
Label	FileName
	"Filename"
Label	OpenButn
	"Open..."
Label	SaveAsButn
	"Save As..."
Label	RemoveButn
	"Remove"
Label	EnvironUseAsDefaultLbl
	"Use As Default"
Label	GeometryDxfOptionsLbl
	" DXF Options "
Label	GeometryRotateCheckbox
	"Flip About X-Axis"
Numeric	GeometryScaleFactor	float	UNIT_NONE	*	0.001	1000	0.000001	1000000	10.4f
	"Scale Factor"
Label	GeometryDefaultTypeLbl
	"Default Type"
Label	EnvironTypeAerialLbl
	" Aerial Photo "
Label	EdTypeHuman
	"Human"
Label	EdTypeVehicle
	"Vehicle"
Label	EdTypeRoad
	"Road"
Label	EdTypeZone
	"Zone"
Label	EdTypeCurb
	"Curb"
Label	EdTypeWater
	"Water"
Label	EdTypeOther
	"Other"
Label	FileOpenTerrain
	"Open Terrain Map"
Label	FileOpenAerialImage
	"Open Aerial Photo"
Label	FileOpenSkyImage
	"Open Sky Image"
Label	FileSaveasTerrain
	"Save Terrain As"
Error	ErNoFileSpecified	E
	"No file name was given."
Error	ErFileDoesNotExist	E
	"The file does not exist:"
Error	ErEnInfoUnsupportedFileType	E
	"This type of file cannot be used here."
Error	ErDwgNoConverter	E
	"DWG drawings cannot be read: the drawing translator's DWG converter (its DWG bridge and node) is not installed. Save the drawing as DXF and open that."
Error	ErTerrainSaveFailed	E
	"The terrain could not be written to the file:"
Label	EnSkyGroupLbl
	" Sky "
Numeric	EnLightIntensity	float	UNIT_NONE	*	0	1	0	10	10.2f
	"Ambient Light Intensity"
Label	EnSkyColorButn
	"Color ..."
Label	EnSkyUseImage
	"Use Image"
Label	EnSkyImageFileLbl
	"Sky Image Filename"
Label	EnSkyDomeGroupLbl
	" Sky Dome "
Label	EnSkyUseSkyDome
	"Use Sky Dome"
Numeric	EnSkyDomeRotation	float	UNIT_ANGLE	rad	-6.2831853	6.2831853	-6.2831853	6.2831853	10.1f
	"Sky Dome Rotation"
Label	EnFogGroupLbl
	" Fog "
Label	EnFog
	"Fog Type"
Label	EnFogNone
	"None"
Label	EnFogHaze
	"Haze"
Label	EnFogFog
	"Fog"
Label	EnFogSmoke
	"Smoke"
Numeric	EnvironVisibility	float	UNIT_LENGTH	in	120	1200000	1	12000000	10.1f
	"Visibility"
Label	EnSkyColorTitle
	"Sky Color"
Numeric	EnvironXAxisAngle	float	UNIT_ANGLE	rad	-3.1415927	3.1415927	-6.2831853	6.2831853	10.2f
	"Angle of X-Axis"
Numeric	EnvironWindSpeed	float	UNIT_VELOCITY	in/sec	0	1760	0	5280	10.2f
	"Wind Speed"
Numeric	EnvironWindAngle	float	UNIT_ANGLE	rad	-6.2831853	6.2831853	-6.2831853	6.2831853	10.2f
	"Wind Dir From X Axis"
Numeric	EnvironPress	float	UNIT_PRESSURE	psi	12	16	1	30	10.4f
	"Barometric Pressure"
Numeric	EnvironTemp	float	UNIT_TEMPERATURE	Farenheit	-40	130	-100	200	10.1f
	"Temperature"
Numeric	EnvironGravity	float	UNIT_LINEAR_ACCELERATION	in/sec2	380	390	1	1000	10.2f
	"Gravity Constant"
Label	CurrentLocationLabel
	"Current Location"
Label	EnvironLatitude
	"Latitude (dd.mm.ss)"
Label	EnvironLongitude
	"Longitude (dd.mm.ss)"
Numeric	EnvironGMT	float	UNIT_NONE	*	-12	14	-24	24	10.1f
	"GMT +/- (24-hr)"
Error	ErEnLocBadLat	E
	"The latitude cannot be read. Write degrees, minutes and seconds separated by points, optionally followed by N or S (40.26.30N)."
Error	ErEnLocBadLong	E
	"The longitude cannot be read. Write degrees, minutes and seconds separated by points, optionally followed by E or W (83.0.0W)."
Label	OverlaysDlgTitle
	"Overlays"
Label	OverlaysActiveList
	"Active Overlay List"
Label	OverlaysScannedImage
	"Scanned Image Overlay"
Label	EnvMaterialDlgTitle
	"Environment Material Properties:"
Label	EnvMaterialName
	"Material Name : "
Numeric	EnvMaterialConst	float	UNIT_FORCE	lb	0	10000	0	100000	10.1f
	"Constant"
Numeric	EnvMaterialStiff1	float	UNIT_LINEAR_STIFFNESS	lb/in	0	1000000	0	100000000	10.1f
	"Linear Stiffness"
Numeric	EnvMaterialStiff2	float	UNIT_NONE	*	-1000000	1000000	-100000000	100000000	10.1f
	"Quadratic Stiffness (lb / in^2)"
Numeric	EnvMaterialStiff3	float	UNIT_NONE	*	-1000000	1000000	-100000000	100000000	10.1f
	"Cubic Stiffness (lb / in^3)"
Numeric	EnvMaterialDamp	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	10000	0	1000000	10.2f
	"Damping Constant"
Numeric	EnvMaterialFriction	float	UNIT_FRICTION	*	0	1.2	0	5	10.3f
	"Friction Constant"
Numeric	EnvMaterialUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	1	10000000	0	100000000	10.1f
	"Unloading Slope"
Numeric	EnvMaterialBekkerN	float	UNIT_NONE	*	0	2	0	10	10.3f
	"Bekker Soil Exponent, N"
Numeric	EnvMaterialKphi	float	UNIT_NONE	*	0	100000	0	10000000	10.2f
	"Frictional Soil Mod, Kphi (lb/in^N+1)"
Numeric	EnvMaterialKc	float	UNIT_NONE	*	0	100000	0	10000000	10.2f
	"Cohesive Soil Mod, Kc (lb/in^N+2)"
Numeric	EnvMaterialMoisture	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Moisture Content (%/100)"
Numeric	EnvMaterialClay	float	UNIT_SMALL_LENGTH	in	0	1	0	10	10.3f
	"Micro-Texture"
Calc	ComMaterialForceMax	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Maximum Force"
Calc	ComMaterialDeflMax	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.3f
	"Maximum Deflection"
Label	EnvMaterialGraphTitle
	"Force - Deflection"
Label	EnvMaterialXTitle
	"Deflection"
Label	EnvMaterialYTitle
	"Force"
Label	EnvMaterialPrint
	"Print ..."
Label	EnvMaterialApply
	"Apply"
Label	EnvMaterialNew
	"New"
Label	EnvMaterialOpenTitle
	"Open Environment Materials"
Label	EnvMaterialSaveTitle
	"Save As Environment Materials"
Error	ErMatBadFmax	E
	"The loading curve does not reach the maximum force: its constant is above it, or the curve does not cross it below a deflection of 500."
Error	ErMatBadUnloadSlope	E
	"The unloading slope is too small: the unloading line would end at a negative deflection."
Error	ErMatFileWriteFailed	E
	"The material file could not be written:"
- Waiting for a calculation method that shows no progress
Label	QuEndStuckMethodTitle
	"Calculation method not answering"
Error	QuEndStuckMethod	Q
	"The calculation method %s has shown no sign of progress for %d s.\n\nEnd the method? The event is then not calculated."
Label	BtEndStuckMethod
	"End the method"
Label	BtWaitForMethod
	"Wait"
- Event management: the event information dialog, replacing objects of an event, simulation
- controls, copying an event and the event objects window (labels longer than 31 characters are
- kept as their first 30, which is what lookups compare)
Label	UntitledEvent
	"Untitled Event"
Label	EventUnknownObject
	"Object %d (not in the case)"
Error	ErNoCalcMethod	E
	"No calculation method program was found: %s"
Error	ErNoCalcSelected	E
	"No calculation method is selected. Choose one in the Calculation Method list."
Error	ErIllegalCalcName	E
	"An event of this name exists already. Give the event another name."
Error	ErEventTooManyHumans	E
	"An event holds at most 20 humans."
Error	ErEventTooManyVehicles	E
	"An event holds at most 20 vehicles."
Error	ErEventTooManyObjects	E
	"An event holds at most 40 humans and vehicles."
Error	ErEventNoObjects	E
	"The case holds no human and no vehicle to make an event of. Add a vehicle or a human first."
Error	ErEIDlgSwitchHumanLocation	E
	"|@HUM2NAME@| cannot replace |@HUM1NAME@|: |@HUM1NAME@| sits at location |@ELLNAME@|, |@HUM2NAME@| elsewhere."
Error	ErEIDlgSwitchHumanEllipsoid	E
	"|@HUM2NAME@| cannot replace |@HUM1NAME@|: a body segment of |@HUM1NAME@| has |@ELLNAME@| contact ellipsoids, the same segment of |@HUM2NAME@| another number."
Error	ErEIDlgSwitchObjectTypeOVRH	E
	"A human and a vehicle cannot replace each other (|@HUM1NAME@| and |@VEH1NAME@|)."
Error	ErEIDlgSwitchVehNumAxles	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: |@VEH1NAME@| has |@VEH1NUMAXLES@| axles, |@VEH2NAME@| has |@VEH2NUMAXLES@|."
Error	ErEIDlgSwitchVehDrvAxle	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: the drive axle of |@VEH1NAME@| is |@VEH1DRVAXLE@|, that of |@VEH2NAME@| is |@VEH2DRVAXLE@|."
Error	ErEIDlgSwitchVehEngineRO	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: |@VEH1NAME@| has no engine, |@VEH2NAME@| has one."
Error	ErEIDlgSwitchVehEngineOR	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: |@VEH1NAME@| has an engine, |@VEH2NAME@| has none."
Error	ErEIDlgSwitchVehDriverRO	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: |@VEH1NAME@| has no driver, |@VEH2NAME@| has one."
Error	ErEIDlgSwitchVehDriverOR	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: |@VEH1NAME@| has a driver, |@VEH2NAME@| has none."
Error	ErEIDlgSwitchVehFrontConnection	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: the front connection of |@VEH1NAME@| is |@VEH1FRONTCONN@|, that of |@VEH2NAME@| is |@VEH2FRONTCONN@|."
Error	ErEIDlgSwitchVehRearConnection	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: the rear connection of |@VEH1NAME@| is |@VEH1REARCONN@|, that of |@VEH2NAME@| is |@VEH2REARCONN@|."
Error	ErEIDlgSwitchVehBeltRestraints	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: the |@VEH1BELTSECTION@| belt of the |@VEH1BELTLOC@| seat is used in one vehicle and not in the other."
Error	ErEIDlgSwitchVehAirbagRestrain	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: the |@VEH1AIRBAGLOC@| airbag is used in one vehicle and not in the other."
Error	ErEIDlgSwitchVehContactSurfaces	E
	"|@VEH2NAME@| cannot replace |@VEH1NAME@|: they have different numbers of contact surfaces."
Label	DirtyEventInfo
	"The objects of the event were replaced"
Label	OpSimTitle
	"Simulation Controls"
Label	CopyEventTitle
	"Copy Event"
Label	CopyEventString
	"Copy of "
Error	ErSameEventName	E
	"An event of this name exists already. Give the copy another name."
- Result windows: the case's list of result windows, its section of the case file, the playback
- variable lists and the new-result-window dialog
Label	UntitledPlayback
	"Untitled Playback"
Label	PaneTextPlaybackObjectRead
	"Reading result window %d of %d..."
Error	ErPlaybackBadFileReadMsg	E
	"The result windows of this case could not be read. The file may be damaged."
Error	ErPlaybackBadFileWriteMsg	E
	"The result windows could not be written to the case file."
Error	ErFileSeekPosition	E
	"A record of the case file lies outside the file. The file may be damaged."
Error	ErPlayPrevNode	E
	"This result window has no camera targets."
Error	ErEventinReportCannotDelete	E
	"This event is shown in a result window. Close its result windows before you delete the event."
Label	PlaybackObjectListChanged
	"The playback camera has been reset because the object list has changed."
Label	PlaybackVarListObjectNameLength
	"5"
Label	ReportWindowInfoTitle
	"Report Window"
Label	ReportEventWindowsList
	"Active Events"
Label	PlaybackEventStatusLabel
	"Status"
Label	ReportEventNameLabel
	"Name"
Label	ReportEventReportType
	"Report Type"
Label	PlaybackEventStatusRun
	"Calculated"
Label	PlaybackEventStatusNotRun
	"Not calculated"
Error	ErBlankOrDuplicateName	E
	"A result window of this report type and name is open already. Please give another name."
- Scenes checked before the scene library reads them: faults named with the file they are in
Error	ErSceneFileRefused	E
	"The scene in the file %s cannot be used: %s. The file may be damaged."
Error	ErSceneFileUnreadable	E
	"The scene in the file %s could not be read. The file may be damaged."
Error	ErSceneFileNotRegular	E
	"The scene names the file %s, which is not an ordinary file (a folder, a pipe or a device). It was left out of the scene."
Error	WrSceneDraggersLeftOut	W
	"The scene in the file %s held draggers (%s), handles for editing that a scene read from a file does not keep: they were left out."
Error	ErPictureRefused	W
	"The picture %s could not be read: the file is damaged or of a format the program does not read. It is not shown."
Label	SceneReadProgressTitle
	"Reading the environment scene"
- Variable output: the output-variable selection, the variable export, the variable output window, its value editor and graph
Numeric	ExportOutputInterval	float	UNIT_TIME	sec	0.001	10	0.0001	1000	.4f
	"Output interval"
Label	ExportSeparatorCharacter
	"	"
Label	ExportVariablesTitle
	"Export Variables"
Label	EventSelectionList
	"Events"
Label	ExportFormats
	"Export formats"
Label	ExportNewBtn
	"New..."
Label	ExportCoordSysLbl
	"Sign convention"
Label	ExportCoordSysSaeLbl
	"SAE"
Label	ExportCoordSysTradLbl
	"Traditional"
Label	ExportExportBtn
	"Export..."
Label	ExportFormatSaveAsTitle
	"Variable Export Format File Save As Dialog"
Label	ExportOutputSaveAsTitle
	"Variable Export File Save As Dialog"
Error	QuSaveExportFormat	Q
	"Do you want to save this export format under a name of its own?\n\nNo keeps it for this export only."
Error	ErUntitledFilename	Q
	"The name untitled is meant for formats kept for one export only. Do you want to use it anyway?"
Error	ErExportVarsNotWritten	W
	"Some variables of the format are not recorded for every vehicle and were not written for the event "
Error	ErVarOutFileNotWritten	E
	"The file %s could not be written (%s). Nothing was changed."
Label	SelectVarOutDataTitle
	"Select Output Variables - "
Label	VarSelObjectName
	"Object name"
Label	VarSelOutputGroups
	"Output groups"
Label	VarSelVariables
	"Variables"
Label	VarSelClearSelection
	"Clear Selection"
Label	VarSelClearAll
	"Clear All Selections"
Label	VarSelMultiple
	"Multiple"
Error	ErInvalidGroup	E
	"Please choose an output group and a variable first."
Label	ConfirmVarTitle
	"Clear All Selections"
Label	ConfirmRemovalText
	"Every variable chosen for this object will be removed from the list."
Label	VarSelContactOwnSurface
	"Contact surface"
Label	VarSelContactSegment
	"Segment"
Label	VarSelContactEllipsoid
	"Ellipsoid"
Label	VarSelectBtn
	"Select..."
Label	GraphBtn
	"Graph..."
Label	VarOutPrintBtn
	"Print..."
Label	CaVarEditTitle
	"Edit Output Values"
Label	VarOutGraphTitle
	"Variable Output Graph - "
Error	GraphTooManySets	W
	"Only the first %d variables can be drawn in one graph."
Error	GraphTooManyUnits	W
	"Only variables of one unit can be drawn in one graph: the first %d are drawn."
Error	ErPlNoEditableVOItems	E
	"None of the variables in this window can be edited."
Error	ErVarOutCellNotANumber	E
	"Row %d, column %d : '%s' is not a number.\n\nPlease type a number written with a decimal point, or leave the cell empty for 0."

- Traffic signals and the background image tool: the environment's signals page, the signal editor and its light panel, the event signal set-up, the image tool
Label	EnvSigSeqPageNameListLbl
	"Signals"
Label	EnvSignalLayout
	"Layout"
Label	EnvSigSeqPageChkIsActiveLbl
	"Is Active"
Label	EventLightInUseLbl
	" In-use Data "
Label	EnvSigSeqPageTimingLbl
	"Signal Timing"
Label	EnvSigSeqPageFollowLbl
	"Follow"
Label	EnvSigSeqPageRepeatingLbl
	"Repeating"
Numeric	EnvSigSeqPageTimeStart	float	UNIT_TIME	sec	0	600	0	3600	10.2f
	"Start Time"
Numeric	EnvSigSeqPageTimeOverlap	float	UNIT_TIME	sec	0	60	-600	600	10.2f
	"Overlap"
Label	EnvSignalTypeFlashing
	"Flashing"
Label	EnvSignalTypeSequence
	"Sequence"
Label	EnvSignalLayout1Light
	"1 Light"
Label	EnvSignalLayout2Light
	"2 Lights"
Label	EnvSignalLayout3x1Light
	"3 x 1 Lights"
Label	EnvSignalLayout4x1Light
	"4 x 1 Lights"
Label	EnvSignalLayout5x1Light
	"5 x 1 Lights"
Label	EnvSignalLayout2x2Light
	"2 x 2 Lights"
Label	EnvSignalLayout2x3Light
	"2 x 3 Lights"
Label	EnvSignalLayout2x4Light
	"2 x 4 Lights"
Label	EnvSignalLayout1p2x1Light
	"1 + 2 x 1 Lights"
Label	EnvSignalLayout2x1p1Light
	"2 x 1 + 1 Lights"
Label	EnvSignalLayout1p2x2Light
	"1 + 2 x 2 Lights"
Label	EnvSignalLayout2x2p1Light
	"2 x 2 + 1 Lights"
Error	ErTrafficSignalSequenceLength	W
	"The traffic signals of this environment have different sequence lengths."
Label	EnvSignalTitle
	"Traffic Signal Editor"
Coord3	EnvSignalCoord	float	UNIT_LENGTH	in	10.2f
	"Position"
	-100000	100000	-1000000	1000000	X
	-100000	100000	-1000000	1000000	Y
	-2000	2000	-100000	100000	Z
Coord2	EnvSignalAngle	float	UNIT_ANGLE	rad	10.2f
	"Aim"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Azimuth
	-1.5707963	1.5707963	-3.1415927	3.1415927	Zenith
Numeric	EnvSignalSeqTime	float	UNIT_TIME	sec	*	*	*	*	10.2f
	"Sequence Length"
Label	EnvSignalName
	"Name"
Label	EnvSignalType
	"Type"
Label	EnvSignalOrientation
	"Orientation"
Label	ApplyButn
	"Apply"
Label	EnvSignalTest
	"Test"
Label	EnvSignalTestNext
	"Next"
Label	EnvSignalOrientVert
	"Vertical"
Label	EnvSignalOrientVert180
	"Vertical, turned 180"
Label	EnvSignalOrientHorzMinus90
	"Horizontal, -90"
Label	EnvSignalOrientHorzPlus90
	"Horizontal, +90"
Error	ErDuplicateSignalName	E
	"Every traffic signal needs a name of its own. Please type a name that no other signal of the environment has."
Error	ErSignalGone	E
	"This traffic signal is no longer in the environment. Nothing was written."
Label	EnvSigLightPropsTitle
	"Signal Light Properties"
Label	EnvSigLightPropsLightLbl
	"Light"
Label	EnvSigLightPropsLight1
	"Primary"
Label	EnvSigLightPropsLight2
	"Secondary"
Label	EnvSigLightPropsActive
	"Active"
Label	EnvSigLightPropsShape
	"Shape"
Label	Color
	"Color"
Label	EnvSigLightPropsFlasherLbl
	" Flasher "
Label	EnvSigLightPropsFlashChkBoxLbl
	"Flashing"
Label	EnvSigLightPropsShroud
	"Shroud"
Label	EnvSigLightPropsLouvers
	"Louvers"
Numeric	EnvSigLightPropsTimeStart	float	UNIT_TIME	sec	0	300	0	3600	10.2f
	"Start"
Numeric	EnvSigLightPropsTimeDuration	float	UNIT_TIME	sec	0	300	0	1000000	10.2f
	"Duration"
Numeric	EnvSigLightPropsTimeCycle	float	UNIT_TIME	sec	0.1	10	0.01	100	10.2f
	"Flash Cycle"
Label	EventTrafficSignalSetupTitle
	"Event Traffic Signal Set-up"
Label	EventTrafficSignalName
	"First Signal"
Numeric	EventTrafficSignalStartAt	float	UNIT_TIME	sec	0	60	0	60	10.2f
	"Event starts at"
Label	ImageToolTitle
	"Image Tool"
Label	ImageToolTabScale
	"Scale"
Label	ImageToolTabRotate
	"Rotate"
Label	ImageToolTabOrigin
	"Origin"
Label	ScalePage
	"Scale"
Label	RotatePage
	"Rotate"
Label	OriginPage
	"Origin"
Label	ImageToolReset
	"Reset"
Numeric	ImgScaleDistance	float	UNIT_LENGTH	in	1	100000	0.01	10000000	10.2f
	"Distance between the markers"
Numeric	ImgScalePixels	float	UNIT_NONE	*	1	10000	0	100000	10.0f
	"Pixels"
Numeric	ImgRotateRotation	float	UNIT_ANGLE	rad	-3.1415927	3.1415927	-6.2831853	6.2831853	10.2f
	"Rotation"
Coord2	ImgOriginMove	float	UNIT_LENGTH	in	10.2f
	"Origin"
	-100000	100000	-10000000	10000000	X
	-100000	100000	-10000000	10000000	Y
Error	ErImageScaleNoFactor	E
	"The picture cannot be scaled: the two markers lie on one point, the picture has no width, or the distance typed is not above zero. Move the markers apart and type the distance between them."
Error	ErCanNotCreateModlessDialogMsg	E
	"The window could not be created."
- Calculation-method options: one dialog per method, the TORVEX collision-mesh options, the vehicle
- mesh and the surface information options (labels longer than 31 characters are kept as their
- first 30, which is what lookups compare)
Label	TALVECOptionsTitle
	"TALVEC Calculation Options"
Label	TALVECCollParameters
	"Collision Parameters"
Numeric	TALVECOptionsDelpsi	float	UNIT_ANGLE	rad	0.0017453	0.17453	0.00017453	0.5236	10.4f
	"Vector spacing"
Numeric	TALVECOptionsDelrho	float	UNIT_SMALL_LENGTH	in	0.01	2	0.001	10	10.3f
	"Vector adjustment increment"
Numeric	TALVECOptionsLamda	float	UNIT_LINEAR_STIFFNESS	lb/in	1	100	0.01	1000	10.2f
	"Vector force tolerance"
Numeric	TALVECOptionsContactMu	float	UNIT_FRICTION	*	0	1	0	2	10.3f
	"Inter-vehicle friction"
Numeric	TALVECOptionsContactVel	float	UNIT_VELOCITY	in/sec	0.1	50	0	500	10.2f
	"Minimum velocity for friction"
Numeric	TALVECOptionsRestitutn0	float	UNIT_NONE	*	0	1	0	1	10.5f
	"Restitution constant"
Numeric	TALVECOptionsRestitutn1	float	UNIT_PER_SMALL_LENGTH	1/in	0	0.01	-1	1	10.7f
	"Restitution linear coefficient"
Numeric	TALVECOptionsRestitutn2	float	UNIT_PER_SMALL_AREA	1/in2	0	0.0001	-1	1	10.4E
	"Restitution quadratic coefficient"
Numeric	CollAccelThreshold	float	UNIT_ACCELERATION	in/sec2	0	3864	0	38640	10.3f
	"Threshold"
Label	SteerDOF
	"Steer DOF"
Label	SteerDOFOff
	"Off"
Label	SteerDOFNormal
	"Normal"
Label	SteerDOFAppend
	"Append"
Label	CalcOptInterVehConnectLabel
	"Inter-Vehicle Connection"
Label	CalcOptInterVehConnectManualLa
	"Manual (User-Adjusted)"
Label	CalcOptInterVehConnectAdjustTo
	"Adjust Tow Vehicle"
Label	CalcOptInterVehConnectAdjustTr
	"Adjust Trailer"
Label	CalcOptInterVehConnectAdjustBo
	"Adjust Both Equally"
Label	CalcOptConnectionModelLbl
	"Connection Model"
Label	CalcOptConnectionUseBothVehLbl
	"Use Both Vehicles"
Label	CalcOptConnectionUseHeavyVehLbl
	"Use Heavier Vehicle"
Label	CalcOptConnectionUseTowVehLbl
	"Use Tow Veh Properties"
Label	HydroplaneModel
	"Hydroplane Model"
Label	HydroplaneOff
	"Off"
Label	HydroplaneModel1
	"NASA"
Label	HydroplaneModel2
	"NASA-TTI"
Label	HydroplaneModel3
	"Gallaway"
Label	HydroplaneModel4
	"Blythe-Day"
Label	CalcOptAccHistBasisLbl
	"Accident History Basis"
Label	CalcOptAccHistBasisForce
	"Impact Force"
Label	CalcOptAccHistBasisAccel
	"Acceleration"
Label	Talvec4OptDamDataFormatLbl
	"Damage Data Format"
Label	Talvec4OptDamDataTradLbl
	"Traditional"
Label	Talvec4OptDamDataCollDataLbl
	"Collision Data"
Label	DamageDataFreeSpaceLbl
	"Include Free Space"
Label	SOLPAROptionsTitle
	"SOLPAR Calculation Options"
Label	SOLPARIntegrationHeading
	"Numerical Integration Method"
Label	SOLPARStartLabel
	"Start"
Label	SOLPAREuler
	"Euler"
Label	SOLPARModRungeKutta
	"Modified Runge-Kutta"
Label	SOLPARRungeKutta
	"Runge-Kutta"
Label	SOLPARPredCorrLabel
	"Predictor-Corrector"
Label	SOLPARAdamsMoulton
	"Adams-Moulton"
Label	SOLPARMilneHamming
	"Milne-Hamming"
Numeric	SOLPAROptionsMinAccel	float	UNIT_ACCELERATION	in/sec2	0	1	0	100	10.7f
	"Minimum acceleration"
Numeric	SOLPAROptionsPrntCritrn	float	UNIT_TIME	sec	0	1	0	10	10.4f
	"Minimum time criterion"
Label	GABasisTitle
	"BRUNIK Calculation Options"
Label	BRUNIKPathModelLabel
	"Path Model"
Label	BRUNIKLinearInterp
	"Linear Interpolation"
Label	BRUNIKSplineInterp
	"3-D Spline Interpolation"
Label	DOWRINOptionsTitle
	"DOWRIN Calculation Options"
Label	DOWRINTireModelLabel
	"Tire Model Method"
Label	DOWRINTireNormal
	"Normal"
Label	DOWRINTireRadialSpring
	"Radial Spring"
Label	DOWRINTireSidewall
	"Sidewall Impact"
Label	DOWRINBodyContact
	"Vehicle Body vs Environment Contact"
Label	FAXELTOptionsTitle
	"FAXELT Calculation Options"
Label	FAXELTTireModelLabel
	"Tire Model Method"
Label	FAXELTLinear
	"Linear"
Label	FAXELTSemiEmpirical
	"Semi-Empirical"
Label	FAXELTTableLookUp
	"Table Look-Up"
Label	GRIMELOptionsTitle
	"GRIMEL Calculation Options"
Label	GRIMELDownloadFileLabel
	"Download File"
Label	GRIMELDownloadDataLabel
	"Download Data"
Label	Browse
	"Browse..."
Label	GRIMELComponentsLabel
	"Components"
Label	GRIMELAllLabel
	"All"
Label	GRIMELSelectedLabel
	"Selected"
Label	GRIMELGenInfoLabel
	"General Information/Limitations"
Label	GRIMELDataSummaryLabel
	"Data Summary"
Label	GRIMELNearDeployLabel
	"Near-Deployment"
Label	GRIMELDeployLabel
	"Deployment"
Label	GRIMELCollPulseLabel
	"Collision Pulse"
Label	GRIMELHexDataLabel
	"Hex Data"
Error	ErFilenameTooLong	E
	"The file name has %d characters; a file name must have fewer than %d."
Error	ErFileName	E
	"A file name may not hold any of the characters * ? | < > or a double quote."
Label	VUSKOptionsTitle
	"VUSK Calculation Options"
Label	ExtFileCheckbox
	"Use External File"
Label	PulseFileCheckbox
	"Use Pulse File"
Label	PulseFileName
	"Filename"
Label	PulseTypeRadio
	"Pulse Type"
- Collision pulses, accelerometers and advanced mesh options: the pulse editor's kinds, columns,
- graph and questions, pulse files, the factors and options, the accelerometers and the mesh regions
Label	PulseTypePos
	"Position"
Label	PulseTypeVel
	"Velocity"
Label	PulseTypeAcc
	"Acceleration"
Label	BeltContactsRadio
	"Belt Contacts"
Label	BeltContactsAll
	"All Slide"
Label	BeltContactsSome
	"Some Slide"
Label	BeltContactsNone
	"None Slide"
Label	QOJOptionsTitle
	"QOJ Calculation Options"
Label	QojHeatIncLabel
	"Heat Increment"
Label	QojUseLabel
	"Use"
Label	QojHeatStepIncLabel
	"Step Increment"
Label	QojLinearIncLabel
	"Linear Transition"
Numeric	QojLinearTransitionTstart	float	UNIT_TEMPERATURE	Farenheit	0	500	-100	2000	10.1f
	"T start"
Label	QojChamberDataLabel
	"Chamber Data"
Label	QojNewChamberDataLabel
	"New Data (2006)"
Label	QojOldChamberDataLabel
	"Old Data (1990)"
Label	RAVLINOptionsTitle
	"RAVLIN Calculation Options"
Label	CalcOptionsTireModelMethod
	"Tire Model Method"
Label	SemiEmpiricalFormula
	"Semi - Empirical, Vers 1"
Label	SemiEmpiricalFormulaV2
	"Semi - Empirical, Vers 2"
Label	MagicFormula
	"Magic Formula"
Label	CalcOptSolidAxleInertiaLbl
	"Solid Axle Inertia"
Label	CalcOptSolidAxleOnly
	"Use Axle Only"
Label	CalcOptSolidAxleAndWheels
	"Use Axle + Wheels"
Label	MORDEXOptionsTitle
	"MORDEX Calculation Options"
Label	MORDEXProgOptionsLabel
	"Program Options"
Label	MORDEXComVelChkIsUsed
	"Common Velocity check"
Label	MORDEXModDepAngIsUsed
	"Modify Departure Angle"
Label	MORDEXAutoSetRotLatSkidIsUsed
	"Auto - Set Rot/Lat Skidding"
Label	MORDEXAngMomentumIsUsed
	"Include Angular Momentum Solution"
Label	MORDEXSepVelBasis
	"Separation Velocity Basis"
Label	MORDEXSepVelNormal
	"Normal"
Label	MORDEXSepVelTrajSim
	"Trajectory Simulation"
Label	MORDEXSepVelSustained
	"Sustained Contact"
Label	MORDEXSepVelSideslip
	"Iterate on Sideslip"
Label	MORDEXConsistencyCheckLabel
	"Consistency Checks"
Label	MORDEXSimTestLabel
	"Simulation Convergence Criteria"
Numeric	MORDEXPdofRangeTest	float	UNIT_ANGLE	rad	0	0.5236	0	3.1415927	10.4f
	"PDOF range, +/-"
Numeric	MORDEXDeltavRangeTest	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Delta-V range, +/- (%/100)"
Numeric	MORDEXKeRangeTest	float	UNIT_NONE	*	0	1	0	10	10.3f
	"K.E. range, +/- (%/100)"
Numeric	MORDEXNewton3rdLawTest	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Newton's 3rd law range, +/- (%/100)"
Numeric	MORDEXNumRuns	float	UNIT_NONE	*	1	20	1	100	10.0f
	"Number of runs"
Numeric	MORDEXRestXY	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Rest error, X-Y (%/100)"
Numeric	MORDEXRestHeading	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Rest error, heading (%/100)"
Numeric	MORDEXEORXY	float	UNIT_NONE	*	0	1	0	10	10.3f
	"EOR error, X-Y (%/100)"
Numeric	MORDEXEORHeading	float	UNIT_NONE	*	0	1	0	10	10.3f
	"EOR error, heading (%/100)"
Numeric	MORDEXPOCXY	float	UNIT_NONE	*	0	1	0	10	10.3f
	"POC error, X-Y (%/100)"
Label	MORDEXDefaultButton
	"Apply Defaults"
Label	TORVEXOptionsTitle
	"TORVEX Options"
Label	UseTorvex
	"Use TORVEX"
Label	TorvexIncludeEnvironmentCheckB
	"Include Environment"
Label	TorvexForceXYLabel
	"Force To x-y Plane"
Label	TorvexVersionNoLbl
	"TORVEX Version No"
Label	TorvexVersion3Lbl
	"Version 3"
Label	TorvexVersion4Lbl
	"Version 4"
Label	TorvexSearchLabel
	"Search"
Label	TorvexOptionLabel
	"Option"
Label	TorvexAutomaticLabel
	"Automatic"
Label	TorvexBoxSizeLabel
	"Set Box Size"
Numeric	TorvexBoxSize	float	UNIT_LENGTH	in	1	200	0.1	2000	10.2f
	"Box size"
Label	TorvexSmoothingLabel
	"Smoothing"
Label	TorvexSmoothingV1Label
	"Version 1"
Label	TorvexSmoothingV2Label
	"Version 2"
Label	TorvexTimestepsLabel
	"Timesteps"
Label	TorvexSetTimeCheckBox
	"Use TORVEX Time Intervals"
Label	DirtyEventSetupMesh
	"The vehicle mesh changed"
Label	TessellationOptionsTitle
	"Vehicle Mesh"
Label	TessellationOptionsGroup
	"Tessellation Options"
Label	Tessellate
	"Tessellate"
Label	MeshAdvancedButton
	"Advanced..."
Label	MeshGroupLabel
	"Mesh Groups"
Label	MeshGroupDamage
	"Include in Damage"
Label	MeshGroupAll
	"All Groups"
Label	MeshGroupOnlyThese
	"Only These Groups:"
Label	InterVehicleFriction
	"Inter-Vehicle Options"
Label	VSLabel
	"vs."
Label	GetSurfaceInfoDlgTitle
	"Get Surface Information Options"
Label	GetSurfaceInfoGroupTitle
	"Search Terrain Database"
Label	GetSurfaceMethodLabel
	"Method"
Label	GetSurfaceInfoDirLabel
	"Direction"
Numeric	GetSurfaceZValue	float	UNIT_NONE	*	0	1	-1	1	10.3f
	"Greater than"
- Report windows and diagrams: damage profile, momentum diagram, trajectory windows, key results
Error	ErBadCDCString	E
	"The collision deformation code of the damage profile does not name a side (F, B, L or R) in its third character. The crush profile is not drawn."
Error	ErWindowDeletion	E
	"A trajectory window cannot be closed while the Video Creator is open. Close the Video Creator first."
Label	KeyResultsColumnTwoWidth
	"65"
Label	KeyResultsTitle
	"Key Results"
Label	KeyResultsVariableHeading
	"Variable"
Label	KeyResultsResultHeading
	"Result"
Label	MomentumNextBtn
	"Next"
Label	MomentumPreviousBtn
	"Previous"
- Driver controls: the sheet, brake, steer and throttle tables, gears, lights, wheel data, tire-terrain
Label	SteerPage
	"Steer"
Label	BrakePage
	"Brake"
Label	ThrottlePage
	"Throttle"
Label	GearPage
	"Gear"
Label	PathFollowerPage
	"Path Follower"
Label	WheelDataPage
	"Wheel Data"
Label	LightPage
	"Lights"
Label	ColumnOne
	"Fill Row"
Label	InsertDuplicateRow
	"Insert Duplicate Row"
Label	vsTimeHeading
	"vs Time"
Label	BrakePedalForceLabel
	"Pedal Force"
Label	BrakeWheelForceLabel
	"Wheel Force"
Label	BrakeFrictionLabel
	"Wheel Friction"
Label	SteeringWheelLabel
	"Steering Wheel"
Label	SteeringAxleLabel
	"At the Wheels"
Label	SteeringWheelTableTitle
	"Steering Wheel Angle vs Time"
Label	SteeringAxleTableTitle
	"Steer Angle at the Wheels vs Time"
Label	EventSteerTableAckermannLbl
	"Ackermann Steering"
Label	ThrottleWOTLabel
	"Percent WOT"
Label	ThrottleTractiveLabel
	"Tractive Force"
Label	ThrottleFrictionLabel
	"Tractive Friction"
Label	ThrottleWOTTableLabel
	"Throttle (Percent WOT) vs Time"
Label	ThrottleTractiveTableLabel
	"Tractive Force vs Time"
Label	ThrottleFrictionTableLabel
	"Tractive Friction vs Time"
Label	EventThrottleTableClutch
	"Use Clutch/Torque Converter"
Label	TransmissionLabel
	"Transmission"
Label	DifferentialLabel
	"Differential"
Label	NumberZero
	"0"
Label	NumberOne
	"1"
Label	NumberTwo
	"2"
Label	NumberThree
	"3"
Label	NumberFour
	"4"
Label	NumberFive
	"5"
Label	NumberSix
	"6"
Label	NumberSeven
	"7"
Label	NumberEight
	"8"
Label	NumberNine
	"9"
Label	NumberTen
	"10"
Label	ShiftNineth
	"Ninth"
Label	PreImpLabel
	"Pre Impact"
Label	PostImpLabel
	"Post Impact"
Label	GearTableLabel
	"Table"
Label	GearShiftCountLabel
	"No of Shifts"
Label	GearTimeHeading
	"Time"
Label	GearSelectionHeading
	"Gear Selection"
Label	WheelDataSkidding
	"Rot / Lat Skidding"
Label	VehLightNameListLbl
	"Light Name List"
Label	VehLightIsActiveLbl
	"Is Active"
Label	VehLightInUseGroup
	"In-Use Data"
Label	VehLightActivationLbl
	"Activation"
Label	VehLightActivationDriver
	"Use Driver Controls"
Label	VehLightActivationTable
	"User-Entered:"
Label	FogLight
	"Fog Light"
Label	DrivingLight
	"Driving Light"
Label	RunningLight
	"Running Light"
Label	EmergencyFlasherLight
	"Emergency Flasher"
Label	UnknownLight
	"Unknown Light"
Label	EventTireTerrainAxleNum
	"Axle No"
Label	EventTireTerrainApplyToAllTires
	"Apply To All Tires"
Label	EventTireTerrainSide
	"Side"
Label	EventTireTerrainLocn
	"Location"
Label	EventTireTerrainModel
	"Tire-Terrain Model"
Label	EventTireTerrainInnerSidewallC
	"2 Sides"
Label	EventTireTerrainSidewallNumSpr
	"Number of Sidewall Springs"
Label	EventTireTerrainSpringNo
	"Sidewall Spring No"
Label	TireTerrainPage
	"Tire-Terrain"
Label	WheelsSheetTitle
	"Wheels"
Error	ErDuplicateRows	E
	"Rows %d and %d of the table have the same value in the first column (a time, a deflection, a load). Please give every row its own."
Error	ErGearTimesDiff	E
	"Two differential shifts have the same time. Please give every shift its own time."
Error	ErGearTimesTrans	E
	"Two transmission shifts have the same time. Please give every shift its own time."
Error	ErGearNotChosen	E
	"Shift %d has no gear chosen. Please choose a gear for every shift in use."
Error	ErLightSystemNone	E
	"This vehicle has no lights."
Error	ErLightTableEmpty	E
	"The activation table is empty. Please enter at least one interval."
Error	ErLightTableEmptyCell	E
	"A row of the activation table has an empty cell. Please fill in both times."
Error	ErLightTimes	E
	"Each interval must start before it ends and end before the next one starts."
Error	ErChangeNumSpringsWarning	E
	"Changing the number of sidewall springs rebuilds this tire's springs from its size. Continue?"
Numeric	GearTimeDisplay	float	UNIT_TIME	sec	0	*	0	*	10.3f
	"Shift time"
Column	BrakeTimeCol	float	UNIT_TIME	sec	8.3f
	"Event"
	"Time"
	0 20 0 *
Column	BrakePedalCol	float	UNIT_FORCE	lb	8.1f
	"Pedal"
	"Force"
	0 200 0 *
Column	BrakeWheelAxle1RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 1 Right"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle1RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 1 Right"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle1RCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 1 Right"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle1RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 1 Right"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle1RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 1 Right"
	"Friction"
	0 1 0 2
Column	BrakeWheelAxle1LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 1 Left"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle1LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 1 Left"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle1LCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 1 Left"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle1LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 1 Left"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle1LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 1 Left"
	"Friction"
	0 1 0 2
Column	BrakeWheelAxle2RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 2 Right"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle2RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 2 Right"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle2RCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 2 Right"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle2RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 2 Right"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle2RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 2 Right"
	"Friction"
	0 1 0 2
Column	BrakeWheelAxle2LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 2 Left"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle2LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 2 Left"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle2LCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 2 Left"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle2LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 2 Left"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle2LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 2 Left"
	"Friction"
	0 1 0 2
Column	BrakeWheelAxle3RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 3 Right"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle3RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 3 Right"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle3RCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 3 Right"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle3RCol	float	UNIT_FORCE	lb	8.1f
	"Axle 3 Right"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle3RCol	float	UNIT_FRICTION	*	8.3f
	"Axle 3 Right"
	"Friction"
	0 1 0 2
Column	BrakeWheelAxle3LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 3 Left"
	"Force"
	0 5000 0 *
Column	BrakeFrictionAxle3LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 3 Left"
	"Friction"
	0 1 0 2
Column	SteerWheelAxle3LCol	float	UNIT_ANGLE	rad	8.2f
	"Axle 3 Left"
	"Steer Angle"
	-0.8 0.8 -1.5707964 1.5707964
Column	ThrottleTractAxle3LCol	float	UNIT_FORCE	lb	8.1f
	"Axle 3 Left"
	"Tractive Force"
	0 5000 * *
Column	ThrottleFrictionAxle3LCol	float	UNIT_FRICTION	*	8.3f
	"Axle 3 Left"
	"Friction"
	0 1 0 2
Column	SteerTimeCol	float	UNIT_TIME	sec	8.3f
	"Event"
	"Time"
	0 20 0 *
Column	SteerAngleCol	float	UNIT_ANGLE	rad	8.2f
	"Steering Wheel"
	"Angle"
	-6.2831853 6.2831853 -31.415927 31.415927
Column	ThrottleTimeCol	float	UNIT_TIME	sec	8.3f
	"Event"
	"Time"
	0 20 0 *
Column	ThrottleWOTPercentCol	float	UNIT_PERCENT	%	8.1f
	"Throttle"
	"Percent WOT"
	0 100 0 100
Label	PulseTypeImp
	"Impulse"
Column	PulsePosX	float	UNIT_SMALL_LENGTH	in	10.3f
	"Position"
	"X"
	*	*	*	*
Column	PulsePosY	float	UNIT_SMALL_LENGTH	in	10.3f
	"Position"
	"Y"
	*	*	*	*
Column	PulsePosZ	float	UNIT_SMALL_LENGTH	in	10.3f
	"Position"
	"Z"
	*	*	*	*
Column	PulsePosRoll	float	UNIT_ANGLE	rad	10.4f
	"Angle"
	"Roll"
	*	*	*	*
Column	PulsePosPitch	float	UNIT_ANGLE	rad	10.4f
	"Angle"
	"Pitch"
	*	*	*	*
Column	PulsePosYaw	float	UNIT_ANGLE	rad	10.4f
	"Angle"
	"Yaw"
	*	*	*	*
Column	PulseVelU	float	UNIT_VELOCITY	in/sec	10.2f
	"Velocity"
	"Forward U"
	*	*	*	*
Column	PulseVelV	float	UNIT_VELOCITY	in/sec	10.2f
	"Velocity"
	"Lateral V"
	*	*	*	*
Column	PulseVelW	float	UNIT_VELOCITY	in/sec	10.2f
	"Velocity"
	"Vertical W"
	*	*	*	*
Column	PulseVelRoll	float	UNIT_ANGULAR_VELOCITY	rad/sec	10.4f
	"Angular vel."
	"Roll"
	*	*	*	*
Column	PulseVelPitch	float	UNIT_ANGULAR_VELOCITY	rad/sec	10.4f
	"Angular vel."
	"Pitch"
	*	*	*	*
Column	PulseVelYaw	float	UNIT_ANGULAR_VELOCITY	rad/sec	10.4f
	"Angular vel."
	"Yaw"
	*	*	*	*
Column	PulseAccelX	float	UNIT_LINEAR_ACCELERATION	in/sec2	10.2f
	"Acceleration"
	"Forward X"
	*	*	*	*
Column	PulseAccelY	float	UNIT_LINEAR_ACCELERATION	in/sec2	10.2f
	"Acceleration"
	"Lateral Y"
	*	*	*	*
Column	PulseAccelZ	float	UNIT_LINEAR_ACCELERATION	in/sec2	10.2f
	"Acceleration"
	"Vertical Z"
	*	*	*	*
Column	PulseAccelRoll	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	10.3f
	"Angular acc."
	"Roll"
	*	*	*	*
Column	PulseAccelPitch	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	10.3f
	"Angular acc."
	"Pitch"
	*	*	*	*
Column	PulseAccelYaw	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	10.3f
	"Angular acc."
	"Yaw"
	*	*	*	*
Column	PulseFx	float	UNIT_FORCE	lb	10.1f
	"Force"
	"Fx"
	*	*	*	*
Column	PulseFy	float	UNIT_FORCE	lb	10.1f
	"Force"
	"Fy"
	*	*	*	*
Column	PulseFz	float	UNIT_FORCE	lb	10.1f
	"Force"
	"Fz"
	*	*	*	*
Column	PulseMx	float	UNIT_TORQUE	in*lb	10.1f
	"Moment"
	"Mx"
	*	*	*	*
Column	PulseMy	float	UNIT_TORQUE	in*lb	10.1f
	"Moment"
	"My"
	*	*	*	*
Column	PulseMz	float	UNIT_TORQUE	in*lb	10.1f
	"Moment"
	"Mz"
	*	*	*	*
Label	EventCollPulsePosGraphTitle
	"Position Pulse"
Label	EventCollPulseVelGraphTitle
	"Velocity Pulse"
Label	EventCollPulseAccGraphTitle
	"Acceleration Pulse"
Label	EventCollPulseImpGraphTitle
	"Impulse Pulse"
Label	EventCollPulseGraphPosYTitle
	"Displacement "
Label	EventCollPulseGraphVelYTitle
	"Velocity "
Label	EventCollPulseGraphAccYTitle
	"Acceleration "
Label	EventCollPulseGraphImpYTitle
	"Force "
Label	EventCollPulseGraphXTitle
	"Time "
Label	EventCollPulseTitle
	"Collision Pulse : "
Label	ConfirmColPulseTitle
	"Collision Pulse"
Label	EventPulseFactorsTitle
	"Collision Pulse In-Use Factors : "
Label	EventPulseOptionsTitle
	"Collision Pulse Options : "
Label	EventAccelDeviceDataTitle
	"Accelerometers : "
Label	AdvancedMeshOptLabel
	"Advanced Mesh Options"
Label	ConfirmChangeColPulse
	"The table has changes that have not been applied. They will be lost. Do you want to go on?"
Calc	EventTotalDist	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.1f
	"Displacement"
Calc	EventTotalVel	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.1f
	"Velocity"
Calc	EventTotalAcc	float	UNIT_LINEAR_ACCELERATION	in/sec2	*	*	*	*	10.2f
	"Acceleration"
Calc	EventTotalImp	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Force"
Calc	EventCollTime	float	UNIT_TIME	sec	*	*	*	*	10.3f
	"Time"
Error	ErBadFile	E
	"The file is not a collision pulse file, or it is damaged. Nothing was read."
Error	ErPulseFileWrite	E
	"The collision pulse file %s could not be written. The file on disk was not changed."
Error	ErPulseNoKind	E
	"The method of this event accepts no collision pulse."
- Placing vehicles and humans: the position and velocity window and the payload dialog
Numeric	EventXPositionVeh	float	UNIT_LENGTH	in	-100000	100000	-1000000	1000000	10.2f
	"X position"
Numeric	EventYPositionVeh	float	UNIT_LENGTH	in	-100000	100000	-1000000	1000000	10.2f
	"Y position"
Numeric	EventZPositionVeh	float	UNIT_LENGTH	in	-10000	10000	-100000	100000	10.2f
	"Z position"
Numeric	EventXPositionOcc	float	UNIT_LENGTH	in	-300	300	-1000	1000	10.2f
	"X position in vehicle"
Numeric	EventYPositionOcc	float	UNIT_LENGTH	in	-100	100	-1000	1000	10.2f
	"Y position in vehicle"
Numeric	EventZPositionOcc	float	UNIT_LENGTH	in	-100	100	-1000	1000	10.2f
	"Z position in vehicle"
Numeric	EventRollOrientation	float	UNIT_ANGLE	rad	-1.5707963	1.5707963	-6.2831853	6.2831853	10.2f
	"Roll"
Numeric	EventPitchOrientation	float	UNIT_ANGLE	rad	-1.5707963	1.5707963	-6.2831853	6.2831853	10.2f
	"Pitch"
Numeric	EventYawOrientation	float	UNIT_ANGLE	rad	-6.2831853	6.2831853	-62.831853	62.831853	10.2f
	"Yaw"
Numeric	EventuVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Forward velocity (u)"
Numeric	EventvVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral velocity (v)"
Numeric	EventwVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Vertical velocity (w)"
Numeric	EventFwdVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Forward segment velocity"
Numeric	EventLatVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Lateral segment velocity"
Numeric	EventVertVelocity	float	UNIT_VELOCITY	in/sec	*	*	*	*	10.2f
	"Vertical segment velocity"
Label	Set
	"Set"
Label	PosVelTitle
	"Position / Velocity - "
Label	PosVelPositionGroup
	"Position"
Label	PosVelVelocityGroup
	"Velocity"
Label	PosVelAssigned
	"Velocity is Assigned"
Label	PosVelApply
	"Apply"
Label	DirtyEventSetupPosVel
	"A position or velocity changed"
Error	ErWVelTooBig	E
	"The vertical velocity (W) is greater than the total velocity. Please give a vertical velocity no greater than the total."
Error	ErVehicleNotFound	E
	"The vehicle is not in the case."
Error	ErHumanNotFound	E
	"The human is not in the case."
Error	ErResourceNoNode	E
	"A text of the program's language file is missing."
Coord3	EventPayloadCoords	float	UNIT_LENGTH	in	10.2f
	"Payload CG"
	-1000	1000	-10000	10000	X
	-1000	1000	-10000	10000	Y
	-1000	1000	-10000	10000	Z
Numeric	EventPayloadWgt	float	UNIT_WEIGHT	lb	0	100000	0	1000000	10.1f
	"Payload weight"
Numeric	EventPayloadMass	float	UNIT_MASS	lb*sec2/in	*	*	*	*	10.3f
	"Payload mass"
Coord3	EventPayloadInertia	float	UNIT_INERTIA	lb*sec2*in	10.2f
	"Payload inertia"
	0	1000000	0	100000000	Roll
	0	1000000	0	100000000	Pitch
	0	1000000	0	100000000	Yaw
Label	EventPayloadTitle
	"Payload - "
Label	PayloadExists
	"Payload Exists"
Label	PayloadCoordsGroup
	"Centre of gravity"
Label	PayloadInertiaGroup
	"Moments of inertia"
Error	ErPayloadNoEvent	E
	"The payload cannot be stored: the vehicle is not in the current event."
- Results: playback options and camera set-up dialogs
Numeric	OpPlayOpInterval	float	UNIT_TIME	sec	0.01	1	0.001	2	.4f
	"Playback Interval"
Label	OpPlayOpTitle
	"Playback Options"
Coord3	EnvCameraPos	float	UNIT_LENGTH	in	10.1f
	"Camera position"
	-1000000	1000000	-100000000	100000000	X
	-1000000	1000000	-100000000	100000000	Y
	-1000000	1000000	-100000000	100000000	Z
Coord3	EnvPictureCenter	float	UNIT_LENGTH	in	10.1f
	"Look-at point"
	-1000000	1000000	-100000000	100000000	X
	-1000000	1000000	-100000000	100000000	Y
	-1000000	1000000	-100000000	100000000	Z
Coord2	EnvClipPlanes	float	UNIT_LENGTH	in	10.1f
	"clipping plane"
	1	10000	0.01	100000000	Near
	100	10000000	1	1000000000	Far
Numeric	EnvCameraLens	float	UNIT_NONE	*	15	300	1	2000	10.1f
	"Focal length (mm)"
Numeric	EnScaleToZ	float	UNIT_LENGTH	in	*	*	0	100000000	10.2f
	"Scale (per inch of screen)"
Label	GraphicSize
	"Lens"
Label	ViewFrom
	"View from"
Label	LookAt
	"Look at"
Label	ObjectNameLabel
	"Object"
Label	LookAtObjectNameLabel
	"Object"
Label	CameraLabel
	"Cameras"
Label	AddCameraButtonLabel
	"Save..."
Label	DeleteCameraButtonLabel
	"Delete..."
Label	RenameCameraButtonLabel
	"Rename Camera"
Label	CameraSetupTitle
	"Camera Set-up"
Label	Camera2DAddButtonLabel
	"Add Camera"
Label	Camera2DDeleteButtonLabel
	"Delete"
Label	OKButn
	"OK"
Label	CancelButn
	"Cancel"
Error	ErCameraSetupNoScene	E
	"The scene shown has no camera set-up; the cameras were not stored."
Error	ErCameraLastCamera	W
	"The last camera cannot be deleted: a scene keeps at least one camera."

- Video files: the video options dialog, the MPEG compression dialog, the compressor choice, recording and replay messages
Label	VideoTitle
	"Video"
Label	VideoFormat
	" Video Format "
Label	VideoType
	"Type"
Label	VideoFormatAVI
	"AVI"
Label	VideoFormatMPEG
	"MPEG"
Label	VideoFormatFrames
	"Single Frames"
Label	VideoCompressor
	"Compressor"
Label	VideoSelect
	"Select..."
Label	VideoRecordingSize
	"Recording size"
Label	VideoSpeed
	"Recording speed"
Label	VideoFileIOLbl
	" Video File "
Label	NewButn
	"New"
Label	VideoComprLblFullFrame
	"Full Frames(Uncompressed)"
Label	VideoSizeDefault
	"640 x 480 (default)"
Label	VideoSizeDVD
	"720 x 480 (DVD)"
Label	VideoSize480p
	"852 x 480 (480p wide)"
Label	VideoSize720i
	"1280 x 720 (720p)"
Label	VideoSize1080i
	"1920 x 1080 (1080i)"
Label	VideoSize1080p
	"1920 x 1080 (1080p)"
Label	VideoSpeedLbl
	"frames/s"
Label	VideoSpeedRealTime
	"real time"
Label	VideoSpeedSloMo
	" x slow motion"
Numeric	VideoRecordingSpeed	float	UNIT_NONE	*	1	300	1	300	10.0f
	"Recording speed"
Label	VideoMpegCompressLbl
	"MPEG Compression"
Numeric	VideoMpegCompRatio	float	UNIT_NONE	*	1	100	1	100	10.0f
	"Compression ratio"
Label	VideoCompressorTitle
	"Video Compressor"
Label	VideoKeyFrameEvery
	"Key frame every (frames, 0 automatic)"
Label	VideoQuality
	"Quality"
Error	ErCompression	E
	"The video compressor could not be set up. Choose another compressor with Select... in the Video dialog."
Label	VideoNoDefaultRecording
	"There is no default recording (%s) to save. Record a playback of the Video Creator first."
Label	VideoSaveCopyFailed
	"The recording could not be saved as %s. A file of that name is unchanged."
Error	ErVideoCannotPlay	E
	"The video file %s cannot be played.\n%s"

- Contacts and restraints: contact interactions, combined materials, belts and airbags
Label	ContactsDlgTitle
	"Contact Interactions : "
Label	ContactsObjectLabel
	"Object : "
Label	ContactsTargetObject
	"Target Object : "
Label	ContactsSources
	"Source (s) : "
Label	ContactsTargets
	"Target (s) : "
Label	ContactsSegments
	"Segment(s) :"
Label	ContactsFor
	"For : "
Label	ContactsMultiple
	"Multiple"
Label	ContactsCurrentMaterial
	"Current Material : "
Label	ContactsMaterialGroup
	"Combined Material Properties : "
Label	ContactsEditMaterial
	"Edit ..."
Label	ContactsSelectAll
	"Select All"
Label	ContactsDeselectAll
	"Deselect All"
Error	ErContactRecordFull	E
	"The two objects already have 250 contact pairs: no further pair can be added."
Error	ErContactTableFull	E
	"The event has no free interaction record left for these two objects: the pair cannot be added."
Label	ComMaterialDlgTitle
	"Material Properties : "
Label	ComMaterialDefaultName
	"Default Combined Material"
Numeric	ComMaterialConst	float	UNIT_FORCE	lb	0	10000	-100000	100000	10.1f
	"Force Constant"
Numeric	ComMaterialStiff1	float	UNIT_LINEAR_STIFFNESS	lb/in	0	100000	-10000000	10000000	10.1f
	"Linear Stiffness"
Numeric	ComMaterialStiff2	float	UNIT_NONE	*	-100000	100000	-10000000	10000000	10.1f
	"Quadratic Stiffness (lb / in^2)"
Numeric	ComMaterialStiff3	float	UNIT_NONE	*	-100000	100000	-10000000	10000000	10.2f
	"Cubic Stiffness (lb / in^3)"
Numeric	ComMaterialDamp	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	1000	0	100000	10.2f
	"Damping Coefficient"
Numeric	ComMaterialFriction	float	UNIT_FRICTION	*	0	1.2	0	5	10.3f
	"Friction Coefficient"
Numeric	ComMaterialUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	1	100000	0	10000000	10.1f
	"Unloading Slope"
Numeric	ComMaterialPenetrnMax	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.3f
	"Maximum Penetration per Step"
Numeric	ComMaterialEdgeConst	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Edge Constant"
Label	ComMaterialGraphTitle
	"Force - Deflection"
Label	ComMaterialXTitle
	"Deflection "
Label	ComMaterialYTitle
	"Force "
Label	ComMaterialOpenTitle
	"Open Combined Materials"
Label	ComMaterialSaveTitle
	"Save As Combined Materials"
Label	EventBeltRestraintsTitle
	"Belt Restraint System - "
Label	BeltRestraintsFor
	"Belt Restraints For : "
Label	BeltSegmentLabel
	"Belt Segment : "
Label	BeltAttachedTo
	"Belt Attached To : "
Label	TorsoBeltLabel
	"Torso Belt"
Label	LapBeltLabel
	"Lap Belt"
Label	BeltAttachPoint
	"Attachment point"
Label	BeltLeftSide
	"Left"
Label	BeltRightSide
	"Right"
Label	EventAirbagsTitle
	"Airbag Restraint System"
Label	AirbagRestraintsFor
	"Airbag Restraints For : "
Label	AirbagContacts
	"Airbag Contacts : "
Error	ErRestraintNoVehicle	E
	"The restraints cannot be stored: the event has no vehicle with its scene loaded, or no occupant."

- Video Creator: its window and table of played events, the sync table, the playback scene and the audit trail
Label	PlayBkWinActiveTrajSimList
	" Active Trajectory Simulation Windows "
Label	PlayBkWinInOut
	" Input / Output "
Label	PlayBkWindowName
	"Window Name"
Label	PlayBkWindowSource
	"Source"
Label	PlayBkWindowDestination
	"Destination"
Label	PlayBkWindowRecInfo
	"Recording Information"
Label	PlayBkKeyResultsButton
	"Key Results  ..."
Label	PlayBkTrafficSignalsButton
	"Traffic Signals..."
Label	PlayBkAuditTrailButton
	"Audit Trail  ..."
Label	PlayBkApplyButton
	"Apply"
Label	PlayBkPlayButton
	"Play"
Label	PlayBkPauseButton
	"Pause"
Label	PlayBkVideoSetupButton
	"Video Setup ..."
Label	VideoDefaultFile
	"Default video file"
Label	VideoSpeedUnknown
	"Unknown"
Numeric	DtLabel	float	UNIT_TIME	sec	0	100	0	*	7.4f
	"Dt"
Numeric	TsLabel	float	UNIT_TIME	sec	0	100	0	*	7.4f
	"Ts"
Numeric	TeLabel	float	UNIT_TIME	sec	0	100	0	*	7.4f
	"Te"
Label	PlayBkWindowTitle
	"Video Creator"
Label	AuditTrailDialog
	"Audit Trail"
Label	AuditTrailPrintButton
	"Print"
Error	ErSyncTable	E
	"The playback cannot be synchronised: one of its trajectory windows no longer exists."
Error	ErMissingVAK	E
	"A vehicle of the playback has no model and is left out of the scene."
Error	ErMissingChildInVAK	E
	"A towed unit of the playback has no model of its own and is left out of the scene."
Error	OnCloseVideoCreatorMsg	Q
	"Close the Video Creator? Every event gets its own start and end times back."
Error	ErCameraAttachmentGone	E
	"Camera attachment point has disappeared!"
Error	ErCameraLookAtGone	E
	"Camera lookAt point has disappeared!"
- Path follower and wheels: the path-follower tabs, the steering ways, the wheels sheet's pages
Label	EventDriverPathSourcePage
	"Path"
Label	EventDriverDriverPage
	"Driver"
Label	EventDriverMethodPage
	"Steering"
Label	EventDriverSpeedPage
	"Speed"
Label	EventDriverFilterPage
	"Filter"
Label	EventDriverThrottleLbl
	" Throttle "
Label	EventDriverBrakeLbl
	" Brake "
Label	EventDriverUsePathFollower
	"Use Path Follower"
Label	EventDriverModelLbl
	"Model :"
Label	EventDriverPathDataSource
	"Path Data Source :"
Label	EventDriverPathFromPositions
	"Position/Velocity Dialog"
Label	EventDriverPathFromTable
	"Table"
Label	EventDriverDriverGroup
	" Driver Properties"
Label	EventDriverVariableSteering
	"Variable Steering"
Label	EventDriverVariableTorque
	"Variable Torque"
Label	EventDriverUseSpeedFollower
	"Use Speed Follower"
Label	EventDriverUseFilter
	"Use Neuro Muscular Filter"
Label	EventDriverFilterGroup
	" Neuro-Muscular Filter Parameters "
Error	ErVarSteeringNotAllowed	E
	"The calculation method does not allow the path follower to steer by variable steering."
Error	ErVarTorqueNotAllowed	E
	"The calculation method does not allow the path follower to steer by variable torque."
Label	EventSetupWheelsBlowout
	"Blow-out"
Label	EventSetupWheelsDamage
	"Displacement"
Label	EventSetupWheelsBrake
	"Brakes"
Label	EventSetupWheelsTireTerrain
	"Tire-Terrain"
Label	EventBlownTireIsBlown
	"Tire is Blown"
Label	EventBrakeDesignerLabel
	"Brake Designer"
Label	EventBrakeFailureLabel
	"Brake Failure"
Label	EventBrakeFailureCheckBox
	"Brake Is Failed"
Label	EventWheelDispAxleNum
	"Axle No"
Label	EventWheelDispLabel
	"Displacement"
Label	EventWheelDispSide
	"Side"
Label	EventWheelDamaged
	"Wheel is Damaged"
Label	EventWheelDamageUseTorvex
	"Use TORVEX"
Label	WheelDataCaption
	"Wheel Data : "
Error	ErWheelsPageDisabled	E
	"The page %s is switched off: its language entries are missing."
- Crush stiffness zones and the curved path: the A and B stiffness dialogs of a damage profile's zones, the show-path dialog
Label	EventAStiffnessTitle
	"A Stiffness Coefficients"
Label	EventBStiffnessTitle
	"B Stiffness Coefficients"
Label	RightSide
	"Right Side"
Label	LeftSide
	"Left Side"
Label	StiffAllSameAsZone1
	"All Same As Zone 1"
Label	ShowPathTitle
	"Show Path"
Label	ShowPathChkLbl
	"Show Curved Path"
Label	ShowPathGrpLbl
	" Path Options "
Label	ShowPathTypeLbl
	"Path Type"
Label	ShowPathCircularCurveLbl
	"Circular Curve"
Label	ShowPathSpiralCurveLbl
	"Spiral Curve"
Label	ShowPathTangentToLbl
	"Path Tangent To"
Label	ShowPathTangentHeadingLbl
	"Heading Vector"
Label	ShowPathTangentVelocityLbl
	"Velocity Vector"
Label	HumanGebodInfoTitle
	"Human Body Data"
Label	HumanLocation
	"Location"
Label	HumanSubjectType
	"Subject"
Label	HumanBasis
	"Basis"
Label	HumanPedestrian
	"Pedestrian"
Label	HumanSubjectChild
	"Child"
Label	HumanSubjectFemale
	"Female"
Label	HumanSubjectMale
	"Male"
Label	HumanSubjectUser
	"User-defined"
Label	HumanBasisAge
	"Age"
Label	HumanBasisWeight
	"Weight"
Label	HumanBasisHeight
	"Height"
Label	HumanBasisAll
	"Age, weight and height"
Label	HumanBasisWtHt
	"Weight and height"
Label	HumanMonths
	"Months"
Label	HumanYears
	"Years"
Label	HumanPercentile
	"%-tile"
Label	HumanOptions
	"Input as"
Numeric	HumanBasisAgeMonths	float	UNIT_NONE	*	24	216	24	216	10.0f
	"Age"
Numeric	HumanBasisAgeYears	float	UNIT_NONE	*	2	18	2	18	10.1f
	"Age"
Numeric	HumanBasisWeightPctile	float	UNIT_NONE	*	1	99	0.1	99.9	10.1f
	"Weight"
Numeric	HumanBasisWeightMass	float	UNIT_WEIGHT	lb	93.0	261.5	70.0	565.0	10.1f
	"Weight"
Numeric	HumanBasisHeightPctile	float	UNIT_NONE	*	1	99	0.1	99.9	10.1f
	"Standing height"
Numeric	HumanBasisHeightUnits	float	UNIT_SMALL_LENGTH	in	58.2	75.4	51.0	79.0	10.1f
	"Standing height"
- A child's weight and stature: typical from the 1st percentile at two years to the 99th at
- eighteen (the body-data dialog narrows it to the child's age), valid the children's extremes.
Numeric	HumanBasisChildWeight	float	UNIT_WEIGHT	lb	21.1	239.9	20.0	345.0	10.1f
	"Weight"
Numeric	HumanBasisChildHeight	float	UNIT_SMALL_LENGTH	in	30.3	75.8	30.0	77.0	10.1f
	"Standing height"
Error	ErHumUserDefined	E
	"A user-defined subject cannot be generated from body data. Choose a child, a female or a male subject."
Error	ErGebodFileOpen	E
	"The body-data file SupportFiles/DB/Gebod.dat could not be opened."
Error	ErGebodFileReadEOF	E
	"The body-data file ends before all of its data was read."
Error	ErGebodFileReadLineLength	E
	"The body-data file holds a line that is too long, or a data line that is too short."
Error	ErGebodFileReadBadKeyword	E
	"The body-data file holds a keyword where none was expected."
Error	ErGebodFileReadTabFound	E
	"The body-data file holds a TAB character in the label columns of a data line."
Error	ErGebodGeneralError	E
	"The human could not be generated from these body data."
Error	ErGebodTooManyJoints	E
	"The body-data file gives a segment more than four joints."
Label	HumanInfoTitle
	"Human Information"
Label	HumanSex
	"Sex"
Label	HumanAge
	"Age"
Label	HumanWeightPercentile
	"Weight Percentile"
Label	HumanHeightPercentile
	"Height Percentile"
Error	ErHuInfoDupNameMsg	E
	"The name is empty or another human of the case has it already."
- Vehicle body meshes: the tessellation's progress window and its refusal on the error console
Label	TessellationProgressTitle
	"Tessellation Progress: %s"
Label	TessellationSideLimitRefused
	"The body mesh of %s is not tessellated (a maximum side length of %g is not above 0): the method gets it as it is."
Label	TessellationSideLimitTooSmall
	"The body mesh of %s is not tessellated: a maximum side length of %g is below %g, a thousandth of the body's size."
Label	TessellationTooManySplits
	"The body mesh of %s is not tessellated: a maximum side length of %g would split it about %d times, more than %d."
- The damage-profiles window: its two buttons
Label	NextVehicle
	"Next Vehicle"
Label	PreviousVehicle
	"Previous Vehicle"
- 3-D object editor: the viewers' titles, the position readout of the edited object (its ranges
- are estimates: positions within 100,000 ft, usually within 2,000 ft), the mode message
Label	3dEdTopViewTitle
	"Top View (X-Y)"
Label	3dEdFrontViewTitle
	"Front View (X-Z)"
Label	3dEdRightViewTitle
	"Right View (Y-Z)"
Label	3dEdPerspectiveViewTitle
	"Perspective View"
Label	3dEdViewAll
	"View All"
Label	3dEdViewAllTip
	"Shows every object of the scene in this viewer (Home)"
Coord3	EdEnPosCoord	float	UNIT_LENGTH	in	7.2f
	"Coords"
	-24000	24000	-1200000	1200000	X
	-24000	24000	-1200000	1200000	Y
	-24000	24000	-1200000	1200000	Z
Error	ErInvalidMode	E
	"The program is in no mode the object dialogs know; they show the environment's values."
- 3-D object editor: the shape and text dialogs (box, cone, cylinder, sphere, 3-D text) in the human,
- vehicle and environment modes. The ranges are estimates: positions within 100,000 ft, usually
- within 2,000 ft; angles within 360 deg, usually within 180 deg; sizes from 0.01 ft (the least the
- two decimals show: a size of 0 makes a shape that can no longer be picked) to 10,000 ft, usually
- 0.1 to 500 ft
Coord3	EdHuPosCoord	float	UNIT_LENGTH	in	7.2f
	"Coords"
	-24000	24000	-1200000	1200000	X
	-24000	24000	-1200000	1200000	Y
	-24000	24000	-1200000	1200000	Z
Coord3	EdVePosCoord	float	UNIT_LENGTH	in	7.2f
	"Coords"
	-24000	24000	-1200000	1200000	X
	-24000	24000	-1200000	1200000	Y
	-24000	24000	-1200000	1200000	Z
Coord3	EdHuPosAngle	float	UNIT_ANGLE	rad	7.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Roll
	-3.1415927	3.1415927	-6.2831853	6.2831853	Pitch
	-3.1415927	3.1415927	-6.2831853	6.2831853	Yaw
Coord3	EdVePosAngle	float	UNIT_ANGLE	rad	7.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Roll
	-3.1415927	3.1415927	-6.2831853	6.2831853	Pitch
	-3.1415927	3.1415927	-6.2831853	6.2831853	Yaw
Coord3	EdEnPosAngle	float	UNIT_ANGLE	rad	7.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Roll
	-3.1415927	3.1415927	-6.2831853	6.2831853	Pitch
	-3.1415927	3.1415927	-6.2831853	6.2831853	Yaw
Numeric	EdHumHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdHumLength	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Length"
Numeric	EdHumWidth	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Width"
Numeric	EdHumRadius	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Radius"
Numeric	EdVehHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdVehLength	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Length"
Numeric	EdVehWidth	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Width"
Numeric	EdVehRadius	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Radius"
Numeric	EdEnvHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdEnvLength	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Length"
Numeric	EdEnvWidth	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Width"
Numeric	EdEnvRadius	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Radius"
Numeric	EdEnvConeHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdEnvCylinderHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdEnvTextHeight	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Text height"
Numeric	EdHumLengthNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Length"
Numeric	EdHumWidthNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Width"
Numeric	EdHumHeightNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Numeric	EdVehLengthNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Length"
Numeric	EdVehWidthNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Width"
Numeric	EdVehHeightNode	float	UNIT_LENGTH	in	1.2	6000	0.12	120000	7.2f
	"Height"
Label	EdXformGlobal
	"Global"
Label	EdXformLocal
	"Local"
Label	EdBoxEditorTitle
	"Box Editor"
Label	EdConeEditorTitle
	"Cone Editor"
Label	EdCylinderEditorTitle
	"Cylinder Editor"
Label	EdSphereEditorTitle
	"Sphere Editor"
Label	EdTextEditorTitle
	"Text Editor"
Label	EdBindTo
	"Bind to : "
Label	EdBindObject
	"Object"
Label	EdBindFace
	"Face"
Label	EdBindVertex
	"Vertex"
Label	EdTextCaption
	"Text : "
Label	EdApplyButton
	"Apply"
- Chassis editors: the wheel menu, the wheel location dialog and the reasons their edits give
- (the coordinate ranges are estimates that cover a heavy truck: x from the CG, |y| and z below it)
Label	VehWheelMenuLabel
	"Wheel"
Label	VehWheelSuspButn
	"Suspension..."
Label	VehWheelBrakeButn
	"Brake..."
Label	VehWheelTireButn
	"Tire..."
Label	VehWheelLocation
	"Wheel Location"
Label	VehWheelImage
	"Wheel Image..."
Label	VehSuspCopyButn
	"Copy To Other Side"
Coord3	VehWheelCoords	float	UNIT_LENGTH	in	10.2f
	"Coordinates"
	-300	200	-500	500	x
	0	80	-500	500	y
	-10	60	-500	500	z
Error	ErBadWheelLocRightSide	E
	"A right wheel must lie right of the centre line (y greater than 0) and right of the left wheel of its axle."
Error	ErBadWheelLocLeftSide	E
	"A left wheel must lie left of the centre line (y less than 0) and left of the right wheel of its axle."
Error	ErBadWheelLocAxle	E
	"The axles must stay in order: no wheel may lie ahead of the wheel on its side of the axle in front."
Error	ErWheelImageNameTooLong	E
	"Specified name is too long.  Please rename the wheel image file to less than %d characters."
Label	DirtyWheelLocation
	"A wheel location changed"
Label	DirtyWheelSuspension
	"A wheel suspension changed"
Label	DirtyWheelTire
	"A wheel tire changed"
Label	DirtyWheelBrakes
	"A wheel brake changed"
Label	HumanSegInertiaButn
	"Inertias..."
Label	HumanSegColorButn
	"Color..."
Label	HumanSegEllipsButn
	"Ellipsoids..."
Label	HumanToleranceButn
	"Injury Tolerance..."
Label	HumanJointsButn
	"Joints..."
Label	HumanInertiaDataTitle
	"Segment Inertia :"
Label	HumanToleranceDataTitle
	"Injury Tolerance Data : "
Label	DirtyHumanInertia
	"Human segment inertia changed"
Label	DirtyHumanInjuryTolerance
	"Human injury tolerance changed"
Label	DirtyHumanJoints
	"Human joints changed"
Label	DirtyHumanEllipsoid
	"Human contact ellipsoids changed"
- A segment's mass and inertias: the typical ranges hold the segments of the generated humans
- from a two-year-old (a foot of about a quarter pound) to the heaviest adults (estimates).
Numeric	SegMass	float	UNIT_MASS	lb*sec2/in	0.0003	0.3	0.0001	1	10.5f
	"Mass"
Numeric	SegWeight	float	UNIT_WEIGHT	lb	0.1	116	0.04	386	10.2f
	"Weight"
Coord3	SegInertia	float	UNIT_INERTIA	lb*sec2*in	10.4f
	"Inertia"
	0.0001	50	0	1000	Roll
	0.0001	50	0	1000	Pitch
	0.0001	50	0	1000	Yaw
Numeric	TotalWeight	float	UNIT_WEIGHT	lb	*	*	*	*	10.1f
	"Total weight"
Numeric	TolHIC	float	UNIT_NONE	*	0	2000	0	100000	10.1f
	"HIC"
Numeric	TolHeadPitch	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	0	10000	0	1000000	10.1f
	"Head pitch concussion"
Numeric	TolHeadSide	float	UNIT_ACCELERATION	in/sec2	0	77280	0	3864000	10.1f
	"Head side acceleration"
Numeric	TolChestSI	float	UNIT_NONE	*	0	2000	0	100000	10.1f
	"Chest SI"
Numeric	TolChestForce	float	UNIT_FORCE	lb	0	5000	0	100000	10.1f
	"Chest force"
Numeric	TolChestFwdAccel	float	UNIT_ACCELERATION	in/sec2	0	38640	0	3864000	10.1f
	"Chest forward acceleration"
Numeric	TolMaxKneeForce	float	UNIT_FORCE	lb	0	5000	0	100000	10.1f
	"Maximum knee force"
Coord2	TolLapBelt	float	UNIT_FORCE	lb	10.1f
	"Maximum lap belt force"
	0	5000	0	100000	Left
	0	5000	0	100000	Right
Coord2	TolTorsoBelt	float	UNIT_FORCE	lb	10.1f
	"Maximum torso belt force"
	0	5000	0	100000	Left
	0	5000	0	100000	Right
Error	ErSegNoGravity	E
	"The case's environment has no gravity, so the segment's mass cannot be worked out from its weight."
- Human editor: joint positions and joint properties. Rotations are stored per radian and shown per
- degree. The ranges are estimates that hold the generated and the shipped humans' values (stop
- elasticity 2000 in*lb/deg, stops within half a turn, injury tolerances 5 degrees past them: a
- child's raised arm 183 degrees).
Label	HumanJointDataTitle
	"Joint Data :"
Label	JointPropsTitle
	"Joint Properties :"
Label	HumanJointUnknown
	"Joint %d (not in the human)"
Error	ErHuJointDataBadJointNumMsg	E
	"The segment's joint list names a joint the human does not have. Its properties cannot be edited."
Coord3	JointCoord	float	UNIT_SMALL_LENGTH	in	10.2f
	"Coordinates"
	-30	30	-100	100	i
	-30	30	-100	100	j
	-30	30	-100	100	k
Coord3	JointAngleMax	float	UNIT_ANGLE	rad	10.2f
	"Stop angle for + axis rotation"
	-3.1415927	3.1415927	-6.2831853	6.2831853	i
	-3.1415927	3.1415927	-6.2831853	6.2831853	j
	-3.1415927	3.1415927	-6.2831853	6.2831853	k
Coord3	JointAngleMin	float	UNIT_ANGLE	rad	10.2f
	"Stop angle for - axis rotation"
	-3.1415927	3.1415927	-6.2831853	6.2831853	i
	-3.1415927	3.1415927	-6.2831853	6.2831853	j
	-3.1415927	3.1415927	-6.2831853	6.2831853	k
Coord3	JointStopElastMax	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	10.4f
	"Stop elasticity for + axis rotation"
	0	1000000	0	100000000	i
	0	1000000	0	100000000	j
	0	1000000	0	100000000	k
Coord3	JointStopElastMin	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	10.4f
	"Stop elasticity for - axis rotation"
	0	1000000	0	100000000	i
	0	1000000	0	100000000	j
	0	1000000	0	100000000	k
Coord3	JointEnergyDissip	float	UNIT_NONE	*	10.3f
	"Stop energy dissipation"
	0	1	0	1	i
	0	1	0	1	j
	0	1	0	1	k
Coord3	LinearElasticCoeff	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	10.4f
	"Linear elastic coefficient"
	-1000000	1000000	-100000000	100000000	i
	-1000000	1000000	-100000000	100000000	j
	-1000000	1000000	-100000000	100000000	k
Coord3	QuadElasticCoeff	float	UNIT_TORSIONAL_STIFFNESS_QUADRATIC	in*lb/rad2	10.4E
	"Quadratic elastic coefficient"
	-10000000	10000000	-1000000000	1000000000	i
	-10000000	10000000	-1000000000	1000000000	j
	-10000000	10000000	-1000000000	1000000000	k
Coord3	CubicElasticCoeff	float	UNIT_TORSIONAL_STIFFNESS_CUBIC	in*lb/rad3	10.4E
	"Cubic elastic coefficient"
	-100000000	100000000	-10000000000	10000000000	i
	-100000000	100000000	-10000000000	10000000000	j
	-100000000	100000000	-10000000000	10000000000	k
Coord3	DampingConst	float	UNIT_TORSIONAL_DAMPING	in*lb*sec/rad	10.4f
	"Damping constant"
	0	100000	0	10000000	i
	0	100000	0	10000000	j
	0	100000	0	10000000	k
Coord3	FullDampingVel	float	UNIT_ANGULAR_VELOCITY	rad/sec	10.2f
	"Full damping angular velocity"
	0	100	0	1000	i
	0	100	0	1000	j
	0	100	0	1000	k
Coord3	TolJointAngleMax	float	UNIT_ANGLE	rad	10.2f
	"Max angle for + axis rotation"
	-3.4906585	3.4906585	-6.2831853	6.2831853	i
	-3.4906585	3.4906585	-6.2831853	6.2831853	j
	-3.4906585	3.4906585	-6.2831853	6.2831853	k
Coord3	TolJointAngleMin	float	UNIT_ANGLE	rad	10.2f
	"Max angle for - axis rotation"
	-3.4906585	3.4906585	-6.2831853	6.2831853	i
	-3.4906585	3.4906585	-6.2831853	6.2831853	j
	-3.4906585	3.4906585	-6.2831853	6.2831853	k
- Human editor: contact ellipsoids and their materials. The material ranges hold the "New"
- material; the other ranges are estimates that hold the generated humans' ellipsoids.
Label	HumanContactDataTitle
	"Human Contact Ellipsoids :"
Label	HumanEllipsCurrent
	"Current Ellipsoid : "
Label	HumanEllipsNewTitle
	"New Ellipsoid"
Label	HumanEllipsNewPrompt
	"Enter a name for the new Ellipsoid : "
Label	HumanEllipsDeleteTitle
	"Human Ellipsoids"
Coord3	EllipsCoord	float	UNIT_SMALL_LENGTH	in	10.2f
	"Coordinates"
	-30	30	-100	100	i
	-30	30	-100	100	j
	-30	30	-100	100	k
Coord3	EllipsLength	float	UNIT_SMALL_LENGTH	in	10.2f
	"Semi-axis length"
	0.1	20	0	100	i
	0.1	20	0	100	j
	0.1	20	0	100	k
Coord3	EllipsPrincipalAxis	float	UNIT_ANGLE	rad	10.2f
	"Principal axes"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Roll
	-3.1415927	3.1415927	-6.2831853	6.2831853	Pitch
	-3.1415927	3.1415927	-6.2831853	6.2831853	Yaw
Error	ErHuElpNoElpMsg	E
	"A segment holds at most three contact ellipsoids."
Error	ErHuElpDupElpMsg	E
	"The segment has an ellipsoid of that name already. Please choose another name."
Error	ErHuElpFlat	E
	"The contact ellipsoid %s has a semi-axis of 0: flat, it has no surface to make contact with. Give each semi-axis a length."
Error	ErHuElpNoMaterial	E
	"The contact ellipsoid %s has no contact material. Choose one with Material..."
Error	ErHuElpDelMsg	Q
	"Delete the current contact ellipsoid? The contacts of the events that name it are reset."
Label	HumMaterialPropTitle
	"Material Properties :"
Label	HumMaterialGraphTitle
	"Force - Deflection"
Label	HumMaterialXTitle
	"Deflection"
Label	HumMaterialYTitle
	"Force"
Label	HumMaterialOpenTitle
	"Open Human Materials"
Label	HumMaterialSaveTitle
	"Save As Human Materials"
Numeric	HumMaterialConst	float	UNIT_FORCE	lb	-1000	1000	-100000	100000	10.2f
	"Constant"
Numeric	HumMaterialStiff1	float	UNIT_LINEAR_STIFFNESS	lb/in	0	10000	-1000000	1000000	10.2f
	"Linear stiffness"
Numeric	HumMaterialStiff2	float	UNIT_QUADRATIC_STIFFNESS	lb/in2	-1000	1000	-1000000	1000000	10.3f
	"Quadratic stiffness"
Numeric	HumMaterialStiff3	float	UNIT_CUBIC_STIFFNESS	lb/in3	-1000	1000	-1000000	1000000	10.3f
	"Cubic stiffness"
Numeric	HumMaterialDamp	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	10	0	1000	10.3f
	"Damping constant"
Numeric	HumMaterialFriction	float	UNIT_FRICTION	*	0	1.5	0	5	10.3f
	"Friction constant"
Numeric	HumMaterialForceMax	float	UNIT_FORCE	lb	0	10000	0	1000000	10.1f
	"Maximum force"
Numeric	HumMaterialDeflMax	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.2f
	"Maximum deflection"
Numeric	HumMaterialUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	0	10000	0	1000000	10.1f
	"Unloading slope"
Numeric	HumMaterialPenetrnMax	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.2f
	"Max deflection / time step"
Error	ErHumMaterialNoName	E
	"Enter a name for the contact material."
- Chassis editors: a wheel's suspension (type, roll couple, springs and shocks, axle inertias, stops).
- Ride rate, damping and roll couple ranges: Gillespie (1992), chapters 5 and 7; the other ranges
- are estimates that cover a heavy truck (resources-src/reference-data.md).
Label	VehSuspDataTitle
	"Suspension Data : "
Label	VehSuspCopyAxlesButn
	"Copy to Other Axles"
Numeric	VehSuspLatLoadxfer	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Roll couple distribution"
Numeric	VehSuspLongLoadxfer	float	UNIT_NONE	*	0	5	0	10	10.2f
	"Inter-tandem load transfer coefficient"
Error	ErVehSuspLatLoadXfer	E
	"The roll couple distribution of a rear axle of a vehicle with more than two axles cannot exceed 0.5: each rear axle carries it, and the front axle the rest."
Error	WrVehSuspLatLoadXferShared	W
	"The roll couple shares of the axles were not a valid distribution (each share from 0 to 1, at most 0.5 on each rear axle of a vehicle with more than two axles), so they were shared out again: %s."
Label	VehSpringsDataTitle
	"Springs and Shocks :"
Numeric	VehSuspRideRate	float	UNIT_LINEAR_STIFFNESS	lb/in	50	3000	0	20000	10.1f
	"Ride rate at wheel"
Numeric	VehSuspAuxRollStiff	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	0	4000000	0	20000000	10.2f
	"Auxiliary roll stiffness"
Numeric	VehRollCtrHt	float	UNIT_SMALL_LENGTH	in	0	40	-50	100	10.2f
	"Roll centre height"
Numeric	VehSuspLatSpringSpace	float	UNIT_SMALL_LENGTH	in	0	80	0	120	10.2f
	"Lateral spring spacing"
Numeric	VehSuspDamping	float	UNIT_LINEAR_DAMPING	lb*sec/in	2	80	0	500	10.2f
	"Damping rate at wheel"
Numeric	VehSuspFriction	float	UNIT_FORCE	lb	0	200	0	2000	10.1f
	"Coulomb friction"
Numeric	VehSuspFrictionNullBand	float	UNIT_SMALL_VELOCITY	in/sec	0	5	0	50	10.4f
	"Friction null band"
Label	VehSuspInertiaTitle
	"Inertias :"
Label	VehSuspSolidType
	"Solid Axle"
Numeric	VehSuspMass	float	UNIT_MASS	lb*sec2/in	0.1	12	0	50	10.3f
	"Solid axle mass"
Numeric	VehSuspWeight	float	UNIT_WEIGHT	lb	38.6	4633	0	19304	10.1f
	"Solid axle weight"
Numeric	VehSuspInertia	float	UNIT_INERTIA	lb*sec2*in	1	6000	0	50000	10.3f
	"Roll / yaw inertia"
Label	VehCamberDataTitle
	"Camber :"
Numeric	VehCamber	float	UNIT_ANGLE	rad	-0.05	0.05	-0.35	0.35	10.2f
	"Camber"
Label	VehRollSteerSolidTitle
	"Roll Steer :"
Numeric	VehRollSteer	float	UNIT_NONE	*	-0.3	0.3	-1	1	10.3f
	"Roll steer coefficient (deg/deg)"
Label	VehSuspStopsTitle
	"Jounce and Rebound Stops :"
Numeric	VehSuspDeflection	float	UNIT_SMALL_LENGTH	in	1	8	0	30	10.2f
	"Max deflection to stop"
Numeric	VehSuspStopLinearRate	float	UNIT_LINEAR_STIFFNESS	lb/in	0	50000	0	500000	10.1f
	"Linear deflection rate of stop"
Numeric	VehSuspStopCubicRate	float	UNIT_NONE	*	0	100000	0	10000000	10.1f
	"Cubic deflection rate of stop (lb/in3)"
Numeric	VehSuspStopEnrgRatio	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Energy ratio of stop"
- Tire editors: the tire selection, Save As into the user database and the physical data. The
- radius, width, dual spacing and pressure limits follow the size tables of The Tire and Rim
- Association Year Book for passenger, light-truck and truck tires; the rolling resistance
- constant Gillespie (1992), Fundamentals of Vehicle Dynamics, ch. 4. Deflections, trail,
- aligning torque, inertias, tread and the skid-mark load are estimates around the generic
- database's tires (resources-src/reference-data.md).
Label	TireInformationTitle
	"Tire Information : "
Label	TirePhysicalDataTitle
	"Tire Physical Data :"
Label	TireName
	"Name"
Label	TireType
	"Type"
Label	TireCategoryPassengerCar
	"Passenger Car"
Label	TireCategoryLightTruck
	"Light Truck"
Label	TireCategoryHeavyTruck
	"Heavy Truck"
Label	TireCategoryMobileHome
	"Mobile Home"
Label	TireMfr
	"Manufacturer"
Label	TireModel
	"Model"
Label	TireSize
	"Size"
Label	TireSourceDB
	"Source Database"
Label	TireDuals
	"Dual Tires"
Label	TirePhysicalDataButn
	"Physical Data..."
Label	TireFrictionDataButn
	"Friction..."
Label	TireCalfaDataButn
	"Lateral Force vs Slip Angle..."
Label	TireCgammaDataButn
	"Lateral Force vs Inclination..."
Label	TireSlipRolloffDataButn
	"Slip vs Roll-off..."
Label	DeleteButn
	"Delete"
Error	QuDeleteTire	Q
	"Delete the tire %s from the user database?"
Error	ErDupVal	Q
	"The user database holds a tire of this type, manufacturer, model and size already. Replace it?"
Numeric	TireDualSpace	float	UNIT_SMALL_LENGTH	in	12	14	8	20	10.2f
	"Dual spacing"
Numeric	TireWidthRange	float	UNIT_SMALL_LENGTH	in	5	12.5	4	20	10.2f
	"Section width of the size"
Numeric	TireRadiusRange	float	UNIT_SMALL_LENGTH	in	6.5	12.25	5	40	10.2f
	"Rim radius of the size"
Numeric	TireUnloadedRadius	float	UNIT_SMALL_LENGTH	in	10	22	5	40	10.2f
	"Unloaded radius"
Numeric	TireMaxWidth	float	UNIT_SMALL_LENGTH	in	5	12.5	4	20	10.2f
	"Maximum width"
Numeric	TireTreadWidth	float	UNIT_SMALL_LENGTH	in	3	12	0	20	10.2f
	"Tread width"
Numeric	TireTreadDepth	float	UNIT_SMALL_LENGTH	in	0.06	1	0	2	10.3f
	"Tread depth"
Numeric	TireNominalPressure	float	UNIT_PRESSURE	psi	26	110	15	130	10.1f
	"Nominal pressure"
Numeric	TireDeflRate1	float	UNIT_LINEAR_STIFFNESS	lb/in	800	6000	0	50000	10.1f
	"Initial deflection rate"
Numeric	TireDeflRate2	float	UNIT_LINEAR_STIFFNESS	lb/in	800	20000	0	200000	10.1f
	"Secondary deflection rate"
Numeric	TireDefl2	float	UNIT_SMALL_LENGTH	in	0	6	0	12	10.2f
	"Deflection at secondary rate"
Numeric	TireDeflMax	float	UNIT_SMALL_LENGTH	in	0	9	0	20	10.2f
	"Maximum deflection"
Numeric	TirePneumaticTrail	float	UNIT_SMALL_LENGTH	in	0	3	0	12	10.2f
	"Pneumatic trail"
Numeric	TireTorqueCoef	float	UNIT_NONE	*	0	1	0	10	10.3f
	"Aligning torque coefficient"
Numeric	TireMass	float	UNIT_MASS	lb*sec2/in	0.0259	0.647	0	2.6	10.4f
	"Tire mass"
Numeric	TireWeight	float	UNIT_WEIGHT	lb	10	250	0	1000	10.1f
	"Tire weight"
Numeric	TirePolarInertia	float	UNIT_INERTIA	lb*sec2*in	2	150	0	2000	10.2f
	"Spin inertia"
Numeric	TireSteerInertia	float	UNIT_INERTIA	lb*sec2*in	1	75	0	10000	10.1f
	"Steer inertia"
Numeric	TireRollConst	float	UNIT_NONE	*	0.005	0.03	0	0.1	10.4f
	"Rolling resistance constant"
Numeric	TireRollLinear	float	UNIT_NONE	*	0	0.005	0	0.1	10.4f
	"Rolling resistance linear coefficient"
Numeric	TireMinSkidFz	float	UNIT_FORCE	lb	100	5000	0	20000	10.1f
	"Minimum load for skid marks"
- Damage data dialog: a vehicle's crush from its deformation code, crush energy and delta-V.
- The crush depth's limits are estimates: typical crush of passenger cars up to about 60 in, the
- valid limit well beyond the length of a heavy truck's front.
Label	EventDamageTitle
	"Damage Data - "
Label	EventCDC
	"CDC"
Numeric	EventPDOF	float	UNIT_ANGLE	rad	-3.1415927	3.1415927	-6.2831853	6.2831853	10.2f
	"PDOF"
Coord2	EventImpulseCtr	float	UNIT_SMALL_LENGTH	in	10.2f
	"Impulse centre"
	*	*	*	*	x
	*	*	*	*	y
Label	EventNewtonsLaw
	"Use equal and opposite forces"
Numeric	EventEBS	float	UNIT_SMALL_VELOCITY	in/sec	0	1000	0	*	10.2f
	"EBS"
Label	DamageProfileLabel
	"Damage profile"
Label	DamageProfileEES
	"EES"
Label	DamageProfileAStiff
	"A Stiff..."
Label	DamageProfileBStiff
	"B Stiff..."
Label	DamageProfileApply
	"Apply"
Label	DamageProfileZones
	"Zones"
Label	DamageProfileZone
	"1 zone"
Label	DamageProfileZoneCount
	"%d zones"
Label	DamageProfileResults
	"Results"
Label	DamageProfileTopView
	"Top view of the vehicle with its crush profile and force direction"
Numeric	EventDamageWidth	float	UNIT_SMALL_LENGTH	in	0	*	0	*	10.2f
	"Damage width"
Numeric	EventDamageOffset	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Damage offset"
Numeric	EventDamageDeltaVTotal	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V, total"
Numeric	EventDamageDeltaVLong	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V, longitudinal"
Numeric	EventDamageDeltaVLat	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V, lateral"
Numeric	EventDamageEnergy	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Crush energy"
Numeric	EventDamageForce	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Peak force"
Column	EventDamageCrushLocn	float	UNIT_NONE	*	8.2f
	"Crush"
	"Station"
	*	*	*	*
Column	EventDamageCrushDepth	float	UNIT_SMALL_LENGTH	in	8.2f
	"Crush"
	"Depth"
	0	60	0	200
Error	QuDamageOverwrite	Q
	"Replace the damage data of this vehicle with the profile of the new code?"
Error	ErBadCDCCode	E
	"The code cannot be read: 7 characters, a clock direction 01 to 12, location F, B, R or L, a horizontal letter of that side, extent 1 to 9."
Error	ErInvalidCDC	E
	"The damage cannot be analysed: check the zones, the crush stiffness, the mass and the force direction."
Error	ErBadPosition	E
	"The basis of the damage data is neither EES nor damage profile."

- Brake design: the brake assembly of one wheel and its anti-lock data
Label	BrakeInformationTitle
	"Brake Assembly : "
Numeric	BrakeTimeLag	float	UNIT_TIME	sec	0	0.5	0	100	10.3f
	"Time lag"
Numeric	BrakeTimeRise	float	UNIT_TIME	sec	0	0.5	0	100	10.3f
	"Time rise"
Numeric	BrakePushoutPress	float	UNIT_PRESSURE	psi	0	150	0	1000	10.2f
	"Push-out pressure"
Numeric	BrakeTorqueRatio	float	UNIT_TORQUE_RATIO	in*lb/psi	0	2500	0	10000	10.2f
	"Torque ratio"
Numeric	BrakeProportionStart	float	UNIT_PRESSURE	psi	0	1500	0	5000	10.2f
	"Proportioning start pressure"
Numeric	BrakeProportionRatio	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Proportioning ratio"
Numeric	BrakeAntilockEffect	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Antilock effectiveness"
Label	BrakeTimingGroup
	"Timing"
Label	BrakeTypeGroup
	"Brake Assembly"
Label	BrakeTypeLabel
	"Brake Assembly Type : "
Label	BrakeEditButn
	"Edit ..."
Label	BrakeProportionGroup
	"Proportioning Valve"
Label	BrakeProportionOnLabel
	"Proportion On"
Label	BrakeAntilockGroup
	"Antilock"
Label	BrakeAntilockOnLabel
	"Simple Antilock On"
Label	BrakeAbsDesignerButn
	"ABS Designer..."
Label	AirBrakeButtonTitle
	"Brake Designer"
Label	2DBrakeDesignTitle
	"2D Brake Designer"
Label	AirChamberType
	"Chamber"
Label	BrakeUndefinedValue
	"undefined"
Label	BrakeGenericType
	"Generic"
Label	BrakeDiscType
	"Disc"
Label	BrakeDuoServoType
	"Duo-Servo Drum"
Label	BrakeDuplexType
	"Duplex Drum"
Label	Brake1PistonType
	"Single Piston Drum"
Label	Brake2PistonType
	"Dual Piston Drum"
Label	BrakeSCamType
	"S-Cam Air Drum"
Label	Brake1WedgeType
	"Single Wedge Air Drum"
Label	Brake2WedgeType
	"Dual Wedge Air Drum"
Label	BrakeAirDiscType
	"Air Disc"
Error	ErDifferentRtLtBrakeTypes	W
	"The left and right brakes of this axle are of different types."
Label	AbsWheelDataTitle
	"ABS Wheel Data:"
Label	AbsWheelKinematicsGroup
	"Wheel Kinematics"
Label	AbsPressureModulationGroup
	"Pressure Modulation"
Numeric	AbsWheelMinAbsVelocity	float	UNIT_SMALL_VELOCITY	in/sec	0	440	0	2000	10.1f
	"Minimum velocity"
Numeric	AbsWheelTireSlipMin	float	UNIT_NONE	*	0	0.5	0	1	10.3f
	"Tire slip (%/100) - Min"
Numeric	AbsWheelTireSlipMax	float	UNIT_NONE	*	0	0.5	0	1	10.3f
	"Tire slip (%/100) - Max"
Numeric	AbsWheelSpinAccelMin	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	-500	0	-5000	0	10.1f
	"Spin accel - Min"
Numeric	AbsWheelSpinAccelMax	float	UNIT_ANGULAR_ACCELERATION	rad/sec2	0	500	0	5000	10.1f
	"Spin accel - Max"
Numeric	AbsWheelCycleRate	float	UNIT_FREQUENCY	Hz	1	20	0.1	100	10.2f
	"Cycle rate"
Numeric	AbsWheelApplyDelay	float	UNIT_TIME	sec	0	0.2	0	2	10.3f
	"Apply delay"
Numeric	AbsWheelApplyRatePri	float	UNIT_PRESSURE_RATE	psi/sec	0	20000	0	100000	10.1f
	"Apply rate - Pri"
Numeric	AbsWheelApplyRateSec	float	UNIT_PRESSURE_RATE	psi/sec	0	20000	0	100000	10.1f
	"Apply rate - Sec"
Numeric	AbsWheelReleaseDelay	float	UNIT_TIME	sec	0	0.2	0	2	10.3f
	"Release delay"
Numeric	AbsWheelReleaseRate	float	UNIT_PRESSURE_RATE	psi/sec	0	20000	0	100000	10.1f
	"Release rate"
- Aerodynamic drag and body torsion of a vehicle. Drag coefficient valid 0-2, typical 0.25-1.0,
- lift coefficient valid -2 to 2, projected area typical 1,000-15,500 in^2 after Hucho, W.-H.
- (ed.) (1998), Aerodynamics of Road Vehicles, 4th ed., SAE (cars to heavy trucks); the lift's
- typical range, the area's valid range, the centre of pressure and the torsion values are
- estimates around the record's defaults (resources-src/reference-data.md).
Label	VehDragTitle
	"Aerodynamic Drag : "
Error	WrDragSurfaceShown	W
	"The stored surface %d does not exist; the first is shown."
Numeric	VehAirDragCoef	float	UNIT_NONE	*	0.25	1	0	2	10.3f
	"Drag coefficient"
Numeric	VehAirLiftCoef	float	UNIT_NONE	*	-1	1	-2	2	10.3f
	"Lift coefficient"
Numeric	VehAirSurface	float	UNIT_AREA	in2	1000	15500	0	50000	10.1f
	"Projected area"
Coord3	VehAirDragCoords	float	UNIT_LENGTH	in	10.2f
	"Centre of pressure"
	-300	300	-1200	1200	x
	-100	100	-500	500	y
	-150	50	-500	500	z
Label	VehicleTorsionTitle
	"Body Torsion : "
Numeric	CGtoAxis	float	UNIT_LENGTH	in	-40	40	-200	200	10.2f
	"CG to torsion axis"
Numeric	TorsionStiff	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	10000000	1000000000	0	10000000000	10.0f
	"Torsional stiffness"

- Airbags and seat belts of a vehicle. Webbing breaking strength valid 0-12,000 lb, typical
- 1,000-7,000 lb, after FMVSS No. 209 (49 CFR 571.209: pelvic belts 26,689 N, torso belts
- 22,241 N). The airbag values, the anchor positions and the other webbing values are estimates
- around the record's defaults (resources-src/reference-data.md).
Label	VehAirbagDataTitle
	"Air Bag : "
Error	WrSeatPositionShown	W
	"The stored seat position %d does not exist; the first is shown."
Error	WrBeltShown	W
	"The stored belt %d of the seat does not exist; the torso belt is shown."
Coord3	VehAirbagCoords	float	UNIT_LENGTH	in	10.2f
	"Deployment point"
	-300	300	-1200	1200	x
	-100	100	-500	500	y
	-150	50	-500	500	z
Numeric	VehAirbagInitRad	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.2f
	"Initial bag radius"
Numeric	VehAirbagLength	float	UNIT_SMALL_LENGTH	in	0	40	0	200	10.2f
	"Passenger bag length"
Numeric	VehAirbagInitPress	float	UNIT_PRESSURE	psi	0	30	0	500	10.2f
	"Initial pressure"
Numeric	VehAirbagThickness	float	UNIT_SMALL_LENGTH	in	0	1	0	10	10.3f
	"Membrane thickness"
Numeric	VehAirbagVolume	float	UNIT_VOLUME	in3	0	20000	0	200000	10.1f
	"Full inflation volume"
Numeric	VehAirbagDischargeCoef	float	UNIT_NONE	*	0	1	0	2	10.3f
	"Discharge coefficient"
Numeric	VehAirbagVentArea	float	UNIT_AREA	in2	0	20	0	200	10.2f
	"Discharge vent area"
Numeric	VehAirbagVentPress	float	UNIT_PRESSURE	psi	0	30	0	500	10.2f
	"Pressure to open vent hole"
Numeric	VehAirbagMaxPenetration	float	UNIT_SMALL_LENGTH	in	0	40	0	200	10.2f
	"Maximum penetration"
Numeric	VehAirbagConvergCrit	float	UNIT_FORCE	lb	0	100	0	10000	10.2f
	"Force convergence criterion"
Numeric	VehAirbagElastic	float	UNIT_PRESSURE	psi	0	100000	0	10000000	10.2f
	"Bag elastic modulus"
Numeric	VehAirbagElasticRebnd	float	UNIT_PRESSURE	psi	0	100000	0	10000000	10.2f
	"Bag rebound modulus"
Numeric	VehAirbagElasticBotm	float	UNIT_PRESSURE	psi	0	100000	0	10000000	10.2f
	"Bag bottom-out modulus"
Numeric	VehAirbagGasRho	float	UNIT_DENSITY	lb*sec2/in4	0	1	0	100	10.4f
	"Gas density"
Numeric	VehAirbagGasFlowRate	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	10	0	1000	10.3f
	"Gas mass flow rate"
Numeric	VehAirbagCp	float	UNIT_NONE	*	0	10	0	1000	10.3f
	"Gas specific heat"
Numeric	VehAirbagMaxColmDist	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.2f
	"Maximum column collapse distance"
Numeric	VehAirbagMaxColmLoad	float	UNIT_FORCE	lb	0	5000	0	100000	10.1f
	"Column collapse load"
Numeric	VehAirbagColumnAngle	float	UNIT_ANGLE	rad	0	1.0472	-1.5707963	1.5707963	10.2f
	"Column angle"
Label	VehBeltDataTitle
	"Belt Restraints : "
Coord3	VehBeltAnchorCoordsLeft	float	UNIT_LENGTH	in	10.2f
	"Anchor point"
	-300	300	-1200	1200	x
	-100	100	-500	500	y
	-150	50	-500	500	z
Coord3	VehBeltAnchorCoordsRight	float	UNIT_LENGTH	in	10.2f
	"Right anchor point"
	-300	300	-1200	1200	x
	-100	100	-500	500	y
	-150	50	-500	500	z
Coord2	VehBeltStiff1	float	UNIT_LINEAR_STIFFNESS	lb/in	10.1f
	"Linear stretch rate"
	0	10000	0	10000000	Left
	0	10000	0	10000000	Right
Coord2	VehBeltStiff2	float	UNIT_QUADRATIC_STIFFNESS	lb/in2	10.2f
	"Quadratic stretch rate"
	-1000	1000	-1000000	1000000	Left
	-1000	1000	-1000000	1000000	Right
Coord2	VehBeltStiff3	float	UNIT_CUBIC_STIFFNESS	lb/in3	10.3f
	"Cubic stretch rate"
	-100	100	-1000000	1000000	Left
	-100	100	-1000000	1000000	Right
Coord2	VehBeltDamp	float	UNIT_LINEAR_DAMPING	lb*sec/in	10.3f
	"Damping constant"
	0	10	0	10000	Left
	0	10	0	10000	Right
Coord2	VehBeltForceMax	float	UNIT_FORCE	lb	10.1f
	"Breaking strength"
	1000	7000	0	12000	Left
	1000	7000	0	12000	Right
Coord2	VehBeltUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	10.1f
	"Unloading slope"
	1	100000	0.001	100000000	Left
	1	100000	0.001	100000000	Right

- Brake design: the brake designers, their materials and the S-cam designer
Label	BrakeDesignTitle
	"Brake Designer : "
Label	BrakeStrokeFactorBtn
	"Stroke Factor ..."
Label	BrakeFrictionButn
	"Friction ..."
Label	BrakeMaterialButn
	"Material ..."
Label	BrakeApplyButn
	"Apply"
Label	BrakeAirChamberLbl
	"Air Chamber - "
Label	BrakeChamberLabel
	"Chamber : "
Label	AirChamberType9
	"Type 9"
Label	AirChamberType12
	"Type 12"
Label	AirChamberType18
	"Type 18"
Label	AirChamberType20
	"Type 20"
Label	AirChamberType24
	"Type 24"
Label	AirChamberType30
	"Type 30"
Label	AirChamberType36
	"Type 36"
Numeric	AirChamberArea	float	UNIT_AREA	in2	9	36	1	100	10.2f
	"Area"
Label	BrakeSlackAdjusterLbl
	"Slack Adjuster - "
Numeric	BrakeSlackAdjrLen	float	UNIT_SMALL_LENGTH	in	4	7	0.5	20	10.2f
	"Slack adjuster length"
Numeric	BrakeSCamRadius	float	UNIT_SMALL_LENGTH	in	0.3	1	0	5	10.3f
	"S-cam radius"
Numeric	Brake2ndDeflFactor	float	UNIT_NONE	*	0.5	1	0	1	10.3f
	"Stroke factor at secondary deflection"
Numeric	BrakeStrokeAt2ndDefl	float	UNIT_SMALL_LENGTH	in	1	2.5	0	5	10.2f
	"Stroke at secondary deflection"
Numeric	BrakeMaxStroke	float	UNIT_SMALL_LENGTH	in	1.5	3	0	6	10.2f
	"Maximum stroke"
Numeric	BrakeExpanCoef	float	UNIT_NONE	*	0	0.002	0	0.01	10.5f
	"Expansion coefficient (in/degF)"
Label	BrakeShoeDrumLbl
	"Shoe/Drum - "
Numeric	BrakeDrumDia	float	UNIT_SMALL_LENGTH	in	7	18	1	30	10.2f
	"Drum diameter"
Numeric	BrakeDrumWidth	float	UNIT_SMALL_LENGTH	in	1	8	0	15	10.2f
	"Drum width"
Numeric	BrakeDrumThickness	float	UNIT_SMALL_LENGTH	in	0.2	1.5	0	5	10.3f
	"Drum thickness"
Label	BrakeLiningLabel
	"Lining"
Label	PrimaryLbl
	"Pri"
Label	SecondaryLbl
	"Sec"
Coord2	BrakeLiningArcLen	float	UNIT_ANGLE	rad	10.1f
	"Lining arc"
	1	2.4	0	3.1415927	Pri
	1	2.4	0	3.1415927	Sec
Coord2	BrakeLiningAlph1	float	UNIT_ANGLE	rad	10.1f
	"Lining start from end opposite pin"
	0	1.2	0	3.1415927	Pri
	0	1.2	0	3.1415927	Sec
Label	BrakeLiningAlph1Help
	"Measured at the drum centre from the end of the diameter through the shoe pin opposite the pin, to the lining"
Coord2	BrakeLiningThickness	float	UNIT_SMALL_LENGTH	in	10.3f
	"Lining thickness"
	0.2	1	0	3	Pri
	0.2	1	0	3	Sec
Coord2	BrakeShoePinRad	float	UNIT_SMALL_LENGTH	in	10.2f
	"Shoe pin radius"
	2	8	0	20	Pri
	2	8	0	20	Sec
Coord2	BrakeShoeBlockLen	float	UNIT_SMALL_LENGTH	in	10.2f
	"Shoe block length"
	4	16	0	40	Pri
	4	16	0	40	Sec
Numeric	BrakeEfficiency	float	UNIT_NONE	*	0.5	1	0	1	10.3f
	"Efficiency"
Calc	BrakeFactor	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Brake factor"
Calc	ActuationFactor	float	UNIT_NONE	*	*	*	*	*	10.4f
	"Actuation factor"
Label	BrakeMaterialTitle
	"Brake Designer Material Properties : "
Label	BrakeRotorPropLabel
	"Rotor/Drum Properties"
Label	BrakeLiningPropLabel
	"Lining Properties"
Numeric	Density	float	UNIT_BULK_DENSITY	lb/in3	0.05	0.4	0	2	10.3f
	"Density"
Numeric	SpecificHeat	float	UNIT_SPECIFIC_HEAT	in*lb/lb/degF	500	3000	0	10000	10.1f
	"Specific heat"
Numeric	Conduction	float	UNIT_CONDUCTION	in*lb/in2/hr/degF/in	0.05	10	0	100	10.3f
	"Conduction coefficient"
Numeric	Convection	float	UNIT_CONVECTION	in*lb/in2/hr/degF	0.1	1	0	10	10.4f
	"Convection coefficient"
Numeric	ConvectionVel	float	UNIT_CONVECTION_VELOCITY	in*lb*sec/in2/hr/degF/in	0	0.01	0	1	10.4f
	"Velocity dependence"

- Brake design: the disc, drum and wedge designers. Their ranges are estimates around the base
- designer numbers (model/VehicleBrakeData.cpp), as the other designer fields. The rotor rows and
- the wheel cylinder rows hold diameters (the torque model reads them so), in inches.
Label	BrakeCaliperLabel
	"Caliper - "
Label	BrakeRotorLabel
	"Rotor - "
Label	BrakePadsLabel
	"Pads"
Label	BrakeWheelCylLabel
	"Wheel Cylinder - "
Label	BrakeWedgeLabel
	"Wedge - "
Label	BrakePadInnerLbl
	"Inner"
Label	BrakePadOuterLbl
	"Outer"
Label	BrakeNumberPistons
	"Number of pistons"
Numeric	BrakePistonDiameter	float	UNIT_SMALL_LENGTH	in	0.5	3	0.1	6	10.3f
	"Piston diameter"
Numeric	BrakeOuterRadius	float	UNIT_SMALL_LENGTH	in	8	18	1	30	10.2f
	"Rotor outer diameter"
Numeric	BrakeInnerRadius	float	UNIT_SMALL_LENGTH	in	4	14	0	30	10.2f
	"Rotor inner diameter"
Numeric	BrakeRotorThickness	float	UNIT_SMALL_LENGTH	in	0.3	2	0	5	10.3f
	"Rotor thickness"
Coord2	BrakePadThickness	float	UNIT_SMALL_LENGTH	in	10.3f
	"Pad thickness"
	0.2	1.25	0	3	Inner
	0.2	1.25	0	3	Outer
Coord2	BrakeIncAngle	float	UNIT_ANGLE	rad	10.1f
	"Pad inclination angle"
	0	0.7853982	-1.5707963	1.5707963	Inner
	0	0.7853982	-1.5707963	1.5707963	Outer
Numeric	BrakePushrodLeverMultiplier	float	UNIT_NONE	*	5	20	0	100	10.2f
	"Pushrod lever multiplier"
Numeric	PriAirChamberArea	float	UNIT_AREA	in2	9	36	1	100	10.2f
	"Primary chamber area"
Numeric	BrakeCylDist	float	UNIT_SMALL_LENGTH	in	2	8	0	20	10.2f
	"Wheel cylinder distance"
Numeric	BrakePriPistonArea	float	UNIT_SMALL_LENGTH	in	0.5	3	0.1	6	10.3f
	"Primary cylinder diameter"
Numeric	BrakeSecPistonArea	float	UNIT_SMALL_LENGTH	in	0.5	3	0.1	6	10.3f
	"Secondary cylinder diameter"
Coord2	BrakeLiningBeta	float	UNIT_ANGLE	rad	10.1f
	"Lining beta"
	0	0.7853982	-1.5707963	1.5707963	Pri
	0	0.7853982	-1.5707963	1.5707963	Sec
Coord2	BrakeAbutmentDist	float	UNIT_SMALL_LENGTH	in	10.2f
	"Abutment distance"
	2	8	0	20	Pri
	2	8	0	20	Sec
Coord2	BrakeAbutmentWidth	float	UNIT_SMALL_LENGTH	in	10.2f
	"Abutment width"
	0	3	0	10	Pri
	0	3	0	10	Sec
Coord2	BrakeAbutmentAngle	float	UNIT_ANGLE	rad	10.1f
	"Abutment angle"
	0	0.5236	-1.5707963	1.5707963	Pri
	0	0.5236	-1.5707963	1.5707963	Sec
Coord2	BrakeAbutmentFrict	float	UNIT_NONE	*	10.3f
	"Abutment friction"
	0	0.5	0	1	Pri
	0	0.5	0	1	Sec
Numeric	BrakeWedgeLocaction	float	UNIT_SMALL_LENGTH	in	2	8	0	20	10.2f
	"Wedge location"
Numeric	BrakeWedgeAngle	float	UNIT_ANGLE	rad	0.1745	0.5236	0.0175	1.5707963	10.1f
	"Wedge angle"
Numeric	BrakeWedgeAnglePri	float	UNIT_ANGLE	rad	0.1745	0.5236	0.0175	1.5707963	10.1f
	"Primary wedge angle"
Numeric	BrakeWedgeAngleSec	float	UNIT_ANGLE	rad	0.1745	0.5236	0.0175	1.5707963	10.1f
	"Secondary wedge angle"

- Brake design: the lining friction tables and the stroke factor table, each with its graph.
- Lining friction typical 0.15-0.55 (friction classes D to G of the lining edge code, SAE J866);
- push-rod stroke typical up to 2.5 in (the largest readjustment limit of 49 CFR 393.47(e));
- lining temperature typical 0-800 degF (the shipped tables); sliding speed and the multiplier and
- every valid range are estimates.
Label	BrakeFrictionTitle
	"Lining Friction Properties : "
Label	BrakeFrictionGraphTitle
	"Lining Friction vs Temperature"
Label	BrakeTemperature
	"Lining Temperature"
Label	BrakeFriction
	"Friction Coefficient"
Column	LiningTemp	float	UNIT_TEMPERATURE	Farenheit	8.1f
	"Lining"
	"Temperature"
	0 800 -100 2000
Column	LiningFriction	float	UNIT_NONE	*	8.3f
	"Friction"
	"Coefficient"
	0.15 0.55 0 1
Column	SlidingSpeed	float	UNIT_SMALL_VELOCITY	in/sec	8.1f
	"Sliding"
	"Speed"
	0 1200 0 5000
Column	FrictionMult	float	UNIT_NONE	*	8.3f
	"Friction"
	"Multiplier"
	0.5 1.5 0 2
Error	ErBrakeTableNotRising	E
	"Row %d of the table: the value in the first column must be greater than in the rows above it."
Label	BrakeStrokeFactorTitle
	"Stroke Factor"
Label	BrakeStrokeFactorTableHdg
	"Stroke Factor vs. Stroke"
Label	BrakeStrokeFactorGraphLbl
	"Stroke Factor vs. Stroke"
Label	BrakeStrokeFactorGraphXLbl
	"Push-rod Stroke"
Label	BrakeStrokeFactorGraphYLbl
	"Stroke Factor"
Column	BrakeStroke	float	UNIT_SMALL_LENGTH	in	8.2f
	"Push-rod"
	"Stroke"
	0 2.5 0 6
Column	BrakeStrokeFactor	float	UNIT_NONE	*	8.3f
	"Stroke"
	"Factor"
	0 1 0 1
Error	ErBrkDesgrTooManyBrkStk	E
	"The stroke factor table holds at most %d points. Please clear a row before adding another."

- Brake design: the vehicle's brake system and its anti-lock controller
Label	BrakeSystemPressTitle
	"Brake System Pressure vs Pedal Force : "
Label	BrakeSystemTypeLbl
	"Brake System Type"
Label	BrakeSystemTypeLblHydraulic
	"Hydraulic"
Label	BrakeSystemTypeLblAir
	"Air"
Label	BrakeWheelAssyGroupLbl
	" Wheel Brake Assembly "
Label	BrakeWheelAxleNumLbl
	"Axle Number"
Label	BrakeWheelBrkAssyTypeLbl
	"Brake Assembly Type"
Label	BrakeWheelBrkTypeDiscLbl
	"Disc"
Label	BrakeWheelBrkTypeDrumLbl
	"Drum"
Label	BrakeSystemHasAbsLabel
	"ABS Installed"
Numeric	BrakeSystemPressRatio	float	UNIT_NONE	*	1	50	0	100	10.2f
	"Pedal ratio (psi/lb)"
Label	DirtyVehicleBrakeSystem
	"The brake system changed"
Label	AbsDataTitle
	"ABS System Data: "
Label	AbsSysGeneralGroup
	"General"
Label	AbsSysDelayGroup
	"Delay"
Label	AbsSysSourceControlLabel
	"Control Source"
Label	AbsSysSourceThisVehLabel
	"Use Controller On This Vehicle"
Label	AbsSysSourceTowVehLabel
	"Use Controller On Tow Vehicle"
Label	AbsSysAlgorithm
	"ABS Algorithm"
Label	AbsSysAlgorithm1
	"Algorithm 1"
Label	AbsSysAlgorithm2
	"Algorithm 2"
Label	AbsSysSampleMethod
	"Control Method"
Label	AbsSysDelayMethod
	"Delay Method"
Label	AbsSysMethodSystem
	"System"
Label	AbsSysMethodAxle
	"Axle"
Label	AbsSysMethodWheel
	"Wheel"
Numeric	AbsSysCycleRate	float	UNIT_FREQUENCY	Hz	1	20	0.1	100	10.2f
	"Cycle rate"
Numeric	AbsSysMinAbsPress	float	UNIT_PRESSURE	psi	0	100	0	1000	10.2f
	"ABS pressure threshold"
Numeric	AbsSysMinAbsVelocity	float	UNIT_SMALL_VELOCITY	in/sec	0	440	0	2000	10.1f
	"ABS velocity threshold"
Numeric	AbsSysFrictThreshold	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Low friction threshold"
Numeric	AbsSysApplyDelay	float	UNIT_TIME	sec	0	0.2	0	2	10.3f
	"Apply delay"
Numeric	AbsSysReleaseDelay	float	UNIT_TIME	sec	0	0.2	0	2	10.3f
	"Release delay"
- Chassis editors: a wheel's spindle axis, camber table, roll steer polynomial and anti-pitch table.
- Caster, king-pin, camber, toe and steering-stop ranges: Gillespie (1992), chapter 7 (the typical
- caster, toe and stop angles and every length, torque and stiffness range are estimates); the
- anti-pitch range 0-100 %; the roll-steer coefficients and the deflection ranges are estimates.
Label	VehSpindleTitle
	"Spindle Axis :"
Numeric	VehCaster	float	UNIT_ANGLE	rad	0	0.174533	-0.174533	0.261799	10.2f
	"Caster"
Numeric	VehKingPinInclination	float	UNIT_ANGLE	rad	0.087266	0.261799	0	0.349066	10.2f
	"King-pin inclination"
Numeric	VehSteeringOffset	float	UNIT_SMALL_LENGTH	in	-3	3	-12	12	10.2f
	"Steering offset at ground"
Numeric	VehSteeringAxleLength	float	UNIT_SMALL_LENGTH	in	0	10	-30	30	10.2f
	"Stub-axle length"
Numeric	VehSteeringToeIn	float	UNIT_ANGLE	rad	-0.017453	0.017453	-0.087266	0.087266	10.2f
	"Toe-in"
Numeric	VehSteeringFriction	float	UNIT_TORQUE	in*lb	0	1000	0	10000	10.1f
	"Steer-axis friction torque"
Numeric	VehSteerStopAngle	float	UNIT_ANGLE	rad	0.349066	0.785398	0	1.047198	10.1f
	"Steering stop angle"
Numeric	VehSteerStopRate	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	0	1000000000	0	10000000000	10.1f
	"Steering stop stiffness"
Numeric	VehSteerStopDamping	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Steering stop energy ratio"
Label	VehCamberTableTitle
	"Camber vs Jounce/Rebound :"
Label	VehHalfGraphTitle
	"Half-Track Change vs Jounce/Rebound"
Label	VehCamberXTitle
	"Jounce/Rebound"
Label	VehCamberY1Title
	"Camber"
Column	VehJounceRbnd	float	UNIT_SMALL_LENGTH	in	8.2f
	"Jounce Rebound"
	"Deflection"
	-15 15 -30 30
Column	VehWheelCamber	float	UNIT_ANGLE	rad	8.2f
	"Wheel Camber"
	"Camber"
	-0.087266 0.087266 -0.174533 0.174533
Column	VehHalfTrack	float	UNIT_SMALL_LENGTH	in	8.3f
	"Half-Track Change"
	"Half-track"
	-2 2 -10 10
Label	VehRollSteerTitle
	"Roll Steer :"
Numeric	VehRollSteerConst	float	UNIT_NONE	*	-1	1	-5	5	10.3f
	"Constant coefficient"
Numeric	VehRollSteerLinear	float	UNIT_NONE	*	-2	2	-10	10	10.3f
	"Linear coefficient"
Numeric	VehRollSteerQuad	float	UNIT_NONE	*	-0.2	0.2	-1	1	10.4f
	"Quadratic coefficient"
Numeric	VehRollSteerCubic	float	UNIT_NONE	*	-0.02	0.02	-0.1	0.1	10.5f
	"Cubic coefficient"
Label	VehRollSteerGraphLabel
	"Roll Steer vs Deflection"
Label	VehRollSteerYAxis
	"Deflection"
Label	VehRollSteerXAxis
	"Roll steer"
Calc	VeRollSteerGraph	float	UNIT_NONE	*	*	*	*	*	10.2f
	"Roll steer"
Label	VehAntipitchTableTitle
	"Anti - Pitch vs Jounce/Rebound :"
Label	VehAntipitchGraphTitle
	"Anti-Pitch vs Jounce/Rebound"
Label	VehAntipitchTableDefl
	"Jounce/Rebound"
Label	VehAntipitchTableData
	"Anti-pitch"
Column	VehAntiPitchCol	float	UNIT_PERCENT	%	8.1f
	"Anti-Pitch"
	"Anti-pitch"
	0 100 0 100
Error	ErTableRowsMax	E
	"The table holds at most %d rows. Please clear a row before adding another."
- Vehicle contact surfaces and their contact material: the surfaces dialog, its name dialog, the
- material dialog's fields and graph. The ranges are estimates about the default vehicle material
- (a force constant of 0, a linear stiffness of 982.8 lb/in, a maximum force of 1580 lb at 2.5 in)
- and about a heavy truck's body for the corners (resources-src/reference-data.md).
Coord3	VehContactCoords1	float	UNIT_LENGTH	in	10.2f
	"First Corner"
	-300	300	-1200	1200	x
	-100	100	-300	300	y
	-150	50	-600	300	z
Coord3	VehContactCoords2	float	UNIT_LENGTH	in	10.2f
	"Middle Corner"
	-300	300	-1200	1200	x
	-100	100	-300	300	y
	-150	50	-600	300	z
Coord3	VehContactCoords3	float	UNIT_LENGTH	in	10.2f
	"Third Corner"
	-300	300	-1200	1200	x
	-100	100	-300	300	y
	-150	50	-600	300	z
Label	VehicleContactDataTitle
	"Contact Surfaces : "
Label	Interior
	"Interior"
Label	Exterior
	"Exterior"
Label	Vertex
	"Vertex"
Label	Face
	"Face"
Label	Group
	"Group"
Error	ErBadCoorforSurface	E
	"The three corners of the contact surface are one point. Move at least one corner."
Error	ErMT25S	E
	"A vehicle holds at most 25 contact surfaces."
Error	ErEmptyNames	E
	"Enter a name for the contact surface."
Error	ErExistingSurface	E
	"The vehicle already has a contact surface of that name."
Error	ErNoCSA	E
	"There is no contact surface to give a material."
Error	ErW2Del	Q
	"Delete the contact surface shown?"
Error	ErNoSa2D	E
	"There is no contact surface to delete."
Error	ErBadCN	E
	"An event of the case could not be found; its contacts were not marked changed."
Label	VehMaterialPropTitle
	"Material Properties : "
Numeric	VehMaterialConst	float	UNIT_FORCE	lb	0	1000	-10000	100000	10.1f
	"Constant"
Numeric	VehMaterialStiff1	float	UNIT_LINEAR_STIFFNESS	lb/in	0	10000	0	10000000	10.1f
	"Linear Stiffness"
Numeric	VehMaterialStiff2	float	UNIT_QUADRATIC_STIFFNESS	lb/in2	-1000	1000	-1000000	1000000	10.2f
	"Quadratic Stiffness"
Numeric	VehMaterialStiff3	float	UNIT_CUBIC_STIFFNESS	lb/in3	-100	100	-1000000	1000000	10.3f
	"Cubic Stiffness"
Numeric	VehMaterialDamp	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	10	0	10000	10.3f
	"Damping Constant"
Numeric	VehMaterialFriction	float	UNIT_FRICTION	*	0	1.2	0	5	10.3f
	"Friction Constant"
Numeric	VehMaterialForceMax	float	UNIT_FORCE	lb	0	20000	0	10000000	10.1f
	"Maximum Force"
Numeric	VehMaterialDeflMax	float	UNIT_SMALL_LENGTH	in	0	24	0	1000	10.2f
	"Maximum Deflection"
Numeric	VehMaterialUnload	float	UNIT_LINEAR_STIFFNESS	lb/in	1	100000	0.001	100000000	10.1f
	"Unloading Slope"
Numeric	VehMaterialPenetrnMax	float	UNIT_SMALL_LENGTH	in	0	10	0	100	10.2f
	"Max Deflection / Time Step"
Label	VehMaterialGraphTitle
	"Force - Deflection"
Label	VehMaterialXTitle
	"Deflection"
Label	VehMaterialYTitle
	"Force"
Label	VehMaterialOpenTitle
	"Open Vehicle Materials"
Label	VehMaterialSaveTitle
	"Save As Vehicle Materials"
Error	ErVehMatBadFmax	E
	"The loading curve never reaches the maximum force: it turns down at a deflection of %.2f %s, where its force is %.1f %s. Lower the maximum force, or change the stiffnesses."

- Chassis editors: the steering system, per axle.
- Gear ratio valid 1-50, typical 12-36 (cars about 15-20, heavy trucks up to 36): Gillespie (1992),
- chapters 6 and 8. The column and linkage ranges around the record's defaults (column friction
- 50 in*lb, friction lag 0.075 s) are estimates.
Label	SteerSystemInfoTitle
	"Steering System : "
Label	SteerDataAxle1
	"Axle 1"
Label	SteerDataAxle2
	"Axle 2"
Label	SteerDataAxle3
	"Axle 3"
Numeric	SteerSystemGearRatio	float	UNIT_NONE	*	12	36	1	50	10.2f
	"Steering gear ratio"
Numeric	SteerColumnFriction	float	UNIT_TORQUE	in*lb	0	200	0	2000	10.2f
	"Steering column friction"
Numeric	SteerColumnInertia	float	UNIT_INERTIA	lb*sec2*in	0	5	0	100	10.3f
	"Steering column inertia"
Numeric	SteerColumnStiffness	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	0	100000	0	10000000	10.1f
	"Steering column stiffness"
Numeric	SteerLinkageMass	float	UNIT_MASS	lb*sec2/in	0	1	0	10	10.4f
	"Steering linkage mass"
Numeric	SteerLinkageStiffness	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	0	1000000	0	100000000	10.1f
	"Steering linkage stiffness"
Numeric	SteerLinkageDamping	float	UNIT_TORSIONAL_DAMPING	in*lb*sec/rad	0	1000	0	100000	10.2f
	"Steering linkage damping"
Numeric	SteerSystemFrictionLag	float	UNIT_TIME	sec	0	0.5	0	5	10.3f
	"Steering friction lag"
Error	ErBadAxles	E
	"The vehicle's number of axles is not 1, 2 or 3: no axle can be chosen."
Error	ErAxleLTEZ	E
	"The vehicle has no axles: it has no steering to edit."
Error	WrSteerAxleShown	W
	"The steering data named an axle the vehicle does not have; axle 1 is shown."
Label	DirtyVehicleSteeringSystem
	"The steering system changed"

- Inter-vehicle connections and vehicle lights: the connection and properties dialogs, the lights
- dialog. The connection ranges are estimates about the connection record's defaults (a radius of
- 10 in, friction 0.3, linear stiffness 1,000,000 lb/in, breakaway force 1,000,000 lb); the cone
- angle and drop-off cover the ranges of a spot light's cut-off angle (0 to 90 degrees) and
- drop-off rate (0 to 1) of the scene library (resources-src/reference-data.md).
Label	VehConnectTitle
	"Inter - Vehicle Connections : "
Label	VehConnectPropsTitle
	"Connection Properties : "
Label	VehConnectTypeNoneButn
	"None"
Label	VehConnectTypeHitchButn
	"Hitch"
Label	VehConnectTypeKPButn
	"King Pin"
Label	VehConnectTypeFixedEyeButn
	"Fixed Eye"
Label	VehConnectTypeHingedEyeButn
	"Hinged Eye"
Label	VehConnectTypeBallButn
	"Ball"
Label	VehConnectType5WhlButn
	"Fifth Wheel"
Label	VehConnectTypeHookButn
	"Hook"
Coord3	VehConnectCoord1	float	UNIT_LENGTH	in	10.2f
	"Front Point"
	-100	400	-1200	1200	x
	-60	60	-300	300	y
	-100	100	-300	300	z
Coord3	VehConnectCoord2	float	UNIT_LENGTH	in	10.2f
	"Rear Point"
	-400	100	-1200	1200	x
	-60	60	-300	300	y
	-100	100	-300	300	z
Numeric	VehConnectRadius	float	UNIT_SMALL_LENGTH	in	0	30	0	200	10.2f
	"Radius"
Numeric	VehConnectFriction	float	UNIT_NONE	*	0	1	0	5	10.3f
	"Friction"
Numeric	VehConnectPropsFreePlay	float	UNIT_SMALL_LENGTH	in	0	2	0	24	10.2f
	"Free Play"
Numeric	VehConnectPropsStiffLin	float	UNIT_LINEAR_STIFFNESS	lb/in	0	10000000	0	1000000000	10.1f
	"Stiffness"
Numeric	VehConnectPropsDampLin	float	UNIT_LINEAR_DAMPING	lb*sec/in	0	1000000	0	100000000	10.1f
	"Damping"
Coord3	VehConnectPropsMaxArtic	float	UNIT_ANGLE	rad	10.1f
	"Max Articulation"
	0	3.1415927	0	6.2831853	Roll
	0	1.5707963	0	3.1415927	Pitch
	0	3.1415927	0	6.2831853	Yaw
Numeric	VehConnectPropsStiffAng	float	UNIT_TORSIONAL_STIFFNESS	in*lb/rad	0	1000000000	0	100000000000	10.1f
	"Stiffness"
Numeric	VehConnectPropsDampAng	float	UNIT_TORSIONAL_DAMPING	in*lb*sec/rad	0	10000000	0	1000000000	10.1f
	"Damping"
Numeric	VehConnectPropsMaxForce	float	UNIT_FORCE	lb	0	10000000	0	1000000000	10.1f
	"Breakaway Force"
Numeric	VehConnectPropsMaxTorque	float	UNIT_TORQUE	in*lb	0	100000000	0	10000000000	10.1f
	"Breakaway Torque"
Label	VehLightTitle
	"Vehicle Lights :"
Label	VehicleLightIDListLbl
	"Lights :"
Label	VehicleLightNameLbl
	"Name :"
Label	VehicleLightTypeLbl
	"Type :"
Label	VehLightGroup
	"Light Properties"
Label	VehLightColorBtn
	"Color..."
Label	VehLightTestBtn
	"Test"
Numeric	VehLightIntensity	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Intensity"
Coord2	VehLightDirection	float	UNIT_ANGLE	rad	10.1f
	"Direction"
	-0.7853982	0.7853982	-3.1415927	3.1415927	Azimuth
	-0.7853982	0.7853982	-1.5707963	1.5707963	Zenith
Coord2	VehLightDirSlider	float	UNIT_ANGLE	rad	10.1f
	"Direction"
	-3.1415927	3.1415927	-3.1415927	3.1415927	Azimuth
	-1.5707963	1.5707963	-1.5707963	1.5707963	Zenith
Numeric	VehLightConeAngle	float	UNIT_ANGLE	rad	0.0872665	0.7853982	0	1.5707963	10.1f
	"Cone Angle"
Numeric	VehLightDropoff	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Drop-off"
- Damage studio window: vehicle, layers, transparency, photo views and files
Label	DamageStudioNextVeh
	"Next"
Label	DamageStudioPrevVeh
	"Prev"
Label	DamageStudioViewerGrp
	"Viewer"
Label	DamageStudioProfileGrp
	"Damage Profile"
Label	DamageStudioDamageLbl
	"Damage"
Label	DamageStudioViewInUseLbl
	"In Use"
Label	DamageStudioTransparLbl
	"Trans"
Label	DamageStudioPhotoViewLbl
	"View"
Label	DamageStudioPhotoInfoButn
	"Info..."
Label	DamageStudioFilenameLbl
	"Filename"
Label	DamageStudioClrButton
	"Clear"
Label	OptionsButn
	"Options ..."
Label	ResetButn
	"Reset"
Label	DamageStudioGeomSimDamage
	"Simulated Damage"
Label	DamageStudioGeomUndamaged
	"Undamaged"
Label	DamageStudioGeometerFromFile
	"Geometry from File"
Label	DamageStudioGeomPhoto
	"Photo"
Label	DamageStudioDamageDimensions
	"Damage Dimensions"
Numeric	DamageStudioTransparency	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Transparency"
- Damage studio profiles: force direction, width, offset, elevations, crush table, deformation code faults
Numeric	DamageStudioPDOFAzimuth	float	UNIT_ANGLE	rad	-3.1415927	3.1415927	-3.1415927	3.1415927	10.1f
	"PDOF Azimuth (%s)"
Numeric	DamageStudioPDOFZenith	float	UNIT_ANGLE	rad	-1.5707963	1.5707963	-1.5707963	1.5707963	10.1f
	"PDOF Zenith (%s)"
Numeric	DamageStudioWidth	float	UNIT_SMALL_LENGTH	in	0.001	200	0.001	1000	10.2f
	"Width"
Numeric	DamageStudioOffset	float	UNIT_SMALL_LENGTH	in	-200	200	-1000	1000	10.2f
	"Offset"
Numeric	DamageStudioElevation	float	UNIT_SMALL_LENGTH	in	-200	200	-1000	1000	10.2f
	"Elevation"
Numeric	DamageStudioCrushDepth	float	UNIT_SMALL_LENGTH	in	0	60	-500	500	10.2f
	"Crush Depth"
Numeric	DamageStudioFreeSpace	float	UNIT_SMALL_LENGTH	in	0	60	-500	500	10.2f
	"Free Space"
Numeric	DamageStudioTotalCrush	float	UNIT_SMALL_LENGTH	in	0	120	-1000	1000	10.2f
	"Total Crush"
Label	DamageStudioProfileNumLbl
	"Profile No"
Label	DamageStudioProfileNumZonesLbl
	"Number of Zones"
Label	DamageStudioElevationNo
	"Elevation No"
Label	DamageStudioIsUsed
	"Is Used"
Label	DamageStudioCrushNo
	"No."
Label	DamageStudioCnum
	"C"
Error	ErPhys8300	E
	"The deformation code must have 7 characters."
Error	ErPhys8301	E
	"Characters 1 and 2 of the deformation code (the clock direction of the force) must be 01 to 12."
Error	ErPhys8302	E
	"Character 3 of the deformation code (the damaged side) must be B, F, L, R, T, U or X."
Error	ErPhys8304	E
	"Character 4 of the deformation code (the horizontal location) must be C, D, L, R, Y or Z for a front or back damage."
Error	ErPhys8305	E
	"Character 4 of the deformation code (the horizontal location) must be B, D, F, P, Y or Z for a side, top or underside damage."
Error	ErPhys8306	E
	"Character 5 of the deformation code (the vertical location) must be A, E, G, H, L or M for a front, back or side damage."
Error	ErPhys8307	E
	"Character 5 of the deformation code (the vertical location) must be C, D, L, R, Y or Z for a top or underside damage."
Error	ErPhys8308	E
	"Character 6 of the deformation code (the type of damage distribution) must be A, E, K, N, O, S, U or W."
Error	ErPhys8310	E
	"Character 7 of the deformation code (the extent zone) must be a digit 0 to 9."
- 3-D editor: object attributes, groups and the viewer choice (friction and water-depth ranges
- are estimates: dry asphalt to ice, and standing water up to ten feet)
Numeric	EdFrictionValue	float	UNIT_FRICTION	*	0.1	1.2	0	2	10.2f
	"Friction Factor"
Numeric	EdWaterDepth	float	UNIT_SMALL_LENGTH	in	0	120	0	1000	10.2f
	"Water Depth"
Error	ErEditGroupMat	E
	"The material of a group cannot be edited: ungroup it first."
Label	3dEdViewerXZ
	"Top View (X-Y)"
Label	3dEdViewerYZ
	"Front View (X-Z)"
Label	3dEdViewerXY
	"Right View (Y-Z)"
Label	3dEdViewerPerspective
	"Perspective View"
Label	3dEdViewerAll
	"All Four Views"
Label	3dEdViewerOptionsTitle
	"3-D Editor Viewer Options"
Label	3dEdViewerOptionsShowViewers
	"Show Viewer(s)"
- 3-D editor: the surface editor
Label	EdSurfaceEditorTitle
	"Surface Editor"
Label	SurfacePickMode
	"Pick Mode"
Label	SurfaceBindMode
	"Bind to"
Label	SurfaceAddPoint
	"Add"
Label	EdClosePolyBtn
	"End"
Label	SurfaceReverseNormal
	"Rev Nrml"
Error	ErPickFace	E
	"A face has no position of its own: pick Object or Vertex to apply a position."
- 3-D editor: the light editor
Coord2	EdHuLightPosAngle	float	UNIT_ANGLE	rad	10.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Azimuth
	-1.5707963	1.5707963	-1.5707963	1.5707963	Zenith
Coord2	EdVeLightPosAngle	float	UNIT_ANGLE	rad	10.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Azimuth
	-1.5707963	1.5707963	-1.5707963	1.5707963	Zenith
Coord2	EdEnLightPosAngle	float	UNIT_ANGLE	rad	10.2f
	"Angle"
	-3.1415927	3.1415927	-6.2831853	6.2831853	Azimuth
	-1.5707963	1.5707963	-1.5707963	1.5707963	Zenith
Label	EdLightEditorLbl
	"Light Editor"
Numeric	LightIntensity	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Intensity"
Numeric	LightDropOff	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Drop-off Rate"
Numeric	LightAngle	float	UNIT_ANGLE	rad	0	1.5707963	0	1.5707963	10.2f
	"Cone"
- 3-D editor: the texture editor
Label	TextureEdTitle
	"Texture Editor"
Label	TextureEdList
	"Textures "
Label	TextureEdMapping
	"Mapping "
Label	TextureEdOptions
	"Options "
Label	TextureEdApply
	"Accept"
Label	TextureEdRemove
	"None"
Label	TextureMappingDefault
	"Default"
Label	TextureMappingReflect
	"Reflection"
Label	TextureMappingXy
	"Plane X-Y"
Label	TextureMappingYz
	"Plane Y-Z"
Label	TextureMappingXz
	"Plane X-Z"
Label	TextureOptionsRepeat
	"Repeat"
Label	TextureOptionsClamp
	"Clamp"
Numeric	TextureEdTransX	float	UNIT_NONE	*	-1	1	-1	1	10.2f
	"Translate X "
Numeric	TextureEdTransY	float	UNIT_NONE	*	-1	1	-1	1	10.2f
	"Translate Y "
Numeric	TextureEdRotate	float	UNIT_NONE	*	0	360	0	360	10.1f
	"Rotate "
Numeric	TextureEdRepeatX	float	UNIT_NONE	*	-100	100	-100	100	10.2f
	"Repeat X "
Numeric	TextureEdRepeatY	float	UNIT_NONE	*	-100	100	-100	100	10.2f
	"Repeat Y "
Numeric	TextureEdScaleX	float	UNIT_NONE	*	-100000	100000	-100000	100000	10.2f
	"Scale X "
Numeric	TextureEdScaleY	float	UNIT_NONE	*	-100000	100000	-100000	100000	10.2f
	"Scale Y "
Error	ErRotate	E
	"The rotation lies above 360 degrees."
Error	ErUnknownMap	E
	"This texture mapping is not known."
Error	ErUnknownOption	E
	"This texture option is not known."
Error	ErNoTexFiles	E
	"No texture image files were found: "
Label	VehWizardTitle
	"Vehicle Wizard - "
Numeric	VehWeight2D	float	UNIT_WEIGHT	lb	500	80000	1	200000	10.1f
	"Total Weight"
Numeric	VehWeightDist	float	UNIT_NONE	*	0.3	0.8	0	1	10.4f
	"Front/Rear Weight Dist"
Numeric	VehWeightFrontAxle	float	UNIT_WEIGHT	lb	0	80000	0	200000	10.1f
	"Weight on Front Axle"
Numeric	VehWeightRearAxle	float	UNIT_WEIGHT	lb	0	80000	0	200000	10.1f
	"Weight on Rear Axle"
Numeric	VehWeightRearSusp	float	UNIT_WEIGHT	lb	0	80000	0	200000	10.1f
	"Weight on Rear Susp"
Numeric	VehFrontConnLoad	float	UNIT_WEIGHT	lb	0	80000	-200000	200000	10.1f
	"Connection Load"
Numeric	VehAxleWeight	float	UNIT_WEIGHT	lb	0	80000	-200000	200000	10.1f
	"Axle Weight"
Numeric	VehSuspensionWeight	float	UNIT_WEIGHT	lb	0	80000	-200000	200000	10.1f
	"Weight on Susp"
Numeric	VehWheelbase	float	UNIT_LENGTH	in	60	600	1	1200	10.3f
	"Wheelbase"
Numeric	VehCgToFrontAxle	float	UNIT_LENGTH	in	0	400	-1200	1200	10.3f
	"CG to Front Axle"
Numeric	VehCgToRearAxle	float	UNIT_LENGTH	in	-400	0	-1200	1200	10.3f
	"CG to Rear Axle"
Numeric	VehCgToRearSusp	float	UNIT_LENGTH	in	-600	0	-1200	1200	10.3f
	"CG to Rear Suspension"
Numeric	VehInterTandemDist	float	UNIT_LENGTH	in	36	120	0	600	10.3f
	"Inter-Tandem Dist"
Numeric	VehInterAxleDist	float	UNIT_LENGTH	in	36	120	0	600	10.3f
	"Inter-Axle Spacing"
Numeric	VehTrackWidthFront	float	UNIT_LENGTH	in	40	100	1	200	10.3f
	"Track Width, Front"
Numeric	VehTrackWidthRear	float	UNIT_LENGTH	in	40	100	1	200	10.3f
	"Track Width, Rear"
Numeric	VehTrackWidth	float	UNIT_LENGTH	in	40	100	1	200	10.3f
	"Track Width"
Numeric	VehCgToAxle	float	UNIT_LENGTH	in	-100	100	-1200	1200	10.3f
	"CG to Axle"
Numeric	VehAxleToFrontConn	float	UNIT_LENGTH	in	36	600	1	1200	10.3f
	"Axle to Front Connection"
Numeric	VehCgToSusp	float	UNIT_LENGTH	in	-600	100	-1200	1200	10.3f
	"CG to Susp Center"
Numeric	VehSuspToFrontConn	float	UNIT_LENGTH	in	36	600	1	1200	10.3f
	"Susp Center to Front Conn"
Numeric	VehSuspToRearConn	float	UNIT_LENGTH	in	-300	300	-1200	1200	10.3f
	"Susp Center to Rear Conn"
- Tire tables per load and speed: lateral force against slip and inclination angle, friction,
- roll-off, and the value dialogs of their lists. Ranges after Pacejka, H. B. (2012), Tire and
- Vehicle Dynamics, 3rd ed., ch. 1 and 4; the longitudinal stiffness, camber stiffness, lateral
- force, speed and in-use ranges are estimates (resources-src/reference-data.md).
Label	TireCalfaTableTitle
	"Lateral Force vs Slip Angle :"
Label	TireCgammaTableTitle
	"Lateral Force vs Inclination Angle :"
Label	TireFrictionTableTitle
	"Friction Table :"
Label	TireRolloffTableTitle
	"Roll-off Table :"
Label	TireCalfaGraphTitle
	"Lateral Force vs Slip Angle"
Label	TireCalfaGraphXAxis
	"Slip angle "
Label	TireCalfaGraphYAxis
	"Lateral force "
Label	TireCgammaGraphTitle
	"Lateral Force vs Inclination Angle"
Label	TireCgammaGraphXAxis
	"Inclination angle "
Label	TireCgammaGraphYAxis
	"Lateral force "
Label	VehFrictionGraphTitle
	"Longitudinal Friction vs Slip"
Label	VehFrictGraphXTitle
	"Longitudinal slip "
Label	VehFrictGraphYTitle
	"Friction coefficient"
Label	TireRolloffGraphTitle
	"Roll-off vs Longitudinal Slip"
Label	TireRolloffGraphXAxis
	"Longitudinal slip "
Label	TireRolloffGraphYAxis
	"Roll-off factor "
Numeric	TireLoadLabel	float	UNIT_FORCE	lb	200	5000	0	20000	10.1f
	"Load"
Numeric	TireSpeedLabel	float	UNIT_VELOCITY	in/sec	0	1200	0	2000	10.1f
	"Speed"
Numeric	TireInUse	float	UNIT_NONE	*	0.5	1	0	2	10.3f
	"In-use factor"
Numeric	TireCalfa	float	UNIT_CORNERING_STIFFNESS	lb/rad	5000	60000	0	200000	10.1f
	"Cornering stiffness"
Numeric	TireCgamma	float	UNIT_CORNERING_STIFFNESS	lb/rad	0	6000	0	60000	10.1f
	"Camber stiffness"
Numeric	TireMuxPeak	float	UNIT_FRICTION	*	0.5	1.2	0.05	2	10.3f
	"Peak longitudinal friction"
Numeric	TireMuyPeak	float	UNIT_FRICTION	*	0.5	1.2	0.05	2	10.3f
	"Peak lateral friction"
Numeric	TireMuSlide	float	UNIT_FRICTION	*	0.4	1	0.05	2	10.3f
	"Slide friction"
Numeric	TireSlipMuxPeak	float	UNIT_NONE	*	0.08	0.3	0.01	1	10.3f
	"Slip at peak friction"
Numeric	TireLongStiffness	float	UNIT_FORCE	lb	2000	60000	0	200000	10.1f
	"Longitudinal stiffness"
Numeric	TireLongSlip	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Longitudinal slip"
Numeric	TireSlipAngle	float	UNIT_NONE	*	0	20	0	90	10.1f
	"Slip angle (deg)"
Numeric	TireLongRolloff	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Longitudinal roll-off"
Numeric	TireLatRolloff	float	UNIT_NONE	*	0	1	0	1	10.3f
	"Lateral roll-off"
Column	VehCalfaTableAlfa	float	UNIT_ANGLE	rad	8.2f
	"Slip angle"
	"Slip angle"
	0 0.34906585 0 1.5707963
Column	VehCalfaTableFy	float	UNIT_FORCE	lb	10.1f
	"Lateral force"
	"Lateral force"
	0 10000 -20000 20000
Column	VehCgammaTableAlfa	float	UNIT_ANGLE	rad	8.2f
	"Inclination angle"
	"Inclination angle"
	0 0.17453293 -0.52359878 0.52359878
Column	VehCgammaTableFy	float	UNIT_FORCE	lb	10.1f
	"Lateral force"
	"Lateral force"
	0 2000 -20000 20000
Column	VehLongSlipCol	float	UNIT_NONE	*	8.3f
	"Longitudinal slip"
	"Slip"
	0 1 0 1
Column	VehFrictionCol	float	UNIT_FRICTION	*	8.2f
	"Friction"
	"Friction"
	0 1.2 0 2
Column	VehSlipCol	float	UNIT_NONE	*	8.2f
	"Longitudinal slip"
	"Slip"
	0 1 0 1
Error	ErMorethan3	E
	"A table holds at most three loads and three speeds."
Error	ErMorethan6	E
	"The table holds at most six longitudinal slips and six slip angles."
Error	ErDelLoadSp	E
	"The table has one load and one speed, which it needs: there is nothing to delete."
Error	ErDelLSoSA	E
	"The table has one longitudinal slip and one slip angle, which it needs: there is nothing to delete."
Error	ErEditLoaSp	E
	"There is no value to edit."
Error	ErNoValuesToEdit	E
	"There is no %s value to edit."
Error	ErInDeleteLastItem	E
	"The last %s value is needed and cannot be deleted."
Error	ErTireValueExists	E
	"The list holds this value already. Please give another value."
Error	WaTireTableCounts	W
	"The table held more (or fewer) values than it can; it is shown with the nearest count it can hold."
- The drivetrain dialog: the engine's power curves, idle speed and drivetrain inertia. Engine speed
- and idle speed after Heywood (2018), power up to 1,000 kW; the typical power and the inertia are
- estimates (resources-src/reference-data.md).
Label	VehDrivetrainTitle
	"Drivetrain : "
Column	VehEngineSpeedColumn	float	UNIT_ROTATIONAL_SPEED	rad/sec	8.1f
	"Engine"
	"speed"
	50 750 0 1100
Column	VehEnginePowerColumn	float	UNIT_POWER	in*lb/sec	10.2f
	"Engine"
	"power"
	0 4430000 0 8900000
Column	VehEngineTorqueColumn	float	UNIT_TORQUE	in*lb	10.2f
	"Engine"
	"torque"
	* * * *
Numeric	VehEngineIdleSpeed	float	UNIT_ROTATIONAL_SPEED	rad/sec	55	110	30	200	10.1f
	"Engine idle speed"
Numeric	VehDrivetrainInertia	float	UNIT_INERTIA	lb*sec2*in	1	50	0	500	10.3f
	"Drivetrain inertia"
Label	VehDTGraphTitle
	"Engine Power Curves"
Label	VehDTyAxisTitle
	"Engine speed"
Label	VehDTxAxisTitle
	"Engine power"
Label	DirtyVehicleDrivetrain
	"The drivetrain changed"
- The two-dimensional vehicle: the body sides' distances from the centre of gravity with their
- crush stiffness, the reduced suspension and tire pages. Crush stiffness A and B after Strother,
- Woolley, James and Warner (1986), SAE 860371, and NHTSA's Vehicle Crash Test Database; Kv, the
- distances and the velocity dependence are estimates (resources-src/reference-data.md).
Label	DimensionLbl
	"Dimensions"
Label	StiffnessLbl
	"Crush Stiffness"
Numeric	CGToLocLength	float	UNIT_LENGTH	in	20	360	0	1200	10.3f
	"CG to front"
Numeric	CGToRearLocLength	float	UNIT_LENGTH	in	-400	-20	-1200	0	10.3f
	"CG to back"
Numeric	DistRight	float	UNIT_LENGTH	in	20	51	0	200	10.3f
	"CG to right side"
Numeric	DistLeft	float	UNIT_LENGTH	in	-51	-20	-200	0	10.3f
	"CG to left side"
Numeric	Astf	float	UNIT_CRUSH_STIFFNESS_A	lb/in	100	500	0	1000	10.2f
	"A"
Numeric	Bstf	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	20	200	0	500	10.3f
	"B"
Numeric	Kstf	float	UNIT_CRUSH_STIFFNESS_B	lb/in2	20	200	0	500	10.3f
	"Kv"
Label	VehSuspType
	"Suspension Type :"
Numeric	VelDependence	float	UNIT_NONE	*	-0.002	0	-0.01	0.01	10.5f
	"Velocity dependence (per in/sec)"
Label	SlipVsRollOff
	"Slip vs Roll-off..."
Label	DirtyVehicleTire
	"A vehicle tire changed"
- The transmission, differential and stability systems dialogs. Gear ratios after Gillespie (1992),
- ch. 2 (passenger cars to heavy-truck low gears); differential ratios likewise; the shift points'
- throttle is a fraction of wide-open throttle; the stability thresholds and rates are estimates
- about the record's defaults (resources-src/reference-data.md).
Label	VehTransDataTitle
	"Transmission Data : "
Label	VeTrans2Speed
	"2 Speed"
Label	VeTrans3Speed
	"3 Speed"
Label	VeTrans4Speed
	"4 Speed"
Label	VeTrans5Speed
	"5 Speed"
Label	VeTrans6Speed
	"6 Speed"
Label	VeTrans7Speed
	"7 Speed"
Label	VeTrans8Speed
	"8 Speed"
Label	VeTrans9Speed
	"9 Speed"
Label	VeTrans10Speed
	"10 Speed"
Label	VeTrans11Speed
	"11 Speed"
Label	VeTrans12Speed
	"12 Speed"
Label	VeTransGearRev
	"Reverse"
Label	VeTransGear1
	"1st"
Label	VeTransGear2
	"2nd"
Label	VeTransGear3
	"3rd"
Label	VeTransGear4
	"4th"
Label	VeTransGear5
	"5th"
Label	VeTransGear6
	"6th"
Label	VeTransGear7
	"7th"
Label	VeTransGear8
	"8th"
Label	VeTransGear9
	"9th"
Label	VeTransGear10
	"10th"
Label	VeTransGear11
	"11th"
Label	VeTransGear12
	"12th"
Label	VeTransGearColumn
	"Gear"
Column	VeTransRatioColumn	float	UNIT_NONE	*	8.3f
	"Ratio"
	"Gear ratio"
	-15 16 -20 20
Label	VeTransType
	"Type"
Label	VeTransManual
	"Standard"
Label	VeTransAutomatic
	"Automatic"
Numeric	VeTransSpeedMin	float	UNIT_ROTATIONAL_SPEED	rad/sec	50	750	0	1100	10.0f
	"Shift engine speed"
Numeric	VeTransSpeedMax	float	UNIT_ROTATIONAL_SPEED	rad/sec	50	750	0	1100	10.0f
	"Second shift engine speed"
Numeric	VeTransUpShiftMin	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Upshift point (fraction of WOT)"
Numeric	VeTransUpShiftMax	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Second upshift point (fraction of WOT)"
Numeric	VeTransDnShiftMin	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Downshift point (fraction of WOT)"
Numeric	VeTransDnShiftMax	float	UNIT_NONE	*	0	1	0	1	10.2f
	"Second downshift point (fraction of WOT)"
Column	VehThrottleColumn	float	UNIT_NONE	*	8.2f
	"Throttle"
	"Throttle (fraction of WOT)"
	0 1 0 1
Label	VehTransmissionGraphTitle
	"Shift Lines"
Label	VehTransxAxisTitle
	"Engine speed"
Label	VehTransyAxisTitle
	"Throttle"
Error	ErGearRatioSign	E
	"A reverse gear ratio must not be above 0, and a forward gear ratio must not be below 0."
Error	WrTransGearsShown	W
	"The transmission data named more than 12 forward gears; 12 are shown and stored."
Label	VehDiffDataTitle
	"Differential Data : "
Label	VeDiff1Speed
	"1 Speed"
Label	VeDiff2Speed
	"2 Speeds"
Label	VeDiff3Speed
	"3 Speeds"
Label	VeDiffGearHigh
	"High"
Label	VeDiffGearMed
	"Medium"
Label	VeDiffGearLow
	"Low"
Column	VeDiffRatioColumn	float	UNIT_NONE	*	8.3f
	"Ratio"
	"Differential ratio"
	2 7 0.01 20
Label	VeDiffTypeLbl
	"Type"
Label	VeDiffTypeStdLbl
	"Standard"
Label	VeDiffTypeLimSlipLbl
	"Limited Slip"
Label	VeDiffTypeLockedLbl
	"Locked"
Error	WrDiffSpeedsShown	W
	"The differential data named a number of speeds other than 1, 2 or 3; 1 speed is shown."
Label	VehEspDataTitle
	"Electronic Stability System : "
Label	VehEspHasTscLbl
	"Traction Control Installed"
Label	VehEspHasYcsLbl
	"Yaw Stability Control Installed"
Label	VehEspThresholdsLbl
	" Activation Thresholds "
Label	VehEspRatesLbl
	" Activation Rates "
Numeric	VeEspMinVel	float	UNIT_VELOCITY	in/sec	50	1000	0	5000	10.1f
	"Velocity"
Numeric	VeEspYawVelErr	float	UNIT_ANGULAR_VELOCITY	rad/sec	0.01	0.5	0	2	10.2f
	"Yaw velocity error"
Numeric	VeEspSpinVelErr	float	UNIT_ANGULAR_VELOCITY	rad/sec	0.2	10	0	50	10.1f
	"Wheel spin velocity error"
Numeric	VeEspWheelDiff	float	UNIT_ANGULAR_VELOCITY	rad/sec	0.2	10	0	50	10.1f
	"Wheel side-to-side difference"
Numeric	VeEspAxleDiff	float	UNIT_ANGULAR_VELOCITY	rad/sec	0.2	10	0	50	10.1f
	"Axle-to-axle difference"
Numeric	VeEspDriveTqMin	float	UNIT_TORQUE	in*lb	24	2400	0	24000	10.1f
	"Drive torque"
Numeric	VeEspBrakePressMin	float	UNIT_PRESSURE	psi	2	200	0	2000	10.1f
	"Brake pressure"
Numeric	VeEspDriveTqRate	float	UNIT_NONE	*	0.03	3	0	30	10.3f
	"Drive torque change"
Numeric	VeEspBrakePressRate	float	UNIT_NONE	*	8.6	860	0	8600	10.1f
	"Brake pressure change"
- Damage studio output variables: the variable box beside the vehicle and its options dialog
Calc	VehTime	float	UNIT_TIME	sec	*	*	*	*	10.3f
	"Time"
Calc	DamStudImpulseNo	float	UNIT_NONE	*	*	*	*	*	10.0f
	"Impulse number"
Calc	DamStudDeltaVtotal	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V"
Calc	DamStudDeltaVx	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V x"
Calc	DamStudDeltaVy	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V y"
Calc	DamStudDeltaVz	float	UNIT_SMALL_VELOCITY	in/sec	*	*	*	*	10.2f
	"Delta-V z"
Calc	DamStudDamEnergy	float	UNIT_ENERGY	in*lb	*	*	*	*	10.1f
	"Damage energy"
Calc	DamStudImpulse	float	UNIT_IMPULSE	lb*sec	*	*	*	*	10.1f
	"Impulse"
Calc	DamStudImpCtrx	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Impulse centre x"
Calc	DamStudImpCtry	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Impulse centre y"
Calc	DamStudImpCtrz	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Impulse centre z"
Calc	DamStudPdofAzimuth	float	UNIT_ANGLE	rad	*	*	*	*	10.1f
	"PDOF azimuth"
Calc	DamStudPdofZenith	float	UNIT_ANGLE	rad	*	*	*	*	10.1f
	"PDOF zenith"
Label	DamStudCDC
	"CDC"
Calc	DamStudDamageWidth	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Damage width"
Calc	DamStudWidthOffset	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Width offset"
Calc	DamStudDamageHeight	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Damage height"
Calc	DamStudHeightOffset	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Height offset"
Calc	DamStudMaxCrush	float	UNIT_SMALL_LENGTH	in	*	*	*	*	10.2f
	"Maximum crush"
Calc	VehKineticFtotImpact	float	UNIT_FORCE	lb	*	*	*	*	10.1f
	"Total impact force"
Label	DamStudOptnLbl
	"Damage Studio Options -"
Label	DamStudOptnPdofForces
	" PDOF/Forces "
Label	DamStudOptnShow
	"Show"
Label	DamStudOptnNone
	"None"
Label	DamStudOptnCurForce
	"Current Force"
Label	DamStudOptnPdofImpCtr
	"PDOF/Impulse Center"
Label	DamStudOptnColor
	"Color ..."
Label	DamStudOptnCrushVectors
	" Crush Vectors "
Label	DamStudOptnCurElev
	"Current Elevation"
Label	DamStudOptnAllElev
	"All Elevations"
Label	DamStudOptnSelectKeyRes
	" Select Key Results "
Label	DamStudOptnPdofColor
	"PDOF Color Dialog"
Label	DamStudOptnCrushColor
	"Crush Color Dialog"
