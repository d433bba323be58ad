// A stand-in "msctf.dll" (the text services library that input methods load by bare name into the
// program they serve), planted beside the program and in its working folder. It does nothing but
// leave behind, in the working folder, a file naming the copy that was loaded.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH] = "";
        const DWORD length = ::GetModuleFileNameA(self, path, MAX_PATH);
        HANDLE marker = ::CreateFileA("planted-msctf-was-loaded", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (marker != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(marker, path, length, &written, nullptr);
            ::CloseHandle(marker);
        }
    }
    return TRUE;
}
