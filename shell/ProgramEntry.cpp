// The entry point of Vesparo.exe: the DLL search is restricted (SafeDllSearch.h) before the C
// runtime starts, so before any static object is constructed and before anything the program
// does could make Windows load a library by name. The DLLs the program imports are already
// loaded by then, from the system's own folders, by the Windows loader.
//
// Runs ahead of the C runtime: only Windows functions may be called here.
#include <windows.h>

#include "shell/SafeDllSearch.h"

// The C runtime's start-up for a GUI program (MinGW): initialises the runtime, constructs the
// static objects, calls WinMain and ends the process with its result.
extern "C" int WinMainCRTStartup();

extern "C" int VesparoEntry() {
    RestrictDllSearchToSystem32(::GetModuleHandleA("kernel32.dll"));
    return WinMainCRTStartup();
}
