/*
 * Joins a Windows folder, a backslash and a file name, refusing rather than truncating; for
 * example, a 19-character folder and "ole32.dll" need 19 + 1 + 9 + 1 = 30 bytes.
 */
#include "SystemFolders.h"

#include <cstring>

bool AfxSystemFilePath(SystemFolderReader readFolder, const char* fileName, char* out, size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    char folder[MAX_PATH];
    const UINT length = readFolder(folder, MAX_PATH);
    // A length of MAX_PATH or more means the folder did not fit in the buffer.
    if (length == 0 || length >= MAX_PATH) return false;
    const size_t nameLength = std::strlen(fileName);
    if (length + 1 + nameLength + 1 > size) return false;  // the backslash and the terminator
    std::memcpy(out, folder, length);
    out[length] = '\\';
    std::memcpy(out + length + 1, fileName, nameLength + 1);
    return true;
}
