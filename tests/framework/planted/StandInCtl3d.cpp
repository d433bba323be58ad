// Stand-ins for a three-dimensional controls library, loaded by full path by the tests of
// AfxRegister3dControls: one that takes the registration, one that refuses it, and one that
// lacks the subclassing entry point. Built three times with different definitions.
#include <windows.h>

#ifndef STANDIN_REGISTER_RESULT
#define STANDIN_REGISTER_RESULT TRUE
#endif

extern "C" __declspec(dllexport) BOOL WINAPI Ctl3dRegister(HINSTANCE) { return STANDIN_REGISTER_RESULT; }
#ifndef STANDIN_WITHOUT_AUTOSUBCLASS
extern "C" __declspec(dllexport) BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE) { return TRUE; }
#endif
