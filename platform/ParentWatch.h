#pragma once
// A helper program that the program starts (the drawing translator, the library builder) ends with
// the program, however the program ends (a kill with SIGKILL too): it asks the kernel to send it a
// signal when its parent ends. Otherwise it would run on as a child of the first process, for ever
// with a drawing that never ends.
namespace platform {

// Asks for the signal when the parent ends, and raises it at once when the parent has already
// gone (the program is then a child of the first process or of a reaper). The kernel sends it when
// the thread that started the program ends: the program starts and waits for its helpers on the
// same thread. A program run from a terminal so ends with its shell.
void endWithParent(int signal);

}  // namespace platform
