#include "shell/SafeDllSearch.h"

// From Windows 8's headers; the value is the same wherever the function exists.
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

bool RestrictDllSearchToSystem32(HMODULE kernel32) {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    if (kernel32 == nullptr) return false;
    auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    return setDefaultDllDirectories != nullptr && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}
