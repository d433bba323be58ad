// A stand-in for the Windows help program, planted where the tests make the hyperlink label look
// for it: it carries the hand cursor (resource 106) and code that marks the process when it runs.
// The label must get the cursor without ever running this code.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) ::SetEnvironmentVariableA("VESPARO_PLANTED_HELP_RAN", "1");
    return TRUE;
}
