#pragma once
// Geometry files of the environment: the file-type table, the converter programs that turn
// DXF drawings and OBJ meshes into scene text, and reading a scene from them.
#include <string>

class SoSeparator;

// Index of the enabled file type whose extension is the text after the last '.' (the whole
// name without one), ignoring case; -1 for none or an empty name.
int fileTypeFromExtension(const char* name);
// 1 when the type holds 3-D geometry, 0 for an image or an index outside the table.
int fileTypeIsGeometry(int index);

// Runs the converter of a type (1 DXF: Sketchpipe with the path as its one argument; 2 OBJ:
// Facetpipe with the file on standard input) from the converter folder, started directly with
// no shell, and reads the scene text it writes. The process is always reaped. Null when the
// type has no converter, the file or the program cannot be opened, or the program fails: the
// reason is shown in a message box, or handed over in problem when the caller gives one.
SoSeparator* readSceneFromConverter(int type, const std::string& path, std::string* problem = nullptr);
