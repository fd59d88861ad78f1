- Object lists
Error	ErNoNodeExists	E
	"Object %d does not exist"
