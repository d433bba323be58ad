// The image files of the "Temps de l'observation" dialog: chosen in the common open dialog or
// dropped on a dialog, named in Unicode, and opened for their header to be read.
//
// Observers keep images in folders named in their own language; a name code page 1252 cannot
// write (Cyrillic, Greek, Chinese) must still open, so names are taken and used as UTF-16 from
// end to end (DragQueryFileW, GetOpenFileNameW, CreateFileW). The common dialogs library is not
// imported: it is loaded from System32 the first time the user asks for the open dialog, so a run
// that never opens an image does without it.
//
// Every system call goes through g_imageFileApi (system functions by default), so tests can
// answer the open dialog, or make a file refuse to open, without a real one.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>

struct ImageFileApi {
    // Null: the function of System32's comdlg32.dll, loaded at the first call.
    BOOL(WINAPI* pfnGetOpenFileNameW)(LPOPENFILENAMEW);
    UINT(WINAPI* pfnDragQueryFileW)(HDROP, UINT, LPWSTR, UINT);
    HANDLE(WINAPI* pfnCreateFileW)
    (LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    BOOL(WINAPI* pfnReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
    BOOL(WINAPI* pfnCloseHandle)(HANDLE);
};

extern const ImageFileApi kSystemImageFileApi;
extern ImageFileApi g_imageFileApi;

// Characters of an image's full name, its NUL included: the longest path the system's file
// functions take without the "\\?\" prefix.
constexpr size_t kImagePathCapacity = MAX_PATH;

// ChooseImageFile: the common open dialog, owned by owner, filtered on FITS images.
//   Writes: the chosen file's full name into path (kImagePathCapacity characters).
//   Returns: true when a file was chosen; false when the user cancelled, or the dialog could not
//   be shown (the library missing), path then untouched.
bool ChooseImageFile(HWND owner, wchar_t* path);

// DroppedFileName: the first of the files dropped (WM_DROPFILES' handle), in Unicode.
//   Returns: true with path set (kImagePathCapacity characters); false when no name fits.
//   The handle stays the caller's (DragFinish).
bool DroppedFileName(HDROP drop, wchar_t* path);

// CImageFile: an image opened for reading, closed with the object. The header reader
// (obstime/FitsFileReader.h) takes its blocks through Read, so only the header is ever read.
class CImageFile {
public:
    CImageFile() = default;
    ~CImageFile();
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;

    // Opens the file for reading (others may read and write it meanwhile: a camera program may
    // still hold it).
    //   Returns: true; false with *reason a French sentence (1252) saying why it cannot be read.
    bool Open(const wchar_t* path, const char** reason);
    // A FitsReadFunction: context is the CImageFile. Gives fewer than size bytes at the file's
    // end, (size_t)-1 on a read error.
    static size_t Read(void* context, uint8_t* buffer, size_t size);

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

// ShowImageError: a box owned by owner, caption "Erreur", naming the file (in Unicode, as it
// is) and saying why it was not read (French, 1252).
void ShowImageError(HWND owner, const wchar_t* path, const char* reason);
