// Where the program lets Windows look for the DLLs it, or a system component on its behalf, loads
// by name after start-up.
//
// The portable zip runs from wherever it was unpacked, often the Downloads folder, next to
// whatever else was downloaded. Windows looks in the program's own folder (and, for some loads,
// the working folder) before System32 for a DLL asked for by bare name, so a file named like one
// that a shell extension, an input method or the shell's URL handling loads on demand would run
// inside the program. The program's entry point (ProgramEntry.cpp) therefore limits that search
// to System32 before anything else runs. The DLLs the program loads itself are named by their
// full system path anyway (the 3-D controls library, the help program's cursor, COM), but for
// the common controls library: the framework loads it by name on purpose, since only a name goes
// through the manifest's redirection to common controls 6 (framework/CommonControls.h); this
// restriction is what keeps that name from finding a planted copy.
#pragma once

#include <windows.h>

// RestrictDllSearchToSystem32: makes System32 the only folder searched for a DLL named without
// a path, for the rest of the process.
//   Given: kernel32, the module that may export SetDefaultDllDirectories (the system's
//   kernel32 in the program; another module in tests).
//   Returns: true when the search is restricted; false when the function is missing (Windows
//   XP, and Vista or 7 without the update that added it) or refused: the search stays the
//   system's default.
//   The function is looked up at run time, never imported: an import of a function the system
//   lacks would stop the program from starting at all on those systems.
bool RestrictDllSearchToSystem32(HMODULE kernel32);
