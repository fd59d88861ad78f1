#pragma once
// The user's own database "user.DB" must be of the program's file version: an older one is
// moved aside (as "user-v<version>.db", or "user-v<version>-<n>.db" when that name is taken) so
// that the program starts a new one, and the user is told where the old one went.
#include <string>

// Looks at "user.DB" in the database folder (ending with a separator). Returns the path the file
// was moved to, or empty when nothing was moved (no file, its version is current or unreadable,
// no free name among 150, or the copy failed).
std::string checkUserDatabaseVersion(const std::string& databaseFolder);

// The first free name for a database of that version in the folder; empty after 150 tries.
std::string freeOldUserDatabaseName(const std::string& databaseFolder, int version);
