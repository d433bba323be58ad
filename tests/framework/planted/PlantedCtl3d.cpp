// A stand-in "CTL3D32.DLL" planted in a test's working directory. If the program ever loaded it,
// its marker export would be reachable and it would leave a file behind.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedMarker() { return 42; }
extern "C" __declspec(dllexport) BOOL WINAPI Ctl3dRegister(HINSTANCE) { return TRUE; }
extern "C" __declspec(dllexport) BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE) { return TRUE; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE f = ::CreateFileA("planted-ctl3d-was-loaded", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
    }
    return TRUE;
}
