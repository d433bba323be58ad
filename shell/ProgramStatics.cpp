// The program's own static objects. Defined together in this one file because here the language
// constructs them in the order written and destroys them the other way, which start-up and exit
// need: the hook chain's lock first (the last to go, after every hook has left), then the number
// of the shell's "TaskbarCreated" broadcast, then the one application object.
#include "shell/HookWnd.h"
#include "shell/TrayApp.h"
#include "shell/TrayNotifyIcon.h"

CCriticalSection HookChainLock;
const UINT g_nTaskbarCreatedMsg = ::RegisterWindowMessageA("TaskbarCreated");
CTrayApp theApp;
