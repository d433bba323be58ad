// Libraries of Windows loaded by their full System32 path.
//
// The program loads some of Windows' own libraries only when it needs them (OLE for the first
// link opened, Winsock for a clock check, the 3-D controls library at start-up when there is
// one), so that a program at rest holds none of them. Named by their full path, such a load never
// looks in the program's folder or the working folder, where a file of the same name may wait.
#pragma once

#include <windows.h>

#include <cstddef>

// AfxSystemLibraryPath: the full path of a file in the System32 folder.
//   Given: fileName, e.g. "ws2_32.dll"; out, a buffer of size bytes (MAX_PATH is enough for any
//   path Windows gives).
//   Returns: true with "<System32>\<fileName>" written; false, writing the empty text, when the
//   folder cannot be read or the whole path does not fit.
bool AfxSystemLibraryPath(const char* fileName, char* out, size_t size);

// AfxLoadSystemLibrary: LoadLibraryA of AfxSystemLibraryPath(fileName).
//   Returns: the module, to be freed with FreeLibrary; null when the path does not fit or the
//   load fails.
HMODULE AfxLoadSystemLibrary(const char* fileName);
