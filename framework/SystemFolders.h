// The full path of a file in one of Windows' own folders (System32, the Windows folder).
//
// The program names every DLL and program it loads by hand by its full path, so that the search
// for it never looks in the program's folder or the working folder (a file planted there would run
// inside the program): the 3-D controls library and COM's library in System32, the help program
// whose hand cursor the links show in the Windows folder. Each path is built here, bounded: a path
// cut short must never be loaded, so a folder too long for the buffer gives no path at all.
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
