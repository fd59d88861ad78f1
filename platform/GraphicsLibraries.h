#pragma once
// The OpenGL driver libraries are loaded at run time and unloaded again when the display
// closes. This keeps every one that is loaded now in memory until the process ends, so that
// what they allocate still belongs to a known library when the leak checker of the test build
// looks at it at exit.
void holdGraphicsLibraries();
