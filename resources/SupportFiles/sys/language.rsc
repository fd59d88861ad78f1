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
