/*
 * Builds bounded paths under Windows folders and loads System32 libraries by full path, so
 * LoadLibraryA never searches the program's or the working folder; out is emptied before any
 * failure.
 */
#include "framework/SystemLibrary.h"

#include <cstring>

bool AfxSystemFilePath(SystemFolderReader readFolder, const char* fileName, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    if (fileName == nullptr) return false;
    char folder[MAX_PATH];
    // The reported length is checked against MAX_PATH before folder is read, since a buffer that
    // is too small yields the needed size.
    const UINT folderLength = readFolder(folder, MAX_PATH);
    const size_t fileLength = std::strlen(fileName);
    // A path that fits whole, its separator and NUL included, or none.
    if (folderLength == 0 || folderLength >= MAX_PATH || folderLength + 1 + fileLength + 1 > size)
        return false;
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '\\';
    std::memcpy(out + folderLength + 1, fileName, fileLength + 1);
    return true;
}

bool AfxSystemLibraryPath(const char* fileName, char* out, size_t size) {
    return AfxSystemFilePath(&::GetSystemDirectoryA, fileName, out, size);
}

HMODULE AfxLoadSystemLibrary(const char* fileName) {
    char path[MAX_PATH];
    // An overlong System32 path fails here and nothing is loaded, never a name cut short.
    if (!AfxSystemLibraryPath(fileName, path, sizeof path)) return nullptr;
    return ::LoadLibraryA(path);
}
