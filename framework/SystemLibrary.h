// Libraries and files of Windows loaded by their full path (System32, the Windows folder).
//
// The program loads some of Windows' own libraries only when it needs them (OLE for the first
// link opened, Winsock for a clock check, the 3-D controls library at start-up when there is
// one), so that a program at rest holds none of them, and reads the help program's hand cursor
// from the Windows folder. Named by their full path, such a load never looks in the program's
// folder or the working folder, where a file of the same name may wait. Every such path is built
// by AfxSystemFilePath, bounded: a path cut short must never be loaded.
#pragma once

#include <windows.h>

#include <cstddef>

// How a Windows folder is read: GetSystemDirectoryA, GetWindowsDirectoryA or a stand-in of the
// same contract (the folder's length without its terminator, 0 on failure, more than the size
// when the buffer is too small).
using SystemFolderReader = UINT(WINAPI*)(LPSTR buffer, UINT size);

// AfxSystemFilePath: a Windows folder and a file's name, as one full path.
//   Given: readFolder, the folder's reader; fileName, the file's name without a backslash
//   ("ole32.dll"); out, a buffer of size bytes.
//   Returns: true with out = the folder, "\" and fileName when the folder could be read (at most
//   MAX_PATH - 1 characters) and the whole path fits in out with its terminator; false with out
//   empty otherwise.
bool AfxSystemFilePath(SystemFolderReader readFolder, const char* fileName, char* out, size_t size);

// AfxSystemLibraryPath: the full path of a file in the System32 folder (AfxSystemFilePath of
// GetSystemDirectoryA).
//   Given: fileName, e.g. "ws2_32.dll"; out, a buffer of size bytes (MAX_PATH is enough for any
//   path Windows gives).
//   Returns: true with "<System32>\<fileName>" written; false, writing the empty text, when the
//   folder cannot be read or the whole path does not fit.
bool AfxSystemLibraryPath(const char* fileName, char* out, size_t size);

// AfxLoadSystemLibrary: LoadLibraryA of AfxSystemLibraryPath(fileName).
//   Returns: the module, to be freed with FreeLibrary; null when the path does not fit or the
//   load fails.
HMODULE AfxLoadSystemLibrary(const char* fileName);
