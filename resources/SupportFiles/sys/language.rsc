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
Convert	in*lb*sec/rad	ft*lb*sec/deg	0.001454441
Convert	in*lb*sec/rad	N*m*sec/deg	0.0019719573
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

- Foundation: language resources and units
Error	ErNoUnitsFile	E
	"Cannot open the resource file '%s'.\nThe program cannot run without it."

- Dialog toolkit: numeric fields, edit grid, graph plot, confirmations
Error	ErFieldNotANumber	E
	"Please type a number in this field."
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

- Object lists
Error	ErNoNodeExists	E
	"Object %d does not exist"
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
