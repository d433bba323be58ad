// The shell's own static objects for the test programs that link the shell without the program's
// application object: in the program, shell/ProgramStatics.cpp defines them, in the same order,
// before that object.
#include "shell/HookWnd.h"
#include "shell/TrayNotifyIcon.h"

CCriticalSection HookChainLock;
const UINT g_nTaskbarCreatedMsg = ::RegisterWindowMessageA("TaskbarCreated");
