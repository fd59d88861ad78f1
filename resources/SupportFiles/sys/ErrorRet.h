/* Error codes that calculation methods report; they are negative, since a located error carries
   its error number e as the code -e. The language file holds an Error entry named
   after each member with the message shown for it. Keep one member per line, each followed by
   a comma. */
enum ErrorRet {
    ERR_NONE = 0,
    ERR_GENERAL = -1,
    ERR_OUT_OF_MEMORY = -2,
    ERR_FILE_OPEN = -3,
    ERR_FILE_READ = -4,
    ERR_FILE_WRITE = -5,
    ERR_BAD_VERSION = -6,
    ERR_BAD_DATA = -7,
    ERR_NO_VEHICLES = -8,
    ERR_TOO_MANY_OBJECTS = -9,
    ERR_BAD_TIME_STEP = -10,
    ERR_NO_CONVERGENCE = -11,
    ERR_NUMERIC_OVERFLOW = -12,
    ERR_BAD_TIRE_DATA = -13,
    ERR_BAD_SUSPENSION_DATA = -14,
    ERR_BAD_ENVIRONMENT = -15,
    ERR_NO_TERRAIN_CONTACT = -16,
    ERR_BAD_DRIVER_CONTROLS = -17,
    ERR_BAD_COLLISION_DATA = -18,
    ERR_USER_STOP = -19,
    ERR_TIME_LIMIT = -20,
    ERR_CHANNEL = -21,
    ERR_LICENSE = -22,
    ERR_BAD_CALC_OPTIONS = -23,
};
