// The program's own static objects, in their order of construction (destruction runs the other
// way): the hook chain's lock, then the number of the shell's "TaskbarCreated" broadcast, both
// inline variables of the headers below, which the language initialises before the objects
// defined after them here; then the one application object.
#include "shell/HookWnd.h"         // HookChainLock
#include "shell/TrayNotifyIcon.h"  // g_nTaskbarCreatedMsg
#include "shell/TrayApp.h"

CTrayApp theApp;
